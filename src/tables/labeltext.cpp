/*
 * Turns database records into label text: printer commands for item and shipping labels, and
 * comma-separated rows for a label file. For item labels, labelItemFrom copies the current record
 * into a plain struct and fillLabelTemplate puts its values into a template loaded by
 * readLabelTemplate. For shipping labels, an address becomes one text, shipAddressLines cuts that
 * text into lines, and the Zebra or Wasp builder wraps each line in a command. The functions share
 * only constants and small helpers, so a record must be current just while its struct is filled.
 * Quoted values pass through one helper that escapes them for the printer.
 */
#include "tables/labeltext.h"

#include <QFile>

#include "common/dates.h"
#include "common/text.h"
#include "platform/paths.h"
#include "tables/dbserver.h"
#include "xbase/codepage.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");
// Counts as a line break here: oneLine drops it from values, shipAddressLines splits at it, and
// fillLabelTemplate sends it as 13.
const QChar kSoftReturn(141);

QString fieldText(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QString::fromLatin1(field)).toString();
}

double fieldNumber(const DBSERVER &table, const QString &field)
{
    return table.FieldGet(field).toDouble();
}

// A value without the characters that would end a command line.
QString oneLine(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != kSoftReturn)
            out += c;
    return out;
}

// A value between double quotes in the language of the printer. A quote or
// backslash of the value is written as the printer's escape: left as it is it
// would end the printer's string early and print the rest as a broken command.
QString quoted(const QString &value, LabelPrinter printer)
{
    QString inner = oneLine(value);
    if (printer == LabelPrinter::Zebra) {
        // Backslashes must be doubled before quotes are escaped. In the other order the backslash
        // added for a quote would itself be doubled, and the quote would end the string after all.
        inner.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        inner.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    } else {
        // A value such as 5" becomes 5\["] here, while a backslash stays as it is.
        inner.replace(QLatin1Char('"'), QStringLiteral("\\[\"]"));
    }
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// True for an empty text too; a tab or any other character counts as content.
bool onlyBlanksAndBreaks(const QString &text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    return true;
}

QString price(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

LabelPrinter templatePrinter(const QString &barcodePrinter)
{
    // The order of the tests decides for a name that holds two of the words: "Zebra/Wasp" gives
    // Zebra.
    const QString type = barcodePrinter.toUpper();
    if (type.contains(QLatin1String("ADVANTAGE")))
        return LabelPrinter::Advantage;
    if (type.contains(QLatin1String("ZEBRA")))
        return LabelPrinter::Zebra;
    if (type.contains(QLatin1String("WASP")))
        return LabelPrinter::Wasp;
    return LabelPrinter::Other;
}

LabelItem labelItemFrom(const DBSERVER &table, const QString &priceField)
{
    LabelItem item;
    // Texts are stored as the field returns them, outer blanks included; the functions that print
    // them do the trimming.
    item.plu = fieldText(table, "PLU");
    item.prod = fieldText(table, "PROD");
    item.bsize = fieldText(table, "BSIZE");
    item.dept = fieldText(table, "DEPT");
    item.category = fieldText(table, "CATEGORY");
    item.unitPrice = fieldNumber(table, priceField);
    item.supplier = fieldText(table, "SUPPLIER");
    item.pkg = fieldNumber(table, QStringLiteral("PKG"));
    item.bastock = fieldNumber(table, QStringLiteral("BASTOCK"));
    item.rop = fieldNumber(table, QStringLiteral("ROP"));
    item.roq = fieldNumber(table, QStringLiteral("ROQ"));
    return item;
}

QString readLabelTemplate(const QString &path)
{
    // When findFile has no answer, the path is tried as given.
    QFile file(platform::findFile(path).isEmpty() ? path : platform::findFile(path));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The limit counts bytes before decoding. The code page has one byte per character, so the cut
    // cannot split one.
    return trimBlanks(QString::fromStdString(xbase::cp1252ToUtf8(file.read(10000).toStdString())));
}

bool isSplitTemplate(const QString &path)
{
    return path.contains(QLatin1String("SPLIT"), Qt::CaseInsensitive);
}

QString fillLabelTemplate(const QString &labelTemplate, const LabelItem &item,
                          const QString &barcodePrinter, bool split, const QDate &today,
                          bool otherAsRead)
{
    const LabelPrinter printer = templatePrinter(barcodePrinter);
    QString text;
    if (printer == LabelPrinter::Other) {
        // This branch skips the upper-casing and the placeholders; only the line feed and the soft
        // return replacement below still apply.
        if (!otherAsRead)
            return QString();
        text = labelTemplate;
    } else {
        QString description = trimBlanks(item.prod);
        // Cut before quoting, so the 22 characters are those of the description and added escapes
        // do not count.
        if (split && printer != LabelPrinter::Advantage)
            description = description.left(22);
        const std::pair<QString, QString> values[] = {
            {QStringLiteral("<<ITEMLOOKUPCODE>>"), trimBlanks(item.plu)},
            {QStringLiteral("<<DESCRIPTION>>"), description},
            {QStringLiteral("<<PRICE>>"), price(item.unitPrice)},
            {QStringLiteral("<<SIZE>>"), trimBlanks(item.bsize)},
            {QStringLiteral("<<DEPARTMENT>>"), trimBlanks(item.dept)},
            {QStringLiteral("<<SUPPLIER>>"), trimBlanks(item.supplier)},
            {QStringLiteral("<<DATE>>"), trimBlanks(dateToText(today))},
        };
        // One pass over the template: a value that itself reads like a
        // placeholder is never replaced again, which would put a quoted value
        // inside a quoted value and break the printer's command.
        const QString source = labelTemplate.toUpper();
        // Each round moves on by a whole name or by one character. With the template A<<SIZE>> and
        // the size 750ml on a Wasp printer, A is copied, the name matches at 1, "750ML" is added
        // with its quotes, and the position jumps by 8 to the end.
        qsizetype at = 0;
        while (at < source.size()) {
            bool replaced = false;
            if (source.at(at) == QLatin1Char('<')) {
                for (const auto &[name, value] : values) {
                    if (source.mid(at, name.size()) != name)
                        continue;
                    const QString upper = value.toUpper();
                    text += printer == LabelPrinter::Advantage ? oneLine(upper)
                                                               : quoted(upper, printer);
                    at += name.size();
                    replaced = true;
                    break;
                }
            }
            // A "<" that starts no known name is copied too, so an unknown placeholder stays in
            // the text.
            if (!replaced)
                text += source.at(at++);
        }
        if (printer == LabelPrinter::Advantage)
            text = trimBlanks(text) + kCrLf;
    }
    text += QLatin1Char('\n');
    // Tested after the line ends were added, so an empty template gives no label instead of a bare
    // line feed.
    if (onlyBlanksAndBreaks(text))
        return QString();
    // Values lost their soft returns in oneLine, so those found here come from the template.
    text.replace(kSoftReturn, QLatin1Char('\r'));
    return text;
}

ShipAddress shipAddressFrom(const DBSERVER &table)
{
    ShipAddress a;
    a.fname = fieldText(table, "FNAME");
    a.lname = fieldText(table, "LNAME");
    a.title = fieldText(table, "TITLE");
    a.company = fieldText(table, "COMPANY");
    a.addr1 = fieldText(table, "ADDR1");
    a.addr2 = fieldText(table, "ADDR2");
    a.city = fieldText(table, "CITY");
    a.state = fieldText(table, "STATE");
    a.zip = fieldText(table, "ZIP");
    a.country = fieldText(table, "COUNTRY");
    return a;
}

QString shipAddressText(const ShipAddress &a, const QString &shipTo, bool zebra)
{
    // The length is taken untrimmed; a shorter ship-to text is ignored and the address is used.
    if (shipTo.size() >= 10)
        return shipTo;
    QString text = trimBlanks(a.fname) + QLatin1Char(' ') + trimBlanks(a.lname) + kCrLf;
    for (const QString *part : {&a.title, &a.company, &a.addr1, &a.addr2})
        if (!trimBlanks(*part).isEmpty())
            text += (zebra ? part->left(28) : *part) + kCrLf;
    const QString cityState = trimBlanks(a.city) + QLatin1Char(' ') + trimBlanks(a.state);
    // Counts the blank between the two: a city of 24 letters and a state of 2 make 27 and share a
    // line, while 25 and 2 make 28 and are split.
    if (!zebra || cityState.size() < 28)
        text += cityState + kCrLf;
    else
        text += trimBlanks(a.city) + kCrLf + trimBlanks(a.state) + kCrLf;
    if (!trimBlanks(a.country).isEmpty())
        text += trimBlanks(a.country) + QStringLiteral("  ");
    text += trimBlanks(a.zip) + kCrLf;
    return text;
}

QString shipReportAddressText(const ShipAddress &a, const QString &shipTo)
{
    // Any non-empty text wins here, without the 10 characters shipAddressText asks for.
    if (!shipTo.isEmpty())
        return shipTo;
    const QChar cr(13);
    QString text = trimBlanks(a.fname) + QLatin1Char(' ') + trimBlanks(a.lname) + cr;
    for (const QString *part : {&a.title, &a.company, &a.addr1, &a.addr2})
        if (!trimBlanks(*part).isEmpty())
            text += *part + cr;
    // The zip shares the city line here, whereas shipAddressText puts it after the country.
    text += trimBlanks(a.city) + QLatin1Char(' ') + trimBlanks(a.state) + QLatin1Char(' ') +
            trimBlanks(a.zip) + cr;
    if (!trimBlanks(a.country).isEmpty())
        text += a.country;
    return text;
}

QStringList shipAddressLines(const QString &addressText)
{
    QStringList lines;
    QString text = addressText;
    // Pairs go first so that each makes one break; lone carriage returns and soft returns follow.
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(kSoftReturn, QLatin1Char('\n'));
    for (QString rest : text.split(QLatin1Char('\n'))) {
        // A piece of 450 characters gives lines of 200, 200 and 50. An empty piece runs once and
        // adds nothing.
        do {
            const QString line = trimBlanks(rest.left(200));
            if (!line.isEmpty())
                lines << line;
            rest = rest.mid(200);
        } while (!rest.isEmpty());
    }
    return lines;
}

QString zebraShipLabelText(const QStringList &lines)
{
    if (lines.isEmpty())
        return QString();
    const qsizetype n = lines.size();
    // The text is rotated, so lines follow each other along x, downwards from the heading at 420.
    // Five lines run from 300 to 100, six from 360 to 110 and seven from 380 to 80; more lines
    // start higher to make room.
    int x = n <= 5 ? 300 : n == 6 ? 360 : 380;
    QString text = QStringLiteral("N") + kCrLf + QStringLiteral("A420,20,1,3,1,1,N,") +
                   quoted(QStringLiteral("SHIP TO:"), LabelPrinter::Zebra) + kCrLf;
    for (const QString &line : lines) {
        text += QLatin1Char('A') + QString::number(x) + QStringLiteral(",20,1,3,2,2,N,") +
                quoted(line, LabelPrinter::Zebra) + kCrLf;
        x -= 50;
    }
    return text + QStringLiteral("P1") + kCrLf;
}

QString waspShipLabelText(const QStringList &lines)
{
    if (lines.isEmpty())
        return QString();
    const qsizetype n = lines.size();
    // Unrotated text, so lines advance along y in steps of 70 below the heading at 40: five run
    // from 150 to 430, six from 130 to 480, seven from 100 to 520.
    int y = n <= 5 ? 150 : n == 6 ? 130 : 100;
    QString text = QStringLiteral("CLS") + kCrLf + QStringLiteral("TEXT 30,40,\"4\",0,1,1,") +
                   quoted(QStringLiteral("SHIP TO:"), LabelPrinter::Wasp) + kCrLf;
    for (const QString &line : lines) {
        text += QStringLiteral("TEXT 30,") + QString::number(y) + QStringLiteral(",\"2\",0,2,2,") +
                quoted(line, LabelPrinter::Wasp) + kCrLf;
        y += 70;
    }
    return text + QStringLiteral("PRINT 1") + kCrLf;
}

QString labelExportHeader()
{
    // The column order must match the field list in labelExportRow.
    return QStringLiteral(
               "Description,Stock Code, Department,Category,Size,Pack Qty,Price,Supplier") +
           kCrLf;
}

QString labelExportRow(const LabelItem &item)
{
    const auto field = [](const QString &value) {
        QString out = trimBlanks(value);
        // Fields are written without quotes, so a comma inside a value would shift the columns
        // after it.
        out.replace(QLatin1Char(','), QLatin1Char(' '));
        return out;
    };
    // The fraction is cut off before the zero test: 12.9 is written as 12, and 0.5 becomes 0 and
    // so is written as 1.
    const qint64 pkg = qint64(item.pkg);
    const QStringList fields = {
        field(item.prod),
        field(item.plu),
        field(item.dept),
        field(item.category),
        field(item.bsize),
        pkg == 0 ? QStringLiteral("1") : QString::number(pkg),
        item.unitPrice == 0 ? QStringLiteral("0.00") : price(item.unitPrice),
        field(item.supplier),
    };
    return fields.join(QLatin1Char(',')) + kCrLf;
}
