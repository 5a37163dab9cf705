#pragma once
// The inventory window's file exchanges with other programs and other
// stores: the twelve-column CSV export and import of flagged items, and the
// multi-store update files (flagged items copied whole into "UPD" + month +
// day + ".DBF" and read back into another location's inventory, locally or
// through the FTP window).
//
// Each command works on the window's own inventory table object and takes
// the window as the owner of its boxes and dialogs. Where a command ends by
// running one of the window's own commands (Rebuild Indexes, the department
// list, the sort dialog, the grid refresh) it calls the hook of that name;
// an unset hook is passed over. While a command walks the table its notices
// are suspended, so the grid and the pages do not follow the walk.
#include <QString>
#include <QStringList>
#include <functional>

class DBSERVER;
class QDate;
class QWidget;

// The inventory window's own commands that the exchanges run at their end.
struct InventoryWindowHooks {
    std::function<void()> rebuildIndexes; // TOOLSREBUILD: pack, reindex, unlock, refresh the grid
    std::function<void()> departmentList; // GETDEPTLIST: departments of the items into DEPT.DBF
    std::function<void()> sortDialog;     // VIEWSORT: the sort dialog, then first record
    std::function<void()> refreshGrid;    // the Browse page's grid drawn afresh
    std::function<void()> closeWindow;    // closes the inventory window
};

// --- CSV export and import ----------------------------------------------------

// The header line the export writes when asked (without its CR LF).
extern const char *const kInventoryCsvHeader;

// The export line of the current record (without its CR LF): twelve values
// joined by commas, text values trimmed with their commas made blanks.
QString inventoryCsvLine(const DBSERVER &inventory);

// The fields of one import line after its cleaning: the line cut at every
// comma (one more field than commas).
QStringList splitInventoryCsvLine(const QString &line);

// The line as the import reads it: characters of codes 0 to 31 and 123 to
// 254 and every double quote removed.
QString cleanInventoryCsvLine(const QString &line);

// True when the fields are the export's header names.
bool isInventoryCsvHeader(const QStringList &fields);

// The supplier list an import line leaves: the line's entry (supplier,
// reorder number, cost text, minimum order, then "|") first, then the
// entries of `current` for other suppliers, each closed by "|".
QString importedSupplierList(const QString &current, const QString &supplier,
                             const QString &reorderNumber, const QString &costText,
                             const QString &minimumOrder);

// Tools > Export Inventory: the flagged items into a CSV file the user names.
void TOOLSEXPORT(QWidget *owner, DBSERVER &inventory);
// Tools > Import Inventory: items added, or after asking updated, from a CSV
// file under a lock of the whole table. The new records stand in the order
// of their lines. A new item the table refuses stops the reading at its
// line, every line before it imported; the closing message counts them.
void TOOLSIMPORT(QWidget *owner, DBSERVER &inventory, const InventoryWindowHooks &hooks);

// --- multi-store update files -----------------------------------------------------

// The fields an update file replaces on an item that exists, in copy order.
const QStringList &updateProductFields();
// "UPD" + month + day + ".DBF" for the date.
QString updateFileName(const QDate &date);

// Tools > Stock Updates > Write (internet: through the FTP window). Needs
// access level 3.
void WRITEUPDATES(QWidget *owner, DBSERVER &inventory, bool internet);
// Tools > Stock Updates > Read (internet: through the FTP window). Needs
// access level 3.
void READUPDATES(QWidget *owner, DBSERVER &inventory, const InventoryWindowHooks &hooks,
                 bool internet);

// The four menu entries.
inline void LOCALREADUPDATES(QWidget *owner, DBSERVER &inventory, const InventoryWindowHooks &hooks)
{
    READUPDATES(owner, inventory, hooks, false);
}
inline void INTERNETREADUPDATES(QWidget *owner, DBSERVER &inventory,
                                const InventoryWindowHooks &hooks)
{
    READUPDATES(owner, inventory, hooks, true);
}
inline void LOCALWRITEUPDATES(QWidget *owner, DBSERVER &inventory)
{
    WRITEUPDATES(owner, inventory, false);
}
inline void INTERNETWRITEUPDATES(QWidget *owner, DBSERVER &inventory)
{
    WRITEUPDATES(owner, inventory, true);
}
