// The Sales, Ordering and Special pages of the inventory window over a real
// inventory: their controls bound to the right fields and written through the
// record server, last year's volumes and the commission type, the totals
// recalculated, the commission copied to flagged items, the supplier list and
// the serial numbers edited through the page, the find buttons, and each page
// whole on a 1024 x 768 screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "common/clock.h"
#include "common/globals.h"
#include "inventory/inventorywindows.h"
#include "inventory/invpageextras.h"
#include "inventory/invpageordering.h"
#include "inventory/invpagesales.h"
#include "inventory/invwin.h"
#include "inventory/itemdialogs.h"
#include "support/bound_controls.h"
#include "support/list_columns.h"
#include "support/list_rows.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "support/recorded_previews.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/itemmemos.h"
#include "tables/reindex.h"

namespace
{

// One inventory record for the fixture. Its place in the array decides its record number, which
// the tests use directly.
struct Item {
    const char *prod;
    const char *plu;
    // Written to PRTFLAG. Records 1 and 3 are flagged and 2 and 4 are not, and the commission test
    // depends on that split.
    bool flag;
};

// In record order; by name: apple, hose, Mallet, Trowel.
const Item Items[] = {
    {"Trowel", "T100", true},
    {"apple crate", "A200", false},
    {"Mallet", "M300", true},
    {"hose reel", "H400", false},
};

// Opens the window over four fresh items for each test, with the clock, message boxes and dialogs
// replaced by scripted ones. Tests act through the window's pages and then check the result with
// stored(), which reads the file through a separate server.
class ItemPagesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        registerInventoryWindows();
        InventorySortOrder = 1;
        DBSERVER t(ActiveInventoryFile, false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        // Records are numbered from 1 in the order appended, so T100 is 1, A200 is 2, M300 is 3
        // and H400 is 4. Reordering the array would break the numbers written into the tests.
        for (const Item &i : Items) {
            t.Append();
            t.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(i.prod));
            t.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(i.plu));
            t.FieldPut(QStringLiteral("PRTFLAG"), i.flag);
            // Only the code starting with "M" gets a package size of 12; the other three items get
            // 0.
            t.FieldPut(QStringLiteral("PKG"), i.plu[0] == 'M' ? 12 : 0);
        }
        t.Commit();
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
        window = new INVWIN(nullptr, ActiveInventoryFile,
                            new DBSERVER(ActiveInventoryFile, true, false));
        // The window stands on A200, record 2.
    }
    void TearDown() override { delete window; }

    // Gives null when the named page is of another class than T, and the callers use the result
    // unchecked, so name and type must agree.
    template <class T> T *page(const char *name)
    {
        return qobject_cast<T *>(window->page(QString::fromLatin1(name)));
    }
    // Searches the page's whole widget tree, not just its direct children, and gives null if no
    // control has both this name and this type.
    template <class T> T *control(QWidget *page, const QString &name)
    {
        return page->findChild<T *>(name);
    }
    // A field as another station reads it from the file.
    QVariant stored(quint32 recno, const char *name) const
    {
        // Opens a new server at each call, so a value that is only in a control or in the window's
        // own record buffer is not seen. That makes it a check of what was really written.
        DBSERVER t(ActiveInventoryFile, true, true);
        t.GoTo(recno);
        return t.FieldGet(QString::fromLatin1(name));
    }
    // Writes to whichever record the window stands on, so a test must move the window first to
    // change another item. Tests that then look at a page also call GoTo, as in
    // setStored("LASTYR", ...) followed by GoTo(2).
    void setStored(const char *name, const QVariant &value)
    {
        DBSERVER *t = window->OINVENTORY();
        // The order is lock, write, commit, unlock: the value is in the file before another server
        // can take the record.
        t->RLock(t->RecNo());
        t->FieldPut(QString::fromLatin1(name), value);
        t->Commit();
        t->Unlock(t->RecNo());
        t->Skip(0);
    }
    // Types into an edit and leaves it.
    // Types the text over the edit's text, as a user does, and leaves it.
    void type(QLineEdit *edit, const QString &text)
    {
        // Uses key events instead of setText because typed keys pass through the edit's input
        // rules and mark it as modified, while setText clears that mark.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // Sent by hand because no real change of focus takes place here. Without it, the page
        // would not learn that the edit was left.
        emit edit->editingFinished();
    }

    TestStation station{"tolvane_invpages_a"};
    // Stands at 9 March 2026, 14:05:07 for every test, so nothing that asks this clock depends on
    // the day the tests run.
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7))};
    // Declared after `clock`, so it is destroyed first and the service never outlives the clock it
    // refers to.
    ScopedService<Clock> clockInUse{clock};
    QTemporaryDir registry;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    QPointer<INVWIN> window;
};

// Builds the twelve control names from January on: months("_GROSS") starts with "JAN_GROSS". An
// empty suffix gives the bare month names, which another test uses with at(m) to build
// "LASTYR_JAN" and its neighbours.
QStringList months(const char *suffix)
{
    QStringList names;
    for (const char *m :
         {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"})
        names << QString::fromLatin1(m) + QLatin1String(suffix);
    return names;
}

TEST_F(ItemPagesTest, EachPageBindsItsFieldsAndWritesThemThroughTheRecordServer)
{
    const struct {
        const char *page;
        QStringList fields;
        const char *typed; // an edit typed into, and the value stored
        const char *text;
        // Its type selects the comparison: a double is compared as a number, anything else as
        // trimmed text.
        QVariant value;
    } cases[] = {
        {"SALESTAB",
         QStringList{"COMMISSION", "LASTYR_TOT", "MAXCOMM", "PLU", "PROD", "PRTFLAG", "YTDGROSS",
                     "YTDTOTAL"} +
             months("_GROSS") + months("_VOLUME"),
         "MAR_VOLUME", "7.5", 7.5},
        {"ORDERINGTAB",
         {"BACKORD", "BASTOCK", "LASTCOST", "LASTSHIP", "ONHAND", "ONORDER", "ORDATE", "PLU",
          "PROD", "PRTFLAG", "RECVD", "ROP", "ROQ", "SUPPLIER"},
         "ROQ",
         "24",
         24.0},
        {"SPECIALTAB",
         {"PARENT", "PKG", "PLU", "PROD", "PRTFLAG", "SHIPWEIGHT", "SUBCODE", "TAGALONG"},
         "SUBCODE",
         "zz9",
         QStringLiteral("ZZ9")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        ITEMPAGE *p = window->page(QString::fromLatin1(c.page));
        ASSERT_NE(p, nullptr);
        // Both lists are sorted, so the order of the controls does not matter, but an extra bound
        // control fails the test as surely as a missing one.
        QStringList bound = testsupport::fieldControlNames(*p);
        bound.sort();
        QStringList expected = c.fields;
        expected.sort();
        EXPECT_EQ(bound, expected);
        EXPECT_EQ(p->read("PLU").toString().trimmed(), "A200");
        auto *edit = control<QLineEdit>(p, QString::fromLatin1(c.typed));
        // For the Special page "zz9" is typed and "ZZ9" expected back, so this case also shows
        // that the code is stored in capitals.
        type(edit, QString::fromLatin1(c.text));
        const QVariant value = stored(2, c.typed);
        if (c.value.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(value.toDouble(), c.value.toDouble());
        else
            EXPECT_EQ(value.toString().trimmed(), c.value.toString());
        // Leaving the edit must write and then release the record; a lock kept here would shut out
        // other stations for as long as the window stays on the item.
        EXPECT_FALSE(window->OINVENTORY()->RecordLocked(2));
    }
    // The read-only controls of each page.
    for (const char *name : {"YTDGROSS", "YTDTOTAL", "LASTYR_TOT", "LASTYR_JAN", "LASTYR_DEC"})
        EXPECT_TRUE(control<QLineEdit>(window->page("SALESTAB"), name)->isReadOnly()) << name;
    for (const char *name : {"ONHAND", "LASTSHIP", "SUPPLIER"})
        EXPECT_FALSE(control<QLineEdit>(window->page("ORDERINGTAB"), name)->isReadOnly()) << name;

    // A message typed on the Special page is stored when its edit is left.
    auto *special = page<SPECIALTAB>("SPECIALTAB");
    auto *msg = control<QPlainTextEdit>(special, "SALESMSG");
    msg->setPlainText("Check the\nbatteries");
    // setPlainText leaves the document marked as unmodified, so the mark is set by hand to make
    // the text look typed by a user.
    msg->document()->setModified(true);
    QFocusEvent left(QEvent::FocusOut);
    // The window is not shown in this test and has no real focus to lose, so the event is sent
    // straight to the edit.
    QApplication::sendEvent(msg, &left);
    // The table holds its line ends as CR LF.
    EXPECT_EQ(stored(2, "SALESMSG").toString(), "Check the\r\nbatteries");
    special->INVOICEMSG("Two-year warranty");
    EXPECT_EQ(stored(2, "INVOICEMSG").toString(), "Two-year warranty");
    // Moves to an item without a message; the edit must be emptied instead of keeping the text of
    // the item just left.
    window->SKIPNEXT();
    EXPECT_TRUE(msg->toPlainText().isEmpty());
}

TEST_F(ItemPagesTest, TheSalesPageShowsLastYearAndStoresTheCommissionWords)
{
    auto *sales = page<SALESTAB>("SALESTAB");
    const struct {
        const char *name;
        QString stored;
        QStringList shown; // January on
        QString after;     // LASTYR after the move
    } cases[] = {
        {"empty", "", {"0.00", "0.00", "0.00"}, ""},
        {"two and a comma", "4.00,5.50,", {"4.00", "5.50", "0.00"}, "4.00,5.50"},
        {"as the year end writes it",
         "1.00,2.00,3.00,4.00,5.00,6.00,7.00,8.00,9.00,10.00,11.00,12.00,",
         {"1.00", "2.00", "3.00"},
         "1.00,2.00,3.00,4.00,5.00,6.00,7.00,8.00,9.00,10.00,11.00,12.00"},
        {"more than twelve",
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14",
         {"1.00", "2.00", "3.00"},
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setStored("LASTYR", c.stored);
        // Going to the record again makes the page read the new LASTYR. That move also rewrites
        // the field, as the `after` column shows: "4.00,5.50," comes back as "4.00,5.50".
        window->OINVENTORY()->GoTo(2);
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(sales->read(QStringLiteral("LASTYR_") + months("").at(m)).toString(),
                      c.shown.at(m));
        // December is the twelfth value and so needs at least eleven commas before it. The third
        // case has twelve commas and the fourth thirteen, and both give "12.00"; the first two
        // cases have none and two, and give "0.00".
        EXPECT_EQ(sales->LASTYR_DEC().toString(),
                  c.stored.count(',') >= 11 ? QStringLiteral("12.00") : QStringLiteral("0.00"));
        EXPECT_EQ(stored(2, "LASTYR").toString().trimmed(), c.after);
    }

    const struct {
        const char *button;
        // The word kept in the COMMTYPE field. It differs from the name the button group returns:
        // pressing RBSALE stores "Percent Of Sale" while RADIOBUTTONGROUP1() gives "rbSale".
        const char *word;
        const char *group;
    } types[] = {{"RBPROFIT", "Percent Of Profit", "rbProfit"},
                 {"RBFIXED", "Fixed Amount", "rbFixed"},
                 {"RBSALE", "Percent Of Sale", "rbSale"},
                 {"RBNONE", "None", "rbNone"}};
    for (const auto &t : types) {
        control<QRadioButton>(sales, t.button)->click();
        EXPECT_EQ(stored(2, "COMMTYPE").toString().trimmed(), t.word);
        EXPECT_EQ(sales->RADIOBUTTONGROUP1().toString(), t.group);
    }
    // Any other word shows as No Commissions; a stored word presses its button.
    for (const auto &[word, button] :
         {std::pair{"Percent Of Sale", "RBSALE"}, {"rbProfit", "RBNONE"}, {"", "RBNONE"}}) {
        // "rbProfit" is a group name and not a stored word, so it must not press RBPROFIT; it
        // falls to RBNONE just as an empty field does.
        setStored("COMMTYPE", QString::fromLatin1(word));
        window->OINVENTORY()->GoTo(2);
        EXPECT_TRUE(control<QRadioButton>(sales, button)->isChecked()) << word;
    }
}

// The weekly sales from the Sales page's button: a register counts a sale
// into week 10 while the dialog is open, and the week typed is written
// beside it, not over it.
TEST_F(ItemPagesTest, AWeekChangedInTheWeeklySalesKeepsTheWeeksARegisterCounted)
{
    auto *sales = page<SALESTAB>("SALESTAB");
    QString shownWeek10;
    // Only queued here. It runs inside WEELYSALESBUTTON() further down, while the dialog is open,
    // so what it writes lands between the dialog's opening and its change.
    dialogs.then([&](QDialog *dialog) {
        auto *weeks = qobject_cast<WKSALES *>(dialog);
        EXPECT_NE(weeks, nullptr);
        if (!weeks)
            return int(QDialog::Rejected);
        {
            // A second server plays the register. The inner block ends its use, and it unlocks the
            // record, before the dialog makes its own change to the same field.
            DBSERVER other(ActiveInventoryFile, true, false);
            other.GoTo(2);
            EXPECT_TRUE(other.RLock());
            other.FieldPut(QStringLiteral("WEEKLY"),
                           addToWeek(other.FieldGet(QStringLiteral("WEEKLY")).toString(), 10, 3));
            other.Commit();
            other.Unlock();
        }
        weeks->findChild<QLineEdit *>("SLEWEEKNUMBER")->setText(QStringLiteral("2"));
        weeks->findChild<QLineEdit *>("SLEQUANTITY")->setText(QStringLiteral("12"));
        weeks->CHANGEBUTTON();
        // The dialog's text has one line per week, so index 9 is week 10. It must already show the
        // 3 counted by the other server after the dialog was opened.
        shownWeek10 = weeks->STEMPSTR.split(QStringLiteral("\r\n")).value(9);
        weeks->CLOSEBUTTON();
        return dialog->result();
    });
    sales->WEELYSALESBUTTON();
    const QStringList weeks = readWeekly(stored(2, "WEEKLY").toString());
    // Stops the test if the list is short, because the at() calls below need their index to exist.
    // Index 1 is week 2 and index 9 is week 10.
    ASSERT_EQ(weeks.size(), 53);
    EXPECT_EQ(weeks.at(1), "12.00");
    EXPECT_EQ(weeks.at(9), "3.00");
    EXPECT_TRUE(shownWeek10.endsWith(QLatin1String("      3.00"))) << shownWeek10.toStdString();
}

TEST_F(ItemPagesTest, RecalculateTotalsAndUpdateAllWriteTheRecords)
{
    auto *sales = page<SALESTAB>("SALESTAB");
    setStored("FEB_GROSS", 10.25);
    setStored("DEC_VOLUME", 3.0);
    setStored("LASTYR_TOT", 42.0);
    window->OINVENTORY()->GoTo(2);
    // A January gross typed and not yet left counts.
    auto *jan = control<QLineEdit>(sales, "JAN_GROSS");
    jan->setText("100.50");
    // setText clears the modified mark, so it is set again to make the amount count as typed.
    // editingFinished is deliberately not sent: the recalculation itself has to pick the value up.
    jan->setModified(true);
    sales->RECALCSALESTOTALS();
    // 100.50 typed for January plus 10.25 stored for February gives 110.75, and the volume total
    // is the 3 of December alone. Last year's total of 42 is not part of the recalculation and
    // must stay.
    EXPECT_DOUBLE_EQ(stored(2, "YTDGROSS").toDouble(), 110.75);
    EXPECT_DOUBLE_EQ(stored(2, "YTDTOTAL").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(stored(2, "LASTYR_TOT").toDouble(), 42.0);
    EXPECT_EQ(control<QLineEdit>(sales, "YTDGROSS")->text(), "110.75");
    EXPECT_EQ(control<QLineEdit>(sales, "YTDTOTAL")->text(), "3.00");

    control<QRadioButton>(sales, "RBSALE")->click();
    type(control<QLineEdit>(sales, "COMMISSION"), "4.5");
    type(control<QLineEdit>(sales, "MAXCOMM"), "20");
    // The first run answers No, and flagged record 1 must still have no commission type
    // afterwards.
    messages.answer(MessageReply::No);
    sales->SETCOMMISSIONS();
    EXPECT_EQ(messages.last().title, "CONFIRM");
    EXPECT_TRUE(stored(1, "COMMTYPE").toString().trimmed().isEmpty());

    messages.answer(MessageReply::Yes);
    sales->SETCOMMISSIONS();
    EXPECT_EQ(messages.last().text,
              "All flagged items were set to the same commision as this item.");
    EXPECT_EQ(messages.last().title, "DONE");
    // The command goes through the flagged records with the page's own values, and the window must
    // stand on its starting item again when it is done.
    EXPECT_EQ(window->OINVENTORY()->RecNo(), 2u);
    for (quint32 recno : {1u, 3u}) {
        EXPECT_EQ(stored(recno, "COMMTYPE").toString().trimmed(), "Percent Of Sale");
        EXPECT_DOUBLE_EQ(stored(recno, "COMMISSION").toDouble(), 4.5);
        EXPECT_DOUBLE_EQ(stored(recno, "MAXCOMM").toDouble(), 20.0);
    }
    // Record 4 is not flagged, so its commission stays at zero.
    EXPECT_DOUBLE_EQ(stored(4, "COMMISSION").toDouble(), 0.0);

    // Another station holds a flagged item: it keeps its commission, the
    // others get the new one; the totals are not written under a refusal.
    DBSERVER other(ActiveInventoryFile, true, false);
    other.GoTo(3);
    // This lock is held until the Unlock near the end of the test, so it covers both the second
    // copy of the commission and the recalculation on record 3.
    ASSERT_TRUE(other.RLock());
    type(control<QLineEdit>(sales, "COMMISSION"), "6");
    // Yes answers the confirmation and Cancel the refusal for the locked record 3. Record 1 goes
    // from 4.5 to 6 while record 3 keeps 4.5, and the command still ends with its DONE box.
    messages.answer({MessageReply::Yes, MessageReply::Cancel});
    sales->SETCOMMISSIONS();
    EXPECT_EQ(messages.last().title, "DONE");
    EXPECT_DOUBLE_EQ(stored(1, "COMMISSION").toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(stored(3, "COMMISSION").toDouble(), 4.5);
    // Gives record 3 a March gross of 1, so a recalculation that was written would show 1.00. Both
    // the file and the edit must stay at zero after the Cancel.
    other.FieldPut("MAR_GROSS", 1.0);
    other.Commit();
    window->OINVENTORY()->GoTo(3);
    messages.answer(MessageReply::Cancel);
    sales->RECALCSALESTOTALS();
    EXPECT_EQ(messages.last().title, "RECORD BUSY");
    EXPECT_DOUBLE_EQ(stored(3, "YTDGROSS").toDouble(), 0.0);
    EXPECT_EQ(control<QLineEdit>(sales, "YTDGROSS")->text(), "0.00");
    other.Unlock();

    // The weekly sales open over the window's table on the current item.
    dialogs.then([this](QDialog *dialog) {
        EXPECT_EQ(dialog->objectName(), "WKSALES");
        EXPECT_EQ(window->OINVENTORY()->RecNo(), 3u);
        return int(QDialog::Rejected);
    });
    sales->WEELYSALESBUTTON();
    EXPECT_EQ(dialogs.shown(), QStringList{"WKSALES"});
}

TEST_F(ItemPagesTest, TheSupplierListIsEditedThroughTheOrderingPage)
{
    registerItemDialogs();
    auto *ordering = page<ORDERINGTAB>("ORDERINGTAB");
    // Queues one dialog answer: the text goes into the global DialogText and the dialog is
    // accepted, as if the user had filled it in. It must be called before the button that opens
    // the dialog.
    auto answer = [this](const char *text) {
        dialogs.then([text](QDialog *) {
            DialogText = QString::fromLatin1(text);
            return int(QDialog::Accepted);
        });
    };
    EXPECT_TRUE(testsupport::listRows(ordering, "LISTVIEWSUPPLIER", 4).isEmpty());
    answer("acme,X1,1.250,1.00");
    ordering->ADDBUTTON();
    answer("North Co,,0.990,12.00");
    ordering->ADDBUTTON();
    // Entries are enclosed by "|" and their four parts separated by commas. An empty part keeps
    // its place, so "NORTH CO,,0.990,12.00" still reads back as four columns.
    EXPECT_EQ(stored(2, "SUPLIST").toString(), "|ACME,X1,1.250,1.00|NORTH CO,,0.990,12.00|");
    EXPECT_EQ(stored(2, "SUPPLIER").toString().trimmed(), "ACME");
    ASSERT_EQ(testsupport::listRows(ordering, "LISTVIEWSUPPLIER", 4).size(), 2);
    EXPECT_EQ(testsupport::listRows(ordering, "LISTVIEWSUPPLIER", 4).at(1),
              (QStringList{"NORTH CO", "", "0.990", "12.00"}));

    ordering->selectRow(1);
    // Moves the selected entry one place up. The name of the new top entry is stored as SUPPLIER,
    // and the selection follows the entry from row 1 to row 0.
    ordering->PROMOTEBUTTON();
    EXPECT_EQ(stored(2, "SUPLIST").toString(), "|NORTH CO,,0.990,12.00|ACME,X1,1.250,1.00|");
    EXPECT_EQ(stored(2, "SUPPLIER").toString().trimmed(), "NORTH CO");
    EXPECT_EQ(ordering->selectedRow(), 0);
    ordering->PROMOTEBUTTON(); // the top row stays
    EXPECT_EQ(ordering->selectedRow(), 0);

    answer("ACME,X2,1.300,2.00");
    ordering->selectRow(1);
    ordering->EDITBUTTON();
    EXPECT_EQ(stored(2, "SUPLIST").toString(), "|NORTH CO,,0.990,12.00|ACME,X2,1.300,2.00|");

    ordering->selectRow(-1);
    // Emptied so that last() can only be the box of the EDITBUTTON() call below, not one left from
    // an earlier step.
    messages.clear();
    ordering->EDITBUTTON();
    EXPECT_EQ(messages.last().text, "No supplier has been selected from the list.");
    EXPECT_EQ(messages.last().title, "NOTHING TO EDIT");
    ordering->DELETEBUTTON(); // nothing selected: nothing happens
    EXPECT_EQ(testsupport::listRows(ordering, "LISTVIEWSUPPLIER", 4).size(), 2);

    // The list holds NORTH CO and ACME. Deleting row 0 leaves ACME on top and stores it as
    // SUPPLIER; deleting row 0 again empties the list.
    ordering->selectRow(0);
    ordering->DELETEBUTTON();
    ordering->selectRow(0);
    ordering->DELETEBUTTON();
    // The last removal leaves the preferred name of the save before it.
    EXPECT_TRUE(stored(2, "SUPLIST").toString().isEmpty());
    EXPECT_EQ(stored(2, "SUPPLIER").toString().trimmed(), "ACME");

    // Another item's list shows when the window moves; back again, this one.
    window->OINVENTORY()->GoTo(1);
    // The window now stands on record 1, so this changes T100 and not the item whose list was just
    // emptied.
    setStored("SUPLIST", "|BIG,B1,2.000,1.00|");
    window->OINVENTORY()->GoTo(1);
    EXPECT_EQ(testsupport::listRows(ordering, "LISTVIEWSUPPLIER", 4),
              (QList<QStringList>{{"BIG", "B1", "2.000", "1.00"}}));
    window->OINVENTORY()->GoTo(2);
    EXPECT_TRUE(testsupport::listRows(ordering, "LISTVIEWSUPPLIER", 4).isEmpty());
}

TEST_F(ItemPagesTest, SerialNumbersAndFindButtonsWorkThroughTheSpecialPage)
{
    registerItemDialogs();
    auto *special = page<SPECIALTAB>("SPECIALTAB");
    setStored("SERNO", "|S1,IN STOCK,03/01/2026|S2,03/05/2026,03/01/2026|");
    // One unit on hand agrees with the list, where S1 is in stock and S2 carries a date in place
    // of "IN STOCK".
    setStored("ONHAND", 1.0);
    window->OINVENTORY()->GoTo(2);
    EXPECT_EQ(
        testsupport::listRows(special, "SERIALNUMBERLIST", 3),
        (QList<QStringList>{{"S1", "IN STOCK", "03/01/2026"}, {"S2", "03/05/2026", "03/01/2026"}}));

    dialogs.then([](QDialog *) {
        DialogText = QStringLiteral("s3,IN STOCK,03/09/2026");
        return int(QDialog::Accepted);
    });
    special->ADDSERIALNOBUTTON();
    EXPECT_EQ(stored(2, "SERNO").toString(),
              "|S1,IN STOCK,03/01/2026|S2,03/05/2026,03/01/2026|S3,IN STOCK,03/09/2026|");
    // Adding the serial number also raises the stock by one, from 1 to 2; the typed "s3" was
    // stored as "S3".
    EXPECT_DOUBLE_EQ(stored(2, "ONHAND").toDouble(), 2.0);
    EXPECT_EQ(testsupport::listRows(special, "SERIALNUMBERLIST", 3).size(), 3);

    // Delete needs exactly one row selected; it offers to lower the stock.
    testsupport::selectListRows(special, "SERIALNUMBERLIST", {0, 1});
    special->DELSERIALNOBUTTON();
    EXPECT_EQ(testsupport::listRows(special, "SERIALNUMBERLIST", 3).size(), 3);
    testsupport::selectListRows(special, "SERIALNUMBERLIST", {0});
    // Yes accepts the lower stock, so ONHAND goes from 2 back to 1 along with the removal of S1.
    messages.answer(MessageReply::Yes);
    special->DELSERIALNOBUTTON();
    EXPECT_EQ(stored(2, "SERNO").toString(), "|S2,03/05/2026,03/01/2026|S3,IN STOCK,03/09/2026|");
    EXPECT_DOUBLE_EQ(stored(2, "ONHAND").toDouble(), 1.0);
    // A register sells the last unit while the question is open: the stock
    // is decided on as the lock reads it and not taken below nothing.
    testsupport::selectListRows(special, "SERIALNUMBERLIST", {0});
    // The function passed with the answer runs while the question is open. It sets ONHAND from 1
    // to 0 in the file, and since the stock is already 0 when the command reads it under its lock,
    // it stays 0 instead of becoming -1.
    messages.answer(MessageReply::Yes, [] {
        DBSERVER other(ActiveInventoryFile, true, false);
        other.GoTo(2);
        EXPECT_TRUE(other.RLock());
        other.FieldPut(QStringLiteral("ONHAND"), 0.0);
        other.Commit();
        other.Unlock();
    });
    special->DELSERIALNOBUTTON();
    EXPECT_EQ(stored(2, "SERNO").toString(), "|S3,IN STOCK,03/09/2026|");
    EXPECT_DOUBLE_EQ(stored(2, "ONHAND").toDouble(), 0.0);
    testsupport::selectListRows(special, "SERIALNUMBERLIST", {});
    special->EDITBUTTON(); // no selection: nothing opens

    // The find buttons: another item's code is stored, the item itself not.
    auto choose = [this](const char *code) {
        dialogs.then([code](QDialog *) {
            DialogText = QString::fromLatin1(code);
            return int(QDialog::Accepted);
        });
    };
    choose("T100");
    special->FINDTAGALONGBUTTON();
    EXPECT_EQ(stored(2, "TAGALONG").toString().trimmed(), "T100");
    EXPECT_EQ(control<QLineEdit>(special, "TAGALONG")->text(), "T100");
    EXPECT_EQ(window->OINVENTORY()->RecNo(), 2u);
    // A200 is the current item's own code, so the choice is refused with a box and SUBCODE stays
    // blank.
    choose("A200");
    messages.clear();
    special->FINDSUBBUTTON();
    EXPECT_EQ(messages.last().title, "NOT THAT ONE!");
    EXPECT_TRUE(stored(2, "SUBCODE").toString().trimmed().isEmpty());
    choose("M300");
    special->write("PARENT", "M300");
    special->FINDPARENTBUTTON();
    EXPECT_EQ(messages.last().title, "REMINDER");
    EXPECT_EQ(stored(2, "PARENT").toString().trimmed(), "M300");
    // The find button takes the dialog's answer out of the global text, so no old code is left for
    // a later dialog to pick up.
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(window->OINVENTORY()->RecNo(), 2u);
}

// The serial-number commands leave the focus on "&Add", whatever they did;
// a print of the list leaves its rows deselected.
TEST_F(ItemPagesTest, TheSerialNumberCommandsLeaveTheFocusOnAddAndPrintDeselects)
{
    registerItemDialogs();
    auto *special = page<SPECIALTAB>("SPECIALTAB");
    setStored("SERNO", "|S1,IN STOCK,03/01/2026|S2,03/05/2026,03/01/2026|");
    window->show();
    window->activateWindow();
    // Qt reports a focus widget only for the active window, so the test cannot go on until the
    // window really is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The page must be the current tab, since controls on a hidden page cannot receive the focus.
    window->ODCINVENTORYTABS()->setCurrentWidget(special);
    auto *add = control<QPushButton>(special, "ADDSERIALNOBUTTON");
    auto *list = control<QTreeWidget>(special, "SERIALNUMBERLIST");
    RecordedPreviews previews;
    // Printing goes to the recorder for the rest of this test, which then counts what was shown
    // instead of opening a preview.
    ScopedService<PrintFilePreview> previewing{previews};

    // Three ways through the commands: an edit refused for want of a selection, an edit accepted,
    // and an add cancelled in its dialog. Each has to end with the focus in the same place.
    const std::function<void()> commands[] = {
        [&] { special->EDITBUTTON(); }, // no row selected
        [&] {
            testsupport::selectListRows(special, "SERIALNUMBERLIST", {1});
            dialogs.then([](QDialog *) {
                DialogText = QStringLiteral("S2,03/06/2026,03/01/2026");
                return int(QDialog::Accepted);
            });
            special->EDITBUTTON();
        },
        [&] {
            dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
            special->ADDSERIALNOBUTTON();
        },
    };
    for (const auto &command : commands) {
        // Puts the focus elsewhere before each command; otherwise the second and third could pass
        // just because the first had left it on the button.
        list->setFocus();
        command();
        EXPECT_EQ(QApplication::focusWidget(), add);
    }
    // Only the accepted edit changed the record: the first date of S2 went from 03/05 to 03/06,
    // and the cancelled add left no entry.
    EXPECT_EQ(stored(2, "SERNO").toString(), "|S1,IN STOCK,03/01/2026|S2,03/06/2026,03/01/2026|");

    testsupport::selectListRows(special, "SERIALNUMBERLIST", {0});
    special->PRINTBUTTON();
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

// An entry of another shape is not shown, and named in one box per list for
// the item, not again at each move back to it.
TEST_F(ItemPagesTest, AnUnreadableMemoEntryIsNamedOnceForTheItem)
{
    // A supplier entry needs four parts and "NORTH" has one; a serial entry needs three and "B,4"
    // has two. Each list also holds one proper entry, which must still be shown.
    setStored("SUPLIST", "|ACME,X1,1.250,1.00|NORTH|");
    setStored("SERNO", "|S1,IN STOCK,03/01/2026|B,4|");
    // Record 2 is loaded twice, with record 3 before each time, so a page that forgot what it had
    // already reported would give four boxes instead of two.
    for (const quint32 record : {3u, 2u, 3u, 2u})
        window->OINVENTORY()->GoTo(record);
    QStringList named;
    // The box text is divided by carriage returns, and its third piece is the unreadable entry
    // itself.
    for (const MessageRequest &box : messages.boxes())
        named << box.title + ": " + box.text.section(u'\r', 2, 2);
    EXPECT_EQ(named.join(" | ").toStdString(), "MEMO ERROR: NORTH | MEMO ERROR: B,4");
    EXPECT_EQ(testsupport::listRows(page<ORDERINGTAB>("ORDERINGTAB"), "LISTVIEWSUPPLIER", 4).size(),
              1);
    EXPECT_EQ(testsupport::listRows(page<SPECIALTAB>("SPECIALTAB"), "SERIALNUMBERLIST", 3).size(),
              1);
}

TEST_F(ItemPagesTest, OpeningTheWindowFillsTheListsAndLastYearOfTheFirstItem)
{
    // Closes the window from SetUp before the table is changed, so that the values are in the file
    // before the new window first reads it. The QPointer is null until the new window is assigned.
    delete window;
    {
        DBSERVER t(ActiveInventoryFile, false);
        // Record 2 is the first item by name, and so the one the new window opens on.
        t.GoTo(2);
        t.FieldPut("SUPLIST", "|ACME,X1,1.250,1.00|");
        t.FieldPut("SERNO", "|S1,IN STOCK,03/01/2026|");
        t.FieldPut("LASTYR", "6.00,");
        t.Commit();
    }
    window =
        new INVWIN(nullptr, ActiveInventoryFile, new DBSERVER(ActiveInventoryFile, true, false));
    EXPECT_EQ(testsupport::listRows(page<ORDERINGTAB>("ORDERINGTAB"), "LISTVIEWSUPPLIER", 4).size(),
              1);
    EXPECT_EQ(testsupport::listRows(page<SPECIALTAB>("SPECIALTAB"), "SERIALNUMBERLIST", 3).size(),
              1);
    EXPECT_EQ(page<SALESTAB>("SALESTAB")->LASTYR_JAN().toString(), "6.00");
    // Opening the window already rewrites the field once: the stored "6.00," has lost its trailing
    // comma without any move by the user.
    EXPECT_EQ(stored(2, "LASTYR").toString().trimmed(), "6.00");
}

TEST_F(ItemPagesTest, ThePagesFit1024By768)
{
    // Smaller than the screen in both directions, which leaves room for the window frame and a
    // task bar.
    window->resize(1000, 640);
    window->show();
    for (const char *name : {"STOCKTAB", "SALESTAB", "ORDERINGTAB", "SPECIALTAB"}) {
        ITEMPAGE *p = window->page(QString::fromLatin1(name));
        window->ODCINVENTORYTABS()->setCurrentWidget(p);
        SCOPED_TRACE(name);
        // Only direct children are checked, because a widget's geometry is given in its parent's
        // coordinates and can be compared with the page's rectangle only at this level.
        for (QWidget *c : p->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(p->rect().contains(c->geometry())) << c->objectName().toStdString();
        for (QLabel *label : p->findChildren<QLabel *>()) {
            // A wrapped label is measured by the height its text needs at the label's present
            // width. Its width check is switched off with 0, since the wrapped text may be longer
            // than one line.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                 : label->sizeHint().height();
            const int wide = label->wordWrap()
                                 ? 0
                                 : QFontMetrics(label->font()).horizontalAdvance(label->text());
            EXPECT_LE(needed, label->height()) << label->objectName().toStdString();
            EXPECT_LE(wide, label->width()) << label->objectName().toStdString();
        }
        for (QAbstractButton *button : p->findChildren<QAbstractButton *>()) {
            // The "&" marks the access key and is not drawn, so it must not count towards the
            // width.
            const QString text = button->text().remove('&');
            // A check box or radio button needs about 20 pixels beside its text for the indicator,
            // while a plain button is given 4 for its edges.
            const int box =
                qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button) ? 20 : 4;
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(text) + box, button->width())
                << button->objectName().toStdString();
        }
        // Each column keeps its own width: the last one is not stretched to
        // the list's edge, and each heading shows whole.
        testsupport::expectListColumnsKeepTheirWidths(p);
        for (QLineEdit *edit : p->findChildren<QLineEdit *>())
            EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(edit->text()), edit->width() - 6)
                << edit->objectName().toStdString();
        // Leaves a picture of each page in the temporary directory, such as invwin_stocktab.png,
        // for a person to look at. No check reads it.
        window->grab().save(QDir::tempPath() + "/invwin_" + QString::fromLatin1(name).toLower() +
                            ".png");
    }
}

// The header (description, code, flag and arrows) of the Detail page stands
// where the other pages have it, so it does not jump between their tabs.
TEST_F(ItemPagesTest, TheHeaderStandsInOnePlaceOnEveryPage)
{
    const char *const header[] = {"PROD", "PLU", "PRTFLAG", "UPBUTTON", "DOWNBUTTON"};
    // The page all others are measured against. Moving a header control here means moving it on
    // the five other pages as well.
    ITEMPAGE *detail = window->page(QStringLiteral("STOCKTAB"));
    for (const char *name : {"SALESTAB", "PRICINGTAB", "ORDERINGTAB", "KITTAB", "SPECIALTAB"}) {
        ITEMPAGE *p = window->page(QString::fromLatin1(name));
        ASSERT_NE(p, nullptr) << name;
        // Positions are relative to each control's parent, so equal geometry means the same place
        // within every page, and both position and size must match.
        for (const char *control : header)
            EXPECT_EQ(testsupport::namedChild<QWidget>(p, control)->geometry(),
                      testsupport::namedChild<QWidget>(detail, control)->geometry())
                << name << " " << control;
    }
}

} // namespace
