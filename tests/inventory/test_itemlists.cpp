// The item pages' lists and dialogs: each memo round-tripped through its
// list (tables of stored memos, malformed ones among them), the kit's cost
// and refusals, the supplier and serial dialogs, the weekly sales, the
// matrix grid, and each dialog whole on a 1024 x 768 screen.
#include <gtest/gtest.h>

#include <QTest>

#include "common/arrayserver.h"
#include "common/globals.h"
#include "controls/dateentry.h"
#include "controls/datesle.h"
#include "controls/dbbrowser.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/itemdialogs.h"
#include "inventory/itemlists.h"
#include "inventory/matrixbrowser.h"
#include "register/save_station.h"
#include "support/recorded_bell.h"
#include "support/scoped_window.h"
#include "tables/inventoryserver.h"
#include "tables/itemmemos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

using Rows = QList<QStringList>;

// Drives the item lists and dialogs against real inventory records and reads back what they store.
// A test writes an item with setItem, opens a table on it with itemTable, works the list through
// its button methods and checks the record with item(). Message boxes and modal dialogs are
// answered from scripts that must be queued before the button that opens them. A table already
// open has to go to its record again before it shows what a later setItem wrote.
class ItemLists : public SaveStation
{
  protected:
    ItemLists() { registerItemDialogs(); }

    // The window's item table on the item with that code.
    std::unique_ptr<INVENTORYSERVER> itemTable(const QString &code)
    {
        auto table = std::make_unique<INVENTORYSERVER>(ActiveInventoryFile, true, false);
        table->SetOrder(INVENTORYSERVER::ByCode);
        // The code is padded to 16 characters for the seek, which needs the code order set on the
        // line before.
        EXPECT_TRUE(table->Seek(code.leftJustified(16)));
        // The record number carries the position across the change of order: the table ends in
        // name order, still on the item that was found.
        const quint32 record = table->RecNo();
        table->SetOrder(INVENTORYSERVER::ByName);
        table->GoTo(record);
        return table;
    }
};

// --- round trips ------------------------------------------------------------

struct RoundTrip {
    const char *name;
    // Also picks the list class under test: KIT, SUPLIST, and the serial number list for anything
    // else.
    const char *field;
    QString stored;
    // Counts the parts that could be read; a broken part gives no row but still has to appear in
    // the memo written back.
    int rows;
    QString written; // after a save with no change
    bool reported;   // a MEMO ERROR box on filling
};

// Fills each list from a stored memo and saves it with no change. Missing outer bars are added and
// spaces around values dropped, so "A , PEN , 10.00" becomes "|A,PEN,10.00|". A broken part such
// as "B,CAP" is reported once and written back as it stood, so saving loses no data.
TEST_F(ItemLists, EachMemoComesBackThroughItsListAsThePageWritesIt)
{
    const RoundTrip cases[] = {
        {"kit", "KIT", "|A,PEN,10.00|B,CAP,1.25|", 2, "|A,PEN,10.00|B,CAP,1.25|", false},
        {"kit without bars", "KIT", "A , PEN , 10.00", 1, "|A,PEN,10.00|", false},
        {"kit with a broken part", "KIT", "|A,PEN,1.00|B,CAP|", 1, "|A,PEN,1.00|B,CAP|", true},
        {"suppliers of the new-item dialog", "SUPLIST", "ACME,X1,2.500,1|", 1, "|ACME,X1,2.500,1|",
         false},
        {"suppliers with a broken part", "SUPLIST", "|ACME,X1,2.500,1.00|NORTH|", 1,
         "|ACME,X1,2.500,1.00|NORTH|", true},
        {"serials of the register", "SERNO", "A1,IN STOCK,03/01/2017|B4,03/15/2017,03/01/2017", 2,
         "|A1,IN STOCK,03/01/2017|B4,03/15/2017,03/01/2017|", false},
        {"serials with a broken part", "SERNO", "|A1,IN STOCK,03/01/2017|B,4,IN STOCK,x|", 1,
         "|A1,IN STOCK,03/01/2017|B,4,IN STOCK,x|", true},
        {"empty serials", "SERNO", "", 0, "", false},
    };
    for (const RoundTrip &c : cases) {
        SCOPED_TRACE(c.name);
        setItem("1002", {{c.field, c.stored}});
        auto table = itemTable("1002");
        // Cleared for each case, because the count below must cover this case's boxes alone.
        messages.clear();
        const QString field = QString::fromLatin1(c.field);
        std::unique_ptr<ItemMemoList> list;
        // The lists are built by their own type because the kit's SAVEBUTTON takes an argument and
        // the others' do not; afterwards the shared base is enough to count the rows.
        if (field == "KIT") {
            auto kit = std::make_unique<KitComponentList>(nullptr, table.get());
            kit->FILLLIST();
            EXPECT_TRUE(kit->SAVEBUTTON(0));
            list = std::move(kit);
        } else if (field == "SUPLIST") {
            auto suppliers = std::make_unique<ItemSupplierList>(nullptr, table.get());
            suppliers->FILLLIST();
            EXPECT_TRUE(suppliers->SAVEBUTTON());
            list = std::move(suppliers);
        } else {
            auto serials = std::make_unique<SerialNumberList>(nullptr, table.get());
            serials->FILLLIST();
            EXPECT_TRUE(serials->SAVEBUTTON());
            list = std::move(serials);
        }
        EXPECT_EQ(list->rows().size(), c.rows);
        EXPECT_EQ(item("1002")[field].toString(), c.written);
        EXPECT_EQ(messages.count(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(messages.last().title, "MEMO ERROR");
        }
    }
}

// --- kit --------------------------------------------------------------------

TEST_F(ItemLists, KitComponentsMoveTheKitsCostAndRefuseWhatIsNoComponent)
{
    setItem("1001", {{"LASTCOST", 4.0}});
    setItem("2002", {{"AVGCOST", 1.5}});
    // Starts as STANDARD so that the change to KIT on the first component can be seen.
    setItem("1002", {{"ITEMTYPE", "STANDARD"}});
    auto table = itemTable("1002");
    const quint32 kitRecord = table->RecNo();
    KitComponentList kit(nullptr, table.get());
    kit.FILLLIST();

    kit.CODE = "1001";
    kit.QUANTITY = "0.5";
    EXPECT_TRUE(kit.ADDBUTTON());
    // A successful add clears the code and puts the quantity back to 1, ready for the next
    // component.
    EXPECT_EQ(kit.CODE, "");
    EXPECT_EQ(kit.QUANTITY, "1");
    kit.CODE = "2002";
    kit.QUANTITY = "2";
    EXPECT_TRUE(kit.ADDBUTTON());
    EXPECT_EQ(table->RecNo(), kitRecord) << "the lookup comes back to the kit";
    EXPECT_EQ(table->OrderNumber(), int(INVENTORYSERVER::ByName));
    Record r = item("1002");
    EXPECT_EQ(r["KIT"].toString(), "|1001,COFFEE BEANS 1LB,0.50|2002,BATTERY PACK,2.00|");
    EXPECT_DOUBLE_EQ(r["LASTCOST"].toDouble(), 5.0) << "0.5 x 4.000 + 2 x AVGCOST 1.500";
    EXPECT_DOUBLE_EQ(r["AVGCOST"].toDouble(), 5.0);
    EXPECT_EQ(r["ITEMTYPE"].toString().trimmed(), "KIT");
    EXPECT_TRUE(messages.boxes().empty());

    struct Refusal {
        const char *code;
        const char *quantity;
        // When set, exactly one box with this title is expected.
        const char *title; // nullptr: nothing said
        const char *codeAfter;
    };
    // " 1002 " is the kit's own code once the spaces are trimmed, and it is the one refusal that
    // also clears the entry. An unknown code stays for correction, and a quantity of zero or less
    // is refused without a word.
    for (const Refusal &c :
         {Refusal{" 1002 ", "1", "INVALID CODE", ""}, Refusal{"9999", "1", "NOT FOUND", "9999"},
          Refusal{"1001", "0", nullptr, "1001"}, Refusal{"1001", "-2", nullptr, "1001"}}) {
        SCOPED_TRACE(c.code);
        messages.clear();
        kit.CODE = c.code;
        kit.QUANTITY = c.quantity;
        EXPECT_FALSE(kit.ADDBUTTON());
        EXPECT_EQ(messages.count(), c.title ? 1u : 0u);
        if (c.title) {
            EXPECT_EQ(messages.last().title, c.title);
        }
        EXPECT_EQ(kit.CODE, c.codeAfter);
    }
    // None of the four refusals may have touched the stored memo.
    EXPECT_EQ(item("1002")["KIT"].toString(), r["KIT"].toString());

    // Removing the components takes their cost off again; the type stays.
    EXPECT_TRUE(kit.DELETEBUTTON(0));
    // Taking out 1001 removes 0.5 x 4.00 = 2.00 from 5.00; the 3.00 left is the two battery packs
    // at 1.50.
    EXPECT_DOUBLE_EQ(item("1002")["LASTCOST"].toDouble(), 3.0);
    EXPECT_TRUE(kit.DELETEBUTTON(0));
    r = item("1002");
    EXPECT_EQ(r["KIT"].toString(), "");
    // Compared with a tolerance, because the zero is reached by adding and subtracting doubles.
    EXPECT_NEAR(r["LASTCOST"].toDouble(), 0, 1e-9);
    EXPECT_EQ(r["ITEMTYPE"].toString().trimmed(), "KIT");
    // With no component left there is nothing to delete, and the button says so by returning
    // false.
    EXPECT_FALSE(kit.DELETEBUTTON(0));
}

// Another station changes the kit's cost after the page read the kit: the
// component's cost is added to the cost stored then, not to the one read.
TEST_F(ItemLists, AKitsCostChangedElsewhereMovesFromWhatIsStored)
{
    setItem("1001", {{"LASTCOST", 4.0}});
    setItem("1002", {{"LASTCOST", 1.0}});
    auto table = itemTable("1002");
    KitComponentList kit(nullptr, table.get());
    kit.FILLLIST();
    // The page's table has now read a cost of 1.00; the next line changes the stored record behind
    // its back.
    EXPECT_DOUBLE_EQ(table->FieldGet("LASTCOST").toDouble(), 1.0);
    setItem("1002", {{"LASTCOST", 7.0}});
    kit.CODE = "1001";
    kit.QUANTITY = "1";
    EXPECT_TRUE(kit.ADDBUTTON());
    // 7.00 as stored plus 4.00 for the component. Working from the cost read earlier would give
    // 5.00 and lose the other station's change.
    EXPECT_DOUBLE_EQ(item("1002")["LASTCOST"].toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(item("1002")["AVGCOST"].toDouble(), 11.0);
}

TEST_F(ItemLists, AKitCodeFromTheFindDialogIsAddedUnlessItIsTheKitItself)
{
    auto table = itemTable("3001");
    KitComponentList kit(nullptr, table.get());
    kit.FILLLIST();
    QString chosen;
    // The window holds a reference to the chosen code, so each assignment below decides what the
    // next find returns.
    testsupport::ScopedWindow find = testsupport::ScopedWindow::with<TableWindowArgs>(
        "INVENTORYFIND", [&](QWidget *, const TableWindowArgs &) -> QWidget * {
            DialogText = chosen;
            return nullptr;
        });
    chosen = "3001";
    kit.FINDBUTTON();
    EXPECT_EQ(messages.last().title, "NOT THAT ONE!");
    chosen = "2002";
    kit.CODE.clear(); // an empty code runs the find dialog
    kit.ADDBUTTON();
    EXPECT_EQ(item("3001")["KIT"].toString(), "|2002,BATTERY PACK,1.00|");
    // The code handed over is used up, so a later dialog cannot pick up this one.
    EXPECT_TRUE(DialogText.isEmpty());
}

// --- suppliers ----------------------------------------------------------------

// A step that fills the supplier dialog and presses OK.
ScriptedDialogs::Step supplierEntry(const QString &name, const QString &reorder,
                                    const QString &cost, const QString &minimum,
                                    QString *costShown = nullptr)
{
    // The strings are copied into the step because it runs later, when the list opens its dialog.
    // The costShown pointer is copied too, so its target must live until then.
    return [=](QDialog *d) {
        auto *dialog = qobject_cast<GETSUPPLIER *>(d);
        EXPECT_NE(dialog, nullptr);
        // ASSERT macros cannot be used in a function that returns a value, so a wrong dialog is
        // recorded as a failure above and then rejected here.
        if (!dialog)
            return int(QDialog::Rejected);
        // Read before the entry below overwrites it, to catch the cost the dialog proposes.
        if (costShown)
            *costShown = dialog->findChild<QLineEdit *>("SLECOST")->text();
        dialog->findChild<QComboBox *>("CBSUPPLIERLIST")->setCurrentText(name);
        dialog->findChild<QLineEdit *>("SLEREORDER")->setText(reorder);
        dialog->findChild<QLineEdit *>("SLECOST")->setText(cost);
        dialog->findChild<QLineEdit *>("SLEMINORDER")->setText(minimum);
        dialog->OKBUTTON();
        // Returns the dialog's own result and not a fixed Accepted, so an entry that OKBUTTON
        // refuses is also seen as refused by the list.
        return dialog->result();
    };
}

// Follows two suppliers through adding, reordering, editing and deleting. The first row is the
// preferred supplier, and the item's SUPPLIER field follows it after each change until the list is
// empty.
TEST_F(ItemLists, SuppliersAreAddedEditedAndReorderedWithThePreferredOneFirst)
{
    setItem("1001", {{"LASTCOST", 2.5}});
    SupplierList = {"EMPTY"};
    auto table = itemTable("1001");
    ItemSupplierList list(nullptr, table.get());
    list.FILLLIST();
    QString costShown;
    // The comma separates values in the memo, so it is turned into a space: "Smith, Jones" is
    // stored as "SMITH  JONES" with two spaces. A blank minimum order becomes 1.00.
    dialogs.then(supplierEntry("Smith, Jones", "x1", "4.2", " ", &costShown));
    list.ADDBUTTON();
    // The item's last cost is proposed, set to the right in ten characters.
    EXPECT_EQ(costShown, "     2.500");
    // Thirty-five letters are more than the SUPPLIER field holds, though the memo keeps them all.
    // The cost "1-0" is read as -10, the minus counting wherever it stands.
    dialogs.then(supplierEntry(QString(35, 'N'), "", "1-0", "6", nullptr));
    list.ADDBUTTON();
    EXPECT_EQ(item("1001")["SUPLIST"].toString(),
              "|SMITH  JONES,X1,4.200,1.00|" + QString(35, 'N') + ",,-10.000,6.00|");
    EXPECT_EQ(item("1001")["SUPPLIER"].toString().trimmed(), "SMITH  JONES");
    EXPECT_TRUE(SupplierList.contains("SMITH  JONES"));

    EXPECT_TRUE(list.PROMOTEBUTTON(1));
    EXPECT_EQ(item("1001")["SUPPLIER"].toString(), QString(30, 'N')) << "cut to the field";
    // The first row cannot move up nor the last one down; both calls return false.
    EXPECT_FALSE(list.PROMOTEBUTTON(0));
    EXPECT_FALSE(list.DEMOTEBUTTON(1));

    dialogs.then(supplierEntry("ACME", "a-1", "3", "2"));
    // Row 1 is SMITH  JONES by now, moved down by the promotion, and the edit replaces it in
    // place.
    list.EDITBUTTON(1);
    EXPECT_EQ(list.rows().at(1), (QStringList{"ACME", "A-1", "3.000", "2.00"}));
    // -1 stands for no selected row: a message comes up and no dialog opens, so no step is queued
    // for it.
    list.EDITBUTTON(-1);
    EXPECT_EQ(messages.last().title, "NOTHING TO EDIT");

    // Deleting the preferred supplier moves the next one up, and SUPPLIER changes with it.
    EXPECT_TRUE(list.DELETEBUTTON(0));
    EXPECT_EQ(item("1001")["SUPPLIER"].toString().trimmed(), "ACME");
    EXPECT_TRUE(list.DELETEBUTTON(0));
    EXPECT_EQ(item("1001")["SUPLIST"].toString(), "");
    EXPECT_EQ(item("1001")["SUPPLIER"].toString().trimmed(), "ACME") << "the last preferred";

    // An empty supplier gives one value only: nothing is added.
    dialogs.then(supplierEntry("", "R", "1", "1"));
    list.ADDBUTTON();
    EXPECT_TRUE(list.rows().isEmpty());
}

// --- serial numbers -------------------------------------------------------------

ScriptedDialogs::Step serialEntry(const QString &serial, const QString &sold,
                                  QString *receivedShown = nullptr)
{
    // Enters the serial number and the sold date only; the received date stays as the dialog
    // proposes it. The values are copied, as the step runs later.
    return [=](QDialog *d) {
        auto *dialog = qobject_cast<GETSERIALNO *>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        // What the dialog shows; a blank date shows as nothing.
        const auto shown = [](const QLineEdit *edit) {
            return controls::isBlankDateText(edit->text()) ? QString() : edit->text();
        };
        // Joined as received/sold, so "05/10/2017/" means a received date is proposed and the sold
        // date is blank.
        if (receivedShown)
            *receivedShown = shown(dialog->findChild<DATESLE *>("SLEDATERECEIVED")) + "/" +
                             shown(dialog->findChild<DATESLE *>("SLEDATESOLD"));
        dialog->findChild<QLineEdit *>("SLESERIALNUMBER")->setText(serial);
        dialog->findChild<DATESLE *>("SLEDATESOLD")->setText(sold);
        dialog->OKBUTTON();
        return dialog->result();
    };
}

// Follows ONHAND through the life of two serial numbers: adding counts a unit without asking,
// while editing an entry in stock and deleting one ask first.
TEST_F(ItemLists, SerialNumbersChangeTheStockAsTheyAreAddedEditedAndRemoved)
{
    setItem("1002", {{"ITEMTYPE", "SERIALIZED"}, {"ONHAND", 0.0}});
    auto table = itemTable("1002");
    SerialNumberList list(nullptr, table.get());
    list.FILLLIST();
    QString shown;
    dialogs.then(serialEntry("ab,12", "", &shown));
    list.ADDSERIALNOBUTTON();
    EXPECT_EQ(shown, "05/10/2017/");
    dialogs.then(serialEntry("C3", "05/01/2017"));
    list.ADDSERIALNOBUTTON();
    // The serial number is put in upper case with its comma made a space, and an empty sold date
    // is stored as IN STOCK.
    EXPECT_EQ(item("1002")["SERNO"].toString(),
              "|AB 12,IN STOCK,05/10/2017|C3,05/01/2017,05/10/2017|");
    EXPECT_DOUBLE_EQ(item("1002")["ONHAND"].toDouble(), 2) << "a unit sold counts too";

    // Edit: the in-stock entry asks whether to count one more.
    dialogs.then(serialEntry("AB 12", "IN STOCK", &shown));
    messages.answer(MessageReply::Yes);
    list.EDITBUTTON(0);
    EXPECT_EQ(shown, "05/10/2017/IN STOCK");
    EXPECT_EQ(messages.last().text, "The inventory shows 2.00 in stock. Do you want to add one "
                                    "more to the stock count?");
    // Yes adds one to the two already counted, although the entry itself did not change.
    EXPECT_DOUBLE_EQ(item("1002")["ONHAND"].toDouble(), 3);

    const QString report = serialNumberReport(*table, list.rows(), "05/10/2017");
    const QStringList lines = report.split("\r\n");
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.at(0), "SERIAL NUMBER REPORT ON 05/10/2017 AT LOCATION " + LocationCode);
    EXPECT_EQ(lines.at(5), "AB 12" + QString(26, ' ') + "IN STOCK     05/10/2017  ");
    // The report counts the rows marked IN STOCK, here AB 12 alone, and not the item's ONHAND,
    // which is 3 at this point.
    EXPECT_EQ(lines.at(8), "QTY IN STOCK: 1");

    // Row 1 is the unit already sold. No deletes the entry but leaves the stock at 3; Yes for the
    // other one takes it down to 2.
    messages.answer(MessageReply::No);
    EXPECT_TRUE(list.DELSERIALNOBUTTON(1));
    EXPECT_DOUBLE_EQ(item("1002")["ONHAND"].toDouble(), 3);
    messages.answer(MessageReply::Yes);
    EXPECT_TRUE(list.DELSERIALNOBUTTON(0));
    EXPECT_DOUBLE_EQ(item("1002")["ONHAND"].toDouble(), 2);
    EXPECT_EQ(item("1002")["SERNO"].toString(), "");
    // The list is empty, so this returns false without asking, and no reply is queued for it.
    EXPECT_FALSE(list.DELSERIALNOBUTTON(0));
}

// A date typed that cannot be read is refused at OK: the dialog stays open
// on it with a beep, and the list gets no entry with an empty or wrong date.
TEST_F(ItemLists, AnUnreadableSerialNumberDateIsRefused)
{
    setItem("1002", {{"ITEMTYPE", "SERIALIZED"}, {"ONHAND", 0.0}});
    auto table = itemTable("1002");
    SerialNumberList list(nullptr, table.get());
    list.FILLLIST();
    RecordedBell bell;
    bool stayed = false;
    dialogs.then([&](QDialog *d) {
        auto *dialog = qobject_cast<GETSERIALNO *>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit *>("SLESERIALNUMBER")->setText("X1");
        DATESLE *received = dialog->findChild<DATESLE *>("SLEDATERECEIVED");
        // Selecting the proposed date first makes the typed digits replace it. The keys go through
        // the field's own input handling, which puts in the slashes.
        received->selectAll();
        QTest::keyClicks(received, "13452024");
        EXPECT_EQ(received->text(), "13/45/2024");
        dialog->OKBUTTON();
        // Taken right after OK, because the step then rejects the dialog itself to let
        // ADDSERIALNOBUTTON return.
        stayed = dialog->result() != QDialog::Accepted;
        return int(QDialog::Rejected);
    });
    list.ADDSERIALNOBUTTON();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(bell.beeps, 1);
    EXPECT_EQ(item("1002")["SERNO"].toString(), "");
}

// --- weekly sales ---------------------------------------------------------------

TEST_F(ItemLists, WeeklySalesShowTheMondaysAndStoreAChangedWeek)
{
    auto table = itemTable("1001");
    WKSALES dialog(nullptr, table.get());
    EXPECT_EQ(item("1001")["WEEKLY"].toString().trimmed(), emptyWeekly());
    // The partial weeks at both ends of the year count too, so 2017 takes 53.
    ASSERT_EQ(dialog.AWEEKS.size(), 53);
    // 1 January 2017 is a Sunday: week 1 begins on the Monday before.
    EXPECT_EQ(dialog.AWEEKS.at(0).monday, "December 26");
    EXPECT_FALSE(dialog.findChild<QPushButton *>("CHANGEBUTTON")->isEnabled());
    // The week number takes digits only, two at most.
    QTest::keyClicks(dialog.findChild<QLineEdit *>("SLEWEEKNUMBER"), "-1a.23");
    EXPECT_EQ(dialog.findChild<QLineEdit *>("SLEWEEKNUMBER")->text().trimmed(), "12");
    dialog.findChild<QLineEdit *>("SLEWEEKNUMBER")->setText("2");
    // A week number alone is not enough; the button waits for a quantity as well.
    EXPECT_FALSE(dialog.findChild<QPushButton *>("CHANGEBUTTON")->isEnabled());
    dialog.findChild<QLineEdit *>("SLEQUANTITY")->setText("12");
    EXPECT_TRUE(dialog.findChild<QPushButton *>("CHANGEBUTTON")->isEnabled());
    dialog.CHANGEBUTTON();
    EXPECT_EQ(dialog.STEMPSTR.split("\r\n").at(1), " 2  January 2        12.00");
    EXPECT_EQ(readWeekly(item("1001")["WEEKLY"].toString()).value(1), "12.00");
    // Both the cleared week number and the disabled button keep the same change from being stored
    // twice.
    EXPECT_TRUE(dialog.findChild<QLineEdit *>("SLEWEEKNUMBER")->text().isEmpty());
    EXPECT_FALSE(dialog.findChild<QPushButton *>("CHANGEBUTTON")->isEnabled());

    // One below and one above the 53 weeks of the list; neither may write to the memo.
    for (const char *week : {"0", "54"}) {
        dialog.findChild<QLineEdit *>("SLEWEEKNUMBER")->setText(week);
        dialog.findChild<QLineEdit *>("SLEQUANTITY")->setText("-2");
        dialog.CHANGEBUTTON();
    }
    dialog.findChild<QLineEdit *>("SLEWEEKNUMBER")->setText("5");
    dialog.findChild<QLineEdit *>("SLEQUANTITY")->setText("-2");
    dialog.CHANGEBUTTON();
    // A negative quantity is accepted for a valid week, so it was the week number that stopped the
    // two before.
    EXPECT_EQ(readWeekly(item("1001")["WEEKLY"].toString()).value(4), "-2.00");
    // Fifty-two commas separate 53 values, so no value was added or lost.
    EXPECT_EQ(item("1001")["WEEKLY"].toString().count(','), 52) << "weeks 0 and 54 change nothing";
    EXPECT_TRUE(dialog.printText().startsWith("YEAR TO DATE WEEKLY SALES\r\n" +
                                              QString("COFFEE BEANS 1LB").leftJustified(30) +
                                              "  1 LB"));
}

// --- matrix grid ----------------------------------------------------------------

TEST_F(ItemLists, TheMatrixGridShortensSortsAndBuildsTheMemoBack)
{
    setItem("2001", {{"MATRIX", "Size,Colour,-|M,Red, ,3|L,Red,,0|S, Red ,,-2|X,,,4.5|"}});
    auto table = itemTable("2001");
    MATRIXBROWSER grid(nullptr, table.get());
    EXPECT_EQ(item("2001")["MATRIX"].toString(),
              "Size,Colour,-|M,Red, ,3|L,Red,,0|S, Red ,,-2|X,,,4.5")
        << "stored without its final bar";
    EXPECT_EQ(grid.column(0)->Caption, "Size");
    // The fourth column has a fixed caption; only three headings come from the memo.
    EXPECT_EQ(grid.column(3)->Caption, "In Stock");
    // 3 + 0 + 4.5 = 7.5: the row at -2 is left out and does not lower the total.
    EXPECT_DOUBLE_EQ(grid.MATRIXONHAND(), 7.5);
    // The rows come back sorted by their first value, with spaces around the cells removed and a
    // comma after the last heading.
    EXPECT_EQ(grid.READMATRIX(), "Size,Colour,-,|L,Red,,0|M,Red,,3|S,Red,,-2|X,,,4.5");
    // The top row in sorted order is L, so that is the one missing afterwards.
    grid.server()->GOTOP();
    grid.server()->DELETE();
    EXPECT_EQ(grid.READMATRIX(), "Size,Colour,-,|M,Red,,3|S,Red,,-2|X,,,4.5");
    grid.MATRIXCLEAR();
    EXPECT_EQ(grid.READMATRIX(), "Size,Colour,-,");

    // Headings alone or an empty memo leave the captions as they are.
    for (const char *memo : {"A,B,C,", ""}) {
        SCOPED_TRACE(memo);
        setItem("2001", {{"MATRIX", memo}});
        // Going to its own record makes the table read again what setItem has just stored;
        // POSTINIT then fills the grid from it.
        table->GoTo(table->RecNo());
        grid.POSTINIT();
        EXPECT_EQ(grid.READHEADINGS(), "Size,Colour,-");
        EXPECT_EQ(grid.server()->RECCOUNT(), 0u);
    }
    EXPECT_TRUE(messages.boxes().empty());
    setItem("2001", {{"MATRIX", "A,B,C|S,RED"}});
    table->GoTo(table->RecNo());
    grid.POSTINIT();
    EXPECT_EQ(messages.last().title, "MEMO ERROR");
    // The row with only two of its four values is reported but kept, filled up with empty cells.
    // This memo has a row, so its headings do replace the old ones.
    EXPECT_EQ(grid.READMATRIX(), "A,B,C,|S,RED,,");
}

// --- on a 1024 x 768 screen -----------------------------------------------------

std::vector<std::string> clippedTexts(QWidget *window)
{
    std::vector<std::string> clipped;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        // The & marks the shortcut key and is not drawn as a letter, so it must not count in the
        // width.
        const QString text = QString(button->text()).remove('&');
        // The rectangle is far larger than any caption, so the text is measured at its natural
        // size.
        const QSizeF size = QFontMetricsF(button->font())
                                .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, text)
                                .size();
        if (size.width() > button->width() - 4 || size.height() > button->height() - 2)
            clipped.push_back(button->objectName().toStdString());
    }
    for (QLabel *label : window->findChildren<QLabel *>())
        if (QFontMetrics(label->font()).horizontalAdvance(label->text()) > label->width() ||
            label->sizeHint().height() > label->height())
            clipped.push_back(label->objectName().toStdString());
    for (QLineEdit *field : window->findChildren<QLineEdit *>())
        if (QFontMetricsF(field->font()).horizontalAdvance(field->text()) > field->width() - 6)
            clipped.push_back(field->objectName().toStdString());
    return clipped;
}

// Opens each dialog with long values and checks that it stays within the screen and that no text
// is cut.
TEST_F(ItemLists, EachDialogFitsTheScreenWithItsCaptionsWhole)
{
    auto table = itemTable("1001");
    // Fills all ten characters of the cost field. The table was opened before this, so it has to
    // go to its record again to see the value.
    setItem("1001", {{"LASTCOST", 999999.999}});
    table->GoTo(table->RecNo());
    SupplierList = {"ACME TRADING #C1001"};
    std::vector<std::unique_ptr<QDialog>> windows;
    windows.emplace_back(new GETSUPPLIER(nullptr, table.get()));
    windows.emplace_back(new GETSERIALNO(nullptr, {}, "12345678901234567890,IN STOCK,12/31/2017"));
    windows.emplace_back(new WKSALES(nullptr, table.get()));
    for (const auto &window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        // Shown first, because the sizes checked below are settled only when the window is laid
        // out.
        window->show();
        EXPECT_LE(window->width(), 1024);
        EXPECT_LE(window->height(), 768);
        EXPECT_EQ(clippedTexts(window.get()), std::vector<std::string>{});
    }
    // The cast relies on WKSALES being the last window added above; a dialog added after it would
    // break this.
    auto *weekly = static_cast<WKSALES *>(windows.back().get());
    const QFontMetrics metrics(weekly->findChild<QPlainTextEdit *>("MLEWEEKLYSALES")->font());
    // A week line such as " 2  January 2        12.00" has 26 characters. It is measured as 26
    // wide letters, with 24 pixels left over for what surrounds the text.
    EXPECT_LE(metrics.horizontalAdvance(QString(26, 'M')) + 24,
              weekly->findChild<QPlainTextEdit *>("MLEWEEKLYSALES")->width())
        << "a whole week line shows";
}

} // namespace
