/*
 * Keeps a Windows-style registry in a per-user INI file through QSettings: a key is a group, a
 * value is an entry whose text starts with its type. CLASS_REGISTRY joins its working subkey to
 * the subkey it is given, finds the group below the chosen root without regard to case, then reads
 * or changes the entry. Each operation opens its own QSettings object, and changes are synced
 * before the method returns. The outcome goes into lastError_, so it must be read before the next
 * operation replaces it. GETSTRING alone has a second source: viewer programs found on PATH, for
 * App Paths values that the store lacks.
 */
#include "common/registry.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

#include "common/text.h"

namespace
{

// Value types, with the values Windows gives them.
enum ValueType { RegNone = 0, RegSz = 1, RegExpandSz = 2, RegDword = 4 };

// The read buffers: 2,048 bytes for text, 4 for a number.
constexpr qsizetype TextBuffer = 2048;
// GETINT checks this size before the type: a text "abcd" needs 5 and gives ERROR_MORE_DATA, while
// "abc" needs exactly 4, passes, and gives 0 as a value that is no number.
constexpr qsizetype NumberBuffer = 4;
// With its closing NUL a text of this length counts 2,047, within TextBuffer, so GETSTRING can
// read back whatever WRITESTRING stores.
constexpr qsizetype LongestWrite = 2046;

// Entry names inside a key's group: "@" holds the key's default (unnamed)
// value and "@key" marks that the key exists, so an empty key survives. A
// value name of its own that starts with "@" is stored escaped.
const QString DefaultValueEntry = QStringLiteral("@");
// A caller's value named "@key" is stored as "%40key", so it can neither overwrite nor delete this
// marker.
const QString KeyMarkerEntry = QStringLiteral("@key");

// The prefix keeps a text from being taken for another type: the text "dword:5" is stored as
// "sz:dword:5" and comes back as text.
const QString SzPrefix = QStringLiteral("sz:");
const QString ExpandSzPrefix = QStringLiteral("expand_sz:");
const QString DwordPrefix = QStringLiteral("dword:");

QSettings registryStore()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tolvane"),
                     QStringLiteral("Registry"));
}

// The group names are part of the stored format; changing one would cut off the keys already saved
// under it. HKEY_LOCAL_MACHINE takes the default branch, as does any unknown root.
QString rootGroup(RegistryRoot root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case HKEY_DYN_DATA:
        return QStringLiteral("HKEY_DYN_DATA");
    default:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    }
}

// "/" separates groups in the store; "%" escapes it.
QString escapeName(QString name)
{
    // "%" has to go first, or the "%" of a fresh "%2F" would be escaped again. "a/b%" becomes
    // "a%2Fb%25".
    name.replace(u'%', QStringLiteral("%25"));
    name.replace(u'/', QStringLiteral("%2F"));
    return name;
}

QString unescapeName(QString name)
{
    // The reverse order of escapeName: a name that really is "%2F" is stored as "%252F", which
    // this line leaves alone and the next turns into "%2F". Swapped, it would end up as "/".
    name.replace(QStringLiteral("%2F"), QStringLiteral("/"), Qt::CaseInsensitive);
    name.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return name;
}

QString valueEntry(const QString &valueName)
{
    if (valueName.isEmpty())
        return DefaultValueEntry;
    // Escaping comes before the "@" test, so a name that really starts with "%40" is stored with
    // "%2540" and cannot clash with an escaped "@".
    QString entry = escapeName(valueName);
    if (entry.startsWith(u'@'))
        entry = QStringLiteral("%40") + entry.mid(1);
    return entry;
}

QStringList keyComponents(const QString &fullSubkey)
{
    // Leading, trailing and doubled backslashes vanish here: "\A\\B\" gives A and B. An empty
    // subkey gives no components, which makes findKey and createKey return the root's own group.
    return fullSubkey.split(u'\\', Qt::SkipEmptyParts);
}

QString childGroup(const QString &group, const QString &name)
{
    return group + u'/' + name;
}

// Returns the stored spelling, not the wanted one, so that the path built from it reaches the
// existing entry instead of starting a second one that differs only in case. The wanted name must
// already be escaped, as the stored names are.
std::optional<QString> findCaseFree(const QStringList &names, const QString &wanted)
{
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return std::nullopt;
}

QStringList childGroups(QSettings &store, const QString &group)
{
    // beginGroup changes the store's current group until endGroup; left open, it would be put in
    // front of every later path used on the same store.
    store.beginGroup(group);
    const QStringList groups = store.childGroups();
    store.endGroup();
    return groups;
}

QStringList childKeys(QSettings &store, const QString &group)
{
    store.beginGroup(group);
    const QStringList keys = store.childKeys();
    store.endGroup();
    return keys;
}

// The store group of an existing key, its names matched without regard to
// case; nothing when a key on the way is missing.
std::optional<QString> findKey(QSettings &store, RegistryRoot root, const QString &fullSubkey)
{
    QString group = rootGroup(root);
    for (const QString &component : keyComponents(fullSubkey)) {
        const auto found = findCaseFree(childGroups(store, group), escapeName(component));
        if (!found)
            return std::nullopt;
        group = childGroup(group, *found);
    }
    return group;
}

// The same, creating the missing keys.
QString createKey(QSettings &store, RegistryRoot root, const QString &fullSubkey)
{
    QString group = rootGroup(root);
    for (const QString &component : keyComponents(fullSubkey)) {
        const auto found = findCaseFree(childGroups(store, group), escapeName(component));
        group = childGroup(group, found ? *found : escapeName(component));
        // QSettings keeps no empty groups, so the marker is what makes a new key exist. Each
        // missing level gets its own: creating A\B\C when only A exists marks B and C, and B
        // therefore outlives the deletion of C.
        if (!found)
            store.setValue(childGroup(group, KeyMarkerEntry), QString());
    }
    return group;
}

std::optional<QString> findValue(QSettings &store, const QString &group, const QString &valueName)
{
    return findCaseFree(childKeys(store, group), valueEntry(valueName));
}

qint32 storeStatus(const QSettings &store)
{
    switch (store.status()) {
    case QSettings::NoError:
        return ERROR_SUCCESS;
    case QSettings::AccessError:
        return ERROR_ACCESS_DENIED;
    case QSettings::FormatError:
        return ERROR_BADDB;
    }
    // Reached only by a status outside the three cases above, which then counts as a damaged
    // store.
    return ERROR_BADDB;
}

qint32 syncStatus(QSettings &store)
{
    // QSettings otherwise writes later, on its own schedule; syncing now lets the returned status
    // cover the write itself.
    store.sync();
    return storeStatus(store);
}

struct StoredValue {
    ValueType type = RegNone;
    QString text;        // RegSz, RegExpandSz
    qint32 number = 0;   // RegDword
    // Text is counted in UTF-16 units plus one for the NUL, not in encoded bytes.
    qsizetype bytes = 0; // the size a read buffer needs
};

StoredValue decodeValue(const QString &stored)
{
    StoredValue value;
    if (stored.startsWith(DwordPrefix)) {
        value.type = RegDword;
        // toInt gives 0 when the digits do not parse or do not fit 32 bits, so a damaged number
        // reads as 0 without an error.
        value.number = stored.mid(DwordPrefix.size()).toInt();
        value.bytes = 4;
        return value;
    }
    if (stored.startsWith(ExpandSzPrefix)) {
        value.type = RegExpandSz;
        value.text = stored.mid(ExpandSzPrefix.size());
    } else {
        value.type = RegSz;
        // An entry with no known prefix is taken whole as plain text.
        value.text = stored.startsWith(SzPrefix) ? stored.mid(SzPrefix.size()) : stored;
    }
    value.bytes = value.text.size() + 1; // with the closing NUL
    return value;
}

// An existing value, or the status of the failed look-up.
struct Lookup {
    // The value means something only when the status is ERROR_SUCCESS.
    qint32 status = ERROR_SUCCESS;
    StoredValue value;
};

Lookup lookUp(RegistryRoot root, const QString &fullSubkey, const QString &valueName)
{
    QSettings store = registryStore();
    Lookup result;
    const auto group = findKey(store, root, fullSubkey);
    const auto entry = group ? findValue(store, *group, valueName) : std::nullopt;
    // A store error takes precedence over "not found". GETSTRING depends on this: it tries the
    // PATH answer only for ERROR_FILE_NOT_FOUND, not for a store that could not be read.
    if (!entry) {
        result.status =
            storeStatus(store) != ERROR_SUCCESS ? storeStatus(store) : ERROR_FILE_NOT_FOUND;
        return result;
    }
    result.value = decodeValue(store.value(childGroup(*group, *entry)).toString());
    return result;
}

// The App Paths keys of the viewers: the answer from PATH when the store has
// none of its own.
std::optional<QString> appPathsAnswer(RegistryRoot root, const QString &fullSubkey,
                                      const QString &valueName)
{
    if (root != HKEY_LOCAL_MACHINE && root != HKEY_CURRENT_USER)
        return std::nullopt;
    // The keys as the launchers spell them; registry names match without
    // regard to case, and a full subkey has no leading backslash.
    static const QStringList viewerKeys = {
        QStringLiteral(R"(\Software\MIcrosoft\Windows\CurrentVersion\App Paths\AcroRd32.exe)"),
        QStringLiteral(R"(\Software\MIcrosoft\Windows\CurrentVersion\App Paths\AcroRd64.exe)"),
        QStringLiteral(R"(\Software\MIcrosoft\Windows\CurrentVersion\App Paths\Excel.exe)")};
    // Splitting and rejoining drops stray backslashes, so the key compares equal to the listed
    // spelling without its leading one.
    const QString key = keyComponents(fullSubkey).join(u'\\');
    const auto viewer = std::find_if(viewerKeys.begin(), viewerKeys.end(), [&](const QString &k) {
        return k.mid(1).compare(key, Qt::CaseInsensitive) == 0;
    });
    if (viewer == viewerKeys.end())
        return std::nullopt;
    const QString program = appPathsProgram(viewer->mid(viewer->lastIndexOf(u'\\') + 1));
    if (program.isEmpty())
        return std::nullopt;
    if (valueName.isEmpty())
        return program;
    // The default value is the program itself and "Path" its folder: for /usr/bin/evince the
    // answers are "/usr/bin/evince" and "/usr/bin/". Other value names stay not found.
    if (valueName.compare(QStringLiteral("Path"), Qt::CaseInsensitive) == 0)
        return QFileInfo(program).absolutePath() + u'/';
    return std::nullopt;
}

} // namespace

// Returns the full path of the first candidate found on PATH, so the list order is the order of
// preference, with the general xdg-open last. A program other than the three known names, or no
// candidate installed, gives an empty string.
QString appPathsProgram(const QString &windowsProgram)
{
    static const QStringList pdfReaders = {QStringLiteral("acroread"), QStringLiteral("evince"),
                                           QStringLiteral("okular"),   QStringLiteral("atril"),
                                           QStringLiteral("xreader"),  QStringLiteral("qpdfview"),
                                           QStringLiteral("mupdf"),    QStringLiteral("xdg-open")};
    static const QStringList spreadsheets = {
        QStringLiteral("localc"), QStringLiteral("libreoffice"), QStringLiteral("soffice"),
        QStringLiteral("gnumeric"), QStringLiteral("xdg-open")};
    const QString name = windowsProgram.trimmed().toLower();
    const QStringList *candidates = nullptr;
    if (name == u"acrord32.exe" || name == u"acrord64.exe")
        candidates = &pdfReaders;
    else if (name == u"excel.exe")
        candidates = &spreadsheets;
    if (!candidates)
        return QString();
    for (const QString &candidate : *candidates) {
        const QString found = QStandardPaths::findExecutable(candidate);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString CLASS_REGISTRY::WORKING_SUBKEY(const QString &subkey)
{
    QString key = trimBlanks(subkey);
    // The length test leaves a lone "\" in place. It does no harm as a working subkey, because
    // keyComponents drops the empty parts and the path starts at the root.
    while (key.size() > 1 && key.endsWith(u'\\'))
        key.chop(1);
    while (key.size() > 1 && key.startsWith(u'\\'))
        key.remove(0, 1);
    workingSubkey_ = key;
    return workingSubkey_;
}

// An unknown root is replaced by HKEY_LOCAL_MACHINE, not refused; the return value tells the
// caller which root is now in use.
RegistryRoot CLASS_REGISTRY::HKEY(RegistryRoot root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT:
    case HKEY_CURRENT_USER:
    case HKEY_LOCAL_MACHINE:
    case HKEY_USERS:
    case HKEY_CURRENT_CONFIG:
    case HKEY_DYN_DATA:
        hkey_ = root;
        break;
    default:
        hkey_ = HKEY_LOCAL_MACHINE;
        break;
    }
    return hkey_;
}

QString CLASS_REGISTRY::BUILD_FULL_SUBKEY(const QString &subkey) const
{
    QString key = trimBlanks(subkey);
    while (key.size() > 1 && key.endsWith(u'\\'))
        key.chop(1);
    while (key.size() > 1 && key.startsWith(u'\\'))
        key.remove(0, 1);
    // A lone "\" counts as no subkey, so it means the working subkey, not the root. With
    // "Software\X" as the working subkey, "\Y\" gives "Software\X\Y", and both "" and "\" give
    // "Software\X".
    if (key == u"\\")
        key.clear();
    if (key.isEmpty())
        return workingSubkey_;
    if (workingSubkey_.isEmpty())
        return key;
    return workingSubkey_ + u'\\' + key;
}

QString CLASS_REGISTRY::GETSTRING(const QString &subkey, const QString &valueName)
{
    const QString fullSubkey = BUILD_FULL_SUBKEY(subkey);
    const Lookup found = lookUp(hkey_, fullSubkey, valueName);
    // A stored value always wins over the PATH answer, which is worked out afresh on each call and
    // never written to the store.
    if (found.status == ERROR_FILE_NOT_FOUND) {
        if (const auto answer = appPathsAnswer(hkey_, fullSubkey, valueName)) {
            lastError_ = ERROR_SUCCESS;
            return *answer;
        }
    }
    lastError_ = found.status;
    if (found.status != ERROR_SUCCESS)
        return QString();
    // The size is checked before the type: 2,047 characters plus the NUL still fit, one more gives
    // ERROR_MORE_DATA and no partial text.
    if (found.value.bytes > TextBuffer) {
        lastError_ = ERROR_MORE_DATA;
        return QString();
    }
    // A number or an expandable text gives an empty string while lastError_ stays ERROR_SUCCESS.
    if (found.value.type != RegSz)
        return QString();
    QString text = found.value.text;
    // The cut at the NUL comes first, so that blanks standing just before it are trimmed as well.
    // A text written with trailing blanks therefore comes back without them.
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text.truncate(nul);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

qint32 CLASS_REGISTRY::GETINT(const QString &subkey, const QString &valueName)
{
    const Lookup found = lookUp(hkey_, BUILD_FULL_SUBKEY(subkey), valueName);
    lastError_ = found.status;
    if (found.status != ERROR_SUCCESS)
        return 0;
    if (found.value.bytes > NumberBuffer) {
        lastError_ = ERROR_MORE_DATA;
        return 0;
    }
    // A short text value gives 0 with ERROR_SUCCESS, the same result as a stored 0.
    return found.value.type == RegDword ? found.value.number : 0;
}

qint32 CLASS_REGISTRY::CREATEKEY(const QString &subkey)
{
    QSettings store = registryStore();
    // Tested before createKey, so a store that cannot be written is refused before any key is
    // touched. An existing key is no error: nothing is added and the sync status is returned.
    if (!store.isWritable())
        return lastError_ = ERROR_ACCESS_DENIED;
    createKey(store, hkey_, BUILD_FULL_SUBKEY(subkey));
    return lastError_ = syncStatus(store);
}

qint32 CLASS_REGISTRY::WRITESTRING(const QString &subkey, const QString &valueName,
                                   const QString &value)
{
    // Longer text is cut without an error; the status does not tell the caller.
    const QString text = value.left(LongestWrite);
    QSettings store = registryStore();
    if (!store.isWritable())
        return lastError_ = ERROR_ACCESS_DENIED;
    const QString group = createKey(store, hkey_, BUILD_FULL_SUBKEY(subkey));
    const auto entry = findValue(store, group, valueName);
    // Reusing the found entry keeps the spelling first stored and replaces the old value whatever
    // its type, so a number can become a text.
    store.setValue(childGroup(group, entry ? *entry : valueEntry(valueName)), SzPrefix + text);
    return lastError_ = syncStatus(store);
}

qint32 CLASS_REGISTRY::WRITEINT(const QString &subkey, const QString &valueName, qint32 number)
{
    QSettings store = registryStore();
    if (!store.isWritable())
        return lastError_ = ERROR_ACCESS_DENIED;
    const QString group = createKey(store, hkey_, BUILD_FULL_SUBKEY(subkey));
    const auto entry = findValue(store, group, valueName);
    store.setValue(childGroup(group, entry ? *entry : valueEntry(valueName)),
                   DwordPrefix + QString::number(number));
    return lastError_ = syncStatus(store);
}

// The names returned are those of the direct subkeys, not of values. An empty list means either no
// subkeys or a failure; lastError_ tells which.
QStringList CLASS_REGISTRY::GET_SUBKEY_VALUENAMES(const QString &subkey)
{
    QSettings store = registryStore();
    const auto group = findKey(store, hkey_, BUILD_FULL_SUBKEY(subkey));
    if (!group) {
        lastError_ = ERROR_FILE_NOT_FOUND;
        return {};
    }
    QStringList names;
    for (const QString &name : childGroups(store, *group))
        names.append(unescapeName(name));
    // Sorted after unescaping, so the order follows the names the caller sees.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    lastError_ = storeStatus(store);
    return names;
}

qint32 CLASS_REGISTRY::DELETEVALUE(const QString &subkey, const QString &valueName)
{
    QSettings store = registryStore();
    const auto group = findKey(store, hkey_, BUILD_FULL_SUBKEY(subkey));
    if (!group)
        return lastError_ = ERROR_FILE_NOT_FOUND;
    if (!store.isWritable())
        return lastError_ = ERROR_ACCESS_DENIED;
    const auto entry = findValue(store, *group, valueName);
    if (!entry)
        return lastError_ = ERROR_FILE_NOT_FOUND;
    // The key's marker entry stays, so a key made by createKey survives the loss of its last
    // value.
    store.remove(childGroup(*group, *entry));
    return lastError_ = syncStatus(store);
}

qint32 CLASS_REGISTRY::DELETESUBKEY(const QString &subkey)
{
    const QString fullSubkey = BUILD_FULL_SUBKEY(subkey);
    if (keyComponents(fullSubkey).isEmpty())
        return lastError_ = ERROR_ACCESS_DENIED; // a root cannot be removed
    QSettings store = registryStore();
    const auto group = findKey(store, hkey_, fullSubkey);
    if (!group)
        return lastError_ = ERROR_FILE_NOT_FOUND;
    // QSettings::remove takes a group with everything below it; this test is what stops a key with
    // subkeys from being deleted as a whole tree. The key's own values do not prevent its
    // deletion.
    if (!store.isWritable() || !childGroups(store, *group).isEmpty())
        return lastError_ = ERROR_ACCESS_DENIED;
    store.remove(*group);
    return lastError_ = syncStatus(store);
}

// The writing methods have already synced, so this mainly picks up changes made to the file by
// other programs and reports the store's state.
qint32 CLASS_REGISTRY::FLUSH()
{
    QSettings store = registryStore();
    return lastError_ = syncStatus(store);
}
