#pragma once
// The inventory count report: the stock-taking sheet of the flagged items of
// the current location or of all locations (merged into one line per code
// or listed per location), with the quantity on hand or without it, sorted
// or grouped as the options dialog INVREPOPTIONS chose, with cost and retail
// subtotals and totals. The items are gathered into the settings folder's
// temp2.dbf, sorted through temp2.cdx and written into the report work
// table, which PREPORTS previews.
class DBSERVER;
class QWidget;

// The whole report for the inventory window `owner` over its server: the
// reminder, the options, the gathering, merging and sorting, the lines, the
// preview (or "EMPTY REPORT"), and the server put back on its own index,
// order and item at the end.
void INVENTORYREPORT(QWidget *owner, DBSERVER &inventory);
