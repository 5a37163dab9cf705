// The delimited-text append.
#include "tables/appenddelimited.h"

#include "tables/dbserver.h"
#include "tables/filetext.h"
#include "xbase/codepage.h"
#include "xbase/numtext.h"

#include <QDate>
#include <QFile>

namespace
{

// The lines appended as one change.
constexpr qsizetype kRun = 5000;

QVariant valueFor(const DBSERVER &table, int position, const QString &text)
{
    const QString value = text.trimmed();
    switch (table.FieldType(position)) {
    case 'N':
    case 'F':
        return xbase::val(xbase::utf8ToCp1252(value.toStdString()));
    case 'L':
        return value.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) ||
               value.startsWith(QLatin1Char('Y'), Qt::CaseInsensitive);
    case 'D':
        return QDate::fromString(value, QStringLiteral("yyyyMMdd"));
    default:
        return value;
    }
}

bool isControl(QChar c)
{
    return c.unicode() < 32 || c.unicode() == 127;
}

// Control characters inside a value become blanks.
void blankControls(QString &value)
{
    for (QChar &c : value)
        if (isControl(c))
            c = QLatin1Char(' ');
}

// A line of nothing but blanks and control characters (the delimiter
// aside) holds no record.
bool isBlankLine(QStringView line, QChar delimiter)
{
    for (QChar c : line)
        if (c == delimiter || (c != QLatin1Char(' ') && !isControl(c)))
            return false;
    return true;
}

// The file's text, as fileText() detects it: UTF-8 by its byte-order mark,
// or when all of it is valid UTF-8 and it holds a character beyond ASCII,
// else the tables' code page. False for a file no text reader can use:
// UTF-16 or UTF-32 (by their marks, or NULs between ASCII letters) and
// binary files, taken as those where more than one byte in ten is a control
// byte other than tab, line feed and carriage return.
bool decodedText(const QByteArray &bytes, QString &text)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return false;
    qsizetype controls = 0;
    for (const char b : bytes) {
        const uchar u = uchar(b);
        if ((u < 32 && u != 9 && u != 10 && u != 13) || u == 127)
            ++controls;
    }
    if (controls * 10 > bytes.size())
        return false;
    text = fileText(bytes);
    return true;
}

// Appends the characters up to the next delimiter, without quotes.
qsizetype plainRest(const QString &line, qsizetype i, QChar delimiter, QString &value)
{
    qsizetype end = line.indexOf(delimiter, i);
    if (end < 0)
        end = line.size();
    const QStringView part = QStringView(line).mid(i, end - i);
    if (!part.contains(QLatin1Char('"'))) {
        value += part;
        return end;
    }
    for (const QChar c : part)
        if (c != QLatin1Char('"'))
            value += c;
    return end;
}

} // namespace

QStringList delimitedValues(const QString &line, QChar delimiter)
{
    QStringList fields;
    QString value;
    qsizetype i = 0;
    const qsizetype n = line.size();
    for (;;) {
        value.clear();
        qsizetype j = i;
        while (j < n && line[j] == QLatin1Char(' '))
            ++j;
        bool closed = false;
        if (j < n && line[j] == QLatin1Char('"')) {
            qsizetype k = j + 1;
            QString quoted;
            while (k < n) {
                const qsizetype quote = line.indexOf(QLatin1Char('"'), k);
                if (quote < 0)
                    break;
                quoted += QStringView(line).mid(k, quote - k);
                if (quote + 1 < n && line[quote + 1] == QLatin1Char('"')) {
                    quoted += QLatin1Char('"');
                    k = quote + 2;
                    continue;
                }
                closed = true;
                k = quote + 1;
                break;
            }
            if (closed) {
                value = quoted;
                i = plainRest(line, k, delimiter, value);
            }
        }
        if (!closed)
            i = plainRest(line, i, delimiter, value);
        fields << value;
        if (i >= n)
            break;
        ++i; // the delimiter
    }
    return fields;
}

bool APPENDDELIMITED(DBSERVER &table, const QString &file, QChar delimiter,
                     const QStringList &fields)
{
    return APPENDDELIMITED(table, file, delimiter, fields, {});
}

bool APPENDDELIMITED(DBSERVER &table, const QString &file, QChar delimiter,
                     const QStringList &fields, const DelimitedRecord &prepare)
{
    if (delimiter.isNull())
        delimiter = QLatin1Char(',');
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QList<int> positions;
    if (fields.isEmpty()) {
        for (int i = 1; i <= table.FCount(); ++i)
            positions << i;
    } else {
        for (const QString &name : fields) {
            const int position = table.FieldPos(name);
            if (position == 0)
                return false;
            positions << position;
        }
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QString text;
    if (!decodedText(bytes, text))
        return false;
    QStringList names;
    for (const int position : positions)
        names << table.FieldName(position);
    // Many records reach the table as one change: the indexes are written
    // once for the run, not once for every record.
    QList<DBSERVER::FieldValues> run;
    const auto appendRun = [&] {
        const bool appended = run.isEmpty() || table.AppendRecords(run, false);
        run.clear();
        return appended;
    };
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        // A line ends at CR LF, LF or CR.
        qsizetype end = start;
        while (end < all.size() && all[end] != QLatin1Char('\n') && all[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = all.mid(start, end - start);
        start = end + (all.mid(end, 2) == QLatin1String("\r\n") ? 2 : 1);
        if (isBlankLine(line, delimiter))
            continue;
        QStringList values = delimitedValues(line.toString(), delimiter);
        DBSERVER::FieldValues &record = run.emplace_back();
        for (int i = 0; i < values.size() && i < positions.size(); ++i) {
            blankControls(values[i]);
            record.append({names[i], valueFor(table, positions[i], values[i])});
        }
        if (prepare)
            prepare(record);
        if (run.size() >= kRun && !appendRun())
            return false;
    }
    return appendRun() && table.Commit();
}
