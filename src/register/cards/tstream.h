#pragma once
// The TStream request text of the integrated card controls, built from the
// card transaction in progress (CardTransactionData, common/carddata.h):
// the pin pad's parameter download and reset, the EMV sale, return and
// voice authorisation, the voids, the gift-card issue, reload, balance and
// issue void, and the gift-card redemption. The builder only reads the
// table; a name the table does not hold is reported by MERCURYDATA's read
// and written as its single blank.
//
// Every line ends with CR LF and is indented by blanks as the controls
// expect; values are written unchanged, except that "&", "<" and ">" in a
// value from the settings or the sale become their XML entities (the "R_"
// values echo the processor's own reply and go back exactly as it sent
// them). MercuryCanada chooses the Canadian variant of the pad and EMV
// requests.
#include <QString>

// The request for the code (the stored TranCode when it is empty or
// blank); empty when the code belongs to no request family. Codes compare
// case included: "EMVParamDownload", "EMVPadReset", "EMVSale",
// "EMVReturn", "EMVVoiceAuth", any code containing "VoidSale" or
// "VoidReturn", "GiftIssue", "GiftBalance", "GiftReload", "VoidIssue",
// "NoNSFSale", and "Return" of a prepaid card (the gift card's refund, sent
// as a gift request with TranCode "Return" and the amount).
QString MERCXML(const QString &code = QString());
