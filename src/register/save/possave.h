#pragma once
// Saving a sale: the pending-sale file that makes the save recoverable, the
// working values of one save, and the points at which a test can stop it.
//
// Before the save changes any table it writes the sale (number, date, staff,
// rows, payment, totals, client, card references) to a pending-sale file of
// the station in the data folder and makes that file durable; when a receipt
// is printed before the save, the file is written before the receipt. Every
// step of the save then marks itself in the file: "START step" just before
// it writes, "DONE step" once its write is made. A step that writes one
// record of a table makes its DONE mark part of that record's unit (the
// table's journal puts both back, or neither, when a process stops half way;
// the file names the table first, so that reading the file puts back such a
// unit before its marks are read). A step writing a file of its own notes
// beforehand what the file holds once written, so that it can tell whether
// its write landed. A step stopped before its DONE mark therefore wrote
// nothing, or tells so itself, and runs again when the sale is finished;
// only a step that cannot tell (a call to a card service, started "once")
// is listed for checking and never run again. The file is removed after the
// last step and the final sync of the sale's tables. A save that stops half
// way leaves the file behind; when the register opens it reports the sale
// with its steps and can finish it.
//
// Step names (one mark each; a row number n is 1-based in the line list):
//   "BACKORDER n"        the back-order record of row n
//   "ITEM n"             the inventory record of row n's item; "ITEM n.k"
//                        the k-th kit component processed for it (k from 1);
//                        "ITEM n MATRIX", "ITEM n SERIAL", "ITEM n GIFT" the
//                        item's matrix memo, serial memo and gift-card call
//   "LOG n"              the sales-log record of row n (its value: the
//                        record number written); "LOG DEPOSIT" a layaway's
//   "WEBORDER"           the web order the sale was filled from
//   "STAFF"              the staff member's sales
//   "DRAWER DAY"         the automatic end of day's new drawer record, and
//   "DRAWER CURRENCY"    its foreign-currency amounts back to 0
//   "DRAWER"             the drawer-totals posting
//   "CLIENT COUNTER"     the customer number the client is given (its value)
//   "CLIENT"             the client's purchase history and record updates
//   "ACCOUNT"            the client's account number
//   "DOCUMENT"           the invoice, quote or layaway record
//   "POINTS"             the client's reward points
//   "CURRENCY"           the station's foreign-currency takings
// beginSaveStep/endSaveStep of POS take any name.
//
// The marks are plain writes: they survive a killed process at once, but
// reach the disk only with the table writes at the end of the save. So that
// a power cut cannot leave a table written without its mark, the steps go in
// phases ("ROWS" for the back orders and items, "LOG" for the sales-log
// records and the web order, each other step a phase of its own by its first
// word) and the first step of a phase makes the file durable with a "PHASE"
// mark before it writes. A file written before the computer last started
// (its boot identity differs) no longer trusts its marks: every step of a
// phase begun that is not marked done is listed for checking, not run. A
// file marked "SYNCED" holds a sale that is wholly recorded.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "common/registervalues.h"
#include "register/save/salepostings.h"
#include "xbase/file.h"
#include "xbase/service.h"

namespace xbase
{
class Table;
}

// The sale as the pending-sale file keeps it: everything the steps read that
// the register clears afterwards.
struct PendingSaleData {
    QString station;
    QString bootId; // the computer's boot identity when the sale was saved
    double saleNumber = 0;
    QDate saleDate;
    QString staff; // CurrentStaff, as the save fixed it
    int accessLevel = 0;
    QStringList rows; // the line list, one row per entry
    QString clientBox;
    quint32 clientRecord = 0; // the record OCLIENT stood on, 0 for none
    QString clientNumber;     // that client's CUSTNO when the sale was saved
    // The payment.
    QString saleTender;
    QString splitTender;
    double splitAmount = 0;
    double totalTendered = 0;
    double saleTotal = 0;
    bool splitOnly = false;
    bool saleRounded = false;
    QString foreignCurrency;
    double saleCurrencyAmount = 0;
    double exchangeRate = 0;
    bool changeInForeign = false;
    QString changeText;
    bool dpUseNow = false;
    // The totals.
    double saleSubtotal = 0;
    double saleTaxTotal = 0;
    double preTaxTotal = 0;
    double cashDiscount = 0;
    double charge = 0;
    double tax1 = 0;
    double tax2 = 0;
    bool tax1On = false;
    bool tax2On = false;
    bool chargeOn = false;
    QString tax1Name;
    QString tax2Name;
    bool mayDiscount = false;
    double discountPercent = 0;
    // Card references: only the five the sales log keeps, never a card number.
    bool cardApproved = false;
    bool useMps = false;
    bool useTransNet = false;
    QList<CardDataRow> cardReferences;
    // A sale taken over from a web order.
    bool webOrder = false;
    qint64 doneWebOrder = 0;
    QString ordersFile;
    // Values other steps keep for themselves, by name (written and read back
    // as text).
    QMap<QString, QString> extra;
};

// The pending-sale file of one sale of one station.
class PendingSale
{
  public:
    enum class StepState { Due, Done, Uncertain };

    // The file of `station`'s sale `number`: data folder + "PENDING" +
    // station + "-" + number + ".SAV".
    static QString fileFor(const QString &station, double number);
    // The pending-sale files of `station` in the data folder, by sale number.
    static QStringList filesOf(const QString &station);
    // Removes what is left of `station`'s pending-sale files stopped while
    // they were written (the new file beside each, never renamed into place:
    // its sale was never begun).
    static void removeUnfinishedFilesOf(const QString &station);

    PendingSale();
    ~PendingSale();
    PendingSale(const PendingSale &) = delete;
    PendingSale &operator=(const PendingSale &) = delete;

    // Writes a new file for the sale and makes it durable; false (with the
    // reason in `error`) when it cannot be written: the sale must then not
    // be saved.
    bool create(const PendingSaleData &data, QString *error = nullptr);
    // Puts `data` in place of the sale the file holds (the same station and
    // number) while no step has marked it, by the same durable renaming:
    // the file holds the one sale or the other throughout.
    bool rewrite(const PendingSaleData &data, QString *error = nullptr);
    // Reads a file left by an earlier save; false when it is not one.
    bool load(const QString &file);

    const PendingSaleData &data() const { return data_; }

    StepState state(const QString &step) const;
    // The value a step gave with its DONE mark (empty when none).
    QString doneValue(const QString &step) const { return doneValues_.value(step); }
    // Marks: appended to the file at once (they survive the process). A
    // step started `once` cannot tell afterwards whether it wrote: stopped
    // before its DONE mark it is uncertain; any other such step is due.
    bool start(const QString &step, bool once = false);
    bool done(const QString &step, const QString &value = {});
    // The DONE mark of `step` becomes part of the next unit `table` makes
    // (a record written or appended), its value asked of `value` then: the
    // record and the mark reach their files together or not at all.
    bool markInUnit(xbase::Table &table, const QString &step, std::function<QString()> value = {});
    // As markInUnit, and the line `line` gives then is appended to the text
    // file `alongside` in the same unit (a last line the process stopped in
    // the middle of is ended first): record, mark and line reach their files
    // together or not at all.
    bool markInUnit(xbase::Table &table, const QString &step, const QString &alongside,
                    std::function<QByteArray()> line);
    // Whether the mark of `step` has gone in with a unit (kept until the
    // mark is settled).
    bool unitMarkMade(const QString &step) const;
    // Whether the mark of `step` went in with a unit; a mark still waiting
    // for one is withdrawn.
    bool settleUnitMark(const QString &step);
    // What a step that writes a file of its own expects the file to hold
    // once written (a digest), noted before it writes.
    bool expect(const QString &step, const QString &value);
    QString expected(const QString &step) const { return expected_.value(step); }
    // The phase a step belongs to, and whether it has begun.
    static QString phaseOf(const QString &step);
    bool phaseBegun(const QString &phase) const { return phases_.contains(phase); }
    // Marks the phase begun and makes the file durable with everything
    // marked so far.
    bool beginPhase(const QString &phase);
    // The sale's tables are durable: the file says so (durably) before it is
    // removed.
    bool synced();
    bool isSynced() const { return synced_; }
    // True when the computer has started again since the file was written:
    // marks after its last durable point may be lost.
    bool restarted() const { return restarted_; }
    // The computer's boot identity (empty when it cannot be read).
    static QString currentBootId();
    // Steps in the order they were marked.
    QStringList doneSteps() const;
    QStringList uncertainSteps() const;
    // After a restart: the steps marked started, and each phase begun whose
    // steps not marked done are to be checked.
    QStringList stepsToCheckAfterRestart() const;
    // Removes the file (after the sale's final sync).
    bool remove();

  private:
    class UnitMark;

    bool appendLine(const QString &line);
    bool write(const PendingSaleData &data, QString *error);
    bool openForMarks();
    // Forgets every mark and phase, read or written.
    void clearMarks();
    // Reads the marks of the file's text; false when it is not a pending
    // sale. `tables` receives the tables whose units carry marks.
    bool parse(const QByteArray &all, QStringList *tables);
    void noteDone(const QString &step, const QString &value);
    // A DONE mark's line, its line end included.
    static QString doneLine(const QString &step, const QString &value);

    PendingSaleData data_;
    QString file_;
    QStringList order_; // steps in marking order
    QMap<QString, QString> doneValues_;
    QMap<QString, bool> started_;
    QMap<QString, bool> doneSet_;
    QMap<QString, bool> once_;
    QMap<QString, QString> expected_;
    std::map<QString, std::unique_ptr<UnitMark>> unitMarks_; // waiting for or in a unit
    xbase::File unitFile_;     // the file as the tables' units write to it
    QStringList phases_;       // begun, by the file and by this run
    QStringList loadedPhases_; // begun when the file was read
    bool synced_ = false;
    bool restarted_ = false;
    int fd_ = -1;
};

// The drawer amounts of one sale, gathered while the save reads it.
struct SaleDrawerAmounts {
    double net = 0;
    double charge = 0;
    double tax1 = 0;
    double tax2 = 0;
    double noTax = 0;
    double noTax1 = 0;
    double noTax2 = 0;
    double payOut = 0;
    double payIn = 0;
    double credits = 0;
    double bottleReturn = 0;
    double layawayPaid = 0;
    double layaway = 0;
    std::array<double, 9> slot{}; // payment slots 1 to 9
};

// The working values of one save of the register window.
struct SaleSave {
    // Null while nothing is recorded as pending (the void of the sale on
    // screen, the register-sales import).
    PendingSale *pending = nullptr;
    bool resuming = false; // finishing a sale an earlier save left pending
    bool quote = false;
    bool account = false;
    bool layaway = false;
    QString staffName; // CurrentStaff trimmed, "NO NAME" when empty
    SaleDrawerAmounts drawer;
    double staffSales = 0;        // line totals counted for the staff member's sales
    bool recurringCharge = false; // a row of the sale has "A" in column 73
    int currentRow = 0;           // the row the row loop is at (1-based)
    QStringList uncertain;        // steps listed for checking, not run again
    QStringList owed;             // what the steps that could not write left unwritten
    // What the save wrote, kept beside the sales log for a void of the sale:
    // each stock row's inventory update by its row (1-based), the drawer
    // posting and the logged lines.
    QMap<int, PostedStock> stockByRow;
    SalePosting posting;
};

// Where a save can be stopped: told each point as the save passes it
// ("before STEP" before a step's first write, "after STEP" after its write
// and before its DONE mark, or after both when the mark went in with the
// write). The default does nothing; tests throw from it to
// stop a save half way, as a killed process would.
class SaveCheckpoints
{
  public:
    virtual ~SaveCheckpoints() = default;
    virtual void reached(const QString &point) = 0;
};
template <> SaveCheckpoints &defaultService<SaveCheckpoints>();
