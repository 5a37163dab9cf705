#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform
{

QString SingleInstance::lockFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/ZIZ");
}

bool SingleInstance::acquire()
{
    if (first_)
        return true;
    if (fd_ < 0) {
        // The descriptor stays open for the life of the process: closing it
        // would let the lock go. It is not handed on to programs we start.
        fd_ = ::open(QFile::encodeName(lockFile()).constData(),
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return false;
    }
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    first_ = result == 0;
    return first_;
}

} // namespace platform
