#include "platform/profile.h"

#include "platform/paths.h"

#include "xbase/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace platform
{

namespace
{

struct Line {
    enum Kind { Blank, Comment, Header, Entry };
    Kind kind = Blank;
    QString text;  // the line as it stands in the file
    QString name;  // section name (Header) or key (Entry), trimmed
    QString value; // value (Entry), trimmed
    bool hasEquals = false;
};

using Lines = QList<Line>;

Line parseLine(const QString &text)
{
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        line.kind = Line::Blank;
    } else if (trimmed.startsWith(u';')) {
        line.kind = Line::Comment;
    } else if (trimmed.startsWith(u'[')) {
        line.kind = Line::Header;
        const qsizetype close = trimmed.lastIndexOf(u']');
        line.name = (close > 0 ? trimmed.mid(1, close - 1) : trimmed.mid(1)).trimmed();
    } else {
        line.kind = Line::Entry;
        const qsizetype equals = trimmed.indexOf(u'=');
        line.hasEquals = equals >= 0;
        if (line.hasEquals) {
            line.name = trimmed.left(equals).trimmed();
            line.value = trimmed.mid(equals + 1).trimmed();
        } else {
            line.name = trimmed;
        }
    }
    return line;
}

Line entryLine(const QString &key, const QString &value)
{
    return parseLine(key + u'=' + value);
}

QString fromCp1252(const QByteArray &bytes)
{
    return QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

QByteArray toCp1252(const QString &text)
{
    return QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString()));
}

// A missing or unreadable file reads as no lines.
Lines load(const QString &fileName)
{
    Lines lines;
    QFile file(profileFilePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    QList<QByteArray> raw = file.readAll().split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast(); // the file ends with a line break
    for (QByteArray &bytes : raw) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        lines.append(parseLine(fromCp1252(bytes)));
    }
    return lines;
}

bool save(const QString &fileName, const Lines &lines)
{
    const QString path = profileFilePath(fileName);
    const QFileInfo info(path);
    if (info.exists()) {
        // A read-only file stays untouched, as with the read-only attribute on
        // Windows, whoever runs the program (the User bits say what this user
        // may do, which for root is everything).
        const auto writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        if (!info.isFile() || !info.isWritable() || !(info.permissions() & writeBits))
            return false;
    } else if (!info.dir().exists()) {
        return false;
    }
    QByteArray bytes;
    for (const Line &line : lines) {
        bytes += toCp1252(line.text);
        bytes += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false; // the temporary file is dropped, the old file stays
    return file.commit();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

qsizetype findSection(const Lines &lines, const QString &section, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i)
        if (lines[i].kind == Line::Header && sameName(lines[i].name, section))
            return i;
    return -1;
}

// One past the last line of the section whose header is at `header`.
qsizetype sectionEnd(const Lines &lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && lines[i].kind != Line::Header)
        ++i;
    return i;
}

// One past the last line of the section that is not blank: new keys go there,
// so the blank lines between sections stay between sections.
qsizetype sectionContentEnd(const Lines &lines, qsizetype header)
{
    qsizetype end = sectionEnd(lines, header);
    while (end > header + 1 && lines[end - 1].kind == Line::Blank)
        --end;
    return end;
}

qsizetype findKey(const Lines &lines, qsizetype header, const QString &key)
{
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (lines[i].kind == Line::Entry && sameName(lines[i].name, key))
            return i;
    return -1;
}

void appendSection(Lines &lines, const QString &section)
{
    if (!lines.isEmpty() && lines.last().kind != Line::Blank)
        lines.append(parseLine(QString()));
    lines.append(parseLine(u'[' + section + u']'));
}

std::optional<QString> lookup(const QString &section, const QString &key, const QString &fileName)
{
    const Lines lines = load(fileName);
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return std::nullopt;
    const qsizetype at = findKey(lines, header, key);
    if (at < 0)
        return std::nullopt;
    return lines[at].value;
}

// NUL-terminated parts, cut the way the profile functions cut a buffer that
// is too small: to the buffer size less two.
QString nulList(const QStringList &parts, int bufferSize)
{
    QString text;
    for (const QString &part : parts)
        text += part + QChar(u'\0');
    if (text.size() + 1 <= bufferSize)
        return text;
    return bufferSize < 2 ? QString() : text.left(bufferSize - 2);
}

// Line breaks would start lines of their own in the file.
QString oneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

QString profileFilePath(const QString &fileName)
{
    return resolvePath(fileName);
}

bool profileFileExists(const QString &fileName)
{
    return QFileInfo(profileFilePath(fileName)).isFile();
}

QString getPrivateProfileString(const QString &section, const QString &key,
                                const QString &defaultValue, int bufferSize,
                                const QString &fileName)
{
    if (bufferSize < 1)
        return QString();
    QString value;
    if (const auto found = lookup(section, key, fileName)) {
        value = *found;
    } else {
        value = defaultValue;
        while (value.endsWith(u' '))
            value.chop(1);
    }
    return value.left(bufferSize - 1);
}

quint32 getPrivateProfileInt(const QString &section, const QString &key, int defaultValue,
                             const QString &fileName)
{
    const auto found = lookup(section, key, fileName);
    if (!found || found->isEmpty())
        return quint32(defaultValue);
    const QString &text = *found;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    quint32 number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        number = number * 10u + quint32(text[i].unicode() - u'0');
    return negative ? 0u - number : number;
}

QString getPrivateProfileSection(const QString &section, int bufferSize, const QString &fileName)
{
    const Lines lines = load(fileName);
    QStringList parts;
    const qsizetype header = findSection(lines, section);
    if (header >= 0) {
        const qsizetype end = sectionEnd(lines, header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const Line &line = lines[i];
            if (line.kind == Line::Entry)
                parts.append(line.hasEquals ? line.name + u'=' + line.value : line.name);
        }
    }
    return nulList(parts, bufferSize);
}

QString getPrivateProfileSectionNames(int bufferSize, const QString &fileName)
{
    const Lines lines = load(fileName);
    QStringList names;
    for (const Line &line : lines) {
        if (line.kind != Line::Header)
            continue;
        bool seen = false;
        for (const QString &name : names)
            seen = seen || sameName(name, line.name);
        if (!seen)
            names.append(line.name);
    }
    return nulList(names, bufferSize);
}

bool writePrivateProfileString(const QString &sectionName, const std::optional<QString> &keyName,
                               const std::optional<QString> &valueText, const QString &fileName)
{
    const QString section = oneLine(sectionName);
    Lines lines = load(fileName);
    if (!keyName) {
        bool removed = false;
        for (qsizetype header = findSection(lines, section); header >= 0;
             header = findSection(lines, section, header)) {
            lines.remove(header, sectionEnd(lines, header) - header);
            removed = true;
        }
        return !removed || save(fileName, lines);
    }
    const QString key = oneLine(*keyName);
    qsizetype header = findSection(lines, section);
    if (!valueText) {
        if (header < 0)
            return true;
        bool removed = false;
        for (qsizetype at = findKey(lines, header, key); at >= 0;
             at = findKey(lines, header, key)) {
            lines.remove(at);
            removed = true;
        }
        return !removed || save(fileName, lines);
    }
    const QString value = oneLine(*valueText);
    if (header < 0) {
        appendSection(lines, section);
        lines.append(entryLine(key, value));
    } else if (const qsizetype at = findKey(lines, header, key); at >= 0) {
        lines[at] = entryLine(lines[at].name, value); // keeps the key's spelling in the file
    } else {
        lines.insert(sectionContentEnd(lines, header), entryLine(key, value));
    }
    return save(fileName, lines);
}

bool writePrivateProfileSection(const QString &sectionName, const QString &text,
                                const QString &fileName)
{
    const QString section = oneLine(sectionName);
    Lines newLines;
    for (const QString &part : text.split(QChar(u'\0'), Qt::SkipEmptyParts))
        newLines.append(parseLine(oneLine(part)));
    Lines lines = load(fileName);
    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        appendSection(lines, section);
        lines.append(newLines);
    } else {
        lines.remove(header + 1, sectionContentEnd(lines, header) - header - 1);
        for (qsizetype i = 0; i < newLines.size(); ++i)
            lines.insert(header + 1 + i, newLines[i]);
    }
    return save(fileName, lines);
}

} // namespace platform
