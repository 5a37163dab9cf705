/*
 * Turns comma-separated text into table records. The file is read whole and decoded, cut into
 * lines, and each line is split into texts that are converted by the type of the field they land
 * in before FieldPut stores them. Field names are resolved to positions before the file is opened,
 * so an unknown name fails with nothing appended. The commit comes once, after the last line.
 */
#include "tables/delimited.h"

#include "tables/dbserver.h"
#include "xbase/codepage.h"
#include "xbase/numtext.h"

#include <QDate>
#include <QFile>
#include <QList>

namespace
{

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
        // Text that does not form a valid date in this layout gives a null QDate.
        return QDate::fromString(value, QStringLiteral("yyyyMMdd"));
    default:
        return value;
    }
}

} // namespace

QStringList splitDelimitedLine(const QString &line)
{
    QStringList fields;
    QString value;
    qsizetype i = 0;
    const qsizetype n = line.size();
    // The end is tested only after a value is stored, so "A," gives "A" and an empty value, and an
    // empty line gives one empty value.
    for (;;) {
        value.clear();
        // Blanks before an opening quote do not stop it opening the value.
        qsizetype j = i;
        while (j < n && line[j] == QLatin1Char(' '))
            ++j;
        if (j < n && line[j] == QLatin1Char('"')) {
            i = j + 1;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    // A doubled quote is tested before a closing one: "A ""B"", C" D,2 gives the
                    // values A "B", C D and 2.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line[i++];
            }
            // Anything between the closing quote and the comma belongs to
            // the value, without quotes.
            while (i < n && line[i] != QLatin1Char(','))
                if (line[i++] != QLatin1Char('"'))
                    value += line[i - 1];
        } else {
            while (i < n && line[i] != QLatin1Char(','))
                if (line[i++] != QLatin1Char('"'))
                    value += line[i - 1];
        }
        fields << value;
        if (i >= n)
            break;
        ++i; // the comma
    }
    return fields;
}

QStringList delimitedValues(const QString &line)
{
    return splitDelimitedLine(line);
}

bool appendDelimited(DBSERVER &table, const QString &file, const QStringList &fields)
{
    // The field each value goes into, by position.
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
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    const QString text = QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
    // Lines are cut before quotes are looked at, so a quoted value cannot hold a line break.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList values = delimitedValues(line);
        // The caller's locks (a file lock held for the read) stay.
        if (!table.Append(false))
            return false;
        // The shorter list ends the loop. FieldPut's result is not looked at, so a refused value
        // does not stop the import.
        for (int i = 0; i < values.size() && i < positions.size(); ++i)
            table.FieldPut(positions[i], valueFor(table, positions[i], values[i]));
    }
    return table.Commit();
}
