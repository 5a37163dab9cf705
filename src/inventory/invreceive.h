#pragma once
// Receiving stock from a data file: File > Receive Stock > From Data File of
// the inventory window. A comma-separated text file of stock codes and
// received quantities is read into the work table ADJUST.DBF of the data
// folder (the table the batch stock count uses as well), and each quantity
// is added to its item: on hand up, flagged, last shipment today, on order
// down (never below 0).
//
// The work table is held exclusively from before it is emptied until the
// receive has walked it, so a station that is still working with it never
// has it emptied or replaced under it. A file received before (the same
// bytes) is only received again after the user confirms.
#include <QString>
#include <QStringList>
#include <memory>

class DBSERVER;
class QWidget;
struct InventoryWindowHooks;

// Opens the work table ADJUST.DBF for this station alone, trying once a
// second for the time-out and then asking Retry or Cancel, as a file lock
// does. A missing table is created first; one of another layout is made
// afresh once it is held. Null after Cancel.
std::unique_ptr<DBSERVER> holdWorkTable(QWidget *owner);

// The command. `hooks.refreshGrid` redraws the Browse page's grid at the
// end; `hooks.closeWindow` closes the inventory window when the file could
// not be read into the work table.
void AUTORECEIVE(QWidget *owner, const InventoryWindowHooks &hooks);
