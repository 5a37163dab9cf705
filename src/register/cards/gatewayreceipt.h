#pragma once
// The card receipts the gateway formats itself and returns in its reply: a
// merchant copy in the element RECEIPT and a customer copy in
// RECEIPTCUSTOMER, each holding numbered line elements RECEIPT1 to
// RECEIPT50. PRINTXMLRECEIPT prints a card reply's copies under the store's
// receipt header, PRINTBATCH a batch report's, each copy followed by a cut.
// Everything printed is in capitals (the reply is read upper-cased). A line
// that names the copy ("MERCHANT COPY", "CUSTOMER COPY", and on a card reply
// the French "COPIE DU ...") ends the copy.
//
// The copy texts are built by plain functions; the printing goes to
// ReceiptPrinterPort (PRINTNOW, no form feed) and CUTTAPE.
#include <QString>
#include <QStringList>

// The text of a block from its start tag up to its end tag (both first
// occurrences in the upper-cased reply); empty when the end tag is missing or
// stands before the start tag.
QString receiptBlock(const QString &upperReply, const QString &name);

// The copy texts of a card reply as PRINTXMLRECEIPT sends them, merchant copy
// first; empty copies left out. `header` is the receipt header;
// `pinVerified` puts "VERIFIED BY PIN" ("VERIFIE PAR NIP") above the
// merchant-copy line.
QStringList gatewayReceiptCopies(const QString &reply, const QString &header, bool pinVerified);
// The copy texts of a batch report's reply as PRINTBATCH sends them.
QStringList batchReceiptCopies(const QString &reply);

// True when a card reply's copies get the PIN line: the HTTPS path, a
// CCSALE reply, and a RESULT of "APPROVED".
bool pinVerifiedReply(const QString &reply, bool https);

// Prints a card reply's copies; nothing without receipt blocks.
void PRINTXMLRECEIPT(const QString &reply);
// Prints a batch report's copies; nothing without receipt blocks.
void PRINTBATCH(const QString &reply);
