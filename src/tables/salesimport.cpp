/*
 * Reads a comma-separated sales file into sale lines, remembers in a side file which lines have
 * been applied, and lays out the report of the imported sales. readSalesFile splits and checks the
 * lines and collects the unreadable ones as problems, so one bad line does not stop the rest.
 * ImportProgress ties its side file to the sales file's digest, and its rows use the line numbers
 * that readSalesFile gives out. begin() has to succeed before notes can be relied on; then
 * noteStarted and noteApplied bracket the applying of a line, and finish() removes the side file.
 */
#include "tables/salesimport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "common/text.h"
#include "xbase/codepage.h"

namespace
{

// Also the length of kSpecs; readSalesFile picks values by fixed index, so the order of the specs,
// the file's values and the assignments there must change together.
constexpr int kValuesPerLine = 8;

// The widths of the work table's fields, in the order of the file's values.
struct ValueSpec {
    bool number;
    int width;
    int decimals;
};
constexpr ValueSpec kSpecs[kValuesPerLine] = {
    {false, 16, 0}, {false, 30, 0}, {true, 10, 2}, {true, 10, 2},
    {false, 13, 0}, {false, 6, 0},  {true, 7, 2},  {true, 9, 2},
};

// The largest magnitude a numeric field of width and decimals holds.
double fieldLimit(int width, int decimals)
{
    // One position goes to the decimal point: width 7 with 2 decimals leaves 4 integer digits and
    // a limit of 9999.995. The half unit sits between the largest value that fits, 9999.99, and
    // the next one, 10000.00, so binary noise cannot tip the comparison.
    const int integerDigits = decimals > 0 ? width - decimals - 1 : width;
    return std::pow(10.0, integerDigits) - std::pow(10.0, -decimals) / 2;
}

// Splits one line into its values; false with the reason when the line
// cannot be read.
bool splitValues(const QString &line, QStringList &values, QString &reason)
{
    values.clear();
    int i = 0;
    const int n = int(line.size());
    for (;;) {
        QString value;
        // Leading blanks are dropped, but blanks inside quotes or at the end of an unquoted value
        // are kept.
        while (i < n && line.at(i) == QLatin1Char(' '))
            ++i;
        if (i < n && line.at(i) == QLatin1Char('"')) {
            // Commas between the quotes belong to the value. Doubled quotes are not an escape:
            // after the closing quote just blanks, a comma or the line's end may follow.
            const int close = int(line.indexOf(QLatin1Char('"'), i + 1));
            if (close < 0) {
                reason = QStringLiteral("unbalanced quotes");
                return false;
            }
            value = line.mid(i + 1, close - i - 1);
            i = close + 1;
            while (i < n && line.at(i) == QLatin1Char(' '))
                ++i;
            if (i < n && line.at(i) != QLatin1Char(',')) {
                reason = QStringLiteral("unbalanced quotes");
                return false;
            }
        } else {
            const int comma = int(line.indexOf(QLatin1Char(','), i));
            const int end = comma < 0 ? n : comma;
            value = line.mid(i, end - i);
            // A quote in the middle of an unquoted value, such as 5" PIPE, rejects the line.
            if (value.contains(QLatin1Char('"'))) {
                reason = QStringLiteral("unbalanced quotes");
                return false;
            }
            i = end;
        }
        values << value;
        if (i >= n)
            break;
        // After a trailing comma the loop runs once more and adds an empty value, so "A," gives
        // two values, and eight values with a comma after them count as nine.
        ++i; // the comma
    }
    if (values.size() > kValuesPerLine) {
        reason = QStringLiteral("more values than a sales line holds");
        return false;
    }
    return true;
}

} // namespace

bool isReadMarker(const QString &firstValue)
{
    // Counts slashes and nothing else; whether digits stand between them is not checked.
    return firstValue.count(QLatin1Char('/')) == 2;
}

SalesFileContent readSalesFile(const QByteArray &bytes)
{
    SalesFileContent content;
    QByteArray data = bytes;
    // Character 1A hex is the DOS end-of-file mark; it and whatever follows are ignored.
    const qsizetype eof = data.indexOf('\x1a');
    if (eof >= 0)
        data.truncate(eof);
    const QString text = QString::fromStdString(xbase::cp1252ToUtf8(data.toStdString()));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        QString line = lines.at(index);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // Blank lines are skipped but still counted, so the number matches the line's place in the
        // file. The progress file depends on this numbering staying the same between runs.
        const int lineNumber = index + 1;
        QStringList values;
        QString reason;
        if (!splitValues(line, values, reason)) {
            content.problems.append({lineNumber, reason});
            continue;
        }
        // Short lines are allowed; padding makes the fixed indexes below valid.
        while (values.size() < kValuesPerLine)
            values << QString();
        double numbers[kValuesPerLine] = {};
        bool tooWide = false;
        for (int v = 0; v < kValuesPerLine; ++v) {
            if (!kSpecs[v].number)
                continue;
            // Rounding comes before the width test because the rounded value is the one kept: in
            // the unit price, 9999.996 becomes 10000.00 and is too wide, while 9999.994 becomes
            // 9999.99 and fits.
            numbers[v] = ROUND(VAL(values.at(v)), kSpecs[v].decimals);
            if (std::fabs(numbers[v]) > fieldLimit(kSpecs[v].width, kSpecs[v].decimals))
                tooWide = true;
        }
        // A marker line is a date, whatever follows it.
        if (tooWide && !isReadMarker(values.at(0).trimmed())) {
            content.problems.append({lineNumber, QStringLiteral("a number too large")});
            continue;
        }
        ImportSaleLine sale;
        sale.lineNumber = lineNumber;
        // Texts that are too long are cut to the field width without a problem entry, whereas a
        // number that is too wide rejects the line, since cutting it would change the amount.
        sale.plu = values.at(0).left(kSpecs[0].width);
        sale.prod = values.at(1).left(kSpecs[1].width);
        sale.qty = numbers[2];
        sale.sellTotal = numbers[3];
        sale.dept = values.at(4).left(kSpecs[4].width);
        sale.bsize = values.at(5).left(kSpecs[5].width);
        sale.unitPrice = numbers[6];
        sale.cogs = numbers[7];
        content.lines.append(sale);
    }
    return content;
}

QString importProblemText(const QString &fileName, const QList<ImportLineProblem> &problems,
                          int shown)
{
    QString text = QStringLiteral("These lines of ") + fileName +
                   QStringLiteral(" could not be read and were skipped:");
    for (int i = 0; i < problems.size() && i < shown; ++i)
        text += QStringLiteral("\r\nLine ") + QString::number(problems.at(i).lineNumber) +
                QStringLiteral(": ") + problems.at(i).reason;
    // With 12 problems and shown at 10, ten are listed and the text ends with "... and 2 more."
    if (problems.size() > shown)
        text += QStringLiteral("\r\n... and ") + QString::number(problems.size() - shown) +
                QStringLiteral(" more.");
    return text;
}

QString importProgressPath(const QString &salesFile)
{
    return salesFile + QStringLiteral(".applied");
}

QByteArray salesFileDigest(const QByteArray &bytes)
{
    // Taken over the raw bytes, so a change of a single character, even in a line already applied,
    // gives another digest and the earlier progress no longer matches.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

namespace
{
// Stands before the digest in the first row. Changing it would make existing progress files
// unrecognisable, and their applied lines would count as new.
const QByteArray kProgressHeading = "TOLVANE SALES IMPORT ";
}

ImportProgress::ImportProgress(const QString &salesFile, const QByteArray &digest)
    : path_(importProgressPath(salesFile)), digest_(digest)
{
}

void ImportProgress::read(QSet<int> &done, QSet<int> &started) const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> rows = file.readAll().split('\n');
    if (rows.isEmpty() || rows.first().trimmed() != kProgressHeading + digest_)
        return;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QByteArray row = rows.at(i).trimmed();
        const bool start = row.endsWith('?');
        if (start)
            row.chop(1);
        // The empty piece after the last line break fails the conversion and is passed over, as is
        // a row that is not a positive number.
        bool ok = false;
        const int line = row.toInt(&ok);
        if (ok && line > 0)
            (start ? started : done).insert(line);
    }
}

QSet<int> ImportProgress::earlierLines() const
{
    QSet<int> done, started;
    read(done, started);
    return done;
}

QSet<int> ImportProgress::uncertainLines() const
{
    QSet<int> done, started;
    read(done, started);
    // Lines with a start mark but no applied mark: the import stopped in between, so the file
    // cannot tell whether the sale took effect.
    return started - done;
}

bool ImportProgress::begin()
{
    QSet<int> done, started;
    // The old marks have to be read before the file is replaced, or an interrupted import would
    // lose them.
    read(done, started);
    // Drops start marks that an applied mark has settled: rows 3?, 3 and 4? are written back as 3
    // and 4?.
    started -= done;
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failure
    // leaves the previous progress intact.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        writable_ = false;
        return false;
    }
    QByteArray text = kProgressHeading + digest_ + "\r\n";
    for (const QSet<int> *set : {&done, &started}) {
        // A QSet has no order of its own; sorting gives the file a stable one.
        QList<int> sorted(set->begin(), set->end());
        std::sort(sorted.begin(), sorted.end());
        for (int line : std::as_const(sorted))
            text += QByteArray::number(line) + (set == &started ? "?\r\n" : "\r\n");
    }
    file.write(text);
    // commit() also fails if the write before it did, so that one result covers both.
    writable_ = file.commit();
    return writable_;
}

bool ImportProgress::appendRow(const QByteArray &row)
{
    if (!writable_)
        return false;
    // The file is opened and closed for each row, so a mark has been handed to the system before
    // the caller goes on. A short write counts as failure.
    QFile file(path_);
    if (!file.open(QIODevice::Append))
        return false;
    const bool written = file.write(row) == row.size() && file.flush();
    file.close();
    return written;
}

// Belongs before the sale is applied, with noteApplied after it; the reverse order would hide an
// interrupted line from uncertainLines().
bool ImportProgress::noteStarted(int lineNumber)
{
    return appendRow(QByteArray::number(lineNumber) + "?\r\n");
}

bool ImportProgress::noteApplied(int lineNumber)
{
    return appendRow(QByteArray::number(lineNumber) + "\r\n");
}

void ImportProgress::finish()
{
    QFile::remove(path_);
    // Later notes are refused, so they cannot recreate the file without its heading.
    writable_ = false;
}

namespace
{

QString num(double value, int width)
{
    // Padding does not cut: a number longer than the width is printed whole and shifts the columns
    // after it.
    return QString::number(value, 'f', 2).rightJustified(width);
}

} // namespace

QStringList importReportLines(const QList<ImportReportRow> &rows, bool slip,
                              const QString &dateText, const QString &timeText)
{
    QStringList lines;
    lines << QStringLiteral("POINT OF SALE X-REPORT FOR IMPORTED SALES")
          << QStringLiteral("DATE: ") + dateText + QStringLiteral(" / TIME: ") + timeText;
    const int width = slip ? 39 : 75;
    const QString rule(width, QLatin1Char('-'));
    const QString blanks20(20, QLatin1Char(' '));
    const QString blanks48(48, QLatin1Char(' '));

    qsizetype i = 0;
    // Skips rows with neither department nor code at the front of the list. Such rows further down
    // are not skipped, so they need to be sorted first.
    while (i < rows.size() && rows.at(i).dept.trimmed().isEmpty() &&
           rows.at(i).plu.trimmed().isEmpty())
        ++i;
    double grandQty = 0, grandTotal = 0, grandCogs = 0;
    while (i < rows.size()) {
        const QString dept = rows.at(i).dept;
        lines << rule
              << (dept.trimmed().isEmpty() ? QStringLiteral("DEPARTMENT: BLANK")
                                           : QStringLiteral("DEPARTMENT: ") + dept.trimmed())
              << rule;
        if (slip)
            lines << QStringLiteral("ITEM                      QTY     TOTAL");
        else
            lines << QStringLiteral("CODE").leftJustified(17) +
                         QStringLiteral("ITEM").leftJustified(31) +
                         QStringLiteral("QTY").rightJustified(10) +
                         QStringLiteral("TOTAL").rightJustified(10) +
                         QStringLiteral("COGS").rightJustified(10);
        lines << rule;
        double deptQty = 0, deptTotal = 0, deptCogs = 0;
        // Groups are runs of neighbouring rows, so the rows must come sorted by department and
        // then by code; otherwise a department would get a second heading. Both loops share i, and
        // the first row matches itself, so every pass moves on.
        while (i < rows.size() && rows.at(i).dept == dept) {
            const ImportReportRow &first = rows.at(i);
            double qty = 0, total = 0, cogs = 0;
            while (i < rows.size() && rows.at(i).dept == dept && rows.at(i).plu == first.plu) {
                qty += rows.at(i).qty;
                // The total is quantity times unit price, while the cost is added as it stands,
                // already for the whole row. Quantities 2 at 1.50 and 1 at 1.25 print as 3.00 and
                // 4.25; sums stay unrounded until num() prints them.
                total += rows.at(i).qty * rows.at(i).unitPrice;
                cogs += rows.at(i).cogs;
                ++i;
            }
            if (slip)
                lines << first.prod.left(20).leftJustified(20) + num(qty, 9) + num(total, 10);
            else
                lines << first.plu.left(16).leftJustified(16) + QLatin1Char(' ') +
                             first.prod.left(30).leftJustified(30) + QLatin1Char(' ') +
                             num(qty, 10) + num(total, 10) + num(cogs, 10);
            deptQty += qty;
            deptTotal += total;
            deptCogs += cogs;
        }
        // The slip is 39 characters wide (20 + 9 + 10) and has no cost column, so the department's
        // cost goes into the space left of the totals.
        if (slip) {
            lines << blanks20 + QStringLiteral("--------- ---------")
                  << (QStringLiteral("COGS: ") + QString::number(deptCogs, 'f', 2))
                             .leftJustified(20) +
                         num(deptQty, 9) + num(deptTotal, 10)
                  << QStringLiteral(".");
        } else {
            lines << blanks48 + QStringLiteral(" --------- --------- ---------")
                  << blanks48 + num(deptQty, 10) + num(deptTotal, 10) + num(deptCogs, 10);
        }
        grandQty += deptQty;
        grandTotal += deptTotal;
        grandCogs += deptCogs;
    }
    // On the slip the cost is subtracted in a column of its own: a total of 100.00 with costs of
    // 60.00 prints -60.00 and then 40.00. With no rows, this block still prints zeros.
    if (slip) {
        lines << blanks20 + QStringLiteral("--------- ---------")
              << QStringLiteral("GRAND TOTAL:") + QString(8, QLatin1Char(' ')) + num(grandQty, 9) +
                     num(grandTotal, 10)
              << QStringLiteral("MINUS TOTAL COGS: ") + QString(12, QLatin1Char(' ')) +
                     num(-grandCogs, 9)
              << blanks20 + QStringLiteral("          ---------")
              << QString(30, QLatin1Char(' ')) + num(grandTotal - grandCogs, 9);
    } else {
        lines << blanks48 + QStringLiteral(" --------- --------- ---------")
              << QStringLiteral("GRAND TOTALS:").leftJustified(48) + num(grandQty, 10) +
                     num(grandTotal, 10) + num(grandCogs, 10);
    }
    return lines;
}
