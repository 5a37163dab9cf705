#pragma once
// Compound index files (.cdx) in the FoxPro compact format. One file holds a
// directory of tags; each tag is a B-tree of (key, record number) entries in
// 512-byte pages, ordered by the key bytes (unsigned) and then the record
// number. This layer knows nothing about tables or expressions: keys arrive
// already encoded (see keys.h), exactly keyLength bytes each.
//
// Exclusive mode caches decoded pages and writes them at flush/close. Shared
// mode brackets every update with an exclusive lock of byte 0x7FFFFFFE and a
// change counter in the file header; reads take a shared lock of that byte
// and reload what another station changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/status.h"

namespace xbase
{

struct CdxTagInfo {
    std::string name; // as stored (upper case, at most 10 characters)
    std::string keyExpr;
    std::string forExpr;    // empty when none
    uint16_t keyLength = 0; // 1..240
    // 'C', 'N', 'D' or 'L': decides the byte that trailing compression drops
    // (blank for 'C', zero otherwise). The file does not store it: for tags of
    // an existing file it is guessed from the key length and expression, and
    // the table corrects it with CdxFile::setTagKeyType.
    char keyType = 'C';
    bool unique = false;
    bool descending = false;
};

namespace cdx_detail
{
struct Node;
// An entry of a bulk build's sort: the key's bytes the sort is at, as two
// big-endian words, the entry's place in its buffer and its record number.
struct SortItem {
    uint64_t prefix;
    uint64_t next;
    uint32_t index;
    uint32_t recno;
};
} // namespace cdx_detail

// How much memory a bulk build may hold keys in (with their record numbers
// and the room to sort them) before it writes them out in sorted runs to a
// temporary file beside the index and merges the runs when it writes the
// tags. A service (xbase/service.h); the default allows 32 MB.
class CdxBuildMemory
{
  public:
    virtual ~CdxBuildMemory() = default;
    virtual size_t bytes() const;
};

// The temporary file of one bulk build's sorted runs. It is made (in the
// folder of `besidePath`) when the first run is written, and is gone when
// the object is: where the system allows it, it never has a name.
class CdxSpill
{
  public:
    explicit CdxSpill(std::string besidePath);
    ~CdxSpill();
    CdxSpill(const CdxSpill &) = delete;
    CdxSpill &operator=(const CdxSpill &) = delete;

    // Room for `size` bytes at the end of the file (safe from several
    // threads at once); `offset` receives where.
    Status reserve(uint64_t size, uint64_t &offset);
    Status write(uint64_t offset, const void *data, size_t size);
    Status read(uint64_t offset, void *data, size_t size) const;

  private:
    Status openFile();
    std::string beside_;
    std::string path_; // the name it has while it has one
    int fd_ = -1;
    uint64_t size_ = 0;
    struct Lock;
    std::unique_ptr<Lock> lock_;
};

// A flat buffer of keys for bulk building: keys[i*keyLength .. +keyLength)
// with recnos[i]. A key of another length than keyLength is not added and
// marks the buffer bad (addTag then refuses it).
struct CdxKeyBuffer {
    CdxKeyBuffer() = default;
    explicit CdxKeyBuffer(uint16_t length) : keyLength(length) {}

    uint16_t keyLength = 0;
    std::vector<char> keys;
    std::vector<uint32_t> recnos;
    bool bad = false;

    // Keys already written to `spill` in sorted runs (spillRun); addTag
    // merges them with the keys still held.
    struct Run {
        uint64_t offset = 0;
        uint64_t count = 0;
    };
    CdxSpill *spill = nullptr;
    std::vector<Run> runs;

    void add(std::string_view key, uint32_t recno);
    // Adds `text` cut or padded with `fill` to keyLength.
    void addPadded(std::string_view text, char fill, uint32_t recno);
    size_t size() const { return recnos.size(); }
    void reserve(size_t count);
    // Sorts the keys held (by key, then record number), writes them to
    // `to` as one more run and empties the buffer, keeping its memory.
    Status spillRun(CdxSpill &to);
    // Sorts entries from .. from + count - 1 and writes them to `to` as a
    // run (`run` receives where); `items` and `tmp` are the sort's room,
    // kept for the next run. Threads may each write a part of one buffer.
    Status writeRun(CdxSpill &to, size_t from, size_t count,
                    std::vector<cdx_detail::SortItem> &items,
                    std::vector<cdx_detail::SortItem> &tmp, Run &run) const;
    // The memory each entry takes while held and sorted.
    static size_t bytesPerEntry(uint16_t keyLength);
};

struct CdxCursorAccess;
class File;
class Journal;

class CdxFile
{
  public:
    CdxFile();
    ~CdxFile(); // closes (and so flushes)
    CdxFile(const CdxFile &) = delete;
    CdxFile &operator=(const CdxFile &) = delete;

    // New compound file with an empty tag directory (replaces an existing
    // file); it is then open exclusively for reading and writing.
    Status create(const std::string &path);
    Status open(const std::string &path, bool readOnly, bool shared);
    Status close(); // flushes
    bool isOpen() const;
    const std::string &path() const;
    // Whether `path` names this open file, however it is written.
    bool isFile(const std::string &path) const;

    // Tags are numbered 0.. in the order they were created.
    int tagCount() const;
    const CdxTagInfo &tagInfo(int tag) const;
    void setTagKeyType(int tag, char keyType);
    // Case-free; a name longer than 10 characters is found by its first 10.
    // -1 when absent.
    int findTag(std::string_view name) const;

    // Adds the tag, or replaces the tag of that name (its old pages go to the
    // free list; it keeps its number), and fills it with the entries, which
    // are sorted here (by key, then record number) and written bottom-up: full
    // leaves left to right, then the interior levels. An entry given twice is
    // kept once; a unique tag keeps the first record of each key. Returns the
    // tag's number.
    Status addTag(const CdxTagInfo &info, CdxKeyBuffer &&entries, int &tagNumber);

    // Inserting an entry that is already there does nothing; on a unique tag
    // a key that is already there (with any record) is not added again.
    Status insertKey(int tag, std::string_view key, uint32_t recno);
    // NotFound when the entry is absent. An emptied page is unlinked and
    // freed.
    Status deleteKey(int tag, std::string_view key, uint32_t recno);
    // Writes every changed page and the headers (exclusive mode).
    Status flush();

    // Shared mode: an update (one or more insert/delete/addTag calls) is
    // bracketed by beginUpdate/endUpdate, which lock the index file
    // exclusively, reload what another station changed, and at the end write
    // the changed pages, increment the change counter and unlock. A single
    // call outside a bracket brackets itself. Brackets nest. In exclusive
    // mode both do nothing.
    Status beginUpdate();
    Status endUpdate();

    // Shared mode: a run of reads (seeks and cursor moves, no changes) is
    // bracketed by beginRead/endRead, which hold the index file's shared lock
    // and reload what another station changed once for the whole run instead
    // of once per call. Brackets nest; nothing may be changed inside one. In
    // exclusive mode both do nothing.
    Status beginRead();
    void endRead();

    // The table's unit (xbase/journal.h): changes made while it is active
    // reach the file as part of it, shared-mode brackets keep the index lock
    // until it ends, and a reader that finds another station's unit left
    // half done has it undone first. Null: changes are written by flush and
    // endUpdate as above.
    void setJournal(Journal *journal);
    // Whether the file was written since it last reached the disk.
    bool changedSinceSync() const;
    // Whether changes made to the file are not written yet (those of the
    // unit being made, or of an exclusive opener that writes at flush).
    bool hasUnwrittenChanges() const;
    // Makes what was written to the file durable.
    Status sync();
    // The file itself, for a table's sync that flushes it beside the table's
    // own files.
    File &file();
    // Checks the trees of every tag against the file and against a table of
    // `records` records, without decoding keys (Corrupt when something is
    // wrong): every page lies in the file, none is reached twice or linked to
    // itself, sibling links agree with the parents, leaves list only record
    // numbers 1..records and each of them once, and each tag holds one key
    // per record (at most one with a FOR condition or UNIQUE). A record that
    // `inProgress` names (one another station is still appending, whose keys
    // come when it writes the record back) may be missing. It reads the
    // whole file once. In shared mode the caller holds a read bracket when
    // `records` must match.
    using RecordTest = std::function<bool(uint32_t recno)>;
    Status checkStructure(uint32_t records, const RecordTest &inProgress = {});
    // As checkStructure, and every interior page's keys are checked against
    // its children's: in order, each child's keys within the bounds its
    // parent gives it (a damaged bound makes seeks miss keys that are
    // there). It decodes every page. Both checks see the file as this
    // opener will write it: changes it has not written yet are in it.
    Status checkKeys(uint32_t records, const RecordTest &inProgress = {});

    // The openers of a file. The file header keeps, in bytes other xBase
    // programs leave alone (they stay zero in the files such programs
    // write), a mark of how the file was last let go: open while an opener
    // that may write it holds it, or closed cleanly, with the table's record
    // count and the file's change counter at that moment. An opener that
    // made sure the file is sound holds a shared lock of the byte
    // 0x7FFFFFFD, which ends with its process.
    //
    // attach makes sure of the file for an opener of its table, under the
    // index lock (exclusive when the file may be written): the file is
    // taken as it is when another opener holds it, or when it was closed
    // cleanly at the record count `countRecords` gives now and with the
    // change counter it still has, and `wholeCheck` is false; else the
    // whole file is checked (checkKeys, with `inProgress`; the key of a
    // record it names may also lie beyond the bounds the pages above still
    // give), and a damaged file is refused. Either way each tag's root page
    // is read. Then the opener is counted and the file marked open.
    // `checked` tells whether the whole check ran. Without `countRecords` (a
    // file just built from the table) nothing is checked. When the whole
    // check passed and the file may be written, still under the index lock:
    // the free list is made sure of (a page on it that a tree uses takes the
    // list off, and it is made again from the pages nothing reaches), those
    // bounds are moved up to the keys below them, and `finish` runs; what
    // they change is written before the lock goes. With the table's journal
    // (setJournal) that is one unit of it, begun before any of them, so that
    // a process that stops in the middle of writing it leaves it wholly
    // absent for the next opener: `finish` makes the unit (Journal::commit,
    // under the table's commit lock), with what it adds of the table's own,
    // when there is anything to write (hasUnwrittenChanges); a unit it
    // leaves holds nothing. When `finish` fails, nothing of it is written
    // and the file is refused. A reader's `finish`
    // runs under the lock too, to read the file (it must change nothing);
    // the bounds stay as they are, and seeks for those keys may miss them.
    // An opener that may write lets an order list a record `listedAgain`
    // names twice (under the key it had before a change a program that
    // stopped left unfinished, and under its new one), for its `finish` to
    // compare every order with the table and keep the record's own key only;
    // an entry above a page that names such a record and is not the page's
    // last entry is made to copy it, as the bounds found short are.
    using RecordCounter = std::function<Status(uint32_t &records)>;
    Status attach(const RecordCounter &countRecords, const RecordTest &inProgress, bool wholeCheck,
                  bool &checked, const std::function<Status()> &finish = {},
                  const RecordTest &listedAgain = {});
    // Said by a reader's `finish` that found keys missing that no other
    // opener is still adding: the reader does not count among the openers
    // that make the file sure for the next one, so that a writer that opens
    // beside it checks the file and adds them.
    void lacksKeys();
    // The opener is done with the file: everything is written, and the last
    // opener to go marks it closed cleanly at the record count
    // `countRecords` gives (under the index lock), once the file has
    // reached the disk. A file let go without detach (a process that
    // stops) keeps its open mark: the next opener checks it whole.
    Status detach(const RecordCounter &countRecords);
    // Shared mode: another file was put in this one's place (a rebuilt
    // index); the change counter moves on so that other stations reload, and
    // on reloading they open the file now under this name.
    Status markReplaced();

    struct Impl;

  private:
    friend class CdxCursor;
    std::unique_ptr<Impl> d_;
};

// A position in one tag. It keeps the current entry, so it survives inserts
// and deletes made through its CdxFile or (in shared mode) by another
// station: next()/prev() continue from the right place. Navigation order is
// reversed on descending tags.
class CdxCursor
{
  public:
    CdxCursor() = default;
    CdxCursor(CdxFile &file, int tag);

    Status first();
    Status last();
    Status next(); // past the last entry: not valid(), position() 1
    Status prev(); // before the first: not valid(), next() goes to the first
    // next() or prev() when the step can be taken within the page in
    // memory of a file held exclusively; false (the cursor unmoved) when it
    // cannot: the caller then calls next() or prev().
    bool stepInPage(bool forward);
    // Positions on the first entry whose key is >= `key` compared over
    // key.size() bytes (a prefix for character seeks). `found` is true when
    // that entry's first key.size() bytes equal `key`. When no entry is >= key,
    // the cursor is past the last entry.
    Status seek(std::string_view key, bool &found);
    // Positions on the first entry >= (key, recno) (full-length key).
    Status seekEntry(std::string_view key, uint32_t recno);
    // Positions on the last entry whose first key.size() bytes equal `key`;
    // found false and past the last entry when none.
    Status seekLast(std::string_view key, bool &found);

    // The current entry's place in the tag's order, from 0 (the first
    // entry) to 1 (the last), estimated from the pages on the way from the
    // root to it and to the last entry: every page is taken to hold as many
    // entries as the first page of its level (close to exact for a tree built
    // whole, whose pages are full but for the last of each level). Exact at both
    // ends; before the first entry 0, past the last 1. It reads three pages
    // per level of the tree, at most.
    Status position(double &fraction);
    // Positions on the entry at about `fraction` of the order by the same
    // estimate (0 the first entry, 1 the last); past the last entry on an
    // empty tag.
    Status seekPosition(double fraction);

    bool valid() const { return state_ == State::Valid; }
    std::string_view key() const { return key_; } // full keyLength bytes
    uint32_t recno() const { return recno_; }

  private:
    enum class State : uint8_t { None, Valid, Begin, End };
    Status move(bool forward);
    Status positionEdge(bool first);
    Status seekOnce(std::string_view key, bool &found);
    Status seekEntryOnce(std::string_view key, uint32_t recno);
    Status seekLastOnce(std::string_view key, bool &found);
    Status positionOnce(double &fraction);
    Status seekPositionOnce(double fraction);
    template <class Op> Status tryUnlocked(Op &&op);

    CdxFile *file_ = nullptr;
    int tag_ = -1;
    State state_ = State::None;
    cdx_detail::Node *node_ = nullptr;
    uint32_t page_ = 0;
    uint32_t idx_ = 0;
    uint64_t version_ = 0;
    uint64_t nodeGen_ = 0; // node_ still holds page_ while its generation is this
    uint64_t steps_ = 0;   // sibling hops since positioning or turning round (loop guard)
    bool forward_ = true;  // direction of the last move
    std::string key_;
    uint32_t recno_ = 0;

    friend struct CdxCursorAccess;
    class Journal;
};

} // namespace xbase
