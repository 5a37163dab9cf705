/*
 * Prints the inventory report for the flagged items of one location or of all of them.
 * INVENTORYREPORT takes the choices from the options window, and appendFlagged copies the matching
 * items into a work table, temp2. For a combined report mergeCodes then folds repeated codes
 * together; a clean-up pass, an index and a pass for the total cost follow before the lines are
 * written. The lines go to a separate print table, which PREPORTS shows under the heading. The
 * steps share the work table and its current record, so most helpers depend on where that table
 * stands when they are called.
 */
#include "inventory/invcountreport.h"

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/prices.h"
#include "common/text.h"
#include "controls/windows.h"
#include "inventory/invreports.h"
#include "inventory/invwin.h"
#include "platform/paths.h"
#include "reports/preports.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "xbase/dbf.h"
#include "xbase/workarea.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// The work table's fields; every one but LOC takes the inventory field of
// the same name.
const std::vector<xbase::FieldDef> kWorkFields = {
    {"PROD", 'C', 30, 0},       {"PLU", 'C', 16, 0},     {"DEPT", 'C', 13, 0},
    {"BSIZE", 'C', 6, 0},       {"ONHAND", 'N', 10, 2},  {"BASTOCK", 'N', 10, 0},
    {"ONORDER", 'N', 10, 2},    {"AVGCOST", 'N', 10, 2}, {"LASTCOST", 'N', 10, 2},
    {"UNITPRICE1", 'N', 10, 2}, {"LOC", 'C', 3, 0},      {"SUPPLIER", 'C', 30, 0},
    {"ITEMTYPE", 'C', 12, 0},
};

// Comma separated text for inServiceList, built on the first call and handed out by reference
// afterwards.
const QString &serviceTypes()
{
    static const QString list = QStringLiteral("LABOR,LABOUR,SERVICE,ADMISSION,RENTAL,KIT");
    return list;
}

// Judges the current record. Either test is enough: the item type against the fixed list above, or
// the department against the list from serviceList().
bool isServiceItem(const DBSERVER &t)
{
    return inServiceList(t.FieldGet(QStringLiteral("ITEMTYPE")).toString(), serviceTypes()) ||
           inServiceList(t.FieldGet(QStringLiteral("DEPT")).toString(), serviceList());
}

void eraseFile(const QString &path)
{
    // An empty result means there is no such file, so erasing a missing file does nothing. A
    // failed removal is not reported to the caller.
    const QString found = platform::findFile(path);
    if (!found.isEmpty())
        QFile::remove(found);
}

QString rtrim(const QString &text)
{
    // Cuts blanks at the end and keeps those at the start, unlike trimmed(). "AB  " gives "AB",
    // and a text of blanks gives an empty one, which lets padded field values be compared with an
    // empty value.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

// Appends the flagged items of the inventory table `file` to the work table;
// false when the table cannot be read or an append fails.
bool appendFlagged(DBSERVER &work, const QString &file)
{
    DBSERVER source(file, true, true);
    if (!source.Used())
        return false;
    // With no index in use the items are copied in record order; the report's own order is made
    // later on the work table.
    source.ClearIndex();
    // A filter that cannot be set fails the whole copy, since going on without it would take in
    // unflagged items.
    if (!source.SetFilter(QStringLiteral("PRTFLAG")))
        return false;
    struct Pair {
        QString name;
        int from;
    };
    // The source positions are looked up once, before the record loop. A field the source table
    // lacks gets no positive position and is left out of the values below, so an inventory table
    // without it can still be copied.
    QList<Pair> fields;
    for (const xbase::FieldDef &f : kWorkFields) {
        const QString name = QString::fromStdString(f.name);
        // LOC has no source field to copy; for a report over all locations the caller writes it
        // after the append.
        if (name == QLatin1String("LOC"))
            continue;
        fields.append({name, source.FieldPos(name)});
    }
    DBSERVER::FieldValues values;
    // The source is read a block of records at a time.
    const bool run = source.workarea().beginReadRun().ok();
    // The first failed append ends the loop. Records added before it stay in the work table.
    bool appended = true;
    for (source.GoTop(); appended && !source.EOF_(); source.Skip()) {
        values.clear();
        for (const Pair &f : std::as_const(fields))
            if (f.from > 0)
                values.append({f.name, source.FieldGet(f.from)});
        appended = work.AppendRecord(values, false);
    }
    // Only a read run that was really begun is ended.
    if (run)
        source.workarea().endReadRun();
    return appended && (!source.HasStatus() || source.EOF_());
}

// Where a location's inventory lies: "POS" in the program folder's POS
// folder, any other name in a folder of its own name. A name that would lead
// out of the program folder names no table.
QString locationInventory(const QString &name)
{
    // The caller reads an empty path as a missing data file, so a refused name is reported and
    // skipped like a location without a table.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QLatin1String("..")))
        return QString();
    const QString folder = name == QLatin1String("POS") ? QStringLiteral("POS") : name;
    // A location WEST is looked for as WEST/WESTinv.dbf below the program folder. ProgramFolder is
    // joined without a separator, so it must end with one.
    return platform::findFile(ProgramFolder + folder + QLatin1Char('/') + name +
                              QStringLiteral("inv.dbf"));
}

// The unit cost of the work table's current record.
double unitCost(const DBSERVER &t)
{
    // The last cost stands in when the average is exactly zero. With an average of 0 and a last
    // cost of 4.25 the result is 4.25.
    const double average = t.FieldGet(QStringLiteral("AVGCOST")).toDouble();
    return average != 0 ? average : t.FieldGet(QStringLiteral("LASTCOST")).toDouble();
}

// Merges the records of each code (compared in capitals) into the first of
// them: quantities summed, costs and prices averaged. Service items met at
// the start of a code are dropped.
void mergeCodes(DBSERVER &t)
{
    // The table must be in UPPER(PLU) order when this runs, because repeats are found only as
    // neighbours. The fields written back do not include PLU, so the order holds while the loop
    // moves through it.
    const QString onHandF = QStringLiteral("ONHAND"), baseF = QStringLiteral("BASTOCK");
    const QString onOrderF = QStringLiteral("ONORDER"), priceF = QStringLiteral("UNITPRICE1");
    const QString pluF = QStringLiteral("PLU");
    t.GoTop();
    while (!t.EOF_()) {
        if (isServiceItem(t)) {
            t.Delete();
            t.Skip();
            continue;
        }
        // Remembered so that the sums can be written back here once the following records have
        // been read.
        const quint32 first = t.RecNo();
        const QString code = t.FieldGet(pluF).toString().toUpper();
        double onHand = t.FieldGet(onHandF).toDouble();
        double base = t.FieldGet(baseF).toDouble();
        double onOrder = t.FieldGet(onOrderF).toDouble();
        double cost = unitCost(t);
        double price = t.FieldGet(priceF).toDouble();
        int count = 1;
        for (;;) {
            t.Skip();
            // Leaves the table on the first record of the next code, or at the end. With AB1, ab1,
            // AB2 the first two are merged and the loop stops on AB2.
            if (t.EOF_() || t.FieldGet(pluF).toString().toUpper() != code)
                break;
            onHand += t.FieldGet(onHandF).toDouble();
            base += t.FieldGet(baseF).toDouble();
            onOrder += t.FieldGet(onOrderF).toDouble();
            cost += unitCost(t);
            price += t.FieldGet(priceF).toDouble();
            ++count;
            t.Delete();
        }
        // Noted before the jump back to the first record, which loses the current position.
        const bool ended = t.EOF_();
        const quint32 next = t.RecNo();
        // A code met once is left untouched.
        if (count > 1) {
            t.GoTo(first);
            t.FieldPut(onHandF, onHand);
            t.FieldPut(baseF, base);
            t.FieldPut(onOrderF, onOrder);
            // The mean is taken per record, not weighted by quantity: unit costs of 2.00 and 4.00
            // give 3.00 whatever the stock. Each record adds its unitCost, so a last cost may
            // enter the new AVGCOST. A sum of zero or less leaves the first record's value.
            if (cost > 0)
                t.FieldPut(QStringLiteral("AVGCOST"), cost / count);
            if (price > 0)
                t.FieldPut(priceF, price / count);
            if (ended) {
                // Moves past the last record again, so that the outer loop sees the end and stops.
                t.GoBottom();
                t.Skip();
            } else {
                t.GoTo(next);
            }
        }
    }
}

// "(BLANK)" for an empty supplier.
QString supplierLabel(const QString &supplier)
{
    const QString trimmed = supplier.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("(BLANK)") : trimmed;
}

double groupMargin(const ExactSum &retail, const ExactSum &cost)
{
    // Keeps the division below from a zero retail value, as in a group with no stock on hand or no
    // prices.
    if (!(retail > 0))
        return 0;
    // Margin as a percentage of retail. Retail 200 and cost 150 give 0.25, so 25; rounding the
    // ratio to four places keeps two decimals in the percentage.
    return ROUND((retail - cost).ratio(retail), 4) * 100;
}

} // namespace

void INVENTORYREPORT(QWidget *owner, DBSERVER &inventory)
{
    // Handed to restoreInventoryServer at the end, to bring the caller's table back to this
    // record.
    const quint32 saved = inventory.RecNo();
    if (!MSG_YN(QStringLiteral("Only flagged items are included on this report. You can use the "
                               "Set Flags command to flag some or all of the items in your "
                               "inventory. Do you want to proceed?"),
                QStringLiteral("REMINDER")))
        return;
    controls::openWindow(QStringLiteral("INVREPOPTIONS"), owner);
    // The window leaves its choices in this global text, which is searched for keywords below. A
    // blank text ends the report before any file is touched.
    const QString options = InventoryReportOptions;
    if (options.trimmed().isEmpty())
        return;
    BusyPointer busy;
    int count = 0;

    // Lines of an earlier report must not turn up in this one, so the print table is erased before
    // it is opened.
    ReportWorkTable::erase();
    auto print = std::make_unique<ReportWorkTable>();
    print->open(owner);

    // COMBINE counts only together with ALL. ALL alone keeps the locations apart and prints the
    // LOC column; ALL with COMBINE gives one line per code.
    const bool all = options.contains(QLatin1String("ALL"));
    const bool combined = all && options.contains(QLatin1String("COMBINE"));
    const bool separate = all && !combined;
    const bool hide = options.contains(QLatin1String("HIDE"));

    // The work files lie in the settings folder; the messages name them by the
    // fixed names they are given as.
    const QString workFile = SettingsFolder + QStringLiteral("temp2.dbf");
    const QString workIndex = SettingsFolder + QStringLiteral("temp2.cdx");
    // Leftovers go first, so that an old table is not taken for the new one when creating it
    // fails.
    eraseFile(workFile);
    eraseFile(workIndex);
    // A table that could not be made is found missing just below.
    (void)xbase::Table::create(platform::localPath(workFile).toStdString(), kWorkFields);
    auto work = std::make_unique<DBSERVER>(workFile, false, false);
    if (!work->Used()) {
        work.reset();
        print.reset();
        busy.done();
        MSG(QStringLiteral(R"(Could not create temporary data file c:\temp2.dbf.)"),
            QStringLiteral("FILE ERROR"));
        return;
    }
    // Records deleted by the merge and the clean-up are to be passed over when the table is
    // stepped through.
    work->SetDeleted(true);

    // The flagged items.
    if (!all) {
        // A failed copy is reported, and the report goes on with the records that did arrive.
        if (!appendFlagged(*work, ActiveInventoryFile))
            MSG(QStringLiteral("Failed to copy data from inventory file report file."),
                QStringLiteral("FILE ERROR"));
    } else {
        MSG(QStringLiteral("This report will include the items from multiple inventories only if "
                           "they are stored within the Tolvane folder: ") +
                ProgramFolder.toUpper(),
            QStringLiteral("Please Note"));
        // The last record already labelled with its location. If the first location adds 40
        // records and the second 25, the first labels 1 to 40 and the second 41 to 65.
        quint32 mark = 0;
        for (const QString &entry : std::as_const(LocationList)) {
            const QString name = entry.trimmed();
            const QString file = locationInventory(name);
            if (file.isEmpty()) {
                MSG(QStringLiteral("Data file for locaction ") + name +
                        QStringLiteral(" is missing and will be skipped."),
                    QStringLiteral("FILE ERROR"));
                continue;
            }
            if (!appendFlagged(*work, file)) {
                busy.done();
                MSG(name + QStringLiteral(" not included due to a file error."),
                    QStringLiteral("FILE ERROR"));
            }
            COMMITALLTABLES();
            const quint32 last = work->RecCount();
            for (quint32 r = mark + 1; r <= last; ++r) {
                work->GoTo(r);
                work->FieldPut(QStringLiteral("LOC"), name);
            }
            mark = last;
        }
    }

    // One line per code when the counts are combined.
    if (combined) {
        // The key must match the comparison in mergeCodes, which also ignores case. With another
        // order, repeats could lie apart and stay unmerged.
        if (!work->CreateIndex(workIndex, QStringLiteral("MERGE"), QStringLiteral("UPPER(PLU)"))) {
            // The table is closed before its file is erased.
            work.reset();
            eraseFile(workFile);
            print.reset();
            busy.done();
            MSG(QStringLiteral(R"(Could not create index file c:\temp2.cdx.)"),
                QStringLiteral("FILE ERROR"));
            return;
        }
        work->SetOrder(1);
        mergeCodes(*work);
        work->ClearIndex();
    }

    // Clean-up: records without code and description, and service items.
    work->ClearIndex();
    bool deleted = combined; // the merge deletes records too
    for (work->GoTop(); !work->EOF_(); work->Skip()) {
        // A record with either a code or a description stays; both must be blank for it to go.
        // Service items are dropped here for reports that skipped the merge.
        if ((work->FieldGet(QStringLiteral("PLU")).toString().trimmed().isEmpty() &&
             work->FieldGet(QStringLiteral("PROD")).toString().trimmed().isEmpty()) ||
            isServiceItem(*work)) {
            work->Delete();
            deleted = true;
        }
    }
    work->Commit();
    // Packing a table without deleted records would change nothing.
    if (deleted)
        work->Pack();
    COMMITALLTABLES();
    // The merge index used this same file name, so it is removed before the report index is
    // created.
    eraseFile(workIndex);

    // The report order.
    enum class Grouping { None, Supplier, Department } grouping = Grouping::None;
    // Decides the order inside a supplier or department group: by description when the inventory's
    // current order key mentions NAME, otherwise by code.
    const bool byName = CurrentOrderKey.toUpper().contains(QLatin1String("NAME"));
    QString key;
    // The first keyword found wins, in the order NAME, CODE, SUPPLIER. A text with none of them
    // gives the department report.
    if (options.contains(QLatin1String("NAME"))) {
        key = QStringLiteral("PROD");
    } else if (options.contains(QLatin1String("CODE"))) {
        key = QStringLiteral("PLU");
    } else if (options.contains(QLatin1String("SUPPLIER"))) {
        key = byName ? QStringLiteral("SUPPLIER+PROD") : QStringLiteral("SUPPLIER+PLU");
        grouping = Grouping::Supplier;
    } else {
        key = byName ? QStringLiteral("DEPT+PROD") : QStringLiteral("DEPT+PLU");
        grouping = Grouping::Department;
    }
    // The group totals depend on this order: a group ends where the value changes from one line to
    // the next, so in an unsorted table one supplier could form several groups.
    if (!work->CreateIndex(workIndex, QStringLiteral("TEMP2"), key))
        MSG(QStringLiteral(
                R"(Could not create index c:\temp2.cdx. The report may not be sorted correctly. Error type - )") +
                work->Status() + QStringLiteral("."),
            QStringLiteral("FILE ERROR"));
    // Each step is tried and said on its own; the report goes on in any case.
    if (!work->SetIndex(workIndex))
        MSG(QStringLiteral(
                R"(Index c:\temp2.cdx not set. Report may not be in the correct order.)"),
            QStringLiteral("FILE ERROR"));
    if (!work->SetOrder(1))
        MSG(QStringLiteral(
                R"(Report order c:\temp2.cdx not set. Report may not be in the correct order.)"),
            QStringLiteral("FILE ERROR"));

    const int plu = work->FieldPos(QStringLiteral("PLU")),
              prod = work->FieldPos(QStringLiteral("PROD"));
    const int bsize = work->FieldPos(QStringLiteral("BSIZE")),
              dept = work->FieldPos(QStringLiteral("DEPT"));
    const int baseF = work->FieldPos(QStringLiteral("BASTOCK"));
    const int onOrderF = work->FieldPos(QStringLiteral("ONORDER"));
    const int onHandF = work->FieldPos(QStringLiteral("ONHAND"));
    const int priceF = work->FieldPos(QStringLiteral("UNITPRICE1"));
    const int locF = work->FieldPos(QStringLiteral("LOC"));
    const int supplierF = work->FieldPos(QStringLiteral("SUPPLIER"));
    // Pads each value to its field length so that the columns line up under the fixed heading,
    // which is also why group values are compared without trailing blanks.
    auto text = [&work](int position) {
        return work->FieldGet(position).toString().leftJustified(work->FieldLen(position));
    };
    auto number = [&work](int position) { return work->FieldGet(position).toDouble(); };

    // The cost of all reported stock.
    ExactSum totalCost;
    // A pass of its own, because each department's share of the total cost is printed before the
    // later departments have been read. Items with zero or negative stock add nothing, the same
    // rule as for the group sums.
    for (work->GoTop(); !work->EOF_(); work->Skip()) {
        const double onHand = number(onHandF);
        if (onHand > 0)
            totalCost += ExactSum::product(unitCost(*work), 2, onHand, 2);
    }

    work->GoTop();
    const QString today = FORMDATE(service<Clock>().today()).toUpper();
    // The heading goes to PREPORTS and not into the print table. Its last column is LOC when
    // locations are kept apart; otherwise it is COUNT, filled with underscores to write on.
    const QString heading =
        (all ? QStringLiteral("INVENTORY REPORT FOR ALL LOCATIONS ON ") + today
             : QStringLiteral("INVENTORY REPORT FOR LOCATION ") + activeInventoryLocation() +
                   QStringLiteral(" ON ") + today) +
        kCrLf + dashes(100) + kCrLf +
        QStringLiteral("CODE             PRODUCT                               DEPT.           "
                       "BASE    ONORDER    ONHAND   ") +
        (separate ? QStringLiteral("LOC") : QStringLiteral("COUNT")) + kCrLf + dashes(100);

    QString department = text(dept);
    QString supplier = text(supplierF);
    ExactSum groupCost, groupRetail, totalRetail;
    if (grouping == Grouping::Supplier) {
        print->addLine(QStringLiteral("SUPPLIER: ") + supplierLabel(supplier).toUpper());
        print->addLine(QStringLiteral(" "));
    }
    // Blank suppliers sort first in the supplier order, so the "(BLANK)" label is needed for the
    // first group alone.
    bool firstSupplierGroup = true;
    auto rtrimmed = [](const QString &s) { return rtrim(s); };
    while (!work->EOF_()) {
        // Set before the table moves on, so the department totals below carry the name of the line
        // just printed.
        department = text(dept);
        const double onHand = number(onHandF);
        const QString line =
            text(plu) + QLatin1Char(' ') + text(prod) + QLatin1Char(' ') + text(bsize) +
            QLatin1Char(' ') + text(dept) + QLatin1Char(' ') + reportNumber(number(baseF), 6, 0) +
            QStringLiteral("  ") + reportNumber(number(onOrderF), 9, 2) + QLatin1Char(' ') +
            (hide ? QString(9, QLatin1Char(' ')) : reportNumber(onHand, 9, 2)) +
            QStringLiteral("   ") + (separate ? text(locF) : QString(10, QLatin1Char('_')));
        // A failed write ends the lines, and the item is not counted.
        if (!print->addLine(line)) {
            MSG(QStringLiteral("Cannot write to temporary file ") + PrintFile,
                QStringLiteral("FILE ERROR"));
            break;
        }
        ++count;
        if (onHand > 0) {
            // Retail value is stock times price: 3 on hand at 4.50 add 13.50 to both the group and
            // the report.
            const ExactSum retail = ExactSum::product(onHand, 2, number(priceF), 2);
            totalRetail += retail;
            groupRetail += retail;
            groupCost += ExactSum::product(unitCost(*work), 2, onHand, 2);
        }
        work->Skip();
        // The next record is read ahead to see whether the group ends here. Past the last record
        // both values are empty, so a final group with a name differs from them and still gets its
        // totals.
        const bool ended = work->EOF_();
        const QString nextSupplier = ended ? QString() : text(supplierF);
        const QString nextDept = ended ? QString() : text(dept);
        if (grouping == Grouping::Supplier && rtrimmed(nextSupplier) != rtrimmed(supplier)) {
            print->addLine(QStringLiteral(" "));
            if (!hide) {
                const QString label =
                    firstSupplierGroup ? supplierLabel(supplier) : supplier.trimmed();
                print->addLine(QStringLiteral("COST OF ITEMS FROM ") + label +
                               QStringLiteral(": ") + groupCost.text() +
                               QStringLiteral("   RETAIL VALUE: ") + groupRetail.text() +
                               QStringLiteral("   MARGIN: ") +
                               reportAmount(groupMargin(groupRetail, groupCost)));
            }
            firstSupplierGroup = false;
            department = nextDept;
            groupCost = ExactSum();
            groupRetail = ExactSum();
            supplier = nextSupplier;
            if (!ended)
                print->addLines({QStringLiteral(" "), dashes(108),
                                 QStringLiteral("SUPPLIER: ") + supplier.toUpper(),
                                 QStringLiteral(" ")});
        } else if (rtrimmed(nextDept) != rtrimmed(department) && grouping == Grouping::Department) {
            if (!hide) {
                print->addLine(QStringLiteral("COST OF ITEMS IN DEPT. ") + rtrim(department) +
                               QStringLiteral(": ") + groupCost.text() +
                               QStringLiteral("   RETAIL VALUE: ") + groupRetail.text() +
                               QStringLiteral("   MARGIN: ") +
                               reportAmount(groupMargin(groupRetail, groupCost)));
                // A group cost of 250 out of 1000 prints as 25. Without any cost the share is
                // given as 0 instead of being divided.
                print->addLine(QStringLiteral("PERCENT OF TOTAL COST: ") +
                               reportAmount(totalCost > 0 ? groupCost.ratio(totalCost) * 100 : 0));
            }
            if (!ended) {
                department = nextDept;
                print->addLine(dashes(108));
                groupCost = ExactSum();
                groupRetail = ExactSum();
            }
        }
    }

    print->addLines({QStringLiteral(" "), QStringLiteral(" ")});
    if (!hide) {
        print->addLine(QStringLiteral("INVENTORY COST: ") + totalCost.text());
        print->addLine(QStringLiteral("RETAIL VALUE:   ") + totalRetail.text());
        print->addLine(
            QStringLiteral("AVERAGE MARGIN: ") +
            reportAmount(totalRetail > 0 ? GETMARGIN(totalRetail.value(), totalCost.value()) : 0));
    }
    // Left out for reports over all locations.
    if (!all)
        print->addLine(QStringLiteral("ITEMS REPORTED: ") + QString::number(count));
    print->close();
    work->Commit();
    work.reset();

    // The count of lines written decides: with none, a message takes the place of the report
    // window.
    if (count == 0) {
        busy.done();
        MSG(QStringLiteral("No flagged items found in the inventory file."),
            QStringLiteral("EMPTY REPORT"));
    } else {
        busy.done();
        // The print table must last until this returns; it is released and erased further down.
        PREPORTS(owner, heading);
    }
    restoreInventoryServer(inventory, saved);
    inventory.ResetNotification();
    print.reset();
    ReportWorkTable::erase();
    // The work table temp2.dbf itself stays on disk here and is erased when the next report
    // starts.
    eraseFile(workIndex);
}
