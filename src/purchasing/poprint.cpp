/*
 * Turns an order table into one report per supplier and edits the header text those reports may
 * carry. POOKBUTTON makes the whole run: it indexes the order by supplier, fills a work table for
 * each group with rows from poPrintLine and poMatrixRows, and passes PREPORTS a heading built from
 * the supplier's address, the header text and the column titles. During the walk the order's
 * notices are suspended and its index, filter and position changed, so the steps after the loop
 * must also run when the loop is broken off. POHEADER saves the file that the run reads.
 */
#include "purchasing/poprint.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "reports/preports.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/reindex.h"
#include "xbase/codepage.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSaveFile>

namespace
{

// The titles stand over the columns laid out by poPrintLine, so a width changed there must be
// changed here too.
const QString kHeadings = QStringLiteral(
    "CODE                     QTY  PACK  ITEM                                        COST      "
    "EXT");

// A number too wide for its column must not push the later ones aside: 1234567 in six places gives
// six asterisks, while 12.5 in ten places with two decimals is padded on the left to 12.50.
QString fixed(double value, int width, int decimals)
{
    const QString text = QString::number(value, 'f', decimals);
    return text.size() > width ? QString(width, QLatin1Char('*')) : text.rightJustified(width);
}

QString field(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toString();
}

QString trimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The supplier's address block: one line per part that is not blank, then
// an empty line; nothing when no supplier of that company is found.
QStringList supplierAddress(DBSERVER &suppliers, const QString &supplier)
{
    if (!suppliers.Used())
        return {};
    // Capitals and trailing blanks do not count in the comparison. The table is searched from the
    // top on each call and the first match is used, so the caller's position in it is lost.
    const QString wanted = trimmedRight(supplier.toUpper());
    for (suppliers.GoTop(); !suppliers.EOF_(); suppliers.Skip(1)) {
        if (trimmedRight(field(suppliers, "COMPANY").toUpper()) != wanted)
            continue;
        // First and last name, and likewise town, state and postcode, are joined before the blank
        // test, so a pair of empty names leaves a single blank and is dropped as a line.
        const QStringList parts = {
            trimmedRight(field(suppliers, "FNAME")) + QLatin1Char(' ') +
                trimmedRight(field(suppliers, "LNAME")),
            field(suppliers, "TITLE"),
            field(suppliers, "COMPANY"),
            field(suppliers, "ADDR1"),
            field(suppliers, "ADDR2"),
            trimmedRight(field(suppliers, "CITY")) + QLatin1Char(' ') +
                trimmedRight(field(suppliers, "STATE")) + QLatin1Char(' ') +
                field(suppliers, "ZIP"),
            field(suppliers, "COUNTRY"),
        };
        QStringList lines;
        for (const QString &part : parts)
            if (!part.trimmed().isEmpty())
                lines << trimmedRight(part);
        lines << QString();
        return lines;
    }
    return {};
}

// The header file holds Windows-1252 text, as the data set's other text
// files do: one byte per character.
QString headerFileText(const QByteArray &bytes)
{
    return QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

} // namespace

// Text longer than its column is cut, so the figures stay aligned. The extension is quantity times
// pack times cost: 2 packs of 12 at 1.50 give 36.00.
QString poPrintLine(const QString &code, double quantity, double pack, const QString &item,
                    const QString &size, double cost)
{
    return code.leftJustified(16, QLatin1Char(' '), true) + QStringLiteral("  ") +
           fixed(quantity, 10, 2) + fixed(pack, 6, 0) + QStringLiteral("  ") +
           item.leftJustified(30, QLatin1Char(' '), true) + QStringLiteral("  ") +
           size.leftJustified(6, QLatin1Char(' '), true) + fixed(cost, 10, 2) +
           fixed(quantity * pack * cost, 10, 2);
}

// The memo's first entry names up to three attributes; each later one holds three values and a
// quantity. For example, "Size,Color,Style|S,Red,Long,4" gives a title ending in
// (Quantity/Size/Color/Style) and the row "4 - S / Red / Long", between two blank rows.
QStringList poMatrixRows(const QString &memo)
{
    const QStringList entries = FT_PARSE(memo, QStringLiteral("|"));
    if (memo.trimmed().isEmpty() || entries.size() < 2)
        return {};
    // A dash stands for an unused heading; turned into a blank, it is left out of the title's
    // second and third places by the test below.
    QStringList headings = FT_PARSE(entries.first(), QStringLiteral(","));
    for (QString &h : headings)
        if (h == QLatin1String("-"))
            h = QStringLiteral(" ");
    QString title =
        QStringLiteral("Detail for above item (Quantity/") + properCase(headings.value(0));
    for (int i = 1; i < 3; ++i)
        if (!headings.value(i).trimmed().isEmpty())
            title += QLatin1Char('/') + properCase(headings.value(i));
    QStringList rows{QStringLiteral(" "), title + QLatin1Char(')')};
    for (int i = 1; i < entries.size(); ++i) {
        // value() gives an empty string for a missing position, so an entry with fewer than four
        // parts still makes a row.
        const QStringList v = FT_PARSE(entries[i], QStringLiteral(","));
        QString row = v.value(3) + QStringLiteral(" - ") + v.value(0);
        if (!v.value(1).isEmpty())
            row += QStringLiteral(" / ") + v.value(1);
        if (!v.value(2).isEmpty())
            row += QStringLiteral(" / ") + v.value(2);
        rows << row;
    }
    rows << QStringLiteral(" ");
    return rows;
}

QStringList poHeaderLines(const QString &text)
{
    QStringList lines;
    const QString head = text.left(500);
    // The pair of carriage return and line feed is tried first, so it counts as one line break and
    // not two.
    for (QString line : head.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        while (line.size() > 100) {
            // The search runs backwards from index 100, so the part kept is at most 100 characters
            // and ends before a blank where there is one.
            qsizetype cut = line.lastIndexOf(QLatin1Char(' '), 100);
            // With no blank to cut at, or one only at the very start, the line is cut hard at 100.
            // This makes it shorter on each pass, so the loop ends: 250 characters without a blank
            // give 100, 100 and 50.
            if (cut <= 0)
                cut = 100;
            const QString part = line.left(cut);
            if (!part.trimmed().isEmpty())
                lines << trimmedRight(part);
            line = line.mid(cut).trimmed();
        }
        if (!line.trimmed().isEmpty())
            lines << trimmedRight(line);
    }
    return lines;
}

POSETUP::POSETUP(QWidget *owner, DBSERVER *order) : QDialog(owner), OPO(order)
{
    setObjectName(QStringLiteral("POSETUP"));
    controls::buildDialog(QStringLiteral("POSETUP"), this, this);
    keepTitleAndCloseBoxOnly(this);
    setWindowTitle(QStringLiteral("PO Print Options"));
    // The dialog's description, on the status line while a control without
    // a status text of its own has the focus.
    setStatusTip(QStringLiteral("Select purchase order printing options"));
}

void POSETUP::POCANCELBUTTON()
{
    reject();
}

void POSETUP::HB_POPRINT()
{
    TVHELP(this, QStringLiteral("Purchase Orders Print"));
}

void POSETUP::POOKBUTTON()
{
    // Without an open order there is nothing to print, and the dialog just closes as accepted.
    if (!OPO || !OPO->Used()) {
        accept();
        return;
    }
    const bool address = controls::namedControl<QCheckBox>(this, "PRTSUPPLIER")->isChecked();
    const bool vendorCodes = controls::namedControl<QCheckBox>(this, "PRTVENDCODE")->isChecked();
    const bool header = controls::namedControl<QCheckBox>(this, "PRTHEADER")->isChecked();
    DBSERVER &t = *OPO;
    BusyPointer busy;
    t.Commit();
    DBSERVER suppliers(tablePath(StoreTable::Suppliers), true, true);

    // The order number and record are noted before the index and the walk change them, and put
    // back at the end.
    const int order = t.OrderNumber();
    const quint32 noted = t.RecNo();
    t.SuspendNotification();
    // The station's own index: two stations never build the same file.
    const QString index = SettingsFolder + QStringLiteral("POSUPP.CDX");
    QFile::remove(index);
    // The supplier must come first in the key, because the loop below takes a group as a run of
    // neighbouring lines. The second part sorts each group by the reorder number or the stock
    // code, whichever was asked for.
    const QString key =
        vendorCodes ? QStringLiteral("SUPPLIER+REORDERNO") : QStringLiteral("SUPPLIER+PLU");
    const bool indexed = t.CreateIndex(index, QStringLiteral("POSUPP"), key);
    // Unflagged lines are hidden from the walk, so a supplier with no flagged line gets neither a
    // report nor the empty-order message.
    t.SetFilter(QStringLiteral("PRTFLAG "));
    STATBAR(QStringLiteral("Getting purchase order..."));

    QString headerText;
    if (header) {
        QFile file(POHEADER::headerFile());
        if (file.open(QIODevice::ReadOnly))
            headerText = headerFileText(file.read(500));
    }
    // The location is the three characters before "INV." in the inventory's file name:
    // "DATA/ABCINV.DBF" gives ABC. It stays empty when that text is not found or has fewer than
    // three characters before it.
    const QString location = [] {
        const qsizetype at =
            ActiveInventoryFile.indexOf(QLatin1String("INV."), 0, Qt::CaseInsensitive);
        return at >= 3 ? ActiveInventoryFile.mid(at - 3, 3).toUpper() : QString();
    }();
    const QString crlf = QStringLiteral("\r\n");

    t.GoTop();
    // This loop has no step of its own: the inner loop moves past the whole group and leaves the
    // table on the next supplier's first line.
    while (!t.EOF_()) {
        const QString supplier = field(t, "SUPPLIER");
        ReportWorkTable work;
        // A failure here leaves the loop by break and not by return, so the order's index, filter,
        // position and notices are still put back.
        if (!work.open(this) || !work.addLine(QString())) {
            busy.done();
            ReportWorkTable::reportAppendFailure();
            break;
        }
        QStringList heading;
        if (address)
            heading << supplierAddress(suppliers, supplier);
        if (header && QFile::exists(POHEADER::headerFile())) {
            heading << poHeaderLines(headerText);
            heading << QString();
        }
        heading << trimmedRight(supplier) + QStringLiteral(" PURCHASE ORDER FOR LOCATION ") +
                       location;
        heading << QString(100, QLatin1Char('-')) << kHeadings << QString(100, QLatin1Char('-'));

        int printed = 0;
        double total = 0;
        // The name is compared without outer blanks and in capitals, so neighbouring lines with
        // "abc" and "ABC " belong to one report.
        const QString group = supplier.trimmed().toUpper();
        for (; !t.EOF_() && field(t, "SUPPLIER").trimmed().toUpper() == group; t.Skip(1)) {
            const double quantity = t.FieldGet(QStringLiteral("ORDQTY")).toDouble();
            // The flag and quantity are tested before anything is counted, so a skipped line adds
            // neither a row nor its matrix nor to the total.
            if (!t.FieldGet(QStringLiteral("PRTFLAG")).toBool() || quantity <= 0)
                continue;
            ++printed;
            const double pack = t.FieldGet(QStringLiteral("PKG")).toDouble();
            const double cost = t.FieldGet(QStringLiteral("LASTCOST")).toDouble();
            total += quantity * pack * cost;
            const QString reorder = field(t, "REORDERNO");
            // A line without a reorder number falls back to its stock code, even when vendor codes
            // were asked for.
            const QString code =
                vendorCodes && !reorder.trimmed().isEmpty() ? reorder : field(t, "PLU");
            work.addLine(
                poPrintLine(code, quantity, pack, field(t, "PROD"), field(t, "BSIZE"), cost));
            QString matrix = field(t, "MATRIX");
            if (!matrix.trimmed().isEmpty()) {
                if (matrix.endsWith(QLatin1Char('|'))) {
                    // The local copy is shortened before the lock is tried, so the printed rows
                    // are the same whether or not the line can be written. MATRIX is not part of
                    // the index key, so the write does not move the line within the walk.
                    matrix.chop(1);
                    if (RECLOCK(this, t, 5)) {
                        t.FieldPut(QStringLiteral("MATRIX"), matrix);
                        t.Commit();
                        t.Unlock(t.RecNo());
                    }
                }
                work.addLines(poMatrixRows(matrix));
            }
        }
        if (printed > 0) {
            // 84 blanks put the rule and the total under the extension, the last 10 of the row's
            // 94 columns.
            work.addLine(QString(84, QLatin1Char(' ')) + QString(10, QLatin1Char('-')));
            work.addLine(QString(84, QLatin1Char(' ')) + fixed(total, 10, 2));
        }
        work.close();
        busy.done();
        if (printed > 0) {
            PREPORTS(this, heading.join(crlf));
        } else if (!supplier.trimmed().isEmpty()) {
            // Reached when each of the supplier's flagged lines had a quantity of zero or less;
            // lines with a blank supplier are passed over silently.
            MSG(QStringLiteral("Supplier ") + trimmedRight(supplier) +
                    QStringLiteral("\rNo flagged items were found with an order quantity greater "
                                   "than zero."),
                QStringLiteral("EMPTY ORDER"));
        }
    }
    t.ClearFilter();
    if (indexed) {
        // Back to the order's own index alone.
        t.ClearIndex();
        t.SetIndex(indexFileOf(t.FileSpec()));
        // A noted order number of 0 is not put back as such: order 1 is chosen instead.
        t.SetOrder(order > 0 ? order : 1);
    }
    // The file is deleted after ClearIndex has detached it from the table, and the record is
    // sought once the order's own index is back.
    QFile::remove(index);
    t.GoTo(noted);
    // Notices resume last, so the window does not follow the moves made during the print.
    t.ResetNotification();
    QFile::remove(PrintFile);
    STATBAR(QStringLiteral(" "));
    accept();
}

// The header text in the data folder's order folder, with the local folder
// separator.
QString POHEADER::headerFile()
{
    return DataFolder + QStringLiteral("PO/POHEADER.TXT");
}

POHEADER::POHEADER(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POHEADER"));
    controls::buildDialog(QStringLiteral("POHEADER"), this, this);
    keepTitleAndCloseBoxOnly(this);
    setWindowTitle(QStringLiteral("PO HEADER TEXT"));
    edit_ = controls::namedControl<QPlainTextEdit>(this, "THEMULTILINEEDIT1");
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A file that cannot be opened leaves the edit empty, so the first header can be typed from
    // scratch.
    QFile file(headerFile());
    if (file.open(QIODevice::ReadOnly))
        edit_->setPlainText(headerFileText(file.read(5000)).trimmed());
}

void POHEADER::OKBUTTON()
{
    QString text = edit_->toPlainText().trimmed();
    // Existing pairs are first reduced to a single line feed; otherwise the next step would double
    // their carriage returns.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The old text stays until the new one is written in full.
    QSaveFile file(headerFile());
    const QByteArray bytes = QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString()));
    // The tests run in order, so commit is reached only after every byte was written. Without it
    // QSaveFile discards its temporary file and the old header remains.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        MSG(file.errorString(), QStringLiteral("FILE ERROR CODE"));
    COMMITALLTABLES();
    accept();
}

void POHEADER::HB_POHEADER()
{
    TVHELP(this, QStringLiteral("Purchase Orders Header"));
}

void POHEADER::CANCELBUTTON()
{
    reject();
}
