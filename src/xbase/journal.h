#pragma once
// The rollback journal of a table: every change to a table, its memo file and
// its index files (a record appended, changed, deleted or recalled, with its
// memos and keys; the repair an opener makes of what a stopped program left,
// its keys, free list and records past the header's count) is made as one
// unit. Before any file of the unit is written, the bytes the unit is about
// to overwrite or cut off (and the lengths of the files) go to the journal
// beside the table; then the files are written, and then the journal is
// marked done. A process that stops in between leaves a journal that is
// still marked live: the next one to open the table, or to take its commit
// lock, puts the old bytes back first, so the unit is either wholly there or
// wholly absent. Changes that rebuild whole files (pack, reindex) write the
// new files beside the old ones and record the renames that put them in
// place; an interrupted one is finished instead.
//
// A power cut loses what the system had not yet written to the disk, in any
// part and order. So that it cannot leave a unit half made either, the
// journal also keeps, from the last checkpoint on, the first image of every
// byte the units since then overwrote and the lengths the files had: each
// reaches the disk before the first write it protects, and a unit whose
// bytes are all held already needs no flush. Of an index file the journal
// images the whole extent around each page a unit overwrites (but the first
// unit of an opener since the checkpoint), so that the units after it that
// touch pages nearby need no flush: 64 KB, or as much as the journal holds
// of the file already when that is more, so that each such flush at least
// doubles what it holds and, after a few, holds the file whole. Shared, each
// unit also leaves a short record of where it wrote, and a sync
// (Table::sync) writes the bytes at those places, as the files hold them
// then, to the journal and flushes it alone: the files reach the disk at the
// next checkpoint (a close, and a unit after which the records of the units
// and syncs pass their bound of 96 MB; the images hold each byte of the
// files once at most), which flushes them and drops the images and records. A journal written
// before the machine last started up (a power cut, or a crash of the machine) puts the files back
// as they were at the checkpoint and then writes the bytes of each sync since, in turn; one written
// since (only a process ended) undoes only the unit left half made. So a power cut takes a shared
// table back to its last sync by any opener: at most the units since then are lost.
//
// The journal lies beside the table under the table's base name with the
// extension "JNL" (in the letter case of the table's extension); a table
// whose extension is not DBF appends it to its whole name (suspend.001.jnl). The table,
// memo and index files stay plain DBF, FPT and CDX files. It names them relative to its own
// folder, so that a folder copied with it (a backup, a copy taken elsewhere) puts back the copy's
// files, and recovery touches only files in that folder; a journal written by earlier versions,
// which named them by their full paths, is read as naming the files beside it.
//
// Putting a unit back is undoing it, and only the stopped unit's own: before it writes anything,
// recovery checks that the files are as the unit left them (each place it wrote holds what it
// wrote there or what was there before, each file's length between the two). Another program
// that knows nothing of the journal may have written since (appended records, moved the index's
// change counter on); putting the old bytes back would then cut off or overwrite what it
// committed. Then only the places the unit overwrote are put back, where that program wrote to
// none of them (what the unit added past the files' ends and wrote in their headers stays); else
// the journal is set aside: kept under another name (JournalEvents is told, for the store's log),
// the files left as the other program left them. Either way the table goes through the open's
// check of what stopped programs leave: the opener that settles a unit (keepSettledLive) keeps
// its journal live until the keys of the records the unit wrote are whole in every order and
// checked, so that one that refuses the table leaves the journal to the next opener, who finds
// the same. The units an exclusive opener held back are written only to files still as they were
// at the checkpoint; else their journal is set aside the same way.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xbase/file.h"
#include "xbase/status.h"

namespace xbase
{

class Journal;

// Which machine the program runs on and which start of that machine: a
// journal written on this machine in an earlier start may lack what was
// not flushed then. A service (xbase/service.h); the default reads the
// system's machine and boot identities. Either may be empty when unknown.
class SystemStart
{
  public:
    virtual ~SystemStart() = default;
    virtual std::string machine() = 0;
    virtual std::string boot() = 0;
};

// Told when the unfinished change of a journal is not put back because another program wrote
// to its files since (the journal is kept under another name): `note` says which, for the
// store's log. A service (xbase/service.h); the default does nothing.
class JournalEvents
{
  public:
    virtual ~JournalEvents() = default;
    virtual void setAside(const std::string &note) = 0;
};

// A file that takes part in a unit: it queues its writes when the unit is
// made and learns afterwards whether the unit reached the files.
class JournalParticipant
{
  public:
    virtual ~JournalParticipant() = default;
    virtual Status queueWrites(Journal &journal) = 0;
    virtual void unitEnded(bool made) = 0;
};

class Journal : private File::HoldWatcher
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
    // finishes its renames); `done` tells whether there was one. A unit
    // whose files another program wrote to since is set aside instead
    // (setAsideAs() then names the copy kept), and `done` is true as well.
    Status recover(bool &done);
    // Where the journal of the last unit set aside was kept; empty when
    // none was.
    const std::string &setAsideAs() const { return setAsideAs_; }

    // How the last recover() settled a shared unit left unfinished, and the
    // places that unit wrote (each file's path, where, and how many bytes:
    // the more of what it wrote and what it overwrote there), for the opener
    // that checks the records and keys it touched.
    enum class Settled { None, Undone, PartlyUndone, SetAside };
    struct Place {
        std::string path;
        uint64_t offset = 0;
        uint64_t length = 0;
    };
    Settled settled() const { return settled_; }
    const std::vector<Place> &settledPlaces() const { return settledPlaces_; }
    // With `keep`, recover() leaves a shared unit it settles live (what it
    // puts back is written, a journal to set aside is not copied yet) until
    // finishSettling: an opener that checks what the unit wrote makes the
    // settling final only once the check has passed, and one that refuses
    // the table leaves the journal for the next opener, who finds the same.
    // Meanwhile isHot() says no to this object, and the next unit it makes
    // finishes the settling first.
    void keepSettledLive(bool keep) { keepSettledLive_ = keep; }
    bool settling() const { return pending_.active; }
    Status finishSettling();
    void abandonSettling() { pending_ = {}; }
    // A journal that cannot be read (damaged) is kept under another name
    // and taken away, the files left as they are (for the index rebuild of
    // a table the journal's damage keeps refused).
    Status setAsideDamaged();

    // How a reader's or writer's unit meets a unit left unfinished by a
    // program that stopped (recoverUnderLock): `settle` makes it whole and
    // checks it as the table's opener does. Without it, it is put back here.
    void setSettler(std::function<Status()> settle) { settler_ = std::move(settle); }

    // The lock every unit of the table is made under when it is shared: the
    // byte at `offset` of `file`, waited for `seconds`.
    void setCommitLock(File *file, uint64_t offset, double seconds);
    // For a reader that finds a live journal: takes the commit lock (so no
    // writer is in the middle of a unit) and lets it go; a unit still live
    // then is one whose writer stopped, and goes to the settler
    // (setSettler), or without one is recovered under the lock. `done`
    // (when given) tells whether there was a unit to undo.
    Status recoverUnderLock(bool *done = nullptr);

    // Shared: the first images of the byte ranges (start, end) of `file`
    // that units are about to overwrite go to the journal now, in one flush,
    // so that those units need none. Under the commit lock, outside a unit.
    Status imageAhead(File &file, const std::vector<std::pair<uint64_t, uint64_t>> &ranges);

    // Makes the journal's last state durable (its files are flushed beside
    // it; see Table::sync).
    Status sync();
    // Shared, under the commit lock: every unit made so far, by any opener,
    // survives a power cut once this returns. The bytes the units since the
    // last sync wrote go to the journal as the files hold them now (read
    // through `open`, the caller's open files, or by name), and the journal
    // is flushed; after a power cut the files go back to the checkpoint and
    // those bytes are written again, sync by sync.
    Status markSynced(const std::vector<File *> &open = {});
    // Whether anything was written since the last sync.
    bool needsSync() const { return dirty_ && file_.isOpen(); }

    // Flushes every file the units since the last checkpoint wrote (found
    // by name, or among `open`, the caller's own open files, which are
    // flushed too when they hold writes not yet flushed), side by side, and
    // then lets their first images go, durably. Shared: under the commit
    // lock.
    Status checkpoint(const std::vector<File *> &open = {});
    // Whether this object made a unit since the last checkpoint.
    bool madeUnitsSinceCheckpoint() const { return ownUnits_; }
    // Whether writes of units are held back (exclusive) until a checkpoint.
    bool holdsWrites() const { return !holders_.empty(); }
    // Whether the journal file keeps first images of units not yet
    // checkpointed (by anyone).
    Status holdsImages(bool &any);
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

    // The first images since the last checkpoint, by file.
    struct Cover {
        std::string path;
        uint64_t baseLength = 0; // the length at the checkpoint
        bool index = false;
        std::map<uint64_t, uint64_t> held; // byte ranges imaged: start -> end
        uint64_t imaged = 0;               // the bytes they hold
    };
    // Adds [a, b) to what `cover` holds; the parts not held before go to `gaps`.
    static void holdIn(Cover &cover, uint64_t a, uint64_t b,
                       std::vector<std::pair<uint64_t, uint64_t>> &gaps);
    // The bytes the images since the last checkpoint hold, of every file.
    uint64_t imagedBytes() const;
    struct Head {
        bool present = false; // a journal header of this kind
        uint64_t generation = 0;
        uint64_t regionEnd = 0;
        uint64_t machine = 0;
        uint64_t boot = 0;
        uint64_t imagesAt = 0;  // exclusive: the block of first images a checkpoint writes
        uint64_t syncedEnd = 0; // shared: the frames up to here are made again after a power cut
    };

    // How the journal names `path`: relative to its own folder.
    std::string nameOf(const std::string &path) const;
    // The file a name of the journal stands for, found from the journal's own folder (a full
    // path, as earlier versions wrote them, names the file of that name beside the journal).
    bool localPath(const std::string &name, std::string &path) const;
    // Keeps the journal under another name, lets `neutralise` make the unit in it no longer
    // live, and says so (JournalEvents): `why` tells what another program changed (empty: the
    // journal is damaged).
    Status setAside(const std::string &why, const std::function<Status()> &neutralise, bool &done);
    size_t fileIndex(File &file);
    Status openFile(bool create);
    Status writeJournal(uint32_t kind, std::string &frame, uint64_t at = 0);
    Status markDone(uint64_t at = 0);
    Status readHead(Head &head, bool &legacy);
    Status writeHead(uint64_t generation, uint64_t regionEnd, uint64_t imagesAt = 0,
                     bool through = false);
    struct Piece {
        size_t file;
        uint64_t offset;
        std::string_view bytes;
    };
    // Takes each block of images read, in turn (it may keep the bytes).
    using BlockSink = std::function<Status(std::string &)>;
    Status readImageBlocks(const Head &head, uint64_t from, const BlockSink &onBlock,
                           std::vector<std::string> *frames = nullptr, bool beyond = false);
    Status decodeImages(const std::string &block, std::vector<Cover> &covers,
                        std::vector<Piece> *pieces) const;
    Status loadImages(const Head &head);
    Status imageUnit(bool &flush);
    void buildRanges();
    Status writeSynced(const std::vector<File *> &open);
    Status frameAfterRanges(uint64_t at, uint64_t generation, uint64_t &frame);
    void seal(uint32_t kind, std::string &frame) const;
    Status flushImaged(const std::vector<File *> &open);
    Status resetImages();
    Status undoImages(const Head &head);
    // An exclusive unit's frame: its kind (which says what it records) and its body.
    using Frame = std::pair<uint32_t, std::string>;
    Status restoreAndReplay(const std::vector<std::string> &blocks,
                            const std::vector<Frame> &frames,
                            const std::vector<std::string> &syncs = {});
    // Whether the files are as the units of `frames` found them at the checkpoint (or, once a
    // checkpoint had begun to write them, as the units leave them); else `why` says which
    // changed.
    Status heldFilesAsLeft(const std::vector<Frame> &frames, bool begun, std::string &why) const;
    Status commitHeld();
    Status checkpointHeld();
    Status recoverLog(uint64_t at, bool &done);
    void fileClosing(File &file) override;
    void dropHolders();
    Status recoverFrame(uint64_t at, bool &done);
    bool fromEarlierStart(const Head &head) const;
    Status applyWrites();
    Status rollBackInPlace();
    void endUnit(bool made);

    std::string path_;
    std::string folder_; // the folder part of path_, with its slash
    std::string setAsideAs_;
    Settled settled_ = Settled::None;
    std::vector<Place> settledPlaces_;
    bool keepSettledLive_ = false;
    // A settled unit left live (keepSettledLive): where its frame lies, and
    // where its record of where it writes lies in front of it (0: none), and
    // why its journal is to be set aside (empty: it was put back).
    struct Pending {
        bool active = false;
        uint64_t frame = 0;
        uint64_t ranges = 0;
        std::string setAsideWhy;
    } pending_;
    std::function<Status()> settler_;
    File file_;
    bool active_ = false;
    size_t asked_ = 0; // participants that have queued their writes
    File *lockFile_ = nullptr;
    uint64_t lockOffset_ = 0;
    double lockSeconds_ = 0;
    bool dirty_ = false; // written since the last sync
    // The images as this object knows them (shared: checked against the
    // file's header at every unit).
    bool imagesLoaded_ = false;
    uint64_t generation_ = 0;
    uint64_t regionEnd_ = 0; // where the images and frames end and a unit's frame goes
    uint64_t syncedEnd_ = 0; // where the frames a sync made durable end
    uint64_t machine_ = 0;
    uint64_t bootOfImages_ = 0;
    std::vector<Cover> covers_;
    bool ownUnits_ = false; // units made here since the last checkpoint
    // Exclusive: where the next unit's frame goes.
    uint64_t logEnd_ = 0;
    // Exclusive: the files that hold the units' writes, whether each is an index, and what the
    // disk side held at the checkpoint (its length and first bytes), which recovery compares
    // with the file before it writes the units.
    struct Holder {
        File *file = nullptr;
        bool index = false;
        uint64_t baseLength = 0;
        std::string baseHead;
    };
    std::vector<Holder> holders_;
    std::vector<JournalParticipant *> participants_;
    std::vector<FileEntry> files_;
    std::vector<Write> writes_;
    std::vector<Write> cuts_; // shared: what the files cut short lose, from their new ends
    std::string body_;        // the journal of the unit being made (with room for its header)
    std::string ranges_;      // shared: where the unit writes, in front of its frame
};

} // namespace xbase
