#pragma once
// The inventory item table (layout INV) seen through named fields: the active
// inventory of the location (ActiveInventoryFile), read and written by the
// register, the item pickers and grids, the find dialog, purchase orders,
// stock counts, receiving and transfers.
//
// The table's own compound index (base name + ".CDX", as the inventory
// reindex builds it) is opened with the table; its orders are, by number:
// 1 POSINV "UPPER(PROD)" (item name; the tag is named after the file),
// 2 PLU "UPPER(PLU)" (stock code), 3 DEPT "UPPER(DEPT)+UPPER(PLU)",
// 4 SUPPLIER "UPPER(SUPPLIER)+UPPER(PLU)", 5 YTDTOTAL "YTDTOTAL".
#include <optional>

#include "tables/inventoryfields.h"

class INVENTORYSERVER : public DBSERVER
{
    Q_OBJECT
  public:
    // The orders of the inventory's own index, by number.
    enum Order {
        ByRecordNumber = 0, // record number
        ByName = 1,         // UPPER(PROD)
        ByCode = 2,         // UPPER(PLU); codes are sought padded to 16
        ByDept = 3,         // UPPER(DEPT)+UPPER(PLU)
        BySupplier = 4,     // UPPER(SUPPLIER)+UPPER(PLU)
        ByYtdTotal = 5,     // YTDTOTAL
    };

    // Opens the inventory table shared (unless `shared` says otherwise,
    // whatever the exclusive default) and stands on its first record.
    //  - Without `file`: the active inventory as it is at this moment, with
    //    its own index; order 1 is selected when POSINV.CDX lies beside the
    //    table (the table is POSINV.DBF), otherwise the table stays in
    //    record-number order. Another table's POSINV.CDX is never used.
    //  - With `file` equal to ActiveInventoryFile (the register, purchase
    //    orders): order 1 is selected.
    //  - With another file (drive, folder and name may each be missing):
    //    that table, in record-number order.
    // A table that cannot be opened leaves the object unopened (Used() false)
    // with the status set; no message is shown.
    explicit INVENTORYSERVER(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                             std::optional<bool> readOnly = std::nullopt,
                             const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;  // the 84 described fields, PROD to SCALE
    QList<INDEXENTRY> INDEXLIST() const override; // the two index files the class names

    // Fields of the current record, one reader and one writer per described
    // field, named after the field (QString for C and M, double for N, QDate
    // for D (null when empty), bool for L). The writers neither lock, check
    // nor commit (the caller locks first) and return whether the value was
    // stored. WEBDELETE has none: FieldGet/FieldPut("WEBDELETE").
#define INVENTORY_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_INV_NAMED_FIELDS(INVENTORY_DECLARE_ACCESSORS)
#undef INVENTORY_DECLARE_ACCESSORS

  protected:
    // Makes the default file the active inventory as it is now.
    void PREINIT() override;
    // Drops an index file found by name that is not this table's own.
    void POSTINIT() override;
};

// The unit cost an item's stock on hand is valued at when a receipt works
// out its new average cost: AVGCOST, or LASTCOST while the item has no
// average yet (a new item is saved with its cost in LASTCOST and AVGCOST 0).
// Both are the item's values before the receipt changes them.
double stockValueCost(double averageCost, double lastCost);
