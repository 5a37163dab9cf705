// The client window's record commands on a real table: Add Client and its
// defaults, Delete and Undelete, Delete Flagged Clients with and without
// another opener, the access level, and the duplicate check's two passes.
#include "clients_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/globals.h"
#include "support/named_child.h"
#include "support/recorded_status.h"

namespace
{

quint32 liveClients()
{
    DBSERVER t(tablePath(StoreTable::Clients), true, true);
    t.SetDeleted(true);
    quint32 live = 0;
    for (t.GoTop(); !t.EOF_(); t.Skip(1))
        ++live;
    return live;
}

TEST_F(ClientsTest, AddClientStartsFlaggedWithItsDefaults)
{
    fill({{"Ann", "Abbot", "", "", false}});
    open();
    window->CLIENTAPPEND();
    DBSERVER &t = *window->OCLIENT();
    EXPECT_EQ(t.RecNo(), 2u);
    EXPECT_TRUE(t.RecordLocked());
    EXPECT_TRUE(t.FieldGet("PR").toBool());
    EXPECT_EQ(t.FieldGet("PRICELEVEL").toDouble(), 1.0);
    EXPECT_TRUE(t.FieldGet("CUSTNO").toString().trimmed().isEmpty());
    const QString account = t.FieldGet("ACCTNO").toString().trimmed();
    EXPECT_FALSE(account.isEmpty());
    window->CLIENTAPPEND();
    EXPECT_NE(t.FieldGet("ACCTNO").toString().trimmed(), account);
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// The client just added is held while it is typed in, and let go with
// what was typed once the window leaves it: the register, on this station or
// another, can take it for a sale.
TEST_F(ClientsTest, AClientAddedIsLetGoWhenTheWindowLeavesIt)
{
    fill({{"Ann", "Abbot", "", "", false}});
    open();
    window->show();
    window->CLIENTAPPEND();
    const quint32 added = window->OCLIENT()->RecNo();
    auto *last =
        testsupport::onlyChild<CLIENTTAB>(window)->findChild<QLineEdit *>(QStringLiteral("LNAME"));
    last->setFocus();
    QTest::keyClicks(last, QStringLiteral("zeller"));
    DBSERVER other(tablePath(StoreTable::Clients));
    ASSERT_TRUE(other.GoTo(added));
    EXPECT_FALSE(other.RLock()) << "held while it is typed in";
    testsupport::onlyChild<CLIENTTAB>(window)->UPBUTTON();
    EXPECT_NE(window->OCLIENT()->RecNo(), added);
    EXPECT_FALSE(window->OCLIENT()->RecordLocked(added));
    other.GoTo(added);
    EXPECT_TRUE(other.RLock());
    EXPECT_EQ(other.FieldGet("LNAME").toString().trimmed(), QStringLiteral("Zeller"));
    other.Unlock();
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// Add Client leaves the cursor in the new client's first name, wherever it
// was; a click on ">" takes the focus from the field, whose typing is kept.
TEST_F(ClientsTest, AddClientTypesFromTheFirstNameAndAnArrowClickTakesTheFocus)
{
    fill({{"Ann", "Abbot", "", "", false}});
    open();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->CLIENTAPPEND();
    QWidget *page = testsupport::onlyChild<CLIENTTAB>(window);
    auto *first = page->findChild<QLineEdit *>(QStringLiteral("FNAME"));
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), first);
    const quint32 added = window->OCLIENT()->RecNo();
    QTest::keyClicks(first, QStringLiteral("zoe"));
    // The new client, without a name, stands first: ">" moves to Ann.
    auto *down = page->findChild<QPushButton *>(QStringLiteral("DOWNBUTTON"));
    EXPECT_FALSE(down->isDefault());
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), down);
    EXPECT_EQ(window->OCLIENT()->RecNo(), 1u);
    DBSERVER other(tablePath(StoreTable::Clients));
    ASSERT_TRUE(other.GoTo(added));
    EXPECT_EQ(other.FieldGet("FNAME").toString().trimmed(), QStringLiteral("Zoe"));
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// A number some client holds already is drawn again; one that only starts
// like a held one is new.
TEST_F(ClientsTest, ANewAccountNumberIsNoneAClientHolds)
{
    fill({{"Ann", "Abbot", "", "", false}, {"Bea", "Baker", "", "", false}});
    {
        DBSERVER t(tablePath(StoreTable::Clients), false);
        t.GoTo(1);
        t.FieldPut("ACCTNO", QStringLiteral("IC1234567"));
        t.GoTo(2);
        t.FieldPut("ACCTNO", QStringLiteral("IC55"));
        t.Commit();
        CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients));
    }
    CLIENTSERVER clients(tablePath(StoreTable::Clients));
    clients.GoTo(2);
    QStringList draws = {"IC1234567", "ic55", "IC123", "IC9"};
    const auto draw = [&] { return draws.takeFirst(); };
    EXPECT_EQ(newClientAccountNumber(clients, draw), QStringLiteral("IC123"));
    EXPECT_EQ(draws, QStringList{"IC9"});
    EXPECT_EQ(clients.RecNo(), 2u) << "the caller's table does not move";
    EXPECT_EQ(clients.OrderNumber(), 1);
    // Through a run: a number drawn earlier in the run is not drawn again,
    // though no record holds it yet.
    {
        ClientAccountNumbers run(clients, draw);
        draws = {"IC7", "ic7", "IC55", "IC8"};
        EXPECT_EQ(run.next(), QStringLiteral("IC7"));
        EXPECT_EQ(run.next(), QStringLiteral("IC8"));
        EXPECT_TRUE(draws.isEmpty());
    }
    // Without the index every client is looked at.
    clients.Close();
    QFile::remove(tableIndexPath(StoreTable::Clients));
    CLIENTSERVER unindexed(tablePath(StoreTable::Clients));
    draws = {"IC55", "IC56"};
    EXPECT_EQ(newClientAccountNumber(unindexed, draw), QStringLiteral("IC56"));
}

TEST_F(ClientsTest, DeleteThenUndeleteBringsTheClientBack)
{
    fill({{"Ann", "Abbot", "", "", false}, {"Bea", "Baker", "", "", false}});
    open();
    RebuildFlags[RebuildClients] = false;
    messages.answer({MessageReply::Ok});
    window->EDITDELETE();
    EXPECT_EQ(liveClients(), 1u);
    EXPECT_EQ(last(), QStringLiteral("Baker"));
    EXPECT_TRUE(RebuildFlags[RebuildClients]);

    RecordedStatus status;
    messages.answer({MessageReply::Ok});
    window->EDITUNDELETE();
    EXPECT_EQ(liveClients(), 2u);
    EXPECT_TRUE(status.lines().contains(QStringLiteral("Items Recovered: 1")));
    EXPECT_EQ(last(), QStringLiteral("Abbot"));
    EXPECT_EQ(shownLast(), QStringLiteral("Abbot")) << "the pages show the first client too";
    EXPECT_EQ(window->OCLIENT()->OrderNumber(), 1);

    // Cancel deletes nothing; below level 3 nothing is asked.
    messages.answer({MessageReply::Cancel});
    window->EDITDELETE();
    AccessLevel = 2;
    window->EDITDELETE();
    window->TOOLSDELETE();
    EXPECT_EQ(liveClients(), 2u);
    EXPECT_EQ(messages.boxes().back().title, QStringLiteral("LEVEL 2 USER"));
}

TEST_F(ClientsTest, DeleteFlaggedClientsPacksOnlyATableNoOtherStationHasOpen)
{
    fill({{"Ann", "Abbot", "", "", true},
          {"Bea", "Baker", "", "", false},
          {"Carl", "Cole", "", "", true}});
    open();
    window->VIEWMARKED(); // the walk goes by record number, whatever the view
    window->OCLIENT()->SetOrder(4);
    RebuildFlags[RebuildClients] = false;
    {
        // Another station has the clients open: they are kept for the
        // shutdown rebuild.
        DBSERVER other(tablePath(StoreTable::Clients));
        ASSERT_TRUE(other.Used());
        messages.answer({MessageReply::Ok});
        window->TOOLSDELETE();
        EXPECT_EQ(liveClients(), 1u);
        EXPECT_EQ(window->OCLIENT()->RecCount(), 3u) << "not packed while another has it";
        EXPECT_TRUE(RebuildFlags[RebuildClients]);
        EXPECT_EQ(window->OCLIENT()->OrderNumber(), 1);
        // So they can still be brought back.
        window->VIEWALL();
        messages.answer({MessageReply::Ok});
        window->EDITUNDELETE();
        EXPECT_EQ(liveClients(), 3u);
    }
    // Alone, the deleted clients are packed away for good.
    messages.answer({MessageReply::Ok});
    window->TOOLSDELETE();
    EXPECT_EQ(window->OCLIENT()->RecCount(), 1u);
    EXPECT_FALSE(RebuildFlags[RebuildClients]);
    EXPECT_EQ(last(), QStringLiteral("Baker"));
    messages.answer({MessageReply::Ok});
    window->EDITUNDELETE();
    EXPECT_EQ(liveClients(), 1u);
}

TEST_F(ClientsTest, DuplicateCheckComparesNeighbours)
{
    struct Case {
        const char *name;
        std::initializer_list<ClientRow> rows;
        std::vector<const char *> custnos;
        QStringList titles;
        MessageReply reply = MessageReply::Ok;
    } cases[] = {
        {"same name",
         {{"Ann", "Abbot", "", "", false}, {"Ann", "Abbot", "", "", false}},
         {"", ""},
         {"NAME DUPLICATION"}},
        {"capitals differ",
         {{"Ann", "ABBOT", "", "", false}, {"Ann", "Abbot", "", "", false}},
         {"", ""},
         {}},
        {"company only", {{"", "", "Acme", "", false}, {"", "", "Acme", "", false}}, {"", ""}, {}},
        {"shared number",
         {{"Ann", "Abbot", "", "", false}, {"Bea", "Baker", "", "", false}},
         {"77", "77"},
         {"CUSTOMER NUMBER DUPLICATION"}},
        {"same name, not neighbours",
         {{"Ann", "Abbot", "", "", false},
          {"Zed", "Abbot", "", "", false},
          {"Ann", "Abbot", "", "", false}},
         {"1", "2", "3"}, // last names tie: record order puts Zed between
         {}},
        // Cancel at a shared number ends the whole check: no name pass.
        {"cancelled at a number",
         {{"Ann", "Abbot", "", "", false}, {"Ann", "Abbot", "", "", false}},
         {"77", "77"},
         {"CUSTOMER NUMBER DUPLICATION"},
         MessageReply::Cancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delete window.data();
        fill(c.rows);
        {
            DBSERVER t(tablePath(StoreTable::Clients), false);
            for (size_t i = 0; i < c.custnos.size(); ++i) {
                t.GoTo(quint32(i + 1));
                t.FieldPut("CUSTNO", QString::fromLatin1(c.custnos[i]));
            }
            t.Commit();
            CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients));
        }
        open();
        const size_t before = messages.boxes().size();
        for (qsizetype i = 0; i < c.titles.size(); ++i)
            messages.answer(c.reply);
        RecordedStatus status;
        window->TOOLSDUPLICATE();
        // The name pass begins with a blank status line, then counts.
        EXPECT_EQ(status.lines().contains(QStringLiteral(" ")), c.reply == MessageReply::Ok);
        QStringList titles;
        for (size_t i = before; i < messages.boxes().size(); ++i)
            titles << messages.boxes()[i].title;
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(window->OCLIENT()->OrderNumber(), 1);
    }
}

TEST_F(ClientsTest, UnflagDownClearsTheClientsBelowInTheView)
{
    const auto flags = [] {
        DBSERVER t(tablePath(StoreTable::Clients), true, true);
        QString text;
        for (quint32 recno = 1; recno <= t.RecCount(); ++recno) {
            t.GoTo(recno);
            text += t.FieldGet("PR").toBool() ? QLatin1Char('Y') : QLatin1Char('n');
        }
        return text;
    };
    struct Case {
        const char *name;
        int order;     // 1: last name; 4: postal code
        quint32 start; // record number
        const char *after;
    } cases[] = {
        // By name: Abbot(2) Baker(4) Cole(3) Dunn(1); by zip: 1 3 2 4.
        {"from Baker by name", 1, 4, "nYnY"},
        {"from the top by zip", 4, 1, "Ynnn"},
        {"last of the view", 1, 1, "YYYY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delete window.data();
        fill({{"Dee", "Dunn", "", "1", true},
              {"Ann", "Abbot", "", "3", true},
              {"Carl", "Cole", "", "2", true},
              {"Bea", "Baker", "", "4", true}});
        open();
        window->OCLIENT()->SetOrder(c.order);
        window->OCLIENT()->GoTo(c.start);
        window->UNFLAGDOWN();
        EXPECT_EQ(flags(), QString::fromLatin1(c.after));
        EXPECT_EQ(window->OCLIENT()->RecNo(), c.start);
    }
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

TEST_F(ClientsTest, DuplicateCheckOnAnEmptyTable)
{
    fill({});
    open();
    window->TOOLSDUPLICATE();
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("CLIENT LIST EMPTY"));
}

} // namespace
