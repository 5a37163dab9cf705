// What the invoice window's Detail and Payment pages write when the invoices
// table moves under them: what was typed goes into the document it was
// typed on, and no other document changes, read back from the file byte for
// byte.
#include "invoices/invoicepages.h"
#include "invoices_fixture.h"
#include "support/record_bytes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace
{

class InvoiceEditsTest : public InvoicesTest
{
  protected:
    void reopen()
    {
        delete window.data();
        fill({{"Ann", "ADAMS", "", "A1", 101, QDate(2017, 3, 1), 10, 10, 1, true},
              {"Bob", "BROWN", "", "B2", 102, QDate(2017, 3, 2), 20, 20, 1, true},
              {"Cy", "CLARK", "", "C3", 103, QDate(2017, 3, 3), 30, 30, 1, true}});
        open();
        showActive(window);
        before = recordBytes(tablePath(StoreTable::Invoices));
    }
    QList<quint32> changed() const
    {
        return changedRecords(before, recordBytes(tablePath(StoreTable::Invoices)));
    }

    QList<QByteArray> before;
};

// A page shows the second document with a value typed and the focus still
// in the field; the table moves, then the field is left.
TEST_F(InvoiceEditsTest, EveryWayTheTableMovesUnderThePagesWritesOnlyTheDocumentTypedOn)
{
    enum Outcome { Written, Dropped };
    struct Move {
        const char *name;
        std::function<void()> move;
        Outcome outcome;
    };
    const Move moves[] = {
        {"Flag All", [this] { window->TOOLSMARKALL(); }, Written},
        {"Reindex", [this] { window->TOOLSREINDEX(); }, Written},
        {"Go to the top", [this] { window->GOTOP(); }, Written},
        {"a command with the notices suspended",
         [this] {
             table().SuspendNotification();
             table().GoTo(3);
             table().ResetNotification();
         },
         Dropped},
        {"another station changes the document",
         [] { changeElsewhere(tablePath(StoreTable::Invoices), 2, "LASTAMT", 5.0); }, Written},
        {"another station deletes the document",
         [] { changeElsewhere(tablePath(StoreTable::Invoices), 2); }, Written},
    };
    struct Page {
        const char *name;
        const char *field;
        const char *typed;
        QVariant was, written;
    };
    const Page pages[] = {
        {"Detail", "SALESPER", "BEA", QStringLiteral(""), QStringLiteral("BEA")},
        {"Payment", "PENALTY", "1.5", 0.0, 1.5},
    };
    for (const Page &p : pages)
        for (const Move &m : moves) {
            SCOPED_TRACE(std::string(p.name) + ": " + m.name);
            reopen();
            controls::RecordPage *page =
                QLatin1String(p.name) == QLatin1String("Detail")
                    ? static_cast<controls::RecordPage *>(window->OTPDETAILTAB())
                    : window->OTPPAYTAB();
            window->ODCINVOICETABS()->setCurrentWidget(page);
            table().GoTo(2);
            typeOver(page->findChild<QLineEdit *>(QString::fromLatin1(p.field)),
                     QString::fromLatin1(p.typed));
            m.move();
            leaveField();
            EXPECT_EQ(changed(), m.outcome == Written ? QList<quint32>{2} : QList<quint32>{});
            const QVariant now = stored(2, p.field);
            const QVariant expected = m.outcome == Written ? p.written : p.was;
            if (expected.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(now.toDouble(), expected.toDouble());
            else
                EXPECT_EQ(now.toString().trimmed(), expected.toString());
            EXPECT_DOUBLE_EQ(
                stored(2, "LASTAMT").toDouble(),
                QLatin1String(m.name).endsWith(QLatin1String("changes the document")) ? 5.0 : 0.0);
            EXPECT_EQ(page->findChild<QLineEdit *>(QStringLiteral("LNAME"))->text(),
                      table().EOF_() ? QString() : field("LNAME").toString().trimmed());
        }
}

} // namespace
