// The item memos and the weekly sales field (see itemmemos.h).
#include "tables/itemmemos.h"

#include "common/text.h"

#include <algorithm>

namespace
{

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// Empty parts are kept, so "a,,b" gives three cells and a missing value still counts as a cell; an
// empty text gives one empty part.
QStringList trimmedParts(const QString &text, QChar separator)
{
    QStringList parts = text.split(separator);
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

// The form in which serials are compared: " ab1 " and "AB1" are one unit. It is never stored.
QString serialKey(const QString &serial)
{
    return serial.trimmed().toUpper();
}

// Whether two matrix rows are one variant: the same three dimension values.
bool sameVariant(const QStringList &a, const QStringList &b)
{
    // The fourth cell, the quantity, is left out, so a sale does not turn a variant into another
    // one. A missing cell equals an empty one.
    for (int i = 0; i < 3; ++i)
        if (a.value(i).trimmed() != b.value(i).trimmed())
            return false;
    return true;
}

} // namespace

MemoEntries readMemoEntries(const QString &memo, int values)
{
    MemoEntries result;
    for (const QString &part : trimmedParts(memo, u'|')) {
        // The bars at both ends of a written memo produce empty parts, which are no entries.
        if (part.isEmpty())
            continue;
        const QStringList cells = trimmedParts(part, u',');
        // The count must match exactly. With three values, "|A1,x,y|B2|" gives one entry and the
        // malformed part "B2", which is handed back for the caller to write again.
        if (cells.size() == values)
            result.entries.append(cells);
        else
            result.malformed.append(part);
    }
    return result;
}

// Inverse of readMemoEntries, except that malformed parts move behind the entries. Cells are
// joined as they are, so a comma or bar inside one would change the split at the next reading;
// memoCell removes them.
QString writeMemoEntries(const QList<QStringList> &entries, const QStringList &malformed,
                         int minimumLength)
{
    QString text = QStringLiteral("|");
    for (const QStringList &entry : entries) {
        QStringList cells;
        for (const QString &cell : entry)
            cells.append(cell.trimmed());
        text += cells.join(u',') + u'|';
    }
    for (const QString &part : malformed)
        text += part.trimmed() + u'|';
    // With nothing to write the text is a lone "|", shorter than every minimum the writers here
    // pass (7, 8 and 5), and the memo becomes empty.
    return text.size() < minimumLength ? QString() : text;
}

QString memoCell(const QString &value)
{
    QString cell = value;
    // Each separator becomes one blank, so "3|4" turns into "3 4" and the words stay apart.
    cell.replace(u',', u' ');
    cell.replace(u'|', u' ');
    return cell.trimmed();
}

MemoEntries readKitMemo(const QString &memo)
{
    return readMemoEntries(memo, kKitValues);
}

QString writeKitMemo(const QList<QStringList> &components, const QStringList &malformed)
{
    return writeMemoEntries(components, malformed, 7);
}

QString kitQuantityText(double quantity)
{
    return twoDecimals(quantity);
}

MemoEntries readSupplierListMemo(const QString &memo)
{
    return readMemoEntries(memo, kSupplierValues);
}

QString writeSupplierListMemo(const QList<QStringList> &suppliers, const QStringList &malformed)
{
    return writeMemoEntries(suppliers, malformed, 8);
}

// Expects a name and reorder number without commas or bars, as it only trims them. "North", "A7",
// 2.5 and 10 give "North,A7,2.500,10.00": the cost has three decimals, the minimum order two.
QString supplierEntryText(const QString &name, const QString &reorderNumber, double cost,
                          double minimumOrder)
{
    return name.trimmed() + u',' + reorderNumber.trimmed() + u',' + QString::number(cost, 'f', 3) +
           u',' + twoDecimals(minimumOrder);
}

MemoEntries readSerialNumberMemo(const QString &memo)
{
    return readMemoEntries(memo, kSerialValues);
}

QString writeSerialNumberMemo(const QList<QStringList> &units, const QStringList &malformed)
{
    // Five characters are the shortest unit with a serial: "|A,,|" is kept, while "|,,|", a single
    // unit with three empty cells, has four and gives an empty memo.
    return writeMemoEntries(units, malformed, 5);
}

int serialUnitsInStock(const QList<QStringList> &units)
{
    int count = 0;
    // The second cell holds either the in-stock mark or, once sellSerialNumber has replaced it,
    // the date of sale.
    for (const QStringList &unit : units)
        if (unit.value(1).trimmed() == QLatin1String(kInStock))
            ++count;
    return count;
}

QString sellSerialNumber(const QString &memo, const QString &serial, const QString &dateSold,
                         const QString &emptyDateText)
{
    MemoEntries read = readSerialNumberMemo(memo);
    bool found = false;
    for (QStringList &unit : read.entries) {
        // Both sides in capitals: a unit entered in small letters reaches the
        // sale as listed when it is picked from the register's list, and
        // would otherwise stay in stock though sold beside a unit that
        // does not exist.
        if (serialKey(unit.at(0)) == serialKey(serial)) {
            // Only the first unit with this serial is marked; its third cell stays as it was.
            unit[1] = dateSold;
            found = true;
            break;
        }
    }
    // A serial that is not listed is added as already sold, so the sale is on record and the stock
    // count does not rise.
    if (!found)
        read.entries.append({serial.trimmed(), dateSold, emptyDateText});
    QStringList parts;
    for (const QStringList &unit : read.entries)
        parts.append(unit.join(u','));
    // Parts that do not read as a unit are kept, not dropped: a sale never
    // loses what was written into the memo.
    parts.append(read.malformed);
    // Unlike writeSerialNumberMemo this puts no bar at either end; readMemoEntries takes both
    // forms, since it skips empty parts.
    return parts.join(u'|');
}

// Merges three states of the memo: `read` as the page loaded it, `edited` as the page leaves it
// and `stored` as it is now. Units are matched by serial, not by position, so rows may have moved
// in between.
QList<QStringList> mergeSerialNumbers(const QList<QStringList> &edited, const QString &read,
                                      const QString &stored)
{
    const QList<QStringList> before = readSerialNumberMemo(read).entries;
    const QList<QStringList> now = readSerialNumberMemo(stored).entries;
    // The pointer leads into the list passed in, so that list must outlive it and stay unchanged;
    // `before`, `now` and `edited` are all const here.
    auto find = [](const QList<QStringList> &units, const QString &serial) -> const QStringList * {
        for (const QStringList &unit : units)
            if (serialKey(unit.at(0)) == serialKey(serial))
                return &unit;
        return nullptr;
    };
    QList<QStringList> merged;
    for (const QStringList &unit : edited) {
        const QStringList *was = find(before, unit.at(0));
        // If A1 was in stock when read, the page left it alone and it has been sold since, the
        // stored row with its date is taken. A serial missing from either memo keeps the page's
        // row.
        const QStringList *is = find(now, unit.at(0));
        // A unit the page left as it read it takes what is stored now (a
        // sale at a register in between); one the page changed keeps the
        // page's change.
        if (was && is && *was == unit)
            merged.append(*is);
        else
            merged.append(unit);
    }
    // Units stored since the page read the memo (a register sold a serial
    // that was not listed) stay listed; units the page removed stay removed.
    for (const QStringList &unit : now)
        if (!find(before, unit.at(0)) && !find(edited, unit.at(0)))
            merged.append(unit);
    return merged;
}

// The first part holds the three headings, each later part one variant of three dimension values
// and a quantity.
MatrixMemo readMatrixMemo(const QString &memo)
{
    MatrixMemo result;
    QString text = memo.trimmed();
    // Exactly one closing bar is dropped, as it would otherwise read as an empty last variant.
    if (text.endsWith(u'|'))
        text.chop(1);
    if (text.isEmpty())
        return result;
    const QStringList parts = FT_PARSE(text, QStringLiteral("|"));
    QStringList headings = FT_PARSE(parts.first(), QStringLiteral(","));
    // A comma after the third heading, which writeMatrixMemo can write, gives an empty fourth cell
    // and is not an error.
    if (headings.size() == 4 && headings.at(3).isEmpty())
        headings.removeLast();
    if (headings.size() != 3)
        result.malformed.append(parts.first());
    while (headings.size() < 3)
        headings.append(QString());
    result.headings = headings.mid(0, 3);
    result.hasHeadings = true;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QStringList cells = FT_PARSE(parts.at(i), QStringLiteral(","));
        // Unlike in readMemoEntries, a part of the wrong size is both reported and kept as a row,
        // padded or cut to four cells: "S,Red" becomes S, Red and two empty cells. Rows thus keep
        // their place, which sellMatrixVariant counts by, and `malformed` must not be written back
        // in addition.
        if (cells.size() != 4)
            result.malformed.append(parts.at(i));
        while (cells.size() < 4)
            cells.append(QString());
        result.rows.append(cells.mid(0, 4));
    }
    return result;
}

QString writeMatrixMemo(const QStringList &headings, const QList<QStringList> &rows,
                        bool trailingComma)
{
    QStringList heads;
    for (int i = 0; i < 3; ++i)
        heads.append(headings.value(i).trimmed());
    // The headings come first without a leading bar and each row brings its own, so the text ends
    // without one: "Size,Colour,Fit|S,Red,Slim,5.00".
    QString text = heads.join(u',');
    if (trailingComma)
        text += u',';
    for (const QStringList &row : rows) {
        QStringList cells;
        for (int i = 0; i < 4; ++i)
            cells.append(row.value(i).trimmed());
        text += u'|' + cells.join(u',');
    }
    return text;
}

double matrixOnHand(const QList<QStringList> &rows)
{
    double total = 0;
    for (const QStringList &row : rows) {
        const double n = NUMERIC(row.value(3));
        // A negative quantity does not reduce the others: 3, -2 and 5 give 8.
        if (n > 0)
            total += n;
    }
    return total;
}

QString sellMatrixVariant(const QString &memo, int variant, double quantity)
{
    MatrixMemo matrix = readMatrixMemo(memo);
    // `variant` counts from 1. Outside the list the memo goes back exactly as it came, not
    // rewritten.
    if (variant < 1 || variant > matrix.rows.size())
        return memo;
    QStringList &row = matrix.rows[variant - 1];
    const double left = NUMERIC(row.value(3)) - quantity;
    // Stock stops at zero: 5.00 less 2 leaves "3.00", 5.00 less 7 leaves "0.00".
    row[3] = left < 0 ? QStringLiteral("0.00") : twoDecimals(left);
    return writeMatrixMemo(matrix.headings, matrix.rows, false);
}

// Merges the page's lines with a memo that may have changed since it was read. A line's source is
// its row index in `read`; an index outside those rows marks a line new on the page.
MatrixMemo mergeMatrixLines(const QString &read, const QStringList &shownHeadings,
                            const QStringList &headings, const QList<MatrixLine> &lines,
                            const QString &stored)
{
    const MatrixMemo before = readMatrixMemo(read);
    const MatrixMemo now = readMatrixMemo(stored);
    MatrixMemo merged;
    merged.hasHeadings = true;
    for (int i = 0; i < 3; ++i) {
        const QString mine = headings.value(i).trimmed();
        const QString theirs = now.headings.value(i).trimmed();
        // The page's side is measured against the headings it showed, the stored side against
        // those read. The stored heading wins only if it alone changed; when both did, the page's
        // stays.
        const bool changedHere = mine != shownHeadings.value(i).trimmed();
        const bool changedThere = now.hasHeadings && theirs != before.headings.value(i).trimmed();
        merged.headings.append(!changedHere && changedThere ? theirs : mine);
    }
    // Each variant read to the stored variant it still is: the one at its
    // place when that is the same variant, else the first one not yet taken.
    QList<qsizetype> match(before.rows.size(), -1);
    // Each stored row can be claimed once, so two identical variants pair with two different rows.
    QList<bool> taken(now.rows.size(), false);
    for (qsizetype i = 0; i < before.rows.size(); ++i) {
        qsizetype j = -1;
        // The own place is tried first. If S and M were read and only M is stored now, S finds
        // nothing and M, whose place 1 is gone, is found at 0 by the search below.
        if (i < now.rows.size() && !taken[i] && sameVariant(before.rows[i], now.rows[i]))
            j = i;
        for (qsizetype k = 0; j < 0 && k < now.rows.size(); ++k)
            if (!taken[k] && sameVariant(before.rows[i], now.rows[k]))
                j = k;
        if (j >= 0) {
            match[i] = j;
            taken[j] = true;
        }
    }
    for (const MatrixLine &line : lines) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells.append(line.cells.value(c).trimmed());
        // A line with no row behind it has nothing to be compared with and is taken as typed.
        if (line.source < 0 || line.source >= before.rows.size()) {
            merged.rows.append(cells);
            continue;
        }
        const QStringList &was = before.rows[line.source];
        bool changed = false;
        for (int c = 0; c < 4; ++c)
            changed = changed || cells[c] != was.value(c).trimmed();
        const qsizetype j = match[line.source];
        if (j < 0) {
            // Taken out (or renamed) elsewhere: only what the page changed
            // brings it back.
            if (changed)
                merged.rows.append(cells);
            continue;
        }
        // Starts from the stored row and lays over it only the cells the page changed. If the page
        // renamed Red to Rust while a sale took the quantity from 5.00 to 4.00, the result has
        // Rust and 4.00. A read variant with no line left on the page is not added, and being
        // taken it does not return below.
        QStringList row = now.rows[j];
        for (int c = 0; c < 4; ++c)
            if (cells[c] != was.value(c).trimmed())
                row[c] = cells[c];
        merged.rows.append(row);
    }
    // Variants no read variant became were stored since the page read the
    // memo.
    for (qsizetype k = 0; k < now.rows.size(); ++k)
        if (!taken[k])
            merged.rows.append(now.rows[k]);
    return merged;
}

QString emptyWeekly()
{
    QStringList entries;
    for (int i = 0; i < kWeeklyEntries; ++i)
        entries.append(QStringLiteral("0.00"));
    return entries.join(u',');
}

QStringList readWeekly(const QString &weekly)
{
    // Splitting a blank text would give one empty entry; an empty list lets the callers fill every
    // week with "0.00".
    if (weekly.trimmed().isEmpty())
        return {};
    return trimmedParts(weekly.trimmed(), u',');
}

QString writeWeekly(const QStringList &entries)
{
    QStringList trimmed;
    for (const QString &entry : entries)
        trimmed.append(entry.trimmed());
    return trimmed.join(u',');
}

QString addToWeek(const QString &weekly, int week, double quantity)
{
    QStringList entries = readWeekly(weekly);
    while (entries.size() < kWeeklyEntries)
        entries.append(QStringLiteral("0.00"));
    // A week outside the list changes no entry, though a short list still comes back filled up.
    // Adding 3 to week 2 of "1.00" gives "1.00,3.00" followed by zeros.
    if (week >= 1 && week <= entries.size())
        entries[week - 1] = twoDecimals(NUMERIC(entries.at(week - 1)) + quantity);
    return writeWeekly(entries);
}

QString setWeek(const QString &weekly, int week, double quantity)
{
    QStringList entries = readWeekly(weekly);
    // Grows the list as far as `week` when that lies beyond the usual number of entries, where
    // addToWeek would leave the quantity out.
    while (entries.size() < std::max(kWeeklyEntries, week))
        entries.append(QStringLiteral("0.00"));
    // Replaces the entry instead of adding to it; a week below 1 sets nothing.
    if (week >= 1)
        entries[week - 1] = twoDecimals(quantity);
    return writeWeekly(entries);
}
