#pragma once
// FoxPro memo file (.fpt): the variable-length text of a table's memo fields.
// The file is a 512-byte header followed by fixed-size blocks; a memo starts
// at a block with an 8-byte header (type, length) and runs over as many
// blocks as it needs. The table stores the number of the first block.
#include <cstdint>
#include <string>
#include <string_view>

#include "xbase/file.h"
#include "xbase/journal.h"
#include "xbase/status.h"

namespace xbase
{

class MemoFile : public JournalParticipant
{
  public:
    // New FoxPro memo file: 512-byte header, next free block (4 bytes, big-endian) at 0, block size
    // (2 bytes, big-endian) at 6; first free block = 512 / blockSize. Block size 64 unless told
    // otherwise.
    Status create(const std::string &path, uint16_t blockSize = 64);
    Status open(const std::string &path, bool readOnly, bool shared);
    Status close();
    uint16_t blockSize() const;
    // Reads the memo starting at `block`: an 8-byte block header (type 4 bytes big-endian,
    // 1 = text, 0 = picture; length 4 bytes big-endian) then the bytes. Block 0 means "no memo":
    // empty text. A block outside the file or a length running past the end of the file is
    // Corrupt.
    Status read(uint32_t block, std::string &out) const;
    // Writes `text`, as part of the unit `journal` is making, and gives the block that will hold it
    // in `block`; the writes are queued. When `oldBlock` is not 0 and its old memo's block count
    // can hold the new text, the text goes in place there; otherwise it goes to the next free
    // block, which grows the file (the header's next-free pointer is rewritten), after the blocks
    // the unit took already. An empty text gives block 0 (the old blocks are left as they are).
    // Shared mode: the allocation of new blocks is done under an exclusive lock of the memo file's
    // header (byte 0x7FFFFFFE, length 1) with the next-free pointer re-read from the file inside
    // it, taken for the unit's first new blocks and held until the unit ends; a lock held by
    // another user is waited for a few seconds, then the write is Busy.
    Status queueWrite(Journal &journal, std::string_view text, uint32_t oldBlock, uint32_t &block);
    Status queueWrites(Journal &journal) override;
    void unitEnded(bool made) override;
    const File &file() const { return file_; }
    File &file() { return file_; }

  private:
    Status readNextFree(uint32_t &nextFree) const;
    Status readMemoHeader(uint32_t block, uint32_t &length) const;
    Status corrupt(const std::string &what) const;

    File file_;
    std::string path_;
    uint16_t blockSize_ = 0;
    bool shared_ = false;
    bool unitLocked_ = false;    // the allocation lock is held for the unit being made
    bool unitAllocates_ = false; // the unit took new blocks; unitNextFree_ is the next free one
    uint32_t unitNextFree_ = 0;
};

} // namespace xbase
