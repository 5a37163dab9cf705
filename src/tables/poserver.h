#pragma once
// One purchase order (layout ORDER): a table of its own, one record per
// order line, in the PO folder of the data folder, named "PO" + number + "."
// + location code, with its index (same base name, .CDX, five orders: item
// name, stock code, department, supplier, reorder number) and memo file.
//
// POSERVER is its record class: 28 field descriptions (every field but
// SUPPLIERID and ORDERSENT), some with other widths or decimals than the
// table keeps (the table always stores the layout's widths), one reader and
// writer per described field. It attaches no index of its own: whoever opens
// an order for the purchase-order window attaches the .CDX beside it.
#include <optional>

#include "tables/recordfields.h"

// The described fields, in layout order.
#define LAYOUT_PO_NAMED_FIELDS(X)                                                                  \
    X(ORDQTY, N, 8, 2)                                                                             \
    X(PLU, C, 16, 0)                                                                               \
    X(PROD, C, 30, 0)                                                                              \
    X(BSIZE, C, 6, 0)                                                                              \
    X(PKG, N, 4, 0)                                                                                \
    X(LASTCOST, N, 8, 2)                                                                           \
    X(ORDERCOST, N, 10, 2)                                                                         \
    X(BASTOCK, N, 5, 0)                                                                            \
    X(ONHAND, N, 8, 2)                                                                             \
    X(ONORDER, N, 8, 2)                                                                            \
    X(LASTSHIP, D, 8, 0)                                                                           \
    X(RECVD, N, 8, 2)                                                                              \
    X(BKORDER, N, 6, 0)                                                                            \
    X(DEPT, C, 13, 0)                                                                              \
    X(SUPPLIER, C, 30, 0)                                                                          \
    X(REORDERNO, C, 16, 0)                                                                         \
    X(ROP, N, 5, 0)                                                                                \
    X(ROQ, N, 5, 0)                                                                                \
    X(LASTYR, N, 6, 0)                                                                             \
    X(OQITEMS, N, 6, 0)                                                                            \
    X(WASREAD, D, 8, 0)                                                                            \
    X(SREAD, D, 8, 0)                                                                              \
    X(PRTFLAG, L, 1, 0)                                                                            \
    X(AVSALE, N, 6, 0)                                                                             \
    X(ORMON, C, 9, 0)                                                                              \
    X(HALF, N, 1, 0)                                                                               \
    X(MATRIX, M, 10, 0)                                                                            \
    X(SUPLIST, M, 10, 0)

#define PO_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(POSERVER, name)
LAYOUT_PO_NAMED_FIELDS(PO_DECLARE_SPEC)
#undef PO_DECLARE_SPEC

// The description of a described field by name (an empty name for any
// other field).
FIELDSPEC poFieldSpec(const QString &field);

class POSERVER : public DBSERVER
{
  public:
    // Opens the order `file` (exclusively unless `shared` says otherwise)
    // and stands on its first record in record-number order. Without a file
    // it is "PO.DBF" in the current folder. A `driver` replaces the class's
    // table driver, as in every record class.
    explicit POSERVER(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                      std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;
    QList<INDEXENTRY> INDEXLIST() const override { return {}; }

#define PO_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_PO_NAMED_FIELDS(PO_DECLARE_ACCESSORS)
#undef PO_DECLARE_ACCESSORS
};

// A table is a purchase order when its first field is ORDQTY.
bool isPurchaseOrderTable(const DBSERVER &table);
