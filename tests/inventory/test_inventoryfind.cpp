// The find-an-item dialog over a real inventory table: the caller protocol
// through DialogText and DialogNumber (filter and start record in, code or
// matrix memo and record number out, nothing out on Cancel), the
// incremental search in both orders the dialog offers, and the switch
// between them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/globals.h"
#include "controls/dbbrowser.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/inventoryfind.h"
#include "inventory/inventorywindows.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"
#include "support/test_station.h"
#include "tables/inventoryserver.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

namespace
{

struct Item {
    const char *prod;
    const char *plu;
    double pkg;
    const char *itemType;
    const char *matrix;
};

// Record numbers 1 to 6. By name: abrasive pad (4), Acorn (6), Bolt nut (3),
// Bolts (2), Cable 2m (5), Widget large (1). By code: A300 (4), B200 (2),
// B210 (3), C300 (5), W100 (1), Z050 (6).
const Item kItems[] = {
    {"Widget large", "W100", 1, "STANDARD", ""},
    {"Bolts", "B200", 12, "STANDARD", ""},
    {"Bolt nut", "B210", 1, "STANDARD", ""},
    {"abrasive pad", "A300", 6, "STANDARD", ""},
    {"Cable 2m", "C300", 1, "MATRIX", "|Size|Colour|S,M,L|Red,Blue|"},
    {"Acorn", "Z050", 1, "MATRIX", "|Size|Colour|Small|Brown|"},
};

void fillInventory(const QString &file)
{
    MKDBF(QStringLiteral("INV"), file);
    DBSERVER t(file, false);
    ASSERT_TRUE(t.Used()) << t.Status().toStdString();
    for (const Item &item : kItems) {
        ASSERT_TRUE(t.Append());
        t.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(item.prod));
        t.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(item.plu));
        t.FieldPut(QStringLiteral("BSIZE"), QStringLiteral("EA"));
        t.FieldPut(QStringLiteral("PKG"), item.pkg);
        t.FieldPut(QStringLiteral("ITEMTYPE"), QString::fromLatin1(item.itemType));
        t.FieldPut(QStringLiteral("MATRIX"), QString::fromLatin1(item.matrix));
    }
    INVENTORYREINDEX(t, file);
    ASSERT_FALSE(t.HasStatus()) << t.Status().toStdString();
    t.Commit();
    t.Close();
}

// The stock codes of the grid's rows, in order.
QStringList gridCodes(const INVENTORYFIND &dialog)
{
    GridModel *model = testsupport::onlyChild<FINDSUBFORM>(&dialog)->browser()->gridModel();
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->cellText(row, 0).trimmed();
    return codes;
}

// The stock code of the grid's current row; empty when no row is current.
QString gridCurrentCode(const INVENTORYFIND &dialog)
{
    DBBROWSER *grid = testsupport::onlyChild<FINDSUBFORM>(&dialog)->browser();
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return QString();
    return grid->gridModel()->cellText(current.row(), 0).trimmed();
}

class InventoryFindTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_invfind"};

    void SetUp() override
    {
        registerInventoryWindows();
        fillInventory(ActiveInventoryFile);
    }
};

TEST_F(InventoryFindTest, HandsBackTheChosenItemOrNothingThroughTheExchangeValues)
{
    enum Action { Ok, Cancel, CloseBox, DoubleClick };
    struct Case {
        const char *name;
        const char *filter;
        double start;
        Action action;
        const char *doubleClickCode; // the row double-clicked
        QStringList rows;            // the grid's rows, by stock code
        const char *text;            // DialogText afterwards (trimmed)
        double number;               // DialogNumber afterwards
    };
    const QStringList all = {"A300", "Z050", "B210", "B200", "C300", "W100"};
    const Case cases[] = {
        {"no filter, no start", "", 0, Ok, "", all, "A300", 4},
        {"start record", "", 3, Ok, "", all, "B210", 3},
        {"case quantity filter", "PKG > 1", 0, Ok, "", {"A300", "B200"}, "A300", 4},
        {"matrix filter gives the memo",
         "'MATRIX'$ITEMTYPE",
         0,
         Ok,
         "",
         {"Z050", "C300"},
         "|Size|Colour|Small|Brown|",
         6},
        {"matrix filter and start",
         "'MATRIX'$ITEMTYPE",
         5,
         Ok,
         "",
         {"Z050", "C300"},
         "|Size|Colour|S,M,L|Red,Blue|",
         5},
        {"cancel after filter and start", "PKG > 1", 2, Cancel, "", {"A300", "B200"}, "", 0},
        {"close box", "", 3, CloseBox, "", all, "", 0},
        {"double click", "", 0, DoubleClick, "B200", all, "B200", 2},
        {"double click, filtered", "PKG > 1", 0, DoubleClick, "B200", {"A300", "B200"}, "B200", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        dialogs.then([&](QDialog *d) {
            auto *dialog = qobject_cast<INVENTORYFIND *>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            // Read and emptied at opening.
            EXPECT_TRUE(DialogText.isEmpty());
            EXPECT_EQ(DialogNumber, 0);
            EXPECT_EQ(dialog->findChild<QLabel *>("FIXEDTEXT1")->text(),
                      QStringLiteral("Item Name"));
            EXPECT_EQ(gridCodes(*dialog), c.rows);
            switch (c.action) {
            case Ok:
                // Enter in the search field presses the default button, OK.
                dialog->show();
                QTest::keyClick(testsupport::namedChild<QLineEdit>(dialog, "SEARCHSLE"),
                                Qt::Key_Return);
                break;
            case Cancel:
                dialog->CLOSEBUTTON();
                break;
            case CloseBox:
                dialog->show();
                dialog->close();
                break;
            case DoubleClick: {
                dialog->show();
                DBBROWSER *grid = testsupport::onlyChild<FINDSUBFORM>(dialog)->browser();
                const int row = int(c.rows.indexOf(QString::fromLatin1(c.doubleClickCode)));
                const QRect cell = grid->visualRect(grid->gridModel()->index(row, 1));
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                break;
            }
            }
            return dialog->result();
        });
        DialogText = QString::fromLatin1(c.filter);
        DialogNumber = c.start;
        // Opened by its class name, as the windows that use it open it.
        const int result =
            controls::openWindow(QStringLiteral("INVENTORYFIND"), nullptr, TableWindowArgs{nullptr})
                .result;
        EXPECT_EQ(result, *c.text ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (c.action != CloseBox && c.action != Cancel)
            EXPECT_EQ(DialogText.trimmed(), QString::fromLatin1(c.text));
        else
            EXPECT_EQ(DialogText, QString());
        EXPECT_EQ(DialogNumber, c.number);
    }
}

TEST_F(InventoryFindTest, TheStockCodeComesBackPaddedAsStored)
{
    DialogText.clear();
    DialogNumber = 1;
    INVENTORYFIND dialog;
    dialog.OKBUTTON();
    EXPECT_EQ(DialogText, QStringLiteral("W100").leftJustified(16));
    EXPECT_EQ(DialogNumber, 1);
}

// Each case types into an empty search field, key by key, in the order
// the dialog lists by.
TEST_F(InventoryFindTest, TypingMovesToTheFirstKeyAtOrAfterTheText)
{
    struct Case {
        bool byCode;
        const char *typed;
        const char *code; // the item found; empty: past the last key
    };
    const Case cases[] = {
        {false, "ab", "A300"},     {false, "AB", "A300"},
        {false, "ac", "Z050"},     {false, "b", "B210"},
        {false, "bolt", "B210"},   // "BOLT NUT" sorts before "BOLTS"
        {false, "bolt o", "B200"}, // the blank is part of the key: after "BOLT NUT"
        {false, "bolts", "B200"},  {false, "c", "C300"},
        {false, "d", "W100"}, // no D: the next name
        {false, "zz", ""},         {true, "b2", "B200"},
        {true, "B21", "B210"},     {true, "c", "C300"},
        {true, "x", "Z050"},       {true, "w100", "W100"},
        {true, "zz", ""},
    };
    DialogText.clear();
    DialogNumber = 0;
    INVENTORYFIND dialog;
    dialog.show();
    const qsizetype items = gridCodes(dialog).size();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.byCode ? "code " : "name ") + c.typed);
        if (c.byCode)
            dialog.FINDCODEBUTTON();
        else
            dialog.FINDNAMEBUTTON();
        ASSERT_TRUE(dialog.SEARCHSLE().isEmpty());
        QTest::keyClicks(testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE"),
                         QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.SEARCHSLE(), QString::fromLatin1(c.typed));
        const QString expected = QString::fromLatin1(c.code);
        EXPECT_EQ(gridCurrentCode(dialog), expected);
        // OK hands back the item found; past the last key, a blank code and a
        // record number that names no item.
        dialog.OKBUTTON();
        EXPECT_EQ(DialogText.trimmed(), expected);
        EXPECT_EQ(DialogNumber > items, expected.isEmpty());
    }
}

TEST_F(InventoryFindTest, ListingByCodeOrNameEmptiesTheSearchAndStartsFromTheTop)
{
    DialogText.clear();
    DialogNumber = 0;
    INVENTORYFIND dialog;
    QTest::keyClicks(testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE"),
                     QStringLiteral("wid"));
    ASSERT_EQ(gridCurrentCode(dialog), QStringLiteral("W100"));

    dialog.findChild<QPushButton *>(QStringLiteral("FINDCODEBUTTON"))->click();
    EXPECT_TRUE(dialog.SEARCHSLE().isEmpty());
    EXPECT_EQ(dialog.findChild<QLabel *>("FIXEDTEXT1")->text(), QStringLiteral("Stock Code"));
    dialog.OKBUTTON();
    EXPECT_EQ(DialogText.trimmed(), QStringLiteral("A300"));
    EXPECT_EQ(gridCodes(dialog), (QStringList{"A300", "B200", "B210", "C300", "W100", "Z050"}));
    EXPECT_EQ(gridCurrentCode(dialog), QStringLiteral("A300"));

    QTest::keyClicks(testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE"), QStringLiteral("c"));
    dialog.findChild<QPushButton *>(QStringLiteral("FINDNAMEBUTTON"))->click();
    EXPECT_TRUE(dialog.SEARCHSLE().isEmpty());
    EXPECT_EQ(dialog.findChild<QLabel *>("FIXEDTEXT1")->text(), QStringLiteral("Item Name"));
    EXPECT_EQ(gridCodes(dialog).first(), QStringLiteral("A300"));
    EXPECT_EQ(gridCodes(dialog).last(), QStringLiteral("W100"));
}

} // namespace
