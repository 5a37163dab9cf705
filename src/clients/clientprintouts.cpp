// The client print-outs, the two client lists and the window's print
// commands.
#include "clients/clientprintouts.h"

#include "clients/clientwin.h"
#include "common/busypointer.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/commands.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "reports/rpreport.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/documents.h"

#include <QFile>

#include <functional>
#include <optional>

namespace
{

// The same print-outs serve clients and suppliers, and the table's file name alone decides which
// forms, index and titles they use.
bool isSupplierTable(const DBSERVER &table)
{
    return table.FileSpec().toUpper().contains(QLatin1String("SUPPLIER"));
}

// The report writer opens this file by name, so it must be the index that belongs to the table's
// own file.
QString indexFileOf(const DBSERVER &table)
{
    return isSupplierTable(table) ? ProgramFolder + QStringLiteral("supplier.cdx")
                                  : tableIndexPath(StoreTable::Clients);
}

QString form(const char *name)
{
    return ProgramFolder + QString::fromLatin1(name);
}

// The index order for the order field: its tag when the index file holds one
// of that name, else none (the table's current order's tag).
QString orderTag(const DBSERVER &table, const QString &field)
{
    // Orders are numbered from 1, so the last one is OrderCount itself. The tag is returned as the
    // index spells it, whatever the case of `field`.
    for (int i = 1; i <= table.OrderCount(); ++i)
        if (table.OrderName(i).compare(field, Qt::CaseInsensitive) == 0)
            return table.OrderName(i);
    // An empty result means the table is in no order; callers then leave out SetIndex.
    return table.OrderNumber() > 0 ? table.OrderName(table.OrderNumber()) : QString();
}

// fixed(12.5, 12, 2) gives "12.50" after seven blanks. A number too long for the width is not cut,
// as that would change its value, but pushes the rest of the line to the right.
QString fixed(const QVariant &value, int width, int decimals)
{
    return QString::number(value.toDouble(), 'f', decimals).rightJustified(width, QLatin1Char(' '));
}

// Here a longer text is cut, so the columns after it keep their place.
QString stored(const DBSERVER &t, const char *name, int width)
{
    return t.FieldGet(QString::fromLatin1(name))
        .toString()
        .leftJustified(width, QLatin1Char(' '), true);
}

QString dateColumn(const QVariant &value)
{
    // An empty or unreadable field gives an invalid date and takes the blank form below.
    const QDate date = value.toDate();
    if (date.isValid())
        return dateToText(date).leftJustified(10, QLatin1Char(' '), true);
    // An empty date as the date format writes one: blanks and separators.
    QString empty = dateToText(QDate(2000, 1, 1));
    // If the date format writes 01/01/2000, the digits turn to blanks and both slashes stay, so an
    // empty date is as wide as a real one in any format.
    for (QChar &c : empty)
        if (c.isDigit())
            c = QLatin1Char(' ');
    return empty.leftJustified(10, QLatin1Char(' '), true);
}

} // namespace

// Reads the field out of the order's key: "UPPER(LNAME)" gives LNAME, and a key without a bracket
// is returned whole. The text runs from the first "(" to the first ")", so "UPPER(LEFT(LNAME,5))"
// gives "LEFT(LNAME,5". Callers therefore look for a field name inside the result, and orderTag
// falls back to the current order when no tag matches it.
QString clientOrderField(const DBSERVER &table)
{
    const QString key = table.OrderKey();
    const qsizetype open = key.indexOf(QLatin1Char('('));
    if (open < 0)
        return key;
    const qsizetype close = key.indexOf(QLatin1Char(')'));
    return close > open ? key.mid(open + 1, close - open - 1) : key.mid(open + 1);
}

// Does the whole job in the constructor and returns when the preview is done. A record of 0 prints
// the current client; any other number moves the table there and leaves it there.
CLIENTPRINTREC::CLIENTPRINTREC(QWidget *owner, DBSERVER &table, quint32 record)
{
    if (record != 0)
        table.GoTo(record);
    QString path, field;
    {
        BusyPointer busy;
        // The report reads the file by its path and not through this table object, so pending
        // edits are committed first to appear on paper.
        table.Commit();
        path = table.FileSpec();
        field = clientOrderField(table);
    }
    const bool supplier = isSupplierTable(table);
    RpReport report(owner, form(supplier ? "ONESREC.RPT" : "ONEREC2.RPT"), {},
                    {{QStringLiteral("RETURN"), path, {}}});
    // Report variables are passed as text: "1" for suppliers and for a table in company order, "0"
    // for the other orders.
    report.SetVariableValue(QStringLiteral("comp"),
                            supplier || field.toUpper().contains(QLatin1String("COMPANY"))
                                ? QStringLiteral("1")
                                : QStringLiteral("0"));
    // Narrows the report to one record by its number, as in "recno() = 42".
    report.FilterExpression(QStringLiteral("recno() = ") + QString::number(table.RecNo()));
    report.PrintPreview(QStringLiteral("Current Record"), QStringLiteral("DiskPrint.txt"),
                        QStringLiteral("Current Record"), QStringLiteral("Printing in progress..."),
                        true, 1, 1);
    report.Close();
}

CLIENTLIST::CLIENTLIST(QWidget *owner, DBSERVER &table)
{
    // The busy pointer stands over every window, a preview's too: the arrow
    // is back before the preview opens.
    BusyPointer busy;
    const QString path = table.FileSpec();
    const bool supplier = isSupplierTable(table);
    // The form follows the order on screen: a table in company order prints with the company form,
    // one in another order with the plain form, and suppliers have a single form of their own.
    const char *name = supplier ? "ADDLISTS.RPT"
                       : clientOrderField(table).toUpper().contains(QLatin1String("COMPANY"))
                           ? "ADDLISTC.RPT"
                           : "ADDLIST.RPT";
    RpReport report(owner, form(name), ProgramFolder,
                    {{QStringLiteral("RETURN"), path, indexFileOf(table)}});
    report.SetVariableValue(QStringLiteral("PrListName"), path);
    // The list forms name no order of their own: the list is read in the
    // table's order (the company form in company order).
    const QString tag = orderTag(table, clientOrderField(table));
    // Without a tag no index is set, and the report reads the file in the order it finds.
    if (!tag.isEmpty())
        report.SetIndex(indexFileOf(table), tag);
    busy.done();
    if (supplier)
        report.PrintPreview(QStringLiteral("SUPPLIERS"), QStringLiteral("ADDLIST.DOC"),
                            QStringLiteral("SUPPLIERS LIST"),
                            QStringLiteral("Printing in progress..."), true, 3, 2);
    else
        report.PrintPreview(QStringLiteral("Client"), QStringLiteral("ADDLIST.DOC"),
                            QStringLiteral("Client List"),
                            QStringLiteral("Printing in progress..."), true, 3, 2);
    report.Close();
}

CLIENTLAYAWAYS::CLIENTLAYAWAYS(QWidget *owner)
{
    // The report writer opens the invoices itself, shared, and closes them
    // with the report: another window's table object stays untouched.
    QString path;
    {
        BusyPointer busy;
        path = platform::findFile(tablePath(StoreTable::Invoices));
        // When the file is not found, the catalogue path is used as it is, and opening it is left
        // to the report writer.
        if (path.isEmpty())
            path = tablePath(StoreTable::Invoices);
    }
    RpReport report(owner, form("LAYAWAYS.RPT"), {},
                    {{QStringLiteral("RETURN"), path, tableIndexPath(StoreTable::Invoices)}});
    report.PrintPreview(QStringLiteral("Client"), QStringLiteral("LAYAWAYS.DOC"),
                        QStringLiteral("Open Layaways"), QStringLiteral("Printing in progress..."),
                        true, 3, 2);
    report.Close();
}

A5160::A5160(QWidget *owner, DBSERVER &table)
{
    // Busy until the preview opens, as the client list.
    BusyPointer busy;
    // Noted before GoTop, because the table is brought back to this record as the last step.
    const quint32 noted = table.RecNo();
    const QString path = table.FileSpec();
    const QString index = indexFileOf(table);
    table.GoTop();
    const QString tag = orderTag(table, clientOrderField(table));
    RpReport report(owner, form(isSupplierTable(table) ? "A5160S.RPT" : "A5160.RPT"), ProgramFolder,
                    {{QString(), path, index}});
    report.Connect2Source();
    // Set after Connect2Source and before the preview, so that the labels come out in the table's
    // order.
    if (!tag.isEmpty())
        report.SetIndex(index, tag);
    busy.done();
    report.PrintPreview(QStringLiteral("3-Up Labels"), QStringLiteral("LABELS.DOC"),
                        QStringLiteral("3-Up Labels"), QStringLiteral("Printing in progress..."),
                        true, 1, 1);
    report.Close();
    // The owner can be null or a window without this operation, so it is looked up by name before
    // the call.
    if (owner && controls::hasOperation(owner, QStringLiteral("VIEWALL")))
        QMetaObject::invokeMethod(owner, "VIEWALL");
    // Comes after VIEWALL, so that whatever record that call leaves current, the table ends on the
    // one noted above.
    table.GoTo(noted);
}

A5163::A5163(QWidget *owner, DBSERVER &table)
{
    {
        // The block ends the busy pointer before the question about the return address.
        BusyPointer busy;
        OSERVER = &table;
        table.Commit();
    }
    bool withReturn = false;
    // The question is asked only when a return address file exists; otherwise the plain form is
    // used without asking.
    if (!platform::findFile(DataFolder + QStringLiteral("RETADDR.ADD")).isEmpty())
        withReturn = MSG_YN(QStringLiteral("Do you want the return address on these labels?"),
                            QStringLiteral("Return Address Option"));
    const QString field = clientOrderField(table).toUpper();
    const QString index = tableIndexPath(StoreTable::Clients);
    // The report writer opens its tables itself: the alias comes with the
    // file it names.
    RpReport report(owner, form(withReturn ? "A5163RET.RPT" : "A5163.RPT"), ProgramFolder,
                    {{QStringLiteral("RETURN"), table.FileSpec(), {}}});
    QString title = QStringLiteral("Large 2-Up Shipping Labels");
    if (withReturn) {
        // Only the form with a return address is given this variable, so the form and the variable
        // have to be chosen by the same flag.
        report.SetVariableValue(QStringLiteral("RetAddr"), RETURNADDRESS());
        title = QStringLiteral("Large 2-Up Labels With Return Address");
    }
    report.Connect2Source();
    const QString tag = orderTag(table, field);
    if (!tag.isEmpty())
        report.SetIndex(index, tag);
    // Tests for containment, as the field may still carry part of a key expression: "LEFT(ZIP,5"
    // sorts by Clients.ZIP. The first match wins, and an order on another field falls back to last
    // name.
    const QString sort =
        field.contains(QLatin1String("COMPANY"))  ? QStringLiteral("Clients.COMPANY ASC")
        : field.contains(QLatin1String("CUSTNO")) ? QStringLiteral("Clients.CUSTNO ASC")
        : field.contains(QLatin1String("ZIP"))    ? QStringLiteral("Clients.ZIP ASC")
        : field.contains(QLatin1String("STATE"))  ? QStringLiteral("Clients.STATE ASC")
                                                  : QStringLiteral("Clients.LNAME ASC");
    report.SetSortOrder(sort);
    report.PrintPreview(QStringLiteral("Large 2-Up Labels"), QStringLiteral("LABELS.DOC"), title,
                        QStringLiteral("Printing in progress..."), true, 1, 1);
    report.Close();
}

// --- the client lists ------------------------------------------------------------

QString clientListName(const DBSERVER &t)
{
    const QString company = t.FieldGet(QStringLiteral("COMPANY")).toString();
    if (!company.trimmed().isEmpty())
        return company.leftJustified(30, QLatin1Char(' '), true);
    return (t.FieldGet(QStringLiteral("FNAME")).toString().trimmed() + QLatin1Char(' ') +
            t.FieldGet(QStringLiteral("LNAME")).toString().trimmed())
        .leftJustified(30, QLatin1Char(' '), true);
}

// The parts add up to 88 characters (30+2+11+6+10+2+12+3+12), which fits under the 90 dashes of
// the heading. A changed width here needs the heading text in REWARDS changed with it.
QString rewardPointsLine(const DBSERVER &t)
{
    return clientListName(t) + QStringLiteral("  ") + stored(t, "CUSTNO", 11) + QString(6, ' ') +
           dateColumn(t.FieldGet(QStringLiteral("LPURCHASE"))) + QStringLiteral("  ") +
           fixed(t.FieldGet(QStringLiteral("POINTS")), 12, 2) + QStringLiteral("   ") +
           fixed(t.FieldGet(QStringLiteral("BALANCE")), 12, 2);
}

// Comes to 79 characters (30+2+16+6+10+2+4+3+6) and has to stay in step with the heading in
// REPEATING.
QString repeatingChargeLine(const DBSERVER &t)
{
    return clientListName(t) + QStringLiteral("  ") + stored(t, "BILLITEM", 16) + QString(6, ' ') +
           dateColumn(t.FieldGet(QStringLiteral("NEXTBILL"))) + QStringLiteral("  ") +
           fixed(t.FieldGet(QStringLiteral("BILLEVERY")), 4, 0) + QStringLiteral("   ") +
           stored(t, "DMY", 6);
}

namespace
{

// The lists' shared steps around their walk: the question, the work table,
// the walk with the window's notices suspended, the print and the way back.
// `walk` writes the lines and returns the count of clients listed.
void printClientList(CLIENTWIN *window, const QString &question, const QString &questionTitle,
                     const QStringList &heading, const QString &emptyText,
                     const std::function<int(DBSERVER &, ReportWorkTable &)> &walk,
                     const std::function<void(DBSERVER &)> &restore)
{
    // Refusing leaves the work table and the client table untouched.
    if (!MSG_OC(question, questionTitle))
        return;
    DBSERVER &t = *window->OCLIENT();
    // Held in an optional so that the pointer can be ended early, on the failure path and before
    // the preview.
    std::optional<BusyPointer> busy(std::in_place);
    // Lines left by an earlier report would otherwise be printed with this one.
    ReportWorkTable::erase();
    ReportWorkTable work;
    // The empty first line also tries out whether the work table accepts records. On failure the
    // client table has not been moved yet, so nothing needs restoring.
    if (!work.open(window) || !work.addLine(QString())) {
        busy.reset();
        ReportWorkTable::reportAppendFailure();
        work.close();
        return;
    }
    const quint32 noted = t.RecNo();
    // Stays in force until the table is back in place, so the window does not follow the walk or a
    // temporary order.
    t.SuspendNotification();
    const int count = walk(t, work);
    // Closed before PREPORTS prints the lines that were written.
    work.close();
    WideReportForm = false;
    // The arrow is back before the preview opens: the busy pointer stands
    // over every window, the preview's too.
    busy.reset();
    // The count decides and not the lines in the work table, because a walk may write totals even
    // when it lists nobody.
    if (count > 0)
        PREPORTS(window, heading.join(QStringLiteral("\r\n")));
    else
        MSG(emptyText, QStringLiteral("EMPTY REPORT"));
    // The order is restored before the record: `restore` may exchange the index, and the noted
    // record should be current under the window's own order.
    restore(t);
    t.GoTo(noted);
    t.ResetNotification();
    // The first GoTo happened with notices suspended. This second one, to the same record, is the
    // one the window's pages can follow.
    t.GoTo(noted);
    window->refreshGrid();
    ReportWorkTable::erase();
}

} // namespace

void CLIENTWIN::REWARDS()
{
    const QString rule(90, QLatin1Char('-'));
    const QStringList heading = {
        QStringLiteral("CLIENT POINTS LIST"), rule,
        QStringLiteral("NAME OR                          CUST              LAST          POINT  "
                       "      ACCOUNT  "),
        QStringLiteral("COMPANY                         NUMBER           PURCHASE        TOTAL  "
                       "      BALANCE"),
        rule};
    // Copied now, since the walk replaces the index and the restoring step needs the order the
    // window had before.
    const int order = NCLIENTORDER;
    printClientList(
        this,
        QStringLiteral("All clients with a non-zero point total will appear on this report. Do "
                       "you want to proceed?"),
        QStringLiteral("REMINDER"), heading, QStringLiteral("No clients with reward points found."),
        [](DBSERVER &t, ReportWorkTable &work) {
            STATBAR(QStringLiteral("Getting client points..."));
            // Each station orders by points in an index file of its own, in
            // its settings folder: two stations listing at once would build
            // over each other's file in the shared data folder.
            const QString points = SettingsFolder + QStringLiteral("POINTS.CDX");
            // The table lets go of its indexes before the old points file is removed and built
            // again. Until the restoring step the client index is not attached.
            t.ClearIndex();
            QFile::remove(platform::localPath(points));
            // Descending, so the clients with the most points come first.
            t.CreateIndex(points, QStringLiteral("POINTS"), QStringLiteral("descend(POINTS)"));
            t.GoTop();
            int count = 0;
            double pointsSum = 0, balanceSum = 0;
            for (; !t.EOF_(); t.Skip(1)) {
                const double value = t.FieldGet(QStringLiteral("POINTS")).toDouble();
                // Only exactly zero is left out; negative totals are listed and summed. Points of
                // 120, 0 and -5 give two lines and a total of 115.
                if (value == 0)
                    continue;
                work.addLine(rewardPointsLine(t));
                pointsSum += value;
                balanceSum += t.FieldGet(QStringLiteral("BALANCE")).toDouble();
                ++count;
            }
            work.addLine(QString(58, QLatin1Char(' ')) +
                         QStringLiteral("  -----------   -----------"));
            // Both totals end where the dashes above them end, at characters 71 and 85.
            work.addLine(QString(59, QLatin1Char(' ')) + fixed(pointsSum, 12, 2) +
                         QStringLiteral("  ") + fixed(balanceSum, 12, 2));
            return count;
        },
        [order](DBSERVER &t) {
            // Drops the points index and attaches the client index again before SetOrder, because
            // the order number refers to the orders of that file.
            t.ClearIndex();
            t.SetIndex(tableIndexPath(StoreTable::Clients));
            t.SetOrder(order);
        });
}

void CLIENTWIN::REPEATING()
{
    const QString rule(90, QLatin1Char('-'));
    const QStringList heading = {
        QStringLiteral("CLIENTS WITH ACTIVE REPEATING CHARGES"), rule,
        QStringLiteral("NAME OR                         CHARGEABLE             NEXT          "
                       "BILLING"),
        QStringLiteral("COMPANY                         ITEM CODE              BILLING       "
                       "FREQUENCY"),
        rule + QStringLiteral("\r\n")};
    // Walks the clients in the order the window shows. No index is exchanged, so the restoring
    // step is empty and only the record is brought back.
    printClientList(
        this,
        QStringLiteral("This prints a list of all clients with active repeating charges. Do you "
                       "want to proceed?"),
        QStringLiteral("OPTION"), heading,
        QStringLiteral("No clients with active repeating charges were found."),
        [](DBSERVER &t, ReportWorkTable &work) {
            STATBAR(QStringLiteral("Getting client data..."));
            int count = 0;
            for (t.GoTop(); !t.EOF_(); t.Skip(1))
                if (t.FieldGet(QStringLiteral("NOWACTIVE")).toBool()) {
                    work.addLine(repeatingChargeLine(t));
                    ++count;
                }
            return count;
        },
        [](DBSERVER &) {});
}

void CLIENTWIN::CLIENTPRINTREC()
{
    // The leading "::" picks the print-out class; without it the name would mean this method. The
    // object exists only for its constructor, which has finished printing when the line ends.
    const ::CLIENTPRINTREC print(this, *clients_, clients_->RecNo());
}

void CLIENTWIN::CLIENTLIST()
{
    // The print-out shows the busy pointer until its preview opens.
    clients_->Commit();
    const ::CLIENTLIST print(this, *clients_);
}

void CLIENTWIN::CLIENTLAYAWAYS()
{
    const ::CLIENTLAYAWAYS print(this);
}

void CLIENTWIN::ENVELOPE()
{
    // The envelope window opens only when it is available, and works on this window's table
    // object, so it starts at the client shown.
    if (controls::windowAvailable(QStringLiteral("ONEENV"), QStringLiteral("Envelope")))
        controls::openWindow(QStringLiteral("ONEENV"), this, TableWindowArgs{clients_});
}

void CLIENTWIN::A5160()
{
    clients_->Commit();
    const ::A5160 print(this, *clients_);
    // The labels sent the table to the top and back, so the grid is redrawn to match.
    refreshGrid();
}

void CLIENTWIN::A5163()
{
    // Needs no Commit here, as the constructor begins with one.
    const ::A5163 print(this, *clients_);
}

// Makes the print-outs available by window name, so that other windows can start them without
// knowing the classes. Each function prints while it is being called and returns a null widget,
// because no window remains afterwards. Without a table in the arguments the client and label
// print-outs do nothing.
void registerClientPrintouts()
{
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("CLIENTPRINTREC"), [](QWidget *owner, const TableWindowArgs &args) {
            // No record number is passed on, so the table's current record is printed.
            if (args.table)
                const ::CLIENTPRINTREC print(owner, *args.table);
            return static_cast<QWidget *>(nullptr);
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("CLIENTLIST"), [](QWidget *owner, const TableWindowArgs &args) {
            if (args.table)
                const ::CLIENTLIST print(owner, *args.table);
            return static_cast<QWidget *>(nullptr);
        });
    // Takes no table from the arguments, as the layaways come from the invoice file.
    controls::registerWindowWith<TableWindowArgs>(QStringLiteral("CLIENTLAYAWAYS"),
                                                  [](QWidget *owner, const TableWindowArgs &) {
                                                      const ::CLIENTLAYAWAYS print(owner);
                                                      return static_cast<QWidget *>(nullptr);
                                                  });
    controls::registerWindowWith<TableWindowArgs>(QStringLiteral("A5160"),
                                                  [](QWidget *owner, const TableWindowArgs &args) {
                                                      if (args.table)
                                                          const ::A5160 print(owner, *args.table);
                                                      return static_cast<QWidget *>(nullptr);
                                                  });
    controls::registerWindowWith<TableWindowArgs>(QStringLiteral("A5163"),
                                                  [](QWidget *owner, const TableWindowArgs &args) {
                                                      if (args.table)
                                                          const ::A5163 print(owner, *args.table);
                                                      return static_cast<QWidget *>(nullptr);
                                                  });
}
