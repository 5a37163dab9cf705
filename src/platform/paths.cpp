#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "platform/folders.h"
#include "xbase/file.h"

namespace platform
{

namespace
{

bool isFolderSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool hasDriveLetter(const QString &path)
{
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter() &&
           path[0].unicode() < 128;
}

// A folder named in `parent` whatever its case; an exact spelling wins.
QString childFolder(const QString &parent, const QString &name)
{
    const QDir dir(parent.isEmpty() ? QStringLiteral(".") : parent);
    QString hit;
    const QStringList entries =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        hit = entry;
        if (entry == name)
            break;
    }
    return hit;
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString resolveFolder(QString path, int depth)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).isDir())
        return path;
    if (depth > 64)
        return QString();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString parent = slash < 0 ? QString() : path.left(slash);
    const QString name = path.mid(slash + 1);
    if (slash == 0)
        parent = QStringLiteral("/");
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    if (!parent.isEmpty()) {
        parent = resolveFolder(parent, depth + 1);
        if (parent.isEmpty())
            return QString();
    }
    const QString real = childFolder(parent, name);
    return real.isEmpty() ? QString() : joinPath(parent, real);
}

} // namespace

PathParts splitPath(const QString &path)
{
    PathParts parts;
    QString rest = path;
    if (rest.size() >= 2 && rest[1] == QLatin1Char(':')) {
        parts.drive = rest.left(2);
        rest = rest.mid(2);
    }
    qsizetype slash = -1;
    for (qsizetype i = rest.size() - 1; i >= 0; --i) {
        if (isFolderSeparator(rest[i])) {
            slash = i;
            break;
        }
    }
    parts.folder = rest.left(slash + 1);
    const QString file = rest.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        parts.name = file;
    } else {
        parts.name = file.left(dot);
        parts.extension = file.mid(dot);
    }
    return parts;
}

qsizetype lastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isFolderSeparator(path[i]) || path[i] == QLatin1Char(':'))
            return i;
    }
    return -1;
}

QString localPath(const QString &path)
{
    if (!hasDriveLetter(path)) {
        QString local = path;
        local.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return local;
    }
    const QChar drive = path[0].toUpper();
    QString rest = path.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));

    // The fixed settings folder of every station.
    static const QString settingsPart = QStringLiteral("/POS_Settings");
    if (drive == QLatin1Char('C') && rest.startsWith(settingsPart, Qt::CaseInsensitive) &&
        (rest.size() == settingsPart.size() || rest[settingsPart.size()] == QLatin1Char('/'))) {
        const QString folder = settingsFolder();
        if (rest.size() == settingsPart.size())
            return folder.left(folder.size() - 1);
        return folder + rest.mid(settingsPart.size() + 1);
    }

    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    return QLatin1Char('/') + rest;
}

QString findFile(const QString &path)
{
    if (path.isEmpty())
        return QString();
    std::string found;
    const QByteArray encoded = QFile::encodeName(localPath(path));
    if (!xbase::findFileCaseFree(std::string(encoded.constData(), encoded.size()), found))
        return QString();
    return QFile::decodeName(QByteArray(found.data(), qsizetype(found.size())));
}

QString findFolder(const QString &path)
{
    return resolveFolder(localPath(path), 0);
}

QString resolvePath(const QString &path)
{
    const QString local = localPath(path);
    if (local.isEmpty())
        return local;
    const QString file = findFile(local);
    if (!file.isEmpty())
        return file;
    // A file named without a folder that is not in the current folder is
    // looked for in the search folder.
    if (!local.contains(QLatin1Char('/')) && !searchFolder().isEmpty()) {
        const QString there = findFile(searchFolder() + local);
        if (!there.isEmpty())
            return there;
    }
    const QString folder = findFolder(local);
    if (!folder.isEmpty())
        return local.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('/'))
                   ? folder + QLatin1Char('/')
                   : folder;
    const qsizetype slash = local.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return local;
    const QString parent = findFolder(local.left(slash));
    if (parent.isEmpty())
        return local;
    return joinPath(parent, local.mid(slash + 1));
}

namespace
{
QString &searchFolderValue()
{
    static QString folder;
    return folder;
}
} // namespace

void setSearchFolder(const QString &folder)
{
    QString local = localPath(folder);
    if (!local.isEmpty() && !local.endsWith(QLatin1Char('/')))
        local += QLatin1Char('/');
    searchFolderValue() = local;
}

QString searchFolder()
{
    return searchFolderValue();
}

} // namespace platform
