#pragma once
// The store setup table SETUP.DBF in the program folder: one record per store
// location, keyed by the location code in LOC, holding the store's name and
// address, taxes, security and register switches, the reward-points terms,
// the late-charge terms, the cash rounding unit and the date order.
#include "tables/dbserver.h"

// Every field of the setup table in layout order: name, type letter, the
// width and decimals its description gives edit controls, and its caption.
// Logical fields are described one wide. The cash discount's description is
// narrower (4.2) than its field in the table (6.2).
#define SETUP_FIELD_LIST(X)                                                                        \
    X(ACTIVE, L, 1, 0, "Active")                                                                   \
    X(LOC, C, 50, 0, "Loc")                                                                        \
    X(XRR_NUM, C, 6, 0, "Xrr Num")                                                                 \
    X(TAX1NAME, C, 20, 0, "Tax1name")                                                              \
    X(TAX1, N, 6, 3, "Tax1")                                                                       \
    X(TAX2NAME, C, 20, 0, "Tax2name")                                                              \
    X(TAX2, N, 6, 3, "Tax2")                                                                       \
    X(VATREG, C, 25, 0, "Vatreg")                                                                  \
    X(CHARGE2NAM, C, 20, 0, "Charge2nam")                                                          \
    X(CHARGE2, N, 6, 3, "Charge2")                                                                 \
    X(CDATA, L, 1, 0, "Cdata")                                                                     \
    X(EXITOT, L, 1, 0, "Exitot")                                                                   \
    X(INVOICE, N, 8, 0, "Invoice")                                                                 \
    X(ED_ENABLE, L, 1, 0, "Ed Enable")                                                             \
    X(OPTIONAL, L, 1, 0, "Optional")                                                               \
    X(TC, C, 4, 0, "Tc")                                                                           \
    X(VAT, L, 1, 0, "Vat")                                                                         \
    X(CHG2TAXED, L, 1, 0, "Chg2taxed")                                                             \
    X(STAFF_ID, L, 1, 0, "Staff Id")                                                               \
    X(TAXCOMP, L, 1, 0, "Taxcomp")                                                                 \
    X(PENRATE, N, 6, 3, "Penrate")                                                                 \
    X(GRACE, N, 3, 0, "Grace")                                                                     \
    X(BILLDATE, N, 2, 0, "Billdate")                                                               \
    X(DP_ON, L, 1, 0, "Dp On")                                                                     \
    X(DP_FACTOR, N, 6, 2, "Dp Factor")                                                             \
    X(DP_THRESHO, N, 12, 0, "Dp Thresho")                                                          \
    X(DP_RATE, N, 6, 2, "Dp Rate")                                                                 \
    X(DP_PRINT, L, 1, 0, "Dp Print")                                                               \
    X(INCCHG2, L, 1, 0, "Incchg2")                                                                 \
    X(INCTAX1, L, 1, 0, "Inctax1")                                                                 \
    X(INCTAX2, L, 1, 0, "Inctax2")                                                                 \
    X(VOID_ID, L, 1, 0, "Void Id")                                                                 \
    X(STAFFDISC, L, 1, 0, "Staffdisc")                                                             \
    X(CARRYCSZ, L, 1, 0, "Carrycsz")                                                               \
    X(UK_DATE, L, 1, 0, "Uk Date")                                                                 \
    X(DP_FIXED, L, 1, 0, "Dp Fixed")                                                               \
    X(DP_PERCENT, L, 1, 0, "Dp Percent")                                                           \
    X(TIMECLOCK, L, 1, 0, "Timeclock")                                                             \
    X(DP_AMT, N, 10, 2, "Dp Amt")                                                                  \
    X(MINIMUM_COIN, N, 10, 2, "Minimum Coin")                                                      \
    X(COMPANY, C, 30, 0, "Company")                                                                \
    X(ADDR1, C, 30, 0, "Addr1")                                                                    \
    X(ADDR2, C, 30, 0, "Addr2")                                                                    \
    X(CITY, C, 18, 0, "City")                                                                      \
    X(STATE, C, 15, 0, "State")                                                                    \
    X(ZIP, C, 10, 0, "Zip")                                                                        \
    X(COUNTRY, C, 20, 0, "Country")                                                                \
    X(PHONE, C, 16, 0, "Phone")                                                                    \
    X(FAX, C, 16, 0, "Fax")                                                                        \
    X(UPCWEIGHT, L, 1, 0, "Upcweight")                                                             \
    X(YNSAVESALE, L, 1, 0, "Ynsavesale")                                                           \
    X(GIFTCARDMAXN, N, 10, 2, "Giftcardmaxn")                                                      \
    X(FORCERMA, L, 1, 0, "Forcerma")                                                               \
    X(DISC4CASH, N, 4, 2, "Disc4cash")

// The value type of a field's accessors, by type letter.
#define SETUP_VALUE_C QString
#define SETUP_VALUE_N double
#define SETUP_VALUE_L bool

// One field description per field, SETUP_ + field name, for the table's
// field list and for edit controls bound to a field.
#define SETUP_DECLARE_SPEC(name, type, length, decimals, caption)                                  \
    struct SETUP_##name : FIELDSPEC {                                                              \
        SETUP_##name();                                                                            \
    };
SETUP_FIELD_LIST(SETUP_DECLARE_SPEC)
#undef SETUP_DECLARE_SPEC

class SETUP : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens the setup table: `file` (drive, folder and name may each be
    // missing; the name defaults to "SETUP.DBF") or, without one, SETUP.DBF
    // in the program folder as it is when the object is created. Opened
    // shared unless `shared` says otherwise, whatever the exclusive default.
    // A table that cannot be opened leaves the object unopened with the
    // status set.
    explicit SETUP(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                   std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;  // all 54 fields in layout order
    QList<INDEXENTRY> INDEXLIST() const override; // none: the table has no index

    // Moves to the location's record: the first record in file order whose
    // LOC, trimmed and in capitals, equals `code` trimmed and in capitals.
    // False, standing at the end of the table, when no record matches.
    bool FINDLOCATION(const QString &code);

    // Fields of the current record, one reader and one writer per field.
    // The writers neither lock nor commit (the caller's part) and return
    // whether the table stored the value.
#define SETUP_DECLARE_ACCESSORS(name, type, length, decimals, caption)                             \
    SETUP_VALUE_##type name() const;                                                               \
    bool name(const SETUP_VALUE_##type &value);
    SETUP_FIELD_LIST(SETUP_DECLARE_ACCESSORS)
#undef SETUP_DECLARE_ACCESSORS
};
