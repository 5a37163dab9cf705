// The itemized sales-log window: opening the station's own log or a received
// copy, the grid and its saved layout, the menu, and the commands that delete
// lines, clear the flags and print the log. The void is in voidpastsale.cpp.
#include "register/saleslog/saleslogwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <algorithm>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/menupath.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "register/drawer/cutoffdate.h"
#include "register/sale/pos.h"
#include "register/saleslog/salesreportargs.h"
#include "register/saleslog/voidpastsale.h"
#include "reports/mygetdates.h"
#include "reports/printouts.h"
#include "tables/auditlog.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{

const QString kLayoutKey = QStringLiteral("SALESLOG");
// Pixels left free beside a whole stock code in its column.
constexpr int kCodeColumnSlack = 6;

struct MenuEntry {
    int id;
    const char *menu; // popup path, '|' between levels
    const char *caption;
    const char *operation;
    QKeyCombination key;
    const char *keyText;
    const char *status;
    bool separatorAfter = false;
};

constexpr QKeyCombination kNoKey{};

const MenuEntry kMenu[] = {
    {17835, "&File|&Delete", "&Current Line", "DELETELINE", Qt::Key_F6, "F6",
     "Delete the current line in the log"},
    {17836, "&File|&Delete", "&Flagged Entries", "DELETEFLAGGED", Qt::Key_F7, "F7",
     "Delete only the flagged entries"},
    {17837, "&File|&Delete", "&Old Entries", "DELETEOLD", Qt::Key_F8, "F8", ""},
    {17838, "&File|&Delete", "&Delete All ", "LOGCLEAR", Qt::Key_F9, "F9",
     "Erase the contents of this sales log"},
    {17839, "&File", "&Void Transaction", "VOIDSALE", Qt::Key_F2, "F2",
     "Void the current transaction"},
    {17840, "&File", "&Clear Flags", "UNMARKALL", Qt::Key_F3, "F3",
     "Unmark all entries in the itemized sales log", true},
    {17843, "&File|&Print", "Re-Print Receipt", "REPRINT", Qt::Key_F10, "F10", ""},
    {17844, "&File|&Print", "&Itemized Daily Sales", "XREPORTVIEW", Qt::Key_F4, "F4", ""},
    {17845, "&File|&Print", "Sales By &Department / Taxes", "DEPTREPORTVIEW", Qt::Key_F5, "F5", ""},
    {17846, "&File|&Print", "Sales By &Supplier", "SUPPLIERREPORTVIEW", kNoKey, "", ""},
    {17847, "&File|&Print", "Sales By &Customer", "CUSTREPORTVIEW", kNoKey, "", ""},
    {17848, "&File|&Print", "Sales By S&taff", "CLERKREPORTVIEW", kNoKey, "", ""},
    {17849, "&File|&Print", "Sales By &Region", "REGIONREPORTVIEW", kNoKey, "", ""},
    {17851, "&File|&Print|Print Sales &Log", "&Flagged Entries", "LOGPRINTMARKED", kNoKey, "",
     "Print the flagged entries in the itemized sales log"},
    {17852, "&File|&Print|Print Sales &Log", "&All Entries", "LOGPRINTALL", kNoKey, "",
     "Print the contents of this sales log"},
    {17853, "&File|&Print|Print Sales &Log", "Date &Range", "LOGPRINTDATES", kNoKey, "",
     "Print the entries between a range of dates"},
    {17854, "&File", "Printe&r Setup", "FILEPRINTERSETUP", kNoKey, "",
     "Select a printer and settings"},
    {17855, "&File", "&Open In MS-Excel", "GETEXCEL", kNoKey, "", ""},
    {17856, "&File", "E&xit", "LOGEXIT", Qt::Key_F12, "F12", "Close the itemized sales log"},
    {17859, "&Help", "&Help", "HB_SALESLOG", Qt::ALT | Qt::Key_F1, "Alt+F1", "Help system"},
};

// A received file's name must be a bare name: a folder part could make the
// window open (and write into) a file outside the folder it was received
// into.
bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           platform::lastSeparator(name) < 0;
}

QString trimmedField(const DBSERVER &log, const char *field)
{
    return trimBlanks(log.FieldGet(QString::fromLatin1(field)).toString());
}

QString amountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

} // namespace

QList<SalesLogColumn> salesLogDefaultColumns()
{
    return {
        {"PRTFLAG", 40, "FLAG"},
        {"SALEDATE", 80, "DATE"},
        {"SALESTIME", 50, "TIME"},
        {"STAFF", 50, "STAFF"},
        {"INVNO", 80, "INVOICE #"},
        {"PLU", 80, "CODE"},
        {"PROD", 200, "ITEM"},
        {"QTY", 80, "QTY SOLD"},
        {"PRICE", 90, "PRICE"},
        {"DISCOUNT", 90, "DISCOUNT"},
        {"TOTAL", 90, "TOTAL"},
        {"SALESTATUS", 100, "STATUS"},
        {"MOP", 100, "PAID BY"},
        {"AUTHCODE", 100, "CARD AUTH"},
        {"COGS", 80, "COGS"},
        {"TAX1NAME", 100, "TAX 1 TYPE"},
        {"TAX1", 80, "TAX 1 AMT"},
        {"TAX2NAME", 100, "TAX 2 TYPE"},
        {"TAX2", 80, "TAX 2 AMT"},
        {"DEPT", 100, "DEPARTMENT"},
        {"CLIENT", 100, "CLIENT"},
        {"CITY", 80, "CITY"},
        {"STATE", 80, "STATE/PROV"},
        {"SUPPLIER", 100, "SUPPLIER"},
        {"RECORDNO", 200, "CARD RECORD NO"},
        {"PROCESSDAT", 200, "CARD PROCESS DATA"},
        {"ACQREFDAT", 200, "CARD REF DATA"},
    };
}

ITEMSALESLOG::ITEMSALESLOG(QWidget *owner, int, DBSERVER *table, POS *pos)
    : QMainWindow(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      attached_(table), register_(pos)
{
    setObjectName(QStringLiteral("ITEMSALESLOG"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Itemized Sales Log"));
    // The grid is the window's one control: a main window's central widget
    // takes the place a dialog resource would give its placeholder.
    ODCBBROWSER1 = new DBBROWSER(this);
    ODCBBROWSER1->setObjectName(QStringLiteral("ODCBBROWSER1"));
    setCentralWidget(ODCBBROWSER1);
    buildMenu();
    LCOLUMNSAVE = true;
    if (!openLog()) {
        OSALESLOG.reset();
        return;
    }
    buildColumns();
    OSALESLOG->GoBottom();
    ODCBBROWSER1->gridModel()->setOwnerWindow(this);
    ODCBBROWSER1->gridModel()->setLockTimeout(5);
    // The log opens on its newest line: the grid reads the last page first
    // and the older lines as the user goes up to them.
    ODCBBROWSER1->gridModel()->setReadFromBottom(true);
    ODCBBROWSER1->Use(OSALESLOG.get());
    applyWidths();
    // The log opens large enough to read its lines, within a 1024x768
    // screen, in the middle of the screen.
    resize(980, 640);
    WINCENTER(this);
    RESETBROWSERSIZE();
    ODCBBROWSER1->setFocus();
}

ITEMSALESLOG::~ITEMSALESLOG()
{
    if (ODCBBROWSER1)
        ODCBBROWSER1->gridModel()->Release();
    if (OSALESLOG) {
        OSALESLOG->Commit();
        OSALESLOG->Close();
    }
}

bool ITEMSALESLOG::openLog()
{
    QString path;
    const bool received = !register_;
    if (received) {
        // A received copy: the bare name the FTP window left, in the folder
        // the file was received into; never the data folder.
        const QString name = DialogText.trimmed();
        if (!name.toUpper().contains(QLatin1String("SALES")) || !isBareFileName(name)) {
            MSG_INFO(QStringLiteral("Itemized sales log not available at this time."),
                     QStringLiteral("FILE BUSY"));
            return false;
        }
        path = platform::findFile(QDir::current().absoluteFilePath(name));
    } else {
        path = platform::findFile(tablePath(StoreTable::SalesLog));
    }
    if (!path.isEmpty())
        OSALESLOG = std::make_unique<DBSERVER>(path, true, false);
    if (!OSALESLOG || !OSALESLOG->Used() ||
        !OSALESLOG->SetFilter(QStringLiteral(" !empty(_FIELD->STAFF)"))) {
        MSG_INFO(QStringLiteral("Itemized sales log not available at this time."),
                 QStringLiteral("FILE BUSY"));
        return false;
    }
    SLOCATIONCODE = OSALESLOG->FileSpec();
    SLOCATIONSTATION.clear();
    if (received) {
        SLOCATIONSTATION = SLOCATIONCODE.mid(SLOCATIONCODE.size() - 7, 3);
        SLOCATIONCODE = SLOCATIONCODE.right(3);
        if (QAction *voidItem = command(17839)) {
            commands_.removeAll(voidItem);
            delete voidItem;
        }
        setWindowTitle(QStringLiteral("SALES LOG FOR LOCATION ") + SLOCATIONCODE +
                       QStringLiteral(" STATION: ") + SLOCATIONSTATION);
    }
    return true;
}

void ITEMSALESLOG::buildColumns()
{
    QList<SalesLogColumn> &layout = layout_;
    layout.clear();
    const QList<QStringList> stored = MYGETCOLUMNS(kLayoutKey);
    if (stored.size() == 27) {
        for (const QStringList &row : stored)
            layout.append({row.value(0).trimmed().toUpper(), int(VAL(row.value(1))), row.value(2)});
    } else {
        layout = salesLogDefaultColumns();
        // The stock-code and item columns show their values whole in the
        // grid's font: the code as wide as its field holds digits, the item
        // (description and size) as wide as its field holds letters.
        const QFontMetrics metrics = ODCBBROWSER1->fontMetrics();
        const int margins = 2 * (ODCBBROWSER1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                                    nullptr, ODCBBROWSER1) +
                                 1) +
                            kCodeColumnSlack;
        const auto fieldLength = [this](const char *name, int fallback) {
            const int at = OSALESLOG->FieldPos(QLatin1String(name));
            return at > 0 ? OSALESLOG->FieldLen(at) : fallback;
        };
        const int codeWidth =
            metrics.horizontalAdvance(QString(fieldLength("PLU", 16), QLatin1Char('0'))) + margins;
        const int itemWidth = metrics.averageCharWidth() * fieldLength("PROD", 37) + margins;
        for (SalesLogColumn &entry : layout) {
            if (entry.field == QLatin1String("PLU"))
                entry.width = std::max(entry.width, codeWidth);
            else if (entry.field == QLatin1String("PROD"))
                entry.width = std::max(entry.width, itemWidth);
        }
    }
    // A line is one row of text: an item's description and size are never
    // broken over two lines.
    ODCBBROWSER1->setWordWrap(false);
    QHeaderView *header = ODCBBROWSER1->horizontalHeader();
    header->setSectionsMovable(true);
    header->setMinimumSectionSize(8);
    ODCBBROWSER1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: black; background-color: #c0d8f0; }"));
    // The columns go into the grid together: the grid lays itself out once.
    QList<DATACOLUMN *> columns;
    for (const SalesLogColumn &entry : layout) {
        // A stored field the log does not have shows no column.
        if (OSALESLOG->FieldPos(entry.field) == 0)
            continue;
        auto *column = new DATACOLUMN(entry.field, 10, entry.caption);
        if (entry.field == QLatin1String("PRTFLAG")) {
            column->Background = QBrush(QColor(255, 255, 192));
            column->LOGICDRAWFUNCTION();
        } else {
            column->ReadOnly = true;
        }
        columns.append(column);
    }
    ODCBBROWSER1->ADDCOLUMN(columns);
}

void ITEMSALESLOG::applyWidths()
{
    // The widths are pixels.
    QHeaderView *header = ODCBBROWSER1->horizontalHeader();
    const QList<DATACOLUMN *> columns = ODCBBROWSER1->Columns();
    for (int i = 0; i < columns.size(); ++i) {
        int width = 0;
        for (const SalesLogColumn &entry : layout_)
            if (entry.field == columns.at(i)->Name)
                width = entry.width;
        if (columns.at(i)->Name == QLatin1String("PRTFLAG")) {
            // 35 wide, or as its caption needs in the header's bold face.
            QFont bold = header->font();
            bold.setBold(true);
            width = std::max(35, QFontMetrics(bold).horizontalAdvance(columns.at(i)->Caption) + 8);
        }
        header->resizeSection(i, width);
    }
}

void ITEMSALESLOG::buildMenu()
{
    QHash<QString, QMenu *> popups;
    auto popupFor = [&](const QString &path) {
        return controls::menuAtPath(
            menuBar(), popups, path, [this](const QString &made, QMenu *menu) {
                if (made == QLatin1String("&File"))
                    controls::listOpenWindows(menuBar()->addMenu(QStringLiteral("Window")), this);
                else if (made == QLatin1String("&File|&Delete"))
                    menu->menuAction()->setStatusTip(
                        QStringLiteral("Delete the current line in the log"));
            });
    };
    for (const MenuEntry &entry : kMenu) {
        const QString operation = QString::fromLatin1(entry.operation);
        QAction *action = controls::menuTableAction(this, entry.caption, entry.operation, entry.key,
                                                    entry.keyText, entry.status);
        action->setData(entry.id);
        const QString caption = action->text();
        connect(action, &QAction::triggered, this, [this, operation, caption] {
            // A command the window has no operation for goes to its owner
            // (Printer Setup); one nobody carries out says so once.
            if (!controls::runCommand(this, operation))
                controls::windowAvailable(
                    operation,
                    caption.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).trimmed());
        });
        QMenu *menu = popupFor(QString::fromLatin1(entry.menu));
        menu->addAction(action);
        if (entry.separatorAfter)
            menu->addSeparator();
        commands_.append(action);
    }
}

QAction *ITEMSALESLOG::command(int id) const
{
    for (QAction *action : commands_)
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

void ITEMSALESLOG::RESETBROWSERSIZE()
{
    // The grid is the window's central widget and fills it: nothing assigns
    // margins or smallest sizes, so none are kept, nor the screen resolution
    // that would scale them.
    if (ODCBBROWSER1)
        ODCBBROWSER1->updateGeometry();
}

void ITEMSALESLOG::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    RESETBROWSERSIZE();
}

void ITEMSALESLOG::closeEvent(QCloseEvent *event)
{
    if (LCOLUMNSAVE && ODCBBROWSER1 && OSALESLOG)
        MYSAVECOLUMNS(kLayoutKey, *ODCBBROWSER1);
    event->accept();
}

void ITEMSALESLOG::LOGEXIT()
{
    close();
}

void ITEMSALESLOG::HB_SALESLOG()
{
    TVHELP(this, QStringLiteral("POS Sales Log"));
}

// ---------------------------------------------------------------------------
// The void

void ITEMSALESLOG::VOIDSALE()
{
    if (!OSALESLOG || !command(17839))
        return;
    VOIDPASTSALE(this, *OSALESLOG, register_.data());
    ODCBBROWSER1->gridModel()->refresh();
}

// ---------------------------------------------------------------------------
// Deleting lines and clearing the flags

void ITEMSALESLOG::lineWalk(double timeout, const std::function<bool(DBSERVER &)> &qualifies,
                            const std::function<void(DBSERVER &)> &change)
{
    DBSERVER &log = *OSALESLOG;
    log.SuspendNotification();
    for (log.GoTop(); !log.EOF_(); log.Skip(1)) {
        if (!qualifies(log))
            continue;
        // A line that cannot be locked is skipped; RECLOCK has asked.
        if (!RECLOCK(this, log, timeout))
            continue;
        const quint32 record = log.RecNo();
        change(log);
        log.Commit();
        log.Unlock(record);
    }
    log.Commit();
    log.ResetNotification();
}

void ITEMSALESLOG::DELETELINE()
{
    if (!OSALESLOG)
        return;
    if (AccessLevel < 4) {
        SORRY();
        return;
    }
    DBSERVER &log = *OSALESLOG;
    const quint32 remembered = log.RecNo();
    if (!MSG_YN(QStringLiteral("Delete the current entry in the Itemized Sales log?"),
                QStringLiteral("CONFIRM DELETION")))
        return;
    if (!log.EOF_() && RECLOCK(this, log, 5)) {
        WRITEAUDITENTRY(QStringLiteral("  DELETED SALES LOG TRANSACTION ") +
                        trimmedField(log, "INVNO") + QStringLiteral(" / ITEM ") +
                        trimmedField(log, "PLU") + QLatin1Char(' ') + trimmedField(log, "PROD") +
                        QStringLiteral(" FOR ") +
                        amountText(log.FieldGet(QStringLiteral("TOTAL")).toDouble()) +
                        QStringLiteral("\n\r\n\r"));
        RebuildFlags[RebuildSalesLog] = true;
        log.Delete();
        log.Commit();
        log.Unlock(remembered);
    }
    // Past the last record is the view's end too: the last line is shown.
    if (log.EOF_())
        log.GoBottom();
    else if (!log.GoTo(remembered + 1) || log.EOF_())
        log.GoBottom();
    log.Commit();
    ODCBBROWSER1->gridModel()->refresh();
}

void ITEMSALESLOG::DELETEFLAGGED()
{
    if (!OSALESLOG)
        return;
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!MSG_YN(QStringLiteral(
                    "All flagged entries in this log will be deleted. Do you want to proceed?"),
                QStringLiteral("WARNING")))
        return;
    BusyPointer busy;
    STATBAR(QStringLiteral("Deleting flagged entries in the itemized sales log..."));
    int count = 0;
    double sum = 0;
    lineWalk(
        5, [](DBSERVER &log) { return log.FieldGet(QStringLiteral("PRTFLAG")).toBool(); },
        [&](DBSERVER &log) {
            sum += log.FieldGet(QStringLiteral("TOTAL")).toDouble();
            log.Delete();
            RebuildFlags[RebuildSalesLog] = true;
            ++count;
        });
    WRITEAUDITENTRY(QStringLiteral("  DELETED ") + QString::number(count) +
                    QStringLiteral(" FLAGGED SALES LOG ENTRIES TOTALING ") + amountText(sum) +
                    QStringLiteral("\n\r\n\r"));
    OSALESLOG->GoTop();
    ODCBBROWSER1->gridModel()->refresh();
}

QWidget *ITEMSALESLOG::dialogOwner()
{
    return parentWidget() ? parentWidget()->window() : this;
}

void ITEMSALESLOG::DELETEOLD()
{
    if (!OSALESLOG)
        return;
    if (AccessLevel < 4) {
        SORRY();
        return;
    }
    if (!controls::windowAvailable(QStringLiteral("CUTOFFDATE"), QStringLiteral("Cut-Off Date")))
        return;
    ReportStartDate = QDate();
    controls::openWindow(QStringLiteral("CUTOFFDATE"), dialogOwner(), CutoffDateArgs{true});
    const QDate cutOff = ReportStartDate;
    if (!cutOff.isValid())
        return;
    const QString when = QLocale(QLocale::English).monthName(cutOff.month()) + QLatin1Char(' ') +
                         QString::number(cutOff.day()) + QStringLiteral(", ") +
                         QString::number(cutOff.year()) + QLatin1Char('.');
    if (!MSG_OC(QStringLiteral("You are about to delete all entries made before ") + when +
                    QStringLiteral("\r\rAre you sure you want to proceed?"),
                QStringLiteral("WARNING")))
        return;
    BusyPointer busy;
    STATBAR(QStringLiteral("Deleting old entries in the itemized sales log..."));
    lineWalk(
        10,
        [cutOff](DBSERVER &log) {
            // An empty date comes before every date, as dates compare.
            const QDate date = log.FieldGet(QStringLiteral("SALEDATE")).toDate();
            return !date.isValid() || date < cutOff;
        },
        [](DBSERVER &log) { log.Delete(); });
    WRITEAUDITENTRY(QStringLiteral("  DELETED ITEMIZED SALES LOG ENTRIES BEFORE  ") +
                    dateToText(cutOff) + QStringLiteral("\n\r\n\r"));
    OSALESLOG->Commit();
    // The pack needs the file to itself; while the register or another user
    // has it open the deleted lines stay hidden until the next rebuild.
    OSALESLOG->Pack();
    OSALESLOG->GoTop();
    ODCBBROWSER1->gridModel()->refresh();
}

void ITEMSALESLOG::LOGCLEAR()
{
    if (!OSALESLOG)
        return;
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!MSG_YN(
            QStringLiteral("All information in this log will be deleted. Do you want to proceed?"),
            QStringLiteral("WARNING")))
        return;
    BusyPointer busy;
    STATBAR(QStringLiteral("Clearing the itemized sales log..."));
    int count = 0;
    double sum = 0;
    lineWalk(
        5, [](DBSERVER &) { return true; },
        [&](DBSERVER &log) {
            sum += log.FieldGet(QStringLiteral("TOTAL")).toDouble();
            log.Delete();
            ++count;
            RebuildFlags[RebuildSalesLog] = true;
        });
    WRITEAUDITENTRY(QStringLiteral("  DELETED ") + QString::number(count) +
                    QStringLiteral(" SALES LOG ENTRIES TOTALING ") + amountText(sum) +
                    QStringLiteral("\n\r\n\r"));
    busy.done();
    LOGEXIT();
}

void ITEMSALESLOG::UNMARKALL()
{
    if (!OSALESLOG)
        return;
    BusyPointer busy;
    const quint32 remembered = OSALESLOG->RecNo();
    lineWalk(
        5, [](DBSERVER &) { return true; },
        [](DBSERVER &log) { log.FieldPut(QStringLiteral("PRTFLAG"), false); });
    OSALESLOG->GoTo(remembered);
    ODCBBROWSER1->gridModel()->refresh();
}

// ---------------------------------------------------------------------------
// Print-outs

void ITEMSALESLOG::printLog()
{
    OSALESLOG->Commit();
    const bool received = !SLOCATIONSTATION.isEmpty();
    const QString location = received ? SLOCATIONCODE : LocationCode;
    const QString station = received ? SLOCATIONSTATION : StationCode;
    LOGPRINT(this, *OSALESLOG, location, station);
}

// ---------------------------------------------------------------------------
// Reports

void ITEMSALESLOG::runReport(const QString &builder, const QString &caption, bool xReport)
{
    if (!OSALESLOG || !controls::windowAvailable(builder, caption))
        return;
    SalesReportArgs args;
    args.log = OSALESLOG.get();
    if (xReport && !SLOCATIONSTATION.isEmpty()) {
        // A received copy: the codes taken from its file name.
        args.station = SLOCATIONSTATION;
        args.location = SLOCATIONCODE;
    }
    controls::openWindow(builder, this, args);
    // The summaries leave their marks on the lines they counted, the log
    // without its filter and on its last line: the grid shows it so.
    ODCBBROWSER1->gridModel()->refresh();
}

void ITEMSALESLOG::XREPORTVIEW()
{
    runReport(QStringLiteral("XREPORTCREATE"), QStringLiteral("Itemized Daily Sales"), true);
}

void ITEMSALESLOG::DEPTREPORTVIEW()
{
    runReport(QStringLiteral("GETDEPTREPORT"), QStringLiteral("Sales By Department / Taxes"),
              false);
}

void ITEMSALESLOG::SUPPLIERREPORTVIEW()
{
    runReport(QStringLiteral("SUPPLIERREPORTCREATE"), QStringLiteral("Sales By Supplier"), false);
}

void ITEMSALESLOG::CUSTREPORTVIEW()
{
    runReport(QStringLiteral("CUSTREPORTCREATE"), QStringLiteral("Sales By Customer"), false);
}

void ITEMSALESLOG::CLERKREPORTVIEW()
{
    runReport(QStringLiteral("CLERKREPORTCREATE"), QStringLiteral("Sales By Staff"), false);
}

void ITEMSALESLOG::REGIONREPORTVIEW()
{
    runReport(QStringLiteral("REGIONREPORTCREATE"), QStringLiteral("Sales By Region"), false);
}

void ITEMSALESLOG::LOGPRINTMARKED()
{
    if (OSALESLOG)
        printLog();
}

void ITEMSALESLOG::markForPrint(const std::function<bool(DBSERVER &)> &marked)
{
    BusyPointer busy;
    const quint32 remembered = OSALESLOG->RecNo();
    lineWalk(
        5, [](DBSERVER &) { return true; },
        [&marked](DBSERVER &log) { log.FieldPut(QStringLiteral("PRTFLAG"), marked(log)); });
    OSALESLOG->GoTo(remembered);
    ODCBBROWSER1->gridModel()->refresh();
}

void ITEMSALESLOG::LOGPRINTALL()
{
    if (!OSALESLOG)
        return;
    // A line without a description is left out unless it is a void.
    markForPrint([](DBSERVER &log) {
        return !trimmedField(log, "PROD").isEmpty() ||
               trimmedField(log, "SALESTATUS").toUpper().contains(QLatin1String("VOID"));
    });
    printLog();
}

void ITEMSALESLOG::LOGPRINTDATES()
{
    if (!OSALESLOG)
        return;
    controls::openWindow(QStringLiteral("MYGETDATES"), dialogOwner());
    const QDate from = ReportStartDate;
    const QDate to = ReportEndDate;
    if (!from.isValid())
        return;
    if (!to.isValid() || from > to) {
        MSG_STOP(QStringLiteral("Sorry - no valid date range supplied."),
                 QStringLiteral("INVALID RANGE"));
        return;
    }
    STATBAR(QStringLiteral("Preparing to print..."));
    markForPrint([from, to](DBSERVER &log) {
        const QDate date = log.FieldGet(QStringLiteral("SALEDATE")).toDate();
        return !trimmedField(log, "PROD").isEmpty() &&
               !trimmedField(log, "SALESTATUS").toUpper().contains(QLatin1String("VOID")) &&
               date.isValid() && date >= from && date <= to;
    });
    printLog();
}

void ITEMSALESLOG::REPRINT()
{
    // Without a current line (the view's end) there is no sale's receipt to
    // show, which the user is told as of a receipt that is not kept.
    QString found;
    if (OSALESLOG && !OSALESLOG->EOF_()) {
        const QString invoice = trimmedField(*OSALESLOG, "INVNO");
        const QString number =
            invoice.contains(QLatin1Char('-')) ? invoice.section(QLatin1Char('-'), 1) : invoice;
        const QString file =
            QDir(ProgramFolder)
                .filePath(QStringLiteral("Reprint/") + QString::number(qint64(VAL(number))) +
                          QStringLiteral(".txt"));
        found = platform::findFile(file);
    }
    if (found.isEmpty()) {
        MSG_STOP(QStringLiteral("Sorry - that receipt is not available for reprint."),
                 QStringLiteral("FILE NOT FOUND"));
        return;
    }
    if (controls::windowAvailable(QStringLiteral("TRANSLOOKUP"),
                                  QStringLiteral("Re-Print Receipt")))
        controls::openWindow(QStringLiteral("TRANSLOOKUP"), this, ReceiptLookupArgs{found});
}

void ITEMSALESLOG::GETEXCEL()
{
    if (OSALESLOG)
        LOADEXCEL(OSALESLOG->FileSpec());
}

// ---------------------------------------------------------------------------
// Registration

void registerSalesLogWindows()
{
    // The received copy, opened by the main window.
    controls::registerWindow(QStringLiteral("ITEMSALESLOG"), [](QWidget *owner) -> QWidget * {
        auto *window = new ITEMSALESLOG(owner);
        if (!window->opened()) {
            delete window;
            return nullptr;
        }
        return window;
    });
    // The register's command: this station's own log, with the register
    // kept for the void's stock reversal.
    controls::registerWindow(QStringLiteral("ITEM_SALES_LOG"), [](QWidget *owner) -> QWidget * {
        auto *pos = qobject_cast<POS *>(owner);
        if (!pos)
            return nullptr;
        if (!pos->OSALESLOG || pos->OSALESLOG->RecCount() == 0) {
            MSG_STOP(QStringLiteral("Sorry - there's nothing in the itemized sales log."),
                     QStringLiteral("SALES LOG EMPTY"));
            return nullptr;
        }
        // The register shows the busy pointer while the log opens, and the
        // arrow again once it is open: left busy, it would show a register
        // that takes sales as busy.
        BusyPointer busy;
        auto *window = new ITEMSALESLOG(controls::ownerOf(pos), 0, pos->OSALESLOG, pos);
        busy.done();
        if (!window->opened()) {
            delete window;
            return nullptr;
        }
        return window;
    });
}
