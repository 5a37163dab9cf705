#pragma once
// The one reading and writing of the item memos and of the weekly sales
// field, for every part of the program that touches them (the inventory
// window's pages and dialogs, the register's sale update and pickers):
//  - KIT, the kit's components: "|" + "code,description,quantity|" per part;
//  - SUPLIST, the suppliers: "|" + "name,reorder number,cost,min order|" per
//    supplier, the preferred supplier first;
//  - SERNO, the serial numbers: "|" + "serial,date sold or IN STOCK,date
//    received|" per unit (the register writes the entries joined by "|");
//  - MATRIX, the variants: a heading row of three headings (with or without
//    a fourth, empty cell), then "dim1,dim2,dim3,quantity" per variant, the
//    rows joined by "|", never a "|" at the end;
//  - WEEKLY, 53 weekly quantities with two decimals joined by ",".
// Readers split at "|", then at ",", trim every part, and accept a memo with
// or without the "|" at its ends. A part that does not give the expected
// number of values is no entry; the readers hand such parts back in
// `malformed` so that an editor can say so and write them back unchanged
// instead of dropping them. Pure functions: no table, no message.
#include <QList>
#include <QString>
#include <QStringList>

// The entries of a "|"-separated memo of ","-separated values.
struct MemoEntries {
    QList<QStringList> entries; // each exactly as many trimmed values as asked for
    QStringList malformed;      // the trimmed non-empty parts that gave another number
};

// Splits `memo` into entries of exactly `values` values each.
MemoEntries readMemoEntries(const QString &memo, int values);
// "|" + each entry's values, trimmed and joined by ",", + "|" after each
// entry, then each kept malformed part + "|"; the empty text when the result
// is shorter than `minimumLength`.
QString writeMemoEntries(const QList<QStringList> &entries, const QStringList &malformed,
                         int minimumLength);
// A value fit for a memo cell: trimmed, every "," and "|" turned into a blank.
QString memoCell(const QString &value);

// --- KitMemo --------------------------------------------------------------
constexpr int kKitValues = 3; // code, description, quantity
MemoEntries readKitMemo(const QString &memo);
// The whole memo; empty when shorter than 7 characters.
QString writeKitMemo(const QList<QStringList> &components, const QStringList &malformed = {});
// A kit quantity as the memo holds it: two decimals, no blanks.
QString kitQuantityText(double quantity);

// --- SupplierListMemo -----------------------------------------------------
constexpr int kSupplierValues = 4; // name, reorder number, cost, minimum order
MemoEntries readSupplierListMemo(const QString &memo);
// The whole memo; empty when shorter than 8 characters.
QString writeSupplierListMemo(const QList<QStringList> &suppliers,
                              const QStringList &malformed = {});
// One entry as the entry dialog returns it: name + "," + reorder number +
// "," + cost with three decimals + "," + minimum order with two decimals.
QString supplierEntryText(const QString &name, const QString &reorderNumber, double cost,
                          double minimumOrder);

// --- SerialNumberMemo -----------------------------------------------------
constexpr int kSerialValues = 3; // serial number, date sold or IN STOCK, date received
inline constexpr const char *kInStock = "IN STOCK";
MemoEntries readSerialNumberMemo(const QString &memo);
// The inventory page's form, "|" at both ends; empty when shorter than 5.
QString writeSerialNumberMemo(const QList<QStringList> &units, const QStringList &malformed = {});
// The number of units whose date sold is "IN STOCK".
int serialUnitsInStock(const QList<QStringList> &units);
// The register's sale of `serial` (compared trimmed, in capitals): its date
// sold becomes `dateSold`; a serial not listed is appended with
// `emptyDateText` as its date received. Entries joined by "|" without "|" at
// the ends; malformed parts are kept after the entries.
QString sellSerialNumber(const QString &memo, const QString &serial, const QString &dateSold,
                         const QString &emptyDateText);
// The list the inventory page stores when the memo may have changed since the
// page read it: `edited` is the page's list, `read` the memo as the page read
// it, `stored` the memo as it stands now. The page's adds, edits and deletes
// are applied to the stored memo's units, so a unit another station sold in
// between (its date sold changed in `stored`, the page leaving it as read)
// stays sold, and a unit the register appended stays listed.
QList<QStringList> mergeSerialNumbers(const QList<QStringList> &edited, const QString &read,
                                      const QString &stored);

// --- MatrixMemo -----------------------------------------------------------
struct MatrixMemo {
    QStringList headings;    // three headings as stored ("-" for none)
    QList<QStringList> rows; // variants, each exactly four texts
    QStringList malformed;   // parts that did not give 3 (heading) or 4 values
    bool hasHeadings = false;
};
// Reads both heading forms; a text ending in "|" reads as without it. A
// variant row of fewer than four values is padded with empty texts and one of
// more is cut to four (each reported in `malformed`), so that a variant keeps
// its place.
MatrixMemo readMatrixMemo(const QString &memo);
// The headings (each trimmed; "-" for an empty one when `dashEmpty`) joined
// by ",", then "," when `trailingComma` (the inventory page's form), then a
// "|" and the rows, each cell trimmed; never a "|" at the end.
QString writeMatrixMemo(const QStringList &headings, const QList<QStringList> &rows,
                        bool trailingComma = true);
// The sum of the quantities above 0.
double matrixOnHand(const QList<QStringList> &rows);
// The register's sale of `quantity` units of variant `variant` (1 = the first
// row after the headings): its quantity lowered, never below 0, written with
// two decimals; the headings without the trailing comma. The memo unchanged
// when there is no such variant.
QString sellMatrixVariant(const QString &memo, int variant, double quantity);

// A variant line of the inventory page's matrix grid: its four cells and the
// variant of the memo the grid was filled from that it shows (0 = the first
// row after the headings), or -1 for a line added on the page.
struct MatrixLine {
    QStringList cells;
    int source = -1;
};
// The matrix the inventory page stores when the memo may have changed since
// the page filled its grid: `read` is the memo the grid was filled from and
// `shownHeadings` the headings the page showed then; `headings` and `lines`
// are the page's now; `stored` is the memo as it stands now. What the page
// changed goes into the stored memo: a cell or heading the page changed takes
// the page's value, every other cell and heading keeps the stored one (a
// variant sold at a register meanwhile keeps its lowered quantity). A variant
// of `read` that the page deleted, or never showed, is left out; one another
// station took out stays out unless the page changed it. The page's lines come
// first, in its order, then the variants stored since the page read the memo.
// A variant is told by its three dimension values, trimmed.
MatrixMemo mergeMatrixLines(const QString &read, const QStringList &shownHeadings,
                            const QStringList &headings, const QList<MatrixLine> &lines,
                            const QString &stored);

// --- WEEKLY ---------------------------------------------------------------
constexpr int kWeeklyEntries = 53;
// 52 times "0.00," then "0.00".
QString emptyWeekly();
// The entries, trimmed; as many as the field holds (none for an empty field).
QStringList readWeekly(const QString &weekly);
// The entries, trimmed, joined by ",".
QString writeWeekly(const QStringList &entries);
// Week `week` (1-based) raised by `quantity`; an empty or short field is
// first filled to 53 zero entries.
QString addToWeek(const QString &weekly, int week, double quantity);
// Week `week` (1-based) set to `quantity` (two decimals), the other weeks as
// `weekly` holds them; an empty or short field is first filled with zero
// entries to 53 weeks (or to `week`).
QString setWeek(const QString &weekly, int week, double quantity);
