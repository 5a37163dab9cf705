#include "xbase/file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <strings.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "xbase/engineclock.h"

namespace xbase
{

File::~File()
{
    close();
}

File::File(File &&other) noexcept
{
    moveFrom(other);
}

File &File::operator=(File &&other) noexcept
{
    if (this != &other) {
        close();
        moveFrom(other);
    }
    return *this;
}

void File::moveFrom(File &other)
{
    fd_ = other.fd_;
    readOnly_ = other.readOnly_;
    changed_ = other.changed_;
    soleWriter_ = other.soleWriter_;
    sizeKnown_ = other.sizeKnown_;
    knownSize_ = other.knownSize_;
    path_ = std::move(other.path_);
    holding_ = other.holding_;
    held_ = std::move(other.held_);
    heldSource_ = other.heldSource_;
    heldChunks_ = std::move(other.heldChunks_);
    heldBytes_ = other.heldBytes_;
    heldLength_ = other.heldLength_;
    fileLength_ = other.fileLength_;
    keptBelow_ = other.keptBelow_;
    watcher_ = other.watcher_;
    other.fd_ = -1;
    other.holding_ = false;
    other.held_.clear();
    other.heldSource_ = -1;
    other.heldChunks_.clear();
    other.heldBytes_ = 0;
    other.watcher_ = nullptr;
}

Status File::ioError(const char *what) const
{
    int err = errno;
    return Status::error(ErrorCode::Io,
                         std::string(what) + " " + path_ + ": " + std::strerror(err));
}

bool File::isFile(const std::string &path) const
{
    struct stat named {
    }, held{};
    return fd_ >= 0 && ::stat(path.c_str(), &named) == 0 && ::fstat(fd_, &held) == 0 &&
           named.st_ino == held.st_ino && named.st_dev == held.st_dev;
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
    if (holding_) {
        // Whoever held the writes makes them safe first; what is still
        // held then is written as it is.
        if (watcher_)
            watcher_->fileClosing(*this);
        (void)release();
    }
    watcher_ = nullptr;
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
    if (holding_) {
        if (offset >= heldLength_)
            return {};
        const size_t n = size_t(std::min<uint64_t>(size, heldLength_ - offset));
        // Within one held run (a page written since the checkpoint): the
        // file is not read.
        const bool anyHeld = mayHold(offset, n);
        if (anyHeld) {
            auto run = held_.upper_bound(offset);
            if (run != held_.begin() && (--run)->first + run->second.size >= offset + n) {
                Status s = readRun(run->second, offset - run->first, p, n);
                if (s)
                    got = n;
                return s;
            }
        }
        // The disk side's bytes that still count, zeros after them, and the
        // held bytes over both.
        const uint64_t kept = std::min(keptBelow_, fileLength_);
        size_t fromFile = offset < kept ? size_t(std::min<uint64_t>(n, kept - offset)) : 0;
        size_t done = 0;
        while (done < fromFile) {
            ssize_t r = ::pread(fd_, p + done, fromFile - done, off_t(offset + done));
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                return ioError("Cannot read");
            }
            if (r == 0)
                break;
            done += size_t(r);
        }
        std::memset(p + done, 0, n - done);
        if (!anyHeld) {
            got = n;
            return {};
        }
        auto it = held_.upper_bound(offset);
        if (it != held_.begin())
            --it;
        for (; it != held_.end() && it->first < offset + n; ++it) {
            const uint64_t a = std::max(it->first, offset);
            const uint64_t b = std::min<uint64_t>(it->first + it->second.size, offset + n);
            if (a >= b)
                continue;
            Status s = readRun(it->second, a - it->first, p + (a - offset), size_t(b - a));
            if (!s)
                return s;
        }
        got = n;
        return {};
    }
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
    if (holding_) {
        // Written past the held bytes: they take these bytes too, so that
        // releasing them later does not bring older ones back.
        fileLength_ = std::max(fileLength_, offset + size);
        hold(offset, std::string_view(p, size));
    }
    return {};
}

Status File::writeThrough(uint64_t offset, const void *buffer, size_t size)
{
    if (readOnly_)
        return Status::error(ErrorCode::ReadOnly, "File is open read-only: " + path_);
    if (holding_) {
        Status s = writeAt(offset, buffer, size);
        return s ? sync() : s;
    }
    service<WriteObserver>().beforeWrite(path_, offset, size);
    const auto *p = static_cast<const char *>(buffer);
    service<DiskActivity>().written(fd_, path_, offset, std::string_view(p, size));
    changed_ = true;
    size_t done = 0;
    bool through = true;
    while (done < size) {
        struct iovec io {
            const_cast<char *>(p + done), size - done
        };
        ssize_t n = through ? ::pwritev2(fd_, &io, 1, off_t(offset + done), RWF_DSYNC)
                            : ::pwrite(fd_, p + done, size - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (through && (errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                through = false; // a system without it: written, then flushed whole
                continue;
            }
            sizeKnown_ = false;
            return ioError("Cannot write");
        }
        done += size_t(n);
    }
    if (sizeKnown_)
        knownSize_ = std::max(knownSize_, offset + size);
    if (!through)
        return sync();
    service<DiskActivity>().flushedRange(fd_, path_, offset, size);
    return {};
}

Status File::size(uint64_t &out) const
{
    if (holding_) {
        out = heldLength_;
        return {};
    }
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
    if (holding_) {
        Status s = release();
        if (!s)
            return s;
    }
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

void File::startHolding()
{
    if (holding_)
        return;
    uint64_t now = 0;
    if (!size(now))
        now = 0;
    holding_ = true;
    heldLength_ = fileLength_ = keptBelow_ = now;
    heldBytes_ = 0;
    heldChunks_.clear();
}

// The chunks of the file that held runs have touched since holding began
// (kept while they are held, so a run cut or replaced leaves its mark): a
// read of chunks without a mark needs no look among the runs.
void File::markHeld(uint64_t offset, uint64_t end)
{
    const uint64_t last = (end - 1) / kHeldChunk;
    if (heldChunks_.size() <= last)
        heldChunks_.resize(size_t(last + 1) * 2, false);
    for (uint64_t c = offset / kHeldChunk; c <= last; ++c)
        heldChunks_[size_t(c)] = true;
}

bool File::mayHold(uint64_t offset, uint64_t size) const
{
    if (size == 0)
        return false;
    const uint64_t last = (offset + size - 1) / kHeldChunk;
    for (uint64_t c = offset / kHeldChunk; c <= last && c < heldChunks_.size(); ++c)
        if (heldChunks_[size_t(c)])
            return true;
    return false;
}

void File::hold(uint64_t offset, std::string_view bytes)
{
    if (bytes.empty())
        return;
    HeldRun run;
    run.size = bytes.size();
    run.bytes = std::make_unique<std::string>(bytes);
    placeRun(offset, std::move(run));
}

void File::holdFrom(uint64_t offset, std::string_view bytes, const File &source, uint64_t from)
{
    if (bytes.empty())
        return;
    if (heldSource_ < 0 && source.fd_ >= 0)
        heldSource_ = ::fcntl(source.fd_, F_DUPFD_CLOEXEC, 0);
    if (heldSource_ < 0) {
        hold(offset, bytes);
        return;
    }
    HeldRun run;
    run.size = bytes.size();
    run.from = from;
    placeRun(offset, std::move(run));
}

// `size` bytes of the run from `skip` on.
Status File::readRun(const HeldRun &run, uint64_t skip, char *out, size_t size) const
{
    if (run.bytes) {
        std::memcpy(out, run.bytes->data() + skip, size);
        return {};
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t r =
            ::pread(heldSource_, out + done, size - done, off_t(run.from + skip + done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return ioError(r < 0 ? "Cannot read the held writes of" : "Held writes lost for");
        done += size_t(r);
    }
    return {};
}

void File::placeRun(uint64_t offset, HeldRun run)
{
    startHolding();
    const uint64_t end = offset + run.size;
    markHeld(offset, end);
    auto it = held_.lower_bound(offset);
    if (it != held_.end() && it->first == offset && it->second.size == run.size) {
        // The same bytes written again (a page of a later unit): the run is
        // replaced where it is.
        it->second = std::move(run);
        heldLength_ = std::max(heldLength_, end);
        return;
    }
    // Runs are kept as written (neighbours are not joined, so that a run
    // never grows by copying): the parts of older runs under the new one go.
    if (it != held_.begin() && std::prev(it)->first + std::prev(it)->second.size > offset)
        --it;
    // The part of `old` from `skip` on, `size` bytes long.
    auto part = [](const HeldRun &old, uint64_t skip, uint64_t size) {
        HeldRun p;
        p.size = size;
        p.from = old.from + skip;
        if (old.bytes)
            p.bytes = std::make_unique<std::string>(old.bytes->substr(size_t(skip), size_t(size)));
        return p;
    };
    while (it != held_.end() && it->first < end) {
        const uint64_t runStart = it->first;
        const uint64_t runEnd = runStart + it->second.size;
        HeldRun old = std::move(it->second);
        heldBytes_ -= old.size;
        it = held_.erase(it);
        if (runStart < offset) {
            HeldRun head = part(old, 0, offset - runStart);
            heldBytes_ += head.size;
            it = std::next(held_.emplace_hint(it, runStart, std::move(head)));
        }
        if (runEnd > end) {
            HeldRun tail = part(old, end - runStart, runEnd - end);
            heldBytes_ += tail.size;
            it = held_.emplace_hint(it, end, std::move(tail));
            break;
        }
    }
    // `it` is the first run after the new one: it goes in just before.
    heldBytes_ += run.size;
    held_.emplace_hint(it, offset, std::move(run));
    heldLength_ = std::max(heldLength_, end);
}

void File::holdLength(uint64_t length)
{
    startHolding();
    for (auto it = held_.lower_bound(length); it != held_.end();) {
        heldBytes_ -= it->second.size;
        it = held_.erase(it);
    }
    auto it = held_.lower_bound(length);
    if (it != held_.begin()) {
        --it;
        if (it->first + it->second.size > length) {
            heldBytes_ -= it->second.size;
            it->second.size = length - it->first;
            if (it->second.bytes)
                it->second.bytes->resize(size_t(it->second.size));
            heldBytes_ += it->second.size;
        }
    }
    heldLength_ = length;
    keptBelow_ = std::min(keptBelow_, length);
}

std::vector<std::pair<uint64_t, uint64_t>> File::heldOverwrites() const
{
    std::vector<std::pair<uint64_t, uint64_t>> out;
    if (!holding_)
        return out;
    const uint64_t kept = std::min(keptBelow_, fileLength_);
    for (const auto &[start, run] : held_) {
        const uint64_t end = std::min<uint64_t>(start + run.size, kept);
        if (start >= end)
            continue;
        if (!out.empty() && out.back().second == start)
            out.back().second = end; // runs that meet make one range
        else
            out.emplace_back(start, end);
    }
    if (kept < fileLength_)
        out.emplace_back(kept, fileLength_);
    return out;
}

// Copies the runs [first, stop) into `out` (the file's bytes from `start`
// on). The runs kept in the source are read in the order they lie there,
// those close together with one read: the writes of units that follow one
// another (records appended, pages added) lie a frame apart.
Status File::fillFromRuns(OffsetMap<HeldRun>::const_iterator first,
                          OffsetMap<HeldRun>::const_iterator stop, uint64_t start, char *out) const
{
    // A read of its own costs about what copying 4 KB more does: runs
    // further apart than that are read apart.
    constexpr uint64_t kNearby = 4u << 10, kMostRead = 256u << 10;
    std::vector<std::pair<uint64_t, OffsetMap<HeldRun>::const_iterator>> sourced;
    for (auto run = first; run != stop; ++run) {
        if (run->second.bytes)
            std::memcpy(out + (run->first - start), run->second.bytes->data(),
                        size_t(run->second.size));
        else
            sourced.emplace_back(run->second.from, run);
    }
    std::sort(sourced.begin(), sourced.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    std::string near;
    for (size_t i = 0; i < sourced.size();) {
        const uint64_t from = sourced[i].first;
        uint64_t to = from + sourced[i].second->second.size;
        size_t j = i + 1;
        for (; j < sourced.size(); ++j) {
            const uint64_t end = sourced[j].first + sourced[j].second->second.size;
            if (sourced[j].first > to + kNearby || std::max(to, end) - from > kMostRead)
                break;
            to = std::max(to, end);
        }
        HeldRun all;
        all.size = to - from;
        all.from = from;
        near.resize(size_t(all.size));
        Status s = readRun(all, 0, near.data(), near.size());
        if (!s)
            return s;
        for (; i < j; ++i) {
            const auto &run = *sourced[i].second;
            std::memcpy(out + (run.first - start), near.data() + (run.second.from - from),
                        size_t(run.second.size));
        }
    }
    return {};
}

Status File::release()
{
    if (!holding_)
        return {};
    OffsetMap<HeldRun> held;
    held.swap(held_);
    heldChunks_.clear();
    heldBytes_ = 0;
    // Runs that lie close together go out in one write, the bytes between
    // them read from the file and written back as they are (the system
    // handles one long write for far less than many short ones).
    std::string span;
    Status s;
    holding_ = false; // the reads below see the file's own bytes
    if (keptBelow_ < fileLength_)
        s = truncate(keptBelow_);
    for (auto it = held.begin(); s && it != held.end();) {
        auto last = it;
        uint64_t end = it->first + it->second.size;
        for (auto next = std::next(it); next != held.end() && next->first - end <= kReleaseGap &&
                                        next->first + next->second.size - it->first <= kReleaseSpan;
             ++next) {
            last = next;
            end = next->first + next->second.size;
        }
        const uint64_t start = it->first;
        if (last == it && it->second.bytes) {
            s = writeAt(start, it->second.bytes->data(), it->second.bytes->size());
            ++it;
            continue;
        }
        span.assign(size_t(end - start), '\0');
        if (last != it) {
            size_t got = 0;
            s = readSomeAt(start, span.data(), span.size(), got);
        }
        if (s)
            s = fillFromRuns(it, std::next(last), start, span.data());
        if (s)
            s = writeAt(start, span.data(), span.size());
        it = std::next(last);
    }
    if (heldSource_ >= 0)
        ::close(heldSource_);
    heldSource_ = -1;
    uint64_t now = 0;
    if (s)
        s = size(now);
    if (s && now != heldLength_)
        s = truncate(heldLength_);
    if (!s)
        sizeKnown_ = false;
    return s;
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

std::vector<std::pair<uint64_t, uint64_t>>
File::rangesLockedByOthers(uint64_t offset, uint64_t length, LockKind kind) const
{
    // The system names one conflicting lock at a time, not the first in
    // the file: the parts on either side of each are asked again.
    std::vector<std::pair<uint64_t, uint64_t>> found, left{{offset, offset + length}};
    while (!left.empty()) {
        const auto [from, to] = left.back();
        left.pop_back();
        struct flock fl = makeLock(kind == LockKind::Shared ? F_RDLCK : F_WRLCK, from, to - from);
        if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK)
            continue;
        const uint64_t start = std::max<uint64_t>(from, uint64_t(fl.l_start));
        const uint64_t end =
            fl.l_len == 0 ? to : std::min<uint64_t>(to, uint64_t(fl.l_start) + uint64_t(fl.l_len));
        if (start >= end)
            continue; // cannot be: the lock named conflicts within the range
        found.emplace_back(start, end);
        if (from < start)
            left.emplace_back(from, start);
        if (end < to)
            left.emplace_back(end, to);
    }
    std::sort(found.begin(), found.end());
    return found;
}

Status syncSideBySide(const std::vector<File *> &files)
{
    std::vector<std::future<Status>> others;
    for (size_t i = 1; i < files.size(); ++i)
        others.push_back(std::async(std::launch::async, [f = files[i]] { return f->sync(); }));
    Status s = files.empty() ? Status() : files[0]->sync();
    for (auto &o : others) {
        Status r = o.get();
        if (s && !r)
            s = r;
    }
    return s;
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
    void flushedRange(int, const std::string &, uint64_t, uint64_t) override {}
    void renamed(const std::string &, const std::string &) override {}
    void removed(const std::string &) override {}
};
} // namespace

template <> xbase::DiskActivity &defaultService<xbase::DiskActivity>()
{
    static NoDiskActivity none;
    return none;
}
