// The delimited-text append.
#include "tables/appenddelimited.h"

#include "tables/dbserver.h"
#include "xbase/codepage.h"
#include "xbase/numtext.h"

#include <QDate>
#include <QFile>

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
        return QDate::fromString(value, QStringLiteral("yyyyMMdd"));
    default:
        return value;
    }
}

// Appends the characters up to the next delimiter, without quotes.
qsizetype plainRest(const QString &line, qsizetype i, QChar delimiter, QString &value)
{
    const qsizetype n = line.size();
    while (i < n && line[i] != delimiter) {
        if (line[i] != QLatin1Char('"'))
            value += line[i];
        ++i;
    }
    return i;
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
                if (line[k] == QLatin1Char('"')) {
                    if (k + 1 < n && line[k + 1] == QLatin1Char('"')) {
                        quoted += QLatin1Char('"');
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                quoted += line[k++];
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
    const QString text = QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList values = delimitedValues(line, delimiter);
        if (!table.Append(false))
            return false;
        for (int i = 0; i < values.size() && i < positions.size(); ++i)
            table.FieldPut(positions[i], valueFor(table, positions[i], values[i]));
    }
    return table.Commit();
}
