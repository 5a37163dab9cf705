#pragma once
// The documents table INVOICES.DBF (layout INVOICE) of the program folder:
// invoices on account, quotes and layaways, one record per document. One
// description class per field (INVOICE_FNAME ... INVOICE_NOTES), which the
// document pages bind to, and one reader and writer per field.
//
// Document kinds in DOCTYPE: 1 invoice on account, 2 quote, 3 layaway,
// 4 layaway completed. The orders of INVOICES.CDX (built by INVOICEREINDEX)
// are selected by number everywhere: 1 last name, 2 company, 3 account
// number, 4 document date newest first, 5 document number.
#include <QList>
#include <QString>
#include <optional>

#include "tables/recordfields.h"

#define INVOICE_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(INVOICE, name)
LAYOUT_INVOICE_FIELDS(INVOICE_DECLARE_SPEC)
#undef INVOICE_DECLARE_SPEC

// The document kinds of DOCTYPE.
enum InvoiceKind {
    InvoiceOnAccount = 1,
    InvoiceQuote = 2,
    InvoiceLayaway = 3,
    InvoiceLayawayCompleted = 4,
};

// The orders of INVOICES.CDX by number.
enum InvoiceOrder {
    InvoiceOrderLastName = 1,
    InvoiceOrderCompany,
    InvoiceOrderAccount,
    InvoiceOrderDate,
    InvoiceOrderNumber,
};

class INVOICE : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens `file` (a full path, a folder ending in a separator, or a bare
    // file name completed with the current folder) shared unless told
    // otherwise (or unless exclusive opening is the program-wide default),
    // writable unless told otherwise; without one "INVOICES.DBF" in the
    // current folder. INVOICES.CDX beside the table is attached when it is
    // there and order 1 selected; the first record is current. A table that
    // cannot be opened leaves the object unopened with its status set.
    explicit INVOICE(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                     std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    // The 25 fields in the table's order. The descriptions of CUSTNO
    // (10 long) and of RTAX1 and RTAX2 (7 long, 3 decimals) are narrower
    // than the stored fields, which are read and written whole.
    QList<FIELDSPEC> FIELDDESC() const override;
    // INVOICE (never built by the program) and INVOICES, in that order.
    QList<INDEXENTRY> INDEXLIST() const override;

    // Fields of the current record. The writers neither lock nor commit
    // and return whether the value was stored.
#define INVOICE_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_INVOICE_FIELDS(INVOICE_DECLARE_ACCESSORS)
#undef INVOICE_DECLARE_ACCESSORS
};
