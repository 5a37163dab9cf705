// The web-order window over a real monthly order table: its start, the
// sorts, hiding completed orders, the rebuild of the index and the deletion
// of completed orders.
#include "webstore_fixture.h"

#include "common/globals.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "webstore/weborderwin.h"

#include <QPlainTextEdit>

namespace
{

struct Order {
    const char *number;
    const char *lastName;
    const char *company;
    QDate date;
    bool complete;
};

// Three orders: by number A100 B200 C300, by name adams Moss Zed, by
// company Acme beta Zeta, newest first A100 B200 C300; A100 is done.
const Order kOrders[] = {
    {"B200", "Zed", "Acme", QDate(2026, 3, 2), false},
    {"A100", "adams", "Zeta", QDate(2026, 3, 5), true},
    {"C300", "Moss", "beta", QDate(2026, 3, 1), false},
};

class WebOrderWindowTest : public WebstoreTest
{
  protected:
    QString table = station.program("E_COMMERCE/March_2026_orders.dbf");
    QString index = station.program("E_COMMERCE/March_2026_orders.cdx");
    ScriptedMessages messages;
    ScriptedDialogs dialogs;

    void makeTable(bool withIndex = true)
    {
        MKDBF(QStringLiteral("ECOM"), table);
        DBSERVER t(table, false);
        ASSERT_TRUE(t.Used());
        for (const Order &o : kOrders) {
            ASSERT_TRUE(t.Append());
            t.FieldPut(QStringLiteral("ORD_NO"), QString::fromLatin1(o.number));
            t.FieldPut(QStringLiteral("LNAME"), QString::fromLatin1(o.lastName));
            t.FieldPut(QStringLiteral("COMPANY"), QString::fromLatin1(o.company));
            t.FieldPut(QStringLiteral("ORDATE"), o.date);
            t.FieldPut(QStringLiteral("COMPLETE"), o.complete);
            t.FieldPut(QStringLiteral("TOTAL"), 12.5);
            t.FieldPut(QStringLiteral("ITEMLIST"), QStringLiteral("MUG  %1\r\n").arg(o.number));
            t.Commit();
        }
        if (withIndex)
            ORDERSREINDEX(t, index);
        t.Close();
    }

    // Opens the window over the table and runs `body` in it before closing.
    void run(const std::function<void(E_COMMERCE &)> &body)
    {
        dialogs.then([&](QDialog *d) {
            auto *w = qobject_cast<E_COMMERCE *>(d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return 0;
            body(*w);
            w->PBCLOSE();
            return d->result();
        });
        controls::openWindow(QStringLiteral("E_COMMERCE"), nullptr,
                             WebOrderWindowArgs{new DBSERVER(table, false), index});
    }

    static QString number(E_COMMERCE &w)
    {
        return w.OORDERS->FieldGet(QStringLiteral("ORD_NO")).toString().trimmed();
    }
};

TEST_F(WebOrderWindowTest, OpensInDateOrderOnTheLastOrderAndSortsHidesAndShows)
{
    makeTable();
    run([&](E_COMMERCE &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("MARCH 2026 ORDERS"));
        EXPECT_EQ(w.grid()->Columns().size(), 14);
        EXPECT_EQ(w.grid()->Columns().first()->Name, QStringLiteral("COMPLETE"));
        // Newest first, on the last: the oldest order.
        EXPECT_EQ(number(w), QStringLiteral("C300"));
        EXPECT_EQ(w.findChild<QPlainTextEdit *>(QStringLiteral("ITEMLIST"))->toPlainText(),
                  QStringLiteral("MUG  C300\n"));
        EXPECT_DOUBLE_EQ(w.TOTAL().toDouble(), 12.5);
        w.TOTAL(20.0);
        EXPECT_DOUBLE_EQ(w.TOTAL().toDouble(), 20.0);

        const struct {
            void (E_COMMERCE::*sort)();
            const char *first;
        } sorts[] = {{&E_COMMERCE::SORTNUMBER, "A100"},
                     {&E_COMMERCE::SORTNAME, "A100"},
                     {&E_COMMERCE::SORTCOMPANY, "B200"},
                     {&E_COMMERCE::SORTDATE, "A100"}};
        for (const auto &c : sorts) {
            (w.*c.sort)();
            EXPECT_EQ(number(w), QString::fromLatin1(c.first)) << c.first;
        }
        w.SORTNUMBER();
        w.HIDEDONE();
        EXPECT_TRUE(w.LHIDECOMPLETE);
        EXPECT_EQ(number(w), QStringLiteral("B200"));
        w.ORDERSBOTTOM();
        EXPECT_EQ(number(w), QStringLiteral("C300"));
        // Twice shows every order again, on the first.
        w.HIDEDONE();
        EXPECT_FALSE(w.LHIDECOMPLETE);
        EXPECT_EQ(number(w), QStringLiteral("A100"));
    });
    EXPECT_EQ(messages.count(), 0u);
    // The grid's layout is kept for the next time.
    EXPECT_EQ(MYGETCOLUMNS(QStringLiteral("ECOMWIN")).size(), 14);
    DBSERVER t(table, false);
    t.GoTo(3);
    EXPECT_DOUBLE_EQ(t.FieldGet(QStringLiteral("TOTAL")).toDouble(), 20.0);
}

TEST_F(WebOrderWindowTest, DeletingCompletedOrdersTakesOnlyTheListedOnes)
{
    makeTable();
    run([&](E_COMMERCE &w) {
        AccessLevel = 2;
        w.PBDELETEALL();
        EXPECT_EQ(messages.last().title, QStringLiteral("LEVEL 2 USER"));
        AccessLevel = 3;
        // Hidden, the done order is not in the list and stays.
        w.HIDEDONE();
        messages.answer(MessageReply::Yes);
        w.PBDELETEALL();
        EXPECT_EQ(w.OORDERS->RecCount(), 3u);
        w.HIDEDONE();
        messages.answer(MessageReply::Yes);
        w.PBDELETEALL();
        EXPECT_EQ(w.OORDERS->RecCount(), 2u);
        w.SORTNUMBER();
        EXPECT_EQ(number(w), QStringLiteral("B200"));
    });
}

TEST_F(WebOrderWindowTest, ReindexBuildsAMissingIndexRemovesDeletedOrdersAndEndsInDateOrder)
{
    makeTable(false);
    run([&](E_COMMERCE &w) {
        w.SORTNUMBER();
        EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Index file error. Sorting order not set. List may not be in the "
                                 "correct order."));
        w.OORDERS->GoTo(1);
        w.OORDERS->Delete();
        w.OORDERS->Commit();
        messages.clear();
        w.VIEWREINDEX();
        EXPECT_EQ(messages.count(), 0u);
        EXPECT_EQ(w.OORDERS->RecCount(), 2u);
        EXPECT_EQ(number(w), QStringLiteral("C300"));
        w.SORTNUMBER();
        EXPECT_EQ(messages.count(), 0u);
        EXPECT_EQ(number(w), QStringLiteral("A100"));
    });
    EXPECT_TRUE(QFile::exists(index));
}

} // namespace
