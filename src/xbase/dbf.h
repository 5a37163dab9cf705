#pragma once
// A DBF table (FoxPro 2.x flavour): header, field list, one record buffer,
// navigation in record-number order, typed field access, memo fields in the
// .FPT beside the table, and the record, file and append locks that let
// several stations share one table on a network folder.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xbase/date.h"
#include "xbase/field.h"
#include "xbase/file.h"
#include "xbase/fpt.h"
#include "xbase/journal.h"
#include "xbase/record_source.h"
#include "xbase/service.h"
#include "xbase/status.h"
#include "xbase/value.h"

namespace xbase
{

struct OpenOptions {
    bool exclusive = false;
    bool readOnly = false;
    // For the rebuild of a table's index from the table: a journal that
    // cannot be read (damaged) is kept under another name and the table
    // taken as its files hold it, where it would otherwise be refused.
    bool setAsideDamagedJournal = false;
};

class Table;

// Hook for the layer that keeps indexes current. All calls return Status; an
// error aborts the operation. The changes it makes to index files join the
// table's unit (table.journal()), so they reach the files together with the
// record.
class TableChangeHandler
{
  public:
    virtual ~TableChangeHandler() = default;
    // The current record is about to be changed for the first time since it
    // was read (field write, delete or recall): the buffer still holds the
    // stored values.
    virtual Status beforeRecordChange(Table &table) = 0;
    // The changed record is about to be written to the file, in the unit
    // being made: the buffer holds the new values.
    virtual Status beforeRecordWrite(Table &table) = 0;
    // A blank record was appended; it is the current record. With
    // `counted` the blank record is being counted now, in the unit being
    // made (shared tables: other stations see it at once), so its keys
    // belong in the same unit; otherwise it reaches the file, keys and all,
    // when it is first written.
    virtual Status afterAppend(Table &table, bool counted) = 0;
    // The unit that wrote the current record (or, `appended`, counted a new
    // one) was made, or was not and left every file as it was.
    virtual void unitEnded(Table &table, bool made, bool appended) = 0;
    // Pack and zap: `fresh` (`count` records, the table's layout) is about to
    // take the table's place. The index files are built anew from it beside
    // the old ones; the renames that put them in place join `moves`.
    virtual Status buildIndexesFor(Table &table, const File &fresh, uint32_t count,
                                   std::vector<std::pair<std::string, std::string>> &moves) = 0;
    // The new files are in place: the index files are opened again.
    virtual Status indexFilesReplaced(Table &table) = 0;
    // A unit a program that stopped left unfinished was found by a unit or
    // a read of this table (no lock of the table held): it is settled as an
    // opener of the table with its indexes settles it, the keys of what it
    // wrote made whole and checked; an error when that cannot be done.
    virtual Status settleLeftChange(Table &table) = 0;
};

class Table : public RecordSource
{
  public:
    Table();
    ~Table() override;
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    // Creates an empty table (and its .FPT, block size 64, when any field is
    // M; a table whose extension is not DBF makes it under its whole name,
    // suspend.001.fpt, and finds either name when opened). An existing file of that name is
    // replaced, and its structural index
    // (".CDX" of the same base name) and journal are erased.
    static Status create(const std::string &path, const std::vector<FieldDef> &fields);
    Status open(const std::string &path, OpenOptions options = {});
    // Writes what is pending, releases the locks and the open mode.
    Status close();
    bool isOpen() const { return open_; }
    const std::string &path() const { return path_; }
    const OpenOptions &options() const { return options_; }

    // Header
    uint32_t recordCount() const { return recordCount_; }
    // Re-reads the record count from the file (other stations append).
    Status refreshRecordCount();
    uint16_t headerLength() const { return headerLength_; }
    uint16_t recordLength() const { return recordLength_; }
    uint8_t versionByte() const { return version_; }
    // Sets (or clears) the header's flag that tells other xBase programs the
    // table has a structural index, as one unit; its other flags stay.
    Status markStructuralIndex(bool present);

    // Whole records past the header's count, on a table whose header says
    // it has its structural index (there other xBase programs append under
    // the same append lock as ours, so under that lock such records are
    // what a program that stopped in the middle of an append left). For a
    // writable opener, after the journal's recovery: under the append lock
    // (shared or exclusive; kept until the settling is finished or
    // abandoned), blank
    // records at the end (all blanks, or all zero bytes) are to be cut off
    // with whatever part of a record follows them (a lone end-of-file byte
    // stays), and the records before them that hold data are to be counted,
    // as those programs count records by the file's size: the count is
    // raised now in memory (refreshRecordCount keeps it), so that their keys
    // can be made and checked. A record to be counted whose deletion flag is
    // neither blank nor "*", whose memo field holds no block number or one
    // past the memo file's end, or of zero bytes before one that holds data,
    // is damage (Corrupt), nothing written. Nothing past the count, a
    // record past it that another station or program holds locked, or an
    // append lock held by another: nothing to settle.
    Status beginSettlingCount();
    bool settlingCount() const { return settle_.pending; }
    // Whether the settling counts records (their keys are still to be added).
    bool takingInRecords() const { return settle_.pending && settle_.count > settle_.oldCount; }
    // Writes the settling as one unit (the records cut off, the count) and
    // lets the append lock go; `note` receives what was done, for the
    // store's log. A unit being made (an index file's repair at open, which
    // adds the keys of the records counted) takes the settling in, the
    // count written after its keys, and is made here.
    Status finishSettlingCount(std::string &note);
    // Lets the append lock go with nothing written; the count is as before.
    void abandonSettlingCount();

    // The commit lock, for a unit of this table's journal made outside the
    // table's own changes (an index file's repair at open), kept until
    // releaseCommitLock. `atOnce`: taken only when it is free and no unit is
    // left unfinished, Busy otherwise; the caller, which holds the index
    // file's lock, lets that go and asks again waiting, so that the two are
    // always taken in the order every unit takes them, the commit lock
    // first. Waiting, it is taken as a unit takes it (a unit left
    // unfinished is put back first). Held already (exclusive, the file
    // lock, a settling, an earlier call) or not shared: nothing to do.
    Status holdCommitLock(bool atOnce);
    // Lets go of the commit lock that holdCommitLock took.
    void releaseCommitLock();

    // Between beginReadAhead and endReadAhead (they nest) records are read
    // from the file a block at a time and the next ones served from the
    // block, for a quick walk over many records that changes none. Any
    // write of this table, and the end of the run, drop the block.
    void beginReadAhead() { ++readAheadRuns_; }
    void endReadAhead();
    Ymd lastUpdate() const { return lastUpdate_; }

    // RecordSource
    int fieldIndex(std::string_view name) const override;
    int fieldCount() const { return int(fields_.size()); }
    const FieldInfo &fieldInfo(int index) const override { return fields_[size_t(index)]; }
    std::string_view rawField(int index) const override;
    std::string memoText(int index) const override;
    uint32_t recordNumber() const override { return recno(); }
    bool isDeleted() const override;

    // Navigation in record-number order. recno() is 0 on an empty table; at
    // EOF it is recordCount()+1. goTo(0) always goes to EOF.
    Status goTop();
    Status goBottom();
    Status goTo(uint32_t recno);
    // goTo where nothing is to be written and the record is known to exist
    // (held exclusively); false when goTo must be called instead.
    bool stepTo(uint32_t recno)
    {
        if (!open_ || dirty_ || !options_.exclusive || recno == 0 || recno > recordCount_)
            return false;
        loaded_ = announced_ = false;
        ownAppend_ = 0;
        recno_ = recno;
        bof_ = eof_ = false;
        return true;
    }
    Status skip(int64_t n = 1);
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    uint32_t recno() const;
    // false: goTop, goBottom and skip pass over records marked deleted (goTo
    // does not).
    void setShowDeleted(bool show) { showDeleted_ = show; }
    bool showDeleted() const { return showDeleted_; }

    // Field access by position (0-based) and by name. Writes change the
    // record buffer; the record is written on commit, on navigation, on
    // unlock and on close.
    Status getRaw(int field, std::string &out) const;
    Status putRaw(int field, std::string_view bytes);
    Status getText(int field, std::string &out) const;
    Status putText(int field, std::string_view text);
    Status getNumber(int field, double &out) const;
    Status putNumber(int field, double value);
    // The number field `field` holds after putNumber(field, value): rounded
    // to its decimals as the field stores it.
    Status storedNumber(int field, double value, double &out) const;
    Status getDate(int field, JulianDay &out) const;
    Status putDate(int field, JulianDay day);
    Status getLogical(int field, bool &out) const;
    Status putLogical(int field, bool value);
    // Sets the logical field `field` (one byte wide) of many records at once,
    // straight in the file rather than a unit per record: `changes` holds
    // (record number, value) pairs in any order. Runs of nearby records are
    // read and written back whole, and every byte but the field's is the one
    // the file holds, read under the same lock; so a write cut short leaves
    // each record with its old value or its new one, and nothing else
    // changed. For a flag no index takes its key from (indexes are not
    // told), in exclusive mode or under the file lock. The current record
    // and the records read ahead show the new values.
    Status putLogicalInPlace(int field, const std::vector<std::pair<uint32_t, bool>> &changes);
    // Reads the records `first` to `last` (those past the end left out)
    // straight from the file, a block of them at a time, and hands each to
    // `visit` with its bytes (the deletion flag first, then the fields at
    // their offsets), deleted ones too. Where `visit` gives a value, the
    // one-byte logical field `field` of that record is set to it as
    // putLogicalInPlace sets it: the part of a block from its first changed
    // record to its last is written back whole, every byte but the field's
    // as read under the same lock. For one walk over many records that sets
    // a flag no index takes its key from, in exclusive mode or under the
    // file lock; the current record shows its new value.
    Status visitInPlace(
        int field, uint32_t first, uint32_t last,
        const std::function<std::optional<bool>(uint32_t recno, std::string_view record)> &visit);
    Status getMemo(int field, std::string &out) const;
    Status putMemo(int field, std::string_view text);
    Status getValue(int field, Value &out) const;
    Status putValue(int field, const Value &v);

    Status getRaw(std::string_view field, std::string &out) const;
    Status putRaw(std::string_view field, std::string_view bytes);
    Status getText(std::string_view field, std::string &out) const;
    Status putText(std::string_view field, std::string_view text);
    Status getNumber(std::string_view field, double &out) const;
    Status putNumber(std::string_view field, double value);
    Status getDate(std::string_view field, JulianDay &out) const;
    Status putDate(std::string_view field, JulianDay day);
    Status getLogical(std::string_view field, bool &out) const;
    Status putLogical(std::string_view field, bool value);
    Status getMemo(std::string_view field, std::string &out) const;
    Status putMemo(std::string_view field, std::string_view text);
    Status getValue(std::string_view field, Value &out) const;
    Status putValue(std::string_view field, const Value &v);

    // Records
    Status appendBlank();
    // Field values by field position.
    using FieldValues = std::vector<std::pair<int, Value>>;
    // Appends one record per entry of `records`, in order, as one unit: the
    // records, their memos and keys and the header's count reach the files
    // together (one journal, one commit) or, after a failure or a crash,
    // none of them does. Shared, the unit is made under one pass of the
    // append lock (the count read under it) and each new record is locked
    // before it is counted; other stations see the records once the unit is
    // made. The last record becomes the current one (shared: locked, as
    // after appendBlank; the others are let go). Nothing to append does
    // nothing.
    Status appendRecords(const std::vector<FieldValues> &records);
    Status deleteRecord();
    Status recall();
    Status pack(); // exclusive only
    Status zap();  // exclusive only
    Status commit();
    // Makes every change committed so far durable. Shared, with units made
    // since the last checkpoint: one flush of the journal, which holds them
    // all. Otherwise the table and memo data, `indexFiles` (the caller's
    // open index files) and the journal's last state reach the disk,
    // flushed side by side.
    Status sync(const std::vector<File *> &indexFiles = {});
    // Makes the files themselves durable and lets the journal's images and
    // frames go. A commit lock that another station keeps busy through a few
    // waits leaves that to the next checkpoint, with the files flushed as
    // they stand: that is no failure.
    Status checkpoint(const std::vector<File *> &indexFiles = {});
    // Shared: the records `recnos` are about to be changed, each in a unit
    // of its own; their old bytes reach the journal now, in one flush, so
    // that those units need none (a power cut still takes each of them back
    // wholly or not at all). Exclusive: nothing to do.
    Status imageAhead(const std::vector<uint32_t> &recnos);
    // The unit the table's changes are made in.
    Journal &journal() { return journal_; }
    // `participant` takes part in the next unit that writes or appends a
    // record of this table (once), so that what it queues reaches its files
    // together with the record or not at all; it is told the unit's end.
    // Null withdraws one that has not joined a unit yet.
    void joinNextUnit(JournalParticipant *participant) { nextJoiner_ = participant; }

    // Locks (shared mode; in exclusive mode they succeed at once without
    // touching the file).
    Status lockRecord(uint32_t recno);
    Status lockRecord();
    Status lockFile();
    Status unlock(uint32_t recno);
    Status unlockAll();
    bool isRecordLocked(uint32_t recno) const;
    // Another station or program holds record `recno` locked (or the whole
    // table), so what it writes there may still be in progress (a record it
    // appends is counted before its keys are added).
    bool lockedElsewhere(uint32_t recno) const;
    // The same of every record, as the locks stand now: a test of record
    // numbers for a check that asks of many.
    std::function<bool(uint32_t)> lockedElsewhereNow() const;
    // Whether opening the table found a unit left unfinished and undid it
    // (or finished its renames).
    bool recoveredAtOpen() const { return recoveredAtOpen_; }
    // Opening the table settled a shared unit a program that stopped left
    // unfinished (Journal::settled): how, and the records it wrote, by
    // number. With a change handler (the layer that keeps the indexes, set
    // before the open), the settling stays open, the journal live and the
    // commit lock held, until finishSettlingJournal: the keys of those
    // records are made whole and checked first. An open refused meanwhile
    // (close) leaves the journal for the next opener, who finds the same.
    Journal::Settled settledAtOpen() const { return settledHow_; }
    const std::vector<uint32_t> &settledRecords() const { return settledRecords_; }
    bool settlingJournal() const { return journal_.settling() || journalLocked_; }
    Status finishSettlingJournal();
    // Whether the last close found a unit left unfinished by a program that
    // stopped and left it to the next opener (a close settles none).
    bool leftUnfinishedAtClose() const { return leftUnfinished_; }
    bool isFileLocked() const { return fileLocked_; }
    size_t recordLockCount() const { return locks_.size(); }

    void setChangeHandler(TableChangeHandler *handler) { handler_ = handler; }
    // The open table file's descriptor (-1 when closed). Its callers read
    // the file itself: writes held back for a checkpoint reach it first.
    int fileDescriptor() const;
    // The open memo file; nullptr when the table has no memo fields.
    MemoFile *memoFile() { return hasMemo_ ? &memo_ : nullptr; }
    const MemoFile *memoFile() const { return hasMemo_ ? &memo_ : nullptr; }

  private:
    Status fieldByName(std::string_view name, int &index) const;
    Status checkField(int field) const;
    Status loadRecord() const;
    bool loadFromReadAhead() const;
    void dropReadAhead() const;
    Status readHeader();
    Status readCountFromFile(uint32_t &count, Ymd &updated, uint64_t *size = nullptr,
                             unsigned char *head = nullptr) const;
    void unitMade(bool made);
    Status finishUnit(Status s, bool withHeader);
    Status prepareWrite(int field);
    Status prepareRecordWrite();
    Status writeRecord();
    Status writeRecordInUnit();
    Status placePendingMemos(std::vector<std::pair<int, std::string>> &saved);
    Status lockForUnit(bool &taken);
    // Takes the commit lock, waited for, with no unit left unfinished:
    // one a program that stopped left is settled first (settleLeftChange).
    Status takeCommitLock(const std::string &busy);
    Status settleLeftChange();
    Status settleHere(bool &settled);
    Status refuseLeftChange();
    Status leftChangeRefused() const;
    void abandonSettlingJournal();
    void noteSettledRecords();
    Status startAppendUnit(bool &locked, uint32_t &count, uint64_t &size);
    Status lockAppendedRecord(uint32_t recno);
    void forgetAppended(uint32_t count, bool headerWasDirty);
    Status checkpointUnits(const std::vector<File *> &files);
    // Runs `step` under the commit lock, waited for a few times; a lock that
    // stays busy leaves `files` flushed as they stand instead.
    Status underCommitLock(const std::function<Status()> &step, const std::vector<File *> &files);
    void eraseJournalIfLast();
    void unlockAfterUnit(bool taken);
    Status writeHeaderOnly();
    Status replaceWith(File &fresh, uint32_t count, const std::string &freshMemo);
    std::string headerFor(uint32_t count, Status &status) const;
    void queueHeader(bool withCount);
    Status leaveRecord();
    Status requireWritable(const char *what) const;
    Status requireExclusive(const char *what) const;
    Status memoBlock(int field, uint32_t &block) const;
    void setField(int field, std::string_view bytes);
    void setEofPosition();
    Status seekVisible(uint32_t from, int direction, uint32_t &found);
    Status formatNumber(int field, std::string_view decimal, std::string &out) const;
    void resetState();

    Status getRawImpl(int field, std::string &out) const;
    Status getTextImpl(int field, std::string &out) const;
    Status putTextImpl(int field, std::string_view text);
    Status getNumberImpl(int field, double &out) const;
    Status numberBytes(int field, double value, std::string &bytes) const;
    // Writes each record's field bytes (as wide as the field) straight in
    // the file, runs of nearby records at once (putLogicalInPlace).
    Status writeFieldInPlace(int field, std::vector<std::pair<uint32_t, std::string>> changes);
    // Refuses a field that is no one-byte logical field (the in-place flags).
    Status checkFlagField(int field) const;
    Status putNumberImpl(int field, double value);
    Status getDateImpl(int field, JulianDay &out) const;
    Status putDateImpl(int field, JulianDay day);
    Status getLogicalImpl(int field, bool &out) const;
    Status putLogicalImpl(int field, bool value);
    Status getMemoImpl(int field, std::string &out) const;
    Status putMemoImpl(int field, std::string_view text);
    Status getValueImpl(int field, Value &out) const;
    Status putValueImpl(int field, const Value &v);
    Status setDeleted(bool deleted);
    void standOnNewRecord(std::uint32_t recno);
    Status openImpl(const std::string &path, OpenOptions options);
    Status goTopImpl();
    Status goBottomImpl();
    Status goToImpl(uint32_t recno);
    Status skipImpl(int64_t n);
    Status appendImpl();
    Status appendRecordsImpl(const std::vector<FieldValues> &records);
    Status writeRecordLocked();
    Status packImpl();
    Status zapImpl();
    Status commitImpl();
    Status lockRecordImpl(uint32_t recno);
    Status lockFileImpl();
    Status unlockImpl(uint32_t recno);
    Status unlockAllImpl();

    File file_;
    MemoFile memo_;
    Journal journal_;
    // Memo texts written to the current record, placed in the memo file
    // when the record is written (field, text).
    std::vector<std::pair<int, std::string>> pendingMemos_;
    bool hasMemo_ = false;
    std::string memoPath_;
    std::string path_;
    OpenOptions options_;
    bool open_ = false;

    uint8_t version_ = 0;
    Ymd lastUpdate_;
    uint32_t recordCount_ = 0;
    uint16_t headerLength_ = 0;
    uint16_t recordLength_ = 0;
    std::vector<FieldInfo> fields_;
    std::string blank_; // a blank record

    uint32_t recno_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    bool showDeleted_ = true;

    mutable std::string buffer_;
    mutable bool loaded_ = false;
    // Within a read run, the records read from the file in one block
    // (aheadCount_ of them from record aheadFirst_).
    int readAheadRuns_ = 0;
    mutable std::string ahead_;
    mutable uint32_t aheadFirst_ = 0;
    mutable uint32_t aheadCount_ = 0;
    bool dirty_ = false;       // the buffer holds changes not yet written
    bool announced_ = false;   // beforeRecordChange was called for them
    bool headerDirty_ = false; // the header's date (and count) need writing
    bool newRecord_ = false;   // the buffer is a record appended but not yet in the file

    // What the file holds, when known without reading it, so that a unit's
    // journal need not read it back: the header's first 8 bytes (kept by an
    // exclusive opener; shared, only for the unit made under the append
    // lock that read them), and the current record as stored before its
    // first change (exclusive, or a record this station just appended and
    // holds locked).
    unsigned char head_[8] = {};
    bool headKnown_ = false;
    unsigned char headQueued_[7] = {};
    size_t headQueuedLength_ = 0;
    std::string stored_;
    bool storedKnown_ = false;
    uint32_t ownAppend_ = 0; // shared: the record this station appended and holds
    uint64_t markerAt_ = 0;  // exclusive: where the end marker it last wrote lies (0: unknown)

    std::set<uint32_t> locks_;
    bool fileLocked_ = false;
    bool recoveredAtOpen_ = false;
    uint8_t tableFlags_ = 0; // the header's byte of table flags
    // What beginSettlingCount found to do: the count to write, and where the
    // file is to end (0: it stays as it is).
    struct Settle {
        bool pending = false;
        bool locked = false; // the append lock is held for it
        uint32_t oldCount = 0;
        uint32_t count = 0;
        uint64_t size = 0; // the file's length, read under the lock
        uint64_t cutTo = 0;
        uint32_t blankCut = 0; // whole blank records cut off
    } settle_;
    bool commitHeld_ = false;    // the commit lock, taken by holdCommitLock
    bool journalLocked_ = false; // the commit lock, held for a settling begun at open
    Journal::Settled settledHow_ = Journal::Settled::None;
    std::vector<uint32_t> settledRecords_;
    bool leftUnfinished_ = false;
    TableChangeHandler *handler_ = nullptr;
    JournalParticipant *nextJoiner_ = nullptr;
};

} // namespace xbase
