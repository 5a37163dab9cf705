/*
 * Takes a text file of shelf counts into a work table, compares it with the inventory and lets the
 * user post the differences as new stock figures. AUTOONHANDADJUST rebuilds the work table,
 * appends the file, adds up repeated codes, drops lines that agree with stock and opens the count
 * window on what is left. That window and its grid share one table object and one current record,
 * so commands that walk the table suspend its notifications and put it back on a line before the
 * grid is refreshed. Nothing reaches the inventory until ADJUPDATE posts the counts. The window is
 * opened by name, so registerStockCountWindow must have run first.
 */
#include "inventory/invcount.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/commands.h"
#include "controls/contextmenus.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/myopendialog.h"
#include "controls/pendingedit.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "reports/printouts.h"
#include "tables/adjustserver.h"
#include "tables/appenddelimited.h"
#include "tables/catalogue.h"
#include "tables/counters.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"

namespace
{

constexpr double kLockSeconds = 5;

// Makes a code exactly 16 characters long for Seek: "AB12" gets 12 trailing spaces, and a longer
// code is cut to its first 16 characters.
QString padded(const QString &code)
{
    return code.leftJustified(16, QLatin1Char(' '), true);
}

// A field value that does not convert to a number comes back as 0.
double number(const DBSERVER &t, const char *field)
{
    return t.FieldGet(QString::fromLatin1(field)).toDouble();
}

QString text(const DBSERVER &t, const char *field)
{
    return t.FieldGet(QString::fromLatin1(field)).toString();
}

// Adds the counts of lines with one code (all 16 characters, letter case
// included) into the last line of the run; the others are deleted.
void addUpRepeatedCodes(DBSERVER &work)
{
    // The table must be in stock code order, since only neighbouring lines are compared. Counts of
    // 3, 4 and 5 for one code become 7 on the second line and 12 on the third, and the first two
    // lines are deleted.
    work.GoTop();
    while (!work.EOF_()) {
        const QString code = text(work, "PLU");
        const double count = number(work, "SHELFQTY");
        work.Skip();
        if (!work.EOF_() && text(work, "PLU") == code) {
            work.FieldPut(QStringLiteral("SHELFQTY"), number(work, "SHELFQTY") + count);
            // The sum is committed on the later line before the step back to delete the earlier
            // one. The step forward then lands on the summed line again, which is compared with
            // its own successor in the next round.
            work.Commit();
            work.Skip(-1);
            work.Delete();
            work.Skip(1);
        }
    }
}

// Leaves in the work table the lines that differ from stock, with their description, cost and
// variance filled in. An unknown code is reported and its line deleted; a count equal to stock is
// deleted without a message. Expects `inventory` to be set to its stock code order already.
void compareWithInventory(QWidget *owner, DBSERVER &work, DBSERVER &inventory)
{
    for (work.GoTop(); !work.EOF_(); work.Skip()) {
        const QString code = text(work, "PLU");
        const bool found = inventory.Seek(padded(code));
        if (!found && !code.trimmed().isEmpty()) {
            MSG(QStringLiteral("The following stock code was found in the data file: ") +
                    code.trimmed() +
                    QStringLiteral(" It is not in your inventory records and will be ignored."),
                QStringLiteral("ITEM NOT FOUND"));
            if (RECLOCK(owner, work, kLockSeconds)) {
                work.Delete();
                work.Unlock(work.RecNo());
            }
            continue;
        }
        // A line with a blank code that finds no item gets this far and is treated as an item with
        // no stock and no cost: a count of 0 drops it, another count keeps it.
        const double onhand = found ? number(inventory, "ONHAND") : 0;
        if (number(work, "SHELFQTY") == onhand) {
            work.Delete();
            continue;
        }
        // A line that cannot be locked stays in the list as it was read, without the item's
        // figures.
        if (!RECLOCK(owner, work, kLockSeconds))
            continue;
        const double cost = found ? number(inventory, "LASTCOST") : 0;
        work.FieldPut(QStringLiteral("ONHAND"), onhand);
        work.FieldPut(QStringLiteral("PROD"), found ? text(inventory, "PROD") : QString());
        work.FieldPut(QStringLiteral("BSIZE"), found ? text(inventory, "BSIZE") : QString());
        work.FieldPut(QStringLiteral("UNITCOST"), cost);
        // ONHAND was put into the record just above, and VARIANCE is read back for the next step,
        // so the order of these puts matters. A count of 7 against 10 in stock at a cost of 2.50
        // gives a VARIANCE of -3 and a UNITPRICE of -7.50: UNITPRICE holds the value of the whole
        // variance, not the price of one unit.
        work.FieldPut(QStringLiteral("VARIANCE"),
                      number(work, "SHELFQTY") - number(work, "ONHAND"));
        work.FieldPut(QStringLiteral("UNITPRICE"), cost * number(work, "VARIANCE"));
        work.Commit();
        work.Unlock(work.RecNo());
    }
    work.Commit();
}

} // namespace

// Runs a whole count batch, from choosing the file to closing the count window. `closeWindow` may
// be empty; it is called when the file cannot be appended or gave no line, and not when the user
// backs out. `inventory` is left in order 2.
void AUTOONHANDADJUST(QWidget *owner, DBSERVER &inventory, const std::function<void()> &closeWindow)
{
    MYOPENDIALOG dialog(owner, DataFolder + QStringLiteral("*.CSV"));
    dialog.Caption(QStringLiteral("SELECT A TEXT DATA FILE"));
    dialog.HideReadOnly(true);
    dialog.Show();
    const QString name = dialog.FileName();
    SETDRIVE();
    // An empty name ends the work here, as does one too short for a letter and an extension:
    // "A.CSV", with five characters, just passes.
    if (name.size() < 5)
        return;
    // The table is made anew, so lines of an earlier batch do not mix with this one.
    if (!recreateStockCountTable())
        return;
    if (!MSG_OC(QStringLiteral("Ready to read inventory counts from ") + name +
                    QStringLiteral(". Do want to proceed?"),
                QStringLiteral("CONFIRM")))
        return;
    STATBAR(QStringLiteral("Reading inventory counts from ") + name);

    auto work = std::make_unique<DBSERVER>(tablePath(StoreTable::StockCounts), true, false);
    work->SetDeleted(true);
    if (FILELOCK(owner, *work, kLockSeconds)) {
        // Held in an optional so that the busy pointer can be ended early, before `closeWindow` or
        // a message box runs, rather than at the end of the block.
        std::optional<BusyPointer> busy(std::in_place);
        if (!APPENDDELIMITED(*work, name)) {
            MSG(QStringLiteral("Failed to append records. Please try again."),
                QStringLiteral("FILE ERROR"));
            work->Close();
            busy.reset();
            if (closeWindow)
                closeWindow();
            return;
        }
        // ADJUST is created first and PLU second, which gives them the numbers 1 and 2 that
        // ADJSORT switches between.
        work->CreateOrders(tableIndexPath(StoreTable::StockCounts),
                           {{QStringLiteral("ADJUST"), QStringLiteral("upper(PROD)")},
                            {QStringLiteral("PLU"), QStringLiteral("Upper(PLU)")}});
        // addUpRepeatedCodes relies on this order to bring equal codes together.
        work->SetOrder(QStringLiteral("PLU"));
        // Every line read is about to be changed or deleted: imaged for the
        // journal at once, so that each change below is still committed on
        // its own, without a flush.
        std::vector<uint32_t> lines(work->RecCount());
        // Record numbers start at 1, so a file of three lines gives 1, 2, 3.
        std::iota(lines.begin(), lines.end(), 1u);
        (void)work->workarea().table().imageAhead(lines);
        addUpRepeatedCodes(*work);
        inventory.SetOrder(2);
        compareWithInventory(owner, *work, inventory);
        // Only a count file that gave no line at all has no variances to
        // show: lines that matched their item are deleted records, and the
        // count window opens over the empty list they leave.
        if (work->RecCount() == 0) {
            work->Close();
            busy.reset();
            MSG(QStringLiteral("No variances found."), QStringLiteral("MESSAGE"));
            if (closeWindow)
                closeWindow();
            return;
        }
    }
    // The file lock is given up before the window opens, because the window's own commands lock
    // single records.
    work->Unlock();
    work->GoTop();
    inventory.SuspendNotification();
    // AADJUST is a dialog, so this call returns only when it has closed. The window holds a bare
    // pointer to the work table, which must therefore stay open until then.
    controls::openWindow(QStringLiteral("AADJUST"), owner, TableWindowArgs{work.get()});
    work->Close();
    inventory.ResetNotification();
}

// ---------------------------------------------------------------------------
// The count window

namespace
{

// One row of the File menu, and of the toolbar when `button` is set. A row with a null caption is
// a separator. `operation` is both the action's object name and the command that is run.
struct CountCommand {
    int id;
    const char *caption;
    const char *operation;
    const char *status;
    const char *button; // toolbar caption, or null
    const char *tip;
};

// The toolbar code in the constructor counts on the last two rows with a button being Print and
// Close, in that order.
const CountCommand CountCommands[] = {
    {7939, "&Change Sort Order", "ADJSORT", "Toggel sort between name and stoick code", "Sort",
     "Toggel sort between name and stoick code"},
    {7940, "&Total Variance", "ADJTOTALS", "Display value of variances", "Value",
     "Calculate the value of the shrinkage or excess"},
    {7941, "&Update Inventory", "ADJUPDATE", "Post the new shelf counts to the inventory records",
     "Update", "Update inventory with the revised stock counts"},
    {7942, "&Delete Line", "EDITDELETE", "", "Delete", "Delete the current line from the list"},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {7944, "&Print Report", "ADJPRINT", "Print a report of the variances", "Print",
     "Print a report of the variances"},
    {7945, "P&rint Setup", "FILEPRINTERSETUP", "Select printer and print features", nullptr,
     nullptr},
    {0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {7947, "&Exit", "CLOSE", "Close the auto adjust window", "Close", ""},
};

// `field` has to equal the name of one of the field specifications listed in the constructor,
// since the column's specification is found by it.
struct CountColumn {
    const char *field;
    int width;
    const char *caption;
};

const CountColumn CountColumns[] = {
    {"PLU", 16, "Stock Code"},        {"PROD", 32, "Item Description"}, {"ONHAND", 15, "In Stock"},
    {"SHELFQTY", 15, "Actual Count"}, {"VARIANCE", 16, "Variance"},
};

} // namespace

// With a null `work` the window makes a table of its own and keeps it in own_; otherwise it
// borrows the caller's, which must outlive the window. OADJUST points to whichever is in use, so
// the other methods need not tell them apart.
AADJUST::AADJUST(QWidget *owner, DBSERVER *work) : QDialog(owner)
{
    setObjectName(QStringLiteral("AADJUST"));
    controls::buildDialog(QStringLiteral("AADJUST"), this, this);
    setWindowTitle(QStringLiteral("BATCH INVENTORY COUNT ADJUSTMENT"));
    if (!work) {
        own_ = std::make_unique<SERV_ADJUST>();
        work = own_.get();
    }
    OADJUST = work;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menu_ = new QMenuBar(this);
    toolBar_ = new QToolBar(this);
    layout->setMenuBar(menu_);
    layout->addWidget(toolBar_);
    QMenu *file = menu_->addMenu(QStringLiteral("File"));
    QList<QAction *> buttons;
    for (const CountCommand &c : CountCommands) {
        if (!c.caption) {
            file->addSeparator();
            continue;
        }
        auto *action = new QAction(QString::fromLatin1(c.caption), this);
        action->setObjectName(QString::fromLatin1(c.operation));
        action->setData(c.id);
        action->setStatusTip(QString::fromLatin1(c.status));
        // Copied into the lambda by value, since the command runs long after this loop has ended.
        const QString operation = QString::fromLatin1(c.operation);
        connect(action, &QAction::triggered, this,
                [this, operation] { controls::runCommand(this, operation); });
        file->addAction(action);
        if (c.button) {
            auto *button = new QAction(QString::fromLatin1(c.button), this);
            button->setToolTip(QString::fromLatin1(c.tip));
            // The button triggers the menu action instead of running the command itself, so both
            // go through one path.
            connect(button, &QAction::triggered, action, &QAction::trigger);
            buttons << button;
        }
    }
    QMenu *help = menu_->addMenu(QStringLiteral("&Help"));
    auto *helpAction = new QAction(QStringLiteral("&Help\tAlt+F1"), this);
    helpAction->setObjectName(QStringLiteral("GETHELP"));
    helpAction->setData(7949);
    helpAction->setStatusTip(QStringLiteral("Help system"));
    helpAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F1));
    connect(helpAction, &QAction::triggered, this,
            [this] { controls::runCommand(this, QStringLiteral("GETHELP")); });
    help->addAction(helpAction);
    // Added to the window as well as the menu, so that the shortcut also belongs to the window
    // itself.
    addAction(helpAction);
    auto *helpButton = new QAction(QStringLiteral("Help"), this);
    helpButton->setToolTip(QStringLiteral("Help"));
    connect(helpButton, &QAction::triggered, helpAction, &QAction::trigger);
    // Close first, then the others in the menu's order less Setup, then Help.
    buttons.move(buttons.size() - 1, 0);
    // Traced through: Sort, Value, Update, Delete, Print, Close becomes Close, Sort, Value,
    // Update, Delete, Print by the move, and then Close, Print, Sort, Value, Update, Delete. Both
    // steps go by position, so a new button row at the end of the table would change what they
    // pick.
    QAction *print = buttons.takeAt(buttons.size() - 1);
    buttons.insert(1, print);
    buttons << helpButton;
    for (int i = 0; i < buttons.size(); ++i) {
        if (i > 0)
            toolBar_->addSeparator();
        toolBar_->addAction(buttons[i]);
    }
    // The window's menu is also its right-click menu.
    controls::setContextMenu(this, QStringLiteral("ADJMENU"), this);

    browser_ = new DBBROWSER(this);
    browser_->setObjectName(QStringLiteral("DBBROWSER"));
    layout->addWidget(browser_, 1);
    const QList<FIELDSPEC> specs = {SERV_ADJUST_PLU(), SERV_ADJUST_PROD(), SERV_ADJUST_ONHAND(),
                                    SERV_ADJUST_SHELFQTY(), SERV_ADJUST_VARIANCE()};
    for (const CountColumn &c : CountColumns) {
        FIELDSPEC spec;
        // Without a match `spec` stays as default-built, and the column is still added.
        for (const FIELDSPEC &s : specs)
            if (s.name == QLatin1String(c.field))
                spec = s;
        auto *column = new DATACOLUMN(spec, c.width);
        column->Caption = QString::fromLatin1(c.caption);
        browser_->ADDCOLUMN(column);
    }
    // Order and position are set before the browser is given the table, so it starts on the first
    // line by stock code.
    OADJUST->SetOrder(QStringLiteral("PLU"));
    OADJUST->GoTop();
    browser_->Use(OADJUST);
    LPOSTED = false;
}

// The grid lets go of the table here because own_ is destroyed right after this body, while the
// browser, a child widget, lives on until the base class deletes its children. Without this the
// grid would for a moment hold a table that is gone.
AADJUST::~AADJUST()
{
    if (browser_)
        browser_->gridModel()->Release();
}

// Order 1 goes to 2, and whatever else is set goes to 1. The window starts by stock code, so on
// the table built from a count file the first use sorts by description.
void AADJUST::ADJSORT()
{
    OADJUST->SetOrder(OADJUST->OrderNumber() == 1 ? 2 : 1);
    browser_->gridModel()->refresh();
}

// The total comes from the report's own routine, so the window and the printout reckon alike.
// Afterwards the list stands on its first line, not where the user was.
void AADJUST::ADJTOTALS()
{
    OADJUST->GoTop();
    OADJUST->SuspendNotification();
    STATBAR(QStringLiteral("Totaling the value of inventory variances..."));
    double total = 0;
    {
        // The inner block ends the busy pointer before the message box waits for the user.
        BusyPointer busy;
        total = ADJREPORT::correctVariances(*OADJUST);
        OADJUST->GoTop();
        OADJUST->ResetNotification();
        browser_->gridModel()->refresh();
    }
    STATBAR(QStringLiteral(" "));
    MSG(QStringLiteral("The Total value of the inventory variance is ") +
            QString::number(total, 'f', 2),
        QStringLiteral("MESSAGE"));
}

// Writes each listed count into its inventory item, in two passes over the list: the first gathers
// the records about to change, the second locks, checks and writes them one by one. An item that
// is missing, already equal or cannot be locked is passed over without a message.
void AADJUST::ADJUPDATE()
{
    if (LPOSTED && !MSG_YN(QStringLiteral("The inventory counts have already been updated from "
                                          "this table. Are you sure you want to proceed?"),
                           QStringLiteral("CAUTION")))
        return;
    if (!MSG_OC(QStringLiteral("Ready to update the inventory with the stock counts shown on "
                               "this list. Do want to proceed?"),
                QStringLiteral("CONFIRM")))
        return;
    // Set once the user has agreed and kept while the window lives, so a second run asks the extra
    // question even if the first changed nothing.
    LPOSTED = true;
    // Both passes move the shared table, so the user's line is remembered here and returned to
    // before notifications resume.
    const quint32 current = OADJUST->RecNo();
    OADJUST->SuspendNotification();
    int count = 0;
    {
        BusyPointer busy;
        INVENTORYSERVER inventory;
        // The same order as in the comparison, so that Seek looks up stock codes.
        inventory.SetOrder(2);
        // The items whose counts differ, imaged for the journal at once: each
        // posting below is still a commit of its own, without a flush.
        std::vector<uint32_t> changing;
        for (OADJUST->GoTop(); !OADJUST->EOF_(); OADJUST->Skip())
            if (inventory.Seek(padded(text(*OADJUST, "PLU").toUpper())) &&
                number(*OADJUST, "SHELFQTY") != number(inventory, "ONHAND"))
                changing.push_back(inventory.RecNo());
        (void)inventory.workarea().table().imageAhead(changing);
        for (OADJUST->GoTop(); !OADJUST->EOF_(); OADJUST->Skip()) {
            if (!inventory.Seek(padded(text(*OADJUST, "PLU").toUpper())))
                continue;
            const double counted = number(*OADJUST, "SHELFQTY");
            // Compared before locking, so items that need no change cost no lock.
            if (counted == number(inventory, "ONHAND"))
                continue;
            if (!RECLOCK(this, inventory, kLockSeconds))
                continue;
            // Decided again on the item as the lock read it.
            if (counted == number(inventory, "ONHAND")) {
                // The item came to equal the count in the meantime; its lock is released and it is
                // left out of the total reported.
                inventory.Unlock(inventory.RecNo());
                continue;
            }
            // The count replaces the stock figure and VARIANCE plays no part: 10 in stock and 7
            // counted leaves 7.
            inventory.FieldPut(QStringLiteral("ONHAND"), counted);
            inventory.FieldPut(QStringLiteral("PRTFLAG"), true);
            inventory.Commit();
            inventory.Unlock(inventory.RecNo());
            // Counts items written, not lines listed: of three lines, with one equal to stock and
            // one not locked, the message reports 1.
            ++count;
        }
        inventory.Commit();
        inventory.Close();
        OADJUST->Commit();
        OADJUST->GoTo(current);
        OADJUST->ResetNotification();
    }
    MSG(QString::number(count) + QStringLiteral(" stock counts were adjusted."),
        QStringLiteral("INFO"));
}

// Deletes the current line from the work table; the inventory item is not touched. A later
// ADJUPDATE therefore leaves that item's stock as it is.
void AADJUST::EDITDELETE()
{
    if (!MSG_YN(QStringLiteral("Do you want to permanently delete this item?"),
                QStringLiteral("CONFIRM")))
        return;
    // After the last line there is nothing to lock or delete: the list goes
    // back to its first line, and an empty list gets one blank line.
    if (OADJUST->EOF_()) {
        OADJUST->GoTop();
        if (OADJUST->EOF_())
            ADDREC(this, *OADJUST, 10);
        browser_->gridModel()->refresh();
        return;
    }
    if (!RECLOCK(this, *OADJUST, kLockSeconds)) {
        MSG(QStringLiteral("Failed to lock this record for deletion."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    OADJUST->Delete();
    OADJUST->Commit();
    OADJUST->Unlock(OADJUST->RecNo());
    // Moves off the deleted line. When it was the last one the table ends up past its end, the
    // case handled at the top of this method on the next call.
    OADJUST->Skip();
    browser_->gridModel()->refresh();
}

// Constructing the report does the work; the object is not used afterwards. It is given the
// window's own table, so the grid is refreshed once it is done.
void AADJUST::ADJPRINT()
{
    ADJREPORT report(this, *OADJUST);
    browser_->gridModel()->refresh();
}

void AADJUST::FILEPRINTERSETUP()
{
    // The search begins at the owner, so this method cannot find itself, and stops at the nearest
    // ancestor that has the slot. Calling it by name spares this code from knowing that window's
    // class. With no such ancestor the command does nothing.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (w->metaObject()->indexOfSlot("FILEPRINTERSETUP()") >= 0) {
            QMetaObject::invokeMethod(w, "FILEPRINTERSETUP");
            return;
        }
}

void AADJUST::GETHELP()
{
    TVHELP(this, QStringLiteral("Inventory Onhand Batch Adjustments"));
}

void AADJUST::CLOSE()
{
    // accept() leads to done(), so closing by command also takes in a count still being typed.
    accept();
}

// accept(), reject() and the title bar's close box all end here, which makes it the one place to
// take a pending edit. makeWindow leaves dialogs out of its own handling of such edits. When the
// edit is not taken, the window stays open.
void AADJUST::done(int result)
{
    // A count typed into a cell is the work table's however the window
    // closes.
    if (!controls::takePendingEdit(this))
        return;
    QDialog::done(result);
}

// Has to run before AUTOONHANDADJUST opens the window, because that call finds the class by its
// name.
void registerStockCountWindow()
{
    // The count window's right-click menu: the menus of its menu bar, their
    // commands carried out as from the bar.
    controls::registerContextMenu(QStringLiteral("ADJMENU"),
                                  [](QMenu *menu, QWidget *, QObject *window) {
                                      // The menu name could be used with another kind of window;
                                      // the cast then gives null and the menu stays empty.
                                      if (auto *count = qobject_cast<AADJUST *>(window))
                                          menu->addActions(count->menu()->actions());
                                  });
    controls::registerWindowWith<TableWindowArgs>(QStringLiteral("AADJUST"),
                                                  [](QWidget *owner, const TableWindowArgs &args) {
                                                      auto *window = new AADJUST(owner, args.table);
                                                      // Centred here, before it is shown, since openWindow
                                                      // does not place the windows it opens.
                                                      WINCENTER(window);
                                                      return window;
                                                  });
}

// Replaces the stock count table with an empty one and returns whether the new file is there. On a
// first run there is no old table or index, and both removals are skipped.
bool recreateStockCountTable()
{
    const QString path = tablePath(StoreTable::StockCounts);
    const QString found = platform::findFile(path);
    if (!found.isEmpty()) {
        DBSERVER probe(found, false);
        // Opening the old table is a test: if it cannot be opened it is not deleted either, and
        // the caller stops.
        if (!probe.Used()) {
            MSG(QStringLiteral("Failed to create a new data file: ") + QChar(13) + QChar(13) +
                    platform::resolvePath(path),
                QStringLiteral("FILE CREATE ERROR"));
            return false;
        }
        // Closed before the removal, since some systems refuse to delete a file that is open.
        probe.Close();
        QFile::remove(found);
    }
    // The old index describes records that no longer exist, so it goes with the table;
    // AUTOONHANDADJUST builds a new one after the lines are read.
    const QString index = platform::findFile(tableIndexPath(StoreTable::StockCounts));
    if (!index.isEmpty())
        QFile::remove(index);
    MKDBF(tableLayout(StoreTable::StockCounts), platform::resolvePath(path));
    // Success is judged by looking for the file, not by a result from MKDBF.
    return !platform::findFile(path).isEmpty();
}
