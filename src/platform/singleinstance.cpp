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
    if (m_first)
        return true;
    if (m_fd < 0) {
        // The descriptor stays open for the life of the process: closing it
        // would let the lock go. It is not handed on to programs we start.
        m_fd = ::open(QFile::encodeName(lockFile()).constData(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return false;
    }
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    m_first = result == 0;
    return m_first;
}

} // namespace platform
