// The inventory window's menu bar, key table and toolbar as the user sees
// them: every pop-up, entry and separator in order with its caption, key text,
// command and help topic; the seventeen keys and the command each one runs;
// the toolbar buttons with their tips, commands and separators.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <algorithm>
#include <vector>

#include "common/globals.h"
#include "inventory/inventorywindows.h"
#include "inventory/invwin.h"
#include "support/named_child.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/reindex.h"

namespace
{

// One line of the menu: ">" per level below the menu bar, then the caption
// ("-" for a separator); the key text shown after the tab, the command and the
// help topic, each empty where there is none.
struct MenuRow {
    // Compared with the action's text exactly as it stands, so the "&" of the access key belongs
    // in it. The ">" marks are put in front by walk(): ">>>&1st Quarter" is the entry "&1st
    // Quarter" three levels below the menu bar.
    const char *caption;
    // Only the text shown beside the caption, not the key that works. "PG.PREC" is compared here
    // as plain text, while the real binding to Qt::Key_PageUp is checked apart through
    // ExpectedKeys.
    const char *key;
    // The object name of the entry's QAction. Pop-ups and separators leave it blank because walk()
    // writes no name for them, even if the action has one.
    const char *command;
    // The action's "helpContext" property. An action without that property gives an invalid
    // QVariant, whose text is empty, so a blank here also covers a property never set.
    const char *help;
};
// The rows are compared as one ordered list, so an entry moved in the menu must move here too, and
// a pop-up's row must come directly before the rows of its own entries.
const MenuRow ExpectedMenu[] = {
    {"&File", "", "", "File"},
    {">&Receive Stock", "", "", ""},
    {">>&Manual", "F5", "INVENTORYSHIPMENT", ""},
    {">>&From Data File", "", "AUTORECEIVE", ""},
    {">Transfer Stock...", "", "", ""},
    {">>&In", "F6", "INTERNETTRANSFERIN", ""},
    {">>&Out", "F7", "INVENTORYTRANSFERS", ""},
    {">&Adjust Stock...", "", "", ""},
    {">>Batch &Price Adjustments", "F8", "INVENTORYPRICEADJUST", ""},
    {">>&Batch Onhand Adjustments", "F9", "AUTOONHANDADJUST", ""},
    {">>&Manual Onhand Adjustments", "F10", "INVENTORYONHANDADJUST", ""},
    {">-", "", "", ""},
    {">&Print...", "", "", ""},
    {">>&Item", "", "PRINTITEM", ""},
    {">>&Barcodes / Price Tags", "", "PRICETAGS", ""},
    {">>&Single Barcode", "", "ONEBARCODE", ""},
    {">>&Price List", "", "PRICELIST", ""},
    {">>&Catalog", "", "CATALOG", ""},
    {">P&rint Setup...", "", "FILEPRINTERSETUP", "File_Printer_Setup"},
    {">-", "", "", ""},
    {">&Exit", "F12", "WINCLOSE", "File_Close"},
    {"&Edit", "", "", "Edit"},
    {">&Add Item", "F2", "EDITADDITEM", "Append"},
    {">&Find Item", "F3", "EDITFIND", "EditFind"},
    {">C&lone Item", "F4", "EDITCLONE", "EditClone"},
    {">&Delete Item", "F11", "EDITDELETE", "Delete"},
    {">D&elete Flagged Items", "", "TOOLSDELETE", ""},
    {">&Undelete Items", "", "EDITUNDELETE", ""},
    {">-", "", "", ""},
    {">&Department List", "", "INVDEPT", ""},
    {">&Category List", "", "INVCAT", ""},
    {">-", "", "", ""},
    {">&Go To", "", "", ""},
    {">>&Top", "CTRL+Home", "GOTOP", "GoTop"},
    {">>&Previous Item", "PG.PREC", "SKIPPREVIOUS", ""},
    {">>&Next Item", "PG.SUIV", "SKIPNEXT", ""},
    {">>&Bottom", "CTRL+End", "GOBOTTOM", "GoBottom"},
    {"&View", "", "", ""},
    {">&All Items", "", "VIEWALL", "ViewAll"},
    {">&Flagged Items", "", "VIEWMARKED", ""},
    {">-", "", "", ""},
    {">&Sort Inventory", "", "VIEWSORT", "ViewSort"},
    {">&Get Info", "", "VIEWGETINFO", ""},
    {">Full Screen &Browse", "ALT+F5", "FULLBROWSE", ""},
    {">-", "", "", ""},
    {">&Open In MS-Excel", "", "GETEXCEL", ""},
    {"&Reports", "", "", ""},
    {">&Sales...", "", "", "ReportSales"},
    {">>&Weekly", "", "REPORTSALESWEEKLY", "ReportSalesWeekly"},
    {">>&Monthly / Year To Date", "", "REPORTSALESMONTHLY", "ReportSalesMonthly"},
    {">>&Quarterly...", "", "", "ReportSalesQuarterly"},
    {">>>&1st Quarter", "", "REPORTSALESFIRSTQUARTER", "ReportSalesFirstQuarter"},
    {">>>&2nd Quarter", "", "REPORTSALESSECONDQUARTER", "ReportSalesSecondQuarter"},
    {">>>&3rd Quarter", "", "REPORTSALESTHIRDQUARTER", "ReportSalesThirdQuarter"},
    {">>>&4th Quarter", "", "REPORTSALESFOURTHQUARTER", "ReportSalesFourthQuarter"},
    {">>Monthly &Gross", "", "REPORTSALESGROSS", "ReportSalesGross"},
    {">>&Department Summary", "", "REPORTSALESDEPT", ""},
    {">&Inventory", "", "REPORTINVENTORY", "ReportInventory"},
    {">&Top Sellers", "", "REPORTTOPSELLERS", "SalesTopSellers"},
    {">&Analysis", "", "REPORTANALYSIS", "ReportAnalysis"},
    {">Stock &Value", "", "REPORTVALUES", ""},
    {">Stock &Levels...", "", "", "ReportLevels"},
    {">>&Understocked", "", "REPORTUNDERSTOCK", "ReportUnderStock"},
    {">>&Overstocked", "", "REPORTOVERSTOCK", "ReportOverStock"},
    {">&On Order", "", "REPORTONORDER", "ReportOnOrder"},
    {">Stock &Received", "", "REPORTSTOCKRECEIVED", "ReportStockReceived"},
    {"&Tools", "", "", ""},
    {">Set &Flags", "", "FLAGINVENTORY", ""},
    {">Set &Taxes...", "", "", ""},
    {">>Set &Tax 1 On", "", "TAX1ON", ""},
    {">>Set T&ax 1 Off", "", "TAX1OFF", ""},
    {">>Set Ta&x 2 On", "", "TAX2ON", ""},
    {">>Set Tax &2 Off", "", "TAX2OFF", ""},
    {">Set Reorder &Points", "", "SETREORDER", ""},
    {">Recalculate Margins", "", "CALCMARGINS", ""},
    {">-", "", "", ""},
    {">&Stock Updates...", "", "", ""},
    {">>&Local...", "", "", ""},
    {">>>&Read", "", "LOCALREADUPDATES", ""},
    {">>>&Write", "", "LOCALWRITEUPDATES", ""},
    {">>&Internet...", "", "", ""},
    {">>>&Read", "", "INTERNETREADUPDATES", ""},
    {">>>&Write", "", "INTERNETWRITEUPDATES", ""},
    {">&Import Inventory", "", "TOOLSIMPORT", ""},
    {">&Export Inventory", "", "TOOLSEXPORT", "ToolsExport"},
    {">-", "", "", ""},
    {">&Duplicate Check", "", "TOOLSDUPLICATE", "ToolsDuplicate"},
    {">&Year End", "", "YEAREND", "SalesYearEnd"},
    {">&Rebuild Indexes", "", "TOOLSREBUILD", "ToolsRebuild"},
    {"&Help", "", "", ""},
    {">&Help", "F1", "GETHELP", "HelpIndex"},
    {">&User Guide (PDF)", "", "ONLINEMANUAL", ""},
};

// One shortcut and the object name of the entry that must carry it. An entry with two shortcuts
// would need two of these rows.
struct Binding {
    // Holds a plain key as well as a key with a modifier, so F5 and ALT+F5 are different values
    // and can name different commands.
    QKeyCombination key;
    const char *command;
};
// The order of these rows is free, since the test sorts both lists before comparing them. The
// number of rows is not: a shortcut in the menu without a row here fails the test.
const Binding ExpectedKeys[] = {
    {Qt::Key_F1, "GETHELP"},
    {Qt::Key_F2, "EDITADDITEM"},
    {Qt::Key_F3, "EDITFIND"},
    {Qt::Key_F4, "EDITCLONE"},
    {Qt::Key_F5, "INVENTORYSHIPMENT"},
    {Qt::Key_F6, "INTERNETTRANSFERIN"},
    {Qt::Key_F7, "INVENTORYTRANSFERS"},
    {Qt::Key_F8, "INVENTORYPRICEADJUST"},
    {Qt::Key_F9, "AUTOONHANDADJUST"},
    {Qt::Key_F10, "INVENTORYONHANDADJUST"},
    {Qt::Key_F11, "EDITDELETE"},
    {Qt::Key_F12, "WINCLOSE"},
    {Qt::CTRL | Qt::Key_Home, "GOTOP"},
    {Qt::Key_PageUp, "SKIPPREVIOUS"},
    {Qt::Key_PageDown, "SKIPNEXT"},
    {Qt::CTRL | Qt::Key_End, "GOBOTTOM"},
    {Qt::ALT | Qt::Key_F5, "FULLBROWSE"},
};

// Toolbar, left to right; "-" is a separator.
struct ToolRow {
    // Compared with the button's own text, which is separate from the caption of the menu entry it
    // runs: "Del" here stands for "&Delete Item" there.
    const char *caption;
    const char *tip;
    // The entry that really ran when the button was triggered, as the test records it, not a name
    // read from the button.
    const char *command;
};
const ToolRow ExpectedTools[] = {
    {"Close", "Close", "WINCLOSE"},
    {"-", "", ""},
    {"Print", "Print item", "PRINTITEM"},
    {"-", "", ""},
    {"Labels", "Print price tags and barcode labels", "PRICETAGS"},
    {"-", "", ""},
    {"Barcode", "Print a label for this item only", "ONEBARCODE"},
    {"-", "", ""},
    {"Flags", "Select items for a process", "FLAGINVENTORY"},
    {"-", "", ""},
    {"Find", "Find", "EDITFIND"},
    {"-", "", ""},
    {"Sort", "Change the sort order", "VIEWSORT"},
    {"-", "", ""},
    {"Expand", "Full screen browser", "FULLBROWSE"},
    {"-", "", ""},
    {"New", "Add a new item to the inventory", "EDITADDITEM"},
    {"-", "", ""},
    {"Clone", "Make a new item similar to the current item", "EDITCLONE"},
    {"-", "", ""},
    {"Del", "Remove item from inventory", "EDITDELETE"},
    {"-", "", ""},
    {"Top", "Go to first item", "GOTOP"},
    {"Bott", "Go to last item", "GOBOTTOM"},
    {"-", "", ""},
    {"Help", "Help", "GETHELP"},
};

// Joins the four parts into one line, so that a failed comparison prints readable rows.
// {">>&Manual", "F5", "INVENTORYSHIPMENT", ""} becomes ">>&Manual | F5 | INVENTORYSHIPMENT | ",
// with the last bar kept although no help topic follows it.
std::string rowText(const QString &caption, const QString &key, const QString &command,
                    const QString &help)
{
    return (caption + QStringLiteral(" | ") + key + QStringLiteral(" | ") + command +
            QStringLiteral(" | ") + help)
        .toStdString();
}

// The menu's lines under `menu`, depth first, in the form of MenuRow.
void walk(const QList<QAction *> &actions, const QString &indent, std::vector<std::string> &rows,
          std::vector<QAction *> &entries)
{
    // Both output lists are shared by every level of the recursion and only ever appended to,
    // which is what gives one flat list in the order a user reads the menu.
    for (QAction *action : actions) {
        const QString help = action->property("helpContext").toString();
        if (action->isSeparator()) {
            rows.push_back(rowText(indent + QLatin1Char('-'), {}, {}, {}));
        } else if (QMenu *sub = action->menu()) {
            // A pop-up goes into the rows but not into `entries`, so the later checks on
            // shortcuts, status tips and triggering see only the entries that open no submenu.
            rows.push_back(rowText(indent + action->text(), {}, {}, help));
            walk(sub->actions(), indent + QLatin1Char('>'), rows, entries);
        } else {
            // Caption and key text share the action's text, split by a tab. Without a tab the list
            // has one part and value(1) returns an empty string, which matches the blank key of
            // the expected row.
            const QStringList parts = action->text().split(QLatin1Char('\t'));
            rows.push_back(
                rowText(indent + parts.value(0), parts.value(1), action->objectName(), help));
            entries.push_back(action);
        }
    }
}

// Builds a one-item inventory and opens the window over it anew for each test, so a test may
// rewire the window's actions without affecting another.
class InventoryMenuTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Must come before the window is built: the path counts only for QSettings objects created
        // after the call. User settings in INI format then land in the temporary directory instead
        // of the real profile.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        registerInventoryWindows();
        InventorySortOrder = 1;
        DBSERVER t(ActiveInventoryFile, false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        t.Append();
        t.FieldPut(QStringLiteral("PROD"), QStringLiteral("Trowel"));
        t.FieldPut(QStringLiteral("PLU"), QStringLiteral("T100"));
        t.Commit();
        // The record is appended and committed first, so that the indexes are built over it, and
        // this server is closed before the window gets a server of its own on the same file.
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
        window = new INVWIN(nullptr, ActiveInventoryFile,
                            new DBSERVER(ActiveInventoryFile, true, false));
        // A fatal failure in SetUp makes the framework skip the test body but still run TearDown,
        // which then deletes the window that did not open.
        ASSERT_TRUE(window->opened());
    }
    // The window has no parent, so nothing else deletes it. If SetUp stopped before creating it,
    // the pointer is null and the delete does nothing.
    void TearDown() override { delete window; }

    // Declared first, so it is constructed before the other members and destroyed after them;
    // SetUp touches the inventory file only once it exists.
    TestStation station{"tolvane_invmenu"};
    QTemporaryDir registry;
    ScriptedMessages messages;
    // Becomes null by itself if the window is destroyed earlier, which keeps TearDown from
    // deleting it twice.
    QPointer<INVWIN> window;
};

TEST_F(InventoryMenuTest, MenuBarKeysAndToolbarAreThoseOfTheInventoryMenu)
{
    std::vector<std::string> rows;
    std::vector<QAction *> entries;
    walk(window->menuBar()->actions(), QString(), rows, entries);
    std::vector<std::string> expected;
    for (const MenuRow &row : ExpectedMenu)
        expected.push_back(rowText(QString::fromLatin1(row.caption), QString::fromLatin1(row.key),
                                   QString::fromLatin1(row.command),
                                   QString::fromLatin1(row.help)));
    EXPECT_EQ(rows, expected);

    // The keys are exactly the seventeen of the key table, each on its entry;
    // only "Set Reorder &Points" carries a status-bar description.
    std::vector<std::string> bound, wanted;
    for (QAction *action : entries) {
        // An entry without a shortcut adds nothing here. The text comes from QKeySequence on both
        // sides, so the two lists spell a key the same way.
        for (const QKeySequence &key : action->shortcuts())
            bound.push_back(
                (key.toString() + QStringLiteral(" -> ") + action->objectName()).toStdString());
        // The two conditions must agree: for "SETREORDER" both are false, for every other entry
        // both are true. A tip added elsewhere therefore fails just as a missing one does.
        EXPECT_EQ(action->statusTip().isEmpty(),
                  action->objectName() != QLatin1String("SETREORDER"))
            << action->objectName().toStdString();
    }
    for (const Binding &binding : ExpectedKeys)
        wanted.push_back((QKeySequence(binding.key).toString() + QStringLiteral(" -> ") +
                          QString::fromLatin1(binding.command))
                             .toStdString());
    // `bound` is in menu order and `wanted` in the order of the key table, so both are sorted to
    // compare contents only. Duplicates survive the sort and still count.
    std::sort(bound.begin(), bound.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(bound, wanted);
    EXPECT_EQ(window->menuCommand(QStringLiteral("SETREORDER"))->statusTip(),
              "Set reorder poits for flagged items");

    // Each button runs its menu entry: the window's own handlers are taken
    // off the entries, which then only record which one ran.
    QString ran;
    for (QAction *entry : entries) {
        // The null slot removes every connection of this signal to the window and leaves other
        // receivers alone. Without it, triggering a button would run the real commands, such as
        // closing the window or opening a dialog.
        QObject::disconnect(entry, &QAction::triggered, window, nullptr);
        // The lambda refers to the local `ran`, so the entries may be triggered only while this
        // test body runs.
        QObject::connect(entry, &QAction::triggered, entry,
                         [&ran, entry] { ran = entry->objectName(); });
    }
    std::vector<std::string> tools, wantedTools;
    for (QAction *button : testsupport::namedChild<QToolBar>(window, "Toolbar")->actions()) {
        if (button->isSeparator()) {
            tools.push_back(rowText(QStringLiteral("-"), {}, {}, {}));
            continue;
        }
        // Cleared before each button, so one that runs no entry shows an empty command instead of
        // the name left by the button before it.
        ran.clear();
        button->trigger();
        tools.push_back(rowText(button->text(), button->toolTip(), ran, {}));
    }
    for (const ToolRow &row : ExpectedTools)
        wantedTools.push_back(rowText(QString::fromLatin1(row.caption),
                                      QString::fromLatin1(row.tip),
                                      QString::fromLatin1(row.command), {}));
    EXPECT_EQ(tools, wantedTools);
    // Covers the whole test: neither opening the window nor triggering the buttons may have put up
    // a message box.
    EXPECT_TRUE(messages.boxes().empty());
}

} // namespace
