#include "xbase/journal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "xbase/byteorder.h"

namespace xbase
{

namespace
{

// Journal file: a 32-byte header (magic, kind, body length, body checksum)
// and the body. A journal whose magic is gone, or whose body does not match
// its checksum (it was cut short while being written, before any file of its
// unit was touched), is not live.
constexpr char kMagic[8] = {'X', 'B', 'J', 'R', 'N', 'L', '1', '\0'};
constexpr size_t kJournalHeader = 32;
constexpr uint32_t kRollback = 1;
constexpr uint32_t kRenames = 2;
constexpr uint64_t kIndexLock = 0x7FFFFFFEu;
constexpr double kIndexLockWaitSeconds = 2;
constexpr uint8_t kFlagIndex = 1;

uint64_t checksum(std::string_view body)
{
    uint64_t h = 0x243F6A8885A308D3ull ^ body.size();
    size_t i = 0;
    for (; i + 8 <= body.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, body.data() + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; i < body.size(); ++i) {
        h = (h ^ uint8_t(body[i])) * 0x100000001B3ull;
        h ^= h >> 31;
    }
    return h;
}

void put32(std::string &out, uint32_t v)
{
    unsigned char b[4];
    putLe32(b, v);
    out.append(reinterpret_cast<const char *>(b), 4);
}

void put64(std::string &out, uint64_t v)
{
    put32(out, uint32_t(v));
    put32(out, uint32_t(v >> 32));
}

void putText(std::string &out, std::string_view text)
{
    put32(out, uint32_t(text.size()));
    out.append(text);
}

// Reads the body back; every read is checked against the end.
class BodyReader
{
  public:
    explicit BodyReader(const std::string &body) : b_(body) {}
    bool u8(uint8_t &v)
    {
        if (pos_ + 1 > b_.size())
            return false;
        v = uint8_t(b_[pos_++]);
        return true;
    }
    bool u32(uint32_t &v)
    {
        if (pos_ + 4 > b_.size())
            return false;
        v = getLe32(reinterpret_cast<const unsigned char *>(b_.data() + pos_));
        pos_ += 4;
        return true;
    }
    bool u64(uint64_t &v)
    {
        uint32_t lo = 0, hi = 0;
        if (!u32(lo) || !u32(hi))
            return false;
        v = uint64_t(lo) | uint64_t(hi) << 32;
        return true;
    }
    bool bytes(size_t n, std::string_view &out)
    {
        if (n > b_.size() - pos_)
            return false;
        out = std::string_view(b_).substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool text(std::string &out)
    {
        uint32_t n = 0;
        std::string_view v;
        if (!u32(n) || !bytes(n, v))
            return false;
        out.assign(v);
        return true;
    }

  private:
    const std::string &b_;
    size_t pos_ = 0;
};

Status damagedJournal(const std::string &path)
{
    return Status::error(ErrorCode::Corrupt, "Journal " + path + " is damaged");
}

// Makes the names in a folder durable (after renames).
void syncFolderOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

Journal::~Journal()
{
    abandon();
    file_.close();
}

std::string Journal::pathFor(const std::string &tablePath)
{
    const size_t slash = tablePath.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = tablePath.find_last_of('.');
    std::string ext = "jnl";
    auto hasUpper = [](std::string_view s) {
        return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    };
    auto hasLower = [](std::string_view s) {
        return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    if (dot == std::string::npos || dot < start) {
        std::string_view name(tablePath.data() + start, tablePath.size() - start);
        if (hasUpper(name) && !hasLower(name))
            ext = "JNL";
        return tablePath + "." + ext;
    }
    std::string_view oldExt(tablePath.data() + dot + 1, tablePath.size() - dot - 1);
    if (hasUpper(oldExt) && !hasLower(oldExt))
        ext = "JNL";
    // Tables that differ only in an extension other than DBF (suspend.001,
    // suspend.002) each keep a journal of their own, under the whole name.
    const bool dbf = oldExt.size() == 3 && (oldExt[0] == 'd' || oldExt[0] == 'D') &&
                     (oldExt[1] == 'b' || oldExt[1] == 'B') &&
                     (oldExt[2] == 'f' || oldExt[2] == 'F');
    if (!dbf && !oldExt.empty())
        return tablePath + "." + ext;
    return tablePath.substr(0, dot + 1) + ext;
}

void Journal::setPath(const std::string &path)
{
    if (path == path_)
        return;
    file_.close();
    path_ = path;
}

void Journal::begin()
{
    abandon();
    active_ = true;
}

void Journal::join(JournalParticipant *participant)
{
    if (!active_ || !participant)
        return;
    if (std::find(participants_.begin(), participants_.end(), participant) == participants_.end())
        participants_.push_back(participant);
}

size_t Journal::fileIndex(File &file)
{
    for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i].file == &file)
            return i;
    files_.push_back({&file});
    return files_.size() - 1;
}

void Journal::write(File &file, uint64_t offset, std::string_view bytes, std::string_view before)
{
    const size_t f = fileIndex(file);
    Write w{f, offset, std::string(bytes), {}};
    if (before.size() <= bytes.size())
        w.before.assign(before);
    writes_.push_back(std::move(w));
}

void Journal::resize(File &file, uint64_t length)
{
    FileEntry &e = files_[fileIndex(file)];
    e.resized = true;
    e.newLength = length;
}

void Journal::markIndex(File &file)
{
    files_[fileIndex(file)].index = true;
}

void Journal::lengthNow(File &file, uint64_t length)
{
    FileEntry &e = files_[fileIndex(file)];
    e.lengthKnown = true;
    e.oldLength = length;
}

void Journal::endUnit(bool made)
{
    std::vector<JournalParticipant *> told;
    told.swap(participants_);
    active_ = false;
    asked_ = 0;
    files_.clear();
    writes_.clear();
    body_.clear();
    for (JournalParticipant *p : told)
        p->unitEnded(made);
}

void Journal::abandon()
{
    if (active_)
        endUnit(false);
}

Status Journal::openFile(bool create)
{
    if (file_.isOpen())
        return {};
    Status s = file_.open(path_, File::Access::ReadWrite);
    if (s.code() == ErrorCode::NotFound && create)
        s = file_.create(path_);
    else if (s.code() == ErrorCode::ReadOnly && !create)
        s = file_.open(path_, File::Access::ReadOnly); // enough to see whether it is live
    return s;
}

// `frame` is the journal as it will be: room for the header, then the body.
Status Journal::writeJournal(uint32_t kind, std::string &frame)
{
    Status s = openFile(true);
    if (!s)
        return s;
    const std::string_view body = std::string_view(frame).substr(kJournalHeader);
    std::memset(frame.data(), 0, kJournalHeader);
    std::memcpy(frame.data(), kMagic, sizeof kMagic);
    auto *h = reinterpret_cast<unsigned char *>(frame.data());
    putLe32(h + 8, kind);
    putLe32(h + 16, uint32_t(body.size()));
    putLe32(h + 20, uint32_t(uint64_t(body.size()) >> 32));
    const uint64_t sum = checksum(body);
    putLe32(h + 24, uint32_t(sum));
    putLe32(h + 28, uint32_t(sum >> 32));
    s = file_.writeAt(0, frame.data(), frame.size());
    if (s)
        dirty_ = true;
    return s;
}

Status Journal::markDone()
{
    static const char zeros[sizeof kMagic] = {};
    Status s = file_.writeAt(0, zeros, sizeof zeros);
    if (s)
        dirty_ = true;
    return s;
}

Status Journal::applyWrites()
{
    for (const Write &w : writes_) {
        File &f = *files_[w.file].file;
        Status s = f.writeAt(w.offset, w.bytes.data(), w.bytes.size());
        if (!s)
            return s;
    }
    for (const FileEntry &e : files_) {
        if (!e.resized)
            continue;
        Status s = e.file->truncate(e.newLength);
        if (!s)
            return s;
    }
    return {};
}

// The unit failed while its files were being written: the old bytes go back
// from what was gathered for the journal.
Status Journal::rollBackInPlace()
{
    Status result;
    for (const Write &w : writes_) {
        const FileEntry &e = files_[w.file];
        if (w.offset >= e.oldLength || w.before.empty())
            continue;
        Status s = e.file->writeAt(w.offset, w.before.data(), w.before.size());
        if (result && !s)
            result = s;
    }
    for (const FileEntry &e : files_) {
        uint64_t now = 0;
        if (e.file->size(now) && now != e.oldLength) {
            Status s = e.file->truncate(e.oldLength);
            if (result && !s)
                result = s;
        }
    }
    return result;
}

Status Journal::gather()
{
    for (; asked_ < participants_.size(); ++asked_) {
        Status s = participants_[asked_]->queueWrites(*this);
        if (!s)
            return s;
    }
    return {};
}

void Journal::setCommitLock(File *file, uint64_t offset, double seconds)
{
    lockFile_ = file;
    lockOffset_ = offset;
    lockSeconds_ = seconds;
}

Status Journal::recoverUnderLock(bool *recovered)
{
    bool done = false;
    if (recovered)
        *recovered = false;
    if (!lockFile_) {
        Status s = recover(done);
        if (recovered)
            *recovered = done;
        return s;
    }
    const File::LockKind kind =
        lockFile_->readOnly() ? File::LockKind::Shared : File::LockKind::Exclusive;
    Status s = lockFile_->lockWithin(lockOffset_, 1, kind, lockSeconds_);
    if (!s)
        return s;
    s = recover(done);
    if (recovered)
        *recovered = done;
    Status u = lockFile_->unlock(lockOffset_, 1);
    return s ? u : s;
}

Status Journal::commit()
{
    if (!active_)
        return {};
    if (Status s = gather(); !s) {
        endUnit(false);
        return s;
    }
    const bool anyResize =
        std::any_of(files_.begin(), files_.end(), [](const FileEntry &e) { return e.resized; });
    if (writes_.empty() && !anyResize) {
        endUnit(true);
        return {};
    }
    if (path_.empty()) {
        Status s = applyWrites();
        endUnit(s.ok());
        return s;
    }

    // The journal: every file with its length now, then the bytes each
    // write is about to replace.
    body_.assign(kJournalHeader, '\0');
    put32(body_, uint32_t(files_.size()));
    for (FileEntry &e : files_) {
        Status s = e.lengthKnown ? Status() : e.file->size(e.oldLength);
        if (!s) {
            endUnit(false);
            return s;
        }
        putText(body_, e.file->path());
        put64(body_, e.oldLength);
        body_ += char(e.index ? kFlagIndex : 0);
    }
    put32(body_, uint32_t(writes_.size()));
    for (Write &w : writes_) {
        const FileEntry &e = files_[w.file];
        const uint64_t held = w.offset >= e.oldLength
                                  ? 0
                                  : std::min<uint64_t>(w.bytes.size(), e.oldLength - w.offset);
        if (w.before.size() != held) {
            w.before.resize(held);
            if (held > 0) {
                Status s = e.file->readAt(w.offset, w.before.data(), held);
                if (!s) {
                    endUnit(false);
                    return s;
                }
            }
        }
        put32(body_, uint32_t(w.file));
        put64(body_, w.offset);
        put32(body_, uint32_t(held));
        body_ += w.before;
    }
    Status s = writeJournal(kRollback, body_);
    if (!s) {
        if (file_.isOpen())
            (void)markDone(); // the files are untouched: the journal must not look live
        endUnit(false);
        return s;
    }
    s = applyWrites();
    if (s)
        s = markDone();
    if (!s) {
        // Put the old bytes back now; when that fails too, the journal stays
        // live and the next opener does it.
        if (rollBackInPlace())
            (void)markDone();
        endUnit(false);
        return s;
    }
    endUnit(true);
    return {};
}

Status Journal::renames(const std::vector<std::pair<std::string, std::string>> &moves)
{
    std::string body(kJournalHeader, '\0');
    put32(body, uint32_t(moves.size()));
    for (const auto &m : moves) {
        putText(body, m.first);
        putText(body, m.second);
    }
    Status s;
    if (!path_.empty()) {
        s = writeJournal(kRenames, body);
        if (s)
            s = file_.sync();
        if (!s)
            return s;
    }
    for (const auto &m : moves) {
        s = renameFile(m.first, m.second);
        if (!s)
            return s; // the journal stays live: recovery finishes the renames
    }
    syncFolderOf(moves.empty() ? path_ : moves.front().second);
    if (path_.empty())
        return {};
    s = markDone();
    if (s)
        s = file_.sync();
    return s;
}

Status Journal::isHot(bool &hot)
{
    hot = false;
    if (path_.empty())
        return {};
    // Looked up by name until it is found: the last opener of a table erases
    // the journal, and a later unit makes a new one. The journal held open
    // stays the table's while this opener keeps the table open, since the
    // last opener is the only one that erases it.
    if (!file_.isOpen()) {
        struct stat named {
        };
        if (::stat(path_.c_str(), &named) != 0)
            return {};
    }
    Status s = openFile(false);
    if (s.code() == ErrorCode::NotFound)
        return {};
    if (!s)
        return s;
    char magic[sizeof kMagic];
    size_t got = 0;
    s = file_.readSomeAt(0, magic, sizeof magic, got);
    if (!s)
        return s;
    hot = got == sizeof magic && std::memcmp(magic, kMagic, sizeof magic) == 0;
    return {};
}

Status Journal::recover(bool &done)
{
    done = false;
    bool hot = false;
    Status s = isHot(hot);
    if (!s || !hot)
        return s;
    if (file_.readOnly())
        return Status::error(ErrorCode::ReadOnly, "Journal " + path_ +
                                                      " holds an unfinished change that "
                                                      "cannot be undone without writing");
    unsigned char h[kJournalHeader];
    s = file_.readAt(0, h, sizeof h);
    if (!s)
        return s;
    const uint32_t kind = getLe32(h + 8);
    const uint64_t length = uint64_t(getLe32(h + 16)) | uint64_t(getLe32(h + 20)) << 32;
    const uint64_t sum = uint64_t(getLe32(h + 24)) | uint64_t(getLe32(h + 28)) << 32;
    uint64_t size = 0;
    s = file_.size(size);
    if (!s)
        return s;
    std::string body;
    if (length <= size - std::min<uint64_t>(size, kJournalHeader)) {
        body.resize(length);
        s = file_.readAt(kJournalHeader, body.data(), body.size());
        if (!s)
            return s;
    }
    if (body.size() != length || checksum(body) != sum) {
        // Cut short while it was written: no file of its unit was touched.
        s = markDone();
        done = s.ok();
        return s;
    }
    BodyReader r(body);
    if (kind == kRenames) {
        uint32_t count = 0;
        if (!r.u32(count))
            return damagedJournal(path_);
        std::string last;
        for (uint32_t i = 0; i < count; ++i) {
            std::string from, to;
            if (!r.text(from) || !r.text(to))
                return damagedJournal(path_);
            if (fileExists(from)) {
                s = renameFile(from, to);
                if (!s)
                    return s;
            }
            last = to;
        }
        syncFolderOf(last.empty() ? path_ : last);
    } else if (kind == kRollback) {
        struct Target {
            File file;
            bool index = false;
            bool present = false;
            uint64_t oldLength = 0;
            uint32_t counter = 0;
        };
        uint32_t fileCount = 0;
        if (!r.u32(fileCount) || fileCount > 4096)
            return damagedJournal(path_);
        std::vector<Target> targets(fileCount);
        for (Target &t : targets) {
            std::string path;
            uint8_t flags = 0;
            if (!r.text(path) || !r.u64(t.oldLength) || !r.u8(flags))
                return damagedJournal(path_);
            t.index = flags & kFlagIndex;
            Status o = t.file.open(path, File::Access::ReadWrite);
            if (o.code() == ErrorCode::NotFound)
                continue; // erased since: nothing to put back
            if (!o)
                return o;
            t.present = true;
            if (t.index) {
                // Index readers hold its lock while they read; the counter
                // moves on so that every opener reloads what is put back.
                s = t.file.lockWithin(kIndexLock, 1, File::LockKind::Exclusive,
                                      kIndexLockWaitSeconds);
                unsigned char c[4] = {};
                if (s)
                    s = t.file.readAt(8, c, 4);
                if (!s)
                    return s;
                t.counter = getLe32(c);
            }
        }
        uint32_t entries = 0;
        if (!r.u32(entries))
            return damagedJournal(path_);
        for (uint32_t i = 0; i < entries; ++i) {
            uint32_t f = 0, n = 0;
            uint64_t offset = 0;
            std::string_view before;
            if (!r.u32(f) || !r.u64(offset) || !r.u32(n) || !r.bytes(n, before) ||
                f >= targets.size())
                return damagedJournal(path_);
            if (!targets[f].present || n == 0)
                continue;
            s = targets[f].file.writeAt(offset, before.data(), before.size());
            if (!s)
                return s;
        }
        for (Target &t : targets) {
            if (!t.present)
                continue;
            uint64_t now = 0;
            s = t.file.size(now);
            if (s && now != t.oldLength)
                s = t.file.truncate(t.oldLength);
            if (s && t.index && t.oldLength >= 12) {
                unsigned char c[4];
                putLe32(c, t.counter + 1);
                s = t.file.writeAt(8, c, 4);
            }
            if (s)
                s = t.file.sync();
            if (t.index)
                (void)t.file.unlock(kIndexLock, 1);
            if (!s)
                return s;
        }
    } else {
        return damagedJournal(path_);
    }
    s = markDone();
    if (s)
        s = file_.sync();
    if (s)
        dirty_ = false;
    done = s.ok();
    return s;
}

Status Journal::sync()
{
    if (!dirty_ || !file_.isOpen())
        return {};
    Status s = file_.sync();
    if (s)
        dirty_ = false;
    return s;
}

Status Journal::close(bool remove)
{
    abandon();
    file_.close();
    dirty_ = false;
    if (remove && !path_.empty())
        return removeFile(path_);
    return {};
}

} // namespace xbase
