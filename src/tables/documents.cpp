#include "tables/documents.h"

#include <QDate>
#include <QFile>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "common/clipboard.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "platform/paths.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "xbase/codepage.h"

namespace
{

// The work table's LINE field holds 160 characters; the text is wrapped at
// that width so that no word of a line is cut off when it is stored.
constexpr int kPrintLineWidth = 160;
constexpr double kPrintFileTimeout = 10;

QString fromCp1252(const QByteArray &bytes)
{
    return QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

QByteArray toCp1252(const QString &text)
{
    return QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString()));
}

QString field(const DBSERVER &server, const char *name)
{
    return trimBlanks(server.FieldGet(QString::fromLatin1(name)).toString());
}

// The first maxBytes bytes of an existing file, opened read-only; nothing
// when the file is missing or cannot be read.
std::optional<QByteArray> readStart(const QString &path, qint64 maxBytes)
{
    const QString found = platform::findFile(path);
    if (found.isEmpty())
        return std::nullopt;
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(maxBytes);
    file.close();
    return bytes;
}

// The text padded with blanks on both sides to the width (the odd blank on
// the right); a longer text is cut to the width.
QString centred(const QString &text, int width)
{
    if (text.size() >= width)
        return text.left(width);
    const qsizetype left = (width - text.size()) / 2;
    return QString(left, u' ') + text + QString(width - text.size() - left, u' ');
}

// The header or footer text of the slip printers, from a file of the data
// folder.
QString slipText(const QString &fileName)
{
    int width = 0;
    if (PrinterOutputMode == 2)
        width = 40;
    else if (PrinterOutputMode == 3)
        width = 20;
    else
        return {};

    std::optional<QByteArray> bytes = readStart(DataFolder + fileName, 1000);
    if (!bytes)
        return {};
    // Soft line breaks (code 141) become hard carriage returns.
    bytes->replace('\x8D', '\r');
    const QString text = fromCp1252(*bytes);
    const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    });
    if (blank)
        return {};

    QString result;
    qsizetype start = 0;
    qsizetype at;
    while ((at = text.indexOf(u'\r', start)) >= 0) {
        result += QStringLiteral("\r\n") + centred(trimBlanks(text.mid(start, at - start)), width);
        start = at + 2; // the character after the carriage return is its line feed
    }
    const QString last = start < text.size() ? text.mid(start) : QString();
    result += QStringLiteral("\r\n") + centred(trimBlanks(last.left(width)), width);
    return result;
}

// The names sort in the order of their Windows-1252 bytes, as the tables do.
bool byteOrder(const QString &a, const QString &b)
{
    return toCp1252(a) < toCp1252(b);
}

} // namespace

QString INSERTHEADER()
{
    return slipText(QStringLiteral("HEADER.TXT"));
}

QString INSERTFOOTER()
{
    return slipText(QStringLiteral("FOOTER.TXT"));
}

QString RETURNADDRESS()
{
    const std::optional<QByteArray> bytes = readStart(DataFolder + "RETADDR.ADD", 500);
    return bytes ? fromCp1252(*bytes) : QString();
}

QString CLIENTADDRESSTEXT(DBSERVER &clients, bool fromClientPickList)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = field(clients, "FNAME") + " " + field(clients, "LNAME") + crlf;
    for (const char *name : {"COMPANY", "ADDR1", "ADDR2"}) {
        const QString value = field(clients, name);
        if (!value.isEmpty())
            text += value + crlf;
    }
    const QString city = field(clients, "CITY");
    const QString state = field(clients, "STATE");
    const QString zip = field(clients, "ZIP");
    if (!city.isEmpty())
        text += city + "  ";
    if (!state.isEmpty())
        text += state + "  ";
    if (!zip.isEmpty())
        text += zip;
    for (const char *name : {"COUNTRY", "WORKPHONE", "HOMEPHONE", "FAX", "EMAIL"}) {
        const QString value = field(clients, name);
        if (!value.isEmpty())
            text += crlf + value;
    }
    const QDate last = clients.FieldGet(QStringLiteral("LPURCHASE")).toDate();
    if (last.isValid())
        text += crlf + "Last Purchase: " +
                last.toString(DayFirstDates ? QStringLiteral("dd/MM/yyyy")
                                            : QStringLiteral("MM/dd/yyyy"));
    text += crlf;

    if (!fromClientPickList)
        service<Clipboard>().setText(text);
    return text;
}

namespace
{
class NoPreview : public PrintFilePreview
{
  public:
    bool preview(QWidget *, const QString &) override { return false; }
};
} // namespace

template <> PrintFilePreview &defaultService<PrintFilePreview>()
{
    static NoPreview none;
    return none;
}

QStringList wrapMemoLines(const QString &text, int width)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList hard = normalised.split(QLatin1Char('\n'));
    for (qsizetype h = 0; h < hard.size(); ++h) {
        QString rest = hard.at(h);
        // A memo's closing line end starts no line of its own.
        if (h == hard.size() - 1 && rest.isEmpty() && h > 0)
            break;
        if (rest.size() <= width) {
            lines << rest;
            continue;
        }
        while (rest.size() > width) {
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
            if (cut <= 0)
                cut = width;
            lines << rest.left(cut);
            rest = rest.mid(cut);
            // The blank the line was broken at starts no line.
            while (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
        }
        if (!rest.isEmpty())
            lines << rest;
    }
    return lines;
}

void PRINTSTRING(QWidget *owner, const QString &text)
{
    const QString cannotWrite = QStringLiteral("Cannot write to temporary file ") + PrintFile;
    const QString existing = platform::findFile(PrintFile);
    if (!existing.isEmpty())
        QFile::remove(existing);
    // A work file that could not be deleted is used as it stands.
    QString path = platform::findFile(PrintFile);
    if (path.isEmpty()) {
        path = platform::resolvePath(PrintFile);
        MKDBF(QStringLiteral("PRINT"), path);
    }

    DBSERVER table(path, false);
    if (!table.Used()) {
        MSG(cannotWrite, QStringLiteral("FILE ERROR"));
        return;
    }
    if (table.RecCount() > 0 && FILELOCK(owner, table, kPrintFileTimeout)) {
        if (!table.Zap()) {
            table.GoTop();
            while (!table.EOF_()) {
                table.Delete();
                table.Skip();
            }
            table.Pack();
        }
        table.Commit();
        table.Unlock();
    }

    // Only the blanks around the text go: a line break it begins with
    // prints as an empty first line.
    for (const QString &line : wrapMemoLines(trimBlanks(text), kPrintLineWidth)) {
        if (!ADDREC(owner, table, kPrintFileTimeout)) {
            MSG(cannotWrite, QStringLiteral("FILE ERROR"));
            break;
        }
        table.FieldPut(QStringLiteral("LINE"), trimBlanks(line).left(kPrintLineWidth));
    }
    table.Commit();

    const bool enough = table.RecCount() > 1;
    table.Close();
    if (enough) {
        service<PrintFilePreview>().preview(owner, QString());
    } else {
        MSG(QStringLiteral("Sorry - it appears there is nothing to print."),
            QStringLiteral("EMPTY"));
    }
}

void MOPINIT()
{
    TenderSlotNames = QStringList(8, QStringLiteral("Empty"));
    TenderSlotNames << QStringLiteral("On Account ") << QStringLiteral("Price Quote")
                    << QStringLiteral("Layaway    ");
    // The account methods keep their own slots; neither they nor a name that
    // is part of their text (nor an empty one) take one of the first eight.
    const QString accountMethods = QStringLiteral("On Account, Price Quote, Layaway");
    for (int i = 0; i < 8 && i < TenderNames.size(); ++i) {
        if (!accountMethods.contains(trimBlanks(TenderNames.at(i))))
            TenderSlotNames[i] = TenderNames.at(i);
    }
}

QList<QStringList> MATRIXREAD(const QString &memo)
{
    if (memo.isEmpty())
        return {};
    QString text = memo;
    if (text.endsWith(u'|'))
        text.chop(1);
    QStringList rows = FT_PARSE(text, QStringLiteral("|"));
    if (rows.size() < 2)
        return {};
    // The heading row gets an empty fourth cell.
    if (!rows.first().endsWith(u','))
        rows.first() += u',';
    QList<QStringList> result;
    for (const QString &row : std::as_const(rows)) {
        QStringList cells = FT_PARSE(row, QStringLiteral(",")).mid(0, 4);
        while (cells.size() < 4)
            cells.append(QString());
        result.append(cells);
    }
    return result;
}

QStringList GETSUPPLIERLIST()
{
    QStringList names;
    {
        DBSERVER suppliers(platform::resolvePath(tablePath(StoreTable::Suppliers)), true);
        if (suppliers.Used()) {
            suppliers.GoTop();
            while (!suppliers.EOF_()) {
                QString name = field(suppliers, "COMPANY");
                if (name.isEmpty())
                    name = field(suppliers, "FNAME") + " " + field(suppliers, "LNAME");
                name = name.toUpper();
                const QString number = field(suppliers, "CUSTNO");
                if (!number.isEmpty())
                    name += " #" + number.toUpper();
                // A name that begins an entry already listed counts as listed.
                const bool listed = std::any_of(names.begin(), names.end(), [&](const QString &n) {
                    return n.startsWith(name);
                });
                if (!trimBlanks(name).isEmpty() && !listed)
                    names.append(name);
                suppliers.Skip();
            }
            suppliers.Close();
        }
    }
    if (names.isEmpty())
        return {QStringLiteral("EMPTY")};
    std::sort(names.begin(), names.end(), byteOrder);
    return names;
}
