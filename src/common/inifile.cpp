#include "common/inifile.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QDate>
#include <QLocale>
#include <QMetaType>
#include <limits>

namespace
{

const QString IniExtension = QStringLiteral(".INI");

// Buffer sizes of the reads, in characters.
constexpr int StringBuffer = 250;
constexpr int SectionBuffer = 2500;
constexpr int SectionNamesBuffer = 250;

QString stationSettingsFile()
{
    return SettingsFolder + QStringLiteral("Tolvane40.ini");
}

QStringList splitAtNuls(const QString &text)
{
    return text.split(QChar(u'\0'), Qt::SkipEmptyParts);
}

// The program's date format: day first when the location asks for it.
QString dateFormat()
{
    return DayFirstDates ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy");
}

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(dateFormat()) : QStringLiteral("  /  /    ");
}

QDate textDate(const QString &text)
{
    const QString format = DayFirstDates ? QStringLiteral("d/M/yyyy") : QStringLiteral("M/d/yyyy");
    return QDate::fromString(text.trimmed(), format);
}

QVariant textNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qlonglong whole = trimmed.toLongLong(&ok);
    if (ok) {
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
            return int(whole);
        return whole;
    }
    const double number = trimmed.toDouble(&ok);
    return ok ? number : 0.0;
}

struct ElementText {
    QChar letter;
    QString text;
};

ElementText elementText(const QVariant &element)
{
    switch (element.typeId()) {
    case QMetaType::QString:
        return {u'C', trimLeadingBlanks(element.toString())};
    case QMetaType::QDate:
        return {u'D', dateText(element.toDate())};
    case QMetaType::Bool:
        return {u'L', element.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.")};
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return {u'N', QString::number(element.toLongLong())};
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return {u'N', QString::number(element.toULongLong())};
    case QMetaType::Double:
    case QMetaType::Float:
        return {u'N', QString::number(element.toDouble(), 'g', QLocale::FloatingPointShortest)};
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return {u'A', QStringLiteral("Array")};
    case QMetaType::UnknownType:
        return {u'U', QStringLiteral("Unknown")}; // no value
    default:
        return {u'O', QStringLiteral("Unknown")};
    }
}

} // namespace

// ---------------------------------------------------------------- FILESPEC

FILESPEC::FILESPEC(const QString &name)
{
    setFULLPATH(name);
}

QString FILESPEC::FULLPATH() const
{
    return drive_ + path_ + fileName_ + extension_;
}

void FILESPEC::setFULLPATH(const QString &name)
{
    const platform::PathParts parts = platform::splitPath(name);
    drive_ = parts.drive;
    path_ = parts.folder;
    fileName_ = parts.name;
    extension_ = parts.extension;
}

void FILESPEC::setEXTENSION(const QString &extension)
{
    extension_ = extension.isEmpty() || extension.startsWith(u'.') ? extension : u'.' + extension;
}

// ---------------------------------------------------------------- INIFILESPEC

INIFILESPEC::INIFILESPEC(const QString &fileName) : FILESPEC(fileName)
{
    if (EXTENSION() != IniExtension) {
        // "x.ini" names the same file as "x.INI" on Windows; keep the caller's
        // spelling for the file itself.
        const bool caseOnly = EXTENSION().compare(IniExtension, Qt::CaseInsensitive) == 0;
        const QString given = FULLPATH();
        setEXTENSION(IniExtension);
        fileName_ = caseOnly ? given : FULLPATH();
        return;
    }
    if (DRIVE().isEmpty() && PATH().isEmpty())
        setFULLPATH(stationSettingsFile());
    fileName_ = FULLPATH();
}

QString INIFILESPEC::GETSTRING(const QString &section, const QString &key) const
{
    // Reads answer only once the station has its settings file.
    if (!platform::profileFileExists(stationSettingsFile()))
        return QString();
    return platform::getPrivateProfileString(section, key, QStringLiteral(" "), StringBuffer,
                                             fileName_);
}

int INIFILESPEC::GETINT(const QString &section, const QString &key) const
{
    if (!fileExists_)
        return 0;
    // A negative number comes back negative.
    return int(platform::getPrivateProfileInt(section, key, 0, fileName_));
}

IniPairs INIFILESPEC::GETSECTION(const QString &section) const
{
    IniPairs pairs;
    if (!fileExists_)
        return pairs;
    const QString text = platform::getPrivateProfileSection(section, SectionBuffer, fileName_);
    for (const QString &line : splitAtNuls(text)) {
        const qsizetype equals = line.indexOf(u'=');
        // A line without "=" is a key with an empty value.
        if (equals < 0)
            pairs.append({line, QString()});
        else
            pairs.append({line.left(equals), line.mid(equals + 1)});
    }
    return pairs;
}

QStringList INIFILESPEC::GETSECTIONNAMES() const
{
    if (!fileExists_)
        return {};
    return splitAtNuls(platform::getPrivateProfileSectionNames(SectionNamesBuffer, fileName_));
}

bool INIFILESPEC::write(const QString &section, const QString *key, const QString *value)
{
    fileExists_ = platform::writePrivateProfileString(
        section, key ? std::optional<QString>(*key) : std::nullopt,
        value ? std::optional<QString>(*value) : std::nullopt, fileName_);
    return fileExists_;
}

bool INIFILESPEC::WRITESTRING(const QString &section, const QString &key, const QString &value)
{
    return write(section, &key, &value);
}

bool INIFILESPEC::WRITEINT(const QString &section, const QString &key, quint32 number)
{
    return WRITESTRING(section, key, QString::number(number));
}

bool INIFILESPEC::WRITESECTION(const QString &section, const IniPairs &pairs)
{
    QString lines;
    for (const IniPair &pair : pairs)
        lines += trimBlanks(pair.first) + u'=' + trimBlanks(pair.second) + QChar(u'\0');
    fileExists_ = platform::writePrivateProfileSection(section, lines, fileName_);
    return fileExists_;
}

INIFILESPEC &INIFILESPEC::DELETEENTRY(const QString &section, const QString &key)
{
    if (fileExists_)
        write(section, &key, nullptr);
    return *this;
}

INIFILESPEC &INIFILESPEC::DELETESECTION(const QString &section)
{
    if (fileExists_)
        write(section, nullptr, nullptr);
    return *this;
}

bool INIFILESPEC::WRITEARRAY(const QString &section, const QVariantList &array)
{
    DELETESECTION(section);
    writeArrayLevel(section, QString(), array);
    return fileExists_;
}

void INIFILESPEC::writeArrayLevel(const QString &section, const QString &prefix,
                                  const QVariantList &array)
{
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QVariant &element = array[i];
        const QString key = prefix + u'.' + QString::number(i + 1);
        const ElementText value = elementText(element);
        WRITESTRING(section, key, value.letter + QStringLiteral("  ") + value.text);
        if (value.letter == u'A')
            writeArrayLevel(section, key, element.toList());
    }
}

QVariantList INIFILESPEC::GETARRAY(const QString &section) const
{
    return readArrayLevel(GETSECTION(section), QString());
}

QVariantList INIFILESPEC::readArrayLevel(const IniPairs &lines, const QString &prefix) const
{
    QVariantList array;
    const QString levelPrefix = prefix + u'.';
    for (const IniPair &line : lines) {
        const QString &key = line.first;
        // The key must continue its parent's key with a dot: ".123" is an
        // element of the top level, not one of the array stored under ".1".
        if (!key.startsWith(levelPrefix))
            continue;
        const QString rest = key.mid(levelPrefix.size());
        if (rest.isEmpty() || rest.contains(u'.'))
            continue;
        const QString &value = line.second;
        const QChar letter = value.isEmpty() ? QChar() : value[0];
        const QString text = value.mid(3);
        switch (letter.unicode()) {
        case u'C':
            array.append(text);
            break;
        case u'L':
            array.append(text == QStringLiteral(".T."));
            break;
        case u'D':
            array.append(textDate(text));
            break;
        case u'N':
            array.append(textNumber(text));
            break;
        case u'A':
            array.append(QVariant(readArrayLevel(lines, key)));
            break;
        default:
            array.append(QStringLiteral("Unknown of type ") + value.left(1));
            break;
        }
    }
    return array;
}
