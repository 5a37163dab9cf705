// The stock levels viewer with its menu, toolbar, flag walks and print, and
// its sort and find dialogs.
#include "inventory/stocklevels.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/commands.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/menupath.h"
#include "controls/tablegrid.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "reports/printouts.h"
#include "reports/rpreport.h"
#include "tables/dbserver.h"
#include "tables/levelsserver.h"
#include "tables/locks.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

QString LevelsCurrentOrderKey;

namespace
{

// Serves as the window's object name and as the key for the saved column layout. Saving in
// closeEvent and restoring in the constructor must use the same key, or the layout would not be
// found again.
const QString LevelsKey = QStringLiteral("STOCKLEVELS");

// One command of the viewer's menu, or (id 0) a separator at the end of its
// menu so far.
struct MenuEntry {
    // Toolbar entries refer to a command by this number, so an id changed here must be changed in
    // ToolEntries too.
    int id;
    const char *menu; // popup path, '|' between levels; empty: the menu bar itself
    const char *caption;
    // The name passed to runOperation; it also becomes the action's object name, from which the
    // toolbar reads it back.
    const char *operation;
    Qt::Key key;
    const char *status;
};

// Marks a command without a shortcut; buildMenu then sets none.
constexpr Qt::Key NoKey = Qt::Key_unknown;

// The order matters: buildMenu adds the entries one after another, and a separator lands at the
// end of its popup as filled up to that point.
const MenuEntry MenuEntries[] = {
    {18384, "&File", "&Sort\tF2", "LEVELSSORT", Qt::Key_F2, ""},
    {18385, "&File", "&Find\tF3", "LEVELSFIND", Qt::Key_F3, ""},
    {0, "&File", nullptr, nullptr, NoKey, nullptr},
    {18388, "&File|&Print", "&Flagged Items", "LOGPRINTMARKED", NoKey,
     "Print the flagged entries in the itemized sales log"},
    {18389, "&File|&Print", "&All Items", "LOGPRINTALL", NoKey,
     "Print the contents of this sales log"},
    {18390, "&File", "Printer &Setup", "FILEPRINTERSETUP", NoKey, "Select a printer and settings"},
    {0, "&File", nullptr, nullptr, NoKey, nullptr},
    {18392, "&File", "&Clear Flags\tF4", "UNMARKALL", Qt::Key_F4,
     "Unmark all entries in the itemized sales log"},
    {18394, "&File|&Go To", "&Top", "GOTOP", NoKey, ""},
    {18395, "&File|&Go To", "&Bottom", "GOBOTTOM", NoKey, ""},
    {0, "&File|&Go To", nullptr, nullptr, NoKey, nullptr},
    {18397, "&File", "&Exit\tF12", "LOGEXIT", Qt::Key_F12, "Close the itemized sales log"},
    {18399, "", "&Help", "HB_STOCKLEVELS", NoKey, ""},
};

struct ToolEntry {
    // The id of the menu command the button runs. Its operation is looked up there, so it is not
    // repeated in this table.
    int id; // 0: a separator
    const char *caption;
    const char *tip;
};

const ToolEntry ToolEntries[] = {
    {18397, "Close", "Close File"},
    {0, nullptr, nullptr},
    {18384, "Sort", "Change the sorting order"},
    {0, nullptr, nullptr},
    {18385, "Find", "Locate an item"},
    {0, nullptr, nullptr},
    {18388, "Print", "Print the flagged items"},
    {0, nullptr, nullptr},
    {18394, "Top", "Go Top"},
    {18395, "Bott", "Go Bottom"},
    {0, nullptr, nullptr},
    {18399, "Help", "Help"},
};

// The viewer's columns: field, width in characters, caption.
struct ColumnEntry {
    FIELDSPEC spec;
    int width;
    const char *caption;
};

QList<ColumnEntry> levelsColumns()
{
    return {
        {LEVELSSERVER_PRTFLAG(), 3, "X"},         {LEVELSSERVER_PLU(), 17, "CODE"},
        {LEVELSSERVER_PROD(), 50, "DESCRIPTION"}, {LEVELSSERVER_BSIZE(), 10, "SIZE"},
        {LEVELSSERVER_ONHAND(), 11, "IN STOCK"},  {LEVELSSERVER_UNITPRICE1(), 13, "PRICE"},
        {LEVELSSERVER_DEPT(), 16, "DEPARTMENT"},  {LEVELSSERVER_BINLOC(), 23, "BIN LOCATION"},
    };
}

// The three orders of the viewer's index, by choice of the sort dialog.
struct SortChoice {
    const char *choice;
    int order;
};
// The numbers follow the order in which openReceivedFile creates the index orders: 1 is
// UPPER(PROD), 2 is UPPER(PLU), 3 is UPPER(DEPT)+UPPER(PLU). Reordering those calls without
// changing this table would make a choice sort by the wrong field.
const SortChoice SortChoices[] = {{"Description", 1}, {"Stock Code", 2}, {"Department", 3}};

// The fields the find dialog's choices search.
QString findField(const QString &choice)
{
    // The texts must match the entries LEVELSFINDDIALOG puts in its list. Any other text gives an
    // empty field name, with which MYLEVELSLOCATE finds nothing.
    if (choice == QLatin1String("Item Name"))
        return QStringLiteral("PROD");
    if (choice == QLatin1String("Stock Code"))
        return QStringLiteral("PLU");
    if (choice == QLatin1String("Department"))
        return QStringLiteral("DEPT");
    return {};
}

// The table of a dialog's owner (the viewer).
DBSERVER *ownerTable(QWidget *owner)
{
    // Gives null both for an owner that is not the viewer and for a viewer with no table open, so
    // callers test the one result.
    auto *viewer = qobject_cast<STOCKLEVELS *>(owner);
    return viewer ? viewer->OLEVELS() : nullptr;
}

// A file name handed over by the FTP window must be a bare name: a folder or
// drive part could make the viewer open (and write flags into) a file
// outside the folder the file was received into.
bool isBareFileName(const QString &name)
{
    // Trimmed first, so that blanks around "." or ".." do not get them past the comparison.
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String(".") && trimmed != QLatin1String("..") &&
           platform::lastSeparator(trimmed) < 0;
}

} // namespace

// Puts the index beside the table and cuts the name at its last dot: LEVELS.003 gives
// LEVELSCDX.CDX. A name without a dot is kept whole before the ending is added.
QString levelsIndexFile(const QString &tableFile)
{
    const QFileInfo info(tableFile);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    return info.dir().filePath(base + QStringLiteral("CDX.CDX"));
}

QString levelsLocationCode(const QString &tableFile)
{
    // The location code is the table's three-character extension: LEVELS.003 gives 003. It goes
    // into the window title and the print-out.
    return tableFile.right(3);
}

// Searches from the current record onwards, that record included, in the order now set, and stays
// on the first match. The caller chooses the starting place, and must go back itself after a
// false, since the table has then run on to its end. The target must already be in capitals
// because only the field's text is converted here. It is compared with the beginning of the field:
// TEA finds "Tea bags" but not "Iced tea". An empty target would match the first record looked at.
bool MYLEVELSLOCATE(const QString &choice, const QString &target, DBSERVER &table)
{
    const QString field = findField(choice);
    const int pos = field.isEmpty() ? 0 : table.FieldPos(field);
    while (!table.EOF_()) {
        if (pos > 0) {
            const QString text = table.FieldGet(pos).toString();
            if (text.size() >= target.size() && text.left(target.size()).toUpper() == target)
                return true;
        }
        // A failed step ends the search; going on would test the same record for ever.
        if (!table.Skip(1))
            break;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The viewer

STOCKLEVELS::STOCKLEVELS(QWidget *owner, int, DBSERVER *, const QVariant &)
    : QMainWindow(owner, Qt::Window)
{
    setObjectName(LevelsKey);
    // Closing deletes the window, so the table is committed and closed in the destructor and needs
    // no separate call from the owner.
    setAttribute(Qt::WA_DeleteOnClose);
    controls::buildDialog(QStringLiteral("STOCKLEVELS"), this, this);
    setWindowTitle(QStringLiteral("STOCK LEVELS"));

    browser_ = new DBBROWSER(this);
    browser_->setObjectName(QStringLiteral("DBBROWSER"));
    setCentralWidget(browser_);
    for (const ColumnEntry &entry : levelsColumns()) {
        auto *column = new DATACOLUMN(entry.spec, entry.width);
        column->Caption = QString::fromLatin1(entry.caption);
        if (column->Name == QLatin1String("PRTFLAG"))
            column->Background = QBrush(QColor(192, 192, 192));
        browser_->ADDCOLUMN(column);
    }

    buildMenu();
    // The columns must all have been added before their saved places and widths can be given back.
    // Fixing and pinning the flag column follows, so that it acts on the restored layout.
    browser_->RESTOREDATACOLUMNPOSITIONSANDSIZES(LevelsKey);
    if (DATACOLUMN *flag = browser_->GetColumn(QStringLiteral("PRTFLAG"))) {
        flag->LOGICDRAWFUNCTION();
        // The flag column keeps its place and its width.
        QHeaderView *header = browser_->horizontalHeader();
        // The header counts sections by logical index, which stays the same when the user drags
        // columns about; the column's place in Columns() serves as that index.
        const int logical = int(browser_->Columns().indexOf(flag));
        header->setSectionResizeMode(logical, QHeaderView::Fixed);
        controls::pinGridColumn(browser_, logical);
    }
    // Comes last, as it needs the finished grid. A constructor cannot return a failure, so
    // openStockLevels asks opened() afterwards.
    openReceivedFile();
}

// The grid is a child widget, destroyed by the base class after this body and after levels_ has
// gone. It must therefore let go of the table first, or it would be left holding a pointer to a
// deleted one.
STOCKLEVELS::~STOCKLEVELS()
{
    if (browser_)
        browser_->gridModel()->Release();
    if (levels_) {
        levels_->Commit();
        levels_->Close();
    }
}

void STOCKLEVELS::buildMenu()
{
    QHash<QString, QMenu *> popups;
    auto popupFor = [&](const QString &path) {
        return controls::menuAtPath(menuBar(), popups, path);
    };
    // "&Window" lists the open windows; it comes second on the bar.
    popupFor(QStringLiteral("&File"));
    controls::listOpenWindows(menuBar()->addMenu(QStringLiteral("&Window")), this);

    for (const MenuEntry &entry : MenuEntries) {
        const QString path = QString::fromLatin1(entry.menu);
        if (entry.id == 0) {
            popupFor(path)->addSeparator();
            continue;
        }
        const QString caption = QString::fromLatin1(entry.caption);
        const QString operation = QString::fromLatin1(entry.operation);
        // Only the part before the tab becomes the text: "&Sort\tF2" gives "&Sort". Qt shows the
        // key itself, from the shortcut set below.
        auto *action = new QAction(caption.section(QLatin1Char('\t'), 0, 0), this);
        action->setObjectName(operation);
        action->setData(entry.id);
        action->setStatusTip(QString::fromLatin1(entry.status));
        if (entry.key != NoKey) {
            action->setShortcut(QKeySequence(entry.key));
            // The key works while the viewer's window is the active one, so F2 or F3 pressed in
            // another window does not reach this table.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // The operation is captured by value, since the local string is gone by the time the
        // action is triggered.
        connect(action, &QAction::triggered, this, [this, operation] { runOperation(operation); });
        if (path.isEmpty())
            menuBar()->addAction(action);
        else
            popupFor(path)->addAction(action);
        // The toolbar loop below finds its commands through this list, so the menu has to be built
        // first.
        commands_.append(action);
    }

    QToolBar *bar = addToolBar(QStringLiteral("Toolbar"));
    bar->setObjectName(QStringLiteral("Toolbar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolEntry &entry : ToolEntries) {
        if (entry.id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction *menuAction = command(entry.id);
        const QString operation = menuAction ? menuAction->objectName() : QString();
        // A separate action without a shortcut. Giving the same key to two actions of one window
        // would make it ambiguous to Qt, and neither would be triggered.
        auto *action = new QAction(QString::fromLatin1(entry.caption), bar);
        action->setObjectName(QString::fromLatin1(entry.caption));
        action->setData(entry.id);
        action->setToolTip(QString::fromLatin1(entry.tip));
        connect(action, &QAction::triggered, this, [this, operation] { runOperation(operation); });
        bar->addAction(action);
    }
}

QAction *STOCKLEVELS::command(int id) const
{
    // Searches the menu's actions alone; the toolbar's own actions carry the same ids but are not
    // in commands_.
    for (QAction *action : commands_)
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

void STOCKLEVELS::runOperation(const QString &operation)
{
    // "Printer Setup" is answered by the main window (the command rule
    // passes a command the viewer does not have to its owner).
    controls::runCommand(this, operation);
}

// Takes the file name from the global DialogText, which must be filled before the viewer is
// constructed. On either refusal levels_ stays null, and that is how the rest of the class knows
// that no table is open.
void STOCKLEVELS::openReceivedFile()
{
    const QString name = DialogText.trimmed();
    if (!isBareFileName(name)) {
        MSG_STOP(QStringLiteral("Sorry - \"") + name +
                     QStringLiteral("\" is not a stock levels file name. A received stock levels "
                                    "file is opened by its name alone, from the folder it was "
                                    "received into."),
                 QStringLiteral("WRONG FILE"));
        return;
    }
    // The name is looked for in the current directory, so that must be the folder the file was
    // received into. An empty result leaves the table pointer null, and the message below then has
    // no server status to add.
    const QString path = platform::findFile(QDir::current().absoluteFilePath(name));
    std::unique_ptr<DBSERVER> table;
    if (!path.isEmpty())
        table = std::make_unique<DBSERVER>(path, true, false);
    // A received file that cannot be opened (held, damaged) is said, and the
    // window does not open on no table.
    if (!table || !table->Used()) {
        MSG_STOP(
            QStringLiteral("Sorry - unable to open the stock levels file ") + name +
                QStringLiteral(".") +
                (table ? QStringLiteral("\r\n\r\nServer Status: ") + table->Status() : QString()),
            QStringLiteral("FILE ERROR"));
        return;
    }
    // Ownership passes to the viewer only now that the table is known to be open; on the earlier
    // returns the local pointer disposes of it.
    levels_ = std::move(table);

    // An empty file is reported but still opened: the window comes up with no rows.
    if (levels_->RecCount() == 0)
        MSG_STOP(QStringLiteral("Sorry - there's nothing in the stock levels file."),
                 QStringLiteral("FILE EMPTY"));
    {
        // The index is made afresh at every opening.
        BusyPointer busy;
        const QString index = levelsIndexFile(levels_->FileSpec());
        // A CDX tag name holds at most ten characters: for STOCKLEVELS.003 the index base
        // STOCKLEVELSCDX is cut to STOCKLEVEL.
        const QString firstTag = QFileInfo(index).completeBaseName().left(10);
        levels_->CreateIndex(index, firstTag, QStringLiteral("UPPER(PROD)"));
        levels_->CreateOrder(QStringLiteral("PLU"), index, QStringLiteral("UPPER(PLU)"));
        levels_->CreateOrder(QStringLiteral("DEPT"), index,
                             QStringLiteral("UPPER(DEPT)+UPPER(PLU)"));
        // Starts in description order, which is also the first entry the sort dialog offers.
        levels_->SetOrder(1);
    }
    SLOCATIONCODE = levelsLocationCode(levels_->FileSpec());
    setWindowTitle(QStringLiteral("STOCK LEVELS FOR LOCATION ") + SLOCATIONCODE);
    levels_->GoTop();
    browser_->gridModel()->setOwnerWindow(this);
    // The grid gets the table only after the orders exist and the table stands at its top, so its
    // first rows already come in the right order.
    browser_->Use(levels_.get());
}

QVariant STOCKLEVELS::field(const QString &name) const
{
    // Without a table this gives an invalid QVariant, and setField gives false, so callers need no
    // test of their own.
    return levels_ ? levels_->FieldGet(name) : QVariant();
}

bool STOCKLEVELS::setField(const QString &name, const QVariant &value)
{
    return levels_ && levels_->FieldPut(name, value);
}

// Sets every record's print flag to what flagOf answers while the table stands on that record,
// then puts the table back where it was. The parameter is a plain function pointer, so a lambda
// passed here cannot capture anything.
void STOCKLEVELS::flagWalk(bool (*flagOf)(DBSERVER &table))
{
    if (!levels_)
        return;
    BusyPointer busy;
    DBSERVER &table = *levels_;
    const quint32 saved = table.RecNo();
    // Noted separately because past the last record there is no record to return to by number;
    // that place is reached again below by going to the bottom and skipping one.
    const bool wasEof = table.EOF_();
    // Keeps the grid from following the table through every record. Each way out of the loop must
    // reach ResetNotification, or the grid would stay cut off from later changes.
    table.SuspendNotification();
    table.GoTop();
    while (!table.EOF_()) {
        // A record that cannot be locked keeps its flag; RECLOCK has asked.
        if (RECLOCK(this, table, 5)) {
            table.FieldPut(QStringLiteral("PRTFLAG"), flagOf(table));
            // Written before the lock goes, so no other station reads the old flag.
            table.Commit();
            table.Unlock(table.RecNo());
        }
        if (!table.Skip(1))
            break;
    }
    table.Commit();
    if (wasEof) {
        table.GoBottom();
        table.Skip(1);
    } else {
        table.GoTo(saved);
    }
    table.ResetNotification();
    // The changes were made while notification was off, so the grid has to be told to read the
    // flags again.
    browser_->gridModel()->refresh();
}

void STOCKLEVELS::UNMARKALL()
{
    flagWalk([](DBSERVER &) { return false; });
}

void STOCKLEVELS::LOGPRINTALL()
{
    // The flag is set from the description alone, replacing whatever the user had marked: records
    // with a description are flagged, and those with a blank one lose their flag and are left out
    // of the print-out.
    flagWalk([](DBSERVER &table) {
        return !table.FieldGet(QStringLiteral("PROD")).toString().trimmed().isEmpty();
    });
    PRINTLOG();
}

void STOCKLEVELS::LOGPRINTMARKED()
{
    // The flags are taken just as they stand, with no walk beforehand.
    PRINTLOG();
}

void STOCKLEVELS::PRINTLOG()
{
    if (!levels_)
        return;
    // Writes out flags changed in the grid before the print-out reads the table.
    levels_->Commit();
    // The itemized sales log's print-out with this table bound under the
    // form's alias; the form has bands of its own for this table's layout.
    LOGPRINT(this, *levels_, SLOCATIONCODE, SLOCATIONSTATION);
}

void STOCKLEVELS::GOTOP()
{
    if (levels_)
        levels_->GoTop();
}

void STOCKLEVELS::GOBOTTOM()
{
    if (levels_)
        levels_->GoBottom();
}

void STOCKLEVELS::LEVELSSORT()
{
    // The viewer must be passed as owner: the dialog gets its table from there through ownerTable,
    // as the find dialog does.
    controls::openWindow(QStringLiteral("LEVELSSORTDIALOG"), this, TableWindowArgs{levels_.get()});
}

void STOCKLEVELS::LEVELSFIND()
{
    controls::openWindow(QStringLiteral("LEVELSFINDDIALOG"), this);
}

void STOCKLEVELS::LOGEXIT()
{
    close();
}

void STOCKLEVELS::HB_STOCKLEVELS()
{
    TVHELP(this, QStringLiteral("Stock Levels"));
}

void STOCKLEVELS::closeEvent(QCloseEvent *event)
{
    // Saved while the grid and its columns still exist; the next viewer restores the layout in its
    // constructor.
    browser_->SAVEDATACOLUMNPOSITIONSANDSIZES(LevelsKey);
    QMainWindow::closeEvent(event);
}

QWidget *openStockLevels(QWidget *owner)
{
    auto *viewer = new STOCKLEVELS(owner);
    if (!viewer->opened()) {
        // The window has not been shown, so closing it is not what removes it; it is deleted
        // directly, and null tells the caller that nothing was opened. The user has already been
        // told why by openReceivedFile.
        delete viewer;
        return nullptr;
    }
    return viewer;
}

// ---------------------------------------------------------------------------
// The sort dialog

LEVELSSORTDIALOG::LEVELSSORTDIALOG(QWidget *owner, const QVariant &) : QDialog(owner)
{
    setObjectName(QStringLiteral("LEVELSSORTDIALOG"));
    controls::buildDialog(QStringLiteral("LEVELSSORTDIALOG"), this, this);
    for (const SortChoice &c : SortChoices)
        ALEVELSFIELDS << QString::fromLatin1(c.choice);
    // Borrowed from the viewer, which goes on owning it; null when the owner has no table, and
    // SORTBUTTON then just closes the dialog.
    OLEVELSSERVER = ownerTable(owner);
    list_ = findChild<QComboBox *>(QStringLiteral("SEARCHLISTBOX"));
    list_->addItems(ALEVELSFIELDS);
    list_->setCurrentIndex(0);
}

void LEVELSSORTDIALOG::SORTBUTTON()
{
    if (OLEVELSSERVER) {
        BusyPointer busy;
        const QString choice = list_->currentText();
        for (const SortChoice &c : SortChoices)
            if (choice == QLatin1String(c.choice))
                OLEVELSSERVER->SetOrder(c.order);
        // Goes to the first record of the chosen order, so the item that was current before
        // sorting is not kept.
        OLEVELSSERVER->GoTop();
    }
    accept();
}

void LEVELSSORTDIALOG::CANCELBUTTON()
{
    reject();
}

// ---------------------------------------------------------------------------
// The find dialog

LEVELSFINDDIALOG::LEVELSFINDDIALOG(QWidget *owner, const QVariant &) : QDialog(owner)
{
    setObjectName(QStringLiteral("LEVELSFINDDIALOG"));
    controls::buildDialog(QStringLiteral("LEVELSFINDDIALOG"), this, this);
    ALEVELSFINDFIELDS << QStringLiteral("Item Name") << QStringLiteral("Stock Code")
                      << QStringLiteral("Department");
    list_ = findChild<QComboBox *>(QStringLiteral("SEARCHLISTBOX"));
    edit_ = findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"));
    next_ = findChild<QPushButton *>(QStringLiteral("FINDNEXTBUTTON"));
    prev_ = findChild<QPushButton *>(QStringLiteral("FINDPREVBUTTON"));
    list_->addItems(ALEVELSFINDFIELDS);
    list_->setCurrentIndex(0);
    next_->setEnabled(false);
    prev_->setEnabled(false);
    // textEdited reports the user's typing but not text set by the program, so only real edits
    // start the search afresh.
    connect(edit_, &QLineEdit::textEdited, this, [this] { EDITCHANGE(); });
    edit_->setFocus();
}

DBSERVER *LEVELSFINDDIALOG::table() const
{
    // Asked of the owner at each use instead of being kept, so the dialog holds no table pointer
    // of its own.
    return ownerTable(parentWidget());
}

void LEVELSFINDDIALOG::EDITCHANGE()
{
    // Any change to the text makes the next search begin at the top again, even if the table
    // stands on an earlier find.
    LFIRSTTIME = true;
    next_->setEnabled(!edit_->text().trimmed().isEmpty());
}

void LEVELSFINDDIALOG::FINDNEXTBUTTON()
{
    DBSERVER *server = table();
    // Put in capitals here because MYLEVELSLOCATE compares it with the field's text in capitals.
    // An empty target is refused below, as it would match any record.
    const QString target = edit_->text().trimmed().toUpper();
    if (!server || target.isEmpty())
        return;
    const QString choice = list_->currentText();
    const quint32 start = server->RecNo();
    bool found = false;
    {
        BusyPointer busy;
        // Another field means another search, so it starts from the top even though the text has
        // not changed.
        if (choice != SSEARCHTARGET)
            LFIRSTTIME = true;
        SSEARCHTARGET = choice;
        // Kept apart from CurrentOrderKey, which the inventory reports read.
        LevelsCurrentOrderKey = server->OrderKey();
        // A repeated search steps on by one first; otherwise it would stop on the item it has just
        // found.
        if (LFIRSTTIME)
            server->GoTop();
        else
            server->Skip(1);
        found = MYLEVELSLOCATE(choice, target, *server);
    }
    if (found) {
        // Keeps the place the search started from, not the one it found. With the table on record
        // 12, a first find at 40 stores 12; the next, at 57, stores 40, and Find Previous then
        // goes back to 40.
        NLASTFIND = start;
        prev_->setEnabled(true);
    } else {
        // The failed search has run to the end of the table, so the user is returned to the item
        // they were on.
        server->GoTo(start);
        if (LFIRSTTIME) {
            showMessageBox(this, MessageIcon::Warning, MessageButtons::Ok, QStringLiteral("FIND"),
                           QStringLiteral("No items found with ") + choice +
                               QStringLiteral(" of ") + target);
        } else {
            MSG(QStringLiteral("No more matching items found."), QStringLiteral("END OF SEARCH"));
            LFIRSTTIME = false;
            // Once the matches are used up the dialog closes. After a first search without a match
            // it stays open, so the text or the field can be changed.
            accept();
            return;
        }
    }
    LFIRSTTIME = false;
}

void LEVELSFINDDIALOG::FINDPREVBUTTON()
{
    DBSERVER *server = table();
    // No record has the number 0, so it stands for no earlier place to return to.
    if (server && NLASTFIND > 0) {
        server->GoTo(NLASTFIND);
        // Just one place is remembered, so the button goes off until another successful find
        // stores a new one.
        prev_->setEnabled(false);
    }
}

void LEVELSFINDDIALOG::CANCELBUTTON()
{
    reject();
}
