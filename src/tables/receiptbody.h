#pragma once
// The text of a sale's printed documents, built from values: the receipt
// body for the 40- and 20-column receipt printers (the wide body is
// tables/documentbody.h), the blocks the receipt puts around it (tax
// registration, quote notice, card slip or account signature, footer), the
// receipt printer's job for one slip, and the gift receipt and packing slip
// bodies. Lines are separated by CR LF; every text here is plain: the
// register collects the values and prints the result.
#include <QList>
#include <QString>
#include <QStringList>

#include "common/registervalues.h"
#include "tables/documentbody.h"

// The heading and items of a receipt and the sale's totals (the totals'
// `rows` are the sale's line texts, `weight` is worked out here).
struct ReceiptBody {
    int width = 40;           // 40 or 20 columns
    QString date;             // the long date in capitals
    QString time;             // hours and minutes
    QString location;         // the location code
    QString saleNumber;       // trimmed
    QString staff;            // trimmed
    bool printClient = false; // the 40-column slip shows the client's address
    QString billTo;           // the client's bill-to block, or empty
    QString phone;            // the client's phone text, or empty
    QList<ShipWeight> shipWeights;
    DocumentTotals totals;
};

// The shipping weight of a sale line: the first entry whose stock code is
// the 16 characters `code`, times the quantity; 0 without one.
double ADDSHIPWEIGHT(const QList<ShipWeight> &weights, const QString &code, double quantity);

// The receipt body in the layout of its width: 40 or 20 columns, or, for
// any other width, the wide body with the weight of the rows.
QString receiptBodyText(const ReceiptBody &b);

// The blocks the receipt adds after its body, for output mode 1, 2 or 3.
struct ReceiptBlocks {
    int mode = 2;
    QString tender;             // the first method of payment (any case, padded)
    QString taxRegistration;    // the location's tax registration number
    bool signatureLine = false; // [POS] "Signature Line"
    double amountDue = 0;
    QString cardNumberText; // the card number the processor returned
    bool useXCharge = false;
    QString clientName; // "First Last" in proper case, or blank
};

// Tax registration block, quote notice, and in modes 1 and 2 the card slip
// or account signature lines.
QString receiptBlocksText(const ReceiptBlocks &b);

// The dash line of the width and the footer lines already centred
// (INSERTFOOTER).
QString receiptFooterText(int width, const QString &footerLines);

// The receipt printer's job for one slip: the set-up codes, the text, the
// end-of-slip feed (form feed with page eject, else three lines holding a
// period) and the cutter code (followed by form feed or CR LF).
QString slipJobText(const QString &setupCodes, const QString &text, bool pageEject,
                    const QString &cutterCodes);

// The gift receipt and packing slip bodies in output mode 1 (wide) or 2
// (40 columns), from the sale's rows.
struct SaleDocument {
    int mode = 2;
    QString date, time, location, saleNumber, staff;
    QStringList rows;
    bool clientOnSale = false;
    QString customerNumber;
    QString shipTo;
    QString billTo;
    QString phone;
};
QString giftReceiptBodyText(const SaleDocument &d);
QString packingSlipBodyText(const SaleDocument &d);
