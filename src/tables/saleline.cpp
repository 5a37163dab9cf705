/*
 * Writes sale lines and notes as fixed-column text and reads them back. saleLineText() lays out a
 * SaleLine with fitted() and fixedNumber(); isAmountRow() tells such a row from a note by its last
 * three columns, and rowTotalCents() reads digits only after that test. The column numbers are
 * written out separately in writer and readers, so a changed width must be changed in both.
 */
#include "tables/saleline.h"
#include "tables/itemmemos.h"

#include <cmath>

#include "common/text.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");
// Puts a note's text at column 18, where an amount row's description starts.
const QString kNoteIndent = QString(17, u' ');

// The text cut or blank-padded to exactly `width` characters.
QString fitted(const QString &text, int width)
{
    // left() is needed because leftJustified() pads but by default does not cut.
    return text.left(width).leftJustified(width, u' ');
}

// The columns [from, from + count) of a row (1-based), blanks past its end.
QStringView columns(QStringView row, int from, int count)
{
    const qsizetype start = from - 1;
    if (start >= row.size())
        return {};
    return row.mid(start, std::min<qsizetype>(count, row.size() - start));
}

bool isStars(const QString &text)
{
    return !text.isEmpty() && text.front() == u'*';
}

} // namespace

LineCode::LineCode(QStringView text)
{
    if (text.size() > 0)
        kind_ = text[0];
    if (text.size() > 1)
        digit_ = text[1];
}

bool LineCode::isPooledCredit() const
{
    return (kind_ == u'N' && (digit_ == u'S' || digit_ == u'R')) ||
           (kind_ == u'C' && digit_ == u'U');
}

LineCode itemLineCode(bool tax1, bool tax2, double discountPercent)
{
    const char kind = discountPercent > 0 ? 'D' : 'T';
    if (tax1 && tax2)
        return LineCode(kind, 'B');
    if (tax1)
        return LineCode(kind, '1');
    if (tax2)
        return LineCode(kind, '2');
    // An untaxed line without a discount is two blanks.
    return LineCode(kind == 'D' ? 'D' : ' ', ' ');
}

QString fixedNumber(double value, int width, int decimals)
{
    double rounded = ROUND(value, decimals);
    // -0.001 rounds to -0.0, which equals 0 here and is replaced by a plain 0.
    if (rounded == 0)
        rounded = 0; // no "-0.00"
    const QString text = QString::number(rounded, 'f', decimals);
    if (text.size() > width)
        return QString(width, u'*');
    return text.rightJustified(width, u' ');
}

QString moneyText(double value)
{
    return fixedNumber(value, 40).trimmed();
}

QString saleLineText(const SaleLine &line)
{
    // Each number also takes the blank column before it, which it fills
    // only when it is too wide for its own.
    QString row;
    row.reserve(kSaleLineWidth);
    // The widths 17+30+1+6+9+9+2+10 add up to 84 and place the total's point in column 82;
    // isAmountRow() and the row readers count on these positions.
    row += fitted(line.stockCode, 17);
    row += fitted(line.description, 30);
    row += u' ';
    row += fitted(line.size, 6);
    row += fixedNumber(line.quantity, 9);
    row += fixedNumber(line.unitPrice, 9);
    row += line.code.text();
    row += fixedNumber(line.total, 10);
    return row;
}

bool saleLineFits(const SaleLine &line)
{
    // Each width is one less than saleLineText() uses, so the spill column must stay blank: a
    // price of 99999.99 fills 8 and passes, 100000.00 needs 9 and is refused although the row
    // could still show it.
    return !isStars(fixedNumber(line.quantity, 8)) && !isStars(fixedNumber(line.unitPrice, 8)) &&
           !isStars(fixedNumber(line.total, 9));
}

bool isAmountRow(QStringView row)
{
    // The size test comes first because it guards the indexes, which are 0-based: row[81] is
    // column 82. isDigit() also accepts digits of other scripts; the limit of 128 leaves 0-9, the
    // ones rowTotalCents() can read.
    return row.size() >= 84 && row[81] == u'.' && row[82].isDigit() && row[83].isDigit() &&
           row[82].unicode() < 128 && row[83].unicode() < 128;
}

bool isTaxRefundRow(QStringView row)
{
    return row.contains(u"TAX1 REFUND") || row.contains(u"TAX2 REFUND");
}

qint64 rowTotalCents(QStringView row)
{
    if (!isAmountRow(row))
        return 0;
    // Columns 75-84 hold the total with its point in column 82: the digits
    // read in order are the amount in cents.
    qint64 cents = 0;
    bool negative = false;
    // For "    -12.50" the blanks and the point are skipped, the digits give 1250 and the sign
    // makes it -1250. No fraction is parsed, so sums of cents stay exact.
    for (const QChar c : columns(row, 75, 10)) {
        if (c == u'-')
            negative = true;
        else if (c >= u'0' && c <= u'9')
            cents = cents * 10 + (c.unicode() - u'0');
    }
    return negative ? -cents : cents;
}

double rowTotal(QStringView row)
{
    return static_cast<double>(rowTotalCents(row)) / 100.0;
}

double rowQuantity(QStringView row)
{
    return NUMERIC(columns(row, 55, 9).toString());
}

LineCode rowCode(QStringView row)
{
    return LineCode(columns(row, 73, 2));
}

QString rowStockCode(QStringView row)
{
    return trimBlanks(columns(row, 1, 16).toString());
}

QStringList saleRows(const QString &text)
{
    // Splitting an empty text would give one empty row instead of none.
    if (text.isEmpty())
        return {};
    return text.split(kCrLf);
}

QString saleText(const QStringList &rows)
{
    return rows.join(kCrLf);
}

QString appendSaleRows(const QString &text, const QStringList &rows)
{
    if (rows.isEmpty())
        return text;
    if (text.isEmpty())
        return saleText(rows);
    return text + kCrLf + saleText(rows);
}

QString matrixNote(const QString &variantText)
{
    return kNoteIndent + variantText;
}

QString serialNumberNote(const QString &serialNumber)
{
    return kNoteIndent + QStringLiteral("S/N-") + serialNumber;
}

QString taxRefundNote(int tax, const QString &taxName, double refund, bool taxIncludedPrices)
{
    const QString words =
        trimBlanks(taxName).toUpper() +
        (tax == 2 ? QStringLiteral(" TAX2 REFUNDED") : QStringLiteral(" TAX1 REFUNDED"));
    // 17 + 58 characters reach column 75 and the refund's 9 end at column 84, so isAmountRow()
    // accepts the note. Without the refund the row is too short to pass.
    QString row = kNoteIndent + fitted(words, 58);
    if (!taxIncludedPrices)
        row += fixedNumber(refund, 9);
    return row;
}

QString regularPriceNote(double regularPrice, double discountAmount)
{
    return kNoteIndent + QStringLiteral("REG. ") + moneyText(regularPrice) +
           QStringLiteral(" / DISCOUNT ") + moneyText(discountAmount);
}

QString backOrderHeading()
{
    return kNoteIndent + QStringLiteral("THE FOLLOWING ITEM IS ON ORDER:");
}

QString prepaidBackOrderNote(const QString &invoiceNumber)
{
    return kNoteIndent + QStringLiteral("NEXT ITEM WAS PREPAID ON INV#") + fitted(invoiceNumber, 8);
}

QString KITLIST(const QString &kitMemo)
{
    QString text;
    for (const QStringList &fields : readKitMemo(kitMemo).entries) {
        QString quantity = fields[2];
        // A whole quantity shows without its decimals ("2.00" as "2").
        if (quantity.size() >= 3 && quantity.endsWith(QLatin1String("00")))
            quantity.chop(3);
        text += quantity + QStringLiteral(" - ") + fields[0] + u' ' + fields[1] + kCrLf;
    }
    return text;
}

QStringList kitContentRows(const QString &kitMemo)
{
    const QString list = KITLIST(kitMemo);
    if (list.isEmpty())
        return {};
    // The list ends with CR LF: its last part is the empty row after it.
    return QStringList{QStringLiteral("INCLUDES:")} + list.split(kCrLf);
}

QStringList invoiceMessageRows(const QString &message)
{
    constexpr int kWidth = 39;
    QStringList rows;
    QString text = message;
    // CR LF must go first: replacing lone CRs before it would turn each pair into two breaks and
    // add an empty row.
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    for (const QString &paragraph : text.split(u'\n')) {
        QString row;
        for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            // An overlong word starts on a fresh row: 90 letters give two rows of 39, and the last
            // 12 open a row that following words may join.
            while (word.size() > kWidth) {
                if (!row.isEmpty())
                    rows << row;
                rows << word.left(kWidth);
                word.remove(0, kWidth);
                row.clear();
            }
            if (word.isEmpty())
                continue;
            if (row.isEmpty())
                row = word;
            else if (row.size() + 1 + word.size() <= kWidth)
                row += u' ' + word;
            else {
                rows << row;
                row = word;
            }
        }
        // Added even when empty, which keeps blank lines within the message; those at the end are
        // dropped below, so an empty message gives no rows.
        rows << row;
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}
