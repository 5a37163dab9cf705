// The Notes, Kit and Matrix pages of the inventory window over a real
// inventory: notes and picture paths written through the record server, the
// item's picture shown and a damaged one shown as none, kit components added
// and removed with the kit's cost, the matrix grid and its headings
// following the item, its saves under the record lock keeping a variant sold
// meanwhile at another station, and the three pages fitting the window on a
// 1024 x 768 screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "common/arrayserver.h"
#include "common/clock.h"
#include "common/globals.h"
#include "controls/dbbrowser.h"
#include "controls/pathfields.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/inventorywindows.h"
#include "inventory/invpagekit.h"
#include "inventory/invpagematrix.h"
#include "inventory/invpagenotes.h"
#include "inventory/invwin.h"
#include "inventory/matrixbrowser.h"
#include "inventory/photoviewer.h"
#include "support/focus_keys.h"
#include "support/list_columns.h"
#include "support/list_rows.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "support/scoped_window.h"
#include "support/scripted_messages.h"
#include "support/shown_picture.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/itemmemos.h"
#include "tables/reindex.h"

namespace
{

struct Item {
    const char *prod;
    const char *plu;
    double lastCost;
    double avgCost;
    const char *itemType;
    const char *matrix;
};

// In record order; by name: apple crate, hose reel, Mallet, Trowel.
const Item Items[] = {
    {"Trowel", "T100", 10.0, 10.0, "STANDARD", ""},
    {"apple crate", "A200", 3.5, 3.0, "STANDARD", ""},
    {"Mallet", "M300", 0.0, 4.0, "MATRIX", "Size,Colour,-,|S,Red,,2|L,Blue,,3"},
    {"hose reel", "H400", 1.0, 1.0, "STANDARD", "Odd,Head,-,|X,Y,,9"},
};

class InventoryPagesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        registerInventoryWindows();
        InventorySortOrder = 1;
        DBSERVER t(ActiveInventoryFile, false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        for (const Item &i : Items) {
            t.Append();
            t.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(i.prod));
            t.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(i.plu));
            t.FieldPut(QStringLiteral("LASTCOST"), i.lastCost);
            t.FieldPut(QStringLiteral("AVGCOST"), i.avgCost);
            t.FieldPut(QStringLiteral("ITEMTYPE"), QString::fromLatin1(i.itemType));
            t.FieldPut(QStringLiteral("MATRIX"), QString::fromLatin1(i.matrix));
        }
        t.Commit();
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
        auto *table = new DBSERVER(ActiveInventoryFile, true, false);
        window = new INVWIN(nullptr, ActiveInventoryFile, table);
    }
    void TearDown() override { delete window; }

    template <class Page> Page *page(const char *className)
    {
        return qobject_cast<Page *>(window->page(QString::fromLatin1(className)));
    }
    DBSERVER *items() const { return window->OINVENTORY(); }
    // Makes the item with that stock code current.
    void goTo(const char *plu)
    {
        for (items()->GoTop(); !items()->EOF_(); items()->Skip(1))
            if (items()->FieldGet(QStringLiteral("PLU")).toString().trimmed() == plu)
                return;
        FAIL() << plu;
    }
    // A field as another station reads it from the file.
    QVariant stored(const char *plu, const char *field) const
    {
        DBSERVER t(ActiveInventoryFile, true, true);
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            if (t.FieldGet(QStringLiteral("PLU")).toString().trimmed() == plu)
                return t.FieldGet(QString::fromLatin1(field));
        return {};
    }

    TestStation station{"tolvane_invpages_b"};
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7))};
    ScopedService<Clock> clockInUse{clock};
    QTemporaryDir registry;
    QTemporaryDir pictures;
    ScriptedMessages messages;
    QPointer<INVWIN> window;
};

TEST_F(InventoryPagesTest, NotesAreWrittenThroughTheRecordServerAndFollowTheItem)
{
    auto *notes = page<NOTESTAB>("NOTESTAB");
    ASSERT_NE(notes, nullptr);
    goTo("T100");
    notes->NOTES(QStringLiteral("Forged steel.\nLifetime guarantee."));
    EXPECT_EQ(stored("T100", "NOTES").toString(), "Forged steel.\nLifetime guarantee.");
    EXPECT_EQ(testsupport::namedChild<QPlainTextEdit>(notes, "NOTES")->toPlainText(),
              "Forged steel.\nLifetime guarantee.");

    // Notes typed and not yet left reach their own item when the page's "<"
    // moves on (the arrows take no focus).
    testsupport::namedChild<QPlainTextEdit>(notes, "NOTES")->setPlainText(QStringLiteral("Typed"));
    testsupport::namedChild<QPlainTextEdit>(notes, "NOTES")->document()->setModified(true);
    notes->OCCUPBUTTON()->click();
    EXPECT_EQ(items()->FieldGet(QStringLiteral("PLU")).toString().trimmed(), "M300");
    EXPECT_EQ(stored("T100", "NOTES").toString(), "Typed");
    EXPECT_EQ(stored("M300", "NOTES").toString(), "");
    EXPECT_EQ(testsupport::namedChild<QPlainTextEdit>(notes, "NOTES")->toPlainText(), "");
    goTo("T100");
    EXPECT_EQ(testsupport::namedChild<QPlainTextEdit>(notes, "NOTES")->toPlainText(), "Typed");
}

TEST_F(InventoryPagesTest, ShowPhotosShowsTheItemsPictureAndADamagedOneAsNone)
{
    const QString good = pictures.filePath("Trowel.png");
    ASSERT_TRUE(QImage(600, 300, QImage::Format_RGB32).save(good));
    const QString damaged = pictures.filePath("crate.jpg");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xff\xd8\xff\xe0 not really a picture");
    }
    auto *notes = page<NOTESTAB>("NOTESTAB");
    goTo("A200");
    notes->PICPATH(damaged);
    goTo("H400");
    notes->PICPATH(pictures.filePath("gone.png"));

    // An empty path hides the box and leaves photo display off.
    goTo("M300");
    notes->GETPHOTOBUTTON();
    EXPECT_FALSE(notes->LGETPHOTOS());
    EXPECT_TRUE(testsupport::namedChild<QLabel>(notes, "BMPPICT")->isHidden());

    // A newly typed path is stored at once and its picture shown, fitted.
    goTo("T100");
    testsupport::namedChild<PBFILESLE>(notes, "PICPATH")->setText(good);
    notes->GETPHOTOBUTTON();
    EXPECT_TRUE(notes->LGETPHOTOS());
    EXPECT_EQ(stored("T100", "PICPATH").toString().trimmed(), good);
    EXPECT_FALSE(testsupport::namedChild<QLabel>(notes, "BMPPICT")->isHidden());
    EXPECT_EQ(testsupport::shownPicture(notes).size(), fitPictureSize(QSize(600, 300)));
    EXPECT_LE(testsupport::shownPicture(notes).width(), kPictureBoxWidth);

    // From now on every move redraws: a damaged picture shows as none, a
    // missing one empties the path on the page, and back to a picture.
    goTo("A200");
    EXPECT_TRUE(testsupport::namedChild<QLabel>(notes, "BMPPICT")->isHidden());
    EXPECT_TRUE(testsupport::shownPicture(notes).isNull());
    EXPECT_EQ(testsupport::namedChild<PBFILESLE>(notes, "PICPATH")->text(), damaged);
    goTo("H400");
    EXPECT_TRUE(testsupport::namedChild<QLabel>(notes, "BMPPICT")->isHidden());
    EXPECT_EQ(testsupport::namedChild<PBFILESLE>(notes, "PICPATH")->text(), "");
    EXPECT_EQ(stored("H400", "PICPATH").toString().trimmed(), pictures.filePath("gone.png"));
    goTo("T100");
    EXPECT_FALSE(testsupport::namedChild<QLabel>(notes, "BMPPICT")->isHidden());
    EXPECT_FALSE(testsupport::shownPicture(notes).isNull());

    // A path that names no picture type hides the box and is not stored.
    testsupport::namedChild<PBFILESLE>(notes, "PICPATH")->setText(pictures.filePath("notes.txt"));
    notes->GETPHOTOBUTTON();
    EXPECT_TRUE(testsupport::namedChild<QLabel>(notes, "BMPPICT")->isHidden());
    EXPECT_EQ(stored("T100", "PICPATH").toString().trimmed(), good);

    // The picture of a path written in other capitals than its file's is
    // found and shown as the picture viewer finds it; the path stays.
    goTo("M300");
    const QString capitals = pictures.filePath("TROWEL.PNG");
    testsupport::namedChild<PBFILESLE>(notes, "PICPATH")->setText(capitals);
    notes->GETPHOTOBUTTON();
    EXPECT_FALSE(testsupport::namedChild<QLabel>(notes, "BMPPICT")->isHidden());
    EXPECT_EQ(testsupport::namedChild<PBFILESLE>(notes, "PICPATH")->text(), capitals);
    EXPECT_EQ(stored("M300", "PICPATH").toString().trimmed(), capitals);
    EXPECT_EQ(boxTexts(messages), "");
}

TEST_F(InventoryPagesTest, KitComponentsAreAddedAndRemovedWithTheKitsCost)
{
    auto *kit = page<KITTAB>("KITTAB");
    ASSERT_NE(kit, nullptr);
    goTo("T100");
    kit->SLECODE(QStringLiteral("a200"));
    kit->SLEQUANTITY(QStringLiteral("2"));
    kit->ADDBUTTON();
    EXPECT_EQ(testsupport::listRows(kit, "KITLISTVIEW", 3),
              (QList<QStringList>{{"A200", "apple crate", "2.00"}}));
    EXPECT_DOUBLE_EQ(stored("T100", "LASTCOST").toDouble(), 17.0);
    EXPECT_DOUBLE_EQ(stored("T100", "AVGCOST").toDouble(), 17.0);
    EXPECT_EQ(stored("T100", "ITEMTYPE").toString().trimmed(), "KIT");
    EXPECT_TRUE(stored("T100", "KIT").toString().endsWith("A200,apple crate,2.00|"));
    EXPECT_EQ(kit->SLECODE().toString(), "");
    EXPECT_EQ(kit->SLEQUANTITY().toString(), "1");

    // A component without a last cost counts at its average cost.
    kit->SLECODE(QStringLiteral("M300"));
    kit->SLEQUANTITY(QStringLiteral("1.5"));
    kit->ADDBUTTON();
    EXPECT_DOUBLE_EQ(stored("T100", "LASTCOST").toDouble(), 23.0);

    // The kit's own code is refused and the quantity reset.
    kit->SLECODE(QStringLiteral("t100"));
    kit->SLEQUANTITY(QStringLiteral("3"));
    kit->ADDBUTTON();
    ASSERT_FALSE(messages.boxes().empty());
    EXPECT_EQ(messages.last().title, "INVALID CODE");
    EXPECT_EQ(kit->SLEQUANTITY().toString(), "1");
    EXPECT_EQ(testsupport::listRows(kit, "KITLISTVIEW", 3).size(), 2);

    // Moving away empties the list; back, it is filled from the memo again.
    goTo("A200");
    EXPECT_TRUE(testsupport::listRows(kit, "KITLISTVIEW", 3).isEmpty());
    goTo("T100");
    ASSERT_EQ(testsupport::listRows(kit, "KITLISTVIEW", 3).size(), 2);

    // Removing takes off what the addition put on: the component's cost
    // times the row's quantity, fraction included.
    kit->ODCKITLISTVIEW()->topLevelItem(1)->setSelected(true);
    kit->DELETEBUTTON();
    EXPECT_DOUBLE_EQ(stored("T100", "LASTCOST").toDouble(), 17.0);
    kit->ODCKITLISTVIEW()->topLevelItem(0)->setSelected(true);
    kit->DELETEBUTTON();
    EXPECT_TRUE(testsupport::listRows(kit, "KITLISTVIEW", 3).isEmpty());
    EXPECT_DOUBLE_EQ(stored("T100", "LASTCOST").toDouble(), 10.0);
    EXPECT_EQ(stored("T100", "KIT").toString(), "");
    EXPECT_EQ(stored("T100", "ITEMTYPE").toString().trimmed(), "KIT");
}

// A Kit page without its item table opens no find dialog: Find and Add,
// with or without a code, say that the inventory is not available.
TEST_F(InventoryPagesTest, AKitPageWithoutItsItemTableSaysSoAtFindAndAdd)
{
    KITTAB kit(nullptr, 0, nullptr);
    const testsupport::ScopedWindow find = testsupport::ScopedWindow::with<TableWindowArgs>(
        "INVENTORYFIND", [](QWidget *, const TableWindowArgs &) -> QWidget * {
            ADD_FAILURE() << "the find dialog opened";
            return nullptr;
        });
    for (const char *code : {"", "A200"}) {
        SCOPED_TRACE(code);
        messages.clear();
        kit.SLECODE(QString::fromLatin1(code));
        kit.SLEQUANTITY(QStringLiteral("1"));
        if (*code)
            kit.ADDBUTTON();
        else
            kit.FINDBUTTON();
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, "Can't Open Data Server");
        EXPECT_EQ(messages.last().text,
                  "Inventory data not available. Close some windows and try again.");
    }
}

QStringList headings(MATRIXBROWSER *grid)
{
    return grid->READHEADINGS().split(',');
}

TEST_F(InventoryPagesTest, TheMatrixGridAndItsHeadingsFollowTheItemNeverThePreviousOne)
{
    auto *matrix = page<MATRIXTAB>("MATRIXTAB");
    ASSERT_NE(matrix, nullptr);
    MATRIXBROWSER *grid = matrix->OSFMATRIXBROWSER();
    goTo("M300");
    EXPECT_EQ(headings(grid), (QStringList{"Size", "Colour", "-"}));
    EXPECT_EQ(grid->server()->RECCOUNT(), 2u);

    // A non-matrix item shows no lines, even with lines in its memo, and
    // none of the matrix item's headings.
    goTo("H400");
    EXPECT_EQ(headings(grid), (QStringList{"-", "-", "-"}));
    EXPECT_EQ(grid->MATRIXONHAND(), 0.0);
    goTo("A200");
    EXPECT_EQ(headings(grid), (QStringList{"-", "-", "-"}));

    // Lines added and not saved are gone after a move.
    goTo("M300");
    matrix->ADDLINEBUTTON();
    grid->MATRIX_DIM1(QStringLiteral("XL"));
    grid->MATRIXQTY(QStringLiteral("7"));
    goTo("T100");
    goTo("M300");
    EXPECT_EQ(grid->MATRIXONHAND(), 5.0);

    // Saving a new matrix on a plain item stores its own headings, makes it
    // a matrix item and sets the stock to the positive quantities.
    goTo("A200");
    for (const char *qty : {"2", "-1", "3"}) {
        matrix->ADDLINEBUTTON();
        grid->MATRIX_DIM1(QString::fromLatin1(qty).prepend('S'));
        grid->MATRIXQTY(QString::fromLatin1(qty));
    }
    matrix->SAVEBUTTON();
    EXPECT_EQ(stored("A200", "ITEMTYPE").toString().trimmed(), "MATRIX");
    EXPECT_DOUBLE_EQ(stored("A200", "ONHAND").toDouble(), 5.0);
    EXPECT_TRUE(stored("A200", "MATRIX").toString().startsWith("-,-,-,|"))
        << stored("A200", "MATRIX").toString().toStdString();

    // Headings saved on an item without lines are its own when it is shown
    // again.
    goTo("M300");
    goTo("T100");
    testsupport::ScopedWindow dialog(QStringLiteral("HEADINGSWIN"), [](QWidget *) -> QWidget * {
        EXPECT_EQ(DialogText, "-,-,-");
        DialogText = QStringLiteral("shoe size,red blue,-,");
        return nullptr;
    });
    matrix->HEADINGSBUTTON();
    EXPECT_EQ(headings(grid), (QStringList{"Shoe Size", "Red Blue", "-"}));
    EXPECT_TRUE(stored("T100", "MATRIX").toString().startsWith("Shoe Size,Red Blue,-,"));
    goTo("M300");
    goTo("T100");
    EXPECT_EQ(headings(grid), (QStringList{"Shoe Size", "Red Blue", "-"}));
}

TEST_F(InventoryPagesTest, TheMatrixIsSavedOnlyUnderTheRecordLock)
{
    auto *matrix = page<MATRIXTAB>("MATRIXTAB");
    MATRIXBROWSER *grid = matrix->OSFMATRIXBROWSER();
    goTo("M300");
    matrix->ERASEBUTTON();
    EXPECT_EQ(grid->MATRIXONHAND(), 0.0);

    // Another station holds the item: Cancel in the lock prompt writes
    // nothing.
    DBSERVER other(ActiveInventoryFile, true, false);
    other.GoTo(items()->RecNo());
    ASSERT_TRUE(other.RLock());
    messages.answer(MessageReply::Cancel);
    matrix->SAVEBUTTON();
    EXPECT_EQ(messages.last().title, "RECORD BUSY");
    EXPECT_EQ(stored("M300", "MATRIX").toString(), Items[2].matrix);
    other.Unlock(other.RecNo());

    // Free again: the emptied grid stores the headings alone and no stock.
    matrix->SAVEBUTTON();
    EXPECT_EQ(stored("M300", "MATRIX").toString(), "Size,Colour,-,");
    EXPECT_DOUBLE_EQ(stored("M300", "ONHAND").toDouble(), 0.0);
    EXPECT_EQ(headings(grid), (QStringList{"Size", "Colour", "-"}));
}

// Another station sells `quantity` of the item's variant (1 = the memo's
// first) as the register does: the variant's quantity and the stock go down.
void sellVariant(quint32 recNo, int variant, double quantity)
{
    DBSERVER other(ActiveInventoryFile, true, false);
    other.GoTo(recNo);
    ASSERT_TRUE(other.RLock());
    other.FieldPut(
        QStringLiteral("MATRIX"),
        sellMatrixVariant(other.FieldGet(QStringLiteral("MATRIX")).toString(), variant, quantity));
    other.FieldPut(QStringLiteral("ONHAND"),
                   other.FieldGet(QStringLiteral("ONHAND")).toDouble() - quantity);
    other.Commit();
    other.Unlock(other.RecNo());
}

TEST_F(InventoryPagesTest, AVariantSoldElsewhereWhileThePageShowsTheItemKeepsItsSale)
{
    auto *matrix = page<MATRIXTAB>("MATRIXTAB");
    MATRIXBROWSER *grid = matrix->OSFMATRIXBROWSER();
    goTo("M300");
    ASSERT_TRUE(items()->RLock());
    items()->FieldPut(QStringLiteral("ONHAND"), 5.0);
    items()->Commit();
    items()->Unlock(items()->RecNo());
    const quint32 recNo = items()->RecNo();

    // The grid shows L Blue first; the user makes it 5 and saves while
    // another station holds the item to sell one S Red, then lets it go.
    grid->server()->GOTOP();
    ASSERT_EQ(grid->MATRIX_DIM1(), "L");
    grid->MATRIXQTY(QStringLiteral("5"));
    DBSERVER register_(ActiveInventoryFile, true, false);
    register_.GoTo(recNo);
    ASSERT_TRUE(register_.RLock());
    messages.answer(MessageReply::Retry, [&] {
        register_.Unlock(register_.RecNo());
        sellVariant(recNo, 1, 1);
    });
    matrix->SAVEBUTTON();
    EXPECT_EQ(messages.last().title, "RECORD BUSY");
    EXPECT_EQ(stored("M300", "MATRIX").toString().toStdString(),
              "Size,Colour,-,|L,Blue,,5|S,Red,,1.00");
    EXPECT_DOUBLE_EQ(stored("M300", "ONHAND").toDouble(), 6.0);

    // The save after the headings dialog, cancelled, changes nothing the
    // page did not change: a second sale meanwhile stands.
    sellVariant(recNo, 2, 1);
    testsupport::ScopedWindow dialog(QStringLiteral("HEADINGSWIN"),
                                     [](QWidget *) -> QWidget * { return nullptr; });
    matrix->HEADINGSBUTTON();
    EXPECT_EQ(stored("M300", "MATRIX").toString().toStdString(),
              "Size,Colour,-,|L,Blue,,5|S,Red,,0.00");
    EXPECT_DOUBLE_EQ(stored("M300", "ONHAND").toDouble(), 5.0);
}

TEST_F(InventoryPagesTest, CloneMatrixCopiesAnotherItemsMatrixButNeverTheItemItself)
{
    auto *matrix = page<MATRIXTAB>("MATRIXTAB");
    goTo("M300");
    const quint32 donor = items()->RecNo();
    goTo("H400");
    const quint32 chosen = donor;
    // The find dialog works on its own copy of the table: the item stays.
    auto find = testsupport::ScopedWindow::with<TableWindowArgs>(
        QStringLiteral("INVENTORYFIND"), [&](QWidget *, const TableWindowArgs &) -> QWidget * {
            EXPECT_EQ(DialogText, "'MATRIX'$ITEMTYPE");
            DialogText = QString::fromLatin1(Items[2].matrix);
            DialogNumber = chosen;
            return nullptr;
        });
    matrix->CLONEMATRIXBUTTON();
    EXPECT_EQ(stored("H400", "MATRIX").toString(), Items[2].matrix);
    EXPECT_EQ(stored("H400", "ITEMTYPE").toString().trimmed(), "STANDARD");
    EXPECT_EQ(messages.last().title, "REMINDER");
    // The plain item shows the copied lines, and the save keeps them.
    MATRIXBROWSER *grid = matrix->OSFMATRIXBROWSER();
    EXPECT_EQ(headings(grid), (QStringList{"Size", "Colour", "-"}));
    EXPECT_DOUBLE_EQ(grid->MATRIXONHAND(), 5.0);
    matrix->SAVEBUTTON();
    EXPECT_EQ(stored("H400", "MATRIX").toString(), "Size,Colour,-,|L,Blue,,3|S,Red,,2");
    EXPECT_EQ(stored("H400", "ITEMTYPE").toString().trimmed(), "MATRIX");
    EXPECT_DOUBLE_EQ(stored("H400", "ONHAND").toDouble(), 5.0);

    goTo("M300");
    matrix->CLONEMATRIXBUTTON();
    EXPECT_EQ(messages.last().title, "NOT THAT ONE!");
    EXPECT_EQ(stored("M300", "MATRIX").toString(), Items[2].matrix);
    EXPECT_EQ(DialogText, "");
}

TEST_F(InventoryPagesTest, TheHeadingsDialogHandsBackThreeHeadingsWithoutCommas)
{
    DialogText = QStringLiteral("Size,-,Colour");
    HEADINGSWIN dialog(window);
    EXPECT_EQ(DialogText, "");
    EXPECT_EQ(testsupport::namedChild<QLineEdit>(&dialog, "COL1NAME")->text(), "Size");
    EXPECT_EQ(testsupport::namedChild<QLineEdit>(&dialog, "COL2NAME")->text(), "");
    EXPECT_EQ(testsupport::namedChild<QLineEdit>(&dialog, "COL3NAME")->text(), "Colour");
    testsupport::namedChild<QLineEdit>(&dialog, "COL2NAME")->setText(QStringLiteral("red,blue"));
    testsupport::namedChild<QLineEdit>(&dialog, "COL3NAME")->setText(QString());
    dialog.SAVEBUTTON();
    EXPECT_EQ(DialogText, "Size,red blue,-,");
    DialogText.clear();
}

TEST_F(InventoryPagesTest, TheNotesKitAndMatrixPagesFitTheWindowOn1024By768)
{
    window->resize(1000, 640);
    window->show();
    for (const char *className : {"NOTESTAB", "KITTAB", "MATRIXTAB"}) {
        ITEMPAGE *p = window->page(QString::fromLatin1(className));
        window->ODCINVENTORYTABS()->setCurrentWidget(p);
        SCOPED_TRACE(className);
        for (QWidget *c : p->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!c->isHidden() || qobject_cast<QLabel *>(c)) {
                EXPECT_TRUE(p->rect().contains(c->geometry()))
                    << c->objectName().toStdString() << c->metaObject()->className() << " "
                    << c->geometry().right() << "," << c->geometry().bottom() << " in "
                    << p->width() << "x" << p->height();
            }
        }
        for (QLabel *label : p->findChildren<QLabel *>()) {
            if (label->wordWrap())
                EXPECT_LE(label->heightForWidth(label->width()), label->height())
                    << label->objectName().toStdString();
            else
                EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                          label->width())
                    << label->objectName().toStdString();
        }
        for (QAbstractButton *button : p->findChildren<QAbstractButton *>()) {
            if (button->text().isEmpty())
                continue;
            const int box = qobject_cast<QCheckBox *>(button) ? 20 : 4;
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text().remove('&')) +
                          box,
                      button->width())
                << button->objectName().toStdString();
        }
        // The kit's columns keep their widths, the last one is not stretched
        // to the list's edge, and each heading shows whole.
        testsupport::expectListColumnsKeepTheirWidths(p);
    }
    // The picture box holds a whole fitted picture, above the path.
    auto *box = testsupport::namedChild<QLabel>(page<NOTESTAB>("NOTESTAB"), "BMPPICT");
    EXPECT_EQ(box->size(), QSize(kPictureBoxWidth, kPictureBoxHeight));
    EXPECT_LT(box->geometry().bottom(),
              testsupport::namedChild<QWidget>(page<NOTESTAB>("NOTESTAB"), "FIXEDTEXT1")->y());
}

} // namespace

namespace
{

// Lines typed in as a user types them: Add Line, then each cell and Tab,
// which moves one column (Shift+Tab back one); the last cell is still being
// typed in when Save Changes is clicked. The memo holds every cell, and the
// page shows what it saved, sorted by the first column.
TEST_F(InventoryPagesTest, TypedMatrixLinesAreSavedAndShownWhole)
{
    auto *matrix = page<MATRIXTAB>("MATRIXTAB");
    ASSERT_NE(matrix, nullptr);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        if (tabs->indexOf(matrix) >= 0)
            tabs->setCurrentWidget(matrix);
    goTo("A200");
    DBBROWSER *grid = matrix->OSFMATRIXBROWSER()->grid();
    const QStringList lines[] = {{"M", "SLIM", "BLACK", "6"}, {"L", "WIDE", "BLACK", "4"}};
    for (const QStringList &line : lines) {
        QTest::mouseClick(matrix->findChild<QPushButton *>("ADDLINEBUTTON"), Qt::LeftButton);
        QApplication::processEvents(); // the grid reads its rows again
        ASSERT_EQ(grid->currentIndex().column(), 0);
        for (int column = 0; column < 4; ++column) {
            testsupport::typeKeys(line[column]);
            if (column == 3)
                break;
            testsupport::pressKey(Qt::Key_Tab);
            ASSERT_EQ(grid->currentIndex().column(), column + 1);
        }
    }
    ASSERT_NE(grid->editor(), nullptr) << "the last cell is being typed in";
    testsupport::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    testsupport::pressKey(Qt::Key_Tab);
    testsupport::typeKeys("4");
    QTest::mouseClick(matrix->findChild<QPushButton *>("SAVEBUTTON"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents(); // the grid reads its rows again
    EXPECT_EQ(stored("A200", "MATRIX").toString(), "-,-,-,|M,SLIM,BLACK,6|L,WIDE,BLACK,4");
    EXPECT_DOUBLE_EQ(stored("A200", "ONHAND").toDouble(), 10.0);
    EXPECT_EQ(grid->editor(), nullptr);
    QStringList shown;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells << grid->model()->index(row, column).data().toString().trimmed();
        shown << cells.join(u',');
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"L,WIDE,BLACK,4", "M,SLIM,BLACK,6"}));
}

} // namespace

namespace
{

// The page starts on the first item of the window's sort order, wherever its
// table stood; the window it opens with stays on the item it opened on.
TEST_F(InventoryPagesTest, TheMatrixPageStartsAtTheFirstItemOfTheSortOrder)
{
    EXPECT_EQ(items()->OrderNumber(), 1);
    EXPECT_EQ(items()->FieldGet(QStringLiteral("PLU")).toString().trimmed(), "A200");

    DBSERVER other(ActiveInventoryFile, true, false);
    other.SetIndex(indexFileOf(ActiveInventoryFile));
    other.SetOrder(1);
    other.GoBottom();
    ASSERT_EQ(other.FieldGet(QStringLiteral("PLU")).toString().trimmed(), "T100");
    InventorySortOrder = 3;
    MATRIXTAB page(nullptr, 0, &other);
    EXPECT_EQ(other.OrderNumber(), 3);
    EXPECT_EQ(other.FieldGet(QStringLiteral("PLU")).toString().trimmed(), "A200");
}

// Moving through the Browse grid with the keyboard keeps the focus in the
// grid: the hidden Matrix page follows the item without taking it. The page
// shown takes it on its "<" after every notice.
TEST_F(InventoryPagesTest, OnlyTheMatrixPageShownTakesTheFocusOnANotice)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto *browse = testsupport::namedChild<QTableView>(window, "BBROWSER1");
    browse->setFocus();
    for (const char *plu : {"H400", "M300"}) {
        testsupport::pressKey(Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(items()->FieldGet(QStringLiteral("PLU")).toString().trimmed(), plu);
        EXPECT_EQ(QApplication::focusWidget(), browse);
    }

    auto *matrix = page<MATRIXTAB>("MATRIXTAB");
    window->ODCINVENTORYTABS()->setCurrentWidget(matrix);
    matrix->OSFMATRIXBROWSER()->grid()->setFocus();
    window->OINVENTORY()->GoTo(window->OINVENTORY()->RecNo());
    EXPECT_EQ(QApplication::focusWidget(), matrix->OCCUPBUTTON());
}

} // namespace
namespace
{

// The window opens on a matrix item whose memo holds a row that cannot be
// read whole: its grid is filled more than once as the window opens, and the
// memo is named once. Moving away and back names it again.
TEST_F(InventoryPagesTest, AnUnreadableMatrixRowIsNamedOnceWhenTheItemIsShown)
{
    delete window;
    {
        DBSERVER t(ActiveInventoryFile, true, false);
        t.GoTo(2); // apple crate, the first by name
        ASSERT_TRUE(t.RLock());
        t.FieldPut(QStringLiteral("ITEMTYPE"), QStringLiteral("MATRIX"));
        t.FieldPut(QStringLiteral("MATRIX"), QStringLiteral("Size,Colour,-,|x,y|L,Red,,3"));
        t.Commit();
        t.Unlock();
    }
    window =
        new INVWIN(nullptr, ActiveInventoryFile, new DBSERVER(ActiveInventoryFile, true, false));
    auto named = [this] {
        int n = 0;
        for (const auto &box : messages.boxes())
            n += box.title == "MEMO ERROR";
        return n;
    };
    EXPECT_EQ(named(), 1);
    goTo("T100");
    goTo("A200");
    EXPECT_EQ(named(), 2);
}

} // namespace
