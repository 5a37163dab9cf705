// The item sheet's lines and their print through the report work table.
#include "inventory/itemsheet.h"

#include "common/dates.h"
#include "common/prices.h"
#include "common/text.h"
#include "reports/preports.h"
#include "tables/dbserver.h"

#include <QRegularExpression>

namespace
{

// Serves in two ways: cutBlockLines takes it as a hard break, and in a line added directly to the
// sheet it stays part of the text.
const QString CrLf = QStringLiteral("\r\n");

QString text(const DBSERVER &t, const char *field)
{
    return t.FieldGet(QString::fromLatin1(field)).toString();
}

QString trimmed(const DBSERVER &t, const char *field)
{
    return text(t, field).trimmed();
}

double number(const DBSERVER &t, const char *field)
{
    return t.FieldGet(QString::fromLatin1(field)).toDouble();
}

QString date(const DBSERVER &t, const char *field)
{
    return FORMDATE(t.FieldGet(QString::fromLatin1(field)).toDate());
}

// A number written `width` wide with `decimals` decimals, then stripped of
// its leading blanks; a number too wide for its width is all asterisks, as
// the table layer writes it.
QString num(double value, int width, int decimals)
{
    // Rounding comes before the test for zero, so that -0.004 at two decimals is caught as well
    // and prints as 0.00.
    double rounded = ROUND(value, decimals);
    if (rounded == 0)
        rounded = 0; // no "-0.00"
    const QString out = QString::number(rounded, 'f', decimals);
    // The width is only an upper limit and nothing is padded. With width 10 and two decimals,
    // 1234.5 gives "1234.50", while 12345678.5 would need eleven characters and gives ten
    // asterisks.
    return out.size() > width ? QString(width, QLatin1Char('*')) : out;
}

QString whole(double value)
{
    return num(value, 20, 0);
}

// A memo with each "|" entry on a line of its own.
QString entries(const QString &memo)
{
    return QString(memo).replace(QLatin1Char('|'), CrLf);
}

} // namespace

QString ITEMSHEETTITLE(const DBSERVER &inventory)
{
    return trimmed(inventory, "PROD") + QStringLiteral("  ") + trimmed(inventory, "BSIZE") +
           QStringLiteral("  ") + text(inventory, "PLU");
}

// Needs a width of at least 1, because the inner loop ends only through each pass making the piece
// shorter. Kept lines are not trimmed; blanks at their ends go to print.
QStringList cutBlockLines(const QString &block, int width)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines;
    auto keep = [&lines](const QString &line) {
        // A blank left over at a cut therefore never becomes a print line of its own.
        if (!line.trimmed().isEmpty())
            lines << line;
    };
    for (QString piece : block.split(breaks)) {
        while (piece.size() > width) {
            // The search runs backwards from index `width`, so a blank right behind a full line
            // counts too. With width 10, "RED LARGE SHIRT" is cut at index 9 into "RED LARGE" and
            // "SHIRT".
            qsizetype cut = piece.lastIndexOf(QLatin1Char(' '), width);
            // 0 means that the only blank found is the leading one. Cutting there would yield an
            // empty line, so it is treated like no blank at all and the piece is split at the full
            // width.
            if (cut <= 0) {
                keep(piece.left(width));
                piece = piece.mid(width);
            } else {
                keep(piece.left(cut));
                // The blank at the cut is dropped with the break; further blanks behind it stay at
                // the start of the next line.
                piece = piece.mid(cut + 1);
            }
        }
        keep(piece);
    }
    return lines;
}

QStringList ITEMSHEETLINES(const DBSERVER &t)
{
    QStringList lines;
    lines << QStringLiteral("Item Type: ") + trimmed(t, "ITEMTYPE") + QStringLiteral("   Dept: ") +
                 trimmed(t, "DEPT") + QStringLiteral("   Category: ") + trimmed(t, "CATEGORY");

    QString stock = QStringLiteral("In Stock: ") + num(number(t, "ONHAND"), 10, 2);
    if (number(t, "PKG") > 0)
        stock += QStringLiteral("   Case Qty: ") + whole(number(t, "PKG"));
    if (!trimmed(t, "BINLOC").isEmpty())
        stock += QStringLiteral("  Location: ") + trimmed(t, "BINLOC");
    lines << stock;

    lines << QStringLiteral("Year To Date Gross: ") + num(number(t, "YTDGROSS"), 11, 2) +
                 QStringLiteral("   ") + QStringLiteral("Year To Date Volume: ") +
                 num(number(t, "YTDTOTAL"), 11, 2);
    lines << QStringLiteral("Last Sale: ") + date(t, "LASTUPD");
    lines << QStringLiteral("Price Level 1: ") + num(number(t, "UNITPRICE1"), 10, 2) +
                 QStringLiteral("  2: ") + num(number(t, "UNITPRICE2"), 10, 2) +
                 QStringLiteral("  3: ") + num(number(t, "UNITPRICE3"), 10, 2) +
                 QStringLiteral("  4: ") + num(number(t, "UNITPRICE4"), 10, 2);
    // The four margins and the Last Cost line share this one value, so they cannot disagree on the
    // sheet.
    const double cost = number(t, "LASTCOST");
    auto margin = [&](const char *price) { return num(GETMARGIN(number(t, price), cost), 10, 3); };
    // The CR LF at the end is stored with the line, since these lines do not pass through
    // cutBlockLines.
    lines << QStringLiteral("Gross Margin On Price Level 1: ") + margin("UNITPRICE1") +
                 QStringLiteral("  2: ") + margin("UNITPRICE2") + QStringLiteral("  3: ") +
                 margin("UNITPRICE3") + QStringLiteral("  4: ") + margin("UNITPRICE4") + CrLf;
    lines << QStringLiteral("Price Break Points  1: ") + num(number(t, "PRICEBRK1"), 10, 2) +
                 QStringLiteral("  2: ") + num(number(t, "PRICEBRK2"), 10, 2) +
                 QStringLiteral("  3: ") + num(number(t, "PRICEBRK3"), 10, 2);
    lines << QStringLiteral("On Order: ") + num(number(t, "ONORDER"), 10, 2) +
                 QStringLiteral("  Date Ordered: ") + date(t, "ORDATE");
    lines << QStringLiteral("Qty Last Shipment: ") + num(number(t, "RECVD"), 10, 2) +
                 QStringLiteral("  Date Recieved: ") + date(t, "LASTSHIP");
    lines << QStringLiteral("Last Cost: ") + num(cost, 11, 3) + QStringLiteral("  Avg Cost: ") +
                 num(number(t, "AVGCOST"), 11, 3);

    // The separator line of one blank is added directly because cutBlockLines would drop it.
    auto block = [&lines](const QString &blockText) {
        lines << QStringLiteral(" ");
        lines << cutBlockLines(blockText);
    };
    const QString suppliers = text(t, "SUPLIST");
    if (!suppliers.trimmed().isEmpty())
        block(QStringLiteral("Supplier, Reorder Number, Cost, Min Order: ") + CrLf +
              entries(suppliers));
    const QString matrix = text(t, "MATRIX");
    if (matrix.trimmed().size() > 5) {
        const QString all = entries(matrix);
        const qsizetype end = all.indexOf(CrLf);
        const QString first = end < 0 ? all : all.left(end);
        // The label goes behind the first entry and the other entries follow from their line break
        // on. Without a break the rest must be set to empty here: mid(-1) would return the whole
        // text and print the first entry twice.
        block(first.trimmed() + QStringLiteral(",Onhand:") + (end < 0 ? QString() : all.mid(end)));
    }
    const QString kit = text(t, "KIT");
    // The first component shares the line with the label, unlike the supplier and serial blocks,
    // which put a break behind theirs.
    if (!kit.trimmed().isEmpty())
        block(QStringLiteral("Kit Contents: ") + entries(kit));
    const QString serials = text(t, "SERNO");
    if (!serials.trimmed().isEmpty())
        block(QStringLiteral("Serial Number, Date Sold, Date Received: ") + CrLf +
              entries(serials));
    // Notes are free text with line breaks of their own, so a "|" in them is printed and not
    // turned into a break.
    const QString notes = text(t, "NOTES");
    if (!notes.trimmed().isEmpty())
        block(notes);
    return lines;
}

void PRINTITEMSHEET(QWidget *owner, DBSERVER &inventory)
{
    printItemLines(owner, ITEMSHEETLINES(inventory), ITEMSHEETTITLE(inventory));
}

void printItemLines(QWidget *owner, const QStringList &lines, const QString &title)
{
    ReportWorkTable::erase();
    // Declared outside the inner block, which ends the life of `work` before PREPORTS or the last
    // erase runs; only this result is carried out.
    bool stored = false;
    {
        ReportWorkTable work;
        // When the work table does not open, nothing is printed and this function adds no message.
        if (!work.open(owner))
            return;
        stored = work.addLines(lines);
        work.close();
    }
    // A line that could not be stored is reported and the sheet is not
    // printed: a sheet with a line silently missing would pass for whole.
    if (stored)
        PREPORTS(owner, title);
    else
        ReportWorkTable::reportAppendFailure();
    // No sheet stays behind.
    ReportWorkTable::erase();
}
