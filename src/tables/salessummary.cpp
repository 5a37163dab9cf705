#include "tables/salessummary.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/dbserver.h"
#include "tables/saleline.h"
#include "xbase/codepage.h"
#include "xbase/numtext.h"
#include "xbase/workarea.h"

namespace
{

struct Member {
    const char *field;
    int width;     // the group field's width
    int narrowKey; // characters of the key in a narrow group line
    const char *narrowTitle;
    const char *narrowHeading;
    const char *wideOneDay;
    const char *wideRange;
    QString wideHeading;
    int gap;           // blanks between the wide numbers
    bool positiveOnly; // only totals above 0 and returns add to the sums
};

Member member(SummaryKind kind)
{
    const QString wide23 = QString(23, QLatin1Char(' '));
    switch (kind) {
    case SummaryKind::Department:
        return {"DEPT",
                15,
                15,
                "DEPT REPORT STATION ",
                "DEPARTMENT           GROSS         NET",
                "DEPARTMENT TOTALS ON ",
                "DEPARTMENT TOTALS FROM ",
                QStringLiteral(
                    "DEPARTMENT      GROSS SALES            COST OF GOODS SOLD         NET SALES"),
                12,
                false};
    case SummaryKind::Supplier:
        return {"SUPPLIER",
                30,
                15,
                "SALES BY SUPPLIER FROM STATION",
                "SUPPLIER             GROSS         NET",
                "SUPPLIER TOTALS ON ",
                "SUPPLIER TOTALS FROM ",
                QStringLiteral("SUPPLIER") + wide23 +
                    QStringLiteral("GROSS SALES    COST OF GOODS        NET SALES"),
                5,
                false};
    case SummaryKind::Customer:
        return {"CLIENT",
                30,
                15,
                "SALES BY CUSTOMER FROM STATION",
                "CUSTOMER             GROSS         NET",
                "CUSTOMER TOTALS ON ",
                "CUSTOMER TOTALS FROM ",
                QStringLiteral("CUSTOMER") + wide23 +
                    QStringLiteral("GROSS SALES    COST OF GOODS        NET SALES"),
                5,
                false};
    case SummaryKind::Staff:
        return {"STAFF",
                15,
                15,
                "SALES BY STAFF FROM STATION",
                "STAFF                GROSS         NET",
                "STAFF TOTALS ON ",
                "STAFF TOTALS FROM ",
                QStringLiteral("STAFF") + QString(12, QLatin1Char(' ')) +
                    QStringLiteral("GROSS SALES       COST OF GOODS     NET SALES"),
                5,
                true};
    case SummaryKind::Region:
        break;
    }
    return {"STATE",
            15,
            15,
            "SALES BY REGION FOR STATION ",
            "REGION              GROSS         NET",
            "REGIONAL TOTALS ON ",
            "REGIONAL TOTALS FROM ",
            QStringLiteral("REGION") + QString(10, QLatin1Char(' ')) +
                QStringLiteral("GROSS SALES       COST OF GOODS     NET SALES"),
            5,
            true};
}

// The marked lines of one value of the group field, summed as they come.
struct Group {
    QString key; // the stored value, blank-padded to the field's width
    double gross = 0;
    double cost = 0;
    double discount = 0;
    int counted = 0;
};

struct TaxRow {
    QString name;
    double amount;
};

// Hashes stored bytes, looked up without making a string of them.
struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const
    {
        return std::hash<std::string_view>{}(bytes);
    }
};

} // namespace

QString summaryTitle(SummaryKind kind)
{
    switch (kind) {
    case SummaryKind::Department:
        return QStringLiteral("DEPT REPORT");
    case SummaryKind::Supplier:
        return QStringLiteral("SUPPLIER REPORT");
    case SummaryKind::Customer:
        return QStringLiteral("CUSTOMER REPORT");
    case SummaryKind::Staff:
        return QStringLiteral("STAFF REPORT");
    case SummaryKind::Region:
        break;
    }
    return QStringLiteral("REGIONAL REPORT");
}

SummaryResult buildSalesSummary(DBSERVER &log, const SummaryOptions &options)
{
    const Member m = member(options.kind);
    const bool department = options.kind == SummaryKind::Department;
    SummaryResult result;
    result.lines << QString();

    const xbase::Table &table = log.workarea().table();
    const int pDate = table.fieldIndex("SALEDATE");
    const int pProd = table.fieldIndex("PROD");
    const int pStatus = table.fieldIndex("SALESTATUS");
    const int pTotal = table.fieldIndex("TOTAL");
    const int pCogs = table.fieldIndex("COGS");
    const int pDiscount = table.fieldIndex("DISCOUNT");
    const int pFlag = table.fieldIndex("PRTFLAG");
    const int pKey = table.fieldIndex(m.field);
    const int pTax1Name = table.fieldIndex("TAX1NAME");
    const int pTax1 = table.fieldIndex("TAX1");
    const int pTax2Name = table.fieldIndex("TAX2NAME");
    const int pTax2 = table.fieldIndex("TAX2");
    const auto isBlank = [](std::string_view bytes) {
        return bytes.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
    };
    // The value of each number field, kept with its bytes: a log's lines
    // often repeat an amount, which is then not read again.
    std::vector<std::pair<std::string, double>> numbers(std::size_t(table.fieldCount()));
    const auto number = [&](const auto &raw, int field) {
        if (field < 0)
            return 0.0;
        const std::string_view bytes = raw(field);
        auto &[known, value] = numbers[std::size_t(field)];
        if (bytes != known) {
            known.assign(bytes);
            value = xbase::fieldNumber(bytes);
        }
        return value;
    };
    // Stored dates are "yyyyMMdd": the range compares as text.
    const std::string first = options.from.toString(QStringLiteral("yyyyMMdd")).toStdString();
    const std::string last = options.to.toString(QStringLiteral("yyyyMMdd")).toStdString();

    // The marking pass, which also takes the values of every line that ends
    // up marked: a line whose lock was refused keeps an old mark and is
    // reported as marked. A line whose mark is already right is not
    // written again.
    std::vector<Group> groups;
    // The group of each stored key, and of the last key met.
    std::unordered_map<std::string, std::size_t, BytesHash, std::equal_to<>> groupOf;
    std::string lastKey;
    std::size_t lastGroup = 0;
    QList<TaxRow> taxes;
    // The tax row of each stored tax name met (-1: a blank name).
    std::vector<std::pair<std::string, qsizetype>> taxOf;
    const auto addTax = [&](std::string_view rawName, double amount) {
        auto known = std::find_if(taxOf.begin(), taxOf.end(),
                                  [&](const auto &entry) { return entry.first == rawName; });
        if (known == taxOf.end()) {
            const QString name = QString::fromStdString(xbase::cp1252ToUtf8(rawName)).trimmed();
            qsizetype row = -1;
            if (!name.isEmpty()) {
                row = std::find_if(taxes.cbegin(), taxes.cend(),
                                   [&](const TaxRow &tax) { return tax.name == name; }) -
                      taxes.cbegin();
                if (row == taxes.size())
                    taxes.append({name, 0.0});
            }
            known = taxOf.insert(taxOf.end(), {std::string(rawName), row});
        }
        if (known->second >= 0)
            taxes[known->second].amount += amount;
    };
    // Whether the line belongs in the report, and its mark as it stands.
    const auto selectedLine = [&](const auto &raw) {
        const std::string_view date = raw(pDate);
        const std::string_view status = raw(pStatus);
        return pProd >= 0 && !isBlank(raw(pProd)) &&
               status.find("VOID") == std::string_view::npos &&
               status.find("PAYMENT") == std::string_view::npos && date.size() == 8 &&
               date >= first && date <= last;
    };
    const auto markOf = [&](const auto &raw) {
        const std::string_view flagByte = raw(pFlag);
        return !flagByte.empty() && (flagByte[0] == 'T' || flagByte[0] == 't' ||
                                     flagByte[0] == 'Y' || flagByte[0] == 'y');
    };
    // Takes the values of a line whose mark is now `flag` (the taxes of a
    // selected line whose mark was written, the sums of every marked one).
    const auto account = [&](const auto &raw, bool selected, bool flag) {
        if (selected && flag && department) {
            if (pTax1Name >= 0 && pTax1 >= 0)
                addTax(raw(pTax1Name), number(raw, pTax1));
            if (pTax2Name >= 0 && pTax2 >= 0)
                addTax(raw(pTax2Name), number(raw, pTax2));
        }
        if (!flag)
            return;
        const std::string_view keyBytes = raw(pKey);
        if (groups.empty() || keyBytes != lastKey) {
            auto at = groupOf.find(keyBytes);
            if (at == groupOf.end()) {
                at = groupOf.emplace(std::string(keyBytes), groups.size()).first;
                groups.push_back({QString::fromStdString(xbase::cp1252ToUtf8(keyBytes))
                                      .leftJustified(m.width, QLatin1Char(' '), true)});
            }
            lastKey.assign(keyBytes);
            lastGroup = at->second;
        }
        // A voided line that kept an old mark is passed over uncounted.
        const std::string_view status = raw(pStatus);
        if (status.find("VOID") != std::string_view::npos)
            return;
        Group &group = groups[lastGroup];
        ++group.counted;
        const double total = number(raw, pTotal);
        if (!m.positiveOnly || total > 0 || status.find("RETURN") != std::string_view::npos) {
            group.gross += total;
            group.cost += number(raw, pCogs);
        }
        if (department)
            group.discount += number(raw, pDiscount);
    };

    // The marks are written a slice of records at a time under the log's
    // file lock, taken without waiting: a record lock per line costs more
    // than the rest of the walk. The lock is given up after every slice, so
    // that another station's append or record lock waits no longer than one
    // slice; while another station holds a lock of the log the slice locks
    // record by record instead.
    // A log the caller has locked whole stays locked as it is.
    constexpr uint32_t kSliceRecords = 4096;
    const bool lockedBefore = log.FileLocked();
    xbase::Table &records = log.workarea().table();
    const auto tableRaw = [&](int field) {
        return field < 0 ? std::string_view() : table.rawField(field);
    };
    // The current record's line, its mark written under the slice's file
    // lock or under a record lock of its own.
    const auto markRecord = [&](bool sliceLocked) {
        const bool selected = selectedLine(tableRaw);
        bool flag = markOf(tableRaw);
        if (flag != selected && pFlag >= 0) {
            const bool locked =
                sliceLocked || (options.lockRecord ? options.lockRecord(log) : log.RLock());
            if (locked) {
                log.FieldPut(pFlag + 1, selected);
                if (!sliceLocked)
                    log.Unlock(log.RecNo());
                flag = selected;
            }
        }
        account(tableRaw, selected, flag);
    };
    // Under the file lock the marks of a slice are written in place as the
    // slice is read from the file: a mark is one byte of its record, so it
    // needs no unit of its own (unless an order is keyed on it).
    const bool inPlace =
        pFlag >= 0 && log.workarea().orderCount() == 0 && table.fieldInfo(pFlag).width == 1;
    log.ClearFilter();
    log.GoTop();
    if (inPlace) {
        const bool showDeleted = records.showDeleted();
        std::vector<std::pair<uint32_t, bool>> marks;
        uint32_t visited = 0;
        const auto visit = [&](uint32_t recno, std::string_view record) -> std::optional<bool> {
            visited = recno;
            if (!showDeleted && record[0] == '*')
                return std::nullopt;
            const auto raw = [&](int field) {
                if (field < 0)
                    return std::string_view();
                const xbase::FieldInfo &info = table.fieldInfo(field);
                return record.substr(1 + std::size_t(info.offset), info.width);
            };
            const bool selected = selectedLine(raw);
            const bool flag = markOf(raw);
            account(raw, selected, selected);
            if (flag == selected)
                return std::nullopt;
            marks.emplace_back(recno, selected);
            return selected;
        };
        for (uint64_t next = 1;;) {
            const bool sliceLocked = lockedBefore || log.FLock();
            // Other stations may have appended since the last slice.
            (void)records.refreshRecordCount();
            const uint32_t count = records.recordCount();
            if (next > count) {
                if (sliceLocked && !lockedBefore)
                    log.Unlock();
                break;
            }
            const uint32_t end = uint32_t(std::min<uint64_t>(next + kSliceRecords - 1, count));
            uint64_t rest = next;
            if (sliceLocked) {
                marks.clear();
                visited = 0;
                if (!records.visitInPlace(pFlag, uint32_t(next), end, visit).ok()) {
                    // The marks of the lines read, then the rest of the slice,
                    // one record at a time instead, still under the lock.
                    for (const auto &[recno, value] : marks)
                        if (log.GoTo(recno))
                            log.FieldPut(pFlag + 1, value);
                    log.Commit();
                    rest = std::max<uint64_t>(next, uint64_t(visited) + 1);
                } else {
                    rest = uint64_t(end) + 1;
                }
            }
            for (; rest <= end; ++rest)
                if (log.GoTo(uint32_t(rest)) && (showDeleted || !log.Deleted()))
                    markRecord(sliceLocked);
            if (sliceLocked && !lockedBefore) {
                log.Commit();
                log.Unlock();
            }
            next = uint64_t(end) + 1;
        }
        log.Commit();
    } else {
        uint32_t sliceLeft = 0;
        bool sliceLocked = lockedBefore;
        for (; !log.EOF_(); log.Skip()) {
            if (sliceLeft == 0 && pFlag >= 0 && !lockedBefore) {
                if (sliceLocked)
                    log.Unlock();
                sliceLocked = log.FLock();
                sliceLeft = kSliceRecords;
            }
            --sliceLeft;
            markRecord(sliceLocked);
        }
        log.Commit();
        if (sliceLocked && !lockedBefore)
            log.Unlock();
    }
    // The order of an index on the raw group field. The groups were summed
    // as the marking pass read the lines, so no temporary index is made.
    std::sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) {
        return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
    });

    const QString location = options.location + QLatin1Char('-') + options.station;
    if (options.narrow) {
        result.lines << QString::fromLatin1(m.narrowTitle) + location
                     << QStringLiteral("FROM ") + options.fromText + QStringLiteral(" TO ") +
                            options.toText
                     << QString(39, QLatin1Char('-')) << QString::fromLatin1(m.narrowHeading)
                     << QString(39, QLatin1Char('-'));
    } else {
        const QString title = options.from == options.to
                                  ? QString::fromLatin1(m.wideOneDay) + options.fromText
                                  : QString::fromLatin1(m.wideRange) + options.fromText +
                                        QStringLiteral(" TO ") + options.toText;
        result.lines << title + QStringLiteral(" FOR STATION ") + location
                     << QString(80, QLatin1Char('-')) << m.wideHeading
                     << QString(80, QLatin1Char('-'));
    }

    double totalGross = 0, totalCost = 0, discount = 0;
    const QString gap(m.gap, QLatin1Char(' '));
    for (const Group &group : groups) {
        const QString &key = group.key;
        const double gross = group.gross;
        const double cost = group.cost;
        const int counted = group.counted;
        discount += group.discount;
        result.counted += counted;
        const bool blankKey = key.trimmed().isEmpty();
        if (counted == 0 || (blankKey && gross == 0))
            continue;
        QString label = key;
        if (blankKey && options.kind == SummaryKind::Region)
            label = QStringLiteral("UNKNOWN").leftJustified(15);
        if (options.narrow)
            result.lines << label.left(m.narrowKey) + fixedNumber(gross, 11) +
                                QStringLiteral("  ") + fixedNumber(gross - cost, 11);
        else
            result.lines << label + fixedNumber(gross, 12) + gap + fixedNumber(cost, 12) + gap +
                                fixedNumber(gross - cost, 12);
        totalGross += gross;
        totalCost += cost;
    }

    if (options.narrow) {
        result.lines << QString(39, QLatin1Char('-'))
                     << QStringLiteral("GROSS SALES: ") + fixedNumber(totalGross, 12).trimmed()
                     << QStringLiteral("COGS: ") + fixedNumber(totalCost, 12).trimmed()
                     << QStringLiteral("NET SALES: ") +
                            fixedNumber(totalGross - totalCost, 12).trimmed();
    } else {
        result.lines << QString(80, QLatin1Char('-'))
                     << QString(m.width, QLatin1Char(' ')) + fixedNumber(totalGross, 12) + gap +
                            fixedNumber(totalCost, 12) + gap +
                            fixedNumber(totalGross - totalCost, 12);
        if (m.positiveOnly)
            result.lines
                << QString(80, QLatin1Char('-'))
                << QStringLiteral(
                       "Please note that returned items are subtracted from these totals.");
    }
    if (department) {
        if (!taxes.isEmpty()) {
            result.lines << QStringLiteral(" ") << QStringLiteral("----- TAX -----");
            for (const TaxRow &row : taxes)
                result.lines << row.name + QStringLiteral(": ") + moneyText(row.amount);
        }
        result.lines << QStringLiteral(" ")
                     << QStringLiteral("TOTAL DISCOUNTS: ") + moneyText(discount);
    }
    log.GoBottom();
    return result;
}
