/*
 * Shows a station's drawer-totals table in an editable grid window and prints, flags or deletes
 * its rows, with the register commands that open the window or print without it. The register
 * hands its table object to the window, which owns it from then on and closes it when destroyed,
 * while the register opens a new one for itself. Menu entries reach the window's slots by name.
 * Printing goes through the PRTFLAG column: flagDrawerPeriods writes it for a date range, then
 * EXITLOGPRINT commits the table and passes its file path to the report. Deletions lock first,
 * write an audit entry, set a rebuild flag and see that a blank period follows.
 */
#include "register/drawer/poshistory.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/menupath.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "reports/mygetdates.h"
#include "reports/printouts.h"
#include "tables/auditlog.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/drawertext.h"
#include "tables/locks.h"
#include "xbase/codepage.h"

namespace
{

// Names the saved column layout: closeEvent stores under this key and buildColumns reads it back,
// so both must keep using the same one.
const QString kLayoutKey = QStringLiteral("POSDRAWERTOTALS");

// This one table stands for the window's menu resource and its key table; an
// entry's key text follows its caption after a tab when the menu is built.
struct MenuEntry {
    // Path of the popup that holds the entry, its levels parted by a bar: "&File|&Print" is the
    // Print submenu inside File.
    const char *menu;
    const char *caption;
    // Name of the slot to run, passed as text to runCommand. The compiler does not tie it to the
    // slot, so renaming a slot means changing this table too.
    const char *operation;
    QKeyCombination key;
    const char *keyText;
    const char *status;
    bool separatorAfter = false;
    // A separator after the submenu before this entry.
    bool separatorBefore = false;
};
constexpr QKeyCombination kNoKey{};

// Entries are added in this order, so the order here is the order on screen. A popup is made when
// the first entry naming it comes up, which puts the Print submenu after "Open In MS-Excel" and
// before "Exit".
const MenuEntry kMenu[] = {
    {"&File", "&Unflag All", "UNMARKALL", Qt::Key_F5, "F5",
     "Unflag all entries in the exit totals log"},
    {"&File", "&Delete Line", "DELETELINE", Qt::Key_F6, "F6", "Delete this entry in the log"},
    {"&File", "Delete &All", "LOGCLEAR", kNoKey, "", "", true},
    {"&File", "Open In MS-Excel", "GETEXCEL", kNoKey, "", ""},
    {"&File|&Print", "Print &Flagged", "LOGPRINTMARKED", Qt::Key_F7, "F7",
     "Print the flagged entries in the itemized sales log"},
    {"&File|&Print", "&Cash Flow", "LOGPRINTDATES", Qt::Key_F8, "F8",
     "Print the entries between a range of dates"},
    {"&File|&Print", "&Tax Report", "LOGPRINTTAXES", Qt::Key_F9, "F9",
     "Print a peport of taxes collected and tax exempt sales"},
    {"&File", "&Exit", "LOGEXIT", Qt::Key_F12, "F12", "Close the log", false, true},
    {"&Help", "&Help", "HB_EXITTOTALS", Qt::ALT | Qt::Key_F1, "Alt+F1", "Help system"},
};

// A name made of blanks comes out empty, which is what lets the callers' isEmpty() tests fall back
// to the standard tax captions.
QString upperTrimmed(const QString &text)
{
    return text.trimmed().toUpper();
}

// Fixed notation with two decimals and a point whatever the system's locale: 1234.5 gives
// "1234.50", with no thousands separator.
QString amountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

// The station's currency file with every amount emptied.
void clearCurrencyFile()
{
    // With no currencies listed the file on disk is left untouched rather than replaced by an
    // empty one.
    if (CurrencyList.isEmpty())
        return;
    QString text;
    // The rows are taken by reference, so the amounts are emptied in the shared CurrencyList as
    // well as in the file. Short rows are padded to three fields first, because row[2] on a
    // shorter list would be out of range. A row "A", "1.35", "20" is written as "A,1.35," and a
    // line end.
    for (QStringList &row : CurrencyList) {
        while (row.size() < 3)
            row.append(QString());
        row[2].clear();
        text += row[0].trimmed() + QLatin1Char(',') + row[1].trimmed() + QLatin1Char(',') +
                QStringLiteral("\r\n");
    }
    const QString path = DataFolder + QStringLiteral("currency.") + StationCode;
    QFile::remove(path);
    const std::string bytes = xbase::utf8ToCp1252(text.toStdString());
    QFile file(path);
    // A file that cannot be opened counts as -1 bytes written, so the one comparison below catches
    // a failed open and a short write alike. The length compared is that of the converted text,
    // not of the QString.
    const qint64 written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                               ? file.write(bytes.data(), qint64(bytes.size()))
                               : -1;
    if (written < qint64(bytes.size()))
        MSG(file.errorString(), path);
}

} // namespace

// Builds the layout used when no complete one is stored. The number of columns matters:
// buildColumns accepts a stored layout only if it has 26 rows, so adding or removing a column here
// means changing that number as well.
QList<DrawerHistoryColumn> drawerHistoryDefaultColumns()
{
    // Comes before the tax and tender names are read; EXITLOGPRINT keeps the same order before it
    // reads TenderSlotNames.
    MOPINIT();
    // A tax named "Gst " heads its columns "GST" and "EXEMPT GST"; with a blank name they read
    // "TAX 1" and "EXEMPT TAX 1".
    const QString tax1 = upperTrimmed(SaleTax1Name);
    const QString tax2 = upperTrimmed(SaleTax2Name);
    QList<DrawerHistoryColumn> columns = {
        {"PRTFLAG", 40, "FLAG"},
        {"SALES_DATE", 80, "DATE"},
        {"SALES_TIME", 50, "TIME"},
        {"R_TOTAL", 80, "TOTAL"},
        {"R_COGS", 80, "COGS"},
        {"CUSCREDITS", 80, "CREDITS"},
        {"TAX1_GROSS", 80, tax1.isEmpty() ? QStringLiteral("TAX 1") : tax1},
        {"TAX2_GROSS", 80, tax2.isEmpty() ? QStringLiteral("TAX 2") : tax2},
        {"CH2_GROSS", 80, "ADD ON CHARGE"},
    };
    // The position in this array is the tender slot number, so the order must follow
    // TenderSlotNames: slot 0 captions R_CASH and slot 8 captions R_ACCOUNT. A slot without a name
    // gets an empty caption.
    static const char *const slotColumns[] = {"R_CASH", "R_VISA",     "R_MC",
                                              "R_AMEX", "R_DISCOVER", "R_STORECD",
                                              "R_OC",   "R_CHEQUE",   "R_ACCOUNT"};
    for (int slot = 0; slot < 9; ++slot)
        columns.append({slotColumns[slot], 80, TenderSlotNames.value(slot).toUpper()});
    columns.append({"R_LAYAWAY", 80, QStringLiteral("Layaway    ").toUpper()});
    columns.append(
        {"NOTAX1SALE", 80,
         tax1.isEmpty() ? QStringLiteral("EXEMPT TAX 1") : QStringLiteral("EXEMPT ") + tax1});
    columns.append(
        {"NOTAX2SALE", 80,
         tax2.isEmpty() ? QStringLiteral("EXEMPT TAX 2") : QStringLiteral("EXEMPT ") + tax2});
    columns.append({"NOTAXSALE", 80, "NON TAXABLE"});
    columns.append({"CUSTCOUNT", 80, "CUST COUNT"});
    columns.append({"AVGSALE", 80, "AVG SALE"});
    columns.append({"PAYOUT", 80, "CASH PAYOUT"});
    columns.append({"BOTLRETURN", 100, "BOTTLE RETURN"});
    return columns;
}

EXITLOGPRINT::EXITLOGPRINT(QWidget *owner, DBSERVER &totals, const QString &mode)
{
    // The report is given the path of the table, not this object, so flags and totals still
    // pending must be written out before it reads the file.
    totals.Commit();
    QString path;
    {
        HourglassPointer hourglass(owner);
        // Only the address is kept; the caller still owns the table and must keep it alive as long
        // as this object uses it.
        OSERVER = &totals;
        path = totals.FileSpec();
    }
    PrintoutRequest request;
    request.tables = {{QStringLiteral("Total001"), path, {}}};
    request.progressText = QStringLiteral("Printing in progress...");
    // The test is case sensitive and looks for the word anywhere in the mode. Any other mode, such
    // as the "RECEIPTS" used by the callers here, gives the cash-flow report.
    if (mode.contains(QLatin1String("TAXES"))) {
        request.form = QStringLiteral("EXITTAX.RPT");
        request.caption = QStringLiteral("Tax Log");
        request.outputFile = QStringLiteral("TAXLOG.DOC");
        request.previewTitle = QStringLiteral("Tax Log");
    } else {
        MOPINIT();
        request.form = QStringLiteral("EXIT.RPT");
        // Slot 0 becomes "pay1" and slot 7 becomes "pay8". The ninth slot, which captions the
        // R_ACCOUNT column in the grid, is not passed to the report.
        for (int slot = 0; slot < 8; ++slot)
            request.variables.append({QStringLiteral("pay") + QString::number(slot + 1),
                                      TenderSlotNames.value(slot).toUpper()});
        request.caption = QStringLiteral("POS Totals");
        request.outputFile = QStringLiteral("EXITLOG.DOC");
        request.previewTitle = QStringLiteral("POS Totals");
        request.option2 = 3;
        request.option3 = 2;
    }
    runPrintout(owner, request);
}

bool flagDrawerPeriods(QWidget *owner, DBSERVER &totals)
{
    // The range is asked over the main window, which owns the register and
    // the history window alike.
    QWidget *datesOwner = controls::ownerOf(owner);
    controls::openWindow(QStringLiteral("MYGETDATES"), datesOwner ? datesOwner : owner);
    // The dialog gives its answer through these two shared dates, so they are copied once it has
    // returned and the copies are used for the whole walk.
    const QDate from = ReportStartDate;
    const QDate to = ReportEndDate;
    // A missing start date is taken as a cancel and ends silently. A start date with no end date,
    // or with an earlier one such as 10 May to 5 May, is told to the user. In either case no row
    // has been touched yet.
    if (!from.isValid() || !to.isValid() || from > to) {
        // An empty date reads as the date format with blanks for its digits.
        if (from.isValid() && (!to.isValid() || from > to))
            MSG_STOP(QStringLiteral("Sorry - The start date ") + dateToTextOrBlank(from) +
                         QStringLiteral(" is later than end date ") + dateToTextOrBlank(to),
                     QStringLiteral("INVALID RANGE"));
        return false;
    }
    STATBAR(QStringLiteral("Preparing to print..."));
    BusyPointer busy;
    // The register passes the very table object it works with, so the walk must leave it on the
    // record where it stood.
    const quint32 remembered = totals.RecNo();
    totals.SuspendNotification();
    for (totals.GoTop(); !totals.EOF_(); totals.Skip()) {
        // The loop's Skip() still runs after continue, so a row locked elsewhere is passed over
        // and the walk goes on.
        if (!RECLOCK(owner, totals, 5))
            continue;
        const QDate date = totals.FieldGet(QStringLiteral("SALES_DATE")).toDate();
        // Both ends of the range count: 1 May to 31 May flags rows dated on either day. Rows
        // outside it, or without a valid date, are written as false, so flags ticked by hand
        // earlier are replaced. The result stays in the table for a later Print Flagged.
        totals.FieldPut(QStringLiteral("PRTFLAG"), date.isValid() && date >= from && date <= to);
        totals.Commit();
        totals.Unlock(totals.RecNo());
    }
    totals.Commit();
    totals.GoTo(remembered);
    totals.ResetNotification();
    return true;
}

// OEXITTOTALS and table_ hold the same pointer; table_ owns it and OEXITTOTALS is for use. A null
// table gives a window with a menu and an empty grid, which is why the commands that use the table
// test the pointer first.
POSEXITTOTALS::POSEXITTOTALS(QWidget *owner, DBSERVER *table)
    : QMainWindow(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      OEXITTOTALS(table), table_(table)
{
    setObjectName(QStringLiteral("POSEXITTOTALS"));
    // Closing the window deletes it, and that is what runs the destructor and closes the table.
    setAttribute(Qt::WA_DeleteOnClose);
    // The form's own caption until the station's is known below.
    setWindowTitle(QStringLiteral("POINT OF SALE TOTALS"));
    // The grid fills the window.
    ODCBBROWSER1 = new DBBROWSER(this);
    ODCBBROWSER1->setObjectName(QStringLiteral("ODCBBROWSER1"));
    setCentralWidget(ODCBBROWSER1);
    buildMenu();
    LCOLUMNSAVE = true;
    if (!OEXITTOTALS)
        return;
    buildColumns();
    ODCBBROWSER1->gridModel()->setOwnerWindow(this);
    ODCBBROWSER1->gridModel()->setLockTimeout(5);
    ODCBBROWSER1->Use(OEXITTOTALS);
    // The layout's widths (the flag column 35), each at least as wide as its
    // caption, so that no caption is cut.
    QHeaderView *header = ODCBBROWSER1->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const QList<DATACOLUMN *> columns = ODCBBROWSER1->Columns();
    // Grid columns are matched to the layout by field name, not by position, since buildColumns
    // leaves out fields the table lacks and the two lists may differ in length.
    for (int i = 0; i < columns.size(); ++i) {
        int width = 80;
        QString caption;
        for (const DrawerHistoryColumn &entry : layout_)
            if (entry.field == columns.at(i)->Name) {
                width = entry.width;
                caption = entry.caption;
            }
        if (columns.at(i)->Name == QLatin1String("PRTFLAG"))
            width = 35;
        // The caption is measured without its trailing blanks, so the padded "LAYAWAY    " does
        // not widen its column. A width of 80 with a caption 90 pixels wide gives 106.
        header->resizeSection(i,
                              std::max(width, metrics.horizontalAdvance(caption.trimmed()) + 16));
    }
    const QString file = OEXITTOTALS->FileSpec();
    // The search runs on an upper-case copy, but the station is cut from the path as written: in
    // "ab012.dbf" the dot is at 5, so the three characters from 2 give "012". With no ".DBF" the
    // index is -1 and the title ends after the colon.
    const qsizetype dot = file.toUpper().lastIndexOf(QLatin1String(".DBF"));
    setWindowTitle(QStringLiteral("DRAWER TOTALS FOR STATION: ") +
                   (dot >= 3 ? file.mid(dot - 3, 3) : QString()));
    // The open period is the last row, so the window starts on it.
    OEXITTOTALS->GoBottom();
    // The form is 242 x 299 dialog units of the window's font, under its menu bar.
    const QSize form = controls::DialogUnits::of(font()).toPixels(QSize(242, 299));
    resize(form.width(), form.height() + menuBar()->sizeHint().height());
    WINCENTER(this);
    ODCBBROWSER1->setFocus();
}

POSEXITTOTALS::~POSEXITTOTALS()
{
    // The grid is a child widget, destroyed only after this body and after table_ has freed the
    // table, so its model is released from the table first.
    if (ODCBBROWSER1)
        ODCBBROWSER1->gridModel()->Release();
    if (table_) {
        table_->Commit();
        table_->Close();
    }
}

void POSEXITTOTALS::buildColumns()
{
    layout_.clear();
    const QList<QStringList> stored = MYGETCOLUMNS(kLayoutKey);
    // A stored row holds field, width as text and caption. A layout of any other length, including
    // none at all, is dropped as a whole for the defaults. Stored captions are used as they stand,
    // without a look at the present tax or tender names.
    if (stored.size() == 26) {
        for (const QStringList &row : stored)
            layout_.append(
                {row.value(0).trimmed().toUpper(), int(VAL(row.value(1))), row.value(2)});
    } else {
        layout_ = drawerHistoryDefaultColumns();
    }
    ODCBBROWSER1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (const DrawerHistoryColumn &entry : layout_) {
        // A field that this station's table does not have gets no column.
        if (OEXITTOTALS->FieldPos(entry.field) == 0)
            continue;
        auto *column = new DATACOLUMN(entry.field, 10, entry.caption);
        // The flag is the one column that can be changed in the grid; the totals themselves are
        // read-only.
        if (entry.field == QLatin1String("PRTFLAG"))
            column->LOGICDRAWFUNCTION();
        else
            column->ReadOnly = true;
        ODCBBROWSER1->ADDCOLUMN(column);
    }
}

void POSEXITTOTALS::buildMenu()
{
    // Remembers the popups already made by their path, so entries sharing a path land in the same
    // menu.
    QHash<QString, QMenu *> popups;
    auto popupFor = [&](const QString &path) {
        // Called when a popup is made. Adding the Window menu right after File places it between
        // File and Help on the bar.
        return controls::menuAtPath(menuBar(), popups, path, [this](const QString &made, QMenu *) {
            if (made == QLatin1String("&File"))
                controls::listOpenWindows(menuBar()->addMenu(QStringLiteral("Window")), this);
        });
    };
    for (const MenuEntry &entry : kMenu) {
        const QString operation = QString::fromLatin1(entry.operation);
        QAction *action = controls::menuTableAction(this, entry.caption, entry.operation, entry.key,
                                                    entry.keyText, entry.status);
        // The operation is captured by value because the loop's variable is gone by the time the
        // entry is chosen.
        connect(action, &QAction::triggered, this,
                [this, operation] { controls::runCommand(this, operation); });
        QMenu *menu = popupFor(QString::fromLatin1(entry.menu));
        if (entry.separatorBefore)
            menu->addSeparator();
        menu->addAction(action);
        if (entry.separatorAfter)
            menu->addSeparator();
    }
}

void POSEXITTOTALS::refresh()
{
    ODCBBROWSER1->gridModel()->refresh();
}

// Runs while the grid still has its columns. Without a table no columns were built, so nothing is
// saved and the stored layout survives.
void POSEXITTOTALS::closeEvent(QCloseEvent *event)
{
    if (LCOLUMNSAVE && ODCBBROWSER1 && OEXITTOTALS)
        MYSAVECOLUMNS(kLayoutKey, *ODCBBROWSER1);
    event->accept();
}

// Same walk as flagDrawerPeriods: one record locked, written and released at a time, with a row
// whose lock is refused keeping its flag.
void POSEXITTOTALS::UNMARKALL()
{
    if (!OEXITTOTALS)
        return;
    BusyPointer busy;
    DBSERVER &t = *OEXITTOTALS;
    const quint32 remembered = t.RecNo();
    t.SuspendNotification();
    for (t.GoTop(); !t.EOF_(); t.Skip()) {
        if (!RECLOCK(this, t, 5))
            continue;
        t.FieldPut(QStringLiteral("PRTFLAG"), false);
        t.Commit();
        t.Unlock(t.RecNo());
    }
    t.Commit();
    t.GoTo(remembered);
    t.ResetNotification();
    refresh();
}

void POSEXITTOTALS::DELETELINE()
{
    if (!OEXITTOTALS)
        return;
    DBSERVER &t = *OEXITTOTALS;
    // Standing past the last row means there is no line to delete, so a blank period is added
    // without asking.
    if (t.EOF_()) {
        ADDREC(this, t, 10);
        t.Commit();
        t.Unlock();
        refresh();
        return;
    }
    if (!MSG_YN(QStringLiteral("Delete the current line in the Exit Totals log?"),
                QStringLiteral("CONFIRM DELETION")))
        return;
    BusyPointer busy;
    // Kept because the lock is released by record number and the cursor is set back to this row
    // before it moves on.
    const quint32 record = t.RecNo();
    // The row's own lock: a register posting to the open period holds the
    // lock of that row alone, so only deleting the open period waits for it.
    if (RECLOCK(this, t, 5)) {
        // A deletion leaves its entry in the audit log, as the program's
        // other deletions do.
        WRITEAUDITENTRY(QStringLiteral("  DELETED CASH DRAWER TOTALS OF ") +
                        dateToText(t.FieldGet(QStringLiteral("SALES_DATE")).toDate()) +
                        QStringLiteral(" FOR ") +
                        amountText(t.FieldGet(QStringLiteral("R_TOTAL")).toDouble()) +
                        QStringLiteral(" AT STATION ") + StationCode + QStringLiteral("\n\r\n\r"));
        t.Delete();
        t.Commit();
        t.Unlock(record);
        RebuildFlags[RebuildDrawerTotals] = true;
    }
    t.Commit();
    // Going back to the deleted row and skipping once finds its successor. After deleting the
    // third of seven rows the cursor stands on the fourth; after the seventh it reaches the end,
    // and a new open period is needed.
    t.GoTo(record);
    t.Skip();
    if (t.EOF_()) {
        // The open drawer period went: a blank one takes the next totals.
        if (ADDREC(this, t, 10)) {
            t.FieldPut(QStringLiteral("R_TOTAL"), 0.0);
            t.Commit();
            t.Unlock();
        } else {
            MSG(QStringLiteral("Failed to add a blank record for the next set of totals."),
                QStringLiteral("FILE ERROR"));
        }
    }
    refresh();
}

void POSEXITTOTALS::LOGCLEAR()
{
    if (!OEXITTOTALS)
        return;
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!MSG_YN(QStringLiteral("Please ensure that no other users or POS windows are active. You "
                               "must have exclusive use of the POS data. All information in the "
                               "Exit Totals history will be deleted. Do you want to proceed?"),
                QStringLiteral("CLEAR EXIT TOTALS")))
        return;
    DBSERVER &t = *OEXITTOTALS;
    STATBAR(QStringLiteral("Clearing the exit totals log..."));
    {
        BusyPointer busy;
        // Taken before the stamped record is added, so that one is not counted: with 12 records,
        // none deleted before, the loop stops after the twelfth and leaves the thirteenth.
        const quint32 count = t.RecCount(); // deleted records included
        // A record stamped with the location code comes first, at the end.
        if (ADDREC(this, t, 10)) {
            t.FieldPut(QStringLiteral("LOC"), activeInventoryLocation());
            t.Commit();
            t.Unlock();
        }
        // The whole table's lock while the history is deleted: a sale the
        // register saves meanwhile waits for it.
        if (FILELOCK(this, t, 10)) {
            double sum = 0;
            int deleted = 0;
            t.SuspendNotification();
            t.GoTop();
            for (quint32 n = 0; n < count && !t.EOF_(); ++n) {
                // The total is gathered before each row is deleted, since the audit entry below
                // gives the number of periods and their sum.
                sum += t.FieldGet(QStringLiteral("R_TOTAL")).toDouble();
                t.Delete();
                ++deleted;
                t.Skip();
            }
            t.Commit();
            t.Unlock();
            RebuildFlags[RebuildDrawerTotals] = true;
            // The deletion's entry in the audit log, as for Delete Line.
            WRITEAUDITENTRY(QStringLiteral("  DELETED ") + QString::number(deleted) +
                            QStringLiteral(" CASH DRAWER PERIODS TOTALING ") + amountText(sum) +
                            QStringLiteral(" AT STATION ") + StationCode +
                            QStringLiteral("\n\r\n\r"));
            t.ResetNotification();
        }
        // A blank open period for the next sales.
        if (ADDREC(this, t, 10)) {
            t.Commit();
            t.Unlock();
        }
        t.GoTop();
        refresh();
        // Clears the foreign amounts too, so that the new period does not start with those
        // collected before.
        clearCurrencyFile();
    }
    // Stands outside the inner block, so the busy pointer's scope has ended before the window
    // closes.
    close();
}

void POSEXITTOTALS::GETEXCEL()
{
    if (OEXITTOTALS)
        LOADEXCEL(OEXITTOTALS->FileSpec());
}

void POSEXITTOTALS::LOGPRINTMARKED()
{
    if (OEXITTOTALS)
        EXITLOGPRINT(this, *OEXITTOTALS, QStringLiteral("RECEIPTS"));
}

void POSEXITTOTALS::LOGPRINTDATES()
{
    // When the range is cancelled or reversed nothing is printed. Flagging runs with notification
    // suspended, so the grid is refreshed before the report starts.
    if (OEXITTOTALS && flagDrawerPeriods(this, *OEXITTOTALS)) {
        refresh();
        EXITLOGPRINT(this, *OEXITTOTALS, QStringLiteral("RECEIPTS"));
    }
}

void POSEXITTOTALS::LOGPRINTTAXES()
{
    if (OEXITTOTALS && flagDrawerPeriods(this, *OEXITTOTALS)) {
        refresh();
        PRINTTAXLOG();
    }
}

// Prints from the flags as they stand, without asking for dates; LOGPRINTTAXES sets them first.
void POSEXITTOTALS::PRINTTAXLOG()
{
    if (OEXITTOTALS)
        EXITLOGPRINT(this, *OEXITTOTALS, QStringLiteral("TAXES"));
}

void POSEXITTOTALS::LOGEXIT()
{
    close();
}

void POSEXITTOTALS::HB_EXITTOTALS()
{
    TVHELP(this, QStringLiteral("POS Totals Edit History"));
}

// --- the register's commands ----------------------------------------------------

void POS::EXITOTALS()
{
    if (AccessLevel < 3) {
        SORRY();
        ODCPLUNUM->setFocus();
        return;
    }
    if (!OEXITTOTALS || OEXITTOTALS->RecCount() == 0) {
        MSG_STOP(QStringLiteral("Sorry - there's nothing in the POS History."),
                 QStringLiteral("POS HISTORY EMPTY"));
        ODCPLUNUM->setFocus();
        return;
    }
    // The window takes the register's table object; the register opens a
    // new one for itself, with an open-drawer record in it.
    DBSERVER *handed = OEXITTOTALS;
    // Cleared before the window opens, because the window will close and free that object. While
    // it is null, the register's End of Day, tax and cash-flow commands return at their own tests.
    OEXITTOTALS = nullptr;
    controls::openWindow(QStringLiteral("POSEXITTOTALS"), controls::ownerOf(this),
                         TableWindowArgs{handed});
    OEXITTOTALS = openTable(tablePath(StoreTable::DrawerTotals), QStringLiteral("EXITOT"), true);
    if (OEXITTOTALS && OEXITTOTALS->RecCount() == 0 && ADDREC(this, *OEXITTOTALS, 10)) {
        OEXITTOTALS->Commit();
        OEXITTOTALS->Unlock();
    }
    ODCPLUNUM->setFocus();
}

// Flags and prints through the register's own table, with no history window needed and no grid to
// refresh. The flags it writes are the same ones the history window shows later.
void POS::PRINTTAXREPORT()
{
    if (OEXITTOTALS && flagDrawerPeriods(this, *OEXITTOTALS))
        EXITLOGPRINT(this, *OEXITTOTALS, QStringLiteral("TAXES"));
}

void POS::PRINTCASHFLOW()
{
    if (OEXITTOTALS && flagDrawerPeriods(this, *OEXITTOTALS))
        EXITLOGPRINT(this, *OEXITTOTALS, QStringLiteral("RECEIPTS"));
}
