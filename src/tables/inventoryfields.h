#pragma once
// The field descriptions of the inventory table (layout INV): one class per
// field, INVENTORYSERVER_ + field name, for the record class's field list and
// for the edit controls that windows bind to an inventory field. Each takes
// its caption, type letter, width and decimals from the list below, which
// holds the layout's first 84 fields in layout order; the 85th, WEBDELETE,
// has no description and is reached by name only. No description sets a
// picture.
#include <QDate>
#include <QList>
#include <QString>

#include "tables/dbserver.h"

// name, type letter, width, decimals, caption
#define INVENTORY_FIELD_LIST(X)                                                                    \
    X(PROD, C, 30, 0, "Prod")                                                                      \
    X(PLU, C, 16, 0, "Plu")                                                                        \
    X(DEPT, C, 15, 0, "Dept")                                                                      \
    X(BSIZE, C, 6, 0, "Bsize")                                                                     \
    X(PKG, N, 4, 0, "Pkg")                                                                         \
    X(LASTCOST, N, 11, 3, "Lastcost")                                                              \
    X(ITEMTYPE, C, 12, 0, "Itemtype")                                                              \
    X(CATEGORY, C, 15, 0, "Category")                                                              \
    X(AVGCOST, N, 11, 3, "Avgcost")                                                                \
    X(UNITPRICE1, N, 10, 2, "Unitprice1")                                                          \
    X(UNITPRICE2, N, 10, 2, "Unitprice2")                                                          \
    X(UNITPRICE3, N, 10, 2, "Unitprice3")                                                          \
    X(UNITPRICE4, N, 10, 2, "Unitprice4")                                                          \
    X(PRICEBRK1, N, 10, 2, "Pricebrk1")                                                            \
    X(PRICEBRK2, N, 10, 2, "Pricebrk2")                                                            \
    X(PRICEBRK3, N, 10, 2, "Pricebrk3")                                                            \
    X(MARGIN, N, 6, 3, "Margin")                                                                   \
    X(YTDTOTAL, N, 11, 2, "Ytdtotal")                                                              \
    X(YTDGROSS, N, 11, 2, "Ytdgross")                                                              \
    X(SALESTART, D, 8, 0, "Salestart")                                                             \
    X(SALEEND, D, 8, 0, "Saleend")                                                                 \
    X(SALEPRICE, N, 10, 2, "Saleprice")                                                            \
    X(LASTYR_TOT, N, 11, 2, "Lastyr Tot")                                                          \
    X(BASTOCK, N, 8, 0, "Bastock")                                                                 \
    X(ONHAND, N, 10, 2, "Onhand")                                                                  \
    X(ONORDER, N, 10, 2, "Onorder")                                                                \
    X(ORDATE, D, 8, 0, "Ordate")                                                                   \
    X(LASTSHIP, D, 8, 0, "Lastship")                                                               \
    X(RECVD, N, 10, 2, "Recvd")                                                                    \
    X(B4YREND, N, 10, 2, "B4yrend")                                                                \
    X(BACKORD, N, 10, 2, "Backord")                                                                \
    X(SUPPLIER, C, 30, 0, "Supplier")                                                              \
    X(ROP, N, 7, 0, "Rop")                                                                         \
    X(ROQ, N, 7, 0, "Roq")                                                                         \
    X(SUBCODE, C, 16, 0, "Subcode")                                                                \
    X(TAGALONG, C, 16, 0, "Tagalong")                                                              \
    X(PARENT, C, 16, 0, "Parent")                                                                  \
    X(BINLOC, C, 25, 0, "Binloc")                                                                  \
    X(PICPATH, C, 100, 0, "Picpath")                                                               \
    X(LASTUPD, D, 8, 0, "Lastupd")                                                                 \
    X(SHIPWEIGHT, N, 10, 2, "Shipweight")                                                          \
    X(COMMISSION, N, 10, 2, "Commission")                                                          \
    X(MAXCOMM, N, 10, 2, "Maxcomm")                                                                \
    X(COMMTYPE, C, 20, 0, "Commtype")                                                              \
    X(JAN_GROSS, N, 10, 2, "Jan Gross")                                                            \
    X(FEB_GROSS, N, 10, 2, "Feb Gross")                                                            \
    X(MAR_GROSS, N, 10, 2, "Mar Gross")                                                            \
    X(APR_GROSS, N, 10, 2, "Apr Gross")                                                            \
    X(MAY_GROSS, N, 10, 2, "May Gross")                                                            \
    X(JUN_GROSS, N, 10, 2, "Jun Gross")                                                            \
    X(JUL_GROSS, N, 10, 2, "Jul Gross")                                                            \
    X(AUG_GROSS, N, 10, 2, "Aug Gross")                                                            \
    X(SEP_GROSS, N, 10, 2, "Sep Gross")                                                            \
    X(OCT_GROSS, N, 10, 2, "Oct Gross")                                                            \
    X(NOV_GROSS, N, 10, 2, "Nov Gross")                                                            \
    X(DEC_GROSS, N, 10, 2, "Dec Gross")                                                            \
    X(JAN_VOLUME, N, 10, 2, "Jan Volume")                                                          \
    X(FEB_VOLUME, N, 10, 2, "Feb Volume")                                                          \
    X(MAR_VOLUME, N, 10, 2, "Mar Volume")                                                          \
    X(APR_VOLUME, N, 10, 2, "Apr Volume")                                                          \
    X(MAY_VOLUME, N, 10, 2, "May Volume")                                                          \
    X(JUN_VOLUME, N, 10, 2, "Jun Volume")                                                          \
    X(JUL_VOLUME, N, 10, 2, "Jul Volume")                                                          \
    X(AUG_VOLUME, N, 10, 2, "Aug Volume")                                                          \
    X(SEP_VOLUME, N, 10, 2, "Sep Volume")                                                          \
    X(OCT_VOLUME, N, 10, 2, "Oct Volume")                                                          \
    X(NOV_VOLUME, N, 10, 2, "Nov Volume")                                                          \
    X(DEC_VOLUME, N, 10, 2, "Dec Volume")                                                          \
    X(TX1, L, 1, 0, "Tx1")                                                                         \
    X(TX2, L, 1, 0, "Tx2")                                                                         \
    X(PRTFLAG, L, 1, 0, "Prtflag")                                                                 \
    X(LASTYR, C, 150, 0, "Lastyr")                                                                 \
    X(WEEKLY, C, 600, 0, "Weekly")                                                                 \
    X(BONUSBUY, N, 2, 0, "Bonusbuy")                                                               \
    X(TWOFORONE, L, 1, 0, "Twoforone")                                                             \
    X(BONUSGET, N, 2, 0, "Bonusget")                                                               \
    X(SALESMSG, M, 10, 0, "Salesmsg")                                                              \
    X(INVOICEMSG, M, 10, 0, "Invoicemsg")                                                          \
    X(NOTES, M, 10, 0, "Notes")                                                                    \
    X(KIT, M, 10, 0, "Kit")                                                                        \
    X(MATRIX, M, 10, 0, "Matrix")                                                                  \
    X(SUPLIST, M, 10, 0, "Suplist")                                                                \
    X(SERNO, M, 10, 0, "Serno")                                                                    \
    X(SCALE, L, 1, 0, "Scale")

// The value type of a field's accessors, by type letter. Memo fields read
// and write their text.
#define INVENTORY_VALUE_C QString
#define INVENTORY_VALUE_N double
#define INVENTORY_VALUE_D QDate
#define INVENTORY_VALUE_L bool
#define INVENTORY_VALUE_M QString

#define INVENTORY_DECLARE_SPEC(name, type, length, decimals, caption)                              \
    struct INVENTORYSERVER_##name : FIELDSPEC {                                                    \
        INVENTORYSERVER_##name();                                                                  \
    };
INVENTORY_FIELD_LIST(INVENTORY_DECLARE_SPEC)
#undef INVENTORY_DECLARE_SPEC

// A new description of every described field, in layout order (what the
// record class's FIELDDESC gives, without opening a table).
QList<FIELDSPEC> inventoryFieldSpecs();

// The help topic of a field's description: "InventoryServer_" + field name.
QString inventoryFieldHelpContext(const QString &field);
