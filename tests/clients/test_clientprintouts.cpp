// The client print-outs and lists through the window's commands and the real
// report writer: the form and "comp" by order, the label sorts, the mailing
// labels in the flagged view, the list lines with -5 and 0 points, and the
// register's record print through the registry.
#include "clients/clientprintouts.h"
#include "clients_fixture.h"
#include "common/busypointer.h"
#include "common/dates.h"
#include "common/globals.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "reports/rpreport.h"
#include "support/printed_pages.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace
{

using Values = DBSERVER::FieldValues;

// What the preview showed.
struct Preview {
    testsupport::PrintedPages printed;
    QString text, caption;

    // The first cell of the first page: a list's heading.
    QString heading() const { return printed.cells.value(0).value(0).value(0); }
    // The first page's lines.
    QStringList lines() const { return printed.pages.value(0); }
    // How far below the line that reads `label` the next line stands (mm).
    double gapBelow(const QString &label) const
    {
        const QStringList page = lines();
        const qsizetype at = page.indexOf(label);
        if (at < 0 || at + 1 >= page.size())
            return -1;
        return printed.tops[0][at + 1] - printed.tops[0][at];
    }
};

class ClientPrintoutsTest : public ClientsTest
{
  protected:
    void SetUp() override
    {
        ClientsTest::SetUp();
        ASSERT_TRUE(installReportForms(ProgramFolder));
        DBSERVER t(tablePath(StoreTable::Clients), false);
        t.Zap();
        const Values rows[] = {
            {{"FNAME", "Ann"},
             {"LNAME", "ADAMS"},
             {"COMPANY", "Zed Works"},
             {"POINTS", 40},
             {"BALANCE", 10},
             {"CUSTNO", "C1"},
             {"PR", true},
             {"NOWACTIVE", true},
             {"BILLITEM", "SUPPORT"},
             {"BILLEVERY", 2},
             {"DMY", "Weeks"},
             {"NEXTBILL", QDate(2017, 6, 1)}},
            {{"FNAME", "Bob"}, {"LNAME", "BROWN"}, {"POINTS", -5}, {"PR", false}},
            {{"FNAME", "Cy"}, {"LNAME", "CLARK"}, {"COMPANY", "Acme"}, {"POINTS", 0}, {"PR", true}},
        };
        for (const Values &row : rows)
            t.AppendRecord(row);
        t.Commit();
        CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients));
        t.Close();
        ASSERT_NE(open(), nullptr);
    }
    template <class F> Preview run(F &&command)
    {
        Preview seen;
        dialogs.then([&seen](QDialog *d) {
            seen.printed = testsupport::printedPages(d);
            seen.text = seen.printed.text();
            seen.caption = d->windowTitle();
            return int(QDialog::Accepted);
        });
        command();
        // The report ran: no report error was shown.
        for (const auto &box : messages.boxes())
            EXPECT_NE(box.title, QStringLiteral("REPORT ERROR")) << box.text.toStdString();
        return seen;
    }
    ScriptedDialogs dialogs;
};

TEST_F(ClientPrintoutsTest, RecordAndListTakeTheirFormByTheOrder)
{
    window->OCLIENT()->GoTop(); // ADAMS
    // The record form, its name on top in the last-name order.
    Preview rec = run([&] { window->CLIENTPRINTREC(); });
    EXPECT_TRUE(rec.printed.contains("Work Phone:"));
    EXPECT_EQ(rec.lines().mid(0, 2), (QStringList{"Ann ADAMS", "Zed Works"}));
    EXPECT_TRUE(rec.text.contains("Ann ADAMS"));
    EXPECT_FALSE(rec.text.contains("BROWN"));
    Preview list = run([&] { window->CLIENTLIST(); });
    EXPECT_EQ(list.heading(), "CLIENT LIST");
    EXPECT_LT(list.text.indexOf("ADAMS"), list.text.indexOf("CLARK"));

    // In the company order the company goes on top (a record that has one).
    window->OCLIENT()->SetOrder(2); // company
    window->OCLIENT()->GoBottom();  // Zed Works
    rec = run([&] { window->CLIENTPRINTREC(); });
    EXPECT_EQ(rec.lines().mid(0, 2), (QStringList{"Zed Works", "Ann ADAMS"}));
    list = run([&] { window->CLIENTLIST(); });
    EXPECT_EQ(list.heading(), "CLIENT LIST BY COMPANY");
    EXPECT_LT(list.text.indexOf("Acme"), list.text.indexOf("Zed Works"));

    // The register hands its own clients table to the record print.
    window->OCLIENT()->GoTo(2);
    rec = run([&] {
        controls::openWindow("CLIENTPRINTREC", nullptr, TableWindowArgs{window->OCLIENT()});
    });
    EXPECT_TRUE(rec.text.contains("Bob BROWN"));
}

// The list and the mailing labels show the busy pointer while they set the
// report up, and the arrow is back when their preview opens.
TEST_F(ClientPrintoutsTest, ListAndMailingLabelsAreBusyOnlyUntilTheirPreviewOpens)
{
    struct Busy : BusyIndicator {
        int depth = 0, shown = 0;
        void show() override
        {
            ++depth;
            ++shown;
        }
        void hide() override { --depth; }
    } busy;
    ScopedService<BusyIndicator> pointer(busy);
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"CLIENTLIST", [&] { window->CLIENTLIST(); }},
        {"A5160", [&] { window->A5160(); }},
    };
    for (const auto &[name, command] : commands) {
        SCOPED_TRACE(name);
        busy.shown = 0;
        int atPreview = -1;
        dialogs.then([&](QDialog *d) {
            atPreview = busy.depth;
            return int(d->result());
        });
        command();
        EXPECT_GT(busy.shown, 0);
        EXPECT_EQ(atPreview, 0);
        EXPECT_EQ(busy.depth, 0);
    }
}

TEST_F(ClientPrintoutsTest, LabelsFollowTheOrderAndMailingLabelsEndTheFlaggedView)
{
    EXPECT_EQ(clientOrderField(*window->OCLIENT()), "LNAME");
    window->OCLIENT()->SetOrder(5);
    EXPECT_EQ(clientOrderField(*window->OCLIENT()), "STATE+CITY");
    window->OCLIENT()->SetOrder(2);
    Preview ship = run([&] { window->A5163(); });
    // The shipping labels without a return address: the name right under
    // "SHIP TO:"; no RETADDR.ADD: nothing asked.
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_NEAR(ship.gapBelow("SHIP TO: SHIP TO:"), 6, 0.1) << ship.text.toStdString();
    EXPECT_LT(ship.text.indexOf("Acme"), ship.text.indexOf("Zed Works"));

    window->OCLIENT()->SetOrder(1);
    window->VIEWMARKED();
    window->OCLIENT()->GoBottom(); // CLARK
    const quint32 clark = window->OCLIENT()->RecNo();
    Preview labels = run([&] { window->A5160(); });
    // Three labels across, every client, in the last-name order.
    EXPECT_FALSE(labels.printed.contains("SHIP TO:"));
    EXPECT_EQ(labels.printed.rowsStarting("Ann ADAMS"),
              (QList<QStringList>{{"Ann ADAMS", "Bob BROWN", "Cy CLARK"}}))
        << labels.text.toStdString();
    EXPECT_FALSE(window->OCLIENT()->ISFILTERSET()) << "all clients shown again";
    EXPECT_EQ(window->OCLIENT()->RecNo(), clark);

    // With a return address the labels ask and carry it.
    QFile ret(platform::localPath(DataFolder + QStringLiteral("RETADDR.ADD")));
    ASSERT_TRUE(ret.open(QIODevice::WriteOnly));
    ret.write("Corner Shop\r\n1 Main St");
    ret.close();
    messages.answer(MessageReply::Yes);
    ship = run([&] { window->A5163(); });
    // The labels with the return address above "SHIP TO:" and the name
    // 5 mm under it.
    EXPECT_EQ(ship.lines().mid(0, 2),
              (QStringList{"Corner Shop Corner Shop", "1 Main St 1 Main St"}))
        << ship.text.toStdString();
    EXPECT_NEAR(ship.gapBelow("SHIP TO: SHIP TO:"), 5, 0.1) << ship.text.toStdString();
    QFile::remove(ret.fileName());
}

TEST_F(ClientPrintoutsTest, ListsPrintTheirLinesAndLeaveTheWindowAsItWas)
{
    window->OCLIENT()->SetOrder(3);
    window->NCLIENTORDER = 3;
    window->OCLIENT()->GoTo(2);
    messages.answer(MessageReply::Ok);
    const Preview points = run([&] { window->REWARDS(); });
    EXPECT_EQ(points.lines().mid(0, 2), (QStringList{"CLIENT POINTS LIST", QString(90, '-')}))
        << points.text.toStdString();
    const QString zed = rewardPointsLine(*window->OCLIENT()); // BROWN's own line
    EXPECT_EQ(zed.size(), 88);
    EXPECT_TRUE(points.text.contains("Zed Works"));
    EXPECT_LT(points.text.indexOf("Zed Works"), points.text.indexOf("Bob BROWN"))
        << "-5 points come after the positive totals";
    EXPECT_FALSE(points.text.contains("Acme")) << "0 points are not listed";
    EXPECT_TRUE(points.text.contains("35.00"));
    EXPECT_EQ(window->OCLIENT()->RecNo(), 2u);
    EXPECT_EQ(window->OCLIENT()->OrderNumber(), 3);
    EXPECT_TRUE(platform::findFile(PrintFile).isEmpty());
    EXPECT_FALSE(platform::findFile(SettingsFolder + "POINTS.CDX").isEmpty());

    messages.answer(MessageReply::Ok);
    const Preview charges = run([&] { window->REPEATING(); });
    EXPECT_TRUE(charges.text.contains("SUPPORT"));
    EXPECT_FALSE(charges.text.contains("BROWN"));
    window->OCLIENT()->GoTop();
    window->OCLIENT()->SetOrder(1);
    window->OCLIENT()->GoTop();
    const QString line = repeatingChargeLine(*window->OCLIENT());
    EXPECT_EQ(line, QString("Zed Works").leftJustified(30) + "  " +
                        QString("SUPPORT").leftJustified(16) + QString(6, ' ') +
                        dateToText(QDate(2017, 6, 1)) + "  " + "   2" + "   " + "Weeks ");

    // Nothing to list.
    window->VIEWMARKED();
    window->OCLIENT()->SetFilter(QStringLiteral("PR .AND. .NOT. NOWACTIVE .AND. POINTS = 0"));
    messages.answer(MessageReply::Ok);
    window->REWARDS();
    EXPECT_EQ(messages.last().text, "No clients with reward points found.");
    EXPECT_EQ(messages.last().title, "EMPTY REPORT");
}

// Open Layaways reads INVOICES.DBF itself: the layaways that still owe,
// not a paid one nor an invoice with a balance.
TEST_F(ClientPrintoutsTest, OpenLayawaysListsTheLayawaysThatStillOwe)
{
    {
        DBSERVER inv(tablePath(StoreTable::Invoices), false);
        inv.Zap();
        const Values docs[] = {
            {{"INV_NO", 101}, {"DOCTYPE", 3}, {"BALANCE", 25}, {"COMPANY", "Zed Works"}},
            {{"INV_NO", 102}, {"DOCTYPE", 3}, {"BALANCE", 0}, {"COMPANY", "Acme"}},
            {{"INV_NO", 103}, {"DOCTYPE", 1}, {"BALANCE", 9}, {"COMPANY", "Acme"}},
        };
        for (const Values &doc : docs)
            inv.AppendRecord(doc);
        inv.Commit();
        inv.Close();
    }
    const Preview open = run([&] { window->CLIENTLAYAWAYS(); });
    EXPECT_EQ(open.caption, "Client");
    EXPECT_TRUE(open.text.contains("Zed Works")) << open.text.toStdString();
    EXPECT_TRUE(open.text.contains("25.00"));
    EXPECT_FALSE(open.text.contains("Acme"));
}

TEST_F(ClientPrintoutsTest, EnvelopeOpensItsPrintoutByNameOrSaysItIsNotThere)
{
    window->ENVELOPE();
    EXPECT_EQ(messages.last().title, "NOT AVAILABLE");
    EXPECT_EQ(messages.count(), 1u);
    int opened = 0;
    testsupport::ScopedWindow env("ONEENV", [&](QWidget *, const std::any &) -> QWidget * {
        ++opened;
        return nullptr;
    });
    window->ENVELOPE();
    EXPECT_EQ(opened, 1);
}

} // namespace
