// The invoice window's print-outs: the current and the flagged invoices as
// full-page invoices, account statements with their late charges worked out
// afresh, and the receivables by invoice and by client.
#include "invoices/invoiceprints.h"

#include <QSet>
#include <cmath>
#include <optional>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "invoices/invoicewin.h"
#include "reports/mygetdates.h"
#include "reports/posinvoice.h"
#include "reports/preports.h"
#include "reports/printouts.h"
#include "tables/dbserver.h"
#include "tables/latecharges.h"
#include "tables/locks.h"
#include "tables/salevalues.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

QString text(const DBSERVER &record, const char *field)
{
    return record.FieldGet(QString::fromLatin1(field)).toString();
}

QDate date(const DBSERVER &record, const char *field)
{
    return record.FieldGet(QString::fromLatin1(field)).toDate();
}

double number(const DBSERVER &record, const char *field)
{
    return record.FieldGet(QString::fromLatin1(field)).toDouble();
}

// The invoice number as text without leading blanks.
QString invoiceNumberText(const DBSERVER &invoice)
{
    return invoiceReportNumber(number(invoice, "INV_NO"), 9, 0).trimmed();
}

// The name the statement compares: first and last name, each trimmed and
// in capitals, joined by one blank.
QString statementName(const DBSERVER &invoice)
{
    return trimBlanks(text(invoice, "FNAME")).toUpper() + QLatin1Char(' ') +
           trimBlanks(text(invoice, "LNAME")).toUpper();
}

// The transaction number of a stored invoice: the active inventory's
// location code, "-" and the invoice number.
QString transactionNumber(const DBSERVER &invoice)
{
    QString location = activeInventoryLocation();
    // An inventory file named without "INV." carries no code: the
    // location's own code stands in.
    if (location.isEmpty())
        location = LocationCode.trimmed();
    return location + QLatin1Char('-') + invoiceNumberText(invoice);
}

// One full-page invoice of the current record. The invoice window's prints
// are full pages also where the register's receipts go to the receipt
// printer: that choice stays the register's.
void printInvoice(QWidget *owner, DBSERVER &invoice)
{
    SaleShipTo = trimTrailingBlanks(text(invoice, "SHIPTO"));
    const int receiptMode = PrinterOutputMode;
    PrinterOutputMode = 1;
    POSINVOICE(owner, &invoice, invoiceReportDate(date(invoice, "INV_DATE")),
               transactionNumber(invoice), text(invoice, "CUSTNO"), text(invoice, "SALESPER"),
               trimTrailingBlanks(text(invoice, "BILLTO")),
               trimTrailingBlanks(text(invoice, "NOTES")));
    PrinterOutputMode = receiptMode;
}

// The statement of the current invoice's account, written into the work
// table and printed. The flags of all the account's invoices are cleared;
// with the late-charge switch on each listed invoice's charge is worked out
// and stored first (by `charges`, which reads the location's terms once per
// command).
void statementBranch(INVOICEWIN &window, DBSERVER &t, ReportWorkTable &work,
                     LateChargeRule &charges)
{
    const QString account = text(t, "ACCTNO");
    qint64 totals = 0, penalties = 0, balances = 0;
    int listed = 0;
    QString lastNumber, lastBillTo;
    if (!trimBlanks(account).isEmpty()) {
        const QString statementDate = dateToText(ReportEndDate);
        t.GoTop();
        BusyPointer busy;
        QString referenceName, referenceNumber;
        for (; !t.EOF_(); t.Skip(1)) {
            if (text(t, "ACCTNO") != account || number(t, "DOCTYPE") != 1)
                continue;
            // A flag already clear needs no write, so that invoice is not
            // locked: another station editing it does not hold up the statement.
            if (t.FieldGet(QStringLiteral("PRTFLAG")).toBool() && RECLOCK(&window, t, 10)) {
                t.FieldPut(QStringLiteral("PRTFLAG"), false);
                t.Commit();
                t.Unlock(t.RecNo());
            }
            const QDate invoiceDate = date(t, "INV_DATE");
            if (!invoiceDate.isValid() || invoiceDate < ReportStartDate ||
                invoiceDate > ReportEndDate)
                continue;
            const QString name = statementName(t);
            if (trimBlanks(referenceName).isEmpty()) {
                referenceName = name;
                referenceNumber = invoiceNumberText(t);
            } else if (name != referenceName) {
                busy.done();
                const bool include = MSG_OC(statementMismatchText(referenceNumber, referenceName,
                                                                  invoiceNumberText(t), name),
                                            QStringLiteral("WARNING - ACCOUNT NUMBER ") + account);
                if (!include)
                    continue;
            }
            // A charge that cannot be worked out or stored leaves the one
            // standing, and that is listed.
            if (window.LCALCPENALTY)
                charges.apply(t);
            work.addLine(statementLine(t));
            totals += fieldCents(t, QStringLiteral("TOTAL"));
            penalties += fieldCents(t, QStringLiteral("PENALTY"));
            balances += fieldCents(t, QStringLiteral("BALANCE"));
            ++listed;
            lastNumber = invoiceNumberText(t);
            lastBillTo = trimBlanks(text(t, "BILLTO"));
        }
        busy.done();
        if (listed > 0) {
            work.addLines(statementTotalLines(totals, penalties, balances));
            work.close();
            STATBAR(QStringLiteral("Printing statement for account # ") + account);
            PRINTSTATEMENT(&window, statementDate, account, lastBillTo, lastNumber, false);
            return;
        }
    }
    MSG(QStringLiteral("Account no. ") + trimBlanks(account) +
            QStringLiteral(" contains no invoices that qualify for statements. Possibly there no "
                           "invoices within the given dates."),
        QStringLiteral("NO STATEMENT TO PRINT"));
}

void showEmptyReceivables()
{
    MSG(QStringLiteral("No receivables found in the invoice file."),
        QStringLiteral("EMPTY REPORT"));
}

// Every invoice of the view with a balance, with the sums.
void receivablesByInvoice(INVOICEWIN &window, DBSERVER &t, ReportWorkTable &work)
{
    const QString title = receivablesByInvoiceTitle(service<Clock>().today());
    qint64 totals = 0, balances = 0, penalties = 0;
    int count = 0;
    QStringList lines;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        const qint64 balance = fieldCents(t, QStringLiteral("BALANCE"));
        if (balance == 0)
            continue;
        lines << receivablesInvoiceLine(t);
        totals += fieldCents(t, QStringLiteral("TOTAL"));
        balances += balance;
        penalties += fieldCents(t, QStringLiteral("PENALTY"));
        ++count;
    }
    lines << receivablesInvoiceTotalLines(totals, balances, penalties);
    work.addLines(lines);
    work.close();
    if (count == 0) {
        showEmptyReceivables();
        return;
    }
    WideReportForm = true;
    PREPORTS(&window, title);
}

// One line per unbroken run of one client's open invoices on account, the
// run's balance not zero, and the grand total.
void receivablesByClient(INVOICEWIN &window, DBSERVER &t, ReportWorkTable &work)
{
    const QString title = receivablesByClientTitle(service<Clock>().today());
    qint64 grand = 0, groupBalance = 0, groupCharges = 0;
    std::optional<QString> group;
    QStringList lines;
    const auto endGroup = [&] {
        if (group && groupBalance != 0)
            lines << receivablesClientLine(*group, groupBalance, groupCharges);
    };
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        const qint64 balance = fieldCents(t, QStringLiteral("BALANCE"));
        if (balance == 0 || number(t, "DOCTYPE") != 1)
            continue;
        const QString key = receivablesClientKey(t);
        if (!group || key != *group) {
            endGroup();
            group = key;
            groupBalance = groupCharges = 0;
        }
        groupBalance += balance;
        groupCharges += fieldCents(t, QStringLiteral("PENALTY"));
        grand += balance;
    }
    endGroup();
    lines << receivablesClientTotalLines(grand);
    work.addLines(lines);
    work.close();
    if (!group) {
        showEmptyReceivables();
        return;
    }
    WideReportForm = true;
    PREPORTS(&window, title);
}

// The frame of the window's text reports: a fresh work table with one
// blank first record, the invoices in last-name order with their notices
// held, and afterwards the window back on its invoice and the work table
// gone. `charges` serves the statement; without one a rule of this report
// alone is used.
void runReports(INVOICEWIN &window, const QString &kind, LateChargeRule *charges)
{
    DBSERVER &t = *window.OINVOICE();
    ReportWorkTable::erase();
    ReportWorkTable work;
    const bool opened = work.open(&window);
    t.SetOrder(1);
    const quint32 noted = t.RecNo();
    if (!opened || !work.addLine(QString())) {
        ReportWorkTable::reportAppendFailure();
        work.close();
        return;
    }
    STATBAR(QStringLiteral("Getting ") + kind + QStringLiteral("..."));
    t.SuspendNotification();
    if (kind.contains(QLatin1String("statement"))) {
        LateChargeRule own(&window);
        statementBranch(window, t, work, charges ? *charges : own);
    }
    if (kind.contains(QLatin1String("receivables")) && work.isOpen())
        receivablesByInvoice(window, t, work);
    if (kind.contains(QLatin1String("byclient")) && work.isOpen())
        receivablesByClient(window, t, work);
    WideReportForm = false;
    t.GoTo(noted);
    t.ResetNotification();
    work.close();
    ReportWorkTable::erase();
    window.refreshGrid();
}

} // namespace

// --- lines ------------------------------------------------------------------------

QString invoiceReportNumber(double value, int width, int decimals)
{
    double rounded = ROUND(value, decimals);
    if (rounded == 0)
        rounded = 0; // no "-0.00"
    return QString::number(rounded, 'f', decimals).rightJustified(width, QLatin1Char(' '));
}

QString invoiceReportCents(qint64 cents, int width)
{
    const qint64 whole = cents < 0 ? -cents : cents;
    QString digits = QString::number(whole / 100) + QLatin1Char('.') +
                     QString::number(whole % 100).rightJustified(2, QLatin1Char('0'));
    if (cents < 0)
        digits.prepend(QLatin1Char('-'));
    return digits.rightJustified(width, QLatin1Char(' '));
}

QString invoiceReportDate(const QDate &date)
{
    if (date.isValid())
        return dateToText(date);
    QString shape = dateToText(QDate(2000, 10, 10));
    for (QChar &c : shape)
        if (c.isDigit())
            c = QLatin1Char(' ');
    return shape;
}

qint64 fieldCents(const DBSERVER &record, const QString &field)
{
    return qint64(std::llround(record.FieldGet(field).toDouble() * 100));
}

QString statementLine(const DBSERVER &invoice)
{
    return invoiceReportNumber(number(invoice, "INV_NO"), 9, 0) + blanks(7) +
           invoiceReportDate(date(invoice, "INV_DATE")) + blanks(1) +
           invoiceReportNumber(number(invoice, "TOTAL"), 9) + blanks(2) +
           invoiceReportDate(date(invoice, "LASTPAID")) + blanks(2) +
           invoiceReportNumber(number(invoice, "LASTAMT"), 9) + blanks(2) +
           invoiceReportNumber(number(invoice, "PENALTY"), 9) + blanks(1) +
           invoiceReportNumber(number(invoice, "BALANCE"), 10);
}

QStringList statementTotalLines(qint64 totals, qint64 charges, qint64 balances)
{
    const qint64 due = balances + charges;
    return {
        blanks(24) + QStringLiteral("   ========= ") + blanks(22) +
            QStringLiteral("   ========  ========="),
        blanks(24) + invoiceReportCents(totals, 12) + blanks(24) + invoiceReportCents(charges, 10) +
            invoiceReportCents(balances < 0 ? -balances : balances, 11) +
            (balances < 0 ? QStringLiteral("CR") : QString()),
        blanks(61) + QStringLiteral(" ==================="),
        due >= 0 ? blanks(62) + QStringLiteral("TOTAL DUE") + invoiceReportCents(due, 10)
                 : blanks(61) + QStringLiteral("CREDIT AMT") + invoiceReportCents(-due, 10),
    };
}

QString statementMismatchText(const QString &referenceNumber, const QString &referenceName,
                              const QString &number, const QString &name)
{
    const QString cr = QStringLiteral("\r");
    return QStringLiteral(
               "These two invoices have the same account number but the names do not match:") +
           cr + cr + QStringLiteral("INVOICE #") + referenceNumber + QStringLiteral(" - NAME: ") +
           referenceName + cr + QStringLiteral("INVOICE #") + number + QStringLiteral(" - NAME: ") +
           name + cr + cr + QStringLiteral("YOUR OPTIONS ARE:") + cr + cr +
           QStringLiteral("> CLICK OK TO IGNORE THE MISMATCH AND INCLUDE INVOICE #") + number + cr +
           QStringLiteral("> CLICK CANCEL TO SKIP INVOICE #") + number;
}

namespace
{
// A receivables report's title: its heading, a rule, the column heads and
// a rule, in lines.
QString receivablesTitle(const QString &heading, const QString &columns)
{
    const QString rule(130, QLatin1Char('-'));
    return heading + kCrLf + rule + kCrLf + columns + kCrLf + rule;
}
} // namespace

QString receivablesByInvoiceTitle(const QDate &today)
{
    return receivablesTitle(
        QStringLiteral("ACCOUNTS RECEIVABLE BY INVOICE AS OF ") + FORMDATE(today).toUpper() +
            QStringLiteral(" - INCLUDES ALL INVOICES WITH A NON-ZERO BALANCE"),
        QStringLiteral("NAME OR                            INVOICE     INVOICE         INVOICE  "
                       "      CURRENT      LAST        PAYMENT     OVERDUE") +
            kCrLf +
            QStringLiteral(
                "COMPANY                            NUMBER       DATE            TOTAL   "
                "      BALANCE     PAYMENT      AMOUNT      CHARGES"));
}

QString receivablesByClientTitle(const QDate &today)
{
    return receivablesTitle(
        QStringLiteral("ACCOUNTS RECEIVABLE BY CLIENT ") + FORMDATE(today).toUpper() +
            QStringLiteral(" - INCLUDES ALL CLIENTS WITH A NON-ZERO BALANCE"),
        QStringLiteral("NAME / COMPANY                                                 ACCOUNT "
                       "NO.       BALANCE       LATE CHARGES"));
}

QString receivablesInvoiceLine(const DBSERVER &invoice)
{
    QString name = text(invoice, "COMPANY");
    if (trimBlanks(name).isEmpty())
        name = trimBlanks(text(invoice, "FNAME")) + QLatin1Char(' ') +
               trimBlanks(text(invoice, "LNAME"));
    return name.leftJustified(30, QLatin1Char(' '), true) + blanks(2) +
           invoiceReportNumber(number(invoice, "INV_NO"), 8, 0) + blanks(6) +
           invoiceReportDate(date(invoice, "INV_DATE")) + blanks(2) +
           invoiceReportNumber(number(invoice, "TOTAL"), 12) + blanks(3) +
           invoiceReportNumber(number(invoice, "BALANCE"), 12) + blanks(3) +
           invoiceReportDate(date(invoice, "LASTPAID")) + blanks(2) +
           invoiceReportNumber(number(invoice, "LASTAMT"), 10) + blanks(2) +
           invoiceReportNumber(number(invoice, "PENALTY"), 9);
}

QStringList receivablesInvoiceTotalLines(qint64 totals, qint64 balances, qint64 charges)
{
    return {
        blanks(58) +
            QStringLiteral(" -----------    -----------                          ----------"),
        blanks(58) + invoiceReportCents(totals, 12) + blanks(3) + invoiceReportCents(balances, 12) +
            blanks(24) + invoiceReportCents(charges, 12),
    };
}

QString receivablesClientKey(const DBSERVER &invoice)
{
    const QString name = trimBlanks(text(invoice, "LNAME")).toUpper() + QLatin1Char(' ') +
                         trimBlanks(text(invoice, "FNAME")).toUpper() + QStringLiteral(" - ") +
                         trimBlanks(text(invoice, "COMPANY")).toUpper();
    return name.leftJustified(60, QLatin1Char(' '), true) + blanks(3) +
           text(invoice, "ACCTNO").leftJustified(10, QLatin1Char(' '));
}

QString receivablesClientLine(const QString &key, qint64 balance, qint64 charges)
{
    return key + blanks(3) + invoiceReportCents(balance, 12) + blanks(5) +
           invoiceReportCents(charges, 12);
}

QStringList receivablesClientTotalLines(qint64 balances)
{
    return {blanks(76) + QStringLiteral(" ----------- "),
            blanks(76) + invoiceReportCents(balances, 12)};
}

// --- the commands -----------------------------------------------------------------

void INVOICEWIN::PRINTONEINVOICE()
{
    DBSERVER &t = *invoices_;
    // An empty view has no invoice to print.
    if (t.EOF_())
        return;
    OutputChoice =
        MSG_YN(QStringLiteral("Do you want to preview the invoice?"), QStringLiteral("OPTION")) ? 2
                                                                                                : 1;
    printInvoice(this, t);
    SaleShipTo.clear();
}

void INVOICEWIN::PRINTMARKEDINVOICES()
{
    DBSERVER &t = *invoices_;
    std::optional<BusyPointer> busy(std::in_place);
    const quint32 noted = t.RecNo();
    t.SuspendNotification();
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        if (!t.FieldGet(QStringLiteral("PRTFLAG")).toBool())
            continue;
        // The preview is the user's window: no busy pointer over it.
        busy.reset();
        printInvoice(this, t);
        busy.emplace();
    }
    t.GoTo(noted);
    t.ResetNotification();
    SaleShipTo.clear();
}

void INVOICEWIN::INVOICESTATEMENTS()
{
    DBSERVER &t = *invoices_;
    const quint32 noted = t.RecNo();
    controls::openWindow(QStringLiteral("MYGETDATES"), parentWidget() ? parentWidget() : this);
    // An empty date comes before every other, so a start date with an empty
    // end date (an end the dialog could not read) is a reversed range too.
    if (!ReportStartDate.isNull() && (ReportEndDate.isNull() || ReportStartDate > ReportEndDate))
        MSG_STOP(QStringLiteral("Sorry - no valid date range supplied."),
                 QStringLiteral("INVALID DATE RANGE"));
    if (ReportStartDate.isNull() || ReportEndDate.isNull() || ReportStartDate > ReportEndDate)
        return;
    const bool flagged = MSG_YN(QStringLiteral("Do you want to print statements for all flagged "
                                               "clients?"),
                                QStringLiteral("OPTION"));
    LCALCPENALTY = true;
    t.SuspendNotification();
    t.SetOrder(NINVOICEORDER);
    // One reading of the location's late-charge terms for the whole command.
    LateChargeRule charges(this);
    if (!flagged) {
        if (!t.EOF_())
            runReports(*this, QStringLiteral("statements"), &charges);
    } else {
        // Each statement clears the flags of its account. A flag that stays
        // (no account, a lock given up, a report that could not be written)
        // would be found again: every account is taken once.
        QSet<QString> done;
        for (;;) {
            bool found = false;
            for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
                if (t.FieldGet(QStringLiteral("PRTFLAG")).toBool() &&
                    !done.contains(text(t, "ACCTNO"))) {
                    found = true;
                    break;
                }
            }
            if (!found)
                break;
            done.insert(text(t, "ACCTNO"));
            runReports(*this, QStringLiteral("statements"), &charges);
        }
    }
    t.SetOrder(NINVOICEORDER);
    if (flagged)
        t.GoTop();
    else
        t.GoTo(noted);
    t.ResetNotification();
    refreshGrid();
    if (flagged)
        MSG(QStringLiteral("End of invoice file reached."), QStringLiteral("DONE"));
    LCALCPENALTY = false;
}

void INVOICEWIN::PRINTRECEIVABLES()
{
    REPORTS(QStringLiteral("receivables"));
}

void INVOICEWIN::PRINTCLIENTDUE()
{
    REPORTS(QStringLiteral("byclient"));
}

void INVOICEWIN::REPORTS(const QString &kind)
{
    runReports(*this, kind, nullptr);
}
