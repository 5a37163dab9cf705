/*
 * Builds the inventory reports as lines of text and shows them through the report work table.
 * MISCREPORTS and SALESREPORT choose a report by its keyword; the report reads the fields it needs
 * into an ItemRows, walks the rows through an Item and returns a StockReport with title, lines and
 * counts. The lines are then written to the work table, the inventory server is put back, and the
 * preview or a message follows. Sums of money and quantities are kept in ExactSum as whole units,
 * so adding many items brings no binary rounding. Dialog answers arrive in shared globals such as
 * ReportMonth.
 */
#include "inventory/invreports.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "inventory/invwin.h"
#include "platform/paths.h"
#include "reports/mygetdates.h"
#include "reports/preports.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "xbase/codepage.h"
#include "xbase/workarea.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");
// Holds the same words as serviceList(), as plain bytes, so that stored fields can be tested
// without building a QString. The overstock report uses both, one to select and one to walk, so a
// change to one must be made to the other.
constexpr std::string_view kServiceList = "LABOUR,LABOR,SERVICE,ADMISSION,RENTAL";

class ItemRows;
// Which rows an ItemRows keeps: those `keep` accepts and, when a group field
// is named, one row of every value of that field besides (so that every
// group the walk reaches is still reached) and, when `stop` is given, also
// the first row of each value that `stop` accepts (a walk that skips the
// rows `stop` refuses still stops in every group it would have stopped in).
// Without `keep`, every row.
struct RowSelection {
    using Test = std::function<bool(const ItemRows &, uint32_t row)>;
    // The tests run while the records are being read, before there are rows to walk. They must
    // therefore use rawAt, numberAt or flagAt; raw, number and the other cursor methods do not
    // work yet.
    Test keep;
    // This field must be among the fields the ItemRows reads, since its value is taken from a
    // slot.
    const char *group = nullptr;
    Test stop = nullptr;
};

// The items a report walks, read once from the server in record order
// (its filter and deleted-record switch applied, a block of records at a
// time) into memory: the fields the report reads, as stored, and the sort
// key of each item. The rows are then put in the key's order (items with
// equal keys in record order, as an index orders them) and walked like the
// server itself: goTop, skip, eof; at the end every field reads blank.
// They take the place of the reports' work indexes and filters: a key
// expression is an Order and its key fields (the supplier and description
// key is Fields with SUPPLIER and PROD; the descending gross key is
// DescendingNumber with YTDGROSS), a filter expression a RowSelection.
class ItemRows
{
  public:
    enum class Order {
        Record,           // record order
        Fields,           // the key fields' stored characters, one after the other
        // When the server has no order set, the rows stay in record order.
        Window,           // the server's current order (its index key)
        DescendingNumber, // the first key field's value, largest first
        AscendingNumber   // the first key field's value, smallest first
    };
    // Every record the server gives is counted and tested, and the kept ones are copied as
    // fixed-width bytes; then only a list of row numbers is sorted. The server is left on order 0
    // and at its end, so the caller has to put both back, which endReportRun does for the report
    // commands.
    ItemRows(DBSERVER &server, std::initializer_list<const char *> fields, Order order,
             std::initializer_list<const char *> keyFields = {}, bool notes = false,
             const RowSelection &selection = RowSelection())
    {
        xbase::Workarea &wa = server.workarea();
        const xbase::Table &table = wa.table();
        // Read before SetOrder(0) below, which would lose the number of the window's order.
        const int windowOrder = server.OrderNumber();
        for (const char *name : fields)
            addSlot(table, name);
        std::vector<int> keySlots;
        // Slots must exist before they can be looked up, so the key fields are resolved after the
        // fields are added. A key field must also be in the list of fields.
        for (const char *name : keyFields)
            keySlots.push_back(slotOf(name));
        notesField_ = notes ? table.fieldIndex("NOTES") : -1;

        // Order 0 is record order. It makes the reading sequential and gives the sorts below their
        // rule for ties.
        server.SetOrder(0);
        // The result is kept because the run is only ended when it was started; the loop reads the
        // records either way.
        const bool run = wa.beginReadRun().ok();
        std::string key;
        std::vector<std::pair<std::string, uint32_t>> keys;
        std::vector<double> numbers;
        const int groupSlot = selection.group ? slotOf(selection.group) : -1;
        std::set<std::string, std::less<>> groups, stops;
        for (server.GoTop(); !server.EOF_(); server.Skip()) {
            ++seen_;
            // The number this record gets if it is kept. Numbers are given only to kept rows, so
            // they index the arena, the notes and the sort keys without gaps.
            const uint32_t row = count_;
            // The selection reads the record where it stands; only the rows
            // kept are copied.
            reading_ = &table;
            // With a test for flagged items and DEPT as group, a department holding an unflagged,
            // a flagged and another unflagged item keeps the first two: the first because it opens
            // the group, the second because it is flagged. The third is counted but not copied.
            bool kept = !selection.keep || selection.keep(*this, row);
            if (groupSlot >= 0) {
                // The value is compared as stored, trailing blanks included, which is how the
                // reports compare departments too.
                const std::string_view group = stored(table, slots_[size_t(groupSlot)]);
                if (groups.find(group) == groups.end()) {
                    groups.emplace(group);
                    kept = true;
                }
                // Once a row of the group has been accepted the test is not run again for that
                // group.
                if (selection.stop && stops.find(group) == stops.end() &&
                    selection.stop(*this, row)) {
                    stops.emplace(group);
                    kept = true;
                }
            }
            reading_ = nullptr;
            if (!kept)
                continue;
            ++count_;
            for (const Slot &slot : slots_) {
                // Short values are filled up with blanks so that each row takes exactly stride_
                // bytes. field() finds a value by multiplication alone, so one short value would
                // shift all the rows after it.
                const std::string_view raw = stored(table, slot);
                arena_.append(raw.data(), raw.size());
                if (raw.size() < slot.width)
                    arena_.append(slot.width - raw.size(), ' ');
            }
            // One entry for each kept row, empty or not, so that the row number is also the index
            // into notes_.
            if (notesField_ >= 0)
                notes_.push_back(table.memoText(notesField_));
            // The key fields have fixed widths, so comparing the joined bytes compares the first
            // field and then the next. "BAR" padded to its width cannot run into the name that
            // follows it.
            if (order == Order::Fields) {
                key.clear();
                for (int s : keySlots)
                    key.append(field(row, s));
                keys.emplace_back(key, row);
            } else if (order == Order::Window && windowOrder > 0) {
                key.clear();
                // A record whose key cannot be worked out gets an empty key and so sorts before
                // the others instead of being lost.
                if (!wa.currentKey(windowOrder, key).ok())
                    key.clear();
                keys.emplace_back(key, row);
            } else if (order == Order::DescendingNumber || order == Order::AscendingNumber) {
                // These orders use the first key field only, so at least one must be given.
                numbers.push_back(toNumber(field(row, keySlots.front())));
            }
        }
        if (run)
            wa.endReadRun();

        rows_.resize(count_);
        for (uint32_t r = 0; r < count_; ++r)
            rows_[r] = r;
        // At most one of the two key lists is filled, each with one entry for every kept row. The
        // rows start in record order and the sorts are stable, so equal keys stay in record order.
        // When both lists are empty the rows are left as read.
        if (!keys.empty())
            std::stable_sort(rows_.begin(), rows_.end(), [&keys](uint32_t a, uint32_t b) {
                return keys[a].first < keys[b].first;
            });
        else if (!numbers.empty() && order == Order::DescendingNumber)
            std::stable_sort(rows_.begin(), rows_.end(), [&numbers](uint32_t a, uint32_t b) {
                return numbers[a] > numbers[b];
            });
        else if (!numbers.empty())
            std::stable_sort(rows_.begin(), rows_.end(), [&numbers](uint32_t a, uint32_t b) {
                return numbers[a] < numbers[b];
            });
        pos_ = 0;
    }

    // Keeps only the rows `keep` accepts (the cursor goes to the top).
    template <class Keep> void filter(Keep keep)
    {
        std::vector<uint32_t> kept;
        kept.reserve(rows_.size());
        // The test takes no argument: it reads the current row through the cursor, usually by way
        // of an Item. That is why pos_ itself is the loop variable.
        for (pos_ = 0; pos_ < rows_.size(); ++pos_)
            if (keep())
                kept.push_back(rows_[pos_]);
        rows_.swap(kept);
        pos_ = 0;
    }

    // The rows in the opposite order, as a walk from the last one back
    // gives them (the cursor goes to the top).
    void reverse()
    {
        std::reverse(rows_.begin(), rows_.end());
        pos_ = 0;
    }

    // Every row read, kept or not.
    uint32_t seen() const { return seen_; }
    // A field of row `row` in reading order (for the selection).
    std::string_view rawAt(uint32_t row, const char *name) const
    {
        // While the constructor reads, the record stands in the table and has not been copied, so
        // the row number is ignored. Afterwards it is the number in reading order, not the place
        // in the sorted walk.
        if (reading_)
            return stored(*reading_, slots_[size_t(slotOf(name))]);
        return field(row, slotOf(name));
    }
    double numberAt(uint32_t row, const char *name) const { return toNumber(rawAt(row, name)); }
    bool flagAt(uint32_t row, const char *name) const { return isTrue(rawAt(row, name)); }

    void goTop() { pos_ = 0; }
    void skip() { ++pos_; }
    // Skipping beyond the last row does no harm: the position only grows and this stays true until
    // goTop, filter or reverse.
    bool eof() const { return pos_ >= rows_.size(); }

    // The field of the current row as stored; blanks at the end.
    std::string_view raw(const char *name) const
    {
        const int s = slotOf(name);
        // A walk may therefore compare a field with its last group before it tests for the end.
        // Numbers read 0, flags false and dates invalid there.
        if (eof())
            return blanks(slots_[size_t(s)].width);
        return field(rows_[pos_], s);
    }
    // Character fields at their stored width.
    QString text(const char *name) const
    {
        return QString::fromStdString(xbase::cp1252ToUtf8(raw(name)));
    }
    double number(const char *name) const { return toNumber(raw(name)); }
    bool flag(const char *name) const { return isTrue(raw(name)); }
    QDate date(const char *name) const
    {
        // Dates are stored as eight digits, as in 20240131. A blank or damaged field gives an
        // invalid QDate.
        const std::string_view v = raw(name);
        return QDate::fromString(QString::fromLatin1(v.data(), qsizetype(v.size())),
                                 QStringLiteral("yyyyMMdd"));
    }
    QString notes() const
    {
        if (eof() || notesField_ < 0)
            return QString();
        // The notes are found by the row's number in reading order, which sorting and filtering do
        // not change.
        return QString::fromStdString(xbase::cp1252ToUtf8(notes_[rows_[pos_]]));
    }

  private:
    // Where one field lies inside a copied row. The name is kept as a pointer, so it must stay
    // valid as long as the rows do; the reports pass string literals and constants.
    struct Slot {
        const char *name;
        int field;
        uint32_t offset;
        uint32_t width;
    };
    void addSlot(const xbase::Table &table, const char *name)
    {
        const int field = table.fieldIndex(name);
        // A field the table does not have gets width 0, takes no room in the row and reads as
        // empty text.
        const uint32_t width = field >= 0 ? table.fieldInfo(field).width : 0;
        slots_.push_back({name, field, stride_, width});
        stride_ += width;
    }
    int slotOf(const char *name) const
    {
        // Comparing the pointers first saves the text comparison when the same literal is passed
        // again. A name that was not given to the constructor ends up at the first slot, so every
        // name read must be in the list of fields.
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].name == name || std::strcmp(slots_[i].name, name) == 0)
                return int(i);
        return 0;
    }
    std::string_view field(uint32_t row, int s) const
    {
        // With fields of 16 and 30 characters a row is 46 bytes long, so the second field of row 2
        // starts at 2 * 46 + 16 = 108.
        const Slot &slot = slots_[size_t(s)];
        return std::string_view(arena_).substr(size_t(row) * stride_ + slot.offset, slot.width);
    }
    static std::string_view stored(const xbase::Table &table, const Slot &slot)
    {
        const std::string_view raw = table.rawField(slot.field);
        return raw.substr(0, std::min<size_t>(raw.size(), slot.width));
    }
    static std::string_view blanks(uint32_t width)
    {
        // One shared run of blanks serves all fields, so at most 1024 characters come back for a
        // wider one.
        static const std::string spaces(1024, ' ');
        return std::string_view(spaces).substr(0, std::min<size_t>(width, spaces.size()));
    }
    static bool isTrue(std::string_view v)
    {
        // Only the first character decides; a blank or empty field is false.
        return !v.empty() && (v[0] == 'T' || v[0] == 't' || v[0] == 'Y' || v[0] == 'y');
    }
    static double toNumber(std::string_view v)
    {
        while (!v.empty() && v.front() == ' ')
            v.remove_prefix(1);
        while (!v.empty() && v.back() == ' ')
            v.remove_suffix(1);
        // from_chars leaves the value alone when it finds no number, so a blank field counts as 0.
        // The blanks are removed first because from_chars does not skip them.
        double value = 0;
        std::from_chars(v.data(), v.data() + v.size(), value);
        return value;
    }

    std::vector<Slot> slots_;
    uint32_t stride_ = 0;
    // The kept rows one after the other in reading order. They do not move again: sorting,
    // filtering and reversing change only rows_.
    std::string arena_;
    std::vector<std::string> notes_;
    int notesField_ = -1;
    uint32_t count_ = 0;
    // Also counts the records the selection refused; the reports print it as the number of items
    // in all.
    uint32_t seen_ = 0;
    const xbase::Table *reading_ = nullptr; // the record being read, while the selection runs
    // The numbers of the rows in walking order; pos_ is a position in this list and not a row
    // number.
    std::vector<uint32_t> rows_;
    size_t pos_ = 0;
};

// The fields of the current row, as the reports read them.
class Item
{
  public:
    // Holds only a reference. An Item shows whatever row the cursor stands on, so after a skip the
    // same object reads the next item, and the ItemRows has to outlive it.
    explicit Item(const ItemRows &rows) : rows_(rows) {}
    QString text(const char *name) const { return rows_.text(name); }
    double number(const char *name) const { return rows_.number(name); }
    bool flag(const char *name) const { return rows_.flag(name); }
    QDate date(const char *name) const { return rows_.date(name); }
    QString padded(const char *name) const { return rows_.text(name); }
    std::string_view raw(const char *name) const { return rows_.raw(name); }

  private:
    const ItemRows &rows_;
};

QString rtrim(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

QString countLine(int listed, int all)
{
    return QStringLiteral("REPORTING ") + QString::number(listed) +
           QStringLiteral(" FLAGGED ITEMS OUT OF ") + QString::number(all);
}

QString joinTitle(const QStringList &lines)
{
    return lines.join(kCrLf);
}

// The unit cost of an item: the average cost when above 0, else the last cost.
double unitCost(const Item &item)
{
    const double average = item.number("AVGCOST");
    return average > 0 ? average : item.number("LASTCOST");
}

// Any sort key with "name" in it, in capitals or not, orders by PROD within the department; every
// other key orders by PLU.
bool orderedByName(const StockReportSettings &settings)
{
    return settings.orderKey.toUpper().contains(QLatin1String("NAME"));
}

// inServiceList on a field as stored.
bool storedInList(std::string_view value, std::string_view list)
{
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ')
        value.remove_suffix(1);
    // The test for empty is needed because an empty text is found in any list. Without it each
    // item with a blank type would count as a service item.
    return !value.empty() && list.find(value) != std::string_view::npos;
}

bool flaggedRow(const ItemRows &rows, uint32_t row)
{
    return rows.flagAt(row, "PRTFLAG");
}

} // namespace

// --- line pieces ------------------------------------------------------------------

QString reportNumber(double value, int width, int decimals)
{
    // reportNumber(1234.567, 10, 2) gives "1234.57" with three blanks before it. A number longer
    // than the width is not cut; it pushes the columns after it to the right.
    double rounded = ROUND(value, decimals);
    if (rounded == 0)
        rounded = 0; // no "-0.00"
    return QString::number(rounded, 'f', decimals).rightJustified(width);
}

QString reportAmount(double value, int decimals)
{
    // Width 0 means no padding, for amounts inside a sentence.
    return reportNumber(value, 0, decimals);
}

QString reportDate(const QDate &date)
{
    // Filled to ten places so that the column after a short or empty date stays in line.
    return dateToText(date).leftJustified(10);
}

QString dashes(int n)
{
    return QString(n, QLatin1Char('-'));
}

// The value is looked for anywhere in the list, so a part of a listed word matches as well, and
// upper and lower case must agree. A caller that wants to ignore case has to convert the value
// first, as analysisReport does.
bool inServiceList(const QString &value, const QString &list)
{
    const QString trimmed = value.trimmed();
    return !trimmed.isEmpty() && list.contains(trimmed);
}

const QString &serviceList()
{
    static const QString list = QStringLiteral("LABOUR,LABOR,SERVICE,ADMISSION,RENTAL");
    return list;
}

// The value is rounded half away from zero to the given decimals and kept as a whole number of 1 /
// kScale units: 19.99 with two decimals is 1999 * (kScale / 100). kScale must be a multiple of the
// power of ten used, or the integer division would lose digits.
ExactSum ExactSum::of(double value, int decimals)
{
    ExactSum s;
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    s.units_ = int64_t(std::llround(value * double(scale))) * (kScale / scale);
    return s;
}

// Both factors become whole numbers before they are multiplied, so the product is exact: 3.50 with
// two decimals and 1.255 with three are 350 * 1255 = 439250 hundred-thousandths, or 4.3925. The
// decimals of both factors count together against kScale; the reports go up to five.
ExactSum ExactSum::product(double a, int aDecimals, double b, int bDecimals)
{
    int64_t sa = 1, sb = 1;
    for (int i = 0; i < aDecimals; ++i)
        sa *= 10;
    for (int i = 0; i < bDecimals; ++i)
        sb *= 10;
    ExactSum s;
    s.units_ = int64_t(std::llround(a * double(sa))) * int64_t(std::llround(b * double(sb))) *
               (kScale / (sa * sb));
    return s;
}

double ExactSum::ratio(const ExactSum &other) const
{
    // A share of nothing is 0, which keeps the percentage columns printable when there were no
    // sales.
    if (other.units_ == 0)
        return 0;
    return double(static_cast<long double>(units_) / static_cast<long double>(other.units_));
}

QString ExactSum::text(int width) const
{
    // Half away from zero at the third decimal, in whole units.
    const int64_t step = kScale / 100;
    // Integer division drops the fraction towards zero, so the rounding is done without the sign
    // and the sign is put back later. That way -4.395 becomes -4.40, just as 4.395 becomes 4.40.
    const int64_t magnitude = units_ < 0 ? -units_ : units_;
    const int64_t cents = (magnitude + step / 2) / step;
    QString digits = QString::number(cents / 100) + QLatin1Char('.') +
                     QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    // An amount that rounds to nothing gets no sign: -0.004 prints as "0.00".
    if (units_ < 0 && cents != 0)
        digits.prepend(QLatin1Char('-'));
    return digits.rightJustified(width);
}

// --- the frame's pieces ------------------------------------------------------------

StockReportSettings currentStockReportSettings()
{
    // The values are collected once for each run, so the title and all the figures of a report use
    // the same date and sort key.
    StockReportSettings s;
    s.location = activeInventoryLocation();
    s.today = service<Clock>().today();
    s.orderKey = CurrentOrderKey;
    s.workIndex = SettingsFolder + QStringLiteral("invrep3.cdx");
    return s;
}

int overstockWeek(const QDate &today)
{
    const QDate yearStart(today.year(), 1, 1);
    // The date is taken seven days back, so the running week, whose sales are not complete, is not
    // the one looked at.
    const QDate reference = BOW(today.addDays(-7));
    int week = int(INWEEKS(yearStart, reference)); // the fraction is dropped
    // The result is used as week - 1 in a list of 53 entries, so it must never leave 1 to 53, not
    // even in the first days of January, when the reference date lies in the year before.
    return std::clamp(week, 1, 53);
}

// --- overstock and understock ---------------------------------------------------

StockReport overstockReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    // The walk skips service items at a department's start, so each
    // department keeps its first ordinary item, flagged or not.
    const auto ordinary = [](const ItemRows &rows, uint32_t row) {
        return !storedInList(rows.rawAt(row, "DEPT"), kServiceList) &&
               !storedInList(rows.rawAt(row, "ITEMTYPE"), kServiceList);
    };
    // Sorted by department and name, with DEPT and ITEMTYPE read for the service test and WEEKLY
    // for the recent sales. An unflagged row can be among the rows because it opens its
    // department, so the walk still has to test the flag.
    ItemRows rows(inventory,
                  {"PLU", "PROD", "BSIZE", "DEPT", "ITEMTYPE", "PRTFLAG", "ONHAND", "ONORDER",
                   "BASTOCK", "AVGCOST", "LASTCOST", "WEEKLY"},
                  ItemRows::Order::Fields, {"DEPT", "PROD"}, false,
                  {[ordinary](const ItemRows &rows, uint32_t row) {
                       return flaggedRow(rows, row) && ordinary(rows, row);
                   },
                   "DEPT", ordinary});
    Item item(rows);
    QString department = item.padded("DEPT");
    r.title = joinTitle({QStringLiteral("OVERSTOCK REPORT FOR LOCATION ") + settings.location,
                         dashes(100),
                         QStringLiteral("CODE             PRODUCT                                "
                                        "    BASE    ONORDER     ONHAND        OVER"),
                         dashes(105)});
    r.lines << QStringLiteral("DEPT: ") + department << QStringLiteral(" ");

    const int week = overstockWeek(settings.today);
    // Near the start of the year the earlier weeks stop at week 1: for week 2 the three figures
    // are those of weeks 2, 1 and 1, and for week 1 the same figure is taken three times.
    const int week1 = std::max(week - 1, 1);
    const int week2 = std::max(week - 2, 1);
    ExactSum departmentCost, total;
    bool done = rows.eof();
    while (!done) {
        if (item.flag("PRTFLAG") && !inServiceList(item.text("DEPT"), serviceList()) &&
            !inServiceList(item.text("ITEMTYPE"), serviceList())) {
            QStringList weeks = FT_PARSE(item.text("WEEKLY"), QStringLiteral(","));
            // A short or empty list is filled with weeks without sales, so the indexes below exist
            // for any week up to 53.
            while (weeks.size() < 53)
                weeks << QStringLiteral("0.00");
            const double recent = NUMERIC(weeks.at(week - 1)) + NUMERIC(weeks.at(week1 - 1)) +
                                  NUMERIC(weeks.at(week2 - 1));
            const double average = ROUND(recent / 3, 0);
            // The excess is what is on hand and on order beyond the base stock and two average
            // weeks of sales. With 20 on hand, 5 on order, a base of 10 and weeks of 3, 4 and 2,
            // the average is 3 and the excess is 20 + 5 - 10 - 6 = 9.
            const ExactSum excess =
                ExactSum::of(item.number("ONHAND"), 2) + ExactSum::of(item.number("ONORDER"), 2) -
                ExactSum::of(item.number("BASTOCK"), 0) - ExactSum::of(2 * average, 0);
            if (excess > 0) {
                r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") +
                               QStringLiteral("   ") + item.padded("BSIZE") +
                               QStringLiteral("   ") + reportNumber(item.number("BASTOCK"), 6, 0) +
                               QStringLiteral("   ") + reportNumber(item.number("ONORDER"), 8, 2) +
                               QStringLiteral("   ") + reportNumber(item.number("ONHAND"), 8, 2) +
                               QStringLiteral("   ") + excess.text(10);
                ++r.itemLines;
                departmentCost += ExactSum::product(excess.value(), 2, unitCost(item), 3);
            }
        }
        // From here on the item reads the next row, while the department text still names the one
        // just walked. The lines that close the old department depend on this order.
        rows.skip();
        if (rows.eof() || item.padded("DEPT") != department) {
            // A department in which nothing costs anything gets no cost line, but its sums are
            // still reset for the next one.
            if (departmentCost > 0)
                r.lines << QStringLiteral("COST OF OVERSTOCK IN DEPT. ") + rtrim(department) +
                               QStringLiteral(": ") + departmentCost.text();
            total += departmentCost;
            departmentCost = ExactSum();
            if (!rows.eof()) {
                // Service items at the start of a department are passed over before the heading is
                // written. The skipping may run through a whole department and into the next, so
                // the name is read only after it has stopped.
                while (!rows.eof() && (inServiceList(item.text("DEPT"), serviceList()) ||
                                       inServiceList(item.text("ITEMTYPE"), serviceList())))
                    rows.skip();
                if (rows.eof()) {
                    done = true;
                } else {
                    department = item.padded("DEPT");
                    r.lines << QStringLiteral(" ") << QStringLiteral("DEPT: ") + department
                            << dashes(105);
                }
            }
        }
        done = done || rows.eof();
    }
    r.lines << dashes(105) << QStringLiteral("TOTAL COST OF OVERSTOCK INVENTORY: ") + total.text()
            << QStringLiteral(" ")
            << QStringLiteral("Items with normal onhand quantities may be listed as overstocked "
                              "if they have not had sales in the ")
            << QStringLiteral("last three weeks or have large amounts of stock on order.");
    return r;
}

StockReport understockReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    // Uses the window's own order, so the list comes in the sequence the user sees on the screen.
    ItemRows rows(inventory,
                  {"PLU", "PROD", "BSIZE", "PRTFLAG", "ONHAND", "ONORDER", "BASTOCK", "ROP", "ROQ"},
                  ItemRows::Order::Window, {}, false, {flaggedRow});
    Item item(rows);
    r.title = QStringLiteral("UNDERSTOCK REPORT FOR LOCATION ") + settings.location + kCrLf +
              dashes(100) + kCrLf +
              QStringLiteral("CODE             PRODUCT                                   BASE    "
                             "    ONHAND         ROP    ONORDER") +
              kCrLf;
    for (; !rows.eof(); rows.skip()) {
        if (!item.flag("PRTFLAG"))
            continue;
        const double onHand = item.number("ONHAND");
        const double base = item.number("BASTOCK");
        const double rop = item.number("ROP");
        const double roq = item.number("ROQ");
        // An item is listed when less than one is on hand, when stock is at or below its base, or
        // when it is at or below its reorder point. With 5 on hand a base of 5 lists it and so
        // does a reorder point of 6. A base of 0 is ignored, and a reorder point counts only if it
        // or the reorder quantity is set.
        if (!(onHand < 1 || (base > 0 && onHand <= base) || (roq + rop > 0 && onHand <= rop)))
            continue;
        r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") + QLatin1Char(' ') +
                       item.padded("BSIZE") + QStringLiteral("  ") + reportNumber(base, 7, 0) +
                       QStringLiteral("      ") + reportNumber(onHand, 8, 2) +
                       QStringLiteral("     ") + reportNumber(rop, 7, 0) + QStringLiteral("   ") +
                       reportNumber(item.number("ONORDER"), 8, 2);
        ++r.itemLines;
    }
    return r;
}

// --- catalogue and price list -------------------------------------------------------

namespace
{

// Grouped: by department and then name or code. Not grouped: the window's
// own order.
ItemRows groupedRows(DBSERVER &inventory, const StockReportSettings &settings, bool grouped,
                     std::initializer_list<const char *> fields, bool notes = false)
{
    if (!grouped)
        return ItemRows(inventory, fields, ItemRows::Order::Window, {}, notes, {flaggedRow});
    // The group keeps one row for each department even when none of its items is flagged, so the
    // department still gets its heading.
    const RowSelection selection{flaggedRow, "DEPT"};
    if (orderedByName(settings))
        return ItemRows(inventory, fields, ItemRows::Order::Fields, {"DEPT", "PROD"}, notes,
                        selection);
    return ItemRows(inventory, fields, ItemRows::Order::Fields, {"DEPT", "PLU"}, notes, selection);
}

// Walks the rows, handing each item to `list` (true when it listed the
// item). Grouped, a new department starts with a blank line, its heading and
// a rule `rule` wide. The report ends with that rule and the count line.
template <typename List>
void listByDepartment(StockReport &r, ItemRows &rows, Item &item, bool grouped, int rule, List list)
{
    // The first department's heading is not written here: the caller writes it before the call, in
    // its own layout. This walk adds headings only from the second department on.
    QString department = item.padded("DEPT");
    while (!rows.eof()) {
        // The callback reads the current row through the same Item, so it runs before the skip.
        // Its answer decides whether the row counts as an item listed.
        if (list())
            ++r.itemLines;
        rows.skip();
        if (grouped && !rows.eof() && item.padded("DEPT") != department) {
            department = item.padded("DEPT");
            r.lines << QStringLiteral(" ") << QStringLiteral("DEPT: ") + department << dashes(rule);
        }
    }
    // The rows hold flagged items and group openers only, so the number of all items comes from
    // the records read and not from the rows walked.
    r.allItems = int(rows.seen());
    r.lines << dashes(rule) << countLine(r.itemLines, r.allItems);
}

} // namespace

StockReport catalogReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    const bool grouped = MSG_YN(QStringLiteral("Do you want the catalog sorted by department?"),
                                QStringLiteral("OPTION"));
    // The last argument asks for the notes as well; the catalog is the one report here that prints
    // them.
    ItemRows rows = groupedRows(inventory, settings, grouped,
                                {"PLU", "PROD", "BSIZE", "DEPT", "PRTFLAG", "UNITPRICE1"}, true);
    Item item(rows);
    r.title = QStringLiteral("CATALOG FOR LOCATION ") + settings.location;
    if (grouped)
        r.lines << QStringLiteral("DEPT: ") + item.padded("DEPT");
    r.lines << dashes(108);
    listByDepartment(r, rows, item, grouped, 108, [&] {
        // When grouped, an unflagged row may be present only to bring its department, so it must
        // not be printed.
        if (!item.flag("PRTFLAG"))
            return false;
        r.lines << rtrim(item.text("PROD")) + QStringLiteral("   ") + item.padded("BSIZE") +
                       QChar(13);
        r.lines << QStringLiteral(" ");
        // The notes are wrapped at 95 characters, and lines with nothing in them are dropped so
        // that empty paragraphs do not stretch the list.
        for (const QString &line : wrapMemoLines(rows.notes(), 95))
            if (!line.trimmed().isEmpty())
                r.lines << line;
        r.lines << QStringLiteral(" ");
        r.lines << QStringLiteral("Item No. ") + rtrim(item.text("PLU")) +
                       QStringLiteral("   Price: ") + reportAmount(item.number("UNITPRICE1"));
        r.lines << dashes(108) << QStringLiteral(" ");
        return true;
    });
    return r;
}

StockReport priceListReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    const bool three = MSG_YN(QStringLiteral("Do you want to include all three price levels?"),
                              QStringLiteral("OPTION"));
    const bool grouped = MSG_YN(QStringLiteral("Do you want the list sorted by department?"),
                                QStringLiteral("OPTION"));
    ItemRows rows = groupedRows(
        inventory, settings, grouped,
        {"PLU", "PROD", "BSIZE", "DEPT", "PRTFLAG", "UNITPRICE1", "UNITPRICE2", "UNITPRICE3"});
    Item item(rows);
    r.title = joinTitle(
        {QStringLiteral("PRICE LIST FOR LOCATION ") + settings.location, dashes(100),
         three ? QStringLiteral("CODE              PRODUCT                                     "
                                "LEVEL 1       LEVEL 2       LEVEL 3")
               : QStringLiteral("CODE              PRODUCT                                       "
                                "PRICE"),
         dashes(105)});
    if (grouped)
        r.lines << QStringLiteral("DEPT: ") + item.padded("DEPT") << QStringLiteral(" ");
    listByDepartment(r, rows, item, grouped, 105, [&] {
        // Items without a code are left out here and do not count as listed. The flag is tested
        // for the same reason as in the catalog.
        if (!item.flag("PRTFLAG") || item.text("PLU").trimmed().isEmpty())
            return false;
        QString line = item.padded("PLU") + QStringLiteral("  ") + item.padded("PROD") +
                       QLatin1Char(' ') + item.padded("BSIZE") + QStringLiteral("    ") +
                       reportNumber(item.number("UNITPRICE1"), 10, 2);
        if (three)
            line += QStringLiteral("    ") + reportNumber(item.number("UNITPRICE2"), 10, 2) +
                    QStringLiteral("    ") + reportNumber(item.number("UNITPRICE3"), 10, 2);
        r.lines << line;
        return true;
    });
    return r;
}

// --- item analysis -------------------------------------------------------------------

StockReport analysisReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    const bool grouped = MSG_YN(QStringLiteral("Do you want the report sorted by Department?"),
                                QStringLiteral("OPTION"));
    const std::initializer_list<const char *> fields = {
        "PLU",    "PROD",    "BSIZE",    "DEPT",       "ITEMTYPE", "PRTFLAG",
        "ONHAND", "AVGCOST", "LASTCOST", "UNITPRICE1", "YTDGROSS", "YTDTOTAL"};
    // Only flagged items count in the totals or are listed. Ungrouped, the
    // items come in the order of the key "descend(ytdgross)": year-to-date
    // gross sales, largest first.
    const RowSelection flagged{flaggedRow};
    // Grouped, the items are ordered by department and then name or code. No group is named in the
    // selection, so a department without flagged items does not appear.
    ItemRows rows =
        !grouped ? ItemRows(inventory, fields, ItemRows::Order::DescendingNumber, {"YTDGROSS"},
                            false, flagged)
        : orderedByName(settings)
            ? ItemRows(inventory, fields, ItemRows::Order::Fields, {"DEPT", "PROD"}, false, flagged)
            : ItemRows(inventory, fields, ItemRows::Order::Fields, {"DEPT", "PLU"}, false, flagged);
    Item item(rows);
    const QString upperList = serviceList();
    r.allItems = int(rows.seen());
    ExactSum grossTotal, costBase;
    // A first walk over the same rows, because each line prints its share of the total and the
    // total must be known before the first line is written. Kits and service items are left out of
    // both bases.
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const QString type = item.text("ITEMTYPE").toUpper();
        if (type.contains(QLatin1String("KIT")) ||
            inServiceList(item.text("DEPT").toUpper(), upperList) || inServiceList(type, upperList))
            continue;
        // Shipping and gift card items are still part of these bases although the listing leaves
        // them out, so the printed shares can come to less than 100.
        grossTotal += ExactSum::of(item.number("YTDGROSS"), 2);
        costBase += ExactSum::product(item.number("ONHAND"), 2, unitCost(item), 3);
    }

    // This also sends the cursor back to the top, which the first walk left at the end.
    rows.filter([&item] { return item.flag("PRTFLAG"); });
    QString department = item.padded("DEPT");
    r.title = joinTitle(
        {grouped ? QStringLiteral("ITEM ANALYSIS  SORTED BY DEPARTMENT FOR LOCATION ") +
                       settings.location
                 : QStringLiteral("ITEM ANALYSIS SORTED BY GROSS SALES FOR LOCATION ") +
                       settings.location,
         QStringLiteral("                                                            GROSS     "
                        "       AVG PT      UNIT      COST OF   % OF     % OF"),
         QStringLiteral("CODE             ITEM                                       SALES   "
                        "MARGIN   MARGIN      SALES     ONHAND    SALES    COST"),
         dashes(122)});
    if (grouped)
        r.lines << QStringLiteral("DEPT: ") + department;

    // The service list with the item types this report also leaves out.
    const QString listedTypes =
        QStringLiteral("LABOUR,LABOR,SERVICE,ADMISSION,RENTAL,KIT,SHIPPING,GIFT CARD");
    ExactSum listedCost, departmentGross;
    double departmentCostShare = 0;
    while (!rows.eof()) {
        if (!item.text("PLU").trimmed().isEmpty() &&
            !inServiceList(item.text("DEPT"), serviceList()) &&
            !inServiceList(item.text("ITEMTYPE"), listedTypes)) {
            const double cost = unitCost(item);
            const ExactSum stockCost = ExactSum::product(item.number("ONHAND"), 2, cost, 3);
            listedCost += stockCost;
            const ExactSum gross = ExactSum::of(item.number("YTDGROSS"), 2);
            const double salesShare = grossTotal.isZero() ? 0 : gross.ratio(grossTotal) * 100;
            double costShare = 0;
            if (!costBase.isZero()) {
                costShare = stockCost.ratio(costBase) * 100;
                departmentCostShare += costShare;
            }
            const double units = item.number("YTDTOTAL");
            const double price = item.number("UNITPRICE1");
            // Profit on one unit. An item that sold 10 for 200 in all and costs 12 earns (200 -
            // 120) / 10 = 8. An item without sales has no average price, so its regular price less
            // its cost is shown instead.
            const double averageMargin =
                units != 0 ? (gross.value() - units * cost) / units : price - cost;
            // The margin as a part of the price, not in percent: an average price of 20 with a
            // cost of 12 gives 0.40. It stays 0 where there is no price to divide by, and for an
            // unsold item without a cost.
            double pointMargin = 0;
            if (units != 0) {
                const double averagePrice = gross.value() / units;
                if (averagePrice != 0)
                    pointMargin = (averagePrice - cost) / averagePrice;
            } else if (price != 0 && cost > 0) {
                pointMargin = (price - cost) / price;
            }
            r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") +
                           QLatin1Char(' ') + item.padded("BSIZE") + QLatin1Char(' ') +
                           gross.text(10) + QLatin1Char(' ') + reportNumber(averageMargin, 8, 2) +
                           QStringLiteral("    ") + reportNumber(pointMargin, 5, 2) +
                           QLatin1Char(' ') + reportNumber(units, 10, 2) + QStringLiteral("  ") +
                           stockCost.text(10) + QStringLiteral("  ") +
                           reportNumber(salesShare, 6, 2) + QStringLiteral("  ") +
                           reportNumber(costShare, 6, 2);
            ++r.itemLines;
            departmentGross += gross;
        }
        rows.skip();
        // At the end the department reads as blanks, so the end is tested by itself to make sure
        // the last department gets its sums too.
        if (grouped && (rows.eof() || item.padded("DEPT") != department)) {
            const double departmentSalesShare =
                grossTotal.isZero() ? 0 : departmentGross.ratio(grossTotal) * 100;
            department = item.padded("DEPT");
            // The sum line is left out for a department whose figures do not come to more than
            // zero.
            if (departmentGross.value() + departmentSalesShare + departmentCostShare > 0) {
                const QString blanks54(54, QLatin1Char(' '));
                const QString blanks43(43, QLatin1Char(' '));
                r.lines << blanks54 + dashes(11) + blanks43 + dashes(6) + QStringLiteral("  ") +
                               dashes(6)
                        << blanks54 + departmentGross.text(11) + blanks43 +
                               reportNumber(departmentSalesShare, 6, 2) + QStringLiteral("  ") +
                               reportNumber(departmentCostShare, 6, 2)
                        << QStringLiteral(" ");
            }
            if (!rows.eof())
                r.lines << QStringLiteral("DEPT: ") + item.padded("DEPT");
            // Both sums belong to one department and start again here, while the totals of the
            // whole report go on.
            departmentGross = ExactSum();
            departmentCostShare = 0;
        }
        // Written inside the loop, after the last row, so a report without any rows has no total
        // lines.
        if (rows.eof())
            r.lines << QStringLiteral(" ")
                    << QStringLiteral("YEAR-TO-DATE GROSS SALES : ") + grossTotal.text()
                    << QStringLiteral("COST OF ONHAND INVENTORY : ") + listedCost.text();
    }
    r.lines << countLine(r.itemLines, r.allItems);
    return r;
}

// --- purchasing lists ---------------------------------------------------------------

StockReport onOrderReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    // Items on order whatever their flag: this list's own selection takes
    // the place of the window's filter (flagged items only), and its rows
    // come in the order of the key "SUPPLIER + PROD".
    inventory.ClearFilter();
    // The test reads the order quantity during the reading, so items with nothing on order are
    // never copied or sorted.
    ItemRows rows(
        inventory, {"PLU", "PROD", "BSIZE", "SUPPLIER", "ONORDER", "ORDATE"},
        ItemRows::Order::Fields, {"SUPPLIER", "PROD"}, false,
        {[](const ItemRows &rows, uint32_t row) { return rows.numberAt(row, "ONORDER") > 0; }});
    Item item(rows);
    QString supplier = item.padded("SUPPLIER");
    r.title =
        joinTitle({QStringLiteral("ON-ORDER REPORT FOR LOCATION ") + settings.location, dashes(105),
                   QStringLiteral("CODE             PRODUCT                                 "
                                  "SUPPLIER                       ON ORDER  ORDER DATE"),
                   dashes(105)});
    while (!rows.eof()) {
        r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") + QLatin1Char(' ') +
                       item.padded("BSIZE") + QStringLiteral("   ") + item.padded("SUPPLIER") +
                       reportNumber(item.number("ONORDER"), 9, 2) + QStringLiteral("  ") +
                       reportDate(item.date("ORDATE"));
        ++r.itemLines;
        rows.skip();
        // The rule separates two suppliers; none follows the last one.
        if (!rows.eof() && item.padded("SUPPLIER") != supplier) {
            r.lines << dashes(105);
            supplier = item.padded("SUPPLIER");
        }
    }
    return r;
}

StockReport stockReceivedReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    // A shared switch for the preview. MISCREPORTS sets it back once the preview has been shown,
    // so the next report starts from the normal form.
    WideReportForm = true;
    const std::initializer_list<const char *> fields = {"PLU",      "PROD",    "BSIZE", "DEPT",
                                                        "SUPPLIER", "PRTFLAG", "RECVD", "LASTSHIP"};
    // Items with nothing received are passed over by the walk.
    const RowSelection received{
        [](const ItemRows &rows, uint32_t row) { return rows.numberAt(row, "RECVD") != 0; }};
    ItemRows rows = orderedByName(settings) ? ItemRows(inventory, fields, ItemRows::Order::Fields,
                                                       {"DEPT", "PROD"}, false, received)
                                            : ItemRows(inventory, fields, ItemRows::Order::Fields,
                                                       {"DEPT", "PLU"}, false, received);
    Item item(rows);
    while (!rows.eof() && item.number("RECVD") < 0.01)
        rows.skip();
    QString department = item.padded("DEPT");
    r.title = joinTitle({QStringLiteral("STOCK RECEIVED REPORT FOR LOCATION ") + settings.location,
                         dashes(105),
                         QStringLiteral("CODE              PRODUCT                                "
                                        "SUPPL.                   DATE RECVD    QTY RECVD"),
                         dashes(105)});
    r.lines << QStringLiteral("DEPT: ") + department << QStringLiteral(" ");
    while (!rows.eof()) {
        const double received = item.number("RECVD");
        // The selection tests only the received quantity, so unflagged items are still among the
        // rows. They print no line, yet their department can get a heading.
        if (item.flag("PRTFLAG") && !item.text("PLU").trimmed().isEmpty() && received != 0) {
            r.lines << item.padded("PLU") + QStringLiteral("  ") + item.padded("PROD") +
                           QLatin1Char(' ') + item.padded("BSIZE") + QStringLiteral("  ") +
                           item.padded("SUPPLIER").left(24) + QLatin1Char(' ') +
                           reportDate(item.date("LASTSHIP")) + QStringLiteral("   ") +
                           reportNumber(received, 9, 2);
            ++r.itemLines;
        }
        rows.skip();
        while (!rows.eof() && item.number("RECVD") == 0)
            rows.skip();
        if (!rows.eof() && item.padded("DEPT") != department) {
            department = item.padded("DEPT");
            r.lines << QStringLiteral(" ") << QStringLiteral("DEPT: ") + department << dashes(105);
        }
    }
    return r;
}

StockReport customerOrdersReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    // Items owed to clients whatever their flag, as for the on-order list.
    inventory.ClearFilter();
    ItemRows rows(
        inventory, {"PLU", "PROD", "BSIZE", "DEPT", "SUPPLIER", "ONORDER", "BACKORD"},
        ItemRows::Order::Fields, {"SUPPLIER", "PROD"}, false,
        {[](const ItemRows &rows, uint32_t row) { return rows.numberAt(row, "BACKORD") > 0; }});
    Item item(rows);
    r.title = joinTitle({QStringLiteral("CUSTOMER BACK ORDERS FOR LOCATION ") + settings.location,
                         dashes(108),
                         QStringLiteral("CODE             PRODUCT                                 "
                                        "SUPPLIER                 ONORDER      QTY NEEDED"),
                         dashes(108)});
    QString supplier = item.padded("SUPPLIER");
    r.lines << QStringLiteral("DEPT: ") + item.padded("DEPT") << QStringLiteral(" ");
    while (!rows.eof()) {
        r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") + QLatin1Char(' ') +
                       item.padded("BSIZE") + QStringLiteral("   ") + item.padded("SUPPLIER") +
                       QStringLiteral("  ") + reportNumber(item.number("ONORDER"), 8, 2) +
                       QStringLiteral("     ") + reportNumber(item.number("BACKORD"), 8, 2);
        // Every row is printed here, since the selection already left only items with a back
        // order.
        ++r.itemLines;
        rows.skip();
        if (!rows.eof() && item.padded("SUPPLIER") != supplier) {
            r.lines << QStringLiteral(" ");
            supplier = item.padded("SUPPLIER");
            r.lines << QStringLiteral("DEPT: ") + item.padded("DEPT") << dashes(108);
        }
    }
    return r;
}

// --- the run -------------------------------------------------------------------------

void restoreInventoryServer(DBSERVER &inventory, quint32 recno)
{
    // The index is attached again after ClearIndex, under the active file's name with another
    // extension: "ITEMS.DBF" leads to "ITEMS.CDX". The server ends without a filter.
    inventory.ClearFilter();
    inventory.ClearIndex();
    const QString file = ActiveInventoryFile;
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    inventory.SetIndex(file.left(dot + 1) + QStringLiteral("CDX"));
    inventory.SetOrder(InventorySortOrder);
    // Done last: the record is sought when file, index and order are in place, so none of those
    // steps can move the window off it again.
    inventory.GoTo(recno);
}

namespace
{

// After a report run: the window's server notifies again and is put back,
// and the run's work indexes go.
void endReportRun(DBSERVER &inventory, quint32 saved)
{
    // Notices are resumed before the server is put back, so the window can follow it to the saved
    // record.
    inventory.ResetNotification();
    restoreInventoryServer(inventory, saved);
    for (const char *name : {"invrep4.cdx", "invrep3.cdx"}) {
        const QString file = platform::findFile(SettingsFolder + QLatin1String(name));
        // An empty path means that the file was not found, and then there is nothing to delete.
        if (!file.isEmpty())
            QFile::remove(file);
    }
}

} // namespace

void MISCREPORTS(QWidget *owner, DBSERVER &inventory, const QString &keyword)
{
    // The two lists of orders take items whatever their flag, so a keyword with "order" in it does
    // not bring the reminder that only flagged items count.
    if (!keyword.contains(QLatin1String("order")) &&
        !MSG_YN(QStringLiteral("Only flagged items are included on this report. You can use the "
                               "Set Flags command to flag some or all of the items in your "
                               "inventory. Do you want to proceed?"),
                QStringLiteral("REMINDER")))
        return;
    BusyPointer busy;
    ReportMonth = 0;
    // Lines left by an earlier run would otherwise be printed in front of this report.
    ReportWorkTable::erase();
    auto table = std::make_unique<ReportWorkTable>();
    table->open(owner);
    // Saved before GoTop moves the server; the builders leave it at its end, and endReportRun
    // comes back to this record.
    const quint32 saved = inventory.RecNo();
    inventory.SuspendNotification();
    inventory.GoTop();
    STATBAR(QStringLiteral("Getting ") + keyword + QStringLiteral("..."));

    const StockReportSettings settings = currentStockReportSettings();
    using Builder = StockReport (*)(DBSERVER &, const StockReportSettings &);
    // The keyword is tested against each row of the table in turn: the first two need the exact
    // words, the others only a part of them. The loop below does not stop at a match, so if a new
    // keyword fits two rows both reports are built, their lines follow one another and the last
    // title is used.
    const struct Branch {
        bool applies;
        Builder build;
    } branches[] = {
        {keyword == QLatin1String("overstock report"), overstockReport},
        {keyword == QLatin1String("understock report"), understockReport},
        {keyword.contains(QLatin1String("catalog")), catalogReport},
        {keyword.contains(QLatin1String("price")), priceListReport},
        {keyword.contains(QLatin1String("analysis")), analysisReport},
        {keyword.contains(QLatin1String("on order")), onOrderReport},
        {keyword.contains(QLatin1String("stock received")), stockReceivedReport},
        {keyword.contains(QLatin1String("customer")), customerOrdersReport},
    };
    QString title;
    int itemLines = 0;
    for (const Branch &branch : branches) {
        if (!branch.applies)
            continue;
        const StockReport report = branch.build(inventory, settings);
        title = report.title;
        itemLines += report.itemLines;
        // A line that cannot be appended is lost; the report goes on.
        for (const QString &line : report.lines)
            table->queueLine(line);
    }
    // The lines are queued, so the table is closed before the preview reads them.
    table->close();

    endReportRun(inventory, saved);
    busy.done();
    // The number of listed items decides and not the number of lines, because headings and rules
    // are written even when no item qualifies.
    if (itemLines > 0) {
        PREPORTS(owner, title);
    } else {
        MSG(keyword.contains(QLatin1String("order"))
                ? QStringLiteral("No ") + keyword + QStringLiteral(" items found.")
                : QStringLiteral("No items found that meet the criteria for this report."),
            QStringLiteral("EMPTY REPORT"));
    }
    WideReportForm = false;
    // The table object is let go before its file is erased, so the file is no longer held open by
    // this run.
    table.reset();
    ReportWorkTable::erase();
}

ExactSum ExactSum::cents() const
{
    // Rounds an amount to what is printed, so that a total agrees with the lines above it. 1.50 at
    // a cost of 1.255 is 1.8825 and prints as 1.88; two such lines then total 3.76, where the
    // unrounded sum 3.765 would print as 3.77.
    const int64_t step = kScale / 100;
    const int64_t magnitude = units_ < 0 ? -units_ : units_;
    const int64_t whole = (magnitude + step / 2) / step * step;
    ExactSum s;
    s.units_ = units_ < 0 ? -whole : whole;
    return s;
}

// --- the sales reports ----------------------------------------------------------------

namespace
{

// Both lists are in calendar order and start at 0, so month m of 1 to 12 is found at m - 1.
const char *const kGrossFields[] = {"JAN_GROSS", "FEB_GROSS", "MAR_GROSS", "APR_GROSS",
                                    "MAY_GROSS", "JUN_GROSS", "JUL_GROSS", "AUG_GROSS",
                                    "SEP_GROSS", "OCT_GROSS", "NOV_GROSS", "DEC_GROSS"};
const char *const kVolumeFields[] = {"JAN_VOLUME", "FEB_VOLUME", "MAR_VOLUME", "APR_VOLUME",
                                     "MAY_VOLUME", "JUN_VOLUME", "JUL_VOLUME", "AUG_VOLUME",
                                     "SEP_VOLUME", "OCT_VOLUME", "NOV_VOLUME", "DEC_VOLUME"};

QString upperMonthName(int month)
{
    // ReportMonth can hold numbers that are not months, so anything outside 1 to 12 gives an empty
    // text.
    return month >= 1 && month <= 12 ? monthName(month).toUpper() : QString();
}

// An item the listings and the department summary count: a code, and a type
// that is not a kit.
bool listedItem(const Item &item)
{
    // Any type with KIT in it, in capitals or not, is left out.
    return !item.text("PLU").trimmed().isEmpty() &&
           !item.text("ITEMTYPE").toUpper().contains(QLatin1String("KIT"));
}

// Each of these lists belongs to one test of stockValueReport: the first for the department and
// the second for the type in the cost total, the third for the type and the fourth for the
// department of the printed lines, the fifth for departments passed over before a heading. Their
// words differ, so a change to one does not carry over to the others.
constexpr std::string_view kValueList1 =
    "LABOUR,LABOR,SERVICE,ADMISSION,RENTAL,SHIPPING,GIFT CARD,KIT";
constexpr std::string_view kValueList2 = "LABOUR,LABOR,SERVICE,ADMISSION,RENTAL";
constexpr std::string_view kValueList3 =
    "LABOUR,LABOR,SERVICE,SHIPPING,GIFT CARD,ADMISSION,RENTAL,KIT";
constexpr std::string_view kValueList4 = "LABOUR,LABOR,SERVICE,ADMISSION,RENTAL,SHIPPING";
constexpr std::string_view kValueList5 =
    "LABOUR,LABOR,SERVICE,ADMISSION,RENTAL,KIT, GIFT CARD, SHIPPING";

} // namespace

StockReport stockValueReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    // SALESREPORT sets this back after the preview.
    WideReportForm = true;
    const bool grouped = MSG_YN(QStringLiteral("Do you want the report sorted by Department?"),
                                QStringLiteral("OPTION"));
    const std::initializer_list<const char *> fields = {
        "PLU",     "PROD",   "BSIZE",   "DEPT",     "ITEMTYPE",
        "PRTFLAG", "ONHAND", "AVGCOST", "LASTCOST", "UNITPRICE1"};
    // The selection of the filter "PRTFLAG .and. ONHAND > 0".
    const RowSelection inStock{[](const ItemRows &rows, uint32_t row) {
        return flaggedRow(rows, row) && rows.numberAt(row, "ONHAND") > 0;
    }};
    ItemRows rows =
        !grouped ? ItemRows(inventory, fields, ItemRows::Order::Window, {}, false, inStock)
        : orderedByName(settings)
            ? ItemRows(inventory, fields, ItemRows::Order::Fields, {"DEPT", "PROD"}, false, inStock)
            : ItemRows(inventory, fields, ItemRows::Order::Fields, {"DEPT", "PLU"}, false, inStock);
    Item item(rows);
    r.allItems = int(rows.seen());
    // An average below one cent counts as missing here and the last cost is taken, so an average
    // of 0.004 is not used. unitCost accepts any average above 0.
    auto cost = [&item] {
        const double average = item.number("AVGCOST");
        return average < 0.01 ? item.number("LASTCOST") : average;
    };
    // Each extension is rounded to cents at once, so the sums below add up exactly the amounts the
    // lines show.
    auto costExtension = [&] {
        return ExactSum::product(item.number("ONHAND"), 2, cost(), 3).cents();
    };
    auto priceExtension = [&] {
        return ExactSum::product(item.number("ONHAND"), 2, item.number("UNITPRICE1"), 2).cents();
    };

    ExactSum costTotal;
    // The cost total is taken in a walk of its own with its own two lists. It does not ask for a
    // code, so it is not built from the lines printed below.
    for (rows.goTop(); !rows.eof(); rows.skip())
        if (!storedInList(item.raw("DEPT"), kValueList1) &&
            !storedInList(item.raw("ITEMTYPE"), kValueList2))
            costTotal += costExtension();

    rows.goTop();
    QString department = item.padded("DEPT");
    r.title = joinTitle({QStringLiteral("INVENTORY VALUE REPORT FOR LOCATION ") + settings.location,
                         dashes(105),
                         QStringLiteral("CODE             PRODUCT                                 "
                                        " ONHAND      COST       EXT     PRICE      EXT"),
                         dashes(105)});
    if (grouped)
        r.lines << QStringLiteral("DEPT: ") + department << QStringLiteral(" ");
    ExactSum priceTotal, departmentCost, departmentPrice;
    const QString blanks74(74, QLatin1Char(' '));
    const QString blanks75(75, QLatin1Char(' '));
    const QString blanks10(10, QLatin1Char(' '));
    while (!rows.eof()) {
        // The stored bytes are tested directly, which saves converting two fields for each row.
        if (!item.text("PLU").trimmed().isEmpty() &&
            !storedInList(item.raw("ITEMTYPE"), kValueList3) &&
            !storedInList(item.raw("DEPT"), kValueList4)) {
            const ExactSum costExt = costExtension();
            const ExactSum priceExt = priceExtension();
            r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") +
                           QLatin1Char(' ') + item.padded("BSIZE") +
                           reportNumber(item.number("ONHAND"), 8, 2) + QStringLiteral("  ") +
                           reportNumber(cost(), 8, 2) + QLatin1Char(' ') + costExt.text(10) +
                           QLatin1Char(' ') + reportNumber(item.number("UNITPRICE1"), 8, 2) +
                           QLatin1Char(' ') + priceExt.text(10);
            ++r.itemLines;
            priceTotal += priceExt;
            departmentCost += costExt;
            departmentPrice += priceExt;
        }
        rows.skip();
        // Closes the department just walked. Grouped, this runs at the end as well, so the last
        // department has its sums before the grand total.
        if (grouped && (rows.eof() || item.padded("DEPT") != department)) {
            r.lines << blanks74 + QStringLiteral("-----------         -----------")
                    << blanks75 + departmentCost.text(10) + blanks10 + departmentPrice.text(10);
            if (!rows.eof()) {
                // Departments of the fifth list are passed over, perhaps several in a row, before
                // the next heading is written. The name is therefore read after the skipping.
                while (!rows.eof() && storedInList(item.raw("DEPT"), kValueList5))
                    rows.skip();
                if (!rows.eof()) {
                    department = item.padded("DEPT");
                    r.lines << QStringLiteral(" ") << QStringLiteral("DEPT: ") + department
                            << dashes(105);
                    // The sums start again only when another department follows; after the last
                    // one they are not used any more.
                    departmentCost = ExactSum();
                    departmentPrice = ExactSum();
                }
            }
        }
    }
    r.lines << blanks74 + QStringLiteral("===========         ===========")
            << blanks75 + costTotal.text(10) + blanks10 + priceTotal.text(10);
    return r;
}

StockReport topSellersReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    const bool all = MSG_YN(ProductCaption + QStringLiteral(" ranks only the top 50 items by "
                                                            "default. Do you want to rank all "
                                                            "items?"),
                            QStringLiteral("OPTION"));
    const bool byVolume =
        MSG_YN(QStringLiteral("Do you want to rank by volume instead of gross sales?"),
               QStringLiteral("OPTION"));
    // 0 stands for the year to date. SALESREPORT has already opened the month dialog, so
    // ReportMonth holds the user's choice here.
    const int month = ReportMonth >= 1 && ReportMonth <= 12 ? ReportMonth : 0;
    const char *quantityField = month ? kVolumeFields[month - 1] : "YTDTOTAL";
    const char *grossField = month ? kGrossFields[month - 1] : "YTDGROSS";
    // No selection is given because the store's total needs the unflagged items too. The ascending
    // order is chosen for its ties: with volumes 5, 9 and 5 in records 1 to 3 it gives 1, 3, 2,
    // and reversed 2, 3, 1. A descending sort would give 2, 1, 3.
    ItemRows rows(inventory, {"PLU", "PROD", "BSIZE", "PRTFLAG", quantityField, grossField},
                  ItemRows::Order::AscendingNumber, {byVolume ? quantityField : grossField});
    Item item(rows);
    r.allItems = int(rows.seen());
    ExactSum storeGross;
    // Taken before the filter below, so each percentage is a share of the whole store's sales and
    // not of the flagged items alone.
    for (rows.goTop(); !rows.eof(); rows.skip())
        storeGross += ExactSum::of(item.number(grossField), 2);
    rows.filter([&item] { return item.flag("PRTFLAG"); });
    // The index keeps equal keys in record order; the walk from its top
    // down gives them in reverse.
    rows.reverse();

    const QString period = month ? upperMonthName(month) : QStringLiteral("YEAR-TO-DATE");
    r.title = joinTitle(
        {period +
             (byVolume ? QStringLiteral(" TOP VOLUME SELLERS FOR LOCATION ")
                       : QStringLiteral(" TOP GROSSING ITEMS FOR LOCATION ")) +
             settings.location,
         dashes(95),
         QStringLiteral("CODE              PRODUCT                                     QTY SOLD  "
                        "      GROSS    % SALES"),
         dashes(95)});
    ExactSum quantityTotal, grossTotal;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const ExactSum quantity = ExactSum::of(item.number(quantityField), 2);
        const ExactSum gross = ExactSum::of(item.number(grossField), 2);
        // With a store total of zero or below no share can be given, so the column shows 0.00.
        const double share = storeGross > 0 ? gross.ratio(storeGross) * 100 : 0;
        r.lines << item.padded("PLU") + QStringLiteral("  ") + item.padded("PROD") +
                       QStringLiteral("  ") + item.padded("BSIZE") + QStringLiteral("  ") +
                       quantity.text(12) + QStringLiteral("    ") + gross.text(10) +
                       QStringLiteral("  ") + reportNumber(share, 8, 2);
        ++r.itemLines;
        quantityTotal += quantity;
        grossTotal += gross;
        // Tested after the line has been added to the totals, so the totals cover just the lines
        // printed, 50 at most unless all were asked for.
        if (!all && r.itemLines >= 50)
            break;
    }
    r.lines << QString(58, QLatin1Char(' ')) + dashes(12) + QStringLiteral("  ") + dashes(12)
            << QString(57, QLatin1Char(' ')) + quantityTotal.text(13) + QStringLiteral("  ") +
                   grossTotal.text(12);
    return r;
}

StockReport monthlyGrossReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    ExactSum months[12];
    int flagged = 0;
    // ItemRows reads through the server's filter, so it is cleared to make the count at the end
    // cover all items.
    inventory.ClearFilter();
    {
        // The rows live only inside this block, so their memory is free again before the lines are
        // written.
        ItemRows all(inventory,
                     {"PRTFLAG", "JAN_GROSS", "FEB_GROSS", "MAR_GROSS", "APR_GROSS", "MAY_GROSS",
                      "JUN_GROSS", "JUL_GROSS", "AUG_GROSS", "SEP_GROSS", "OCT_GROSS", "NOV_GROSS",
                      "DEC_GROSS"},
                     ItemRows::Order::Record, {}, false, {flaggedRow});
        Item item(all);
        r.allItems = int(all.seen());
        for (all.goTop(); !all.eof(); all.skip()) {
            ++flagged;
            for (int m = 0; m < 12; ++m)
                months[m] += ExactSum::of(item.number(kGrossFields[m]), 2);
        }
    }
    ExactSum year;
    for (const ExactSum &sum : months)
        year += sum;
    r.title = QStringLiteral("GROSS SALES BY MONTH FOR LOCATION ") + settings.location +
              QStringLiteral(" ENDING ON ") + FORMDATE(settings.today).toUpper() + kCrLf;
    static const char *const labels[] = {
        "JANUARY   : ", "FEBRUARY  : ", "MARCH     : ", "APRIL     : ",
        "MAY       : ", "JUNE      : ", "JULY      : ", "AUGUST    : ",
        "SEPTEMBER : ", "OCTOBER   : ", "NOVEMBER  : ", "DECEMBER  : "};
    for (int m = 0; m < 12; ++m)
        r.lines << QLatin1String(labels[m]) + months[m].text(12);
    r.lines << QStringLiteral("            ------------")
            << QStringLiteral("TOTAL     : ") + year.text(12) << QStringLiteral(" ")
            << countLine(flagged, r.allItems);
    // The report always has its twelve months, so the flagged items serve as its item count. With
    // none flagged, SALESREPORT says that there is nothing to report.
    r.itemLines = flagged;
    return r;
}

StockReport departmentSummaryReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    controls::openWindow(QStringLiteral("GETMONTH"), nullptr);
    // A negative month means that the dialog was left without a choice. The count of -1 tells
    // SALESREPORT to show neither a preview nor the empty report message.
    if (ReportMonth < 0) {
        r.itemLines = -1;
        return r;
    }
    const int month = ReportMonth <= 12 ? ReportMonth : 0;
    const bool byName = settings.orderKey == QLatin1String("Item Name");
    // All items are read, flagged or not, so a named department is still printed, with 0.00, when
    // none of its items counts. The order only has to keep each department together.
    ItemRows items =
        byName ? ItemRows(inventory,
                          {"PLU", "PROD", "DEPT", "ITEMTYPE", "PRTFLAG", "JAN_GROSS", "FEB_GROSS",
                           "MAR_GROSS", "APR_GROSS", "MAY_GROSS", "JUN_GROSS", "JUL_GROSS",
                           "AUG_GROSS", "SEP_GROSS", "OCT_GROSS", "NOV_GROSS", "DEC_GROSS"},
                          ItemRows::Order::Fields, {"DEPT", "PROD"})
               : ItemRows(inventory,
                          {"PLU", "PROD", "DEPT", "ITEMTYPE", "PRTFLAG", "JAN_GROSS", "FEB_GROSS",
                           "MAR_GROSS", "APR_GROSS", "MAY_GROSS", "JUN_GROSS", "JUL_GROSS",
                           "AUG_GROSS", "SEP_GROSS", "OCT_GROSS", "NOV_GROSS", "DEC_GROSS"},
                          ItemRows::Order::Fields, {"DEPT", "PLU"});
    Item item(items);
    r.allItems = int(items.seen());
    if (month)
        r.title = QStringLiteral("DEPARTMENT SALES REPORT FOR LOCATION ") + settings.location +
                  QStringLiteral(" ") + kCrLf + QStringLiteral("REPORTING FOR MONTH OF ") +
                  upperMonthName(month) + kCrLf;
    else
        r.title = QStringLiteral("YEAR-TO-DATE DEPARTMENT SALES REPORT FOR LOCATION ") +
                  settings.location + kCrLf + QStringLiteral("ENDING ON ") +
                  FORMDATE(settings.today).toUpper();
    r.lines << dashes(80);
    ExactSum total, departmentSum;
    int flagged = 0;
    for (items.goTop(); !items.eof();) {
        const QString department = item.padded("DEPT");
        if (item.flag("PRTFLAG") && listedItem(item)) {
            ++flagged;
            if (month) {
                departmentSum += ExactSum::of(item.number(kGrossFields[month - 1]), 2);
            } else {
                // The year to date is the sum of the twelve month fields here, not the YTDGROSS
                // field.
                for (const char *field : kGrossFields)
                    departmentSum += ExactSum::of(item.number(field), 2);
            }
        }
        items.skip();
        // The end is tested first and by itself, because the blanks read there would look like a
        // change or not depending on the last department.
        if (items.eof() || item.padded("DEPT") != department) {
            // Items without a department are summed too, but their line is printed only when there
            // is an amount to show.
            if (!department.trimmed().isEmpty() || !departmentSum.isZero()) {
                // The name is filled up or cut to 15 characters so that the amounts line up.
                r.lines << department.leftJustified(15).left(15) + QStringLiteral("  ") +
                               departmentSum.text(12);
                total += departmentSum;
            }
            departmentSum = ExactSum();
        }
    }
    r.lines << dashes(80) << QStringLiteral("TOTAL SALES:      ") + total.text();
    r.itemLines = flagged;
    return r;
}

StockReport weeklySalesReport(QWidget *owner, DBSERVER &inventory,
                              const StockReportSettings &settings)
{
    StockReport r;
    controls::openWindow(QStringLiteral("MYGETDATES"), owner);
    // Without a start date the dialog counts as cancelled and nothing is said; a start without an
    // end brings the message. Either way the count of -1 keeps SALESREPORT quiet.
    if (ReportStartDate.isNull() || ReportEndDate.isNull()) {
        if (!ReportStartDate.isNull())
            MSG_STOP(QStringLiteral("Sorry - no valid date range supplied."),
                     QStringLiteral("INVALID RANGE"));
        r.itemLines = -1;
        return r;
    }
    const bool grouped = MSG_YN(QStringLiteral("Do you want the report sorted by Department?"),
                                QStringLiteral("OPTION"));
    ReportStartDate = BOW(ReportStartDate);
    ReportEndDate = BOW(ReportEndDate);
    int startWeek = WEEKNO(ReportStartDate);
    int endWeek = WEEKNO(ReportEndDate);
    // The weeks serve as positions in a list of 53, so a number outside it falls back to the first
    // week for the start and to the last for the end.
    if (startWeek < 1 || startWeek > 53)
        startWeek = 1;
    if (endWeek < 1 || endWeek > 53)
        endWeek = 53;

    const std::initializer_list<const char *> fields = {"PLU",      "PROD",    "BSIZE", "DEPT",
                                                        "ITEMTYPE", "PRTFLAG", "WEEKLY"};
    // This report goes by the number of the window's order, so it must be read before ItemRows
    // switches the server to order 0.
    const bool byName = inventory.OrderNumber() == 1;
    // Only flagged items can give a line or a heading, so only they are
    // kept; every item counts in the record count.
    const RowSelection flagged{flaggedRow};
    ItemRows rows =
        !grouped ? ItemRows(inventory, fields, ItemRows::Order::Window, {}, false, flagged)
        : byName
            ? ItemRows(inventory, fields, ItemRows::Order::Fields, {"DEPT", "PROD"}, false, flagged)
            : ItemRows(inventory, fields, ItemRows::Order::Fields, {"DEPT", "PLU"}, false, flagged);
    Item item(rows);
    r.title = joinTitle({QStringLiteral("WEEKLY SALES REPORT FOR LOCATION ") + settings.location +
                             QStringLiteral(" FROM WEEK OF ") + dateToText(ReportStartDate) +
                             QStringLiteral(" TO ") + dateToText(ReportEndDate),
                         dashes(80),
                         QStringLiteral("CODE              PRODUCT                              "
                                        "        QTY SOLD"),
                         dashes(80)});
    // An item that never had weekly figures stands for 53 weeks without sales, so it passes the
    // length test below and simply adds nothing.
    static const QString kEmptyWeeks = QStringLiteral("0.00,").repeated(53);
    QString department = item.padded("DEPT");
    bool headed = false;
    int64_t departmentQuantity = 0, total = 0;
    const QString blanks61(61, QLatin1Char(' '));
    rows.goTop();
    // The loop leaves from the middle, after the last row has been handled. With no rows at all it
    // goes through the tests once without printing and stops.
    while (true) {
        if (!rows.eof() && item.flag("PRTFLAG") && listedItem(item)) {
            // The heading waits for the first item that may be listed, so a department holding
            // only kits or items without a code gets neither heading nor sum.
            if (grouped && !headed) {
                r.lines << QStringLiteral("DEPT.: ") + item.padded("DEPT");
                headed = true;
            }
            QString weekly = item.text("WEEKLY");
            if (weekly.trimmed().isEmpty())
                weekly = kEmptyWeeks;
            const QStringList weeks = FT_PARSE(weekly, QStringLiteral(","));
            // The list must reach the end week, or weeks.at would be asked for an entry that is
            // not there.
            if (weeks.size() >= endWeek) {
                // Each week in whole units, rounded half away from zero; a
                // sum never wraps.
                int64_t quantity = 0;
                // Each week is rounded by itself: weeks of 2.4, 3.5 and 1 count as 2 + 4 + 1 = 7.
                for (int w = startWeek; w <= endWeek; ++w)
                    quantity += int64_t(std::llround(NUMERIC(weeks.at(w - 1))));
                // Items that sold nothing in the range are not listed, although their department
                // may already have its heading.
                if (quantity > 0) {
                    r.lines << item.padded("PLU") + QStringLiteral("  ") + item.padded("PROD") +
                                   QStringLiteral("  ") + item.padded("BSIZE") +
                                   QString(9, QLatin1Char(' ')) + QString::number(quantity) +
                                   QStringLiteral(".00");
                    departmentQuantity += quantity;
                    total += quantity;
                    ++r.itemLines;
                }
            }
        }
        if (rows.eof())
            break;
        rows.skip();
        // At the end the department reads as blanks, which differs from a named last department,
        // so its sum is written by this same branch before the loop ends.
        if (grouped && item.padded("DEPT") != department) {
            department = item.padded("DEPT");
            if (headed)
                r.lines << blanks61 + QStringLiteral("----------")
                        << blanks61 + reportNumber(double(departmentQuantity), 10, 2)
                        << QStringLiteral(" ");
            if (rows.eof())
                break;
            departmentQuantity = 0;
            headed = false;
        }
    }
    r.allItems = int(rows.seen());
    r.lines << dashes(80) << QStringLiteral("TOTAL UNIT SALES: ") + QString::number(total)
            << QStringLiteral("REPORTING ") + QString::number(r.itemLines) +
                   QStringLiteral(" ITEMS OUT OF ") + QString::number(r.allItems);
    return r;
}

StockReport periodSalesReport(DBSERVER &inventory, const StockReportSettings &settings,
                              const QString &keyword)
{
    StockReport r;
    static const char *const kQuarters[] = {"first quarter sales", "second quarter sales",
                                            "third quarter sales", "fourth quarter sales"};
    int quarter = 0;
    // The keyword must match in full; anything else leaves quarter at 0 and the report goes by
    // ReportMonth.
    for (int q = 0; q < 4; ++q)
        if (keyword == QLatin1String(kQuarters[q]))
            quarter = q + 1;
    const int month = ReportMonth >= 1 && ReportMonth <= 12 ? ReportMonth : 0;
    // The quarters open no dialog, so an earlier dialog's number never
    // groups them.
    const int grouping = quarter ? 0 : int(DialogNumber);
    // Cleared once it has been read, so the answer does not group a later report.
    DialogNumber = 0;
    // 1 groups by department, 2 by supplier; any other number gives a single list in the window's
    // order.
    const char *groupField = grouping == 1 ? "DEPT" : grouping == 2 ? "SUPPLIER" : nullptr;

    std::vector<const char *> quantityFields, grossFields;
    if (quarter) {
        // Quarter 2 takes the indexes 3 to 5, that is April, May and June.
        for (int m = (quarter - 1) * 3; m < quarter * 3; ++m) {
            quantityFields.push_back(kVolumeFields[m]);
            grossFields.push_back(kGrossFields[m]);
        }
    } else if (month) {
        quantityFields.push_back(kVolumeFields[month - 1]);
        grossFields.push_back(kGrossFields[month - 1]);
    } else {
        quantityFields.push_back("YTDTOTAL");
        grossFields.push_back("YTDGROSS");
    }
    inventory.ClearFilter();
    std::vector<const char *> fields = {"PLU",      "PROD",     "BSIZE",  "DEPT",
                                        "SUPPLIER", "ITEMTYPE", "PRTFLAG"};
    // Seven fixed fields come first, then the quantity fields, then the gross fields: 9 in all for
    // a month or the year to date, 13 for a quarter.
    fields.insert(fields.end(), quantityFields.begin(), quantityFields.end());
    fields.insert(fields.end(), grossFields.begin(), grossFields.end());
    // Only flagged items are summed and listed: the others are counted but
    // neither kept nor sorted.
    const RowSelection flagged{
        [](const ItemRows &rows, uint32_t row) { return rows.flagAt(row, "PRTFLAG"); }};
    auto make = [&](ItemRows::Order order, std::initializer_list<const char *> key) {
        // An initializer_list cannot be built with a length known only at run time, so both
        // possible lengths are written out. A field added to the fixed ones changes both numbers
        // and has to be added to both lists.
        switch (fields.size()) {
        case 9:
            return ItemRows(inventory,
                            {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                             fields[6], fields[7], fields[8]},
                            order, key, false, flagged);
        default:
            return ItemRows(inventory,
                            {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                             fields[6], fields[7], fields[8], fields[9], fields[10], fields[11],
                             fields[12]},
                            order, key, false, flagged);
        }
    };
    const bool byName = settings.orderKey == QLatin1String("Item Name");
    ItemRows rows = !groupField ? make(ItemRows::Order::Window, {})
                    : byName    ? make(ItemRows::Order::Fields, {groupField, "PROD"})
                                : make(ItemRows::Order::Fields, {groupField, "PLU"});
    Item item(rows);
    // Adds the named fields of the current row: one for a month or the year to date, three for a
    // quarter.
    auto periodSum = [&item](const std::vector<const char *> &names) {
        ExactSum sum;
        for (const char *name : names)
            sum += ExactSum::of(item.number(name), 2);
        return sum;
    };
    r.allItems = int(rows.seen());
    ExactSum storeGross;
    // This walk comes first because each line needs the total for its percentage. It also counts
    // the items, including those without a quantity, which get no line later.
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        if (item.flag("PRTFLAG") && listedItem(item)) {
            ++r.itemLines;
            storeGross += periodSum(grossFields);
        }
    }
    // Brings the cursor back from the end as well.
    rows.filter([&item] { return item.flag("PRTFLAG"); });

    // The title is the period's word, then the words common to the three:
    // "YEAR-TO-DATE SALES REPORT FOR LOCATION " and the location for the
    // year to date.
    QString heading;
    if (quarter)
        heading = QStringLiteral("QUARTER ") + QString::number(quarter);
    else if (month)
        heading = upperMonthName(month);
    else
        heading = QStringLiteral("YEAR-TO-DATE");
    r.title = joinTitle(
        {heading + QStringLiteral(" SALES REPORT FOR LOCATION ") + settings.location, dashes(100),
         QStringLiteral("CODE              PRODUCT                              "
                        "      QTY SOLD       GROSS       % SALES"),
         dashes(100)});
    const QString blanks58(58, QLatin1Char(' '));
    const QString blanks56(56, QLatin1Char(' '));
    ExactSum totalQuantity, totalGross;
    rows.goTop();
    // Without a grouping the text stays empty, and the whole list runs as one group without
    // heading or sum.
    QString group = groupField ? item.padded(groupField) : QString();
    while (!rows.eof()) {
        // One pass of the outer loop is one group, and its sums live only that long. The inner
        // loop ends with the cursor on the first row of the next group, or at the end.
        ExactSum groupQuantity, groupGross, groupShare;
        bool headed = false;
        bool ended = false;
        while (!ended) {
            if (listedItem(item)) {
                const ExactSum quantity = periodSum(quantityFields);
                const ExactSum gross = periodSum(grossFields);
                groupGross += gross;
                groupQuantity += quantity;
                // The share is rounded to the two decimals that are printed, so the group's share
                // is the sum of the figures above it: three items of 33.33 add up to 99.99.
                const ExactSum share =
                    storeGross > 0 ? ExactSum::of(gross.ratio(storeGross) * 100, 2) : ExactSum();
                // Written with the first item that may be listed, even if that item sold nothing
                // and gets no line of its own.
                if (groupField && !headed) {
                    r.lines << (grouping == 1 ? QStringLiteral("DEPT: ")
                                              : QStringLiteral("SUPPLIER: ")) +
                                   item.padded(groupField);
                    headed = true;
                }
                if (!quantity.isZero()) {
                    r.lines << item.padded("PLU") + QStringLiteral("  ") + item.padded("PROD") +
                                   QStringLiteral("  ") + item.padded("BSIZE") +
                                   QStringLiteral("  ") + quantity.text(10) +
                                   QStringLiteral("    ") + gross.text(10) + QStringLiteral("   ") +
                                   share.text(10);
                    groupShare += share;
                    totalQuantity += quantity;
                    totalGross += gross;
                }
            }
            rows.skip();
            if (rows.eof()) {
                // The end is tested before the group field, because that field reads as blanks
                // there.
                ended = true;
            } else if (groupField && item.padded(groupField) != group) {
                group = item.padded(groupField);
                ended = true;
            }
        }
        // Ungrouped lists never get a heading, so they have only the totals at the bottom.
        if (headed) {
            r.lines << blanks58 + QStringLiteral("----------    ----------") +
                           QStringLiteral("       ------")
                    << blanks56 + groupQuantity.text(12) + QStringLiteral("  ") +
                           groupGross.text(12) + QLatin1Char(' ') + groupShare.text(12);
            if (!rows.eof())
                r.lines << QStringLiteral(" ");
        }
    }
    r.lines << blanks58 + QStringLiteral("==========    ==========")
            << blanks56 + totalQuantity.text(12) + QStringLiteral("  ") + totalGross.text(12)
            << dashes(100) << countLine(r.itemLines, r.allItems);
    return r;
}

void SALESREPORT(QWidget *owner, DBSERVER &inventory, const QString &keyword)
{
    // Sales by department also reads unflagged items, to name their departments, so it is the one
    // keyword here that starts without the reminder.
    if (keyword != QLatin1String("sales by department") &&
        !MSG_YN(QStringLiteral("Only flagged items are included on this report. You can use the "
                               "Set Flags command to flag some or all of the items in your "
                               "inventory. Do you want to proceed?"),
                QStringLiteral("REMINDER")))
        return;
    // Cleared so that a month chosen for an earlier report does not slip into one that asks for
    // none.
    ReportMonth = 0;
    // The month is asked for before the work table and the server are touched, so a cancelled
    // dialog leaves nothing to put back. Sales by department asks for its month itself.
    if (keyword == QLatin1String("monthly sales") || keyword == QLatin1String("top sellers")) {
        controls::openWindow(QStringLiteral("GETMONTH"), nullptr);
        if (ReportMonth < 0)
            return;
    }
    BusyPointer busy;
    // A work table made afresh holds no old lines, so none are left to
    // empty under a file lock.
    ReportWorkTable::erase();
    auto table = std::make_unique<ReportWorkTable>();
    table->open(owner);
    const quint32 saved = inventory.RecNo();
    inventory.SuspendNotification();
    inventory.GoTop();
    STATBAR(QStringLiteral("Getting ") + keyword + QStringLiteral("..."));

    const StockReportSettings settings = currentStockReportSettings();
    // The date dialog is given the parent of the owner when there is one, otherwise the owner
    // itself.
    QWidget *dateOwner = owner && owner->parentWidget() ? owner->parentWidget() : owner;
    StockReport report;
    // A keyword that matches no report keeps this count and ends with the empty report message.
    report.itemLines = 0;
    bool failedAppend = false;
    // The exact keywords are tested first; what is left with "monthly" or "quarter" in it goes to
    // periodSalesReport. "gross sales by month" does not contain "monthly", so it cannot end up
    // there.
    if (keyword == QLatin1String("stock value"))
        report = stockValueReport(inventory, settings);
    else if (keyword == QLatin1String("top sellers"))
        report = topSellersReport(inventory, settings);
    else if (keyword == QLatin1String("gross sales by month"))
        report = monthlyGrossReport(inventory, settings);
    else if (keyword == QLatin1String("sales by department"))
        report = departmentSummaryReport(inventory, settings);
    else if (keyword == QLatin1String("weekly sales"))
        report = weeklySalesReport(dateOwner, inventory, settings);
    else if (keyword.contains(QLatin1String("monthly")) ||
             keyword.contains(QLatin1String("quarter")))
        report = periodSalesReport(inventory, settings, keyword);
    // The first line is written at once, so a table that cannot be written to shows up right away;
    // the others are queued.
    for (qsizetype i = 0; i < report.lines.size(); ++i) {
        // The monthly gross report stops when its first line cannot be
        // written; other lost lines leave the report going.
        if (i > 0) {
            table->queueLine(report.lines.at(i));
            continue;
        }
        if (!table->addLine(report.lines.at(i)) &&
            keyword == QLatin1String("gross sales by month")) {
            MSG(QStringLiteral("File access error creating report  - ") + PrintFile,
                QStringLiteral("FILE ERROR"));
            // Stops both the preview and the empty report message, since the user has already been
            // told of the error. The server and the work table are still put back below.
            failedAppend = true;
            break;
        }
    }
    table->close();

    endReportRun(inventory, saved);
    busy.done();
    if (!failedAppend) {
        // A count above 0 opens the preview, 0 brings the message, and -1, from a cancelled
        // dialog, does neither.
        if (report.itemLines > 0)
            PREPORTS(owner, report.title);
        else if (report.itemLines == 0)
            MSG_STOP(QStringLiteral("Sorry - no flagged items found or no sales to report."),
                     QStringLiteral("EMPTY REPORT"));
    }
    // Reset only after the preview, which is shown while the report's own setting is still in
    // force.
    WideReportForm = false;
    table.reset();
    ReportWorkTable::erase();
}
