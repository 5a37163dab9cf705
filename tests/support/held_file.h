#pragma once
// A file that cannot be removed while the object lives: immutable for an
// administrator, in a read-only folder for anyone else. held() says whether
// this machine's file system could hold it (a test skips when not).
#include <QFile>
#include <QFileInfo>
#include <QString>
#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace testsupport
{

class HeldFile
{
  public:
    explicit HeldFile(const QString &path) : path_(path)
    {
        QFile file(path);
        held_ = file.open(QIODevice::WriteOnly);
        file.close();
        if (!held_)
            return;
#ifndef __linux__
        held_ = false;
#else
        if (geteuid() == 0) {
            held_ = setImmutable(true);
        } else {
            folder_ = QFileInfo(path).absolutePath();
            held_ = QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        }
#endif
    }
    ~HeldFile()
    {
#ifdef __linux__
        if (geteuid() == 0)
            setImmutable(false);
#endif
        if (!folder_.isEmpty())
            QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(path_);
    }
    bool held() const
    {
        return held_;
    }

  private:
#ifdef __linux__
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
#endif
    QString path_;
    QString folder_;
    bool held_ = false;
};

} // namespace testsupport
