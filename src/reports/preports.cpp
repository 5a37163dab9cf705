/*
 * Collects report lines in a one-field work table and shows that table through a report form
 * picked by the heading. A builder erases and opens the ReportWorkTable, adds or queues lines,
 * closes it and then constructs PREPORTS, which reads the finished file. Lines travel in runs
 * written as one change, with single appends as the fallback, and queued lines are flushed before
 * direct ones so that record order stays print order. MYPRINTER separately pages through a table
 * for a printer object, using the record position and the printer's row as its state.
 */
#include "reports/preports.h"

#include <QDate>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QVariant>
#include <utility>

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/fixedfont.h"
#include "platform/paths.h"
#include "reports/rpreport.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"

bool WideReportForm = false;

namespace
{

constexpr int kLineWidth = 160; // the LINE field of layout PRINT
constexpr double kWorkTableTimeout = 10;
constexpr int kNarrowestColumn = 10;
// Lines appended as one change at most: enough that the commit is a small
// share of the work, few enough that the change's bytes stay small.
constexpr qsizetype kLinesPerChange = 8192;

// One name serves both the check for the form's presence and the default choice, so the two cannot
// drift apart.
const QString &standardForm()
{
    static const QString name = QStringLiteral("preports.rpt");
    return name;
}

} // namespace

// --- the work table -------------------------------------------------------------

ReportWorkTable::ReportWorkTable() = default;

ReportWorkTable::~ReportWorkTable()
{
    // Lines still queued are written here when the owner never called close(), but the result is
    // then lost; call close() yourself to learn of a failed commit.
    close();
}

bool ReportWorkTable::erase(bool report)
{
    if (!report) {
        const QString existing = platform::findFile(PrintFile);
        if (!existing.isEmpty())
            QFile::remove(existing);
        return true;
    }
    return eraseOrSay(QStringLiteral("Could not erase old report file. File error - "));
}

bool ReportWorkTable::eraseOrSay(const QString &failureStart)
{
    const QString existing = platform::findFile(PrintFile);
    if (existing.isEmpty())
        return true;
    QFile file(existing);
    if (file.remove())
        return true;
    MSG(failureStart + file.errorString() + QStringLiteral("."), QStringLiteral("FILE ERROR"));
    return false;
}

bool ReportWorkTable::open(QWidget *owner)
{
    // Closing first sends waiting lines to the table they were queued for. With no table open, the
    // flush discards them, so queue lines only after open().
    close();
    owner_ = owner;
    QString path = platform::findFile(PrintFile);
    if (path.isEmpty()) {
        path = platform::resolvePath(PrintFile);
        MKDBF(QStringLiteral("PRINT"), path);
    }
    table_ = std::make_unique<DBSERVER>(path, false);
    if (!table_->Used()) {
        // A null table_ is what the other methods take as "not open", so a table that failed to
        // open must not be kept.
        table_.reset();
        return false;
    }
    // The count is tested first, so an empty table asks for no lock.
    if (table_->RecCount() > 0 && FILELOCK(owner, *table_, kWorkTableTimeout)) {
        // If the table refuses to be emptied at once, its records are marked deleted one by one
        // and packed away. Either way the change is committed before the lock is released.
        if (!table_->Zap()) {
            for (table_->GoTop(); !table_->EOF_(); table_->Skip())
                table_->Delete();
            table_->Pack();
        }
        table_->Commit();
        table_->Unlock();
    }
    return true;
}

bool ReportWorkTable::isOpen() const
{
    return table_ != nullptr;
}

bool ReportWorkTable::addLine(const QString &line)
{
    if (!table_)
        return false;
    // Earlier queued lines go in first, or this one would print ahead of them.
    flushQueue();
    // The record is appended holding its line as one change, rather than
    // blank first and then filled through a separate field write.
    table_->ClearStatus();
    // The status was cleared just above, so what HasStatus reports below belongs to this append
    // and not to an earlier one.
    if (!ADDREC(owner_, *table_, {{QStringLiteral("LINE"), line.left(kLineWidth)}},
                kWorkTableTimeout))
        return false;
    // A line the field refused leaves the record blank; the append counts
    // as failed, as a refused field write did.
    return !table_->HasStatus();
}

// Expects an open table: the callers test table_ beforehand. A true result can still come with a
// status set by a refused line, which addLines looks at and flushQueue does not.
bool ReportWorkTable::appendRun(const QStringList &lines)
{
    QList<DBSERVER::FieldValues> records;
    records.reserve(lines.size());
    for (const QString &line : lines)
        records.append({{QStringLiteral("LINE"), line.left(kLineWidth)}});
    table_->ClearStatus();
    return table_->AppendRecords(records, false);
}

bool ReportWorkTable::appendEach(const QStringList &lines, bool stopAtFailure)
{
    bool all = true;
    for (const QString &line : lines) {
        if (!addLine(line)) {
            all = false;
            if (stopAtFailure)
                break;
        }
    }
    return all;
}

bool ReportWorkTable::addLines(const QStringList &lines)
{
    if (!table_)
        return false;
    flushQueue();
    // The lines are cut into runs of 8192, the last one shorter: 20000 lines go in as 8192, 8192
    // and 3616.
    for (qsizetype at = 0; at < lines.size(); at += kLinesPerChange) {
        const QStringList run = lines.mid(at, kLinesPerChange);
        // Only a run that failed as a whole is repeated line by line. One that went in with a
        // refused field already has its records, and repeating it would print them twice.
        if (!appendRun(run)) {
            if (!appendEach(run, true))
                return false;
        } else if (table_->HasStatus()) {
            return false; // the field refused a line, which stands blank
        }
    }
    return true;
}

void ReportWorkTable::queueLine(const QString &line)
{
    queued_.append(line);
    // Up to 8191 lines can be waiting after this call, and lineCount() does not see them until
    // they are flushed.
    if (queued_.size() >= kLinesPerChange)
        flushQueue();
}

void ReportWorkTable::flushQueue()
{
    if (queued_.isEmpty())
        return;
    // The queue is emptied before anything is appended. The fallback goes through addLine, which
    // calls flushQueue again; with the lines still queued, that would recurse without end.
    const QStringList run = std::exchange(queued_, {});
    if (table_ && !appendRun(run))
        appendEach(run, false);
}

int ReportWorkTable::lineCount() const
{
    return table_ ? int(table_->RecCount()) : 0;
}

bool ReportWorkTable::close()
{
    flushQueue();
    if (!table_)
        return true;
    // Commit and Close both run, even when the first fails, so that a failed commit does not leave
    // the table open. A second call finds no table and returns true.
    const bool committed = table_->Commit();
    const bool closed = table_->Close();
    table_.reset();
    return committed && closed;
}

void ReportWorkTable::reportAppendFailure()
{
    MSG(QStringLiteral("File access error creating report  - ") + PrintFile,
        QStringLiteral("FILE ERROR"));
}

// --- the print-out base class -----------------------------------------------------

QString MYPRINTER::recordLine(const DBSERVER &server)
{
    QString line;
    for (int i = 1; i <= server.FCount(); ++i) {
        const QVariant value = server.FieldGet(i);
        QString text;
        switch (server.FieldType(i)) {
        case 'N':
        case 'F':
            text = QString::number(value.toDouble(), 'f', server.FieldDec(i));
            break;
        case 'D':
            text = dateToText(value.toDate());
            break;
        case 'L':
            text = value.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
            break;
        default:
            text = value.toString();
        }
        // Padding never cuts, so a text longer than its column pushes the later ones to the right.
        // A numeric 3.5 with two decimals and length 8 becomes "3.50" padded to 10, plus two
        // blanks: 12 characters.
        line += text.leftJustified(std::max(server.FieldLen(i), kNarrowestColumn)) +
                QStringLiteral("  ");
    }
    return line;
}

int MYPRINTER::PRINTPAGEBODY(PAGEPRINTER &printer)
{
    QFont courier(QStringLiteral("Courier"), 10);
    // Courier where it is of fixed pitch, else a face that is.
    if (!QFontInfo(courier).fixedPitch())
        courier = controls::fixedPitchFont(courier);
    courier.setBold(false);
    courier.setItalic(false);
    courier.setUnderline(false);
    printer.SETFONT(courier);
    if (!OSERVER)
        return -2;
    // A row that lies exactly on the last position is still printed. The table is left on the
    // first record not printed, where the next page goes on.
    while (!OSERVER->EOF_() && printer.PROW() <= printer.PRINTAREALENGTH()) {
        const QString line = recordLine(*OSERVER);
        printer.TEXTOUT(printer.NEXTPROW(), 0, line);
        OSERVER->Skip();
    }
    return OSERVER->EOF_() ? -2 : -1;
}

// Pages are found by counting rows, without printing. Asked for page 5 while the printer is on 3,
// it takes the table to be at the start of page 4 and counts one page; asked for page 2, it goes
// to the top and counts page 1.
int MYPRINTER::PRINTSETPAGE(PAGEPRINTER &printer, int page)
{
    if (!OSERVER)
        return 1;
    int current = printer.CURRENTPAGENUMBER();
    // The table stands at the start of the page after the printer's current
    // one; any page up to the current one is counted again from the top.
    if (page <= 1 || page <= current) {
        OSERVER->GoTop();
        current = 1;
    } else {
        ++current;
    }
    while (current < page) {
        const quint32 pageStart = OSERVER->RecNo();
        // Counting borrows the printer's row, starting one line height down. With height 20 and
        // length 100 the rows are 20, 40, 60, 80 and 100, so five records make a page.
        // PRINTPAGEBODY must start on the same row for its pages to match.
        printer.setPROW(printer.AVGCHARHEIGHT());
        while (printer.PROW() <= printer.PRINTAREALENGTH() && !OSERVER->EOF_()) {
            OSERVER->Skip();
            printer.setPROW(printer.PROW() + printer.AVGCHARHEIGHT());
        }
        if (OSERVER->EOF_()) {
            // No record is left for a further page: this one is the last.
            OSERVER->GoTo(pageStart);
            return current;
        }
        ++current;
    }
    return current;
}

int MYPRINTER::PRINTSTART(PAGEPRINTER &)
{
    if (OSERVER) {
        OSERVER->SuspendNotification();
        // The record number has to be taken before GoTop moves the table.
        NOLDRECNO = qint32(OSERVER->RecNo());
        OSERVER->GoTop();
    }
    return -1;
}

// --- text reports -----------------------------------------------------------------

ReportFormChoice chooseReportForm(const QString &title, bool wideRequested)
{
    const QString preview = QStringLiteral("REPORT PREVIEW");
    // The order of the tests matters: a heading with both "PURCHASE ORDER" and "SUPPLIER" gets the
    // purchase order form, and a wide request counts only when no heading rule applies.
    if (title.contains(QLatin1String("PURCHASE ORDER")))
        return {QStringLiteral("po1.rpt"), QStringLiteral("PURCHASE ORDER"),
                QStringLiteral("PO.DOC"), QStringLiteral("PURCHASE ORDER")};
    if (title.contains(QLatin1String("X-REPORT")) || title.contains(QLatin1String("DEPT REPORT")) ||
        title.contains(QLatin1String("SUPPLIER")))
        return {QStringLiteral("preportx.rpt"), preview, QString(), preview};
    if (wideRequested)
        return {QStringLiteral("preportl.rpt"), preview, QStringLiteral("REPORT.RTF"), preview,
                true};
    return {standardForm(), preview, QStringLiteral("REPORT.RTF"), preview};
}

PREPORTS::PREPORTS(QWidget *owner, const QString &title)
{
    BusyPointer busy;
    // The standard form must be present even when the title would choose another one.
    if (platform::findFile(ProgramFolder + standardForm()).isEmpty()) {
        busy.done();
        MSG_INFO(QStringLiteral("Missing file PREPORTS.RPT. No report form found."),
                 QStringLiteral("REPORT NOT FOUND"));
        return;
    }
    const ReportFormChoice choice = chooseReportForm(title, WideReportForm);
    if (choice.wide)
        WideReportForm = false;

    RpReport report(owner, ProgramFolder + choice.form, QString(),
                    {RpTable{QStringLiteral("PRNT"), PrintFile, QString()}});
    report.SetVariableValue(QStringLiteral("Header"), title);
    // The arrow is back before the preview opens.
    busy.done();
    report.PrintPreview(choice.caption, choice.outputFile, choice.previewTitle,
                        QStringLiteral("Printing in progress..."), true, 3, 2);
    report.Close();
}

namespace
{
class ReportPreview : public PrintFilePreview
{
  public:
    bool preview(QWidget *owner, const QString &title) override
    {
        // Constructing the temporary object is the whole preview; true is returned even when the
        // form was missing and only the message appeared.
        PREPORTS(owner, title);
        return true;
    }
};
} // namespace

void installReportPreview()
{
    // Static, because the installed pointer has to stay valid after this function returns.
    static ReportPreview preview;
    installService<PrintFilePreview>(&preview);
}
