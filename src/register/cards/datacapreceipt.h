#pragma once
// The receipt lines an integrated card reply carries in its PRINTDATA
// element (LINE1, LINE2, ...), printed twice on the receipt printer under
// the store's receipt header: a customer copy, then a merchant copy, each
// captioned at its foot and cut. The reply comes from EmvReceiptReply
// (common/registervalues.h), set by the card-control window before it asks
// for the copies.
#include <QString>

// The body the copies share: `header` (as INSERTHEADER gives it), CR LF CR
// LF and the numbered lines in capitals, trimmed, ending with CR LF; empty
// when the reply has no usable print data or no line to print. `looping`
// counts the numbered lines whose closing tag is missing (each is left
// out).
QString emvReceiptBody(const QString &reply, const QString &header, int *looping = nullptr);
// One copy: the body, LF, CR and the caption centred in 40 columns.
QString emvReceiptCopy(const QString &body, const QString &caption);

// Prints the customer and the merchant copy of EmvReceiptReply, or nothing.
// A numbered line without its closing tag shows "looping" once for it.
void EMVMERCRECEIPT();
