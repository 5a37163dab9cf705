#pragma once
// Receiving stock from a data file: File > Receive Stock > From Data File of
// the inventory window. A comma-separated text file of stock codes and
// received quantities is read into the work table ADJUST.DBF of the data
// folder (the table the batch stock count uses as well), and each quantity
// is added to its item: on hand up, flagged, last shipment today, on order
// down (never below 0).
//
// The work table is made afresh only while no other station has it open, so
// a station still working with it never has it emptied or replaced under
// it; it is then opened shared and locked whole while the receive fills and
// walks it. A file received before (the same bytes) is only received again
// after the user confirms.
#include <QString>
#include <QStringList>

class QWidget;
struct InventoryWindowHooks;

// The command. `hooks.refreshGrid` redraws the Browse page's grid at the
// end; `hooks.closeWindow` closes the inventory window when the file could
// not be read into the work table.
void AUTORECEIVE(QWidget *owner, const InventoryWindowHooks &hooks);
