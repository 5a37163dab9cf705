// Set Flags through the client window: every option with Reset on and off,
// the birthday ranges, open layaways and the search; Unflag Down is tested
// with the window.
#include "clients/clientflags.h"
#include "clients_fixture.h"
#include "common/clock.h"
#include "common/dates.h"
#include "support/manual_clock.h"
#include "support/recorded_status.h"
#include "support/scripted_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{

using Values = DBSERVER::FieldValues;

// Each test starts from the same four clients and five documents and runs Set Flags through the
// window's own FLAGCLIENTS, so the checks read what ended up in the table and not just what the
// dialog showed.
class ClientFlagsTest : public ClientsTest
{
  protected:
    // The order matters: the base fixture comes first, then the tables are filled, indexed and
    // closed, and the window is opened last so that it finds finished data. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override
    {
        ClientsTest::SetUp();
        DBSERVER t(tablePath(StoreTable::Clients), false);
        t.Zap();
        // The rows are appended in last-name order, so a client's record number is also its place
        // in a flag pattern: BROWN is record 2 and the second digit. The values sit at the edges
        // of the options: DAVIS has 99 points where CLARK has 100, an e-mail of blanks only, and a
        // birth date in 2030.
        const Values rows[] = {
            {{"LNAME", "ADAMS"},
             {"DISCOUNT", 5},
             {"BIRTHDAY", QDate(1980, 2, 29)},
             {"ACCTNO", "A1"},
             {"CITY", "TORONTO"}},
            {{"LNAME", "BROWN"},
             {"EXEMPTTAX2", true},
             {"BIRTHDAY", QDate(1990, 12, 25)},
             {"ACCTNO", "B2"},
             {"EMAIL", "b@x.com"}},
            {{"LNAME", "CLARK"},
             {"POINTS", 100},
             {"NOWACTIVE", true},
             {"BIRTHDAY", QDate(2000, 1, 5)},
             {"LPURCHASE", QDate(2017, 3, 1)}},
            {{"LNAME", "DAVIS"},
             {"POINTS", 99},
             {"BIRTHDAY", QDate(2030, 3, 20)},
             {"ACCTNO", "D4"},
             {"EMAIL", "   "}},
        };
        for (const Values &row : rows)
            t.AppendRecord(row);
        t.Commit();
        // The index is rebuilt after the last append, because the zapped table has been refilled
        // and the clients are read in last-name order.
        CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients));
        t.Close();
        // A1's first layaway is paid, its next one open; B2 has an invoice
        // and then an open layaway; a layaway without an account.
        DBSERVER inv(tablePath(StoreTable::Invoices), false);
        inv.Zap();
        // With these documents only BROWN is found by the layaway option: its invoice does not
        // hide the layaway with 20 to pay. ADAMS is not found, although its second layaway has a
        // balance of 50.
        const Values docs[] = {
            {{"ACCTNO", "A1"}, {"DOCTYPE", 3}, {"BALANCE", 0}},
            {{"ACCTNO", "A1"}, {"DOCTYPE", 3}, {"BALANCE", 50}},
            {{"ACCTNO", "B2"}, {"DOCTYPE", 1}, {"BALANCE", 0}},
            {{"ACCTNO", "B2"}, {"DOCTYPE", 3}, {"BALANCE", 20}},
            {{"ACCTNO", ""}, {"DOCTYPE", 3}, {"BALANCE", 10}},
        };
        for (const Values &doc : docs)
            inv.AppendRecord(doc);
        inv.Commit();
        inv.Close();
        ASSERT_NE(open(), nullptr);
    }
    // The flags in last-name order, "1" flagged.
    QString flags()
    {
        // A table object of its own is opened for each call, so reading the flags does not move
        // the window's record.
        CLIENTSERVER t(tablePath(StoreTable::Clients));
        QString out;
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            out += t.FieldGet(QStringLiteral("PR")).toBool() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    void setFlags(const QString &pattern)
    {
        // The pattern needs a digit for every client in the table, since it is indexed by the
        // client's position. A test that adds clients must call this before adding them or pass a
        // longer pattern.
        CLIENTSERVER t(tablePath(StoreTable::Clients));
        int i = 0;
        for (t.GoTop(); !t.EOF_(); t.Skip(1), ++i) {
            // Each record is locked around its write, so this must run before a test lets another
            // table object hold a record.
            t.RLock();
            t.FieldPut(QStringLiteral("PR"), pattern[i] == QLatin1Char('1'));
            t.Unlock();
        }
        t.Commit();
    }
    // The clock is declared before the service that hands it out, so it is built first and
    // destroyed last. Both exist before SetUp runs.
    ManualClock clock;
    ScopedService<Clock> clockInUse{clock};
    ScriptedDialogs dialogs;
};

// The meaning of first and second depends on the option. The reset value is applied only where the
// dialog leaves the Reset box enabled.
struct FlagCase {
    const char *option;
    bool reset;
    QString first, second; // points target or dates, search field and target
    const char *flags;
    const char *text; // the closing message, empty for none
};

TEST_F(ClientFlagsTest, EveryOptionFlagsWhatItFindsAndResetUnflagsTheRest)
{
    // The range from 28 February to 1 March 2017 takes in a birthday on 29 February, a day that
    // 2017 does not have. The one from 20 December to 10 January runs over the end of the year and
    // finds both BROWN (25 December) and CLARK (5 January).
    const QString feb28 = dateToText(QDate(2017, 2, 28)), mar1 = dateToText(QDate(2017, 3, 1));
    const QString dec20 = dateToText(QDate(2016, 12, 20)), jan10 = dateToText(QDate(2017, 1, 10));
    // Every case starts from "0110". Discounts find only ADAMS, which gives "1000" with Reset on
    // and "1110" with it off, and the message counts 1 both times: it tells what was found, not
    // what is flagged. Empty points find all four clients. A refused birthday range leaves "0110"
    // even with Reset on, so the dates are checked before any flag is cleared, while a search that
    // finds nothing still clears them all.
    const FlagCase cases[] = {
        {"RBFLAGALL", true, {}, {}, "1111", ""},
        {"RBUNFLAGALL", true, {}, {}, "0000", ""},
        {"RBREVERSEFLAGS", true, {}, {}, "1001", ""},
        {"RBFLAGDISCOUNTS", true, {}, {}, "1000", "1 clients where found."},
        {"RBFLAGDISCOUNTS", false, {}, {}, "1110", "1 clients where found."},
        {"RBFLAGEXEMPTIONS", true, {}, {}, "0100", "1 clients where found."},
        {"RBREPEATING",
         true,
         {},
         {},
         "0010",
         "1 clients where found with active repeating charges."},
        {"RBFLAGPOINTS", true, "100", {}, "0010", "1 clients where found."},
        {"RBFLAGPOINTS", true, "", {}, "1111", "4 clients where found."},
        {"RBFLAGEMAIL", true, {}, {}, "0100", "1 clients where found."},
        {"RBFLAGBIRTHDAY", true, feb28, mar1, "1000",
         "1 clients where found. Their average age is 37."},
        {"RBFLAGBIRTHDAY", true, dec20, jan10, "0110",
         "2 clients where found. Their average age is 22."},
        {"RBFLAGBIRTHDAY", true, dateToText(QDate(2017, 3, 15)), dateToText(QDate(2017, 4, 10)),
         "0001", "1 clients where found. Their average age is 0."},
        {"RBFLAGBIRTHDAY", true, jan10, dec20, "0110",
         "Sorry, the starting date must come before the ending date."},
        {"RBFLAGBIRTHDAY", true, "1/1", mar1, "0110",
         "Two valid dates in the form DD/MM/YYYY are required."},
        {"RBFLAGBIRTHDAY", true, "99/99/9999", mar1, "0110",
         "Two valid dates in the form DD/MM/YYYY are required."},
        {"RBOPENLAYAWAYS", false, {}, {}, "0100", ""},
        {"RBFLAGBYSEARCH", true, "City", "tor", "1000", "1 client found with TOR in the City"},
        {"RBFLAGBYSEARCH", false, "City", "", "0111", "3 client found with nothing in the City"},
        {"RBFLAGBYSEARCH", true, "Last Purchase Date", "notadate", "0010",
         "1 client who purchased since NOTADATE"},
        {"RBFLAGBYSEARCH", true, "Country", "XX", "0000", "No matching records found."},
    };
    // The average ages agree with 2017 less the year of birth: 37 for ADAMS, and 27 and 17 for
    // BROWN and CLARK, which average 22. DAVIS, born in 2030, counts as 0 and not as a negative
    // age.
    for (const FlagCase &c : cases) {
        setFlags(QStringLiteral("0110"));
        messages.clear();
        // Open layaways end with a question, so its reply has to be queued before the dialog runs.
        // No declines the list.
        if (QLatin1String(c.option) == QLatin1String("RBOPENLAYAWAYS"))
            messages.answer(MessageReply::No);
        // This only queues the steps; they run when FLAGCLIENTS opens the dialog. The case is
        // captured by reference, which holds because the dialog opens and closes within the same
        // turn of the loop.
        dialogs.then([&](QDialog *d) {
            auto *flagsDialog = static_cast<CLIENTFLAGS *>(d);
            // The option is chosen before anything else is filled in, because the choice decides
            // whether Reset and the criteria fields are enabled.
            flagsDialog->findChild<QRadioButton *>(QString::fromLatin1(c.option))->click();
            auto *reset = flagsDialog->findChild<QCheckBox *>(QStringLiteral("CBCLEARFLAGS"));
            if (reset->isEnabled())
                reset->setChecked(c.reset);
            const QString option = QString::fromLatin1(c.option);
            if (option == QLatin1String("RBFLAGPOINTS")) {
                flagsDialog->findChild<QLineEdit *>(QStringLiteral("SLEPOINTS"))->setText(c.first);
            } else if (option == QLatin1String("RBFLAGBIRTHDAY")) {
                flagsDialog->findChild<QLineEdit *>(QStringLiteral("SLEBIRTHDAY1"))
                    ->setText(c.first);
                flagsDialog->findChild<QLineEdit *>(QStringLiteral("SLEBIRTHDAY2"))
                    ->setText(c.second);
            } else if (option == QLatin1String("RBFLAGBYSEARCH")) {
                // In a box that is not editable, setCurrentText keeps the present choice when the
                // text is not in the list, so a misspelt field name here would search the default
                // one, City.
                flagsDialog->findChild<QComboBox *>(QStringLiteral("SEARCHLISTBOX"))
                    ->setCurrentText(c.first);
                flagsDialog->findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"))->setText(c.second);
            }
            flagsDialog->OKBUTTON();
            return d->result();
        });
        window->FLAGCLIENTS();
        // For open layaways the expected "0100" also shows that CLARK loses its flag although the
        // case has Reset off.
        EXPECT_EQ(flags(), c.flags) << c.option << " " << c.first.toStdString();
        if (*c.text) {
            // This is an ASSERT because the next line reads the last message, which needs at least
            // one to be there.
            ASSERT_GE(messages.count(), 1u) << c.option;
            EXPECT_EQ(messages.last().text, c.text) << c.option;
        } else if (QLatin1String(c.option) == QLatin1String("RBOPENLAYAWAYS")) {
            EXPECT_EQ(messages.last().text,
                      "1 client found with open layaways. Do you want to list them now?");
        } else {
            // Flag all, unflag all and reverse finish without any message box.
            EXPECT_EQ(messages.count(), 0u) << c.option;
        }
    }
}

TEST_F(ClientFlagsTest, TheDialogOpensOnFlagAllWithTheCriteriaOff)
{
    setFlags(QStringLiteral("0110"));
    dialogs.then([](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), "FLAG CLIENTS");
        EXPECT_TRUE(d->findChild<QRadioButton *>(QStringLiteral("RBFLAGALL"))->isChecked());
        auto *reset = d->findChild<QCheckBox *>(QStringLiteral("CBCLEARFLAGS"));
        EXPECT_TRUE(reset->isChecked());
        EXPECT_FALSE(reset->isEnabled());
        // Only one of the two birthday fields is looked at. The fields are found as plain QWidget,
        // since the list mixes line edits with a combo box.
        for (const char *name : {"SLEPOINTS", "SLEBIRTHDAY1", "SEARCHLISTBOX", "SEARCHSLE"})
            EXPECT_FALSE(d->findChild<QWidget *>(QString::fromLatin1(name))->isEnabled()) << name;
        // Any button but the three that need no reset enables it: a push
        // button too.
        d->findChild<QPushButton *>(QStringLiteral("HB_FLAGS"))->click();
        EXPECT_TRUE(reset->isEnabled());
        d->findChild<QRadioButton *>(QStringLiteral("RBREVERSEFLAGS"))->click();
        EXPECT_FALSE(reset->isEnabled());
        d->findChild<QRadioButton *>(QStringLiteral("RBFLAGPOINTS"))->click();
        EXPECT_TRUE(d->findChild<QWidget *>(QStringLiteral("SLEPOINTS"))->isEnabled());
        EXPECT_TRUE(reset->isEnabled());
        EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("SEARCHLISTBOX"))->currentText(),
                  "City");
        // The dialog is left by Cancel after several options were clicked, so a flag written
        // before OK would show up in the check of "0110" below.
        return int(QDialog::Rejected);
    });
    // The window is put on record 3 first, so that a dialog that leaves it on another client is
    // noticed.
    window->OCLIENT()->GoTo(3);
    window->FLAGCLIENTS();
    EXPECT_EQ(window->OCLIENT()->RecNo(), 3u);
    EXPECT_EQ(flags(), "0110") << "Cancel changes nothing";
}

} // namespace

namespace
{

// BROWN is held by another station and given up at "RECORD BUSY": it is
// neither changed nor counted, its age included.
TEST_F(ClientFlagsTest, AClientGivenUpAtItsLockIsNeitherChangedNorCounted)
{
    const QString dec20 = dateToText(QDate(2016, 12, 20)), jan10 = dateToText(QDate(2017, 1, 10));
    // With open layaways BROWN is the only match, so giving it up leaves a count of zero and the
    // message for nothing found. With birthdays BROWN's 27 must stay out of the average: with it
    // the message would say 2 clients and 22, without it 1 client and 17.
    const struct {
        const char *option;
        QString from, to; // the birthday range
        const char *before, *after, *text;
    } cases[] = {
        // BROWN has an open layaway; ADAMS is unflagged.
        {"RBOPENLAYAWAYS", {}, {}, "1000", "0000", "No open layaways found."},
        // BROWN (born 1990) is not found, CLARK (2000) is.
        {"RBFLAGBIRTHDAY", dec20, jan10, "0000", "0010",
         "1 clients where found. Their average age is 17."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        // The flags are set before the other table object takes its lock, because setFlags locks
        // every record itself.
        setFlags(QString::fromLatin1(c.before));
        DBSERVER other(tablePath(StoreTable::Clients));
        ASSERT_TRUE(other.GoTo(2) && other.RLock());
        // The Cancel is queued for the "RECORD BUSY" box that the lock on record 2 brings up.
        messages.answer(MessageReply::Cancel);
        dialogs.then([&c](QDialog *d) {
            d->findChild<QRadioButton *>(QString::fromLatin1(c.option))->click();
            // Only the birthday case has dates; for open layaways both are empty and the fields
            // are left alone.
            if (!c.from.isEmpty()) {
                d->findChild<QLineEdit *>(QStringLiteral("SLEBIRTHDAY1"))->setText(c.from);
                d->findChild<QLineEdit *>(QStringLiteral("SLEBIRTHDAY2"))->setText(c.to);
            }
            static_cast<CLIENTFLAGS *>(d)->OKBUTTON();
            return d->result();
        });
        window->FLAGCLIENTS();
        other.Unlock();
        EXPECT_EQ(flags(), c.after);
        EXPECT_EQ(messages.last().text, c.text);
    }
}

} // namespace

namespace
{

// Flag all, reverse (as unflag all) and open layaways count every client
// visited in the status bar, however many the progress bar's step holds
// (two for 200 clients); the criteria and the search show no count.
TEST_F(ClientFlagsTest, TheStatusBarCountsTheClientsOfTheOptionsThatShowIt)
{
    {
        // The 196 added clients and the four from SetUp make 200. Each new record is unlocked
        // after it is filled, and the block closes this table object before the window works on
        // the clients.
        CLIENTSERVER t(tablePath(StoreTable::Clients));
        for (int i = 0; i < 196; ++i) {
            ASSERT_TRUE(t.Append());
            t.FieldPut(QStringLiteral("LNAME"), QStringLiteral("EVANS"));
            t.Unlock();
        }
        t.Commit();
    }
    // The flags are not put back between rounds, so each option starts from what the one before
    // left. The counts don't depend on that, as they follow the clients visited and not those
    // changed.
    const struct {
        const char *option;
        bool counted;
    } cases[] = {
        {"RBFLAGALL", true},        {"RBREVERSEFLAGS", true}, {"RBOPENLAYAWAYS", true},
        {"RBFLAGDISCOUNTS", false}, {"RBFLAGEMAIL", false},   {"RBFLAGBYSEARCH", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        // A new recorder for each round keeps the lines of one option apart from those of the
        // next.
        RecordedStatus status;
        if (QLatin1String(c.option) == QLatin1String("RBOPENLAYAWAYS"))
            messages.answer(MessageReply::No);
        dialogs.then([&c](QDialog *d) {
            d->findChild<QRadioButton *>(QString::fromLatin1(c.option))->click();
            static_cast<CLIENTFLAGS *>(d)->OKBUTTON();
            return d->result();
        });
        window->FLAGCLIENTS();
        // The prefix "Clients processed: " is 19 characters long, so mid(19) leaves just the
        // number.
        QStringList counts;
        for (const QString &line : status.lines())
            if (line.startsWith(QStringLiteral("Clients processed: ")))
                counts << line.mid(19);
        if (!c.counted) {
            EXPECT_TRUE(counts.isEmpty()) << counts.join(QLatin1Char(' ')).toStdString();
            continue;
        }
        // A count shown once per progress step of two would give 100 lines starting at 2. The size
        // is asserted first because the lines after it index into the list.
        ASSERT_EQ(counts.size(), 200);
        EXPECT_EQ(counts.first(), "1");
        EXPECT_EQ(counts.at(1), "2");
        EXPECT_EQ(counts.last(), "200");
    }
}

TEST_F(ClientFlagsTest, SetFlagsAfterAddClientIsNotRefusedTheWindowsOwnLock)
{
    setFlags(QStringLiteral("0110"));
    // Add Client leaves the new record locked by the window's table object.
    window->CLIENTAPPEND();
    const quint32 added = window->OCLIENT()->RecNo();
    // The test means nothing unless the new record really is locked when the dialog starts, so
    // this is checked first.
    ASSERT_TRUE(window->OCLIENT()->RecordLocked(added));
    dialogs.then([](QDialog *d) {
        d->findChild<QRadioButton *>(QStringLiteral("RBFLAGEMAIL"))->click();
        static_cast<CLIENTFLAGS *>(d)->OKBUTTON();
        return d->result();
    });
    window->FLAGCLIENTS();
    // The new client (no names, first in last-name order) has no address
    // and is unflagged like the others without one; no lock was refused.
    EXPECT_EQ(flags(), "00100");
    // The closing message must be the only box; a refused lock would have added a "RECORD BUSY"
    // box before it.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, "1 clients where found.");
    // The window stays on the new client but no longer holds its lock, so another station could
    // lock the record now.
    EXPECT_EQ(window->OCLIENT()->RecNo(), added);
    EXPECT_FALSE(window->OCLIENT()->RecordLocked(added));
}

} // namespace
