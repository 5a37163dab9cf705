// The 26 table layouts, field by field in file order.
#include "tables/layouts.h"

namespace
{

// INV: 85 fields.
const LayoutField kInvFields[] = {
    {"PROD", 'C', 30, 0},       {"PLU", 'C', 16, 0},        {"DEPT", 'C', 15, 0},
    {"BSIZE", 'C', 6, 0},       {"PKG", 'N', 4, 0},         {"LASTCOST", 'N', 11, 3},
    {"ITEMTYPE", 'C', 12, 0},   {"CATEGORY", 'C', 15, 0},   {"AVGCOST", 'N', 11, 3},
    {"UNITPRICE1", 'N', 10, 2}, {"UNITPRICE2", 'N', 10, 2}, {"UNITPRICE3", 'N', 10, 2},
    {"UNITPRICE4", 'N', 10, 2}, {"PRICEBRK1", 'N', 10, 2},  {"PRICEBRK2", 'N', 10, 2},
    {"PRICEBRK3", 'N', 10, 2},  {"MARGIN", 'N', 6, 3},      {"YTDTOTAL", 'N', 11, 2},
    {"YTDGROSS", 'N', 11, 2},   {"SALESTART", 'D', 8, 0},   {"SALEEND", 'D', 8, 0},
    {"SALEPRICE", 'N', 10, 2},  {"LASTYR_TOT", 'N', 11, 2}, {"BASTOCK", 'N', 8, 0},
    {"ONHAND", 'N', 10, 2},     {"ONORDER", 'N', 10, 2},    {"ORDATE", 'D', 8, 0},
    {"LASTSHIP", 'D', 8, 0},    {"RECVD", 'N', 10, 2},      {"B4YREND", 'N', 10, 2},
    {"BACKORD", 'N', 10, 2},    {"SUPPLIER", 'C', 30, 0},   {"ROP", 'N', 7, 0},
    {"ROQ", 'N', 7, 0},         {"SUBCODE", 'C', 16, 0},    {"TAGALONG", 'C', 16, 0},
    {"PARENT", 'C', 16, 0},     {"BINLOC", 'C', 25, 0},     {"PICPATH", 'C', 100, 0},
    {"LASTUPD", 'D', 8, 0},     {"SHIPWEIGHT", 'N', 10, 2}, {"COMMISSION", 'N', 10, 2},
    {"MAXCOMM", 'N', 10, 2},    {"COMMTYPE", 'C', 20, 0},   {"JAN_GROSS", 'N', 10, 2},
    {"FEB_GROSS", 'N', 10, 2},  {"MAR_GROSS", 'N', 10, 2},  {"APR_GROSS", 'N', 10, 2},
    {"MAY_GROSS", 'N', 10, 2},  {"JUN_GROSS", 'N', 10, 2},  {"JUL_GROSS", 'N', 10, 2},
    {"AUG_GROSS", 'N', 10, 2},  {"SEP_GROSS", 'N', 10, 2},  {"OCT_GROSS", 'N', 10, 2},
    {"NOV_GROSS", 'N', 10, 2},  {"DEC_GROSS", 'N', 10, 2},  {"JAN_VOLUME", 'N', 10, 2},
    {"FEB_VOLUME", 'N', 10, 2}, {"MAR_VOLUME", 'N', 10, 2}, {"APR_VOLUME", 'N', 10, 2},
    {"MAY_VOLUME", 'N', 10, 2}, {"JUN_VOLUME", 'N', 10, 2}, {"JUL_VOLUME", 'N', 10, 2},
    {"AUG_VOLUME", 'N', 10, 2}, {"SEP_VOLUME", 'N', 10, 2}, {"OCT_VOLUME", 'N', 10, 2},
    {"NOV_VOLUME", 'N', 10, 2}, {"DEC_VOLUME", 'N', 10, 2}, {"TX1", 'L', 1, 0},
    {"TX2", 'L', 1, 0},         {"PRTFLAG", 'L', 1, 0},     {"LASTYR", 'C', 150, 0},
    {"WEEKLY", 'C', 600, 0},    {"BONUSBUY", 'N', 2, 0},    {"TWOFORONE", 'L', 1, 0},
    {"BONUSGET", 'N', 2, 0},    {"SALESMSG", 'M', 10, 0},   {"INVOICEMSG", 'M', 10, 0},
    {"NOTES", 'M', 10, 0},      {"KIT", 'M', 10, 0},        {"MATRIX", 'M', 10, 0},
    {"SUPLIST", 'M', 10, 0},    {"SERNO", 'M', 10, 0},      {"SCALE", 'L', 1, 0},
    {"WEBDELETE", 'L', 1, 0},
};

// CLIENT: 41 fields.
const LayoutField kClientFields[] = {
    {"FNAME", 'C', 12, 0},      {"LNAME", 'C', 16, 0},     {"TITLE", 'C', 30, 0},
    {"COMPANY", 'C', 30, 0},    {"ADDR1", 'C', 30, 0},     {"ADDR2", 'C', 30, 0},
    {"CITY", 'C', 18, 0},       {"STATE", 'C', 15, 0},     {"ZIP", 'C', 10, 0},
    {"COUNTRY", 'C', 20, 0},    {"WORKPHONE", 'C', 16, 0}, {"EXT", 'C', 4, 0},
    {"FAX", 'C', 16, 0},        {"HOMEPHONE", 'C', 16, 0}, {"EMAIL", 'C', 100, 0},
    {"LMAIL", 'D', 8, 0},       {"LPURCHASE", 'D', 8, 0},  {"BIRTHDAY", 'D', 8, 0},
    {"PR", 'L', 1, 0},          {"WEBSITE", 'C', 100, 0},  {"CUSTNO", 'C', 11, 0},
    {"POINTS", 'N', 11, 2},     {"EXEMPTTAX1", 'L', 1, 0}, {"EXEMPTTAX2", 'L', 1, 0},
    {"PRICELEVEL", 'N', 1, 0},  {"DISCOUNT", 'N', 6, 2},   {"ACCTNO", 'C', 10, 0},
    {"CREDIT", 'N', 7, 0},      {"BALANCE", 'N', 11, 2},   {"PICPATH", 'C', 100, 0},
    {"CLIENTTYPE", 'C', 15, 0}, {"LBILLED", 'D', 8, 0},    {"NEXTBILL", 'D', 8, 0},
    {"BILLEVERY", 'N', 4, 0},   {"BILLQTY", 'N', 4, 0},    {"BILLSSENT", 'N', 4, 0},
    {"NOWACTIVE", 'L', 1, 0},   {"DMY", 'C', 6, 0},        {"BILLITEM", 'C', 16, 0},
    {"SHIPTO", 'M', 10, 0},     {"NOTES", 'M', 10, 0},
};

// INVOICE: 25 fields.
const LayoutField kInvoiceFields[] = {
    {"FNAME", 'C', 12, 0},   {"LNAME", 'C', 16, 0},     {"COMPANY", 'C', 30, 0},
    {"INV_NO", 'N', 8, 0},   {"INV_DATE", 'D', 8, 0},   {"TOTAL", 'N', 12, 2},
    {"BALANCE", 'N', 12, 2}, {"DISCOUNTED", 'N', 5, 2}, {"SALESPER", 'C', 15, 0},
    {"CUSTNO", 'C', 11, 0},  {"ACCTNO", 'C', 10, 0},    {"LASTPAID", 'D', 8, 0},
    {"LASTAMT", 'N', 10, 2}, {"PENALTY", 'N', 9, 2},    {"RTAX1", 'N', 10, 3},
    {"RTAX2", 'N', 10, 3},   {"CHRG2", 'L', 1, 0},      {"CHRGTAX", 'L', 1, 0},
    {"RCH2", 'N', 7, 3},     {"CHG2TAXED", 'L', 0, 0},  {"PRTFLAG", 'L', 0, 0},
    {"SHIPTO", 'C', 200, 0}, {"BILLTO", 'C', 200, 0},   {"DOCTYPE", 'N', 1, 0},
    {"NOTES", 'M', 10, 0},
};

// SETUP: 54 fields.
const LayoutField kSetupFields[] = {
    {"ACTIVE", 'L', 0, 0},      {"LOC", 'C', 50, 0},
    {"XRR_NUM", 'C', 6, 0},     {"TAX1NAME", 'C', 20, 0},
    {"TAX1", 'N', 6, 3},        {"TAX2NAME", 'C', 20, 0},
    {"TAX2", 'N', 6, 3},        {"VATREG", 'C', 25, 0},
    {"CHARGE2NAM", 'C', 20, 0}, {"CHARGE2", 'N', 6, 3},
    {"CDATA", 'L', 0, 0},       {"EXITOT", 'L', 0, 0},
    {"INVOICE", 'N', 8, 0},     {"ED_ENABLE", 'L', 0, 0},
    {"OPTIONAL", 'L', 0, 0},    {"TC", 'C', 4, 0},
    {"VAT", 'L', 0, 0},         {"CHG2TAXED", 'L', 0, 0},
    {"STAFF_ID", 'L', 0, 0},    {"TAXCOMP", 'L', 0, 0},
    {"PENRATE", 'N', 6, 3},     {"GRACE", 'N', 3, 0},
    {"BILLDATE", 'N', 2, 0},    {"DP_ON", 'L', 0, 0},
    {"DP_FACTOR", 'N', 6, 2},   {"DP_THRESHO", 'N', 12, 0},
    {"DP_RATE", 'N', 6, 2},     {"DP_PRINT", 'L', 0, 0},
    {"INCCHG2", 'L', 0, 0},     {"INCTAX1", 'L', 0, 0},
    {"INCTAX2", 'L', 0, 0},     {"VOID_ID", 'L', 0, 0},
    {"STAFFDISC", 'L', 0, 0},   {"CARRYCSZ", 'L', 0, 0},
    {"UK_DATE", 'L', 0, 0},     {"DP_FIXED", 'L', 0, 0},
    {"DP_PERCENT", 'L', 0, 0},  {"TIMECLOCK", 'L', 0, 0},
    {"DP_AMT", 'N', 10, 2},     {"MINIMUM_COIN", 'N', 10, 2},
    {"COMPANY", 'C', 30, 0},    {"ADDR1", 'C', 30, 0},
    {"ADDR2", 'C', 30, 0},      {"CITY", 'C', 18, 0},
    {"STATE", 'C', 15, 0},      {"ZIP", 'C', 10, 0},
    {"COUNTRY", 'C', 20, 0},    {"PHONE", 'C', 16, 0},
    {"FAX", 'C', 16, 0},        {"UPCWEIGHT", 'L', 0, 0},
    {"YNSAVESALE", 'L', 0, 0},  {"GIFTCARDMAXN", 'N', 10, 2},
    {"FORCERMA", 'L', 0, 0},    {"DISC4CASH", 'N', 6, 2},
};

// USERS: 4 fields.
const LayoutField kUsersFields[] = {
    {"USERNAM", 'C', 15, 0},
    {"P_WORD", 'C', 10, 0},
    {"PRV", 'N', 1, 0},
    {"PWCHANGE", 'L', 0, 0},
};

// STAFF: 8 fields.
const LayoutField kStaffFields[] = {
    {"USERNAM", 'C', 15, 0},    {"FROM_DATE", 'D', 8, 0}, {"TO_DATE", 'D', 8, 0},
    {"FROM_TIME", 'C', 5, 0},   {"TO_TIME", 'C', 5, 0},   {"SALES", 'N', 11, 2},
    {"COMMISSION", 'N', 11, 2}, {"HOURS", 'N', 8, 2},
};

// NUMBERS: 4 fields.
const LayoutField kNumbersFields[] = {
    {"LASTINVNO", 'N', 8, 0},
    {"LASTCUSTNO", 'N', 7, 0},
    {"LAST_PO", 'N', 10, 0},
    {"LAST_RMA", 'N', 10, 0},
};

// FASTKEYS: 9 fields.
const LayoutField kFastkeysFields[] = {
    {"KEYNUM", 'C', 3, 0},      {"KEYNAME", 'C', 30, 0}, {"PLU", 'C', 16, 0},
    {"UNITPRICE1", 'C', 12, 0}, {"CREDIT", 'C', 5, 0},   {"TAX1", 'C', 5, 0},
    {"TAX2", 'C', 5, 0},        {"CATKEY", 'C', 5, 0},   {"COLOR", 'C', 15, 0},
};

// DEPT: 1 field.
const LayoutField kDeptFields[] = {
    {"DEPT", 'C', 15, 0},
};

// CATEGORY: 1 field.
const LayoutField kCategoryFields[] = {
    {"CATEGORY", 'C', 15, 0},
};

// RMA: 25 fields.
const LayoutField kRmaFields[] = {
    {"PROD", 'C', 30, 0},        {"PLU", 'C', 16, 0},        {"BSIZE", 'C', 6, 0},
    {"QTY", 'N', 10, 2},         {"UNITPRICE", 'N', 10, 2},  {"FNAME", 'C', 12, 0},
    {"LNAME", 'C', 16, 0},       {"COMPANY", 'C', 30, 0},    {"SUPPLIER", 'C', 30, 0},
    {"SUPP_FNAME", 'C', 12, 0},  {"SUPP_LNAME", 'C', 16, 0}, {"CUST_PHONE", 'C', 16, 0},
    {"CUST_EMAIL", 'C', 100, 0}, {"SUPP_RMANO", 'C', 10, 0}, {"CUST_RMANO", 'C', 10, 0},
    {"ISCUST_RMA", 'L', 1, 0},   {"ISSUPP_RMA", 'L', 1, 0},  {"CUST_RDATE", 'D', 8, 0},
    {"SUPP_RDATE", 'D', 8, 0},   {"SUPP_PHONE", 'C', 16, 0}, {"SUPP_EMAIL", 'C', 100, 0},
    {"SET_DATE", 'D', 8, 0},     {"IS_ACTIVE", 'L', 1, 0},   {"SET_TYPE", 'C', 16, 0},
    {"NOTES", 'M', 10, 0},
};

// ORDER: 30 fields.
const LayoutField kOrderFields[] = {
    {"ORDQTY", 'N', 10, 2},     {"PLU", 'C', 16, 0},       {"PROD", 'C', 30, 0},
    {"BSIZE", 'C', 6, 0},       {"PKG", 'N', 4, 0},        {"LASTCOST", 'N', 11, 3},
    {"ORDERCOST", 'N', 10, 2},  {"BASTOCK", 'N', 6, 0},    {"ONHAND", 'N', 10, 2},
    {"ONORDER", 'N', 10, 2},    {"LASTSHIP", 'D', 8, 2},   {"RECVD", 'N', 10, 2},
    {"BKORDER", 'N', 10, 2},    {"DEPT", 'C', 15, 0},      {"SUPPLIER", 'C', 30, 0},
    {"SUPPLIERID", 'C', 10, 0}, {"REORDERNO", 'C', 16, 0}, {"ROP", 'N', 7, 0},
    {"ROQ", 'N', 7, 0},         {"LASTYR", 'N', 6, 0},     {"OQITEMS", 'N', 8, 0},
    {"WASREAD", 'D', 8, 0},     {"SREAD", 'D', 8, 0},      {"PRTFLAG", 'L', 0, 0},
    {"AVSALE", 'N', 8, 0},      {"ORMON", 'C', 9, 0},      {"HALF", 'N', 1, 0},
    {"ORDERSENT", 'C', 60, 0},  {"MATRIX", 'M', 10, 0},    {"SUPLIST", 'M', 10, 0},
};

// BACKORD: 14 fields.
const LayoutField kBackordFields[] = {
    {"NAME", 'C', 30, 0},   {"COMPANY", 'C', 30, 0},  {"PHONE", 'C', 13, 0},  {"ORDATE", 'D', 8, 0},
    {"SOLDBY", 'C', 15, 0}, {"INVOICE", 'N', 8, 0},   {"CUSTNO", 'C', 11, 0}, {"PROD", 'C', 37, 0},
    {"PLU", 'C', 16, 0},    {"UNITPRICE", 'N', 8, 2}, {"QTY", 'N', 8, 2},     {"PAID", 'L', 1, 0},
    {"PRTFLAG", 'L', 1, 0}, {"BSIZE", 'C', 6, 0},
};

// SALESLOG: 30 fields.
const LayoutField kSaleslogFields[] = {
    {"SALEDATE", 'D', 8, 0},    {"SALESTIME", 'C', 5, 0},  {"STAFF", 'C', 15, 0},
    {"INVNO", 'C', 15, 0},      {"PLU", 'C', 16, 0},       {"PROD", 'C', 37, 0},
    {"QTY", 'N', 10, 2},        {"PRICE", 'N', 10, 2},     {"DISCOUNT", 'N', 10, 2},
    {"TOTAL", 'N', 12, 2},      {"MOP", 'C', 16, 0},       {"SALESTATUS", 'C', 10, 0},
    {"COGS", 'N', 12, 2},       {"DEPT", 'C', 15, 0},      {"TAX1NAME", 'C', 20, 0},
    {"TAX2NAME", 'C', 20, 0},   {"TAX1", 'N', 12, 2},      {"TAX2", 'N', 12, 2},
    {"CH2", 'N', 12, 2},        {"PRTFLAG", 'L', 1, 0},    {"CLIENT", 'C', 30, 0},
    {"CITY", 'C', 18, 0},       {"STATE", 'C', 15, 0},     {"CUSTNO", 'C', 11, 0},
    {"SUPPLIER", 'C', 30, 0},   {"AUTHCODE", 'C', 20, 0},  {"PROCESSDAT", 'C', 40, 0},
    {"ACQREFDAT", 'C', 200, 0}, {"RECORDNO", 'C', 200, 0}, {"REFNO", 'C', 25, 0},
};

// EXITOT: 29 fields.
const LayoutField kExitotFields[] = {
    {"LOC", 'C', 3, 0},         {"SALES_DATE", 'D', 8, 0}, {"SALES_TIME", 'C', 5, 0},
    {"CUSCREDITS", 'N', 10, 2}, {"CH2_GROSS", 'N', 10, 2}, {"TAX1_GROSS", 'N', 10, 2},
    {"TAX2_GROSS", 'N', 10, 2}, {"TENDERED", 'N', 10, 2},  {"PAYOUT", 'N', 10, 2},
    {"PAYIN", 'N', 10, 2},      {"R_CASH", 'N', 10, 2},    {"R_VISA", 'N', 10, 2},
    {"R_MC", 'N', 10, 2},       {"R_AMEX", 'N', 10, 2},    {"R_DISCOVER", 'N', 10, 2},
    {"R_STORECD", 'N', 10, 2},  {"R_OC", 'N', 10, 2},      {"R_CHEQUE", 'N', 10, 2},
    {"R_ACCOUNT", 'N', 10, 2},  {"R_LAYAWAY", 'N', 10, 2}, {"R_TOTAL", 'N', 12, 2},
    {"R_COGS", 'N', 10, 2},     {"NOTAXSALE", 'N', 10, 2}, {"NOTAX1SALE", 'N', 10, 2},
    {"NOTAX2SALE", 'N', 10, 2}, {"PRTFLAG", 'L', 1, 0},    {"CUSTCOUNT", 'N', 10, 0},
    {"BOTLRETURN", 'N', 10, 2}, {"AVGSALE", 'N', 10, 2},
};

// TRANSFER: 40 fields.
const LayoutField kTransferFields[] = {
    {"PROD", 'C', 30, 0},       {"PLU", 'C', 16, 0},        {"DEPT", 'C', 15, 0},
    {"ITEMTYPE", 'C', 12, 0},   {"CATEGORY", 'C', 15, 0},   {"BSIZE", 'C', 6, 0},
    {"PKG", 'N', 4, 0},         {"AVGCOST", 'N', 11, 3},    {"LASTCOST", 'N', 11, 3},
    {"UNITPRICE1", 'N', 10, 2}, {"UNITPRICE2", 'N', 10, 2}, {"UNITPRICE3", 'N', 10, 2},
    {"UNITPRICE4", 'N', 10, 2}, {"PRICEBRK1", 'N', 10, 2},  {"PRICEBRK2", 'N', 10, 2},
    {"PRICEBRK3", 'N', 10, 2},  {"MARGIN", 'N', 6, 3},      {"BASTOCK", 'N', 8, 0},
    {"ONHAND", 'N', 10, 2},     {"SUPPLIER", 'C', 30, 0},   {"ROP", 'N', 7, 0},
    {"ROQ", 'N', 7, 0},         {"SUBCODE", 'C', 16, 0},    {"TAGALONG", 'C', 16, 0},
    {"PARENT", 'C', 16, 0},     {"BINLOC", 'C', 25, 0},     {"PICPATH", 'C', 100, 0},
    {"SHIPWEIGHT", 'N', 10, 2}, {"COMMISSION", 'N', 10, 2}, {"MAXCOMM", 'N', 10, 2},
    {"COMMTYPE", 'C', 20, 0},   {"TX1", 'L', 1, 0},         {"TX2", 'L', 1, 0},
    {"PRTFLAG", 'L', 1, 0},     {"SALESMSG", 'M', 10, 0},   {"INVOICEMSG", 'M', 10, 0},
    {"NOTES", 'M', 10, 0},      {"KIT", 'M', 10, 0},        {"MATRIX", 'M', 10, 0},
    {"SUPLIST", 'M', 10, 0},
};

// PRINT: 1 field.
const LayoutField kPrintFields[] = {
    {"LINE", 'C', 160, 0},
};

// ECOM: 29 fields.
const LayoutField kEcomFields[] = {
    {"ORD_NO", 'C', 16, 0},   {"ORDATE", 'D', 8, 0},     {"COMPLETE", 'L', 1, 0},
    {"FNAME", 'C', 12, 0},    {"LNAME", 'C', 16, 0},     {"TITLE", 'C', 30, 0},
    {"COMPANY", 'C', 30, 0},  {"ADDR1", 'C', 30, 0},     {"ADDR2", 'C', 30, 0},
    {"CITY", 'C', 18, 0},     {"STATE", 'C', 15, 0},     {"ZIP", 'C', 10, 0},
    {"COUNTRY", 'C', 20, 0},  {"HOMEPHONE", 'C', 16, 0}, {"EMAIL", 'C', 100, 0},
    {"TOTAL", 'N', 12, 2},    {"PAIDBY", 'C', 16, 0},    {"TAXTOTAL", 'N', 12, 2},
    {"TAX1NAME", 'C', 20, 0}, {"TAX1RATE", 'N', 8, 4},   {"TAX1TOTAL", 'N', 8, 2},
    {"TAX2NAME", 'C', 20, 0}, {"TAX2RATE", 'N', 8, 4},   {"TAX2TOTAL", 'N', 8, 2},
    {"SHIPCODE", 'C', 30, 0}, {"SHIPPRICE", 'N', 12, 2}, {"SHIPTO", 'M', 10, 0},
    {"ITEMLIST", 'M', 10, 0}, {"XMLLIST", 'M', 10, 0},
};

// LEVELS: 8 fields.
const LayoutField kLevelsFields[] = {
    {"PROD", 'C', 30, 0},   {"PLU", 'C', 16, 0},        {"BSIZE", 'C', 6, 0},
    {"ONHAND", 'N', 10, 2}, {"UNITPRICE1", 'N', 10, 2}, {"BINLOC", 'C', 25, 0},
    {"DEPT", 'C', 15, 0},   {"PRTFLAG", 'L', 1, 0},
};

// ADJUST: 8 fields.
const LayoutField kAdjustFields[] = {
    {"PLU", 'C', 16, 0},       {"SHELFQTY", 'N', 10, 2}, {"ONHAND", 'N', 10, 2},
    {"PROD", 'C', 30, 0},      {"BSIZE", 'C', 6, 0},     {"UNITCOST", 'N', 11, 3},
    {"UNITPRICE", 'N', 10, 2}, {"VARIANCE", 'N', 11, 3},
};

// LABELS: 11 fields.
const LayoutField kLabelsFields[] = {
    {"PLU", 'C', 16, 0},      {"PROD", 'C', 30, 0},     {"BSIZE", 'C', 6, 0},
    {"DEPT", 'C', 13, 0},     {"CATEGORY", 'C', 13, 0}, {"UNITPRICE", 'N', 10, 2},
    {"SUPPLIER", 'C', 30, 0}, {"PKG", 'N', 4, 0},       {"BASTOCK", 'N', 5, 0},
    {"ROP", 'N', 5, 0},       {"ROQ", 'N', 5, 0},
};

// SUSPEND: 4 fields.
const LayoutField kSuspendFields[] = {
    {"SALEDATE", 'D', 8, 0},
    {"SALESTIME", 'C', 5, 0},
    {"DISCOUNT", 'C', 6, 0},
    {"SALE", 'M', 10, 0},
};

// XREPORT: 7 fields.
const LayoutField kXreportFields[] = {
    {"DEPT", 'C', 13, 0},  {"PLU", 'C', 16, 0},  {"PROD", 'C', 30, 0},     {"QTY", 'N', 7, 2},
    {"TOTAL", 'N', 10, 2}, {"COGS", 'N', 10, 2}, {"DISCOUNT", 'N', 10, 2},
};

// IMPORTXREPORT: 8 fields.
const LayoutField kImportxreportFields[] = {
    {"PLU", 'C', 16, 0},  {"PROD", 'C', 30, 0}, {"QTY", 'N', 10, 2},      {"SELLTOTAL", 'N', 10, 2},
    {"DEPT", 'C', 13, 0}, {"BSIZE", 'C', 6, 0}, {"UNITPRICE", 'N', 7, 2}, {"COGS", 'N', 9, 2},
};

// YEAREND: 33 fields.
const LayoutField kYearendFields[] = {
    {"PROD", 'C', 30, 0},      {"PLU", 'C', 16, 0},       {"BSIZE", 'C', 6, 0},
    {"DEPT", 'C', 15, 0},      {"UNIT_COST", 'N', 11, 3}, {"AVG_PRICE", 'N', 10, 2},
    {"ONHAND", 'N', 10, 2},    {"QTY_SOLD", 'N', 11, 2},  {"GROSS", 'N', 11, 2},
    {"JAN_QTY", 'N', 10, 2},   {"JAN_GROSS", 'N', 10, 2}, {"FEB_QTY", 'N', 10, 2},
    {"FEB_GROSS", 'N', 10, 2}, {"MAR_QTY", 'N', 10, 2},   {"MAR_GROSS", 'N', 10, 2},
    {"APR_QTY", 'N', 10, 2},   {"APR_GROSS", 'N', 10, 2}, {"MAY_QTY", 'N', 10, 2},
    {"MAY_GROSS", 'N', 10, 2}, {"JUN_QTY", 'N', 10, 2},   {"JUN_GROSS", 'N', 10, 2},
    {"JUL_QTY", 'N', 10, 2},   {"JUL_GROSS", 'N', 10, 2}, {"AUG_QTY", 'N', 10, 2},
    {"AUG_GROSS", 'N', 10, 2}, {"SEP_QTY", 'N', 10, 2},   {"SEP_GROSS", 'N', 10, 2},
    {"OCT_QTY", 'N', 10, 2},   {"OCT_GROSS", 'N', 10, 2}, {"NOV_QTY", 'N', 10, 2},
    {"NOV_GROSS", 'N', 10, 2}, {"DEC_QTY", 'N', 10, 2},   {"DEC_GROSS", 'N', 10, 2},
};

// POINTS: 6 fields.
const LayoutField kPointsFields[] = {
    {"DPON", 'L', 0, 0},   {"DPFACTOR", 'N', 4, 2}, {"DPTHRESHOLD", 'N', 5, 0},
    {"DPRATE", 'N', 5, 2}, {"DPPRINT", 'L', 0, 0},  {"DPUSENOW", 'L', 0, 0},
};

const Layout kLayouts[] = {
    {"INV", kInvFields},         {"CLIENT", kClientFields},
    {"INVOICE", kInvoiceFields}, {"SETUP", kSetupFields},
    {"USERS", kUsersFields},     {"STAFF", kStaffFields},
    {"NUMBERS", kNumbersFields}, {"FASTKEYS", kFastkeysFields},
    {"DEPT", kDeptFields},       {"CATEGORY", kCategoryFields},
    {"RMA", kRmaFields},         {"ORDER", kOrderFields},
    {"BACKORD", kBackordFields}, {"SALESLOG", kSaleslogFields},
    {"EXITOT", kExitotFields},   {"TRANSFER", kTransferFields},
    {"PRINT", kPrintFields},     {"ECOM", kEcomFields},
    {"LEVELS", kLevelsFields},   {"ADJUST", kAdjustFields},
    {"LABELS", kLabelsFields},   {"SUSPEND", kSuspendFields},
    {"XREPORT", kXreportFields}, {"IMPORTXREPORT", kImportxreportFields},
    {"YEAREND", kYearendFields}, {"POINTS", kPointsFields},
};

} // namespace

std::span<const Layout> tableLayouts()
{
    return kLayouts;
}

const Layout *findLayout(const QString &name)
{
    for (const Layout &layout : kLayouts)
        if (name == QLatin1String(layout.name))
            return &layout;
    return nullptr;
}

std::vector<xbase::FieldDef> layoutFieldDefs(const QString &name)
{
    std::vector<xbase::FieldDef> defs;
    if (const Layout *layout = findLayout(name)) {
        defs.reserve(layout->fields.size());
        for (const LayoutField &f : layout->fields)
            defs.push_back({f.name, f.type, f.width, f.decimals});
    }
    return defs;
}
