#pragma once
// The catalogue of the store's tables: for each table its short name, its
// folder and file, whether it keeps its own index file, its layout, the
// backup group that copies it and the rebuild group that rebuilds it. MKFILES
// creates the tables from it, the rebuild and the backup find them through
// it, and start-up and the shell take the tables' file names from it; no
// other place spells a table's file name.
//
// A file name may hold the location code ("{L}"), the station code ("{S}")
// and today's month name and year ("{M}", "{Y}"); the path functions fill in
// the current LocationCode and StationCode and the clock's date. File names
// are found without regard to case; `file` is the spelling a new table is
// created with, `listedAs` the spelling the backup set, the rebuild and the
// messages give it.
#include <QString>
#include <optional>
#include <span>

// The tables, in catalogue order (the order in which a backup group copies
// its tables).
enum class StoreTable {
    Inventory,    // the location's items (the active inventory file)
    Invoices,     // invoices, quotes and layaways
    Clients,      // clients
    Suppliers,    // suppliers (the client layout)
    SalesLog,     // this station's sales log
    DrawerTotals, // this station's drawer totals
    BackOrders,   // customer back orders
    Setup,        // one setup record per location
    Staff,        // the staff time clock
    Users,        // users and access levels
    Departments,  // department names
    Categories,   // category names
    Numbers,      // the document counters
    FastKeys,     // the register's fast keys
    Returns,      // return authorisations
    Transfers,    // the location's stock transfers
    Orders,       // purchase-order lines of the program folder
    OrderLines,   // purchase-order lines of the data folder's PO folder
    PrintWork,    // the print work lines
    WebOrders,    // this month's web-store orders
    StockCounts,  // the work table of stock counts and received quantities
};

enum class TableFolder { Program, Data };

// The groups of the backup set, in the order every run handles them.
enum class BackupGroup { Inventory, Invoices, Clients, SalesLogs, Setup };

// When a backup copies a table of its group.
enum class BackupCopy {
    Always,            // a missing table is reported
    WhenPresent,       // passed over without a word when missing
    WindowWhenPresent, // only by the backup window, and only when present
};

struct TableEntry {
    StoreTable table;
    const char *name; // short name in capitals, as the damage check titles it
    TableFolder folder;
    const char *file;
    const char *listedAs;
    bool ownIndex; // keeps its own index file: its base name + ".CDX"
    const char *layout;
    std::optional<BackupGroup> backup; // not backed up when empty
    BackupCopy copy;
    const char *rebuild; // the key of its rebuild group (REBUILDDATA); null: never rebuilt
};

// Every table, in catalogue order.
std::span<const TableEntry> storeTables();
const TableEntry &tableEntry(StoreTable table);

// The table's file name as it is created, with the codes given (the month
// and year are today's).
QString tableFileName(StoreTable table, const QString &locationCode, const QString &stationCode);
// The same with the current LocationCode and StationCode.
QString tableFileName(StoreTable table);
// The name as the backup set, the rebuild and the messages spell it, with the
// codes given, or with the current ones.
QString tableListedName(StoreTable table, const QString &locationCode, const QString &stationCode);
QString tableListedName(StoreTable table);

// ProgramFolder or DataFolder as they are now; the table's folder.
QString folderOf(TableFolder folder);
QString tableFolder(StoreTable table);
// Folder and file name as created, as listed.
QString tablePath(StoreTable table);
QString tableListedPath(StoreTable table);
// The table's own index file (as created); empty when it keeps none.
QString tableIndexPath(StoreTable table);
// The name of the table's layout.
QString tableLayout(StoreTable table);
// Whether the table's layout has memo fields, kept in the .FPT file beside it.
bool tableHasMemo(StoreTable table);

// The memo file beside a table file: its name up to the last "." and "FPT",
// in capitals when the table's extension is in capitals, else in small
// letters.
QString memoFileOf(const QString &tableFile);
