/*
 * Turns a sale or a stored document into printed output, with the whole job done inside the
 * constructor. Station-wide globals steer it: PrinterOutputMode 2 sends the plain text of
 * receiptCopyText to the receipt port and returns, while otherwise the body goes into the report
 * work table and OutputChoice selects preview, PDF or paper. bodyLines feeds both routes, so a
 * body breaks at the same places in each. The work table has to be filled and closed before the
 * report form reads the same PrintFile.
 */
#include "reports/posinvoice.h"

#include <QDir>

#include <algorithm>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "reports/preports.h"
#include "reports/rpreport.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/headerfooter.h"
#include "tables/salevalues.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// The body as lines of at most 84 characters: at its own line breaks, and
// otherwise at the last blank that fits.
QStringList bodyLines(const QString &body)
{
    QStringList lines;
    QString text = body;
    // The pair is replaced first; handling lone carriage returns before it would turn each CR LF
    // into two breaks and add an empty line.
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QString rest : text.split(QLatin1Char('\n'))) {
        while (rest.size() > 84) {
            // The search starts at index 84, one past the last column, so a blank there still
            // yields a full 84-character line. With 100 characters and the last such blank at 80,
            // the first line gets 80 characters, the blank is dropped and 19 remain. No blank, or
            // one only at index 0, means a hard cut at 84 that drops no character. Every pass
            // shortens the rest, so the loop ends.
            const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), 84);
            const qsizetype cut = blank > 0 ? blank : 84;
            lines << rest.left(cut);
            rest = rest.mid(blank > 0 ? cut + 1 : cut);
        }
        lines << rest;
    }
    return lines;
}

// For a positive width the result has exactly that many characters: longer text is cut, and an odd
// remainder goes to the right. Seven characters in 40 get 16 blanks before and 17 after.
QString centred(const QString &text, int width)
{
    const QString cut = text.left(width);
    return (QString(int(width - cut.size()) / 2, QLatin1Char(' ')) + cut).leftJustified(width);
}

QString fieldText(const DBSERVER *table, const char *field)
{
    return table ? table->FieldGet(QString::fromLatin1(field)).toString() : QString();
}

} // namespace

QString POSINVOICE::emailFileName(const QString &clientFileName, const QString &transaction)
{
    QString name = clientFileName + QLatin1Char('_') + NUMSTRING(transaction);
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.unicode() < 32)
            c = QLatin1Char('_');
    // Leading dots are replaced up to the first other character, so "..ab" begins as "__ab"; the
    // underscore joined in above stops the loop at the latest.
    for (qsizetype i = 0; i < name.size() && name.at(i) == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    return name + QStringLiteral(".pdf");
}

QString POSINVOICE::receiptCopyText(const QString &header, int docType, const QString &number,
                                    const QString &date, const QString &soldTo,
                                    const QString &staff, const QString &body,
                                    const QString &footer)
{
    const bool layaway = docType == 3;
    QString text = header + kCrLf + kCrLf;
    text += (layaway ? QStringLiteral("PAYMENT ON LAYAWAY #")
                     : QStringLiteral("PAYMENT ON INVOICE #")) +
            trimBlanks(number) + kCrLf;
    text += (layaway ? QStringLiteral("LAYAWAY DATE ") : QStringLiteral("INVOICE DATE ")) +
            trimBlanks(date) + kCrLf;
    text += QStringLiteral("SOLD TO ") + soldTo + kCrLf;
    if (!staff.isEmpty())
        text += QStringLiteral("SOLD BY ") + staff;
    text += kCrLf + kCrLf;
    for (const QString &line : bodyLines(body)) {
        const QString trimmed = trimBlanks(line);
        // A row with more than 39 characters after trimming is folded in two: columns 17 to 53,
        // counted from 0, come first and columns 0 to 15 go beneath; column 16 and those from 54
        // on are left out. The untrimmed line is sliced, since trimming would shift its columns.
        // Shorter rows are right-aligned in 40, and blank rows vanish.
        if (trimmed.size() > 39)
            text += line.leftJustified(84).mid(17, 37) + kCrLf + line.left(16) + kCrLf;
        else if (!trimmed.isEmpty())
            text += trimmed.rightJustified(40) + kCrLf;
    }
    text += kCrLf;
    if (!footer.isEmpty()) {
        // Soft line breaks (byte 141 before the line feed) are made hard.
        QString lines = footer;
        lines.replace(QChar(0x8D), u'\r');
        qsizetype start = 0, at;
        // A footer line ends at a carriage return, and the step of 2 also passes the line feed
        // after it. For "A", CR, LF, "B" the return is at 1, start becomes 3, and "B" is left for
        // the code after the loop.
        while ((at = lines.indexOf(QLatin1Char('\r'), start)) >= 0) {
            text += kCrLf + centred(trimBlanks(lines.mid(start, at - start)), 40);
            start = at + 2;
        }
        const QString last = start < lines.size() ? lines.mid(start) : QString();
        text += kCrLf + centred(trimBlanks(last.left(40)), 40);
    }
    text += kCrLf.repeated(6);
    return text;
}

POSINVOICE::POSINVOICE(QWidget *owner, DBSERVER *record, const QString &date, const QString &number,
                       const QString &customerNumber, const QString &staff, const QString &billTo,
                       const QString &body)
{
    const int copies = std::clamp(SaleCopies, 1, 10);
    if (SaleShipTo.isEmpty() && !billTo.isEmpty())
        SaleShipTo = QStringLiteral("SAME");
    BusyPointer busy;
    const QString footer = dataFolderText(QStringLiteral("FOOTER.TXT"));
    // This route leaves before the work table and the form are touched, and pdfFile_ stays empty
    // whatever OutputChoice says.
    if (PrinterOutputMode == 2) {
        QString soldTo = trimBlanks(fieldText(record, "COMPANY")).toUpper();
        if (soldTo.isEmpty())
            soldTo = (trimBlanks(fieldText(record, "FNAME")) + QLatin1Char(' ') +
                      trimBlanks(fieldText(record, "LNAME")))
                         .toUpper();
        // Without a record the type is 0, which gives the invoice wording.
        const int docType = record ? record->FieldGet(QStringLiteral("DOCTYPE")).toInt() : 0;
        PRINTNOW(
            receiptCopyText(INSERTHEADER(), docType, number, date, soldTo, staff, body, footer),
            ReceiptPrinterPort, true);
        return;
    }
    const QString header = dataFolderText(QStringLiteral("HEADER.TXT"));
    const qsizetype cr = header.indexOf(QLatin1Char('\r'));

    ReportWorkTable::erase();
    {
        // The inner block ends the table's life before the report is made, because the table is
        // held exclusively and the report reads the same file. When it cannot be opened, the
        // report still runs, without the new lines.
        ReportWorkTable table;
        if (table.open(owner)) {
            table.addLines(bodyLines(body));
            table.close();
        }
    }
    RpReport report(owner, QDir(ProgramFolder).filePath(QStringLiteral("POSINVCE.RPT")),
                    SettingsFolder, {{QStringLiteral("PRNT"), PrintFile, {}}});
    report.SetVariableValue(QStringLiteral("cHeader1"), cr < 0 ? QString() : header.left(cr + 1));
    report.SetVariableValue(QStringLiteral("cHeader"), cr < 0 ? header : header.mid(cr));
    report.SetVariableValue(QStringLiteral("cFooter"), footer);
    report.SetVariableValue(QStringLiteral("cInv_date"), date);
    report.SetVariableValue(QStringLiteral("cInv_no"), number);
    report.SetVariableValue(QStringLiteral("cCust_no"), customerNumber);
    report.SetVariableValue(QStringLiteral("cSalesper"), staff);
    const QString bill = trimBlanks(billTo);
    report.SetVariableValue(QStringLiteral("cBillto"),
                            bill.isEmpty() ? QStringLiteral("Cash") : bill);
    report.SetVariableValue(QStringLiteral("cInvShipto"), SaleShipTo);
    report.SetVariableValue(QStringLiteral("cInvBody"), trimBlanks(body));
    if (OutputChoice == 2) {
        // The preview is the user's window: no busy pointer over it.
        busy.done();
        report.PrintPreview(QStringLiteral("Print Invoice"), QStringLiteral("INVOICE.DOC"),
                            QStringLiteral("Press Escape To Cancel"),
                            QStringLiteral("Printing in progress..."), true, 1, 1);
    } else if (OutputChoice == 3) {
        if (SettingsIni)
            PrinterOutputMode = int(VAL(
                SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("Printer Output"))));
        // The mailed invoices' folder under the program folder, joined with
        // this platform's separator (on Windows, EMAILED-INVOICES\ and the name).
        const QString folder = QDir(ProgramFolder).filePath(QStringLiteral("EMAILED-INVOICES"));
        QDir().mkpath(folder);
        const QString file =
            QDir(folder).filePath(emailFileName(SaleClientName, SaleTransactionNo));
        // The path is kept only after a successful export, so callers can take an empty pdfFile()
        // as "nothing to mail".
        if (report.PrintExport(QStringLiteral("PDFInvoice"), QStringLiteral("PDF"),
                               RpExportKind::Pdf, file))
            pdfFile_ = file;
    } else {
        for (int copy = 0; copy < copies; ++copy)
            report.Print(QStringLiteral("Print Invoice"), QStringLiteral("INVOICE.DOC"),
                         QStringLiteral("Print Invoice"),
                         QStringLiteral("Printing in progress..."));
    }
}
