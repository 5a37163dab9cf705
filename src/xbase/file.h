#pragma once
// A file of the engine: positioned reads and writes, size, and byte-range
// locks. Locks are Linux open-file-description locks, so two File objects of
// one process on the same file keep each other out, and classic fcntl locks
// that other programs take on the same bytes conflict with ours.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xbase/offset_map.h"
#include "xbase/service.h"
#include "xbase/status.h"

namespace xbase
{

// Told before every write the engine makes to a file (a length change or a
// rename included, and a write a journal holds back until its checkpoint),
// so that crash tests can end the process at any of them.
// A service (xbase/service.h); the default does nothing.
class WriteObserver
{
  public:
    virtual ~WriteObserver() = default;
    // A length change gives the new length as `offset` and size 0; a rename
    // gives the new name.
    virtual void beforeWrite(const std::string &path, uint64_t offset, uint64_t size) = 0;
};

// Told of every change the engine makes to a file's contents (with the bytes
// written; before it is made) and of every flush (once done), so that power-cut tests can rebuild
// what the disk may hold at any point: what was flushed, and any part of what was written since.
// `descriptor` names the open file the change went through (a file keeps its identity across
// renames); names change by renamed() and removed(). A service (xbase/service.h); the default does
// nothing.
class DiskActivity
{
  public:
    virtual ~DiskActivity() = default;
    // `bytes` reached the system's cache at `offset`.
    virtual void written(int descriptor, const std::string &path, uint64_t offset,
                         std::string_view bytes) = 0;
    // The file was cut to (or grew to) `length`; a file created is one cut to 0.
    virtual void resized(int descriptor, const std::string &path, uint64_t length) = 0;
    // Everything written to the file so far is on the disk.
    virtual void flushed(int descriptor, const std::string &path) = 0;
    // The `size` bytes at `offset` are on the disk (written through).
    virtual void flushedRange(int descriptor, const std::string &path, uint64_t offset,
                              uint64_t size) = 0;
    virtual void renamed(const std::string &from, const std::string &to) = 0;
    // Told before the name goes.
    virtual void removed(const std::string &path) = 0;
};

class File
{
  public:
    enum class Access { ReadOnly, ReadWrite };

    File() = default;
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    File(File &&other) noexcept;
    File &operator=(File &&other) noexcept;

    // Opens an existing file.
    Status open(const std::string &path, Access access);
    // Creates the file, or empties it when it exists, for reading and writing.
    Status create(const std::string &path);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    // Whether `path` names the file this object holds open (the same device
    // and inode, however the path is written: bare, relative or full).
    bool isFile(const std::string &path) const;
    const std::string &path() const { return path_; }
    // The open file was renamed to `path`.
    void setPath(const std::string &path) { path_ = path; }
    bool readOnly() const { return readOnly_; }

    // Reads exactly `size` bytes at `offset`; a short read is a Corrupt status
    // ("unexpected end of file").
    Status readAt(uint64_t offset, void *buffer, size_t size) const;
    // Reads up to `size` bytes; `got` receives how many were read.
    Status readSomeAt(uint64_t offset, void *buffer, size_t size, size_t &got) const;
    Status writeAt(uint64_t offset, const void *buffer, size_t size);
    // Writes and waits until these bytes are on the disk; what else was
    // written to the file is not flushed with them.
    Status writeThrough(uint64_t offset, const void *buffer, size_t size);
    Status size(uint64_t &out) const;
    Status truncate(uint64_t size);
    // The caller is the file's only writer (it holds it exclusively): the
    // size is asked of the system once and then follows this object's own
    // writes. Ends when the file is closed or opened again.
    void setSoleWriter(bool sole);
    Status sync();
    // Whether anything was written (or the length changed) since the last
    // sync through this object.
    bool changedSinceSync() const { return changed_ || holding_; }

    // Writes held back (the journal of a table opened exclusively holds the
    // writes of its units until a checkpoint): served to this object's reads
    // and its size, and written to the file by release(). hold() keeps the
    // bytes in memory.
    void hold(uint64_t offset, std::string_view bytes);
    // The bytes lie in `source` at `from` as well, and stay there unchanged
    // until the release: only where they lie is kept (all runs of one
    // holding share one source; without a descriptor of it, they are kept
    // in memory).
    void holdFrom(uint64_t offset, std::string_view bytes, const File &source, uint64_t from);
    // The file's length after the held writes.
    void holdLength(uint64_t length);
    bool holding() const { return holding_; }
    // How many bytes are held.
    size_t heldBytes() const { return heldBytes_; }
    // What the file holds below `length` that the held writes replace: the
    // ranges (start, end) of the file as it is that release() overwrites or
    // cuts off, within its length now.
    std::vector<std::pair<uint64_t, uint64_t>> heldOverwrites() const;
    // The file's length on the disk side, before the held writes.
    uint64_t lengthBeforeHeld() const { return fileLength_; }
    // Writes what is held to the file, in place.
    Status release();
    // Told when a file that holds writes closes, before it writes them.
    class HoldWatcher
    {
      public:
        virtual ~HoldWatcher() = default;
        virtual void fileClosing(File &file) = 0;
    };
    void setHoldWatcher(HoldWatcher *watcher) { watcher_ = watcher; }

    enum class LockKind { Shared, Exclusive };
    // Tries once; a range held by someone else gives a Busy status at once.
    Status tryLock(uint64_t offset, uint64_t length, LockKind kind);
    // Tries again while the range is held by someone else, for `seconds` on
    // the engine clock (service<EngineClock>()); still held then: the Busy
    // status of the last try.
    Status lockWithin(uint64_t offset, uint64_t length, LockKind kind, double seconds);
    Status unlock(uint64_t offset, uint64_t length);
    // True when someone else (another process or another File object)
    // holds a lock that conflicts with `kind` on the range.
    bool lockedByOthers(uint64_t offset, uint64_t length, LockKind kind) const;
    // The parts of the range that someone else holds so locked (start, end),
    // in order.
    std::vector<std::pair<uint64_t, uint64_t>>
    rangesLockedByOthers(uint64_t offset, uint64_t length, LockKind kind) const;

  private:
    Status ioError(const char *what) const;
    void startHolding();
    void markHeld(uint64_t offset, uint64_t end);
    bool mayHold(uint64_t offset, uint64_t size) const;
    void moveFrom(File &other);

    int fd_ = -1;
    bool readOnly_ = false;
    bool changed_ = false;
    bool soleWriter_ = false;
    mutable bool sizeKnown_ = false;
    mutable uint64_t knownSize_ = 0;
    std::string path_;
    // Held writes: start -> run, apart and in order; the file's length
    // after them; the length on the disk side, and the length below which
    // that side's bytes still count (a held cut drops the rest). A run keeps
    // its bytes, or where they lie in the source (heldSource_, a descriptor
    // of its own).
    struct HeldRun {
        uint64_t size = 0;
        uint64_t from = 0;
        std::unique_ptr<std::string> bytes;
    };
    void placeRun(uint64_t offset, HeldRun run);
    Status readRun(const HeldRun &run, uint64_t skip, char *out, size_t size) const;
    Status fillFromRuns(OffsetMap<HeldRun>::const_iterator first,
                        OffsetMap<HeldRun>::const_iterator stop, uint64_t start, char *out) const;
    bool holding_ = false;
    OffsetMap<HeldRun> held_;
    int heldSource_ = -1;
    // The chunks of kHeldChunk bytes that held runs touched (see markHeld).
    static constexpr uint64_t kHeldChunk = 512;
    std::vector<bool> heldChunks_;
    // release(): runs at most kReleaseGap apart are written together, in
    // writes of at most kReleaseSpan bytes.
    static constexpr uint64_t kReleaseGap = 4096;
    static constexpr uint64_t kReleaseSpan = 1u << 20;
    size_t heldBytes_ = 0;
    uint64_t heldLength_ = 0;
    uint64_t fileLength_ = 0;
    uint64_t keptBelow_ = 0;
    HoldWatcher *watcher_ = nullptr;
};

// Flushes every file of `files` side by side (their flushes overlap); the
// first failure is the result.
Status syncSideBySide(const std::vector<File *> &files);

// Whether a file exists (any type but a folder).
bool fileExists(const std::string &path);
// Removes a file; a missing file is not an error.
Status removeFile(const std::string &path);
// Finds an existing file whatever the letter case of its name (the folder
// part is taken as given, and then looked up case-free too when it is not
// found as written). True with the real path in `found`.
bool findFileCaseFree(const std::string &path, std::string &found);
// Renames, replacing the target.
Status renameFile(const std::string &from, const std::string &to);

} // namespace xbase
