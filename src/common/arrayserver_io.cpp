// Import and export of ARRAYSERVER: rows from and to tables, delimited text
// and fixed-width (SDF) text. Text files are Windows-1252 with CR LF line
// ends. Notices stay suspended while rows are read or written; the clients
// hear one file-change notice at the end.
#include "common/arrayserver.h"

#include <QDate>
#include <QFile>
#include <algorithm>

#include "common/globals.h"
#include "common/text.h"
#include "platform/paths.h"
#include "xbase/codepage.h"
#include "xbase/dbf.h"
#include "xbase/workarea.h"

namespace
{

// Lines are read in pieces of at most this many characters; the rest of a
// longer line is read as the next line.
constexpr qsizetype LineBuffer = 1024;

// The name as the operating system takes it.
std::string osPath(const QString &fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

// The path to open for a file name (stored spellings included), found
// whatever the case of its letters; `exists` tells whether the file is there.
QString existingFile(const QString &fileName, bool *exists = nullptr)
{
    if (exists)
        *exists = !platform::findFile(fileName).isEmpty();
    return platform::resolvePath(fileName);
}

QString fromCp1252(std::string_view bytes)
{
    return QString::fromStdString(xbase::cp1252ToUtf8(bytes));
}

QByteArray toCp1252(const QString &text)
{
    return QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString()));
}

// The non-empty lines of a text file's contents, without their line ends
// (CR LF, LF or CR).
QStringList textLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const qsizetype start = i;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n' && i - start < LineBuffer)
            ++i;
        const qsizetype end = i;
        if (i < n && bytes[i] == '\r')
            ++i;
        if (i < n && bytes[i] == '\n' && (i == end || bytes[i - 1] == '\r'))
            ++i;
        if (end > start)
            lines << fromCp1252(std::string_view(bytes.constData() + start, size_t(end - start)));
    }
    return lines;
}

// The values of a line that holds double quotes: the quotes at the line's two
// ends go, values are separated by a quote, the delimiter and a quote, and a
// doubled quote inside a value stands for one quote. Splitting at the
// delimiter the file was read with (not a comma turned into "|") keeps a
// value holding a comma or a "|" whole, and reads back what the delimited
// export writes.
QStringList splitQuoted(QString text, const QString &delimiter)
{
    if (text.startsWith('"'))
        text.remove(0, 1);
    if (text.endsWith('"'))
        text.chop(1);
    const QString separator = '"' + delimiter + '"';
    QStringList values;
    QString value;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            if (!delimiter.isEmpty() && QStringView(text).mid(i, separator.size()) == separator) {
                values << value;
                value.clear();
                i += separator.size();
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == '"') {
                value += '"';
                i += 2;
                continue;
            }
        }
        value += text[i];
        ++i;
    }
    values << value;
    return values;
}

QStringList splitDelimited(const QString &line, const QString &delimiter)
{
    if (line.contains('"'))
        return splitQuoted(line, delimiter);
    if (delimiter.isEmpty())
        return {line};
    return line.split(delimiter);
}

// One delimited line. A row whose values hold the delimiter or a double
// quote is written with every value in quotes (inner quotes doubled): written
// bare, such a value would come back split in two or cut at its quote.
QString delimitedLine(const QStringList &values, const QString &delimiter)
{
    const bool quote = std::any_of(values.begin(), values.end(), [&](const QString &v) {
        return v.contains('"') || (!delimiter.isEmpty() && v.contains(delimiter));
    });
    if (!quote)
        return values.join(delimiter);
    QString line;
    for (qsizetype j = 0; j < values.size(); ++j) {
        QString v = values[j];
        v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        line += (j == 0 ? QStringLiteral("\"") : '"' + delimiter + '"') + v;
    }
    return line + '"';
}

xbase::Table &tableOf(xbase::Table &table)
{
    return table;
}
xbase::Table &tableOf(xbase::Workarea &area)
{
    return area.table();
}

QVariant fromTableValue(const xbase::Value &v)
{
    switch (v.type) {
    case xbase::ValueType::Numeric:
        return v.number;
    case xbase::ValueType::Date: {
        if (v.date <= 0)
            return QDate();
        const xbase::Ymd d = xbase::ymdFromJulian(v.date);
        return QDate(d.year, d.month, d.day);
    }
    case xbase::ValueType::Logical:
        return v.logical;
    case xbase::ValueType::Character:
        break;
    }
    return fromCp1252(v.text);
}

// Stores a row value in a table field as it is; the table refuses a value of
// another kind than its field. No value leaves the field blank.
xbase::Status putTableValue(xbase::Table &table, int field, const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return table.putValue(field, xbase::Value::boolean(value.toBool()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return table.putValue(field, xbase::Value::numeric(value.toDouble()));
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return table.putValue(
            field, xbase::Value::ofDate(
                       d.isValid() ? xbase::julianFromYmd(d.year(), d.month(), d.day()) : 0));
    }
    case QMetaType::QString:
        return table.putValue(
            field, xbase::Value::character(xbase::utf8ToCp1252(value.toString().toStdString())));
    default:
        return xbase::Status::error(xbase::ErrorCode::InvalidArgument,
                                    std::string("A value of type ") + value.typeName() +
                                        " cannot be stored in field " +
                                        table.fieldInfo(field).name + " of " + table.path());
    }
}

} // namespace

// Start of every import and export: the clients are told of the coming move
// (they cannot refuse it) and hear nothing more until the end.
void ARRAYSERVER::beginTransfer()
{
    NOTIFY(NoticeIntentToMove);
    SUSPENDNOTIFICATION();
}

// After an import, also one stopped by an error: the pointer is on the last
// row, and the buffer is that row itself.
void ARRAYSERVER::endImport()
{
    lastRec_ = uint32_t(data_.size());
    eof_ = bof_ = false;
    recno_ = lastRec_;
    aliasRow_ = int(lastRec_) - 1;
    if (lastRec_ == 0) {
        recno_ = 1;
        eof_ = bof_ = true;
        aliasRow_ = -1;
    }
}

// The clients redraw once, also after an error: rows or records may have
// been added before it.
void ARRAYSERVER::endTransfer()
{
    RESETNOTIFICATION();
    NOTIFY(NoticeFileChange);
}

template <typename Source> bool ARRAYSERVER::appendFromTable(Source &source)
{
    xbase::Table &table = tableOf(source);
    // A table that is not open is a failure, not an import of no rows.
    if (!table.isOpen())
        return false;
    beginTransfer();
    // Edits held in the buffer are kept before the pointer moves to the new
    // rows; dropping them would lose what the user typed.
    writeBack();
    QList<int> fields;
    for (const ArrayField &f : struct_)
        fields << table.fieldIndex(xbase::utf8ToCp1252(f.name.toStdString()));
    xbase::Status s = source.goTop();
    while (s && !source.eof()) {
        // A field the table lacks holds no value.
        QVariantList row(FCOUNT());
        for (int i = 0; i < FCOUNT() && s; ++i) {
            if (fields[i] < 0)
                continue;
            xbase::Value value;
            s = table.getValue(fields[i], value);
            row[i] = fromTableValue(value);
        }
        if (!s)
            break;
        data_.append(row);
        deleted_.append(false);
        s = source.skip(1);
    }
    endImport();
    endTransfer();
    return s.ok();
}

bool ARRAYSERVER::APPENDDB(xbase::Table &table)
{
    return appendFromTable(table);
}

bool ARRAYSERVER::APPENDDB(xbase::Workarea &table)
{
    return appendFromTable(table);
}

bool ARRAYSERVER::APPENDDB(const QString &fileName)
{
    bool exists = false;
    const QString path = existingFile(fileName, &exists);
    // A table that is missing or cannot be opened is a failure, not an
    // import of no rows.
    if (!exists)
        return false;
    xbase::Workarea table;
    xbase::OpenOptions options;
    options.readOnly = true;
    if (!table.open(osPath(path), options))
        return false;
    table.setShowDeleted(!DeletedRecordsHidden);
    const bool ok = appendFromTable(table);
    const bool closed = table.close().ok();
    return ok && closed;
}

template <typename Target> bool ARRAYSERVER::copyToTable(Target &target)
{
    xbase::Table &table = tableOf(target);
    // A table that is not open is a failure, not an export of no rows.
    if (!table.isOpen())
        return false;
    beginTransfer();
    QList<int> fields;
    for (const ArrayField &f : struct_)
        fields << table.fieldIndex(xbase::utf8ToCp1252(f.name.toStdString()));
    xbase::Status s;
    for (qsizetype r = 0; r < data_.size() && s; ++r) {
        s = target.appendBlank();
        const QVariantList &row = data_[r];
        for (int j = 0; j < FCOUNT() && s; ++j)
            if (fields[j] >= 0)
                s = putTableValue(table, fields[j], row.value(j));
    }
    if (s)
        s = target.commit();
    endTransfer();
    return s.ok();
}

bool ARRAYSERVER::COPYDB(xbase::Table &table)
{
    return copyToTable(table);
}

bool ARRAYSERVER::COPYDB(xbase::Workarea &table)
{
    return copyToTable(table);
}

bool ARRAYSERVER::COPYDB(const QString &fileName)
{
    bool exists = false;
    const QString path = existingFile(fileName, &exists);
    if (!exists) {
        std::vector<xbase::FieldDef> defs;
        for (const ArrayField &f : struct_) {
            xbase::FieldDef d;
            d.name = xbase::utf8ToCp1252(f.name.toStdString());
            d.type = f.type;
            d.width = uint32_t(std::max(f.length, 0));
            d.decimals = uint8_t(std::clamp(f.decimals, 0, 255));
            defs.push_back(d);
        }
        // A table that cannot be made or opened is a failure, not an export
        // of no rows.
        if (!xbase::Table::create(osPath(path), defs))
            return false;
    }
    xbase::Workarea table;
    xbase::OpenOptions options;
    options.exclusive = true;
    if (!table.open(osPath(path), options))
        return false;
    bool ok = copyToTable(table);
    if (!table.close())
        ok = false;
    return ok;
}

bool ARRAYSERVER::appendText(const QString &fileName,
                             const std::function<bool(const QString &)> &readLine)
{
    QFile file(existingFile(fileName));
    // A file that cannot be read is a failure, not an import of no rows.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() == 0)
        return true;
    const QByteArray bytes = file.readAll();
    file.close();
    beginTransfer();
    // Edits held in the buffer are kept before the pointer moves to the new
    // rows; dropping them would lose what the user typed.
    writeBack();
    bool ok = true;
    for (const QString &line : textLines(bytes))
        if (!(ok = readLine(line)))
            break;
    endImport();
    endTransfer();
    return ok;
}

bool ARRAYSERVER::APPENDDELIMITED(const QString &fileName, const QString &delimiter)
{
    return appendText(fileName, [&](const QString &line) {
        const QStringList values = splitDelimited(line, delimiter);
        // More values than fields stops the import.
        if (values.size() > FCOUNT())
            return false;
        QVariantList row = EMPTYROW();
        for (qsizetype i = 0; i < values.size(); ++i)
            row[i] = STRING2USUAL(trimBlanks(values[i]), int(i) + 1);
        data_.append(row);
        deleted_.append(false);
        return true;
    });
}

bool ARRAYSERVER::APPENDSDF(const QString &fileName)
{
    return appendText(fileName, [&](const QString &line) {
        QString text = line;
        text.remove('"');
        QVariantList row = EMPTYROW();
        qsizetype pos = 0;
        for (int i = 0; i < FCOUNT(); ++i) {
            if (trimBlanks(text.mid(pos)).isEmpty())
                break;
            const qsizetype length = std::max(struct_[i].length, 0);
            row[i] = STRING2USUAL(trimBlanks(text.mid(pos, length)), i + 1);
            pos += length;
        }
        data_.append(row);
        deleted_.append(false);
        return true;
    });
}

// Writes every row as one line with CR LF, replacing what the file held;
// `makeLine` builds a row's text and answers false to stop the export.
bool ARRAYSERVER::writeText(const QString &fileName,
                            const std::function<bool(const QVariantList &, QString &)> &makeLine)
{
    // A file that cannot be written is a failure, not an export of no rows.
    // Linux has no share modes, so the file is not held against other readers
    // while it is written.
    QFile file(existingFile(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    beginTransfer();
    bool ok = true;
    for (const QVariantList &row : std::as_const(data_)) {
        QString text;
        if (!(ok = makeLine(row, text)))
            break;
        const QByteArray bytes = toCp1252(text) + "\r\n";
        if (!(ok = file.write(bytes) == bytes.size()))
            break;
    }
    if (!file.flush())
        ok = false;
    file.close();
    endTransfer();
    return ok;
}

bool ARRAYSERVER::COPYDELIMITED(const QString &fileName, const QString &delimiter)
{
    return writeText(fileName, [&](const QVariantList &row, QString &text) {
        QStringList values;
        for (int j = 0; j < FCOUNT(); ++j) {
            QString value;
            if (!exportText(row.value(j), j + 1, value))
                return false;
            values << value;
        }
        text = delimitedLine(values, delimiter);
        return true;
    });
}

bool ARRAYSERVER::COPYSDF(const QString &fileName)
{
    return writeText(fileName, [&](const QVariantList &row, QString &text) {
        for (int j = 0; j < FCOUNT(); ++j) {
            QString value;
            if (!exportText(row.value(j), j + 1, value))
                return false;
            text += value;
        }
        return true;
    });
}
