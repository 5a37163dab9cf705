// The register's pickers: the matrix variant, the serial number and the
// inventory pick list, each through its operations from the register.
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidgetItem>
#include <QTest>
#include <QTreeWidget>

#include "common/arrayserver.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dbbrowser.h"
#include "inventory/photoviewer.h"
#include "register/entry/itemdetail.h"
#include "register/entry/matrixpick.h"
#include "register/entry/picklist.h"
#include "register/entry/serialpick.h"
#include "sale_dialogs_station.h"
#include "support/named_child.h"
#include "support/shown_picture.h"

namespace
{

QString note(const QString &text)
{
    return QString(17, ' ') + text;
}

class Pickers : public SaleDialogs
{
  protected:
    Pickers()
    {
        QList<TestItem> items = testItems();
        items.append({"7001", "SHIRT", 20.00, true, false, 5, "MATRIX"});
        items.append({"8001", "CAMERA", 200.00, true, false, 3, "SERIALIZED"});
        fillInventory(items);
        setItem("7001", {{"MATRIX", "SIZE,COLOUR,STYLE,|Red,M,,5|Blue,L,,0"}});
        setItem("8001",
                {{"SERNO", "|SN1,IN STOCK,01/02/2026|SN2,03/04/2026,01/02/2026|SN3,IN STOCK"}});
        setItem("1001", {{"DEPT", "GROCERY"}, {"SUPPLIER", "ROASTERS"}, {"BINLOC", "AISLE 4"}});
        setItem("10050", {{"DEPT", "DAIRY"}, {"SUPPLIER", "FARM"}});
        setItem("2001", {{"DEPT", "HARDWARE"},
                         {"SUPPLIER", "ACME"},
                         {"NOTES", "Waterproof to 10 m"},
                         {"SERNO", "|LX-77,IN STOCK,01/02/2026"}});
        AccessLevel = 4;
    }
    ~Pickers() override { AccessLevel = 0; }

    static QVariant itemField(POS &pos, const char *code, const char *field)
    {
        pos.OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
        pos.OINVENTORY->Seek(QString(code).leftJustified(16));
        return pos.OINVENTORY->FieldGet(QString::fromLatin1(field));
    }
    template <class Dialog> void step(std::function<void(Dialog &)> work)
    {
        dialogs.then([work](QDialog *dialog) {
            auto *d = qobject_cast<Dialog *>(dialog);
            EXPECT_NE(d, nullptr);
            if (!d)
                return int(QDialog::Rejected);
            work(*d);
            return d->result();
        });
    }
    // The first values of the picker's rows, as its grid shows them.
    static QStringList listed(MATRIXPIK &picker)
    {
        QStringList values;
        const GridModel *model =
            testsupport::namedChild<DBBROWSER>(&picker, "MATRIXBROWSER")->gridModel();
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->cellText(row, 0).trimmed();
        return values;
    }
    // Makes a row of the picker's grid (from 1) the current one.
    static void choose(MATRIXPIK &picker, int row)
    {
        DBBROWSER *grid = testsupport::namedChild<DBBROWSER>(&picker, "MATRIXBROWSER");
        grid->setCurrentIndex(grid->gridModel()->index(row - 1, 0));
    }
    // The sale holds Red, the variant listed second, as its one line with
    // its note, and the shirt holds the memo and the on hand given.
    static void expectRedOnTheSale(POS &pos, const char *memo, double onHand)
    {
        ASSERT_EQ(rows(pos).size(), 2);
        EXPECT_EQ(rows(pos).at(0).mid(48, 6).trimmed(), "M2");
        EXPECT_EQ(rows(pos).at(1), note("Red  M  "));
        EXPECT_EQ(itemField(pos, "7001", "MATRIX").toString(), QString::fromLatin1(memo));
        EXPECT_EQ(itemField(pos, "7001", "ONHAND").toDouble(), onHand);
    }
};

TEST_F(Pickers, TheMatrixPickerHandsTheChosenVariantToTheSale)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // Red is stored first and listed second; the memo is stored back in the
    // list's order for a user above level 2.
    step<MATRIXPIK>([](MATRIXPIK &picker) {
        EXPECT_EQ(picker.windowTitle(), "SHIRT");
        EXPECT_EQ(listed(picker), QStringList({"Blue", "Red"}));
        choose(picker, 2);
        picker.MATRIXOKBUTTON();
    });
    scan(*pos, "7001");
    expectRedOnTheSale(*pos, "SIZE,COLOUR,STYLE,|Blue,L,,0|Red,M,,5", 5);

    // Stored in the list's order now: OK writes nothing and the row stays.
    step<MATRIXPIK>([](MATRIXPIK &picker) {
        choose(picker, 2);
        picker.MATRIXOKBUTTON();
    });
    scan(*pos, "7001");
    EXPECT_EQ(rows(*pos).at(2).mid(48, 6).trimmed(), "M2");

    // Cancel puts nothing on the sale.
    step<MATRIXPIK>([](MATRIXPIK &picker) { picker.MATRIXCANCELBUTTON(); });
    scan(*pos, "7001");
    EXPECT_EQ(rows(*pos).size(), 4);
    EXPECT_TRUE(DialogText.isEmpty());
}

// A variant another station sold while the picker was open stays sold: the
// memo put in the list's order is the one the item holds under its lock,
// and the row handed to the sale addresses the chosen variant in it.
TEST_F(Pickers, TheWriteBackKeepsWhatAnotherStationSoldMeanwhile)
{
    // Another station's change of the shirt.
    const auto station2 = [](const char *memo, double onHand) {
        INVENTORYSERVER other;
        other.SetOrder(INVENTORYSERVER::ByCode);
        EXPECT_TRUE(other.Seek(QString("7001").leftJustified(16)) && other.RLock());
        other.MATRIX(QString::fromLatin1(memo));
        other.ONHAND(onHand);
        other.Commit();
        other.Unlock();
    };
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The memo the other station leaves: Red sold, in the stored order or
    // already in the list's order.
    for (const char *meanwhile :
         {"SIZE,COLOUR,STYLE,|Red,M,,4|Blue,L,,0", "SIZE,COLOUR,STYLE,|Blue,L,,0|Red,M,,4"}) {
        SCOPED_TRACE(meanwhile);
        station2("SIZE,COLOUR,STYLE,|Red,M,,5|Blue,L,,0", 5);
        pos->RESETDEFAULTS();
        step<MATRIXPIK>([&station2, meanwhile](MATRIXPIK &picker) {
            EXPECT_EQ(listed(picker), QStringList({"Blue", "Red"}));
            station2(meanwhile, 4);
            choose(picker, 2); // Red
            picker.MATRIXOKBUTTON();
        });
        scan(*pos, "7001");
        expectRedOnTheSale(*pos, "SIZE,COLOUR,STYLE,|Blue,L,,0|Red,M,,4", 4);
    }
}

TEST_F(Pickers, WithoutTheWriteBackTheRowAddressesTheStoredVariant)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    AccessLevel = 2;
    step<MATRIXPIK>([](MATRIXPIK &picker) {
        choose(picker, 2); // Red, listed second, stored first
        picker.MATRIXOKBUTTON();
    });
    scan(*pos, "7001");
    ASSERT_EQ(rows(*pos).size(), 2);
    EXPECT_EQ(rows(*pos).at(0).mid(48, 6).trimmed(), "M1");
    EXPECT_EQ(rows(*pos).at(1), note("Red  M  "));
    EXPECT_EQ(itemField(*pos, "7001", "MATRIX").toString(),
              "SIZE,COLOUR,STYLE,|Red,M,,5|Blue,L,,0");
}

TEST_F(Pickers, AMatrixItemWithoutVariantsIsReported)
{
    setItem("7001", {{"PROD", "CLASSIC SHIRT"}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    for (const char *memo : {"", "SIZE,COLOUR,STYLE,"}) {
        SCOPED_TRACE(memo);
        pos->OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
        ASSERT_TRUE(pos->OINVENTORY->Seek(QString("7001").leftJustified(16)));
        ASSERT_TRUE(pos->OINVENTORY->RLock());
        pos->OINVENTORY->MATRIX(memo);
        pos->OINVENTORY->Commit();
        pos->OINVENTORY->Unlock();
        scan(*pos, "7001");
        EXPECT_EQ(messages.last().title, "NO MATRIX FOUND");
        EXPECT_EQ(messages.last().text,
                  "Sorry - Classic Shirt is on record as a matrix item but no matrix has been set "
                  "up for it. Go to the inventory screen and set up the matrix or change the "
                  "item type.");
        EXPECT_TRUE(rows(*pos).isEmpty());
    }
}

TEST_F(Pickers, TheMatrixPickersTextsAndTotals)
{
    EXPECT_EQ(matrixChoiceText({"Red", "M", "", "5"}), "Red  M  ");
    EXPECT_EQ(matrixChoiceText({"Red", "", "Silk", "5"}), "Red  Silk");
    EXPECT_EQ(matrixOnHand({{"A", "", "", "5"}, {"B", "", "", "-3"}, {"C", "", "", "2.5"}}), 7.5);
}

TEST_F(Pickers, TheSerialPickerListsTheUnitsThatCanTakePartInTheLine)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const auto units = [](SERIALPIK &picker) {
        QStringList numbers;
        for (int i = 0; i < picker.ODCSERIALNUMBERLIST->topLevelItemCount(); ++i)
            numbers << picker.ODCSERIALNUMBERLIST->topLevelItem(i)->text(0);
        return numbers;
    };
    // A sale lists the units in stock (a unit of two items never); OK with
    // nothing chosen asks for a number and stays open.
    step<SERIALPIK>([&](SERIALPIK &picker) {
        EXPECT_EQ(units(picker), QStringList({"SN1"}));
        EXPECT_TRUE(picker.ODCSERIALNUMBERLIST->selectedItems().isEmpty());
        // Tab goes from the list to the entry field, then OK, Cancel, Help.
        QStringList tabs;
        QWidget *at = picker.ODCSERIALNUMBERLIST;
        while (tabs.size() < 4 && (at = at->nextInFocusChain()) != &picker)
            if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(&picker))
                tabs << at->objectName();
        EXPECT_EQ(tabs, QStringList({"SLESERIALNO", "SERIALOKBUTTON", "SERIALCANCELBUTTON",
                                     "HB_SERIALPIK"}));
        picker.SERIALOKBUTTON();
        EXPECT_EQ(messages.last().title, "NO NUMBER SUPPLIED");
        EXPECT_EQ(picker.result(), 0) << "still open";
        picker.ODCSERIALNUMBERLIST->topLevelItem(0)->setSelected(true);
        picker.SERIALOKBUTTON();
        EXPECT_EQ(DialogNumber, 1);
    });
    scan(*pos, "8001");
    EXPECT_EQ(rows(*pos).value(1), note("S/N-SN1"));

    // The same unit is not sold twice: no longer listed, refused when typed.
    step<SERIALPIK>([&](SERIALPIK &picker) {
        EXPECT_TRUE(units(picker).isEmpty());
        QTest::keyClicks(picker.ODCSLESERIALNO, "sn1");
        EXPECT_EQ(picker.ODCSLESERIALNO->text(), "SN1");
        picker.SERIALOKBUTTON();
        EXPECT_EQ(messages.last().title, "DUPLICATE SERIAL NUMBER");
        EXPECT_EQ(messages.last().text, "Serial number SN1 is already on this sale.");
        picker.SERIALCANCELBUTTON();
    });
    scan(*pos, "8001");
    EXPECT_EQ(rows(*pos).size(), 2);
    EXPECT_TRUE(DialogText.isEmpty());

    // A typed number wins over a selected row, and need not be on file; a
    // 26th character cannot be typed.
    pos->RESETDEFAULTS();
    step<SERIALPIK>([&](SERIALPIK &picker) {
        picker.ODCSERIALNUMBERLIST->topLevelItem(0)->setSelected(true);
        QTest::keyClicks(picker.ODCSLESERIALNO, "abcdefghijklmnopqrstuvwxyz");
        EXPECT_EQ(picker.ODCSLESERIALNO->text(), "ABCDEFGHIJKLMNOPQRSTUVWXY");
        picker.SERIALOKBUTTON();
        EXPECT_EQ(DialogNumber, 0);
    });
    scan(*pos, "8001");
    EXPECT_EQ(rows(*pos).value(1), note("S/N-ABCDEFGHIJKLMNOPQRSTUVWXY"));

    // A return lists the units sold.
    pos->RESETDEFAULTS();
    EXPECT_EQ(
        serialUnits(FT_PARSE("|SN1,IN STOCK,01/02/2026|SN2,03/04/2026,01/02/2026", "|"), true),
        QList<QStringList>({{"SN2", "03/04/2026", "01/02/2026"}}));
}

// A serial number picked for the item makes the item-detail dialog sell one
// piece, whatever quantity it shows; the dialog forgets the pick when it
// closes, so its next opening takes the quantity typed.
TEST_F(Pickers, APickedSerialNumberSellsOnePieceThroughTheItemDetailDialog)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "FALSE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    step<SERIALPIK>([](SERIALPIK &picker) {
        picker.ODCSERIALNUMBERLIST->topLevelItem(0)->setSelected(true);
        picker.SERIALOKBUTTON();
    });
    step<POSITEMDETAIL>([](POSITEMDETAIL &detail) {
        EXPECT_TRUE(SerialNumberPicked);
        detail.POSDETAILQTY->setText("3.00");
        detail.POSDETAILOKBUTTON();
    });
    scan(*pos, "8001");
    EXPECT_EQ(rows(*pos).value(0).mid(55, 8), "    1.00");
    EXPECT_EQ(rows(*pos).value(1), note("S/N-SN1"));
    EXPECT_FALSE(SerialNumberPicked);

    step<POSITEMDETAIL>([](POSITEMDETAIL &detail) {
        detail.POSDETAILQTY->setText("3.00");
        detail.POSDETAILOKBUTTON();
    });
    pos->POSDETAILDIALOG("PURCHASE");
    EXPECT_EQ(pos->OINVENTORY->PLU().trimmed(), "8001");
    EXPECT_EQ(DialogText, "3.00");
    DialogText.clear();
}

TEST_F(Pickers, ASerializedItemWithoutNumbersIsReported)
{
    setItem("8001", {{"SERNO", "   "}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "8001");
    EXPECT_EQ(messages.last().title, "NO SERIAL NUMBERS");
    EXPECT_EQ(messages.last().text,
              "Sorry - Camera is on record as a serialized item but no serial numbers have been "
              "set up for it. Go to the inventory screen and enter some numbers or change the "
              "item type.");
    EXPECT_TRUE(rows(*pos).isEmpty());
}

// ---------------------------------------------------------------------------

class PickList : public Pickers
{
  protected:
    // Find on the register with `work` on the pick list.
    void find(POS &pos, std::function<void(INVENTORYPICKLIST &)> work)
    {
        step<INVENTORYPICKLIST>(std::move(work));
        pos.POSADD();
    }
    static QString sortSetting() { return SettingsIni->GETSTRING("POS", "Inventory Sort"); }
    static QString current(INVENTORYPICKLIST &list)
    {
        return list.OINVENTORY()->FieldGet("PLU").toString().trimmed();
    }
};

TEST_F(PickList, TypingFindsTheItemAndOkPutsItOnTheSale)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(sortSetting().isEmpty());
    find(*pos, [](INVENTORYPICKLIST &list) {
        EXPECT_EQ(list.windowTitle(), "FIND ITEM");
        EXPECT_EQ(list.SSEARCHTARGET(), "Item");
        EXPECT_EQ(list.OINVENTORY()->OrderNumber(), int(INVENTORYSERVER::ByName));
        EXPECT_EQ(current(list), "2002") << "BATTERY PACK, the first by description";
        list.SEARCHSLE("ch");
        EXPECT_EQ(current(list), "10050");
        // The grid shows the item found as its current row, the items after
        // it below; the arrow keys in the search field move it.
        const PICKGRID *shown = testsupport::onlyChild<PICKGRID>(&list);
        ASSERT_NE(shown, nullptr);
        const PICKGRID &grid = *shown;
        ASSERT_GE(grid.currentRow(), 0);
        EXPECT_EQ(grid.item(grid.currentRow(), 0)->text(), "10050");
        EXPECT_EQ(grid.item(grid.currentRow(), 1)->text(), "CHEDDAR PER LB");
        EXPECT_EQ(grid.item(grid.currentRow(), 5)->text(), "8.99");
        EXPECT_EQ(grid.item(grid.currentRow() + 1, 1)->text(), "COFFEE BEANS 1LB");
        QTest::keyClick(testsupport::namedChild<QLineEdit>(&list, "SEARCHSLE"), Qt::Key_Down);
        EXPECT_EQ(current(list), "1001");
        EXPECT_EQ(grid.item(grid.currentRow(), 0)->text(), "1001");
        QTest::keyClick(testsupport::namedChild<QLineEdit>(&list, "SEARCHSLE"), Qt::Key_PageDown);
        EXPECT_EQ(current(list), "1002") << "the last, TEA BOX: never past it";
        QTest::keyClick(testsupport::namedChild<QLineEdit>(&list, "SEARCHSLE"), Qt::Key_Up);
        EXPECT_EQ(current(list), "7001");
        EXPECT_EQ(list.SEARCHSLE(), "ch") << "the keys move, they do not edit";
        list.SEARCHSLE("");
        EXPECT_EQ(current(list), "2002");
        list.SEARCHSLE("chE");
        list.OKBUTTON();
        EXPECT_EQ(DialogText, QString("10050").leftJustified(16));
    });
    EXPECT_EQ(rows(*pos).value(0).left(5), "10050");
    EXPECT_EQ(sortSetting(), "Item");
    EXPECT_TRUE(DialogText.isEmpty());

    // Cancel after a change of mode adds nothing and keeps the stored mode.
    find(*pos, [](INVENTORYPICKLIST &list) {
        list.FINDCODEBUTTON();
        list.CLOSEBUTTON();
    });
    EXPECT_EQ(rows(*pos).size(), 1);
    EXPECT_EQ(sortSetting(), "Item");

    // A text after every key leaves no item: OK then adds nothing.
    find(*pos, [](INVENTORYPICKLIST &list) {
        list.SEARCHSLE("ZZZZ");
        EXPECT_TRUE(list.OINVENTORY()->EOF_());
        list.CELLDOUBLECLICK();
    });
    EXPECT_EQ(rows(*pos).size(), 1);
}

TEST_F(PickList, EachModeSearchesItsOwnOrder)
{
    SettingsIni->WRITESTRING("POS", "Inventory Sort", "Supplier");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const QBrush yellow(QColor(255, 255, 0));
    find(*pos, [&](INVENTORYPICKLIST &list) {
        // The background the grid's cells show, in its first row.
        const auto background = [&list](int column) {
            const QTableWidgetItem *cell = testsupport::onlyChild<PICKGRID>(&list)->item(0, column);
            return cell ? cell->background() : QBrush();
        };
        EXPECT_EQ(list.SSEARCHTARGET(), "Supplier");
        EXPECT_EQ(background(4), yellow);
        EXPECT_NE(background(1), yellow);
        list.SEARCHSLE("ac");
        EXPECT_EQ(current(list), "2001") << "ACME";

        // The department name, then the code: the first item of the
        // department, or of the next name after it.
        list.CAPTIONCLICK(3);
        EXPECT_EQ(list.SSEARCHTARGET(), "Dept");
        EXPECT_EQ(background(3), yellow);
        EXPECT_NE(background(4), yellow);
        EXPECT_TRUE(list.SEARCHSLE().isEmpty());
        list.SEARCHSLE("DAIRY");
        EXPECT_EQ(current(list), "10050");
        list.SEARCHSLE("G");
        EXPECT_EQ(current(list), "1001");

        list.CAPTIONCLICK(0);
        list.SEARCHSLE("ab");
        EXPECT_EQ(list.OINVENTORY()->OrderNumber(), int(INVENTORYSERVER::ByCode));
        list.CAPTIONCLICK(5);
        EXPECT_EQ(messages.last().text, "That column is not available for sorting.");
        EXPECT_EQ(list.SSEARCHTARGET(), "Code");
        list.CAPTIONCLICK(1);
        EXPECT_EQ(list.SSEARCHTARGET(), "Item");
        list.CLOSEBUTTON();
    });
    EXPECT_EQ(sortSetting(), "Supplier");
}

TEST_F(PickList, TheFindByChooserChangesTheMode)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    find(*pos, [this](INVENTORYPICKLIST &list) {
        step<SORTMENU>([](SORTMENU &menu) { menu.DEPTSORT(); });
        list.SORTBUTTON();
        EXPECT_EQ(list.SSEARCHTARGET(), "Dept");
        step<SORTMENU>([](SORTMENU &menu) { menu.CLOSEBUTTON(); });
        list.SORTBUTTON();
        EXPECT_EQ(list.SSEARCHTARGET(), "Dept");
        step<SORTMENU>([](SORTMENU &menu) { menu.ITEMSORT(); });
        list.SORTBUTTON();
        EXPECT_EQ(list.SSEARCHTARGET(), "Item");
        EXPECT_TRUE(DialogText.isEmpty());
        list.CLOSEBUTTON();
    });
}

TEST_F(PickList, TheWordSearchLooksInEveryTextOfTheItem)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    find(*pos, [this](INVENTORYPICKLIST &list) {
        list.PICKLIST_FINDNEXT();
        EXPECT_EQ(messages.last().text, "PLEASE TYPE A WORD IN THE SEARCH FIELD.");
        EXPECT_EQ(testsupport::namedChild<QPushButton>(&list, "PICKLIST_FINDNEXT")->text(),
                  "Word Search");

        // In the serial numbers, from the top of the order.
        list.SEARCHSLE("lx-77");
        list.PICKLIST_FINDNEXT();
        EXPECT_EQ(current(list), "2001");
        EXPECT_EQ(testsupport::namedChild<QPushButton>(&list, "PICKLIST_FINDNEXT")->text(),
                  "Find Next");
        // Found only where the walk started: not found, and it stays.
        list.PICKLIST_FINDNEXT();
        EXPECT_EQ(messages.last().title, "SORRY");
        EXPECT_EQ(messages.last().text, "NO OTHER LX-77 FOUND.");
        EXPECT_EQ(current(list), "2001");
        EXPECT_EQ(testsupport::namedChild<QPushButton>(&list, "PICKLIST_FINDNEXT")->text(),
                  "Word Search");

        // In the notes, wrapping past the last item (TEA BOX).
        list.SEARCHSLE("TEA");
        list.SEARCHSLE("waterproof");
        list.PICKLIST_FINDNEXT();
        EXPECT_EQ(current(list), "2001");

        list.POSBINLOC();
        EXPECT_EQ(messages.last().text, "No shelf or bin location is on record for this item.");
        list.PRODNOTES();
        EXPECT_EQ(messages.last().title, "PRODUCT NOTES");
        EXPECT_EQ(messages.last().text, "Waterproof to 10 m");
        list.SEARCHSLE("COFFEE");
        list.POSBINLOC();
        EXPECT_EQ(messages.last().text.trimmed(), "AISLE 4");
        list.PRODNOTES();
        EXPECT_EQ(messages.last().text, "No product notes on record for this item.");
        list.PRODFOTO();
        EXPECT_EQ(messages.last().title, "NO FILENAME");
        list.OKBUTTON();
    });
    EXPECT_EQ(rows(*pos).value(0).left(4), "1001");
}

// The Photo command looks for the stored picture where the program runs it
// from, then under its name in the program folder's PICS folder; it names
// the file it looked for when neither is there, and the viewer shows the
// file found and steps over the pick list's own items.
TEST_F(PickList, ThePhotoCommandShowsTheFileFoundOrNamesTheOneLookedFor)
{
    registerPhotoViewer();
    ASSERT_TRUE(QDir().mkpath(ProgramFolder + "PICS"));
    ASSERT_TRUE(QImage(20, 10, QImage::Format_RGB32).save(ProgramFolder + "PICS/lamp.png"));
    ASSERT_TRUE(QImage(30, 10, QImage::Format_RGB32).save(ProgramFolder + "tea.png"));
    setItem("2001", {{"PICPATH", ProgramFolder + "elsewhere/lamp.png"}});
    setItem("1002", {{"PICPATH", ProgramFolder + "tea.png"}});
    setItem("1001", {{"PICPATH", "C:\\PHOTOS\\A.JPG"}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    find(*pos, [this](INVENTORYPICKLIST &list) {
        const QString folder = ProgramFolder;
        const std::pair<QString, QString> looked[] = {
            {folder, "C:\\PHOTOS\\A.JPG"},
            {"G:\\POS\\", "G:\\POS\\PICS/A.JPG"},
        };
        list.SEARCHSLE("COFFEE");
        for (const auto &[program, file] : looked) {
            ProgramFolder = program;
            list.PRODFOTO();
            EXPECT_EQ(messages.last().text.toStdString(),
                      ("Photo file " + file + " not found.").toStdString());
            EXPECT_EQ(messages.last().title, "NO PHOTO FILE");
        }
        ProgramFolder = folder;

        QSize shown;
        step<FOTOWIN>([&shown](FOTOWIN &viewer) {
            EXPECT_EQ(viewer.windowTitle(), "FLASHLIGHT");
            shown = testsupport::shownPicture(&viewer).size();
            viewer.NEXTBUTTON();
            EXPECT_EQ(viewer.windowTitle(), "TEA BOX");
            viewer.OKBUTTON();
        });
        list.SEARCHSLE("FLASH");
        list.PRODFOTO();
        EXPECT_EQ(shown, QSize(20, 10)) << "the picture found in PICS";
        EXPECT_EQ(current(list), "1002") << "the viewer's item stays the list's";
        list.CLOSEBUTTON();
    });
}

} // namespace
