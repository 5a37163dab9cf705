// The find-client picker over a real clients table: the search modes and
// where each starts, the seek while typing, the keys of the search field,
// card swipes, the word search, the requests it returns and the picker the
// client window opens.
#include "clients_fixture.h"

#include <QBrush>
#include <QColor>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "clients/clientpicklist.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "controls/windowargs.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"

namespace
{

// Runs the picker against a five-client table that SetUp writes and indexes afresh for each test.
// Record numbers carry the expectations: 1 Smith, 2 Abbot, 3 Bakery without a name, 4 Smyth, 5
// Thomas. A test opens a picker with openPicker(), feeds its search field through type(), and
// reads the outcome from the picker's own table and from the globals DialogNumber (the chosen
// record) and DialogText (the request). Both type() and pickedLast() dereference the picker, so
// openPicker() has to come first.
class PickListTest : public ClientsTest
{
  protected:
    void SetUp() override
    {
        ClientsTest::SetUp();
        fill({{"John", "Smith", "", "", false},
              {"Ann", "Abbot", "Acme", "", false},
              {"", "", "Bakery", "", false},
              {"Sue", "Smyth", "", "", false},
              {"Bob", "Thomas", "", "", false}});
        DBSERVER t(tablePath(StoreTable::Clients), false);
        // Only these records get a value in these fields, and the tests lean on the gaps: 3, 4 and
        // 5 have no customer number, and 4 alone has a home phone.
        const std::tuple<quint32, const char *, const char *> more[] = {
            {1, "CUSTNO", "200"},      {2, "CUSTNO", "100"},
            {4, "HOMEPHONE", "555-9"}, {1, "WORKPHONE", "(555) 123-4567"},
            {5, "NOTES", "likes tea"},
        };
        for (const auto &[recno, field, value] : more) {
            t.GoTo(recno);
            t.FieldPut(QString::fromLatin1(field), QString::fromLatin1(value));
        }
        t.Commit();
        // The new numbers must be in the index before a picker opens, or the customer-number and
        // phone modes would start from stale keys.
        CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients));
    }
    void TearDown() override
    {
        // The picker goes before the base fixture is torn down. It is still null in a test that
        // never called openPicker(), and deleting null does nothing.
        delete picker;
        ClientsTest::TearDown();
    }
    // A start of 0 leaves the first record to the search mode; any other value is the record
    // number to open on. The previous picker is destroyed, so pointers taken from it are dead
    // after this call.
    CLIENTPICKLIST *openPicker(quint32 start = 0)
    {
        delete picker;
        picker = new CLIENTPICKLIST(nullptr, nullptr, false, start);
        return picker;
    }
    // Reads the table's current record, not the grid, so it shows where a seek left the table.
    QString pickedLast() const { return picker->OCLIENT()->FieldGet("LNAME").toString().trimmed(); }
    // Replaces the whole text in one change: "SMZ" arrives at once, not as three keystrokes.
    void type(const QString &text)
    {
        testsupport::namedChild<QLineEdit>(picker, "SEARCHSLE")->setText(text);
    }

    CLIENTPICKLIST *picker = nullptr;
};

TEST_F(PickListTest, EachModeStartsWhereItShould)
{
    struct Case {
        const char *stored;
        const char *mode;
        int column;
        // 0 stands for end of file, since record numbers start at 1.
        quint32 first; // record number
    } cases[] = {
        {"", "Name", 1, 2},                     // Abbot: the blank last name is passed over
        {"Nonsense", "Name", 1, 2},             //
        {"Company", "Company", 2, 2},           // Acme
        {"Customer No.", "Customer No.", 3, 3}, // no number sorts first, not passed over
        {"Phone", "Phone", 4, 4},               // the first with a home phone
        {"Email", "Email", 5, 0},               // nobody has one: end of file
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        station.settings().WRITESTRING("POS", "Client Sort", QString::fromLatin1(c.stored));
        openPicker();
        EXPECT_EQ(picker->SSEARCHTARGET, QString::fromLatin1(c.mode));
        // The mode's column is the one whose cells are not shown white.
        const QAbstractItemModel *grid =
            testsupport::namedChild<QTableView>(picker, "BBROWSER1")->model();
        // Without a row the cells below would be invalid, and an invalid cell yields a default
        // black brush, so every column would count as highlighted.
        ASSERT_GT(grid->rowCount(), 0);
        QList<int> highlighted;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QModelIndex cell = grid->index(0, column);
            if (cell.data(Qt::BackgroundRole).value<QBrush>().color() != QColor(Qt::white))
                highlighted << column;
        }
        EXPECT_EQ(highlighted, QList<int>{c.column});
        if (c.first)
            EXPECT_EQ(picker->OCLIENT()->RecNo(), c.first);
        else
            EXPECT_TRUE(picker->OCLIENT()->EOF_());
        // Closing stores the mode really used, so "Nonsense" is replaced by "Name", and it chooses
        // no client.
        picker->CLOSEBUTTON();
        EXPECT_EQ(station.settings().GETSTRING("POS", "Client Sort"), QString::fromLatin1(c.mode));
        EXPECT_EQ(DialogNumber, 0);
    }
}

// A mode's start is found with the table's notices held: the grid and the
// pages bound to the table hear of the move once, however many clients
// without the mode's field come first.
TEST_F(PickListTest, AModesStartIsHeardOfOnce)
{
    {
        // The 30 firms have no last name and sort with Bakery ahead of Abbot, so the start has 31
        // records to pass over.
        DBSERVER t(tablePath(StoreTable::Clients), false);
        for (int i = 0; i < 30; ++i)
            t.AppendRecord({{QStringLiteral("COMPANY"), QStringLiteral("Firm %1").arg(i)}});
        t.Commit();
        CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients));
    }
    openPicker();
    int moves = 0;
    // Connected after the picker has opened, so its opening moves are not counted, only the
    // restart below.
    QObject::connect(picker->OCLIENT(), &DBSERVER::notice, picker, [&moves](int code) {
        if (code == DBSERVER::NoticeRecordChange)
            ++moves;
    });
    picker->FINDNAMEBUTTON();
    EXPECT_EQ(pickedLast(), "Abbot");
    EXPECT_EQ(moves, 1);
}

TEST_F(PickListTest, TypingSeeksAndTheArrowsMove)
{
    openPicker();
    type("SM");
    EXPECT_EQ(pickedLast(), QStringLiteral("Smith"));
    // Lower case finds Smyth too: the seek ignores case.
    type("smy");
    EXPECT_EQ(pickedLast(), QStringLiteral("Smyth"));
    type("SMZ"); // none: the next name after it
    EXPECT_EQ(pickedLast(), QStringLiteral("Thomas"));
    // No name sorts at or after this one, so the seek runs off the end; Down then comes back to
    // the last client instead of staying there.
    type("ZZZZ");
    EXPECT_TRUE(picker->OCLIENT()->EOF_());
    QTest::keyClick(testsupport::namedChild<QLineEdit>(picker, "SEARCHSLE"), Qt::Key_Down);
    EXPECT_EQ(pickedLast(), QStringLiteral("Thomas"));
    QTest::keyClick(testsupport::namedChild<QLineEdit>(picker, "SEARCHSLE"), Qt::Key_Up);
    EXPECT_EQ(pickedLast(), QStringLiteral("Smyth"));
    QTest::keyClick(testsupport::namedChild<QLineEdit>(picker, "SEARCHSLE"), Qt::Key_PageDown);
    EXPECT_EQ(pickedLast(), QStringLiteral("Thomas"));
    EXPECT_EQ(picker->BROWSER()->currentIndex().row(), picker->BROWSER()->model()->rowCount() - 1);
    // Enter is OK: the current client is chosen.
    picker->show();
    // 5 is the record number of Thomas, where Page Down left the table.
    QTest::keyClick(testsupport::namedChild<QLineEdit>(picker, "SEARCHSLE"), Qt::Key_Return);
    EXPECT_EQ(DialogNumber, 5);
    EXPECT_EQ(picker->result(), QDialog::Accepted);
}

TEST_F(PickListTest, CardSwipes)
{
    const QString known =
        QStringLiteral("%ILSPRINGFIELD^SMITH,$JOHN^12 MAIN "
                       "ST,$SPRINGFIELD,IL$62701^?;6360001234567890=2612198001150000?");
    const QString newcomer =
        QStringLiteral("%ILSPRINGFIELD^DOE,$JANE^4 OAK "
                       "AVE,$SPRINGFIELD,IL$62702^?;6360009876543210=2612199002030000?");
    // A null current means the swipe must not move the table. The record counts build on one
    // another, so the newcomer, who raises 5 to 6, has to come last.
    struct Case {
        const char *name;
        QString swipe;
        bool cleared;
        quint32 records;
        const char *current;
    } cases[] = {
        {"still arriving", QStringLiteral("%ILSPRINGFIELD^DOE"), false, 5, nullptr},
        {"short", QStringLiteral("%AB^C?;1?"), true, 5, nullptr},
        {"no ,$", QStringLiteral("%B4111111111111111^CARDHOLDER/NAME^2512101000000000000?;41?"),
         true, 5, nullptr},
        {"known", known, false, 5, "Smith"},
        {"new", newcomer, false, 6, "DOE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openPicker();
        const quint32 before = picker->OCLIENT()->RecNo();
        type(c.swipe);
        EXPECT_EQ(testsupport::namedChild<QLineEdit>(picker, "SEARCHSLE")->text().isEmpty(),
                  c.cleared);
        EXPECT_EQ(picker->OCLIENT()->RecCount(), c.records);
        if (c.current)
            EXPECT_EQ(pickedLast(), QString::fromLatin1(c.current));
        else
            EXPECT_EQ(picker->OCLIENT()->RecNo(), before);
    }
    // Reads the added client back from the table: the birthday 1990-02-03 comes from the digits
    // 19900203, which follow the first four after the "=".
    DBSERVER t(tablePath(StoreTable::Clients), true, true);
    t.GoTo(6);
    EXPECT_EQ(t.FieldGet("FNAME").toString().trimmed(), QStringLiteral("JANE"));
    EXPECT_EQ(t.FieldGet("ADDR1").toString().trimmed(), QStringLiteral("4 OAK AVE"));
    EXPECT_EQ(t.FieldGet("CITY").toString().trimmed(), QStringLiteral("SPRINGFIELD"));
    EXPECT_EQ(t.FieldGet("STATE").toString().trimmed(), QStringLiteral("IL"));
    EXPECT_EQ(t.FieldGet("ZIP").toString().trimmed(), QStringLiteral("62702"));
    EXPECT_EQ(t.FieldGet("BIRTHDAY").toDate(), QDate(1990, 2, 3));
    EXPECT_FALSE(parseCardSwipe(QStringLiteral("no delimiters at all")).valid);
}

TEST_F(PickListTest, WordSearch)
{
    openPicker();
    // The phone's digits hold 555 but never "555-123".
    type("555");
    // Queued beforehand, because the question is asked inside the search call. Smyth's 555-9 would
    // match as well, but Yes to John Smith ends the search after one box.
    messages.answer(MessageReply::Yes);
    picker->DETAILEDSEARCHBUTTON();
    EXPECT_EQ(DialogNumber, 1);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_TRUE(messages.boxes()[0].text.startsWith("JOHN SMITH"));
    EXPECT_TRUE(messages.boxes()[0].text.endsWith(
        "\r\rIS THIS WHO YOU ARE LOOKING FOR?\r\r (PRESS Y or N)"));

    openPicker();
    const quint32 opened = picker->NRECNO;
    // The stored "(555) 123-4567" has ") " between the groups and its bare digits have no hyphen,
    // so neither form matches.
    type("555-123");
    picker->DETAILEDSEARCHBUTTON();
    EXPECT_EQ(messages.boxes().back().title, QStringLiteral("NOT FOUND"));
    EXPECT_EQ(messages.boxes().back().text,
              QStringLiteral("SORRY - 5 RECORDS SEARCHED BUT NO MATCH FOUND."));
    // A failed search puts the table back on the record the picker opened with.
    EXPECT_EQ(picker->OCLIENT()->RecNo(), opened);

    // In the notes only; No to it counts it with the rest.
    type("TEA");
    messages.answer(MessageReply::No);
    picker->DETAILEDSEARCHBUTTON();
    EXPECT_EQ(messages.boxes().back().text,
              QStringLiteral("SORRY - 5 RECORDS SEARCHED BUT NO MATCH FOUND."));
    EXPECT_EQ(DialogNumber, 0);

    // An empty target is refused with a message instead of matching every client.
    type("");
    picker->DETAILEDSEARCHBUTTON();
    EXPECT_EQ(messages.boxes().back().title, QStringLiteral("MISSING SEARCH TARGET"));
}

TEST_F(PickListTest, RequestsAndTheirKeys)
{
    struct Case {
        const char *name;
        std::function<void(CLIENTPICKLIST &)> act;
        const char *request;
    } cases[] = {
        {"OK", [](CLIENTPICKLIST &p) { p.OKBUTTON(); }, ""},
        {"I - Q - L", [](CLIENTPICKLIST &p) { p.DIRECTINVOICES(); }, "INVOICES"},
        {"Edit", [](CLIENTPICKLIST &p) { p.DIRECTEDIT(); }, "EDIT"},
        {"F2", [](CLIENTPICKLIST &p) { QTest::keyClick(&p, Qt::Key_F2); }, "INVOICES"},
        {"F3", [](CLIENTPICKLIST &p) { QTest::keyClick(&p, Qt::Key_F3); }, "QUOTES"},
        {"F4", [](CLIENTPICKLIST &p) { QTest::keyClick(&p, Qt::Key_F4); }, "LAYAWAYS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Record 4 is not where the Name mode would start (2), so the checks prove that the start
        // argument was used.
        openPicker(4);
        EXPECT_EQ(picker->OCLIENT()->RecNo(), 4u);
        c.act(*picker);
        EXPECT_EQ(DialogNumber, 4);
        EXPECT_EQ(DialogText, QString::fromLatin1(c.request));
    }
    // A caption without a mode says so.
    openPicker();
    // The refused caption leaves the mode alone; the next one shows that a field name is accepted
    // in lower case.
    picker->CAPTIONCLICK("FNAME");
    EXPECT_EQ(messages.boxes().back().title, QStringLiteral("SORRY..."));
    EXPECT_EQ(picker->SSEARCHTARGET, QStringLiteral("Name"));
    picker->CAPTIONCLICK("custno");
    EXPECT_EQ(picker->SSEARCHTARGET, QStringLiteral("Customer No."));
}

TEST_F(PickListTest, TheClientWindowsFindWorksOnItsOwnTable)
{
    open();
    // Puts the window in another order and on another record than the search will use, so that a
    // change left behind would show.
    window->OCLIENT()->SetOrder(4);
    window->OCLIENT()->GoBottom();
    ScriptedDialogs dialogs;
    // The script runs while CLIENTFIND has the picker open, so it must be queued before that call.
    dialogs.then([&](QDialog *d) {
        auto *p = qobject_cast<CLIENTPICKLIST *>(d);
        // An EXPECT does not stop the lambda, and an ASSERT cannot be used where a value is
        // returned, hence the separate null check.
        EXPECT_NE(p, nullptr);
        if (!p)
            return int(QDialog::Rejected);
        EXPECT_EQ(p->OCLIENT(), window->OCLIENT());
        EXPECT_FALSE(p->findChild<QPushButton *>("DIRECTINVOICES")->isEnabled());
        EXPECT_FALSE(p->findChild<QPushButton *>("DIRECTEDIT")->isEnabled());
        // In a picker opened by openPicker() this key requests "INVOICES"; here the request must
        // stay empty.
        QTest::keyClick(p, Qt::Key_F2); // no documents from here
        EXPECT_TRUE(DialogText.isEmpty());
        testsupport::namedChild<QLineEdit>(p, "SEARCHSLE")->setText("THO");
        p->OKBUTTON();
        return p->result();
    });
    // The picker moves the window's own table, so the choice arrives as the current record and
    // DialogNumber stays 0. Only the order is restored, not the position.
    window->CLIENTFIND();
    EXPECT_EQ(window->OCLIENT()->OrderNumber(), 4) << "the window's order comes back";
    EXPECT_EQ(last(), QStringLiteral("Thomas"));
    EXPECT_EQ(DialogNumber, 0);
}

} // namespace
