#pragma once
// The inventory window's item print-out (File > Print > Item): the sheet of
// the window's current item as the inventory browser prints it, with the
// reorder line (base stock, reorder point and quantity) after the price
// breaks, written into the report work table and shown through the text
// report form "preports.rpt" as a preview from which the user prints or
// exports. The work table is erased afterwards; the item is only read.
#include <QStringList>

class DBSERVER;
class QWidget;

// The lines of the print-out of the current record, in print order.
QStringList ITEMPRINTOUTLINES(const DBSERVER &inventory);

// The command, with the inventory window as the preview's owner.
void PRINTITEM(QWidget *owner, DBSERVER &inventory);
