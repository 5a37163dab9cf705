// The client print-outs and lists through the window's commands and the real
// report writer: the form and "comp" by order, the label sorts, the mailing
// labels in the flagged view, the list lines with -5 and 0 points, and the
// register's record print through the registry.
#include "clients/clientprintouts.h"
#include "clients_fixture.h"
#include "common/dates.h"
#include "common/globals.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "reports/rpreport.h"
#include "support/report_text.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QFileInfo>

namespace
{

using Values = DBSERVER::FieldValues;

// What the preview showed.
struct Preview {
    QString form, text, header, comp, sort, caption;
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
            if (RpReport *report = RpReport::previewing()) {
                seen.form = QFileInfo(report->FormFile()).fileName();
                seen.text = testsupport::reportText(*report);
                seen.header = report->VariableValue("Header").toString();
                seen.comp = report->VariableValue("comp").toString();
                seen.caption = d->windowTitle();
            }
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
    Preview rec = run([&] { window->CLIENTPRINTREC(); });
    EXPECT_EQ(rec.form, "ONEREC2.RPT");
    EXPECT_EQ(rec.comp, "0");
    EXPECT_TRUE(rec.text.contains("Ann ADAMS"));
    EXPECT_FALSE(rec.text.contains("BROWN"));
    Preview list = run([&] { window->CLIENTLIST(); });
    EXPECT_EQ(list.form, "ADDLIST.RPT");
    EXPECT_LT(list.text.indexOf("ADAMS"), list.text.indexOf("CLARK"));

    window->OCLIENT()->SetOrder(2); // company
    window->OCLIENT()->GoTop();
    rec = run([&] { window->CLIENTPRINTREC(); });
    EXPECT_EQ(rec.comp, "1");
    list = run([&] { window->CLIENTLIST(); });
    EXPECT_EQ(list.form, "ADDLISTC.RPT");
    EXPECT_LT(list.text.indexOf("Acme"), list.text.indexOf("Zed Works"));

    // The register hands its own clients table to the record print.
    window->OCLIENT()->GoTo(2);
    rec = run([&] {
        controls::openWindow("CLIENTPRINTREC", nullptr, TableWindowArgs{window->OCLIENT()});
    });
    EXPECT_TRUE(rec.text.contains("Bob BROWN"));
}

TEST_F(ClientPrintoutsTest, LabelsFollowTheOrderAndMailingLabelsEndTheFlaggedView)
{
    EXPECT_EQ(clientOrderField(*window->OCLIENT()), "LNAME");
    window->OCLIENT()->SetOrder(5);
    EXPECT_EQ(clientOrderField(*window->OCLIENT()), "STATE+CITY");
    window->OCLIENT()->SetOrder(2);
    Preview ship = run([&] { window->A5163(); });
    EXPECT_EQ(ship.form, "A5163.RPT") << "no RETADDR.ADD: nothing asked";
    EXPECT_LT(ship.text.indexOf("Acme"), ship.text.indexOf("Zed Works"));

    window->OCLIENT()->SetOrder(1);
    window->VIEWMARKED();
    window->OCLIENT()->GoBottom(); // CLARK
    const quint32 clark = window->OCLIENT()->RecNo();
    Preview labels = run([&] { window->A5160(); });
    EXPECT_EQ(labels.form, "A5160.RPT");
    EXPECT_TRUE(labels.text.contains("Bob BROWN")) << "the labels print every client";
    EXPECT_LT(labels.text.indexOf("ADAMS"), labels.text.indexOf("CLARK"));
    EXPECT_FALSE(window->OCLIENT()->ISFILTERSET()) << "all clients shown again";
    EXPECT_EQ(window->OCLIENT()->RecNo(), clark);

    // With a return address the labels ask and carry it.
    QFile ret(platform::localPath(DataFolder + QStringLiteral("RETADDR.ADD")));
    ASSERT_TRUE(ret.open(QIODevice::WriteOnly));
    ret.write("Corner Shop\r\n1 Main St");
    ret.close();
    messages.answer(MessageReply::Yes);
    ship = run([&] { window->A5163(); });
    EXPECT_EQ(ship.form, "A5163RET.RPT");
    EXPECT_TRUE(ship.text.contains("Corner Shop"));
    QFile::remove(ret.fileName());
}

TEST_F(ClientPrintoutsTest, ListsPrintTheirLinesAndLeaveTheWindowAsItWas)
{
    window->OCLIENT()->SetOrder(3);
    window->NCLIENTORDER = 3;
    window->OCLIENT()->GoTo(2);
    messages.answer(MessageReply::Ok);
    const Preview points = run([&] { window->REWARDS(); });
    EXPECT_TRUE(points.header.startsWith("CLIENT POINTS LIST\r\n" + QString(90, '-')));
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
