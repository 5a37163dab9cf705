#pragma once
// The rollback journal of a table: every change to a table, its memo file and
// its index files (a record appended, changed, deleted or recalled, with its
// memos and keys) is made as one unit. Before any file of the unit is
// written, the bytes the unit is about to overwrite (and the lengths of the
// files) go to the journal beside the table; then the files are written, and
// then the journal is marked done. A process that stops in between leaves a
// journal that is still marked live: the next one to open the table, or to
// take its commit lock, puts the old bytes back first, so the unit is either
// wholly there or wholly absent. Changes that rebuild whole files (pack,
// reindex) write the new files beside the old ones and record the renames
// that put them in place; an interrupted one is finished instead.
//
// The journal lies beside the table under the table's base name with the
// extension "JNL" (in the letter case of the table's extension); a table
// whose extension is not DBF appends it to its whole name (suspend.001.jnl). The table,
// memo and index files stay plain DBF, FPT and CDX files.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xbase/file.h"
#include "xbase/status.h"

namespace xbase
{

class Journal;

// A file that takes part in a unit: it queues its writes when the unit is
// made and learns afterwards whether the unit reached the files.
class JournalParticipant
{
  public:
    virtual ~JournalParticipant() = default;
    virtual Status queueWrites(Journal &journal) = 0;
    virtual void unitEnded(bool made) = 0;
};

class Journal
{
  public:
    Journal() = default;
    ~Journal();
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // The journal of the table at `tablePath`.
    static std::string pathFor(const std::string &tablePath);

    // Where the journal file lies; empty: units are written without one.
    void setPath(const std::string &path);
    const std::string &path() const { return path_; }

    // A unit begins; until commit or abandon, writes are only queued.
    void begin();
    bool active() const { return active_; }
    // Takes part in the current unit (once; later calls do nothing).
    void join(JournalParticipant *participant);
    // Queues writing `bytes` at `offset` of `file`. `before` is what the
    // file holds there now (saves reading it): as long as `bytes`, or
    // shorter when the file ends sooner (it is read when the file's length
    // says otherwise).
    void write(File &file, uint64_t offset, std::string_view bytes, std::string_view before = {});
    // The file is cut to (or grows to) `length` after the writes.
    void resize(File &file, uint64_t length);
    // The length `file` has now, when the caller knows it (saves asking).
    void lengthNow(File &file, uint64_t length);
    // `file` is a compound index: rolling back locks it as its writers do
    // and moves its change counter on, so that every opener reloads it.
    void markIndex(File &file);
    // Asks the participants that have not queued their writes yet to do so
    // now (the table queues its header after the index pages).
    Status gather();
    // Makes the unit: participants queue their writes, the journal reaches
    // the disk, the files are written, the journal is marked done and the
    // participants are told. A failure while the files are written puts the
    // old bytes back at once.
    Status commit();
    // Ends a unit without writing anything; participants are told.
    void abandon();

    // Puts new files in place of old ones by renaming each pair (from, to)
    // in turn, as one unit: a rename journal is written first, so an
    // interrupted run is finished by whoever recovers the table.
    Status renames(const std::vector<std::pair<std::string, std::string>> &moves);

    // Whether the journal file holds a unit that was never finished. Keeps
    // the journal file open for the next checks.
    Status isHot(bool &hot);
    // Puts the files back as they were before an unfinished unit (or
    // finishes its renames); `done` tells whether there was one.
    Status recover(bool &done);

    // The lock every unit of the table is made under when it is shared: the
    // byte at `offset` of `file`, waited for `seconds`.
    void setCommitLock(File *file, uint64_t offset, double seconds);
    // For a reader that finds a live journal: takes the commit lock (so no
    // writer is in the middle of a unit), recovers, and lets the lock go.
    // `done` (when given) tells whether there was a unit to undo.
    Status recoverUnderLock(bool *done = nullptr);

    // Makes the journal's last state durable (its files are flushed beside
    // it; see Table::sync).
    Status sync();
    // Whether anything was written since the last sync.
    bool needsSync() const { return dirty_ && file_.isOpen(); }
    // Closes the journal file; with `remove` it is erased too.
    Status close(bool remove);

  private:
    struct Write {
        size_t file;
        uint64_t offset;
        std::string bytes;
        std::string before;
    };
    struct FileEntry {
        File *file;
        bool index = false;
        bool resized = false;
        bool lengthKnown = false;
        uint64_t newLength = 0;
        uint64_t oldLength = 0;
    };

    size_t fileIndex(File &file);
    Status openFile(bool create);
    Status writeJournal(uint32_t kind, std::string &frame);
    Status markDone();
    Status applyWrites();
    Status rollBackInPlace();
    void endUnit(bool made);

    std::string path_;
    File file_;
    bool active_ = false;
    size_t asked_ = 0; // participants that have queued their writes
    File *lockFile_ = nullptr;
    uint64_t lockOffset_ = 0;
    double lockSeconds_ = 0;
    bool dirty_ = false; // written since the last sync
    std::vector<JournalParticipant *> participants_;
    std::vector<FileEntry> files_;
    std::vector<Write> writes_;
    std::string body_; // the journal of the unit being made (with room for its header)
};

} // namespace xbase
