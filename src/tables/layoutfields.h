/*
 * Holds table layouts as macros that produce nothing until a caller passes in a macro of four
 * arguments, which is then expanded once per field, in order. Entries are separated by blanks
 * alone, so the macro passed in must supply its own comma or semicolon. Because one list feeds
 * both layouts and accessors, moving, retyping or resizing an entry changes both together. Code
 * that names fields in strings, as the late charge rule does with PENALTY, must be matched by
 * hand. A // comment inside a list would swallow the entries joined to it by backslashes. Cut
 * names must stay distinct: MINIMUM_COIN becomes MINIMUM_CO.
 */
#pragma once
// The fields of every table layout in file order, as lists of
// X(name, type letter, declared width, decimals). The layouts (layouts.cpp)
// are built from these lists, and so are the field descriptions and field
// accessors of the record classes: each field is written down once.
//
// Logical fields may be declared 0 or 1 wide (both are stored as one byte);
// names longer than ten characters are stored as their first ten.

// INV: 85 fields. The inventory record class names the first 84; the
// last, WEBDELETE, is reached by its name only.
#define LAYOUT_INV_NAMED_FIELDS(X)                                                                 \
    X(PROD, C, 30, 0)                                                                              \
    X(PLU, C, 16, 0)                                                                               \
    X(DEPT, C, 15, 0)                                                                              \
    X(BSIZE, C, 6, 0)                                                                              \
    X(PKG, N, 4, 0)                                                                                \
    X(LASTCOST, N, 11, 3)                                                                          \
    X(ITEMTYPE, C, 12, 0)                                                                          \
    X(CATEGORY, C, 15, 0)                                                                          \
    X(AVGCOST, N, 11, 3)                                                                           \
    X(UNITPRICE1, N, 10, 2)                                                                        \
    X(UNITPRICE2, N, 10, 2)                                                                        \
    X(UNITPRICE3, N, 10, 2)                                                                        \
    X(UNITPRICE4, N, 10, 2)                                                                        \
    X(PRICEBRK1, N, 10, 2)                                                                         \
    X(PRICEBRK2, N, 10, 2)                                                                         \
    X(PRICEBRK3, N, 10, 2)                                                                         \
    X(MARGIN, N, 6, 3)                                                                             \
    X(YTDTOTAL, N, 11, 2)                                                                          \
    X(YTDGROSS, N, 11, 2)                                                                          \
    X(SALESTART, D, 8, 0)                                                                          \
    X(SALEEND, D, 8, 0)                                                                            \
    X(SALEPRICE, N, 10, 2)                                                                         \
    X(LASTYR_TOT, N, 11, 2)                                                                        \
    X(BASTOCK, N, 8, 0)                                                                            \
    X(ONHAND, N, 10, 2)                                                                            \
    X(ONORDER, N, 10, 2)                                                                           \
    X(ORDATE, D, 8, 0)                                                                             \
    X(LASTSHIP, D, 8, 0)                                                                           \
    X(RECVD, N, 10, 2)                                                                             \
    X(B4YREND, N, 10, 2)                                                                           \
    X(BACKORD, N, 10, 2)                                                                           \
    X(SUPPLIER, C, 30, 0)                                                                          \
    X(ROP, N, 7, 0)                                                                                \
    X(ROQ, N, 7, 0)                                                                                \
    X(SUBCODE, C, 16, 0)                                                                           \
    X(TAGALONG, C, 16, 0)                                                                          \
    X(PARENT, C, 16, 0)                                                                            \
    X(BINLOC, C, 25, 0)                                                                            \
    X(PICPATH, C, 100, 0)                                                                          \
    X(LASTUPD, D, 8, 0)                                                                            \
    X(SHIPWEIGHT, N, 10, 2)                                                                        \
    X(COMMISSION, N, 10, 2)                                                                        \
    X(MAXCOMM, N, 10, 2)                                                                           \
    X(COMMTYPE, C, 20, 0)                                                                          \
    X(JAN_GROSS, N, 10, 2)                                                                         \
    X(FEB_GROSS, N, 10, 2)                                                                         \
    X(MAR_GROSS, N, 10, 2)                                                                         \
    X(APR_GROSS, N, 10, 2)                                                                         \
    X(MAY_GROSS, N, 10, 2)                                                                         \
    X(JUN_GROSS, N, 10, 2)                                                                         \
    X(JUL_GROSS, N, 10, 2)                                                                         \
    X(AUG_GROSS, N, 10, 2)                                                                         \
    X(SEP_GROSS, N, 10, 2)                                                                         \
    X(OCT_GROSS, N, 10, 2)                                                                         \
    X(NOV_GROSS, N, 10, 2)                                                                         \
    X(DEC_GROSS, N, 10, 2)                                                                         \
    X(JAN_VOLUME, N, 10, 2)                                                                        \
    X(FEB_VOLUME, N, 10, 2)                                                                        \
    X(MAR_VOLUME, N, 10, 2)                                                                        \
    X(APR_VOLUME, N, 10, 2)                                                                        \
    X(MAY_VOLUME, N, 10, 2)                                                                        \
    X(JUN_VOLUME, N, 10, 2)                                                                        \
    X(JUL_VOLUME, N, 10, 2)                                                                        \
    X(AUG_VOLUME, N, 10, 2)                                                                        \
    X(SEP_VOLUME, N, 10, 2)                                                                        \
    X(OCT_VOLUME, N, 10, 2)                                                                        \
    X(NOV_VOLUME, N, 10, 2)                                                                        \
    X(DEC_VOLUME, N, 10, 2)                                                                        \
    X(TX1, L, 1, 0)                                                                                \
    X(TX2, L, 1, 0)                                                                                \
    X(PRTFLAG, L, 1, 0)                                                                            \
    X(LASTYR, C, 150, 0)                                                                           \
    X(WEEKLY, C, 600, 0)                                                                           \
    X(BONUSBUY, N, 2, 0)                                                                           \
    X(TWOFORONE, L, 1, 0)                                                                          \
    X(BONUSGET, N, 2, 0)                                                                           \
    X(SALESMSG, M, 10, 0)                                                                          \
    X(INVOICEMSG, M, 10, 0)                                                                        \
    X(NOTES, M, 10, 0)                                                                             \
    X(KIT, M, 10, 0)                                                                               \
    X(MATRIX, M, 10, 0)                                                                            \
    X(SUPLIST, M, 10, 0)                                                                           \
    X(SERNO, M, 10, 0)                                                                             \
    X(SCALE, L, 1, 0)
// Passes the caller's macro on to the named list and then applies it once more, so WEBDELETE lands
// in position 85, straight after SCALE. Code that describes the whole record needs this list; with
// the named list alone the record would come out one logical field short. A field added to the
// named list gains an accessor in the record class and also pushes WEBDELETE one position further
// back, which matters for tables already on disk.
#define LAYOUT_INV_FIELDS(X) LAYOUT_INV_NAMED_FIELDS(X) X(WEBDELETE, L, 1, 0)

// CLIENT: 41 fields.
#define LAYOUT_CLIENT_FIELDS(X)                                                                    \
    X(FNAME, C, 12, 0)                                                                             \
    X(LNAME, C, 16, 0)                                                                             \
    X(TITLE, C, 30, 0)                                                                             \
    X(COMPANY, C, 30, 0)                                                                           \
    X(ADDR1, C, 30, 0)                                                                             \
    X(ADDR2, C, 30, 0)                                                                             \
    X(CITY, C, 18, 0)                                                                              \
    X(STATE, C, 15, 0)                                                                             \
    X(ZIP, C, 10, 0)                                                                               \
    X(COUNTRY, C, 20, 0)                                                                           \
    X(WORKPHONE, C, 16, 0)                                                                         \
    X(EXT, C, 4, 0)                                                                                \
    X(FAX, C, 16, 0)                                                                               \
    X(HOMEPHONE, C, 16, 0)                                                                         \
    X(EMAIL, C, 100, 0)                                                                            \
    X(LMAIL, D, 8, 0)                                                                              \
    X(LPURCHASE, D, 8, 0)                                                                          \
    X(BIRTHDAY, D, 8, 0)                                                                           \
    X(PR, L, 1, 0)                                                                                 \
    X(WEBSITE, C, 100, 0)                                                                          \
    X(CUSTNO, C, 11, 0)                                                                            \
    X(POINTS, N, 11, 2)                                                                            \
    X(EXEMPTTAX1, L, 1, 0)                                                                         \
    X(EXEMPTTAX2, L, 1, 0)                                                                         \
    X(PRICELEVEL, N, 1, 0)                                                                         \
    X(DISCOUNT, N, 6, 2)                                                                           \
    X(ACCTNO, C, 10, 0)                                                                            \
    X(CREDIT, N, 7, 0)                                                                             \
    X(BALANCE, N, 11, 2)                                                                           \
    X(PICPATH, C, 100, 0)                                                                          \
    X(CLIENTTYPE, C, 15, 0)                                                                        \
    X(LBILLED, D, 8, 0)                                                                            \
    X(NEXTBILL, D, 8, 0)                                                                           \
    X(BILLEVERY, N, 4, 0)                                                                          \
    X(BILLQTY, N, 4, 0)                                                                            \
    X(BILLSSENT, N, 4, 0)                                                                          \
    X(NOWACTIVE, L, 1, 0)                                                                          \
    X(DMY, C, 6, 0)                                                                                \
    X(BILLITEM, C, 16, 0)                                                                          \
    X(SHIPTO, M, 10, 0)                                                                            \
    X(NOTES, M, 10, 0)

// INVOICE: 25 fields.
#define LAYOUT_INVOICE_FIELDS(X)                                                                   \
    X(FNAME, C, 12, 0)                                                                             \
    X(LNAME, C, 16, 0)                                                                             \
    X(COMPANY, C, 30, 0)                                                                           \
    X(INV_NO, N, 8, 0)                                                                             \
    X(INV_DATE, D, 8, 0)                                                                           \
    X(TOTAL, N, 12, 2)                                                                             \
    X(BALANCE, N, 12, 2)                                                                           \
    X(DISCOUNTED, N, 5, 2)                                                                         \
    X(SALESPER, C, 15, 0)                                                                          \
    X(CUSTNO, C, 11, 0)                                                                            \
    X(ACCTNO, C, 10, 0)                                                                            \
    X(LASTPAID, D, 8, 0)                                                                           \
    X(LASTAMT, N, 10, 2)                                                                           \
    X(PENALTY, N, 9, 2)                                                                            \
    X(RTAX1, N, 10, 3)                                                                             \
    X(RTAX2, N, 10, 3)                                                                             \
    X(CHRG2, L, 1, 0)                                                                              \
    X(CHRGTAX, L, 1, 0)                                                                            \
    X(RCH2, N, 7, 3)                                                                               \
    X(CHG2TAXED, L, 0, 0)                                                                          \
    X(PRTFLAG, L, 0, 0)                                                                            \
    X(SHIPTO, C, 200, 0)                                                                           \
    X(BILLTO, C, 200, 0)                                                                           \
    X(DOCTYPE, N, 1, 0)                                                                            \
    X(NOTES, M, 10, 0)

// SETUP: 54 fields.
#define LAYOUT_SETUP_FIELDS(X)                                                                     \
    X(ACTIVE, L, 0, 0)                                                                             \
    X(LOC, C, 50, 0)                                                                               \
    X(XRR_NUM, C, 6, 0)                                                                            \
    X(TAX1NAME, C, 20, 0)                                                                          \
    X(TAX1, N, 6, 3)                                                                               \
    X(TAX2NAME, C, 20, 0)                                                                          \
    X(TAX2, N, 6, 3)                                                                               \
    X(VATREG, C, 25, 0)                                                                            \
    X(CHARGE2NAM, C, 20, 0)                                                                        \
    X(CHARGE2, N, 6, 3)                                                                            \
    X(CDATA, L, 0, 0)                                                                              \
    X(EXITOT, L, 0, 0)                                                                             \
    X(INVOICE, N, 8, 0)                                                                            \
    X(ED_ENABLE, L, 0, 0)                                                                          \
    X(OPTIONAL, L, 0, 0)                                                                           \
    X(TC, C, 4, 0)                                                                                 \
    X(VAT, L, 0, 0)                                                                                \
    X(CHG2TAXED, L, 0, 0)                                                                          \
    X(STAFF_ID, L, 0, 0)                                                                           \
    X(TAXCOMP, L, 0, 0)                                                                            \
    X(PENRATE, N, 6, 3)                                                                            \
    X(GRACE, N, 3, 0)                                                                              \
    X(BILLDATE, N, 2, 0)                                                                           \
    X(DP_ON, L, 0, 0)                                                                              \
    X(DP_FACTOR, N, 6, 2)                                                                          \
    X(DP_THRESHO, N, 12, 0)                                                                        \
    X(DP_RATE, N, 6, 2)                                                                            \
    X(DP_PRINT, L, 0, 0)                                                                           \
    X(INCCHG2, L, 0, 0)                                                                            \
    X(INCTAX1, L, 0, 0)                                                                            \
    X(INCTAX2, L, 0, 0)                                                                            \
    X(VOID_ID, L, 0, 0)                                                                            \
    X(STAFFDISC, L, 0, 0)                                                                          \
    X(CARRYCSZ, L, 0, 0)                                                                           \
    X(UK_DATE, L, 0, 0)                                                                            \
    X(DP_FIXED, L, 0, 0)                                                                           \
    X(DP_PERCENT, L, 0, 0)                                                                         \
    X(TIMECLOCK, L, 0, 0)                                                                          \
    X(DP_AMT, N, 10, 2)                                                                            \
    X(MINIMUM_COIN, N, 10, 2)                                                                      \
    X(COMPANY, C, 30, 0)                                                                           \
    X(ADDR1, C, 30, 0)                                                                             \
    X(ADDR2, C, 30, 0)                                                                             \
    X(CITY, C, 18, 0)                                                                              \
    X(STATE, C, 15, 0)                                                                             \
    X(ZIP, C, 10, 0)                                                                               \
    X(COUNTRY, C, 20, 0)                                                                           \
    X(PHONE, C, 16, 0)                                                                             \
    X(FAX, C, 16, 0)                                                                               \
    X(UPCWEIGHT, L, 0, 0)                                                                          \
    X(YNSAVESALE, L, 0, 0)                                                                         \
    X(GIFTCARDMAXN, N, 10, 2)                                                                      \
    X(FORCERMA, L, 0, 0)                                                                           \
    X(DISC4CASH, N, 6, 2)

// USERS: 4 fields.
#define LAYOUT_USERS_FIELDS(X)                                                                     \
    X(USERNAM, C, 15, 0)                                                                           \
    X(P_WORD, C, 10, 0)                                                                            \
    X(PRV, N, 1, 0)                                                                                \
    X(PWCHANGE, L, 0, 0)

// STAFF: 8 fields.
#define LAYOUT_STAFF_FIELDS(X)                                                                     \
    X(USERNAM, C, 15, 0)                                                                           \
    X(FROM_DATE, D, 8, 0)                                                                          \
    X(TO_DATE, D, 8, 0)                                                                            \
    X(FROM_TIME, C, 5, 0)                                                                          \
    X(TO_TIME, C, 5, 0)                                                                            \
    X(SALES, N, 11, 2)                                                                             \
    X(COMMISSION, N, 11, 2)                                                                        \
    X(HOURS, N, 8, 2)

// NUMBERS: 4 fields.
#define LAYOUT_NUMBERS_FIELDS(X)                                                                   \
    X(LASTINVNO, N, 8, 0)                                                                          \
    X(LASTCUSTNO, N, 7, 0)                                                                         \
    X(LAST_PO, N, 10, 0)                                                                           \
    X(LAST_RMA, N, 10, 0)

// FASTKEYS: 9 fields.
#define LAYOUT_FASTKEYS_FIELDS(X)                                                                  \
    X(KEYNUM, C, 3, 0)                                                                             \
    X(KEYNAME, C, 30, 0)                                                                           \
    X(PLU, C, 16, 0)                                                                               \
    X(UNITPRICE1, C, 12, 0)                                                                        \
    X(CREDIT, C, 5, 0)                                                                             \
    X(TAX1, C, 5, 0)                                                                               \
    X(TAX2, C, 5, 0)                                                                               \
    X(CATKEY, C, 5, 0)                                                                             \
    X(COLOR, C, 15, 0)

// DEPT: 1 field.
#define LAYOUT_DEPT_FIELDS(X) X(DEPT, C, 15, 0)

// CATEGORY: 1 field.
#define LAYOUT_CATEGORY_FIELDS(X) X(CATEGORY, C, 15, 0)

// RMA: 25 fields.
#define LAYOUT_RMA_FIELDS(X)                                                                       \
    X(PROD, C, 30, 0)                                                                              \
    X(PLU, C, 16, 0)                                                                               \
    X(BSIZE, C, 6, 0)                                                                              \
    X(QTY, N, 10, 2)                                                                               \
    X(UNITPRICE, N, 10, 2)                                                                         \
    X(FNAME, C, 12, 0)                                                                             \
    X(LNAME, C, 16, 0)                                                                             \
    X(COMPANY, C, 30, 0)                                                                           \
    X(SUPPLIER, C, 30, 0)                                                                          \
    X(SUPP_FNAME, C, 12, 0)                                                                        \
    X(SUPP_LNAME, C, 16, 0)                                                                        \
    X(CUST_PHONE, C, 16, 0)                                                                        \
    X(CUST_EMAIL, C, 100, 0)                                                                       \
    X(SUPP_RMANO, C, 10, 0)                                                                        \
    X(CUST_RMANO, C, 10, 0)                                                                        \
    X(ISCUST_RMA, L, 1, 0)                                                                         \
    X(ISSUPP_RMA, L, 1, 0)                                                                         \
    X(CUST_RDATE, D, 8, 0)                                                                         \
    X(SUPP_RDATE, D, 8, 0)                                                                         \
    X(SUPP_PHONE, C, 16, 0)                                                                        \
    X(SUPP_EMAIL, C, 100, 0)                                                                       \
    X(SET_DATE, D, 8, 0)                                                                           \
    X(IS_ACTIVE, L, 1, 0)                                                                          \
    X(SET_TYPE, C, 16, 0)                                                                          \
    X(NOTES, M, 10, 0)

// ORDER: 30 fields.
#define LAYOUT_ORDER_FIELDS(X)                                                                     \
    X(ORDQTY, N, 10, 2)                                                                            \
    X(PLU, C, 16, 0)                                                                               \
    X(PROD, C, 30, 0)                                                                              \
    X(BSIZE, C, 6, 0)                                                                              \
    X(PKG, N, 4, 0)                                                                                \
    X(LASTCOST, N, 11, 3)                                                                          \
    X(ORDERCOST, N, 10, 2)                                                                         \
    X(BASTOCK, N, 6, 0)                                                                            \
    X(ONHAND, N, 10, 2)                                                                            \
    X(ONORDER, N, 10, 2)                                                                           \
    X(LASTSHIP, D, 8, 2)                                                                           \
    X(RECVD, N, 10, 2)                                                                             \
    X(BKORDER, N, 10, 2)                                                                           \
    X(DEPT, C, 15, 0)                                                                              \
    X(SUPPLIER, C, 30, 0)                                                                          \
    X(SUPPLIERID, C, 10, 0)                                                                        \
    X(REORDERNO, C, 16, 0)                                                                         \
    X(ROP, N, 7, 0)                                                                                \
    X(ROQ, N, 7, 0)                                                                                \
    X(LASTYR, N, 6, 0)                                                                             \
    X(OQITEMS, N, 8, 0)                                                                            \
    X(WASREAD, D, 8, 0)                                                                            \
    X(SREAD, D, 8, 0)                                                                              \
    X(PRTFLAG, L, 0, 0)                                                                            \
    X(AVSALE, N, 8, 0)                                                                             \
    X(ORMON, C, 9, 0)                                                                              \
    X(HALF, N, 1, 0)                                                                               \
    X(ORDERSENT, C, 60, 0)                                                                         \
    X(MATRIX, M, 10, 0)                                                                            \
    X(SUPLIST, M, 10, 0)

// BACKORD: 14 fields.
#define LAYOUT_BACKORD_FIELDS(X)                                                                   \
    X(NAME, C, 30, 0)                                                                              \
    X(COMPANY, C, 30, 0)                                                                           \
    X(PHONE, C, 13, 0)                                                                             \
    X(ORDATE, D, 8, 0)                                                                             \
    X(SOLDBY, C, 15, 0)                                                                            \
    X(INVOICE, N, 8, 0)                                                                            \
    X(CUSTNO, C, 11, 0)                                                                            \
    X(PROD, C, 37, 0)                                                                              \
    X(PLU, C, 16, 0)                                                                               \
    X(UNITPRICE, N, 8, 2)                                                                          \
    X(QTY, N, 8, 2)                                                                                \
    X(PAID, L, 1, 0)                                                                               \
    X(PRTFLAG, L, 1, 0)                                                                            \
    X(BSIZE, C, 6, 0)

// SALESLOG: 30 fields.
#define LAYOUT_SALESLOG_FIELDS(X)                                                                  \
    X(SALEDATE, D, 8, 0)                                                                           \
    X(SALESTIME, C, 5, 0)                                                                          \
    X(STAFF, C, 15, 0)                                                                             \
    X(INVNO, C, 15, 0)                                                                             \
    X(PLU, C, 16, 0)                                                                               \
    X(PROD, C, 37, 0)                                                                              \
    X(QTY, N, 10, 2)                                                                               \
    X(PRICE, N, 10, 2)                                                                             \
    X(DISCOUNT, N, 10, 2)                                                                          \
    X(TOTAL, N, 12, 2)                                                                             \
    X(MOP, C, 16, 0)                                                                               \
    X(SALESTATUS, C, 10, 0)                                                                        \
    X(COGS, N, 12, 2)                                                                              \
    X(DEPT, C, 15, 0)                                                                              \
    X(TAX1NAME, C, 20, 0)                                                                          \
    X(TAX2NAME, C, 20, 0)                                                                          \
    X(TAX1, N, 12, 2)                                                                              \
    X(TAX2, N, 12, 2)                                                                              \
    X(CH2, N, 12, 2)                                                                               \
    X(PRTFLAG, L, 1, 0)                                                                            \
    X(CLIENT, C, 30, 0)                                                                            \
    X(CITY, C, 18, 0)                                                                              \
    X(STATE, C, 15, 0)                                                                             \
    X(CUSTNO, C, 11, 0)                                                                            \
    X(SUPPLIER, C, 30, 0)                                                                          \
    X(AUTHCODE, C, 20, 0)                                                                          \
    X(PROCESSDAT, C, 40, 0)                                                                        \
    X(ACQREFDAT, C, 200, 0)                                                                        \
    X(RECORDNO, C, 200, 0)                                                                         \
    X(REFNO, C, 25, 0)

// EXITOT: 29 fields.
#define LAYOUT_EXITOT_FIELDS(X)                                                                    \
    X(LOC, C, 3, 0)                                                                                \
    X(SALES_DATE, D, 8, 0)                                                                         \
    X(SALES_TIME, C, 5, 0)                                                                         \
    X(CUSCREDITS, N, 10, 2)                                                                        \
    X(CH2_GROSS, N, 10, 2)                                                                         \
    X(TAX1_GROSS, N, 10, 2)                                                                        \
    X(TAX2_GROSS, N, 10, 2)                                                                        \
    X(TENDERED, N, 10, 2)                                                                          \
    X(PAYOUT, N, 10, 2)                                                                            \
    X(PAYIN, N, 10, 2)                                                                             \
    X(R_CASH, N, 10, 2)                                                                            \
    X(R_VISA, N, 10, 2)                                                                            \
    X(R_MC, N, 10, 2)                                                                              \
    X(R_AMEX, N, 10, 2)                                                                            \
    X(R_DISCOVER, N, 10, 2)                                                                        \
    X(R_STORECD, N, 10, 2)                                                                         \
    X(R_OC, N, 10, 2)                                                                              \
    X(R_CHEQUE, N, 10, 2)                                                                          \
    X(R_ACCOUNT, N, 10, 2)                                                                         \
    X(R_LAYAWAY, N, 10, 2)                                                                         \
    X(R_TOTAL, N, 12, 2)                                                                           \
    X(R_COGS, N, 10, 2)                                                                            \
    X(NOTAXSALE, N, 10, 2)                                                                         \
    X(NOTAX1SALE, N, 10, 2)                                                                        \
    X(NOTAX2SALE, N, 10, 2)                                                                        \
    X(PRTFLAG, L, 1, 0)                                                                            \
    X(CUSTCOUNT, N, 10, 0)                                                                         \
    X(BOTLRETURN, N, 10, 2)                                                                        \
    X(AVGSALE, N, 10, 2)

// TRANSFER: 40 fields.
#define LAYOUT_TRANSFER_FIELDS(X)                                                                  \
    X(PROD, C, 30, 0)                                                                              \
    X(PLU, C, 16, 0)                                                                               \
    X(DEPT, C, 15, 0)                                                                              \
    X(ITEMTYPE, C, 12, 0)                                                                          \
    X(CATEGORY, C, 15, 0)                                                                          \
    X(BSIZE, C, 6, 0)                                                                              \
    X(PKG, N, 4, 0)                                                                                \
    X(AVGCOST, N, 11, 3)                                                                           \
    X(LASTCOST, N, 11, 3)                                                                          \
    X(UNITPRICE1, N, 10, 2)                                                                        \
    X(UNITPRICE2, N, 10, 2)                                                                        \
    X(UNITPRICE3, N, 10, 2)                                                                        \
    X(UNITPRICE4, N, 10, 2)                                                                        \
    X(PRICEBRK1, N, 10, 2)                                                                         \
    X(PRICEBRK2, N, 10, 2)                                                                         \
    X(PRICEBRK3, N, 10, 2)                                                                         \
    X(MARGIN, N, 6, 3)                                                                             \
    X(BASTOCK, N, 8, 0)                                                                            \
    X(ONHAND, N, 10, 2)                                                                            \
    X(SUPPLIER, C, 30, 0)                                                                          \
    X(ROP, N, 7, 0)                                                                                \
    X(ROQ, N, 7, 0)                                                                                \
    X(SUBCODE, C, 16, 0)                                                                           \
    X(TAGALONG, C, 16, 0)                                                                          \
    X(PARENT, C, 16, 0)                                                                            \
    X(BINLOC, C, 25, 0)                                                                            \
    X(PICPATH, C, 100, 0)                                                                          \
    X(SHIPWEIGHT, N, 10, 2)                                                                        \
    X(COMMISSION, N, 10, 2)                                                                        \
    X(MAXCOMM, N, 10, 2)                                                                           \
    X(COMMTYPE, C, 20, 0)                                                                          \
    X(TX1, L, 1, 0)                                                                                \
    X(TX2, L, 1, 0)                                                                                \
    X(PRTFLAG, L, 1, 0)                                                                            \
    X(SALESMSG, M, 10, 0)                                                                          \
    X(INVOICEMSG, M, 10, 0)                                                                        \
    X(NOTES, M, 10, 0)                                                                             \
    X(KIT, M, 10, 0)                                                                               \
    X(MATRIX, M, 10, 0)                                                                            \
    X(SUPLIST, M, 10, 0)

// PRINT: 1 field.
#define LAYOUT_PRINT_FIELDS(X) X(LINE, C, 160, 0)

// ECOM: 29 fields.
#define LAYOUT_ECOM_FIELDS(X)                                                                      \
    X(ORD_NO, C, 16, 0)                                                                            \
    X(ORDATE, D, 8, 0)                                                                             \
    X(COMPLETE, L, 1, 0)                                                                           \
    X(FNAME, C, 12, 0)                                                                             \
    X(LNAME, C, 16, 0)                                                                             \
    X(TITLE, C, 30, 0)                                                                             \
    X(COMPANY, C, 30, 0)                                                                           \
    X(ADDR1, C, 30, 0)                                                                             \
    X(ADDR2, C, 30, 0)                                                                             \
    X(CITY, C, 18, 0)                                                                              \
    X(STATE, C, 15, 0)                                                                             \
    X(ZIP, C, 10, 0)                                                                               \
    X(COUNTRY, C, 20, 0)                                                                           \
    X(HOMEPHONE, C, 16, 0)                                                                         \
    X(EMAIL, C, 100, 0)                                                                            \
    X(TOTAL, N, 12, 2)                                                                             \
    X(PAIDBY, C, 16, 0)                                                                            \
    X(TAXTOTAL, N, 12, 2)                                                                          \
    X(TAX1NAME, C, 20, 0)                                                                          \
    X(TAX1RATE, N, 8, 4)                                                                           \
    X(TAX1TOTAL, N, 8, 2)                                                                          \
    X(TAX2NAME, C, 20, 0)                                                                          \
    X(TAX2RATE, N, 8, 4)                                                                           \
    X(TAX2TOTAL, N, 8, 2)                                                                          \
    X(SHIPCODE, C, 30, 0)                                                                          \
    X(SHIPPRICE, N, 12, 2)                                                                         \
    X(SHIPTO, M, 10, 0)                                                                            \
    X(ITEMLIST, M, 10, 0)                                                                          \
    X(XMLLIST, M, 10, 0)

// LEVELS: 8 fields.
#define LAYOUT_LEVELS_FIELDS(X)                                                                    \
    X(PROD, C, 30, 0)                                                                              \
    X(PLU, C, 16, 0)                                                                               \
    X(BSIZE, C, 6, 0)                                                                              \
    X(ONHAND, N, 10, 2)                                                                            \
    X(UNITPRICE1, N, 10, 2)                                                                        \
    X(BINLOC, C, 25, 0)                                                                            \
    X(DEPT, C, 15, 0)                                                                              \
    X(PRTFLAG, L, 1, 0)

// ADJUST: 8 fields.
#define LAYOUT_ADJUST_FIELDS(X)                                                                    \
    X(PLU, C, 16, 0)                                                                               \
    X(SHELFQTY, N, 10, 2)                                                                          \
    X(ONHAND, N, 10, 2)                                                                            \
    X(PROD, C, 30, 0)                                                                              \
    X(BSIZE, C, 6, 0)                                                                              \
    X(UNITCOST, N, 11, 3)                                                                          \
    X(UNITPRICE, N, 10, 2)                                                                         \
    X(VARIANCE, N, 11, 3)

// LABELS: 11 fields.
#define LAYOUT_LABELS_FIELDS(X)                                                                    \
    X(PLU, C, 16, 0)                                                                               \
    X(PROD, C, 30, 0)                                                                              \
    X(BSIZE, C, 6, 0)                                                                              \
    X(DEPT, C, 13, 0)                                                                              \
    X(CATEGORY, C, 13, 0)                                                                          \
    X(UNITPRICE, N, 10, 2)                                                                         \
    X(SUPPLIER, C, 30, 0)                                                                          \
    X(PKG, N, 4, 0)                                                                                \
    X(BASTOCK, N, 5, 0)                                                                            \
    X(ROP, N, 5, 0)                                                                                \
    X(ROQ, N, 5, 0)

// SUSPEND: 4 fields.
#define LAYOUT_SUSPEND_FIELDS(X)                                                                   \
    X(SALEDATE, D, 8, 0)                                                                           \
    X(SALESTIME, C, 5, 0)                                                                          \
    X(DISCOUNT, C, 6, 0)                                                                           \
    X(SALE, M, 10, 0)

// XREPORT: 7 fields.
#define LAYOUT_XREPORT_FIELDS(X)                                                                   \
    X(DEPT, C, 13, 0)                                                                              \
    X(PLU, C, 16, 0)                                                                               \
    X(PROD, C, 30, 0)                                                                              \
    X(QTY, N, 7, 2)                                                                                \
    X(TOTAL, N, 10, 2)                                                                             \
    X(COGS, N, 10, 2)                                                                              \
    X(DISCOUNT, N, 10, 2)

// IMPORTXREPORT: 8 fields.
#define LAYOUT_IMPORTXREPORT_FIELDS(X)                                                             \
    X(PLU, C, 16, 0)                                                                               \
    X(PROD, C, 30, 0)                                                                              \
    X(QTY, N, 10, 2)                                                                               \
    X(SELLTOTAL, N, 10, 2)                                                                         \
    X(DEPT, C, 13, 0)                                                                              \
    X(BSIZE, C, 6, 0)                                                                              \
    X(UNITPRICE, N, 7, 2)                                                                          \
    X(COGS, N, 9, 2)

// YEAREND: 33 fields.
#define LAYOUT_YEAREND_FIELDS(X)                                                                   \
    X(PROD, C, 30, 0)                                                                              \
    X(PLU, C, 16, 0)                                                                               \
    X(BSIZE, C, 6, 0)                                                                              \
    X(DEPT, C, 15, 0)                                                                              \
    X(UNIT_COST, N, 11, 3)                                                                         \
    X(AVG_PRICE, N, 10, 2)                                                                         \
    X(ONHAND, N, 10, 2)                                                                            \
    X(QTY_SOLD, N, 11, 2)                                                                          \
    X(GROSS, N, 11, 2)                                                                             \
    X(JAN_QTY, N, 10, 2)                                                                           \
    X(JAN_GROSS, N, 10, 2)                                                                         \
    X(FEB_QTY, N, 10, 2)                                                                           \
    X(FEB_GROSS, N, 10, 2)                                                                         \
    X(MAR_QTY, N, 10, 2)                                                                           \
    X(MAR_GROSS, N, 10, 2)                                                                         \
    X(APR_QTY, N, 10, 2)                                                                           \
    X(APR_GROSS, N, 10, 2)                                                                         \
    X(MAY_QTY, N, 10, 2)                                                                           \
    X(MAY_GROSS, N, 10, 2)                                                                         \
    X(JUN_QTY, N, 10, 2)                                                                           \
    X(JUN_GROSS, N, 10, 2)                                                                         \
    X(JUL_QTY, N, 10, 2)                                                                           \
    X(JUL_GROSS, N, 10, 2)                                                                         \
    X(AUG_QTY, N, 10, 2)                                                                           \
    X(AUG_GROSS, N, 10, 2)                                                                         \
    X(SEP_QTY, N, 10, 2)                                                                           \
    X(SEP_GROSS, N, 10, 2)                                                                         \
    X(OCT_QTY, N, 10, 2)                                                                           \
    X(OCT_GROSS, N, 10, 2)                                                                         \
    X(NOV_QTY, N, 10, 2)                                                                           \
    X(NOV_GROSS, N, 10, 2)                                                                         \
    X(DEC_QTY, N, 10, 2)                                                                           \
    X(DEC_GROSS, N, 10, 2)

// POINTS: 6 fields.
#define LAYOUT_POINTS_FIELDS(X)                                                                    \
    X(DPON, L, 0, 0)                                                                               \
    X(DPFACTOR, N, 4, 2)                                                                           \
    X(DPTHRESHOLD, N, 5, 0)                                                                        \
    X(DPRATE, N, 5, 2)                                                                             \
    X(DPPRINT, L, 0, 0)                                                                            \
    X(DPUSENOW, L, 0, 0)
