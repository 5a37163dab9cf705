// The store's tables, one row each.
#include "tables/catalogue.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "platform/paths.h"
#include "tables/layouts.h"

namespace
{

using enum StoreTable;
constexpr TableFolder Program = TableFolder::Program;
constexpr TableFolder Data = TableFolder::Data;
constexpr BackupCopy Always = BackupCopy::Always;
constexpr std::nullopt_t NoBackup = std::nullopt;

// Each row: the table, its short name, folder, file as created and as
// listed, whether it keeps its own index, its layout, backup group, when a
// backup copies it, and its rebuild group's key.
// clang-format off
const TableEntry kTables[] = {
    {Inventory,    "INVENTORY",   Data,    "{L}INV.DBF",                    "{L}inv.dbf",                    true,  "INV",      BackupGroup::Inventory, Always,                        "inventory"},
    {Invoices,     "INVOICE",     Program, "INVOICES.DBF",                  "invoices.dbf",                  true,  "INVOICE",  BackupGroup::Invoices,  Always,                        "invoice"},
    {Clients,      "CLIENT",      Program, "CLIENTS.DBF",                   "clients.dbf",                   true,  "CLIENT",   BackupGroup::Clients,   Always,                        "client"},
    {Suppliers,    "SUPPLIER",    Program, "SUPPLIER.DBF",                  "supplier.dbf",                  true,  "CLIENT",   BackupGroup::Clients,   Always,                        "supplier"},
    {SalesLog,     "SALESLOG",    Data,    "SALES{S}.DBF",                  "sales{S}.dbf",                  false, "SALESLOG", BackupGroup::SalesLogs, BackupCopy::WhenPresent,       "saleslog"},
    {DrawerTotals, "POS HISTORY", Data,    "TOTAL{S}.DBF",                  "total{S}.dbf",                  false, "EXITOT",   BackupGroup::SalesLogs, Always,                        "exit totals"},
    {BackOrders,   "BACK ORDER",  Data,    "BACKORD.DBF",                   "backord.dbf",                   true,  "BACKORD",  BackupGroup::SalesLogs, Always,                        "back orders"},
    {Setup,        "SETUP",       Program, "SETUP.DBF",                     "SETUP.DBF",                     false, "SETUP",    BackupGroup::Setup,     Always,                        "setup"},
    {Staff,        "STAFF",       Program, "STAFF.DBF",                     "staff.dbf",                     true,  "STAFF",    BackupGroup::Setup,     Always,                        "setup"},
    {Users,        "USERS",       Program, "USERS.DBF",                     "users.dbf",                     true,  "USERS",    BackupGroup::Setup,     Always,                        nullptr},
    {Departments,  "DEPT",        Program, "DEPT.DBF",                      "dept.dbf",                      false, "DEPT",     BackupGroup::Setup,     Always,                        "setup"},
    {Categories,   "CATEGORY",    Program, "CATEGORY.DBF",                  "category.dbf",                  false, "CATEGORY", BackupGroup::Setup,     Always,                        "setup"},
    {Numbers,      "NUMBERS",     Program, "NUMBERS.DBF",                   "numbers.dbf",                   false, "NUMBERS",  BackupGroup::Setup,     Always,                        "numbers"},
    {FastKeys,     "FASTKEYS",    Program, "FASTKEYS.DBF",                  "fastkeys.dbf",                  false, "FASTKEYS", BackupGroup::Setup,     BackupCopy::WindowWhenPresent, "setup"},
    {Returns,      "RMA",         Program, "RMA.DBF",                       "RMA.dbf",                       false, "RMA",      NoBackup,               Always,                        "RMA"},
    {Transfers,    "TRANSFER",    Data,    "{L}TRANS.DBF",                  "{L}TRANS.DBF",                  false, "TRANSFER", NoBackup,               Always,                        nullptr},
    {Orders,       "PO",          Program, "PO.DBF",                        "PO.DBF",                        false, "ORDER",    NoBackup,               Always,                        nullptr},
    {OrderLines,   "PO",          Data,    "PO/PO.DBF",                     "PO/PO.DBF",                     false, "ORDER",    NoBackup,               Always,                        nullptr},
    {PrintWork,    "PRINT",       Program, "PRNT.DBF",                      "PRNT.DBF",                      false, "PRINT",    NoBackup,               Always,                        nullptr},
    {WebOrders,    "ECOM",        Program, "E_COMMERCE/{M}_{Y}_orders.dbf", "E_COMMERCE/{M}_{Y}_orders.dbf", false, "ECOM",     NoBackup,               Always,                        nullptr},
    {StockCounts,  "ADJUST",      Data,    "ADJUST.DBF",                    "ADJUST.DBF",                    true,  "ADJUST",   NoBackup,               Always,                        nullptr},
};
// clang-format on

QString fill(const char *pattern, const QString &locationCode, const QString &stationCode)
{
    QString name = QString::fromLatin1(pattern);
    name.replace(QLatin1String("{L}"), locationCode);
    name.replace(QLatin1String("{S}"), stationCode);
    if (name.contains(QLatin1String("{M}")) || name.contains(QLatin1String("{Y}"))) {
        const QDate today = service<Clock>().today();
        name.replace(QLatin1String("{M}"), monthName(today.month()));
        name.replace(QLatin1String("{Y}"), QString::number(today.year()));
    }
    return name;
}

} // namespace

std::span<const TableEntry> storeTables()
{
    return kTables;
}

const TableEntry &tableEntry(StoreTable table)
{
    for (const TableEntry &entry : kTables)
        if (entry.table == table)
            return entry;
    return kTables[0]; // every table has its row; the catalogue test holds them to it
}

QString tableFileName(StoreTable table, const QString &locationCode, const QString &stationCode)
{
    return fill(tableEntry(table).file, locationCode, stationCode);
}

QString tableFileName(StoreTable table)
{
    return tableFileName(table, LocationCode, StationCode);
}

QString tableListedName(StoreTable table, const QString &locationCode, const QString &stationCode)
{
    return fill(tableEntry(table).listedAs, locationCode, stationCode);
}

QString tableListedName(StoreTable table)
{
    return tableListedName(table, LocationCode, StationCode);
}

QString folderOf(TableFolder folder)
{
    return folder == TableFolder::Program ? ProgramFolder : DataFolder;
}

QString tableFolder(StoreTable table)
{
    return folderOf(tableEntry(table).folder);
}

QString tablePath(StoreTable table)
{
    return tableFolder(table) + tableFileName(table);
}

QString tableListedPath(StoreTable table)
{
    return tableFolder(table) + tableListedName(table);
}

QString tableIndexPath(StoreTable table)
{
    if (!tableEntry(table).ownIndex)
        return {};
    const QString path = tablePath(table);
    return path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".CDX");
}

QString tableLayout(StoreTable table)
{
    return QString::fromLatin1(tableEntry(table).layout);
}

bool tableHasMemo(StoreTable table)
{
    return layoutHasMemo(tableLayout(table));
}

QString memoFileOf(const QString &tableFile)
{
    const qsizetype name = platform::lastSeparator(tableFile) + 1;
    qsizetype dot = tableFile.lastIndexOf(QLatin1Char('.'));
    if (dot < name)
        dot = tableFile.size();
    const QString extension = tableFile.mid(dot + 1);
    const bool capitals = !extension.isEmpty() && extension == extension.toUpper();
    return tableFile.left(dot) + (capitals ? QStringLiteral(".FPT") : QStringLiteral(".fpt"));
}
