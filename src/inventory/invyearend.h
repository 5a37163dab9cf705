#pragma once
// The year-end rollover of the inventory window (Tools > Year End): each
// item's figures for the year are archived month by month into a new table
// of layout YEAREND, and then, after a last confirmation, the year's monthly
// quantities and total move into the last-year fields and every sales figure
// of the year starts again from zero. The whole inventory table is locked
// while both walks run; the live inventory (its table, memo or index file)
// is never accepted as the archive's name.
#include <QString>

class DBSERVER;
class QDate;
class QWidget;
struct InventoryWindowHooks;

// The archive name proposed: the three characters before "INV." in the
// inventory file's name, "_", the year of `today` and ".DBF".
QString yearEndArchiveName(const QString &inventoryFile, const QDate &today);

// LASTYR as the rollover writes it from the item's current monthly
// quantities: each with two decimals and followed by a comma.
QString lastYearText(const DBSERVER &inventory);

// The command. Needs access level 3; `hooks.refreshGrid` redraws the Browse
// page's grid at the end.
void YEAREND(QWidget *owner, DBSERVER &inventory, const InventoryWindowHooks &hooks);
