#include "xbase/workarea.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_set>

#include "xbase/fpt.h"
#include "xbase/keys.h"

namespace xbase
{

namespace
{

std::string upperAscii(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return r;
}

// The name an order is stored under: upper case, at most ten characters.
std::string storedTagName(std::string_view name)
{
    return upperAscii(name.substr(0, 10));
}

char keyTypeOf(ValueType t)
{
    switch (t) {
    case ValueType::Character:
        return 'C';
    case ValueType::Numeric:
        return 'N';
    case ValueType::Date:
        return 'D';
    case ValueType::Logical:
        return 'L';
    }
    return 'C';
}

// One raw record of the table, read in bulk straight from the file, seen
// through the table's field list. Index builds evaluate keys on it without
// moving the table's own record pointer.
class RawRecord : public RecordSource
{
  public:
    explicit RawRecord(Table &table) : table_(table) {}
    void set(const char *bytes, uint32_t recno)
    {
        bytes_ = bytes;
        recno_ = recno;
    }
    int fieldIndex(std::string_view name) const override { return table_.fieldIndex(name); }
    const FieldInfo &fieldInfo(int index) const override { return table_.fieldInfo(index); }
    std::string_view rawField(int index) const override
    {
        const FieldInfo &f = table_.fieldInfo(index);
        return {bytes_ + 1 + f.offset, f.width};
    }
    std::string memoText(int index) const override
    {
        std::string_view raw = rawField(index);
        uint32_t block = 0;
        for (char c : raw)
            if (c >= '0' && c <= '9')
                block = block * 10 + uint32_t(c - '0');
        std::string text;
        if (block != 0 && table_.memoFile() && table_.memoFile()->read(block, text).ok())
            return text;
        return {};
    }
    uint32_t recordNumber() const override { return recno_; }
    bool isDeleted() const override { return bytes_[0] == '*'; }

  private:
    Table &table_;
    const char *bytes_ = nullptr;
    uint32_t recno_ = 0;
};

// Holds the table's file lock for the length of a whole-table operation when
// the table is shared and the caller does not hold it already.
class WholeTableLock
{
  public:
    explicit WholeTableLock(Table &table) : table_(table) {}
    Status take()
    {
        if (table_.options().exclusive || table_.options().readOnly || table_.isFileLocked())
            return {};
        Status s = table_.lockFile();
        taken_ = s.ok();
        return s;
    }
    ~WholeTableLock()
    {
        // A destructor cannot report; the lock also ends when the table closes.
        if (taken_)
            (void)table_.unlockAll();
    }

  private:
    Table &table_;
    bool taken_ = false;
};

// Records of a table file, front to back, a buffer at a time.
class RecordReader
{
  public:
    RecordReader(int fd, uint64_t start, size_t recordLength, uint32_t count,
                 const std::string &path)
        : fd_(fd), start_(start), recLen_(recordLength), left_(count), path_(path),
          buffer_(std::max<size_t>(1, std::min<size_t>(count, kBuffer / recordLength)) *
                  recordLength)
    {
    }

    // The next `n` records (at least one while any are left) at `records`,
    // valid until the next call.
    Status next(const char *&records, size_t &n)
    {
        n = std::min<size_t>(left_, buffer_.size() / recLen_);
        const uint64_t offset = start_ + done_ * recLen_;
        size_t got = 0;
        while (got < n * recLen_) {
            ssize_t r = ::pread(fd_, buffer_.data() + got, n * recLen_ - got, off_t(offset + got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return Status::error(ErrorCode::Io,
                                     "Cannot read " + path_ + ": " + std::strerror(errno));
            if (r == 0)
                return Status::error(ErrorCode::Corrupt,
                                     "Table " + path_ + " is shorter than its header says");
            got += size_t(r);
        }
        records = buffer_.data();
        done_ += n;
        left_ -= uint32_t(n);
        return {};
    }

  private:
    static constexpr size_t kBuffer = size_t(512) << 10;

    int fd_;
    uint64_t start_;
    size_t recLen_;
    uint32_t left_;
    uint64_t done_ = 0;
    const std::string &path_;
    std::vector<char> buffer_;
};

bool samePath(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

bool structuralIndexOf(const std::string &tablePath, std::string &index);

// A build reads a round's records in this many threads at most, and in
// one below this many records.
constexpr size_t kBuildThreads = 4;
constexpr size_t kParallelRecords = 16384;

// Runs work(0) .. work(n - 1) at once, work(0) in this thread and the
// others each in a thread of its own; one whose thread cannot be started
// runs here afterwards.
template <class Work> void inThreads(size_t n, Work &&work)
{
    std::vector<size_t> left;
    {
        std::vector<std::jthread> threads;
        for (size_t i = 1; i < n; ++i) {
            try {
                threads.emplace_back(work, i);
            } catch (const std::system_error &) {
                left.push_back(i);
            }
        }
        work(size_t(0));
    }
    for (size_t i : left)
        work(i);
}

} // namespace

Workarea::Workarea() = default;

Workarea::~Workarea()
{
    (void)close(); // a destructor cannot report; callers that need the result close first
}

Status Workarea::open(const std::string &path, OpenOptions options, bool openStructuralIndex)
{
    // As Table::open: what was open before is let go; close first to see a failure.
    (void)close();
    // Handled before the open: a unit left unfinished that the open settles
    // stays open until the keys of what it wrote are checked with the index.
    table_.setChangeHandler(this);
    Status s = table_.open(path, options);
    if (!s) {
        table_.setChangeHandler(nullptr);
        return s;
    }
    if (openStructuralIndex) {
        std::string base = path;
        size_t slash = base.find_last_of('/');
        size_t dot = base.find_last_of('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            base.resize(dot);
        std::string found;
        if (findFileCaseFree(base + ".cdx", found)) {
            int keepOrder = order_;
            // Records a stopped program left past the header's count are
            // settled once the index is found sound: in one unit with the
            // keys of those counted when its check runs (checkIndexFile),
            // else alone after it.
            s = table_.beginSettlingCount();
            if (s)
                s = openIndex(found);
            std::string settled;
            if (s)
                s = table_.finishSettlingCount(settled);
            if (s && !settled.empty())
                finishedAppends_.push_back(settled);
            if (!s) {
                table_.abandonSettlingCount();
                (void)closeImpl(false); // the index failure is the one to report
                return s;
            }
            order_ = keepOrder;
            if (!tags_.empty() && order_ > 0)
                cursor_ = CdxCursor(*tags_[order_ - 1].file, tags_[order_ - 1].tagNumber);
        }
    }
    if (table_.settlingJournal()) {
        s = table_.finishSettlingJournal();
        if (!s) {
            (void)closeImpl(false);
            return s;
        }
    }
    bof_ = table_.bof();
    eof_ = table_.eof();
    return {};
}

Status Workarea::close()
{
    return closeImpl(true);
}

// `settleLeft`: a unit left unfinished by a program that stopped, which the
// table's close leaves alone (it cannot check the orders), is settled by
// opening the table again, as the next opener would settle it, when this
// opener may write; a read-only one leaves it to the next writer.
Status Workarea::closeImpl(bool settleLeft)
{
    Status result;
    std::string path;
    bool mayWrite = false;
    if (table_.isOpen()) {
        path = table_.path();
        mayWrite = !table_.options().readOnly;
        // What is pending goes out first; then each index file is let go
        // (the last opener marks it closed cleanly) before the table.
        result = table_.commit();
        if (result)
            result = detachIndexFiles();
        Status s = table_.close();
        if (result.ok() && !s.ok())
            result = s;
        table_.setChangeHandler(nullptr);
    }
    for (auto &f : files_) {
        Status s = f->close();
        if (result.ok() && !s.ok())
            result = s;
    }
    cursor_ = CdxCursor();
    tags_.clear();
    files_.clear();
    finishedAppends_.clear();
    order_ = 0;
    filter_ = Expression();
    predicate_ = nullptr;
    capturedRecno_ = 0;
    cursorSynced_ = false;
    bof_ = eof_ = false;
    if (settleLeft && mayWrite && table_.leftUnfinishedAtClose()) {
        Status s = settleByOpening(path);
        if (result && !s)
            result = s;
    }
    return result;
}

Status Workarea::settleByOpening(const std::string &path)
{
    Workarea settling;
    Status s = settling.open(path, {false, false});
    const std::vector<std::string> &notes = settling.finishedAppends();
    finishedAppends_.insert(finishedAppends_.end(), notes.begin(), notes.end());
    Status c = settling.closeImpl(false);
    return s ? c : s;
}

Status Workarea::settleLeftChange(Table &)
{
    return settleByOpening(table_.path());
}

bool Workarea::isOpen() const
{
    return table_.isOpen();
}

// ---------------------------------------------------------------------------
// Orders

Status Workarea::compileTag(Tag &tag, const CdxTagInfo &info) const
{
    Status s = Expression::compile(info.keyExpr, table_, tag.key);
    if (!s)
        return Status::error(s.code(), "Order " + info.name + " of index " + tag.file->path() +
                                           ": " + s.text());
    if (!info.forExpr.empty()) {
        s = Expression::compile(info.forExpr, table_, tag.condition);
        if (!s)
            return Status::error(s.code(), "Condition of order " + info.name + " of index " +
                                               tag.file->path() + ": " + s.text());
        if (tag.condition.resultType() != ValueType::Logical)
            return Status::error(ErrorCode::Expression,
                                 "Condition of order " + info.name + " is not a logical value");
    }
    tag.keyLength = info.keyLength;
    tag.keyType = keyTypeOf(tag.key.resultType());
    return {};
}

Status Workarea::attachTags(CdxFile *file, int firstTag)
{
    std::vector<Tag> added;
    for (int t = firstTag; t < file->tagCount(); ++t) {
        Tag tag;
        tag.file = file;
        tag.tagNumber = t;
        Status s = compileTag(tag, file->tagInfo(t));
        if (!s)
            return s;
        file->setTagKeyType(t, tag.keyType);
        added.push_back(std::move(tag));
    }
    for (auto &t : added)
        tags_.push_back(std::move(t));
    return {};
}

CdxFile *Workarea::findOpenFile(const std::string &path) const
{
    // The same file may be named by another path (bare while its folder was
    // current, later by its full path): it is found by what it is.
    for (const auto &f : files_)
        if (samePath(f->path(), path) || f->isFile(path))
            return f.get();
    return nullptr;
}

Status Workarea::openIndex(const std::string &indexPath, bool check)
{
    if (!table_.isOpen())
        return Status::error(ErrorCode::InvalidArgument, "No table is open for index " + indexPath);
    std::string path = indexPath;
    std::string found;
    if (findFileCaseFree(indexPath, found))
        path = found;
    CdxFile *open = findOpenFile(indexPath);
    if (!open && path != indexPath)
        open = findOpenFile(path);
    if (open) {
        // Already open (the structural index): it still makes its first
        // order current when none is.
        if (order_ == 0)
            for (size_t i = 0; i < tags_.size(); ++i)
                if (tags_[i].file == open)
                    return setOrder(int(i) + 1);
        return {};
    }
    const OpenOptions &o = table_.options();
    const size_t before = tags_.size();
    std::unique_ptr<CdxFile> file;
    Status s;
    // A repair that finds the table's commit lock busy is checked and made
    // again with that lock taken first (waiting, a unit left unfinished put
    // back), then the index lock: the order every unit takes them in.
    for (bool locked = false;; locked = true) {
        file = std::make_unique<CdxFile>();
        file->setJournal(&table_.journal());
        s = file->open(path, o.readOnly, !o.exclusive);
        if (!s)
            break;
        s = attachTags(file.get(), 0);
        bool again = false;
        if (s && check)
            s = checkIndexFile(*file,
                               locked || table_.recoveredAtOpen() || table_.takingInRecords() ||
                                   thoroughCheck_,
                               again);
        if (s || !again || locked)
            break;
        tags_.resize(before);
        (void)file->close(); // nothing of the repair was written
        s = table_.holdCommitLock(false);
        if (!s)
            return s;
    }
    table_.releaseCommitLock();
    if (!s) {
        tags_.resize(before);
        (void)file->close(); // nothing was changed in it, so closing writes nothing back
        return withSettledNote(s);
    }
    files_.push_back(std::move(file));
    if (order_ == 0 && tags_.size() > before)
        return setOrder(int(before) + 1);
    return {};
}

// The check of an index file being opened: taken as it is when it was
// closed cleanly at the table's record count or another opener holds it;
// else (and with `whole`) its trees and their keys against the table's
// record count, read together under the index lock, which a unit holds
// while it changes the count and the keys. A record another station still
// appends may lack its keys.
//
// Records the count takes in that are missing from some orders or from all
// and that nobody holds locked are appends other programs stopped in the
// middle of: such a program counts a record first and adds its keys when it
// writes the record back, and one stopped while it moved keys between the
// pages of an order may leave the keys of a page's worth of older records
// out of it. However many they are and wherever they lie, they are no
// damage as long as nothing else is wrong: under the same lock every order
// of the file is compared with the table, which may show those keys missing
// and nothing else. An opener that may write then adds the missing keys,
// checks the file whole again and notes the repair (finishedAppends) before
// any of it is written, and writes it as one unit of the table's journal
// (with the settling of the records past the header's count), so that a
// process stopped in the middle of writing it leaves it to be put back and
// found again; a reader writes nothing and reads the orders as they are,
// without those records, until a writer has added them. Anything else
// wrong, before the repair or after it, is damage: the file is refused, the
// repair (never written) with it.
Status Workarea::checkIndexFile(CdxFile &file, bool whole, bool &again)
{
    again = false;
    const bool mayWrite = !table_.options().readOnly;
    // The records other stations and programs hold locked, as the check
    // (under the index lock) first asks.
    std::function<bool(uint32_t)> locked;
    auto lockedElsewhere = [&](uint32_t recno) {
        if (!locked)
            locked = table_.lockedElsewhereNow();
        return locked(recno);
    };
    // Whether the trees lack the keys of a record nobody holds locked.
    bool lacking = false;
    auto inProgress = [&](uint32_t recno) {
        lacking = lacking || !lockedElsewhere(recno);
        return true;
    };
    std::vector<Tag *> orders;
    for (Tag &t : tags_)
        if (t.file == &file)
            orders.push_back(&t);
    // The records the unit a program that stopped left unfinished wrote,
    // when opening the table settled it: an order may still list one under
    // the key it had before the unit, twice, or not at all.
    const std::vector<uint32_t> &settledRecords = table_.settledRecords();
    auto settled = [&](uint32_t recno) {
        return std::binary_search(settledRecords.begin(), settledRecords.end(), recno);
    };
    // The orders of the file against the table (the count was read under
    // the index lock just before the check): what they may lack and, with
    // `missing`, the keys they lack of records nobody holds locked; with
    // `stale`, the entries of the settled records other than their own key,
    // to take out.
    auto compare = [&](const CdxFile::RecordTest &mayLack,
                       std::vector<CdxKeyBuffer> *missing = nullptr,
                       std::vector<CdxKeyBuffer> *stale = nullptr) -> Status {
        std::vector<std::string> problems;
        Status s = compareOrders(orders, table_.recordCount(), mayLack, lockedElsewhere, problems,
                                 missing, settled, stale);
        if (s && !problems.empty())
            s = Status::error(ErrorCode::Corrupt, problems.front());
        return s;
    };
    auto finish = [&]() -> Status {
        const bool settling = table_.takingInRecords();
        // A unit put back whole leaves its records with the keys they had; a
        // seek of each record's own key in each order shows it. Put back in
        // part, or set aside, its records' entries are made whole from the
        // comparison of every order with the table.
        bool mend = false;
        if (mayWrite && !settledRecords.empty()) {
            bool hold = table_.settledAtOpen() == Journal::Settled::Undone;
            Status k = hold ? ownKeysHeld(orders, settledRecords, hold) : Status();
            if (!k)
                return k;
            mend = !hold;
        }
        if (!mayWrite && !lacking)
            return {};
        std::vector<CdxKeyBuffer> missing, stale;
        Status s;
        if (lacking || settling || mend)
            s = compare([](uint32_t) { return true; }, &missing, mend ? &stale : nullptr);
        if (s && !mayWrite)
            file.lacksKeys();
        if (!s || !mayWrite)
            return s;
        std::vector<bool> added(size_t(table_.recordCount()) + 1, false);
        size_t records = 0;
        uint32_t first = 0, last = 0;
        std::vector<uint32_t> mended; // settled records whose entries changed
        for (size_t i = 0; s && i < stale.size(); ++i) {
            const CdxKeyBuffer &keys = stale[i];
            const size_t K = keys.keyLength;
            for (size_t k = 0; s && k < keys.size(); ++k) {
                s = file.deleteKey(orders[i]->tagNumber,
                                   std::string_view(keys.keys.data() + k * K, K), keys.recnos[k]);
                mended.push_back(keys.recnos[k]);
            }
        }
        for (size_t i = 0; s && i < missing.size(); ++i) {
            const CdxKeyBuffer &keys = missing[i];
            const size_t K = keys.keyLength;
            for (size_t k = 0; s && k < keys.size(); ++k) {
                const uint32_t recno = keys.recnos[k];
                s = file.insertKey(orders[i]->tagNumber,
                                   std::string_view(keys.keys.data() + k * K, K), recno);
                if (settled(recno)) {
                    mended.push_back(recno);
                    continue;
                }
                if (!added[recno]) {
                    added[recno] = true;
                    ++records;
                    first = first == 0 ? recno : std::min(first, recno);
                    last = std::max(last, recno);
                }
            }
        }
        std::sort(mended.begin(), mended.end());
        mended.erase(std::unique(mended.begin(), mended.end()), mended.end());
        const bool repaired = records > 0 || !mended.empty();
        if (s && repaired)
            s = service<IndexRepairObserver>().keysAdded(file);
        // The file as the repair leaves it, before any of it is written; after
        // a change put back in part or set aside also where its records'
        // entries needed nothing, for the bounds above them the open mended.
        if (s && (repaired || mend))
            s = file.checkKeys(table_.recordCount(), lockedElsewhere);
        if (s && (repaired || mend))
            s = compare(lockedElsewhere);
        if (!s)
            return s;
        // What the repair changed and the settling of the records past the
        // header's count reach the files as one unit, under the commit lock:
        // a process that stops while it writes them leaves the unit to be
        // put back, and the next opener finds the same to repair.
        if (!file.hasUnwrittenChanges() && !table_.settlingCount())
            return {};
        s = table_.holdCommitLock(true);
        again = s.code() == ErrorCode::Busy;
        std::string settled;
        if (s && table_.settlingCount())
            s = table_.finishSettlingCount(settled);
        else if (s)
            s = table_.journal().commit();
        if (!s)
            return s;
        if (!settled.empty())
            finishedAppends_.push_back(settled);
        if (records == 1)
            finishedAppends_.push_back("Index file " + file.path() + ": the keys of record " +
                                       std::to_string(first) + " of " + table_.path() +
                                       ", appended without them by a program that stopped, "
                                       "were added");
        else if (records > 1)
            finishedAppends_.push_back(
                "Index file " + file.path() + ": the keys of " + std::to_string(records) +
                " records (" + std::to_string(first) + " to " + std::to_string(last) + ") of " +
                table_.path() + ", appended without them by programs that stopped, were added");
        if (mended.size() == 1)
            finishedAppends_.push_back("Index file " + file.path() + ": the orders of record " +
                                       std::to_string(mended.front()) + " of " + table_.path() +
                                       ", which a change left unfinished by a program that "
                                       "stopped had left half made, were made whole");
        else if (mended.size() > 1)
            finishedAppends_.push_back(
                "Index file " + file.path() + ": the orders of " + std::to_string(mended.size()) +
                " records (" + std::to_string(mended.front()) + " to " +
                std::to_string(mended.back()) + ") of " + table_.path() +
                ", which a change left unfinished by a program that stopped had left half made, "
                "were made whole");
        return {};
    };
    // A change put back in part or set aside may leave an order listing one
    // of its records under its old key and its new one, and an entry above
    // a page naming it that is not the page's last: the entries above are
    // made to copy the pages' last entries again, and `finish` compares
    // every order with the table and keeps the record's own key only.
    auto listedAgain = [&](uint32_t recno) {
        return table_.settledAtOpen() != Journal::Settled::Undone && settled(recno);
    };
    bool checked = false;
    return file.attach([this](uint32_t &records) { return countNow(records); }, inProgress, whole,
                       checked, finish, listedAgain);
}

Status Workarea::ownKeysHeld(const std::vector<Tag *> &orders, const std::vector<uint32_t> &records,
                             bool &held)
{
    constexpr size_t kSoughtRecords = 4096;
    held = records.size() <= kSoughtRecords;
    if (!held)
        return {};
    std::vector<std::string> keys(orders.size());
    std::vector<uint32_t> recnos(orders.size());
    std::vector<char *> keyAt;
    std::vector<uint32_t *> recnoAt;
    for (size_t i = 0; i < orders.size(); ++i) {
        keys[i].resize(orders[i]->keyLength);
        keyAt.push_back(keys[i].data());
        recnoAt.push_back(&recnos[i]);
    }
    std::vector<size_t> made;
    for (const uint32_t r : records) {
        if (r == 0 || r > table_.recordCount())
            continue;
        Status s = scanKeys(orders, table_.fileDescriptor(), r, 1, keyAt, recnoAt, made);
        for (size_t i = 0; s && i < orders.size(); ++i) {
            if (made[i] == 0)
                continue;
            CdxCursor c(*orders[i]->file, orders[i]->tagNumber);
            s = c.seekEntry(keys[i], r);
            if (s && (!c.valid() || c.recno() != r || c.key() != keys[i])) {
                held = false;
                return {};
            }
        }
        if (!s)
            return s;
    }
    return {};
}

// A refusal of the index after the open settled a unit left unfinished
// names the records it wrote and the way forward.
Status Workarea::withSettledNote(const Status &s) const
{
    const std::vector<uint32_t> &records = table_.settledRecords();
    if (s.code() != ErrorCode::Corrupt || records.empty())
        return s;
    const std::string which =
        records.size() == 1
            ? "record " + std::to_string(records.front()) + " of " + table_.path() + " was"
            : "records " + std::to_string(records.front()) + " to " +
                  std::to_string(records.back()) + " of " + table_.path() + " were";
    return Status::error(ErrorCode::Corrupt,
                         s.text() + "; " + which +
                             " written by a change a program that stopped left unfinished, which "
                             "could not be made whole: rebuild the index (Tools, Backup / "
                             "Rebuild)");
}

Status Workarea::countNow(uint32_t &records)
{
    Status s = table_.refreshRecordCount();
    records = table_.recordCount();
    return s;
}

// A file just built from the table is counted among its openers unchecked.
Status Workarea::attachBuilt(CdxFile &file)
{
    bool checked = false;
    return file.attach({}, {}, false, checked);
}

Status Workarea::detachIndexFiles()
{
    Status result;
    for (auto &f : files_) {
        Status s = f->detach([this](uint32_t &records) { return countNow(records); });
        if (result.ok() && !s.ok())
            result = s;
    }
    return result;
}

Status Workarea::closeIndexes()
{
    Status result = table_.isOpen() ? table_.commit() : Status();
    // Units held back from the index files reach them before the files are
    // marked and closed.
    if (result && table_.journal().holdsWrites())
        result = table_.sync();
    if (result)
        result = detachIndexFiles();
    for (auto &f : files_) {
        Status s = f->close();
        if (result.ok() && !s.ok())
            result = s;
    }
    cursor_ = CdxCursor();
    tags_.clear();
    files_.clear();
    finishedAppends_.clear();
    order_ = 0;
    cursorSynced_ = false;
    return result;
}

Status Workarea::requireWholeTable(const char *what) const
{
    if (!table_.isOpen())
        return Status::error(ErrorCode::InvalidArgument, std::string(what) + ": no table is open");
    if (table_.options().readOnly)
        return Status::error(ErrorCode::ReadOnly,
                             std::string(what) + ": the table is open read-only: " + table_.path());
    return {};
}

Status Workarea::keyOf(const Tag &tag, const RecordSource &record, std::string &key,
                       bool &included) const
{
    included = true;
    if (tag.condition.valid()) {
        Status s = tag.condition.evaluateLogical(record, included);
        if (!s)
            return s;
        if (!included)
            return {};
    }
    thread_local Value v;
    Status s = tag.key.evaluate(record, v);
    if (!s)
        return s;
    switch (tag.keyType) {
    case 'C':
        key.assign(v.text);
        key.resize(tag.keyLength, ' ');
        break;
    case 'N':
        key = encodeNumberKey(v.number);
        break;
    case 'D':
        key = encodeDateKey(v.date);
        break;
    default:
        key.assign(1, v.logical ? 'T' : 'F');
        break;
    }
    return {};
}

// The keys of records first.. first + n - 1 for every tag of `tags`, into
// keys[t] and recnos[t] (room for n entries each); `made[t]` receives how
// many each tag took in.
Status Workarea::scanKeys(const std::vector<Tag *> &tags, int fd, uint32_t first, size_t n,
                          const std::vector<char *> &keys, const std::vector<uint32_t *> &recnos,
                          std::vector<size_t> &made)
{
    const size_t recLen = table_.recordLength();
    made.assign(tags.size(), 0);
    RecordReader windows(fd, table_.headerLength() + uint64_t(first - 1) * recLen, recLen,
                         uint32_t(n), table_.path());
    RawRecord raw(table_);
    std::string key;
    Value text;
    Status s;
    for (size_t done = 0; done < n;) {
        const char *records = nullptr;
        size_t got = 0;
        s = windows.next(records, got);
        if (!s)
            return s;
        for (size_t i = 0; i < got; ++i) {
            const uint32_t recno = uint32_t(first + done + i);
            raw.set(records + i * recLen, recno);
            for (size_t t = 0; t < tags.size(); ++t) {
                bool included = false;
                const Tag &tag = *tags[t];
                const size_t K = tag.keyLength;
                if (tag.keyType == 'C') {
                    // Character keys go from the evaluated text straight into
                    // the buffer, padded or cut as keyOf does.
                    included = true;
                    if (tag.condition.valid()) {
                        s = tag.condition.evaluateLogical(raw, included);
                        if (!s)
                            return s;
                    }
                    if (!included)
                        continue;
                    s = tag.key.evaluate(raw, text);
                    if (!s)
                        return s;
                    char *to = keys[t] + made[t] * K;
                    const size_t fill = std::min(text.text.size(), K);
                    std::memcpy(to, text.text.data(), fill);
                    std::memset(to + fill, ' ', K - fill);
                    recnos[t][made[t]++] = recno;
                    continue;
                }
                s = keyOf(tag, raw, key, included);
                if (!s)
                    return s;
                if (!included)
                    continue;
                if (key.size() != K)
                    return Status::error(ErrorCode::Expression, "The key " + tag.key.text() +
                                                                    " is not " + std::to_string(K) +
                                                                    " characters long");
                std::memcpy(keys[t] + made[t] * K, key.data(), K);
                recnos[t][made[t]++] = recno;
            }
        }
        done += got;
    }
    return {};
}

Status Workarea::buildKeys(const std::vector<Tag *> &tags, std::vector<CdxKeyBuffer> &buffers,
                           int fd, uint32_t count, CdxSpill *spill)
{
    buffers.assign(tags.size(), CdxKeyBuffer());
    size_t perRecord = 0;
    for (size_t i = 0; i < tags.size(); ++i) {
        buffers[i].keyLength = tags[i]->keyLength;
        perRecord += CdxKeyBuffer::bytesPerEntry(tags[i]->keyLength);
    }
    if (count == 0 || tags.empty())
        return {};
    // With somewhere to spill, the table is read in rounds of as many
    // records as the build's memory holds the keys of; every round but the
    // last is sorted and written out as a run of each tag.
    size_t perRound = count;
    if (spill)
        perRound = std::clamp<size_t>(service<CdxBuildMemory>().bytes() / perRecord, 1, count);
    for (auto &b : buffers)
        b.reserve(perRound);

    // The records of a round are read by several threads, each a stretch of
    // its own, when the keys read no memo (whose file is not read from two
    // threads at once).
    bool parallel = perRound >= kParallelRecords;
    for (const Tag *tag : tags)
        for (const Expression *e : {&tag->key, &tag->condition})
            for (int f : e->fieldsUsed())
                parallel = parallel && table_.fieldInfo(f).type != 'M';
    const size_t threads =
        parallel ? std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kBuildThreads) : 1;

    // The whole table is read once, front to back: the kernel may read
    // further ahead meanwhile, and goes back to its usual reading after.
    struct SequentialReading {
        int fd;
        explicit SequentialReading(int f) : fd(f)
        {
#ifdef POSIX_FADV_SEQUENTIAL
            (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
        }
        ~SequentialReading()
        {
#ifdef POSIX_FADV_NORMAL
            (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_NORMAL);
#endif
        }
        SequentialReading(const SequentialReading &) = delete;
        SequentialReading &operator=(const SequentialReading &) = delete;
    } sequential(fd);

    const size_t T = tags.size();
    // The sorts' room of each thread, kept from round to round.
    std::vector<std::pair<std::vector<cdx_detail::SortItem>, std::vector<cdx_detail::SortItem>>>
        rooms(threads);
    for (uint32_t first = 1; first <= count;) {
        const size_t n = std::min<size_t>(perRound, count - first + 1);
        for (auto &b : buffers) {
            b.keys.resize(n * b.keyLength);
            b.recnos.resize(n);
        }
        // Each thread writes its stretch's keys where its records' slots
        // are; a FOR condition leaves gaps, closed up afterwards.
        const size_t parts = std::min(threads, n);
        std::vector<std::vector<size_t>> made(parts);
        std::vector<Status> results(parts);
        std::vector<size_t> from(parts + 1);
        for (size_t p = 0; p <= parts; ++p)
            from[p] = n * p / parts;
        auto scanPart = [&](size_t p) {
            std::vector<char *> keys(T);
            std::vector<uint32_t *> recnos(T);
            for (size_t t = 0; t < T; ++t) {
                keys[t] = buffers[t].keys.data() + from[p] * buffers[t].keyLength;
                recnos[t] = buffers[t].recnos.data() + from[p];
            }
            results[p] = scanKeys(tags, fd, uint32_t(first + from[p]), from[p + 1] - from[p], keys,
                                  recnos, made[p]);
        };
        inThreads(parts, scanPart);
        for (const Status &r : results)
            if (!r)
                return r;
        for (size_t t = 0; t < T; ++t) {
            CdxKeyBuffer &b = buffers[t];
            const size_t K = b.keyLength;
            size_t filled = 0;
            for (size_t p = 0; p < parts; ++p) {
                if (filled != from[p]) {
                    std::memmove(b.keys.data() + filled * K, b.keys.data() + from[p] * K,
                                 made[p][t] * K);
                    std::memmove(b.recnos.data() + filled, b.recnos.data() + from[p],
                                 made[p][t] * sizeof(uint32_t));
                }
                filled += made[p][t];
            }
            b.keys.resize(filled * K);
            b.recnos.resize(filled);
        }
        first += uint32_t(n);
        if (first > count && perRound == count)
            break; // all in memory
        // The round's keys go out as sorted runs: a tag per thread, or
        // parts of a tag when there are fewer tags than threads.
        const size_t split = std::max<size_t>(1, threads / T);
        const size_t jobs = T * split;
        std::vector<CdxKeyBuffer::Run> runs(jobs);
        std::vector<Status> spilled(jobs);
        std::atomic<size_t> nextJob{0};
        auto spillJobs = [&](size_t worker) {
            for (size_t j; (j = nextJob++) < jobs;) {
                const CdxKeyBuffer &b = buffers[j / split];
                const size_t part = j % split, size = b.size();
                const size_t a = size * part / split, z = size * (part + 1) / split;
                spilled[j] = b.writeRun(*spill, a, z - a, rooms[worker].first, rooms[worker].second,
                                        runs[j]);
            }
        };
        inThreads(std::min(threads, jobs), spillJobs);
        for (const Status &r : spilled)
            if (!r)
                return r;
        for (size_t j = 0; j < jobs; ++j) {
            CdxKeyBuffer &b = buffers[j / split];
            b.spill = spill;
            b.runs.push_back(runs[j]);
        }
        for (auto &b : buffers) {
            b.keys.clear();
            b.recnos.clear();
            if (first > count) { // the last round: the memory goes back
                b.keys.shrink_to_fit();
                b.recnos.shrink_to_fit();
            }
        }
    }
    return {};
}

Status Workarea::createOrder(const std::string &indexPath, const std::string &tagName,
                             const std::string &keyExpr, const std::string &forExpr, bool newFile)
{
    return createOrders(indexPath, {{tagName, keyExpr, forExpr}}, newFile);
}

Status Workarea::prepareTag(Tag &tag, CdxTagInfo &info, const OrderSpec &spec)
{
    info.name = storedTagName(spec.tag);
    info.keyExpr = spec.keyExpr;
    info.forExpr = spec.forExpr;
    Status s = Expression::compile(spec.keyExpr, table_, tag.key);
    if (!s)
        return s;
    if (!spec.forExpr.empty()) {
        s = Expression::compile(spec.forExpr, table_, tag.condition);
        if (!s)
            return s;
        if (tag.condition.resultType() != ValueType::Logical)
            return Status::error(ErrorCode::Expression,
                                 "The condition " + spec.forExpr + " is not a logical value");
    }
    tag.keyType = keyTypeOf(tag.key.resultType());
    int width = 0;
    switch (tag.keyType) {
    case 'C': {
        width = tag.key.resultWidth();
        if (width < 0) {
            // The width depends on the data: take it from a blank record.
            std::string blank(table_.recordLength(), ' ');
            RawRecord raw(table_);
            raw.set(blank.data(), 0);
            Value v;
            s = tag.key.evaluate(raw, v);
            if (!s)
                return s;
            width = int(v.text.size());
        }
        break;
    }
    case 'L':
        width = 1;
        break;
    default:
        width = 8;
    }
    if (width < 1 || width > 240)
        return Status::error(ErrorCode::Expression, "The key " + spec.keyExpr + " is " +
                                                        std::to_string(width) +
                                                        " characters long; an index key must be "
                                                        "1 to 240 characters");
    tag.keyLength = uint16_t(width);
    info.keyLength = tag.keyLength;
    info.keyType = tag.keyType;
    return {};
}

Status Workarea::createOrders(const std::string &indexPath, const std::vector<OrderSpec> &specs,
                              bool newFile)
{
    Status s = requireWholeTable("Creating an index");
    if (!s)
        return s;
    if (specs.empty())
        return {};
    for (const auto &spec : specs)
        if (spec.tag.empty())
            return Status::error(ErrorCode::InvalidArgument, "An order needs a name: " + indexPath);
    s = table_.commit();
    if (s && table_.journal().holdsWrites())
        s = table_.sync(); // the records are read from the file itself
    if (!s)
        return s;
    WholeTableLock lock(table_);
    s = lock.take();
    if (!s)
        return s;

    // Compile every key first, so that a bad expression changes no file.
    std::vector<Tag> fresh(specs.size());
    std::vector<CdxTagInfo> infos(specs.size());
    for (size_t i = 0; i < specs.size(); ++i) {
        s = prepareTag(fresh[i], infos[i], specs[i]);
        if (!s)
            return s;
    }

    // The index file as it will be is built beside it (".new" after its
    // name): from nothing, or from a copy of the file when the orders join
    // it; then it is renamed into place, so the file is never half built.
    CdxFile *file = findOpenFile(indexPath);
    std::string target = indexPath, existing;
    // Found under another path (bare, while its folder was current), the
    // file is reached by the path given now.
    if (file && samePath(file->path(), indexPath))
        target = file->path();
    else if (findFileCaseFree(indexPath, existing))
        target = existing;
    const bool shared = !table_.options().exclusive;
    const std::string temp = target + ".new";
    if (table_.journal().holdsWrites()) {
        s = table_.sync(); // the index file is copied as the disk holds it
        if (!s)
            return s;
    }
    {
        CdxFile building;
        if (!newFile && fileExists(target)) {
            std::error_code ec;
            std::filesystem::copy_file(target, temp,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            s = ec ? Status::error(ErrorCode::Io, "Cannot copy " + target + ": " + ec.message())
                   : building.open(temp, false, false);
        } else {
            s = building.create(temp);
        }
        std::vector<Tag *> order;
        for (auto &t : fresh)
            order.push_back(&t);
        std::vector<CdxKeyBuffer> buffers;
        if (s)
            s = table_.refreshRecordCount();
        if (s && table_.journal().holdsWrites())
            s = table_.sync(); // the records are read from the file itself
        CdxSpill spill(temp);
        if (s)
            s = buildKeys(order, buffers, table_.fileDescriptor(), table_.recordCount(), &spill);
        for (size_t i = 0; s && i < specs.size(); ++i) {
            int number = 0;
            s = building.addTag(infos[i], std::move(buffers[i]), number);
            buffers[i] = CdxKeyBuffer();
        }
        if (s)
            s = building.flush();
        if (s)
            s = building.sync();
        Status c = building.close();
        if (s)
            s = c;
        if (!s) {
            (void)removeFile(temp);
            return s;
        }
    }
    // Other stations holding the old file open learn that it was replaced.
    CdxFile oldShared;
    if (shared && !file && fileExists(target))
        (void)oldShared.open(target, false, true);
    s = table_.journal().renames({{temp, target}});
    if (s)
        s = noteStructuralIndex(target);
    if (!s)
        return s;
    if (oldShared.isOpen()) {
        (void)oldShared.markReplaced();
        (void)oldShared.close();
    }
    if (file) {
        s = reopenIndexFiles({file});
    } else {
        auto created = std::make_unique<CdxFile>();
        created->setJournal(&table_.journal());
        s = created->open(target, false, shared);
        if (s)
            s = attachBuilt(*created);
        if (!s)
            return s;
        file = created.get();
        files_.push_back(std::move(created));
    }
    if (!s)
        return s;
    const std::string firstName = infos[0].name;

    // The file's numbering may have changed (a replaced order): attach its
    // orders afresh, in place among the other files' orders.
    std::vector<Tag> rebuilt;
    for (auto &f : files_) {
        if (f.get() != file) {
            for (auto &t : tags_)
                if (t.file == f.get())
                    rebuilt.push_back(std::move(t));
            continue;
        }
        for (int t = 0; t < file->tagCount(); ++t) {
            Tag tag;
            tag.file = file;
            tag.tagNumber = t;
            s = compileTag(tag, file->tagInfo(t));
            if (!s)
                return s;
            file->setTagKeyType(t, tag.keyType);
            rebuilt.push_back(std::move(tag));
        }
    }
    tags_ = std::move(rebuilt);
    int newOrder = 0;
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i].file == file && file->tagInfo(tags_[i].tagNumber).name == firstName)
            newOrder = int(i) + 1;
    return setOrder(newOrder);
}

// Builds every order of `files` anew from the table file `fd` (`count`
// records) in one pass over it, each file beside the old one (".new" after
// its name); the renames that put them in place join `moves`.
Status Workarea::buildIndexFiles(const std::vector<CdxFile *> &files, int fd, uint32_t count,
                                 std::vector<std::pair<std::string, std::string>> &moves)
{
    std::vector<Tag *> all;
    for (auto &t : tags_)
        if (std::find(files.begin(), files.end(), t.file) != files.end())
            all.push_back(&t);
    std::vector<CdxKeyBuffer> buffers;
    CdxSpill spill(files.empty() ? std::string() : files.front()->path());
    Status s = buildKeys(all, buffers, fd, count, &spill);
    if (!s)
        return s;
    for (CdxFile *f : files) {
        const std::string temp = f->path() + ".new";
        CdxFile building;
        s = building.create(temp);
        for (size_t k = 0; s && k < all.size(); ++k) {
            if (all[k]->file != f)
                continue;
            int number = 0;
            s = building.addTag(f->tagInfo(all[k]->tagNumber), std::move(buffers[k]), number);
            buffers[k] = CdxKeyBuffer();
        }
        if (s)
            s = building.flush();
        if (s)
            s = building.sync();
        Status c = building.close();
        if (s)
            s = c;
        if (!s) {
            (void)removeFile(temp);
            for (const auto &m : moves)
                if (m.first != temp)
                    (void)removeFile(m.first);
            return s;
        }
        moves.emplace_back(temp, f->path());
    }
    return {};
}

// The files were replaced by new ones under their names: they are opened
// again (shared: after telling the other stations, which then open the new
// file too), keeping their orders' numbers.
Status Workarea::reopenIndexFiles(const std::vector<CdxFile *> &files)
{
    const OpenOptions &o = table_.options();
    Status result;
    for (CdxFile *f : files) {
        const std::string path = f->path();
        if (!o.exclusive)
            (void)f->markReplaced();
        (void)f->close(); // nothing of it is pending
        Status s = f->open(path, o.readOnly, !o.exclusive);
        if (s)
            for (auto &t : tags_)
                if (t.file == f)
                    f->setTagKeyType(t.tagNumber, t.keyType);
        if (s)
            s = attachBuilt(*f);
        if (result && !s)
            result = s;
    }
    cursorSynced_ = false;
    if (order_ > 0)
        cursor_ = CdxCursor(*tags_[order_ - 1].file, tags_[order_ - 1].tagNumber);
    return result;
}

Status Workarea::buildIndexesFor(Table &table, const File &fresh, uint32_t count,
                                 std::vector<std::pair<std::string, std::string>> &moves)
{
    (void)table;
    std::vector<CdxFile *> files;
    for (auto &f : files_)
        files.push_back(f.get());
    return buildIndexFiles(files, fresh.descriptor(), count, moves);
}

Status Workarea::indexFilesReplaced(Table &table)
{
    (void)table;
    std::vector<CdxFile *> files;
    for (auto &f : files_)
        files.push_back(f.get());
    return reopenIndexFiles(files);
}

Status Workarea::reindex()
{
    Status s = requireWholeTable("Reindexing");
    if (!s)
        return s;
    if (files_.empty())
        return {};
    s = table_.commit();
    if (s && table_.journal().holdsWrites())
        s = table_.sync(); // the records are read from the file itself
    if (!s)
        return s;
    WholeTableLock lock(table_);
    s = lock.take();
    if (s)
        s = table_.refreshRecordCount();
    if (!s)
        return s;
    std::vector<CdxFile *> files;
    for (auto &f : files_)
        files.push_back(f.get());
    std::vector<std::pair<std::string, std::string>> moves;
    s = buildIndexFiles(files, table_.fileDescriptor(), table_.recordCount(), moves);
    if (s)
        s = table_.journal().renames(moves);
    for (size_t i = 0; s && i < files.size(); ++i)
        s = noteStructuralIndex(files[i]->path());
    if (!s)
        return s;
    return reopenIndexFiles(files);
}

// A table given its structural index says so in its header: other xBase
// programs open that index only when the header says it is there (and
// without it leave its orders short of the records they append).
Status Workarea::noteStructuralIndex(const std::string &indexPath)
{
    std::string structural;
    if (table_.options().readOnly || !structuralIndexOf(table_.path(), structural) ||
        !samePath(structural, indexPath))
        return {};
    return table_.markStructuralIndex(true);
}

int Workarea::orderCount() const
{
    return int(tags_.size());
}

OrderInfo Workarea::orderInfo(int order) const
{
    OrderInfo info;
    if (order < 1 || order > int(tags_.size()))
        return info;
    const Tag &t = tags_[order - 1];
    const CdxTagInfo &ti = t.file->tagInfo(t.tagNumber);
    info.tag = ti.name;
    info.keyExpr = ti.keyExpr;
    info.forExpr = ti.forExpr;
    info.indexPath = t.file->path();
    info.keyLength = t.keyLength;
    info.keyType = t.keyType;
    return info;
}

int Workarea::findOrder(std::string_view tag) const
{
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i].file->findTag(tag) == tags_[i].tagNumber)
            return int(i) + 1;
    return 0;
}

Status Workarea::setOrder(int order)
{
    if (order < 0 || order > int(tags_.size()))
        return Status::error(ErrorCode::NotFound, "Order " + std::to_string(order) +
                                                      " does not exist for " + table_.path());
    order_ = order;
    cursorSynced_ = false;
    cursor_ =
        order_ ? CdxCursor(*tags_[order_ - 1].file, tags_[order_ - 1].tagNumber) : CdxCursor();
    return {};
}

Status Workarea::setOrder(std::string_view tag)
{
    if (tag.empty())
        return setOrder(0);
    int n = findOrder(tag);
    if (n == 0)
        return Status::error(ErrorCode::NotFound,
                             "Order " + std::string(tag) + " does not exist for " + table_.path());
    return setOrder(n);
}

// ---------------------------------------------------------------------------
// Keeping the orders current

Status Workarea::beforeRecordChange(Table &table)
{
    if (tags_.empty() || capturedRecno_ == table.recno())
        return {};
    for (auto &t : tags_) {
        Status s = keyOf(t, table, t.oldKey, t.oldIncluded);
        if (!s)
            return s;
    }
    capturedRecno_ = table.recno();
    return {};
}

Status Workarea::beforeRecordWrite(Table &table)
{
    if (tags_.empty() || capturedRecno_ != table.recno())
        return {};
    const uint32_t recno = table.recno();
    std::string key;
    for (auto &f : files_) {
        bool begun = false;
        // A failure inside the update still ends it, so that the index file
        // is not left locked; the failure is the one to report.
        auto abandon = [&](Status failure) {
            if (begun)
                (void)f->endUpdate();
            return failure;
        };
        for (size_t i = 0; i < tags_.size(); ++i) {
            Tag &t = tags_[i];
            if (t.file != f.get())
                continue;
            bool included = false;
            Status s = keyOf(t, table, key, included);
            if (!s)
                return abandon(s);
            if (included == t.oldIncluded && (!included || key == t.oldKey))
                continue;
            if (!begun) {
                s = f->beginUpdate();
                if (!s)
                    return s;
                begun = true;
            }
            if (t.oldIncluded) {
                s = f->deleteKey(t.tagNumber, t.oldKey, recno);
                // An entry missing from the index (a foreign program changed
                // the table without it) is simply not there to remove.
                if (!s && s.code() != ErrorCode::NotFound)
                    return abandon(s);
            }
            if (included) {
                s = f->insertKey(t.tagNumber, key, recno);
                if (!s)
                    return abandon(s);
            }
            if (int(i) + 1 == order_)
                cursorSynced_ = false;
        }
        if (begun) {
            Status s = f->endUpdate();
            if (!s)
                return s;
        }
    }
    return {};
}

void Workarea::unitEnded(Table &table, bool made, bool appended)
{
    (void)table;
    // A written record is captured afresh at its next change; a shared
    // append keeps the blank keys it gave the index as the record's keys.
    // A unit that was not made left the index as the captured keys say,
    // except for an append, whose record is gone again.
    if (made != appended)
        capturedRecno_ = 0;
    cursorSynced_ = false;
}

Status Workarea::afterAppend(Table &table, bool counted)
{
    cursorSynced_ = false;
    if (tags_.empty())
        return {};
    const uint32_t recno = table.recno();
    if (!counted) {
        // The record is in no order yet: its keys go in once, when it is
        // written with its fields.
        for (auto &t : tags_) {
            t.oldKey.clear();
            t.oldIncluded = false;
        }
        capturedRecno_ = recno;
        return {};
    }
    for (auto &f : files_) {
        bool begun = false;
        // As in beforeRecordWrite: a failure inside the update still ends it.
        auto abandon = [&](Status failure) {
            if (begun)
                (void)f->endUpdate();
            return failure;
        };
        for (auto &t : tags_) {
            if (t.file != f.get())
                continue;
            Status s = keyOf(t, table, t.oldKey, t.oldIncluded);
            if (!s)
                return abandon(s);
            if (!t.oldIncluded)
                continue;
            if (!begun) {
                s = f->beginUpdate();
                if (!s)
                    return s;
                begun = true;
            }
            s = f->insertKey(t.tagNumber, t.oldKey, recno);
            if (!s)
                return abandon(s);
        }
        if (begun) {
            Status s = f->endUpdate();
            if (!s)
                return s;
        }
    }
    capturedRecno_ = recno;
    return {};
}

// ---------------------------------------------------------------------------
// Navigation

bool Workarea::visible()
{
    if (!table_.showDeleted() && table_.isDeleted())
        return false;
    if (predicate_)
        return predicate_(table_);
    if (filter_.valid()) {
        bool ok = false;
        if (!filter_.evaluateLogical(table_, ok).ok())
            return false;
        return ok;
    }
    return true;
}

Status Workarea::setEof()
{
    Status s = table_.goTo(0);
    eof_ = true;
    bof_ = false;
    cursorSynced_ = false;
    return s;
}

// Moves the table onto the cursor's entry, or the nearest visible one in
// `direction`. Leaves the cursor off the end when none is left.
Status Workarea::positionFromCursor(int direction)
{
    while (cursor_.valid()) {
        if (!table_.stepTo(cursor_.recno()))
            if (Status s = table_.goTo(cursor_.recno()); !s)
                return s;
        if (table_.eof())
            // goTo looked for records other stations appended: still none.
            return Status::error(
                ErrorCode::Corrupt,
                "Index file " + tags_[order_ - 1].file->path() + " is damaged: order " +
                    orderInfo(order_).tag + " lists record " + std::to_string(cursor_.recno()) +
                    " of a table of " + std::to_string(table_.recordCount()) + " records");
        if (visible()) {
            bof_ = eof_ = false;
            cursorSynced_ = true;
            return {};
        }
        if (Status s = direction > 0 ? cursor_.next() : cursor_.prev(); !s)
            return s;
    }
    return {};
}

Status Workarea::syncCursor(bool &onEntry)
{
    onEntry = false;
    if (cursorSynced_ && cursor_.valid() && cursor_.recno() == table_.recno()) {
        onEntry = true;
        return {};
    }
    const Tag &t = tags_[order_ - 1];
    std::string key;
    bool included = false;
    Status s = keyOf(t, table_, key, included);
    if (!s)
        return s;
    if (!included) {
        // The record is not in this order: continue from where its key
        // would stand.
        bool found = false;
        return cursor_.seek(key, found);
    }
    s = cursor_.seekEntry(key, table_.recno());
    if (!s)
        return s;
    onEntry = cursor_.valid() && cursor_.recno() == table_.recno() && cursor_.key() == key;
    return {};
}

Status Workarea::settle(int direction)
{
    // Natural order with a filter: pass over the records the filter hides.
    while (!table_.eof() && !table_.bof() && !visible()) {
        Status s = table_.skip(direction);
        if (!s)
            return s;
    }
    return {};
}

Status Workarea::goTop()
{
    cursorSynced_ = false;
    if (order_ == 0) {
        Status s = table_.goTop();
        if (s && hasFilter())
            s = settle(1);
        bof_ = table_.bof() || table_.eof();
        eof_ = table_.eof();
        return s;
    }
    Status s = cursor_.first();
    if (!s)
        return s;
    s = positionFromCursor(1);
    if (!s)
        return s;
    if (!cursor_.valid()) {
        s = setEof();
        bof_ = true;
    }
    return s;
}

Status Workarea::goBottom()
{
    cursorSynced_ = false;
    if (order_ == 0) {
        Status s = table_.goBottom();
        if (s && hasFilter()) {
            s = settle(-1);
            if (s && table_.bof() && !visible())
                s = setEof();
        }
        bof_ = table_.bof();
        eof_ = table_.eof();
        return s;
    }
    Status s = cursor_.last();
    if (!s)
        return s;
    s = positionFromCursor(-1);
    if (!s)
        return s;
    if (!cursor_.valid()) {
        s = setEof();
        bof_ = true;
    }
    return s;
}

Status Workarea::goTo(uint32_t recno)
{
    cursorSynced_ = false;
    Status s = table_.goTo(recno);
    bof_ = table_.bof();
    eof_ = table_.eof();
    return s;
}

Status Workarea::naturalSkip(int64_t n)
{
    if (!hasFilter()) {
        Status s = table_.skip(n);
        bof_ = table_.bof();
        eof_ = table_.eof();
        return s;
    }
    const int dir = n > 0 ? 1 : -1;
    for (int64_t i = 0; i < (n > 0 ? n : -n); ++i) {
        Status s = table_.skip(dir);
        if (!s)
            return s;
        s = settle(dir);
        if (!s)
            return s;
        if (table_.eof()) {
            bof_ = false;
            eof_ = true;
            return {};
        }
        if (table_.bof()) {
            // Before the first visible record: stand on it with BOF raised.
            s = goTop();
            bof_ = true;
            return s;
        }
    }
    bof_ = eof_ = false;
    return {};
}

Status Workarea::skip(int64_t n)
{
    if (order_ == 0)
        return naturalSkip(n);
    if (n == 0) {
        cursorSynced_ = false;
        Status s = table_.goTo(table_.recno());
        return s;
    }
    const int dir = n > 0 ? 1 : -1;
    const int64_t steps = n > 0 ? n : -n;
    // One step of a walk on a table held exclusively, within the index page
    // in memory, onto a record that is shown.
    if (steps == 1 && !eof_ && cursorSynced_ && cursor_.valid() &&
        cursor_.recno() == table_.recno() && cursor_.stepInPage(dir > 0)) {
        if (table_.stepTo(cursor_.recno()) && visible()) {
            bof_ = eof_ = false;
            return {};
        }
        if (Status s = positionFromCursor(dir); !s)
            return s;
        if (cursor_.valid())
            return {};
        if (dir > 0)
            return setEof();
        Status s = goTop();
        bof_ = true;
        return s;
    }
    for (int64_t i = 0; i < steps; ++i) {
        if (eof_) {
            if (dir > 0)
                return {};
            if (Status s = cursor_.last(); !s)
                return s;
        } else if (cursorSynced_ && cursor_.valid() && cursor_.recno() == table_.recno()) {
            // On the cursor's entry (the usual case of a walk).
            if (Status s = dir > 0 ? cursor_.next() : cursor_.prev(); !s)
                return s;
        } else {
            bool onEntry = false;
            if (Status s = syncCursor(onEntry); !s)
                return s;
            if (onEntry || dir < 0)
                if (Status s = dir > 0 ? cursor_.next() : cursor_.prev(); !s)
                    return s;
        }
        if (Status s = positionFromCursor(dir); !s)
            return s;
        if (!cursor_.valid()) {
            if (dir > 0)
                return setEof();
            Status s = goTop();
            bof_ = true;
            return s;
        }
    }
    return {};
}

Status Workarea::relativePosition(double &position)
{
    position = 0;
    if (eof_) {
        position = 1;
        return {};
    }
    if (order_ == 0) {
        const uint32_t count = table_.recordCount();
        if (count > 1 && table_.recno() > 0)
            position = double(table_.recno() - 1) / double(count - 1);
        return {};
    }
    bool onEntry = false;
    Status s = syncCursor(onEntry);
    if (!s)
        return s;
    return cursor_.position(position);
}

Status Workarea::goToRelativePosition(double position)
{
    position = std::clamp(position, 0.0, 1.0);
    if (order_ == 0) {
        const uint32_t count = table_.recordCount();
        if (count == 0)
            return goTop();
        Status s = goTo(1 + uint32_t(std::lround(position * double(count - 1))));
        if (s)
            s = settle(1);
        if (!s)
            return s;
        if (table_.eof())
            return goBottom();
        bof_ = eof_ = false;
        return {};
    }
    cursorSynced_ = false;
    Status s = cursor_.seekPosition(position);
    if (s)
        s = positionFromCursor(1);
    if (!s)
        return s;
    if (!cursor_.valid())
        return goBottom();
    return {};
}

Status Workarea::beginReadRun()
{
    for (size_t i = 0; i < files_.size(); ++i) {
        Status s = files_[i]->beginRead();
        if (!s) {
            while (i-- > 0)
                files_[i]->endRead();
            return s;
        }
    }
    table_.beginReadAhead();
    return {};
}

void Workarea::endReadRun()
{
    table_.endReadAhead();
    for (auto &f : files_)
        f->endRead();
}

void Workarea::setShowDeleted(bool show)
{
    table_.setShowDeleted(show);
    cursorSynced_ = false;
}

Status Workarea::setFilter(std::string_view expression)
{
    Expression e;
    Status s = Expression::compile(expression, table_, e);
    if (!s)
        return s;
    if (e.resultType() != ValueType::Logical)
        return Status::error(ErrorCode::Expression,
                             "The filter " + std::string(expression) + " is not a logical value");
    filter_ = std::move(e);
    predicate_ = nullptr;
    return {};
}

void Workarea::setFilter(RecordPredicate predicate)
{
    filter_ = Expression();
    predicate_ = std::move(predicate);
}

void Workarea::clearFilter()
{
    filter_ = Expression();
    predicate_ = nullptr;
}

const std::string &Workarea::filterText() const
{
    return filter_.text();
}

Status Workarea::seekBytes(int order, const Value &key, std::string &bytes) const
{
    if (order < 1 || order > int(tags_.size()))
        return Status::error(ErrorCode::InvalidArgument,
                             "No order is selected for seeking in " + table_.path());
    const Tag &t = tags_[order - 1];
    bool mismatch = false;
    switch (t.keyType) {
    case 'C':
        mismatch = key.type != ValueType::Character;
        bytes = key.text.substr(0, t.keyLength);
        break;
    case 'N':
        mismatch = key.type != ValueType::Numeric;
        bytes = encodeNumberKey(key.number);
        break;
    case 'D':
        mismatch = key.type != ValueType::Date;
        bytes = encodeDateKey(key.date);
        break;
    default:
        mismatch = key.type != ValueType::Logical;
        bytes.assign(1, key.logical ? 'T' : 'F');
    }
    if (mismatch)
        return Status::error(ErrorCode::Expression, "The value sought does not have the type of "
                                                    "the key of order " +
                                                        orderInfo(order).tag);
    return {};
}

// The bytes to seek in the current order, with a pending change of the
// current record written first so that the order holds it.
Status Workarea::prepareSeek(const Value &key, std::string &bytes)
{
    Status s = seekBytes(order_, key, bytes);
    if (!s)
        return s;
    return table_.commit();
}

Status Workarea::seek(const Value &key, bool soft, bool &found)
{
    found = false;
    std::string bytes;
    Status s = prepareSeek(key, bytes);
    if (!s)
        return s;
    bool match = false;
    s = cursor_.seek(bytes, match);
    if (!s)
        return s;
    s = positionFromCursor(1);
    if (!s)
        return s;
    if (!cursor_.valid())
        return setEof();
    found = cursor_.key().substr(0, bytes.size()) == bytes;
    if (!found && !soft)
        return setEof();
    return {};
}

Status Workarea::seekLast(const Value &key, bool &found)
{
    found = false;
    std::string bytes;
    Status s = prepareSeek(key, bytes);
    if (!s)
        return s;
    bool match = false;
    s = cursor_.seekLast(bytes, match);
    if (!s)
        return s;
    if (!match)
        return setEof();
    s = positionFromCursor(-1);
    if (!s)
        return s;
    if (!cursor_.valid() || cursor_.key().substr(0, bytes.size()) != bytes)
        return setEof();
    found = true;
    return {};
}

// ---------------------------------------------------------------------------
// Changes

Status Workarea::appendBlank()
{
    Status s = table_.appendBlank();
    if (s) {
        bof_ = eof_ = false;
        cursorSynced_ = false;
    }
    return s;
}

Status Workarea::appendRecords(const std::vector<Table::FieldValues> &records)
{
    Status s = table_.appendRecords(records);
    if (s && !records.empty()) {
        bof_ = eof_ = false;
        cursorSynced_ = false;
    } else if (!s && table_.eof()) {
        eof_ = true;
        bof_ = false;
        cursorSynced_ = false;
    }
    return s;
}

Status Workarea::deleteRecord()
{
    return table_.deleteRecord();
}

Status Workarea::recall()
{
    return table_.recall();
}

Status Workarea::commit()
{
    Status s = table_.commit();
    if (!s)
        return s;
    for (auto &f : files_) {
        s = f->flush();
        if (!s)
            return s;
    }
    return {};
}

Status Workarea::sync()
{
    if (!table_.isOpen())
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    // Exclusive: the journal's checkpoint writes and flushes every file.
    if (table_.journal().holdsWrites())
        return table_.sync();
    // The table, its memo and the index files reach the disk side by side:
    // their flushes overlap instead of following one another (Table::sync).
    std::vector<File *> indexes;
    for (auto &f : files_)
        if (f->isOpen())
            indexes.push_back(&f->file());
    return table_.sync(indexes);
}

// The table builds its index files anew with it (buildIndexesFor).
Status Workarea::pack()
{
    Status s = table_.pack();
    if (!s)
        return s;
    return goTop();
}

Status Workarea::zap()
{
    Status s = table_.zap();
    if (!s)
        return s;
    return goTop();
}

Status Workarea::currentKey(int order, std::string &key) const
{
    if (order < 1 || order > int(tags_.size()))
        return Status::error(ErrorCode::InvalidArgument, "Order " + std::to_string(order) +
                                                             " does not exist for " +
                                                             table_.path());
    bool included = false;
    return keyOf(tags_[order - 1], table_, key, included);
}

} // namespace xbase

namespace xbase
{

// ---------------------------------------------------------------------------
// The damage check

Status Workarea::checkOrders(std::vector<std::string> &problems)
{
    problems.clear();
    if (!table_.isOpen())
        return Status::error(ErrorCode::InvalidArgument, "No table is open");
    if (tags_.empty())
        return {};
    Status s = table_.commit();
    if (s && table_.journal().holdsWrites())
        s = table_.sync(); // the records are read from the file itself
    if (s)
        s = beginReadRun();
    if (!s)
        return s;
    struct EndRun {
        Workarea &wa;
        ~EndRun() { wa.endReadRun(); }
    } endRun{*this};
    s = table_.refreshRecordCount();
    if (!s)
        return s;
    std::vector<Tag *> all;
    for (auto &t : tags_)
        all.push_back(&t);
    // A record another station or program holds locked may be in the
    // middle of being written, its keys with it.
    const auto inProgress = table_.lockedElsewhereNow();
    return compareOrders(all, table_.recordCount(), inProgress, inProgress, problems);
}

// Each of `all` against the first `count` records of the table. A record
// `mayLack` names may be missing from an order; one `inProgress` names may
// also be listed under another key than its own. `missing` (when given)
// receives, order by order, the keys missing of records `mayLack` names and
// `inProgress` does not, in record order: those to add. With `stale`, the
// entries of a record `settled` names (and `inProgress` does not) other than
// one under its own key are no damage: they go to `stale`, order by order,
// to take out, and the record counts as missing where its own key is not
// listed.
Status Workarea::compareOrders(const std::vector<Tag *> &all, uint32_t count,
                               const CdxFile::RecordTest &mayLack,
                               const CdxFile::RecordTest &inProgress,
                               std::vector<std::string> &problems,
                               std::vector<CdxKeyBuffer> *missing,
                               const CdxFile::RecordTest &settled, std::vector<CdxKeyBuffer> *stale)
{
    // What every order should hold, from one pass over the table: the keys
    // of the records it takes in, in record order.
    std::vector<CdxKeyBuffer> wanted;
    Status s = buildKeys(all, wanted, table_.fileDescriptor(), count);
    if (!s)
        return s;
    for (std::vector<CdxKeyBuffer> *list : {missing, stale}) {
        if (!list)
            continue;
        list->clear();
        for (const Tag *t : all)
            list->emplace_back(t->keyLength);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const Tag &t = *all[i];
        const CdxTagInfo &info = t.file->tagInfo(t.tagNumber);
        const CdxKeyBuffer &keys = wanted[i];
        const size_t K = t.keyLength;
        auto problem = [&](const std::string &what) {
            problems.push_back("Order " + info.name + " of index file " + t.file->path() + " " +
                               what);
        };
        // Record number -> its entry in `keys` (+1; 0: not in the order).
        std::vector<uint32_t> slot(size_t(count) + 1, 0);
        for (size_t k = 0; k < keys.size(); ++k)
            slot[keys.recnos[k]] = uint32_t(k + 1);
        std::vector<bool> seen(size_t(count) + 1, false);
        std::vector<std::string> indexKeys; // unique orders: the keys listed
        CdxCursor c(*t.file, t.tagNumber);
        s = c.first();
        std::string prevKey;
        uint32_t prevRecno = 0;
        size_t entries = 0;
        bool bad = false;
        while (s && c.valid() && !bad) {
            const uint32_t r = c.recno();
            const std::string_view key = c.key();
            ++entries;
            // An entry of a settled record: its own key, met the first time,
            // stands; any other is to go.
            const bool mending = stale && settled && r != 0 && settled(r) && !inProgress(r);
            bool own = false;
            if (mending) {
                own = r <= count && slot[r] != 0 && !seen[r] &&
                      std::memcmp(keys.keys.data() + (slot[r] - 1) * K, key.data(), K) == 0;
                if (!own)
                    (*stale)[i].add(key, r);
            }
            if (mending && r > count) {
                // past the count: nothing to compare it with
            } else if (r == 0 || r > count) {
                problem("lists record " + std::to_string(r) + " of a table of " +
                        std::to_string(count) + " records");
                bad = true;
            } else if (seen[r] && !info.unique && !mending) {
                problem("lists record " + std::to_string(r) + " twice");
                bad = true;
            } else if (entries > 1) {
                // Walking shows the keys ascending, or descending on a
                // DESCENDING order; entries of equal keys by record number.
                const int cmp = std::string_view(prevKey).compare(key);
                const bool ascending = cmp < 0 || (cmp == 0 && prevRecno < r);
                if (ascending == info.descending || (info.unique && cmp == 0)) {
                    problem("is out of order at record " + std::to_string(r));
                    bad = true;
                }
            }
            if (!bad && !inProgress(r) && !mending) {
                if (slot[r] == 0) {
                    problem("lists record " + std::to_string(r) + ", which it should not hold");
                    bad = true;
                } else if (std::memcmp(keys.keys.data() + (slot[r] - 1) * K, key.data(), K) != 0) {
                    problem("holds a key for record " + std::to_string(r) +
                            " that is not the record's key");
                    bad = true;
                }
            }
            if (r <= count && (!mending || own))
                seen[r] = true;
            prevKey.assign(key);
            prevRecno = r;
            if (info.unique && (!mending || own))
                indexKeys.emplace_back(key);
            if (!bad)
                s = c.next();
        }
        if (!s) {
            problem("cannot be read: " + s.text());
            s = {};
            continue;
        }
        if (bad)
            continue;
        // A key missing of a record `mayLack` names: one to add, unless
        // another station is still writing the record.
        auto lacks = [&](size_t k) {
            const uint32_t r = keys.recnos[k];
            if (!mayLack(r))
                return false;
            if (missing && !inProgress(r))
                (*missing)[i].add(std::string_view(keys.keys.data() + k * K, K), r);
            return true;
        };
        if (!info.unique) {
            for (size_t k = 0; k < keys.size(); ++k)
                if (!seen[keys.recnos[k]] && !lacks(k)) {
                    problem("is missing record " + std::to_string(keys.recnos[k]));
                    break;
                }
            continue;
        }
        // A unique order lists each key once: every record's key is there
        // (the first record of a key missing is the one to add).
        std::sort(indexKeys.begin(), indexKeys.end());
        std::unordered_set<std::string> added;
        for (size_t k = 0; k < keys.size(); ++k) {
            std::string key(keys.keys.data() + k * K, K);
            if (std::binary_search(indexKeys.begin(), indexKeys.end(), key) || added.count(key))
                continue;
            if (!lacks(k)) {
                problem("is missing the key of record " + std::to_string(keys.recnos[k]));
                break;
            }
            added.insert(std::move(key));
        }
    }
    return {};
}

namespace
{
std::string withoutExtension(std::string path)
{
    const size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.resize(dot);
    return path;
}

bool structuralIndexOf(const std::string &tablePath, std::string &index)
{
    return findFileCaseFree(withoutExtension(tablePath) + ".cdx", index);
}
} // namespace

Status removeIndexFile(const std::string &indexPath)
{
    Status s = removeFile(indexPath);
    if (!s)
        return s;
    std::string table, structural;
    if (!findFileCaseFree(withoutExtension(indexPath) + ".dbf", table) ||
        structuralIndexOf(table, structural))
        return {};
    Table t;
    if (t.open(table))
        (void)t.markStructuralIndex(false);
    (void)t.close();
    return {};
}

Status rebuildTableIndexes(const std::string &tablePath)
{
    // A journal too damaged to read is kept aside: the index is built from
    // the table as its files hold it.
    Workarea wa;
    Status s = wa.open(tablePath, {true, false, true}, false);
    if (!s)
        return s;
    std::string index;
    if (structuralIndexOf(tablePath, index)) {
        s = wa.openIndex(index, false);
        if (s)
            s = wa.reindex();
    }
    Status c = wa.close();
    return s ? c : s;
}

Status checkTableIndexes(const std::string &tablePath, std::vector<std::string> &problems)
{
    problems.clear();
    // Shared: the index is read under its lock and the count with it, so
    // that what other stations and programs still append is seen as theirs.
    Workarea wa;
    Status s = wa.open(tablePath, {false, true}, false);
    std::string index;
    // A journal that keeps the table refused (damaged, or holding a change
    // a program that stopped left unfinished) is damage the index rebuild
    // deals with.
    if (s.code() == ErrorCode::Corrupt && fileExists(Journal::pathFor(tablePath))) {
        problems.push_back(s.text());
        return {};
    }
    if (!s)
        return s;
    if (!structuralIndexOf(tablePath, index))
        return wa.close();
    wa.thoroughCheck_ = true;
    s = wa.openIndex(index);
    // An order whose expression no longer compiles is damage as much as a
    // broken tree.
    if (s.code() == ErrorCode::Corrupt || s.code() == ErrorCode::Expression) {
        problems.push_back(s.text());
        return wa.close();
    }
    for (size_t i = 0; s && i < wa.files_.size(); ++i) {
        Status k = wa.files_[i]->beginRead();
        if (k)
            k = wa.table_.refreshRecordCount();
        if (k)
            k = wa.files_[i]->checkKeys(wa.table_.recordCount(), [&wa](uint32_t recno) {
                return wa.table_.lockedElsewhere(recno);
            });
        wa.files_[i]->endRead();
        if (k.code() == ErrorCode::Corrupt) {
            problems.push_back(k.text());
            return wa.close();
        }
        s = k;
    }
    if (s)
        s = wa.checkOrders(problems);
    Status c = wa.close();
    return s ? c : s;
}

} // namespace xbase

namespace
{
class NoIndexRepairObserver : public xbase::IndexRepairObserver
{
  public:
    xbase::Status keysAdded(xbase::CdxFile &) override { return {}; }
};
} // namespace

template <> xbase::IndexRepairObserver &defaultService<xbase::IndexRepairObserver>()
{
    static NoIndexRepairObserver none;
    return none;
}
