#include "xbase/fpt.h"

#include <limits>

#include "xbase/byteorder.h"

namespace xbase
{

namespace
{

constexpr uint32_t kHeaderSize = 512;
constexpr uint32_t kBlockHeaderSize = 8;
constexpr uint32_t kTypePicture = 0;
constexpr uint32_t kTypeText = 1;
constexpr uint32_t kTypeObject = 2;
// The byte other xBase programs lock while they take blocks from the end of
// the memo file; it lies far beyond any data, so it never blocks reads.
constexpr uint64_t kAllocLockOffset = 0x7FFFFFFE;
constexpr uint64_t kAllocLockLength = 1;
// Other users hold the allocation lock only while they append one memo, so a
// busy lock is waited for this long before giving up.
constexpr double kAllocLockWaitSeconds = 3;

// Blocks taken by the file header: the first block a memo may start at.
uint32_t firstDataBlock(uint16_t blockSize)
{
    return (kHeaderSize + blockSize - 1) / blockSize;
}

uint64_t blocksFor(uint64_t bytes, uint16_t blockSize)
{
    return (bytes + blockSize - 1) / blockSize;
}

} // namespace

Status MemoFile::corrupt(const std::string &what) const
{
    return Status::error(ErrorCode::Corrupt, "Memo file " + path_ + " is damaged: " + what);
}

uint16_t MemoFile::blockSize() const
{
    return blockSize_;
}

Status MemoFile::create(const std::string &path, uint16_t blockSize)
{
    (void)close(); // cannot fail
    if (blockSize == 0)
        return Status::error(ErrorCode::InvalidArgument,
                             "Memo block size 0 is not possible for " + path);
    File file;
    Status s = file.create(path);
    if (!s)
        return s;
    unsigned char header[kHeaderSize] = {};
    putBe32(header, firstDataBlock(blockSize));
    putBe16(header + 6, blockSize);
    s = file.writeAt(0, header, sizeof header);
    if (!s)
        return s;
    file_ = std::move(file);
    path_ = path;
    blockSize_ = blockSize;
    shared_ = false;
    return {};
}

Status MemoFile::open(const std::string &path, bool readOnly, bool shared)
{
    (void)close(); // cannot fail
    File file;
    Status s = file.open(path, readOnly ? File::Access::ReadOnly : File::Access::ReadWrite);
    if (!s)
        return s;
    file_ = std::move(file);
    path_ = path;
    shared_ = shared;

    uint64_t size = 0;
    unsigned char header[8];
    s = file_.size(size);
    if (s && size < kHeaderSize)
        s = corrupt("the file is shorter than its 512-byte header");
    if (s)
        s = file_.readAt(0, header, sizeof header);
    if (s) {
        blockSize_ = getBe16(header + 6);
        if (blockSize_ == 0)
            s = corrupt("the block size is 0");
    }
    uint32_t nextFree = 0;
    if (s)
        s = readNextFree(nextFree);
    if (!s) {
        (void)close(); // cannot fail
        return s;
    }
    return {};
}

Status MemoFile::close()
{
    file_.close();
    path_.clear();
    blockSize_ = 0;
    shared_ = false;
    return {};
}

Status MemoFile::readNextFree(uint32_t &nextFree) const
{
    unsigned char raw[4];
    Status s = file_.readAt(0, raw, sizeof raw);
    if (!s)
        return s;
    uint64_t size = 0;
    s = file_.size(size);
    if (!s)
        return s;
    nextFree = getBe32(raw);
    if (nextFree < firstDataBlock(blockSize_))
        return corrupt("the next free block " + std::to_string(nextFree) + " lies in the header");
    if (nextFree > blocksFor(size, blockSize_))
        return corrupt("the next free block " + std::to_string(nextFree) +
                       " lies beyond the end of the file");
    return {};
}

// Reads and checks the 8-byte header of the memo at `block`: the block lies
// after the file header, the type is known and the text ends inside the file.
Status MemoFile::readMemoHeader(uint32_t block, uint32_t &length) const
{
    length = 0;
    if (block < firstDataBlock(blockSize_))
        return corrupt("memo block " + std::to_string(block) + " lies in the header");
    uint64_t size = 0;
    Status s = file_.size(size);
    if (!s)
        return s;
    const uint64_t offset = uint64_t(block) * blockSize_;
    if (offset + kBlockHeaderSize > size)
        return corrupt("memo block " + std::to_string(block) + " lies beyond the end of the file");
    unsigned char header[kBlockHeaderSize];
    s = file_.readAt(offset, header, sizeof header);
    if (!s)
        return s;
    const uint32_t type = getBe32(header);
    if (type != kTypeText && type != kTypePicture && type != kTypeObject)
        return corrupt("memo block " + std::to_string(block) + " has the unknown type " +
                       std::to_string(type));
    length = getBe32(header + 4);
    if (offset + kBlockHeaderSize + length > size)
        return corrupt("the memo at block " + std::to_string(block) + " (" +
                       std::to_string(length) + " bytes) runs past the end of the file");
    return {};
}

Status MemoFile::read(uint32_t block, std::string &out) const
{
    out.clear();
    if (!file_.isOpen())
        return Status::error(ErrorCode::InvalidArgument, "Memo file is not open");
    if (block == 0)
        return {};
    uint32_t length = 0;
    Status s = readMemoHeader(block, length);
    if (!s)
        return s;
    std::string text(length, '\0');
    s = file_.readAt(uint64_t(block) * blockSize_ + kBlockHeaderSize, text.data(), length);
    if (!s)
        return s;
    out = std::move(text);
    return {};
}

Status MemoFile::queueWrite(Journal &journal, std::string_view text, uint32_t oldBlock,
                            uint32_t &block)
{
    block = 0;
    if (!file_.isOpen())
        return Status::error(ErrorCode::InvalidArgument, "Memo file is not open");
    if (file_.readOnly())
        return Status::error(ErrorCode::ReadOnly, "Memo file is open read-only: " + path_);
    if (text.size() > std::numeric_limits<uint32_t>::max() - kBlockHeaderSize)
        return Status::error(ErrorCode::Overflow, "A memo of " + std::to_string(text.size()) +
                                                      " bytes is too long for " + path_);
    if (text.empty())
        return {};
    journal.join(this);
    auto memoBytes = [&](uint64_t padTo) {
        std::string bytes(kBlockHeaderSize, '\0');
        auto *h = reinterpret_cast<unsigned char *>(bytes.data());
        putBe32(h, kTypeText);
        putBe32(h + 4, static_cast<uint32_t>(text.size()));
        bytes.append(text);
        if (bytes.size() < padTo)
            bytes.resize(padTo, '\0');
        return bytes;
    };
    const uint64_t needed = blocksFor(kBlockHeaderSize + uint64_t(text.size()), blockSize_);
    if (oldBlock != 0) {
        uint32_t oldLength = 0;
        // An old memo that cannot be read is not reused: the text goes to new
        // blocks and the damaged ones are no longer referenced.
        if (readMemoHeader(oldBlock, oldLength) &&
            needed <= blocksFor(kBlockHeaderSize + uint64_t(oldLength), blockSize_)) {
            journal.write(file_, uint64_t(oldBlock) * blockSize_, memoBytes(0));
            block = oldBlock;
            return {};
        }
    }
    if (!unitAllocates_) {
        if (shared_ && !unitLocked_) {
            Status s = file_.lockWithin(kAllocLockOffset, kAllocLockLength,
                                        File::LockKind::Exclusive, kAllocLockWaitSeconds);
            if (!s)
                return s;
            unitLocked_ = true;
        }
        Status s = readNextFree(unitNextFree_);
        if (!s)
            return s;
        unitAllocates_ = true;
    }
    const uint64_t newNextFree = uint64_t(unitNextFree_) + needed;
    if (newNextFree > std::numeric_limits<uint32_t>::max())
        return Status::error(ErrorCode::Overflow, "Memo file " + path_ + " is full");
    // The memo fills its last block, so the file ends where the next one starts.
    journal.write(file_, uint64_t(unitNextFree_) * blockSize_, memoBytes(needed * blockSize_));
    unsigned char raw[4];
    putBe32(raw, static_cast<uint32_t>(newNextFree));
    journal.write(file_, 0, std::string_view(reinterpret_cast<const char *>(raw), 4));
    block = unitNextFree_;
    unitNextFree_ = uint32_t(newNextFree);
    return {};
}

Status MemoFile::queueWrites(Journal &)
{
    return {}; // queued as they were asked for
}

void MemoFile::unitEnded(bool)
{
    if (unitLocked_)
        (void)file_.unlock(kAllocLockOffset, kAllocLockLength);
    unitLocked_ = unitAllocates_ = false;
    unitNextFree_ = 0;
}

} // namespace xbase
