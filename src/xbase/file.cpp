#include "xbase/file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "xbase/engineclock.h"

namespace xbase
{

File::~File()
{
    close();
}

File::File(File &&other) noexcept
    : fd_(other.fd_), readOnly_(other.readOnly_), changed_(other.changed_),
      soleWriter_(other.soleWriter_), sizeKnown_(other.sizeKnown_), knownSize_(other.knownSize_),
      path_(std::move(other.path_))
{
    other.fd_ = -1;
}

File &File::operator=(File &&other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        readOnly_ = other.readOnly_;
        changed_ = other.changed_;
        soleWriter_ = other.soleWriter_;
        sizeKnown_ = other.sizeKnown_;
        knownSize_ = other.knownSize_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

Status File::ioError(const char *what) const
{
    int err = errno;
    return Status::error(ErrorCode::Io,
                         std::string(what) + " " + path_ + ": " + std::strerror(err));
}

Status File::open(const std::string &path, Access access)
{
    close();
    path_ = path;
    readOnly_ = access == Access::ReadOnly;
    // Reads leave the access time alone: the files are read after every
    // write, and each access time stored would make the next read write the
    // inode. Only the file's owner may ask for that; others open it plainly.
    const int flags = (readOnly_ ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags | O_NOATIME);
    if (fd < 0 && errno == EPERM)
        fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT)
            return Status::error(ErrorCode::NotFound, "File not found: " + path);
        if (errno == EACCES || errno == EROFS)
            return Status::error(ErrorCode::ReadOnly, "No permission to open " + path +
                                                          (readOnly_ ? "" : " for writing"));
        return ioError("Cannot open");
    }
    struct stat st {
    };
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Status::error(ErrorCode::InvalidArgument, path + " is a folder, not a file");
    }
    fd_ = fd;
    return {};
}

Status File::create(const std::string &path)
{
    close();
    path_ = path;
    readOnly_ = false;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOATIME, 0666);
    if (fd < 0 && errno == EPERM)
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return ioError("Cannot create");
    fd_ = fd;
    service<DiskActivity>().resized(fd_, path_, 0);
    return {};
}

void File::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    changed_ = false;
    soleWriter_ = false;
    sizeKnown_ = false;
}

void File::setSoleWriter(bool sole)
{
    soleWriter_ = sole;
    sizeKnown_ = false;
}

Status File::readSomeAt(uint64_t offset, void *buffer, size_t size, size_t &got) const
{
    got = 0;
    auto *p = static_cast<char *>(buffer);
    while (got < size) {
        ssize_t n = ::pread(fd_, p + got, size - got, off_t(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ioError("Cannot read");
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    return {};
}

Status File::readAt(uint64_t offset, void *buffer, size_t size) const
{
    size_t got = 0;
    Status s = readSomeAt(offset, buffer, size, got);
    if (!s)
        return s;
    if (got != size)
        return Status::error(ErrorCode::Corrupt, "Unexpected end of file in " + path_);
    return {};
}

Status File::writeAt(uint64_t offset, const void *buffer, size_t size)
{
    if (readOnly_)
        return Status::error(ErrorCode::ReadOnly, "File is open read-only: " + path_);
    service<WriteObserver>().beforeWrite(path_, offset, size);
    const auto *p = static_cast<const char *>(buffer);
    service<DiskActivity>().written(fd_, path_, offset, std::string_view(p, size));
    size_t done = 0;
    changed_ = true;
    while (done < size) {
        ssize_t n = ::pwrite(fd_, p + done, size - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            sizeKnown_ = false;
            return ioError("Cannot write");
        }
        done += size_t(n);
    }
    if (sizeKnown_)
        knownSize_ = std::max(knownSize_, offset + size);
    return {};
}

Status File::size(uint64_t &out) const
{
    if (sizeKnown_) {
        out = knownSize_;
        return {};
    }
    // The end found by seeking (every read and write names its offset, so
    // the file position is free): unlike a stat, it does not make the next
    // write store a finer modification time in the inode.
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0)
        return ioError("Cannot read the size of");
    out = uint64_t(end);
    if (soleWriter_) {
        knownSize_ = out;
        sizeKnown_ = true;
    }
    return {};
}

Status File::truncate(uint64_t size)
{
    if (readOnly_)
        return Status::error(ErrorCode::ReadOnly, "File is open read-only: " + path_);
    service<WriteObserver>().beforeWrite(path_, size, 0);
    service<DiskActivity>().resized(fd_, path_, size);
    changed_ = true;
    if (::ftruncate(fd_, off_t(size)) != 0) {
        sizeKnown_ = false;
        return ioError("Cannot truncate");
    }
    if (soleWriter_) {
        knownSize_ = size;
        sizeKnown_ = true;
    }
    return {};
}

Status File::sync()
{
    if (::fdatasync(fd_) != 0)
        return ioError("Cannot flush");
    service<DiskActivity>().flushed(fd_, path_);
    changed_ = false;
    return {};
}

namespace
{
// How long a busy lock is left before it is tried again: about a
// millisecond, and a power of two so that the waits add up exactly to the
// time-out on a clock that counts them (a test's manual clock).
constexpr double kLockRetryPause = 1.0 / 1024;

struct flock makeLock(short type, uint64_t offset, uint64_t length)
{
    struct flock fl {
    };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    fl.l_pid = 0; // required by open-file-description locks
    return fl;
}
} // namespace

Status File::tryLock(uint64_t offset, uint64_t length, LockKind kind)
{
    struct flock fl = makeLock(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, offset, length);
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EACCES || errno == EAGAIN)
            return Status::error(ErrorCode::Busy, "File is locked by another user: " + path_);
        return ioError("Cannot lock");
    }
    return {};
}

Status File::lockWithin(uint64_t offset, uint64_t length, LockKind kind, double seconds)
{
    Status s = tryLock(offset, length, kind);
    if (s.code() != ErrorCode::Busy)
        return s;
    // The clock is read only once a lock is busy: most locks are free.
    EngineClock &clock = service<EngineClock>();
    const double start = clock.elapsed();
    while (clock.elapsed() - start < seconds) {
        clock.wait(kLockRetryPause);
        s = tryLock(offset, length, kind);
        if (s.code() != ErrorCode::Busy)
            return s;
    }
    return s;
}

Status File::unlock(uint64_t offset, uint64_t length)
{
    struct flock fl = makeLock(F_UNLCK, offset, length);
    while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
        if (errno == EINTR)
            continue;
        return ioError("Cannot unlock");
    }
    return {};
}

bool File::lockedByOthers(uint64_t offset, uint64_t length, LockKind kind) const
{
    struct flock fl = makeLock(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, offset, length);
    if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}

bool fileExists(const std::string &path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

Status removeFile(const std::string &path)
{
    service<DiskActivity>().removed(path);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return Status::error(ErrorCode::Io, "Cannot erase " + path + ": " + std::strerror(errno));
    return {};
}

namespace
{
// Looks up one name in a folder without regard to case.
bool findInFolder(const std::string &folder, const std::string &name, std::string &real)
{
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool hit = false;
    while (struct dirent *e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            real = e->d_name;
            hit = true;
            if (name == e->d_name)
                break; // an exact match wins over other spellings
        }
    }
    ::closedir(dir);
    return hit;
}
} // namespace

namespace
{
bool isDir(const std::string &path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool resolveCaseFree(const std::string &path, bool wantDir, std::string &found, int depth)
{
    if (wantDir ? isDir(path) : fileExists(path)) {
        found = path;
        return true;
    }
    if (depth > 64)
        return false;
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return false;
    std::string realFolder = folder;
    if (!folder.empty() && !isDir(folder) && !resolveCaseFree(folder, true, realFolder, depth + 1))
        return false;
    if (slash == 0)
        realFolder = "/";
    std::string real;
    if (!findInFolder(realFolder, name, real))
        return false;
    std::string candidate =
        realFolder.empty() ? real : (realFolder == "/" ? "/" + real : realFolder + "/" + real);
    if (!(wantDir ? isDir(candidate) : fileExists(candidate)))
        return false;
    found = candidate;
    return true;
}
} // namespace

bool findFileCaseFree(const std::string &path, std::string &found)
{
    return resolveCaseFree(path, false, found, 0);
}

Status renameFile(const std::string &from, const std::string &to)
{
    service<WriteObserver>().beforeWrite(to, 0, 0);
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return Status::error(ErrorCode::Io,
                             "Cannot rename " + from + " to " + to + ": " + std::strerror(errno));
    service<DiskActivity>().renamed(from, to);
    return {};
}

} // namespace xbase

namespace
{
class NoWriteObserver : public xbase::WriteObserver
{
  public:
    void beforeWrite(const std::string &, uint64_t, uint64_t) override {}
};
} // namespace

template <> xbase::WriteObserver &defaultService<xbase::WriteObserver>()
{
    static NoWriteObserver none;
    return none;
}

namespace
{
class NoDiskActivity : public xbase::DiskActivity
{
  public:
    void written(int, const std::string &, uint64_t, std::string_view) override {}
    void resized(int, const std::string &, uint64_t) override {}
    void flushed(int, const std::string &) override {}
    void renamed(const std::string &, const std::string &) override {}
    void removed(const std::string &) override {}
};
} // namespace

template <> xbase::DiskActivity &defaultService<xbase::DiskActivity>()
{
    static NoDiskActivity none;
    return none;
}
