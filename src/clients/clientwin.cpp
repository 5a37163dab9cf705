// The client window: frame, opening and closing, its own commands and the
// command table of its menu and toolbar.
#include "clients/clientwin.h"

#include "clients/clientbrowse.h"
#include "clients/clientpages.h"
#include "common/busypointer.h"
#include "common/clipboard.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/commands.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/menupath.h"
#include "controls/tablestatus.h"
#include "controls/tablewindow.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
#include "tables/locks.h"
#include "tables/reindex.h"
#include "xbase/dbf.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

// One menu entry: its menu path, caption, key text and key, operation, a
// separator after it, its status-bar text.
using MenuEntry = controls::MenuTableEntry;
// The operation is a plain string, so the compiler does not notice when a slot is renamed and its
// entry here is not. The shown key text and the real key are separate values too: a new shortcut
// has to be changed in both.
const MenuEntry Menu[] = {
    {"&File|&Print...", "&This Client", nullptr, {}, "CLIENTPRINTREC", false, nullptr},
    {"&File|&Print...", "&Client List", nullptr, {}, "CLIENTLIST", false, nullptr},
    {"&File|&Print...", "&Open Layaways", nullptr, {}, "CLIENTLAYAWAYS", false, nullptr},
    {"&File|&Print...", "&Reward Points", nullptr, {}, "REWARDS", false, nullptr},
    {"&File|&Print...", "&Active Repeating Charges", nullptr, {}, "REPEATING", false, nullptr},
    {"&File|&Print...", "&Envelope", nullptr, {}, "ENVELOPE", false, nullptr},
    {"&File|&Print...", "&Mailing Labels", nullptr, {}, "A5160", false, nullptr},
    {"&File|&Print...", "&Shipping Labels", nullptr, {}, "A5163", false, nullptr},
    {"&File", "P&rint Setup...", nullptr, {}, "FILEPRINTERSETUP", true, "Setup printer options"},
    {"&File", "E&xit", "F12", Qt::Key_F12, "WINCLOSE", false, "Close client window"},
    {"&Edit", "&Add Client", "CTRL+Insert", Qt::CTRL | Qt::Key_Insert, "CLIENTAPPEND", false,
     "Insert a new address"},
    {"&Edit", "&Find Client", "F3", Qt::Key_F3, "CLIENTFIND", true, "Find an address"},
    {"&Edit", "&Delete Client", "CTRL+Delete", Qt::CTRL | Qt::Key_Delete, "EDITDELETE", false,
     "Delete this address"},
    {"&Edit",
     "Delete Flagged &Clients",
     nullptr,
     {},
     "TOOLSDELETE",
     false,
     "Delete all  flagged clients"},
    {"&Edit", "&Undelete Clients", nullptr, {}, "EDITUNDELETE", false, nullptr},
    {"&Edit",
     "U&nflag Down",
     nullptr,
     {},
     "UNFLAGDOWN",
     true,
     "Unflag all clients below the current one"},
    {"&Edit", "Copy &To Clipboard", "F4", Qt::Key_F4, "GETADDRESSTEXT", true, nullptr},
    {"&Edit|&Go To...", "&Top", "CTRL+Home", Qt::CTRL | Qt::Key_Home, "CLIENTGOTOP", false,
     "Go to the first address"},
    {"&Edit|&Go To...", "&Bottom", "CTRL+End", Qt::CTRL | Qt::Key_End, "CLIENTGOBOTTOM", false,
     "Go to last address"},
    {"&View", "&All Clients", nullptr, {}, "VIEWALL", false, "See all the clients in the list"},
    {"&View", "&Flagged Clients", nullptr, {}, "VIEWMARKED", true, "See only the flagged clients"},
    {"&View", "&Sort", nullptr, {}, "VIEWSORT", false, "Sort the client database"},
    {"&View",
     "&Get Info",
     nullptr,
     {},
     "VIEWGETINFO",
     false,
     "Get client file status and information"},
    {"&View", "&Open In MS-Excel", nullptr, {}, "GETEXCEL", false, nullptr},
    {"&Tools", "&Set Flags", nullptr, {}, "FLAGCLIENTS", false, "Mark all the clients in the list"},
    {"&Tools",
     "&Duplicate Check",
     nullptr,
     {},
     "TOOLSDUPLICATE",
     false,
     "Check for duplicate names and customer numbers "},
    {"&Tools",
     "&Import Clients",
     nullptr,
     {},
     "FILEIMPORT",
     false,
     "Import client records from a comma-delimited data file"},
    {"&Tools",
     "&Export Clients",
     nullptr,
     {},
     "FILEEXPORT",
     false,
     "Export clients to a comma-delimited file"},
    {"&Tools", "&Reindex", nullptr, {}, "REINDEX", false, "Rebuild the client index files"},
    {"&Help", "&Client Database Help", nullptr, {}, "GETHELP", false, nullptr},
    {"&Help", "&User Guide (PDF)", nullptr, {}, "ONLINEMANUAL", false, nullptr},
};

// The toolbar: caption, tip, the operation of its menu entry, the picture,
// a separator before it.
using ToolEntry = controls::ToolTableEntry;
// Each operation here also stands in Menu, because the buttons are built from the commands made
// for the menu. Taking an entry out of Menu therefore affects its button as well.
const ToolEntry Tools[] = {
    {"Close", nullptr, "WINCLOSE", QStyle::SP_DialogCloseButton, false},
    {"Print", "Print", "CLIENTPRINTREC", QStyle::SP_FileDialogDetailedView, true},
    {"Find", "Search for a client", "CLIENTFIND", QStyle::SP_FileDialogContentsView, true},
    {"New", "Add a new client", "CLIENTAPPEND", QStyle::SP_FileDialogNewFolder, true},
    {"Flags", "Flag client records", "FLAGCLIENTS", QStyle::SP_DialogApplyButton, true},
    {"Sort", "Sort the client list", "VIEWSORT", QStyle::SP_FileDialogInfoView, true},
    {"Del", "Delete the current client record", "EDITDELETE", QStyle::SP_TrashIcon, true},
    {"Top", "Go to first client", "CLIENTGOTOP", QStyle::SP_ArrowUp, true},
    {"Bott", "Go to last client", "CLIENTGOBOTTOM", QStyle::SP_ArrowDown, false},
    {"Help", "Help", "GETHELP", QStyle::SP_DialogHelpButton, true},
};

// Reads from the record the table stands on. Character fields are padded with blanks, so callers
// can use isEmpty() on the trimmed result as their test for a blank field.
QString trimmedField(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toString().trimmed();
}

// The name of the order whose key is `key`, as Get Info shows it.
QString sortName(const QString &key)
{
    const QString upper = key.toUpper();
    // The first word found in the key wins, so the sequence matters. "UPPER(STATE+CITY)" contains
    // none of the first four words and gives "State"; a key holding both LNAME and COMPANY would
    // give "Last Name".
    const std::pair<const char *, const char *> names[] = {
        {"LNAME", "Last Name"},     {"COMPANY", "Company"}, {"CUSTNO", "Customer No."},
        {"ZIP", "Zip Code"},        {"STATE", "State"},     {"PURCHASE", "Last Purchase"},
        {"EMAIL", "Email Address"},
    };
    for (const auto &[word, name] : names)
        if (upper.contains(QLatin1String(word)))
            return QString::fromLatin1(name);
    // A key with none of these words is shown as it is, in its own upper and lower case.
    return key;
}

} // namespace

QString clientAddressText(const DBSERVER &t)
{
    const QString crlf = QStringLiteral("\r\n");
    // The name line is written even when both names are blank; it then holds just the joining
    // blank.
    QString text = trimmedField(t, "FNAME") + QLatin1Char(' ') + trimmedField(t, "LNAME") + crlf;
    for (const char *name : {"COMPANY", "ADDR1", "ADDR2"})
        if (const QString value = trimmedField(t, name); !value.isEmpty())
            text += value + crlf;
    // City, state and zip share one line, with two blanks after each part that is there: "Austin",
    // "TX" and "78701" give "Austin  TX  78701". Without a city the line starts at the state.
    if (const QString city = trimmedField(t, "CITY"); !city.isEmpty())
        text += city + QStringLiteral("  ");
    if (const QString state = trimmedField(t, "STATE"); !state.isEmpty())
        text += state + QStringLiteral("  ");
    text += trimmedField(t, "ZIP");
    // The zip line is still open here, so the line break goes before each value, not after it as
    // above. The break added on return closes whichever line came last.
    for (const char *name : {"COUNTRY", "WORKPHONE", "EMAIL"})
        if (const QString value = trimmedField(t, name); !value.isEmpty())
            text += crlf + value;
    return text + crlf;
}

CLIENTWIN::CLIENTWIN(QWidget *owner, DBSERVER *clients)
    : QMainWindow(owner, Qt::Widget), clients_(clients ? clients : new CLIENTSERVER())
{
    setObjectName(QStringLiteral("CLIENTWIN"));
    setAttribute(Qt::WA_DeleteOnClose);
    // As a child of the window the table object outlives the destructor's body, so CLOSE can still
    // use it from there; Qt deletes it afterwards.
    clients_->setParent(this);
    // A failed opening is only recorded. The caller has to ask opened() before it shows the
    // window.
    opened_ = open();
}

CLIENTWIN::~CLIENTWIN()
{
    // Covers a window deleted without a close event, for example together with its owner. After a
    // normal close closed_ is already set and nothing runs twice.
    if (!closed_)
        CLOSE();
}

bool CLIENTWIN::open()
{
    tabs_ = controls::buildTabbedFrame(this, QStringLiteral("CLIENTWINDOWCLASS"),
                                       QStringLiteral("CLIENTWINDOWCLASS"),
                                       QStringLiteral("CUSTOMERTABS"), QMargins());
    // The tab control stands 2 units in from the frame's left edge and 1
    // from its top and bottom, flush with its right edge.
    if (QWidget *frame = tabs_->parentWidget(); frame && frame->layout()) {
        // Dialog units depend on the font, so the margins are worked out from the frame's own font
        // rather than given in pixels.
        const QSize unit = controls::DialogUnits::of(frame->font()).toPixels(QSize(2, 1));
        frame->layout()->setContentsMargins(unit.width(), unit.height(), 0, unit.height());
    }

    BusyPointer busy;
    buildMenu();
    buildToolBar();
    setWindowTitle(QStringLiteral("CLIENTS"));
    // A table counts as a client file when it is in use and its field 1 is called FNAME; no other
    // field is looked at.
    if (!clients_ || !clients_->Used() || clients_->FieldName(1) != QLatin1String("FNAME")) {
        // The normal pointer comes back before the message waits for the user.
        busy.done();
        MSG(ProgramFolder.toUpper() + QStringLiteral("CLIENT.DBF is not a valid client file."),
            QStringLiteral("FILE ERROR"));
        if (clients_) {
            clients_->Close();
            // The guarded pointer turns null by itself, so OCLIENT() then returns null.
            delete clients_.data();
        }
        // Makes CLOSE do nothing for this window, whose table is gone and whose pages were not
        // made.
        closed_ = true;
        return false;
    }
    NCLIENTORDER = 1;
    // Order and position are set before the pages exist, so they start out on the first client by
    // last name.
    clients_->SetOrder(1);
    clients_->GoTop();

    browse_ = new CL_BROWSETAB(tabs_, clients_);
    tabs_->addTab(browse_, QStringLiteral("Browse"));
    detail_ = new CLIENTTAB(tabs_);
    tabs_->addTab(detail_, QStringLiteral("Detail"));
    history_ = new HISTORYTAB(tabs_);
    tabs_->addTab(history_, QStringLiteral("History"));
    options_ = new OPTIONSTAB(tabs_);
    tabs_->addTab(options_, QStringLiteral("Options"));
    detail_->Use(clients_);
    history_->Use(clients_);
    options_->Use(clients_);
    // After the pages, so that the Detail page has written the new client
    // when it is let go.
    connect(clients_, &DBSERVER::notice, this,
            [this](int code, const QVariant &) { letGoOfAddedClient(code); });
    // GoTop above ran before this page was made, so the page could not hear of that move; it is
    // told by hand.
    options_->NOTIFY(DBSERVER::NoticeRecordChange, QVariant());
    tabs_->setCurrentIndex(0);
    controls::styleWindowTabs(tabs_);
    busy.done();
    WINCENTER(this);
    // Qt hides a visible window when its flags change, so these calls belong here, before the
    // first show.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    return true;
}

void CLIENTWIN::buildMenu()
{
    QHash<QString, QMenu *> menus;
    commands_ = controls::buildMenuTable(this, Menu, menus);
    // The menus are looked up by their path with the ampersand. If the path in the table changes,
    // the lookup gives null and the status text is left out.
    if (QMenu *edit = menus.value(QStringLiteral("&Edit")))
        edit->menuAction()->setStatusTip(QStringLiteral("Edit information"));
}

void CLIENTWIN::buildToolBar()
{
    // Needs the commands_ that buildMenu filled, so open() has to call buildMenu first.
    controls::buildToolBarTable(this, Tools, commands_);
}

void CLIENTWIN::refreshGrid()
{
    // There is no Browse page when open() refused the table.
    if (browse_)
        browse_->refresh();
}

void CLIENTWIN::WINCLOSE()
{
    // The columns are saved before close(), since CLOSE releases the grid's model. The window's
    // own close button goes straight to closeEvent and skips this step.
    if (browse_)
        MYSAVECOLUMNS(QStringLiteral("CLIENTWIN"), *browse_->BROWSER());
    close();
}

void CLIENTWIN::closeEvent(QCloseEvent *event)
{
    CLOSE();
    QMainWindow::closeEvent(event);
}

void CLIENTWIN::CLOSE()
{
    if (closed_)
        return;
    // Set before any work, so that a second call arriving while this one is still running returns
    // at once.
    closed_ = true;
    BusyPointer busy;
    if (!clients_)
        return;
    DBSERVER &t = *clients_;
    // A pending edit is written first.
    t.GoTop();
    t.Skip(0);
    t.Commit();
    // What is stored is NCLIENTORDER, not the order the table has at this moment. Without a
    // settings file the step is skipped.
    if (SettingsIni)
        SettingsIni->WRITESECTION(QStringLiteral("CLIENTS"),
                                  {{QStringLiteral("Sort Order"), QString::number(NCLIENTORDER)}});
    // A client added and left without a name or company sorts first in the
    // name orders: it is removed. Only the first record is looked at.
    if (t.RecCount() > 1) {
        // A table with a single record is left alone, even if that record is blank.
        t.GoTop();
        if (!t.EOF_() && trimmedField(t, "FNAME").isEmpty() && trimmedField(t, "LNAME").isEmpty() &&
            trimmedField(t, "COMPANY").isEmpty()) {
            busy.done();
            // When the lock is refused the blank client simply stays. Delete only marks the
            // record; it leaves the file at the next pack. The commit comes before the unlock, so
            // other stations cannot lock the record before the mark is written.
            if (RECLOCK(this, t, 5)) {
                t.Delete();
                t.Commit();
                t.Unlock(t.RecNo());
            }
        }
        t.Commit();
    }
    // The grid's model works on this table, so it lets go before the index and the file are
    // closed.
    if (browse_ && browse_->model())
        browse_->model()->Release();
    t.ClearIndex();
    COMMITALLTABLES();
    t.Skip(0);
    t.Commit();
    t.Close();
}

void CLIENTWIN::VIEWALL()
{
    BusyPointer busy;
    clients_->ClearFilter();
    // The window does not return to the client it was on; a caller that wants that has to remember
    // the record number and go back itself.
    clients_->GoTop();
    refreshGrid();
}

void CLIENTWIN::VIEWMARKED()
{
    BusyPointer busy;
    clients_->SetFilter(QStringLiteral("PR"));
    // The current client may be unflagged and so outside the new view; going to the top lands on
    // the first flagged one.
    clients_->GoTop();
    refreshGrid();
}

void CLIENTWIN::CLIENTGOTOP()
{
    BusyPointer busy;
    // First in the current order and view, which need not be record 1.
    clients_->GoTop();
    refreshGrid();
}

void CLIENTWIN::CLIENTGOBOTTOM()
{
    BusyPointer busy;
    clients_->GoBottom();
    refreshGrid();
}

void CLIENTWIN::CLIENTFIND()
{
    // The pick list works on this same table and may change its order, so the order is put back
    // afterwards.
    const int order = clients_->OrderNumber();
    // The pick list answers through these two globals. They are emptied first so that an old
    // answer is not taken for a new one, and again at the end so that the next dialog does not
    // find this one.
    DialogText.clear();
    DialogNumber = 0;
    if (controls::windowAvailable(QStringLiteral("CLIENTPICKLIST"), QStringLiteral("Find Client")))
        controls::openWindow(QStringLiteral("CLIENTPICKLIST"), this,
                             ClientPickListArgs{clients_, true, clients_->RecNo()});
    clients_->SetOrder(order);
    // Record numbers start at 1, so 0 means nothing was chosen. The number is read right after
    // openWindow, which relies on that call returning only when the pick list is closed.
    if (DialogNumber != 0)
        clients_->GoTo(quint32(DialogNumber));
    refreshGrid();
    DialogText.clear();
    DialogNumber = 0;
}

QString CLIENTWIN::GETADDRESSTEXT()
{
    const QString text = clientAddressText(*clients_);
    service<Clipboard>().setText(text);
    return text;
}

void CLIENTWIN::VIEWGETINFO()
{
    DBSERVER &t = *clients_;
    // The texts are matched by position, so their sequence must stay. "PR" is the same flag
    // expression that VIEWMARKED filters on.
    controls::showTableStatus(t, {QStringLiteral("Current List : ") + t.FileSpec(),
                                  QStringLiteral("Total Clients : "), QStringLiteral("PR"),
                                  sortName(t.OrderKey()),
                                  QStringLiteral("Current Position : Client ")});
}

void CLIENTWIN::VIEWSORT()
{
    if (controls::windowAvailable(QStringLiteral("CLIENTSORTDIALOG"), QStringLiteral("Sort")))
        controls::openWindow(QStringLiteral("CLIENTSORTDIALOG"), this, TableWindowArgs{clients_});
    refreshGrid();
    // Read from the table, not from the dialog, so it is right after Cancel too. Choosing "Client
    // Type" gives 9, and CLOSE later writes "9".
    NCLIENTORDER = clients_->OrderNumber();
}

bool CLIENTWIN::REINDEX()
{
    DBSERVER &t = *clients_;
    if (!FILELOCK(this, t, 10))
        return false;
    STATBAR(QStringLiteral("Rebuilding index files..."));
    BusyPointer busy;
    // The pages must not follow the record moves of the pack and rebuild, while record numbers and
    // orders are changing.
    t.SuspendNotification();
    t.ClearIndex();
    // The pack needs the file to itself: while another station or window
    // has the clients open, the deleted clients stay hidden and the flag
    // stays raised, so that the rebuild at shutdown packs them.
    if (t.PackAlone())
        RebuildFlags[RebuildClients] = false;
    t.ClearStatus();
    const QString index = tableIndexPath(StoreTable::Clients);
    CLIENTREINDEX(t, index);
    t.Skip(0);
    // Attaches the index file when the rebuild left no order open; otherwise SetOrder below would
    // have nothing to select.
    if (t.OrderCount() == 0)
        t.SetIndex(index);
    // The list comes back sorted by last name, whatever order was chosen before.
    t.SetOrder(1);
    // Written before the lock is given up, so other stations do not get in between.
    t.Commit();
    t.Unlock();
    // Notices are on again before GoTop, so that the pages hear of this move and show the new
    // position. The result is true even when the pack was not possible, as the index was rebuilt
    // all the same.
    t.ResetNotification();
    t.GoTop();
    refreshGrid();
    return true;
}

void CLIENTWIN::GETEXCEL()
{
    // Only the file's path is handed over, so the window's filter and order play no part in what
    // is opened.
    LOADEXCEL(clients_->FileSpec());
}

void CLIENTWIN::GETHELP()
{
    TVHELP(this, QStringLiteral("Client Database"));
}

void CLIENTWIN::ONLINEMANUAL()
{
    // The owner's own command is used when it has one. Otherwise windowAvailable is called just
    // for its message that the window is not available, and its result is not needed.
    if (QWidget *owner = controls::ownerOf(this);
        owner && controls::hasOperation(owner, QStringLiteral("ONLINEMANUAL")))
        QMetaObject::invokeMethod(owner, "ONLINEMANUAL");
    else
        controls::windowAvailable(QStringLiteral("ONLINEMANUAL"), QStringLiteral("User Guide"));
}
