#pragma once
// The card slip of an integrated-path card transaction: 38-column lines
// built from the card transaction data (common/carddata.h) with the receipt
// header, the date, the merchant, the clerk, the card and the amount, and
// either the card's remaining balance or a signature block. Every line ends
// with CR LF.
#include <QDateTime>
#include <QString>
#include <functional>

// The slip kinds the card operations print.
inline constexpr const char *kSlipSaleApproved = "SALE APPROVED";
inline constexpr const char *kSlipBalanceApproved = "BALANCE APPROVED";
inline constexpr const char *kSlipVoided = "VOIDED";
inline constexpr const char *kSlipVoidCardIssue = "VOID CARD ISSUE APPROVED";

// The text centred in 38 columns (cut to 38 when longer).
QString slipCentred(const QString &text);

// The slip's text for the kind at `when`, each card value read through
// `read` by its row name as the slip reaches it; `header` is the receipt
// header as INSERTHEADER gives it. The sale body follows the head for the
// three sale kinds; any other kind prints the head only. The card number is
// printed masked (all digits but the last four).
QString cardSlipText(const QString &kind, const QDateTime &when, const QString &header,
                     const std::function<QString(const QString &)> &read);

// Prints the slip of the current card transaction data on the receipt
// printer as one job, then cuts the paper. A value missing from the data
// prints as one blank after MERCURYDATA's message.
void MERCRECEIPT(const QString &kind);
