#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform
{

namespace
{

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

// Takes the exclusive lock of an open lock file without waiting.
bool lockNow(int fd)
{
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

QString SingleInstance::lockFile()
{
    return runtimeFolder() + QStringLiteral("/ZIZ");
}

QString namedMutexFile(const QString &name)
{
    return runtimeFolder() + QStringLiteral("/mutex-") +
           QString::fromLatin1(QUrl::toPercentEncoding(name));
}

bool createNamedMutex(const QString &name)
{
    if (name.isEmpty())
        return false;
    // The names this process holds; their descriptors stay open (and their
    // locks held) for the life of the process.
    static QMutex guard;
    static QSet<QString> held;
    const QMutexLocker locker(&guard);
    if (held.contains(name))
        return true;
    const int fd = ::open(QFile::encodeName(namedMutexFile(name)).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (!lockNow(fd)) {
        ::close(fd);
        return true;
    }
    held.insert(name);
    return false;
}

bool SingleInstance::anotherCopyHolds()
{
    if (first_)
        return false;
    if (fd_ < 0) {
        // The descriptor stays open for the life of the process: closing it
        // would let the lock go. It is not handed on to programs we start.
        fd_ = ::open(QFile::encodeName(lockFile()).constData(),
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        // A lock file that cannot be made tells of no other copy.
        if (fd_ < 0)
            return false;
    }
    first_ = lockNow(fd_);
    return !first_;
}

} // namespace platform
