#pragma once
// A work area: one open table with its open index files and the order it is
// walked in. Every change made through the table keeps every open order
// current; navigation follows the selected order, hides deleted records when
// asked to and applies an optional filter expression.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/cdx.h"
#include "xbase/dbf.h"
#include "xbase/expr.h"

namespace xbase
{

struct OrderInfo {
    std::string tag; // as stored in the index file (at most ten characters)
    std::string keyExpr;
    std::string forExpr;
    std::string indexPath; // the index file holding the order
    uint16_t keyLength = 0;
    char keyType = 'C';
};

class Workarea : private TableChangeHandler
{
  public:
    Workarea();
    ~Workarea() override;
    Workarea(const Workarea &) = delete;
    Workarea &operator=(const Workarea &) = delete;

    // Opens the table; with `openStructuralIndex` the index file of the same
    // base name (".CDX", found case-free) is opened with it when it exists.
    // The structural index leaves the table in record-number order.
    //
    // Opening the structural index, a writable opener settles the records
    // a stopped program left past the header's count
    // (Table::beginSettlingCount) once the index is found sound: blank ones
    // at the end are cut off, the others are counted and, before their keys
    // reach the index, checked with it (openIndex); noted in
    // finishedAppends. A record past the count that cannot be one, or an
    // index refused, leaves the files as they were.
    //
    // A unit a program that stopped left unfinished is settled by the open
    // (Table::open) and made final only once the structural index has made
    // the records it wrote whole and checked them (openIndex); a refused
    // open leaves it to the next opener.
    Status open(const std::string &path, OpenOptions options = {}, bool openStructuralIndex = true);
    // A unit left unfinished by a program that stopped that the table's
    // close found (and left: Table::leftUnfinishedAtClose) is settled, when
    // this opener may write, by opening the table again; its failure is
    // the close's.
    Status close();
    bool isOpen() const;
    Table &table() { return table_; }
    const Table &table() const { return table_; }

    // Index files and orders. Orders are numbered from 1 over all open index
    // files, in the order the files were opened and the tags were created;
    // 0 is record-number order.
    //
    // Creates the order `tag` on `keyExpr` (and an optional FOR condition) in
    // the index file `indexPath`, built from every record of the table. With
    // `newFile` the index file is made afresh (an existing one is replaced);
    // otherwise the order is added to the file, replacing an order of the
    // same name. The new order becomes the current one.
    Status createOrder(const std::string &indexPath, const std::string &tag,
                       const std::string &keyExpr, const std::string &forExpr = {},
                       bool newFile = false);
    struct OrderSpec {
        std::string tag;
        std::string keyExpr;
        std::string forExpr;
    };
    // Creates several orders in one index file with one pass over the table;
    // the first of them becomes the current order.
    Status createOrders(const std::string &indexPath, const std::vector<OrderSpec> &specs,
                        bool newFile = false);
    // Opens an existing index file with the table. When no order is current,
    // the file's first order becomes current (also when the file is already
    // open, as the structural index is). The file is made sure of first
    // (CdxFile::attach): its trees are checked whole against the table
    // (CdxFile::checkStructure) only when it was not closed cleanly at the
    // table's record count and no other opener holds it, or when opening
    // the table undid a unit left unfinished; a clean open reads its
    // headers, its tag directory and each tag's root. Without `check` a
    // damaged file is taken as it is, to be rebuilt.
    //
    // Records counted without their keys in some orders or all that nobody
    // holds locked (appends programs stopped in the middle of), however many
    // and wherever they lie in the table, are no damage when the orders
    // compared with the table lack those keys and nothing else (the check
    // runs under the index lock). An opener that may write adds the missing
    // keys, checks the file whole again and notes the repair in
    // finishedAppends; a reader writes nothing and walks and seeks the
    // orders without those records until a writer has added their keys.
    // Anything else found, before the repair or after it, refuses the file
    // with nothing of the repair written.
    //
    // When opening the table settled a unit a program that stopped left
    // unfinished (Table::settledRecords), the records it wrote are made
    // whole in every order of the file as well: put back whole, each is
    // sought under its own key; put back in part or its journal set aside,
    // the orders are compared with the table and an entry of such a record
    // under another key than its own (the one it had before the unit, or a
    // second one) is taken out and its own key added, in the same repair. A
    // refusal then names those records and the index rebuild.
    Status openIndex(const std::string &indexPath, bool check = true);
    // One text per repair of what stopped programs left that opening the
    // table and its index files made (what the store's log records): the
    // records past the header's count, and per index file the records
    // whose keys were added, and those whose orders were made whole, with
    // their counts.
    const std::vector<std::string> &finishedAppends() const { return finishedAppends_; }
    Status closeIndexes();
    // Rebuilds every order of every open index file from the table.
    Status reindex();
    int orderCount() const;
    OrderInfo orderInfo(int order) const;
    // 1-based number of the order named `tag` (case-free; a name over ten
    // characters is found through its first ten); 0 when there is none.
    int findOrder(std::string_view tag) const;
    Status setOrder(int order);
    Status setOrder(std::string_view tag);
    int order() const { return order_; }

    // Navigation in the current order.
    Status goTop();
    Status goBottom();
    Status goTo(uint32_t recno);
    Status skip(int64_t n = 1);
    // A run of moves and seeks with no change in between: in shared mode
    // the index files are locked and brought up to date once for the run
    // rather than on every move, and the table's records are read a block
    // at a time. Brackets nest; end each one begun, and write nothing
    // inside.
    Status beginReadRun();
    void endReadRun();
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    uint32_t recno() const { return table_.recno(); }
    void setShowDeleted(bool show);
    bool showDeleted() const { return table_.showDeleted(); }
    // A filter over the table's fields; records for which it is false are
    // passed over by goTop, goBottom, skip and seek.
    Status setFilter(std::string_view expression);
    // A filter compiled into the program, over the table standing on the
    // record to test; it passes records over as an expression filter does
    // and replaces any filter set before (its text is empty).
    using RecordPredicate = std::function<bool(const Table &)>;
    void setFilter(RecordPredicate predicate);
    void clearFilter();
    bool hasFilter() const { return filter_.valid() || bool(predicate_); }
    const std::string &filterText() const;

    // Seeks `key` in the current order. A Character key may be shorter than
    // the order's key: it then matches every key that begins with it. On a
    // match the first matching record is current and `found` is true. Without
    // one the table is at end of file, or with `soft` on the first record
    // whose key is greater.
    Status seek(const Value &key, bool soft, bool &found);
    // As seek, but positions on the last record that matches.
    Status seekLast(const Value &key, bool &found);

    // The current record's place in the current order, from 0 (its first
    // record) to 1 (its last), estimated from the index pages on the way to
    // its key (CdxCursor::position), so that it costs the same wherever the
    // record lies; in record-number order the record number's place in the
    // table. Records the filter or the deleted switch hides count as if
    // shown. At end of file 1.
    Status relativePosition(double &position);
    // Goes to the record at about `position` of the current order by the
    // same estimate, or to the nearest visible record after it (the last
    // visible one when none follows).
    Status goToRelativePosition(double position);

    // Changes (the table's own field writes are kept in the indexes too).
    Status appendBlank();
    // Many new records as one unit (Table::appendRecords).
    Status appendRecords(const std::vector<Table::FieldValues> &records);
    Status deleteRecord();
    Status recall();
    Status commit();
    // Makes every change committed so far durable (table, memo and index
    // files, then the journal), for the end of a unit of work such as a
    // sale. It waits for the disk.
    Status sync();
    Status pack();
    Status zap();

    // The damage check of the open orders: every order lists each record it
    // takes in exactly once (within the table's count), in key order, under
    // the key the record gives now; a record another station or program
    // holds locked is in progress and passed over. What is wrong goes to
    // `problems`, at most one text per order. Reads the whole table and
    // every index file.
    Status checkOrders(std::vector<std::string> &problems);

    // The encoded key of the current record in `order`, as the index holds it.
    Status currentKey(int order, std::string &key) const;
    // The bytes to seek for `key` in `order` (the encoding the order uses).
    Status seekBytes(int order, const Value &key, std::string &bytes) const;

  private:
    struct Tag {
        CdxFile *file = nullptr;
        int tagNumber = 0;
        Expression key;
        Expression condition; // valid only when the order has a FOR condition
        uint16_t keyLength = 0;
        char keyType = 'C';
        std::string oldKey;
        bool oldIncluded = false;
    };

    Status beforeRecordChange(Table &table) override;
    Status beforeRecordWrite(Table &table) override;
    Status afterAppend(Table &table, bool counted) override;
    void unitEnded(Table &table, bool made, bool appended) override;

    Status attachTags(CdxFile *file, int firstTag);
    Status compileTag(Tag &tag, const CdxTagInfo &info) const;
    Status prepareTag(Tag &tag, CdxTagInfo &info, const OrderSpec &spec);
    Status keyOf(const Tag &tag, const RecordSource &record, std::string &key,
                 bool &included) const;
    Status buildIndexesFor(Table &table, const File &fresh, uint32_t count,
                           std::vector<std::pair<std::string, std::string>> &moves) override;
    Status indexFilesReplaced(Table &table) override;
    Status settleLeftChange(Table &table) override;
    Status closeImpl(bool settleLeft);
    // Opens the table at `path` to write, shared, and closes it: a unit left
    // unfinished by a program that stopped is settled as an opener settles
    // it, and what the open repaired is noted here too.
    Status settleByOpening(const std::string &path);
    // The keys of the first `count` records of the table file `fd` for
    // every tag of `tags`, in record order. With `spill`, they are held
    // within the build's memory (CdxBuildMemory): the rest went there in
    // sorted runs.
    Status buildKeys(const std::vector<Tag *> &tags, std::vector<CdxKeyBuffer> &buffers, int fd,
                     uint32_t count, CdxSpill *spill = nullptr);
    Status scanKeys(const std::vector<Tag *> &tags, int fd, uint32_t first, size_t n,
                    const std::vector<char *> &keys, const std::vector<uint32_t *> &recnos,
                    std::vector<size_t> &made);
    Status buildIndexFiles(const std::vector<CdxFile *> &files, int fd, uint32_t count,
                           std::vector<std::pair<std::string, std::string>> &moves);
    Status reopenIndexFiles(const std::vector<CdxFile *> &files);
    // `again`: a repair found the commit lock busy; nothing was written.
    Status checkIndexFile(CdxFile &file, bool whole, bool &again);
    Status compareOrders(const std::vector<Tag *> &all, uint32_t count,
                         const CdxFile::RecordTest &mayLack, const CdxFile::RecordTest &inProgress,
                         std::vector<std::string> &problems,
                         std::vector<CdxKeyBuffer> *missing = nullptr,
                         const CdxFile::RecordTest &settled = {},
                         std::vector<CdxKeyBuffer> *stale = nullptr);
    // Whether each of `records` that the table counts is listed in each of
    // `orders` (that takes it in) under its own key; `held` false as well
    // for more records than a seek of each is worth.
    Status ownKeysHeld(const std::vector<Tag *> &orders, const std::vector<uint32_t> &records,
                       bool &held);
    Status withSettledNote(const Status &s) const;
    Status countNow(uint32_t &records);
    Status attachBuilt(CdxFile &file);
    Status detachIndexFiles();
    CdxFile *findOpenFile(const std::string &path) const;
    Status requireWholeTable(const char *what) const;
    Status noteStructuralIndex(const std::string &indexPath);

    bool visible();
    Status settle(int direction);
    Status positionFromCursor(int direction);
    Status syncCursor(bool &onEntry);
    Status setEof();
    Status prepareSeek(const Value &key, std::string &bytes);
    Status naturalSkip(int64_t n);

    Table table_;
    std::vector<std::unique_ptr<CdxFile>> files_;
    std::vector<Tag> tags_;
    int order_ = 0;
    CdxCursor cursor_;
    bool cursorSynced_ = false;
    bool bof_ = false;
    bool eof_ = false;
    Expression filter_;
    RecordPredicate predicate_;
    uint32_t capturedRecno_ = 0;
    // The damage check: index files are checked whole, keys and all.
    bool thoroughCheck_ = false;
    std::vector<std::string> finishedAppends_;

    friend Status checkTableIndexes(const std::string &tablePath,
                                    std::vector<std::string> &problems);
};

// Told when opening a table has added the keys records lacked to an index
// file, before the file is checked whole again and before any of it is
// written (a test spoils the repair here and sees it refused, the files as
// they were). An error refuses the file. A service (xbase/service.h); the
// default does nothing.
class IndexRepairObserver
{
  public:
    virtual ~IndexRepairObserver() = default;
    virtual Status keysAdded(CdxFile &file) = 0;
};

// The damage check of a table's structural index (the ".CDX" of the same
// base name, when there is one): opens the table shared for reading (what
// other stations and programs are still appending, records they hold
// locked, is theirs, not damage) and checks the index whole: its tag directory and the expressions
// of its orders, its structure (CdxFile::checkStructure), every interior page's keys against its
// children's (CdxFile::checkKeys), and then every order (Workarea::checkOrders). What is wrong goes
// to `problems`; the status tells whether the check could be made.
Status checkTableIndexes(const std::string &tablePath, std::vector<std::string> &problems);
// Erases the index file `indexPath`. When it was the structural index of the
// table beside it (same base name, ".DBF"), that table's header says it has
// none any more; best effort: a table that cannot be opened keeps its flag.
Status removeIndexFile(const std::string &indexPath);
// Rebuilds every order of a table's structural index from the table, as its
// tag directory describes them (for an index the check found damaged).
Status rebuildTableIndexes(const std::string &tablePath);

} // namespace xbase
