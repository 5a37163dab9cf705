#pragma once
// The station's itemized sales log (layout SALESLOG, data folder + "SALES" +
// station code + ".DBF"): one record per logged line of a saved or voided
// sale, per layaway deposit, payment on account and layaway refund. The table
// has no index and is read in append order.
//
// SLOG describes 21 of the 30 stored fields; the other nine (TAX1NAME,
// TAX2NAME, CITY, STATE, AUTHCODE, PROCESSDAT, ACQREFDAT, RECORDNO, REFNO)
// are reached through FieldGet/FieldPut by name. Three descriptions are
// narrower than the stored fields (INVNO 10, CUSTNO 10, DISCOUNT 6,2); what
// is stored always has the layout's widths.
#include <QList>
#include <QString>
#include <optional>

#include "tables/recordfields.h"

// The described fields in stored order, with the widths of their
// descriptions.
#define SLOG_DESCRIBED_FIELDS(X)                                                                   \
    X(SALEDATE, D, 8, 0)                                                                           \
    X(SALESTIME, C, 5, 0)                                                                          \
    X(STAFF, C, 15, 0)                                                                             \
    X(INVNO, C, 10, 0)                                                                             \
    X(PLU, C, 16, 0)                                                                               \
    X(PROD, C, 37, 0)                                                                              \
    X(QTY, N, 10, 2)                                                                               \
    X(PRICE, N, 10, 2)                                                                             \
    X(DISCOUNT, N, 6, 2)                                                                           \
    X(TOTAL, N, 12, 2)                                                                             \
    X(MOP, C, 16, 0)                                                                               \
    X(SALESTATUS, C, 10, 0)                                                                        \
    X(COGS, N, 12, 2)                                                                              \
    X(DEPT, C, 15, 0)                                                                              \
    X(TAX1, N, 12, 2)                                                                              \
    X(TAX2, N, 12, 2)                                                                              \
    X(CH2, N, 12, 2)                                                                               \
    X(PRTFLAG, L, 1, 0)                                                                            \
    X(CLIENT, C, 30, 0)                                                                            \
    X(CUSTNO, C, 10, 0)                                                                            \
    X(SUPPLIER, C, 30, 0)

// One description class per described field, SLOG_ + field name.
#define SLOG_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(SLOG, name)
SLOG_DESCRIBED_FIELDS(SLOG_DECLARE_SPEC)
#undef SLOG_DECLARE_SPEC

class SLOG : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens a sales log in record order on its first record: `file` (drive,
    // folder and name may each be missing; the name defaults to
    // "sales001.dbf"; a network path keeps its server folder) or, without
    // one, "sales001.dbf" in the current folder. Shared unless `shared` says
    // otherwise or exclusive opening is the program's default. A file that
    // cannot be opened leaves the object unopened with the status set; no
    // message is shown.
    explicit SLOG(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                  std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;  // the 21 described fields, new each call
    QList<INDEXENTRY> INDEXLIST() const override; // none

    // Fields of the current record. The writers neither lock, commit nor
    // validate and return whether the value was stored.
#define SLOG_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    SLOG_DESCRIBED_FIELDS(SLOG_DECLARE_ACCESSORS)
#undef SLOG_DECLARE_ACCESSORS
};
