/*
 * Builds the paper slip of a card transaction as one string and sends it to the receipt printer.
 * cardSlipText takes its values through a reader function, so the text does not depend on where
 * they are kept; MERCRECEIPT passes a reader over MERCURYDATA and the current time. The layout
 * also follows the globals MercuryCanada, QuebecFlag and GiftCashOut, which have to be set before
 * the call.
 */
#include "register/cards/cardslip.h"

#include "common/carddata.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "tables/documents.h"

namespace
{
constexpr int kSlipWidth = 38;
const QString kEol = QStringLiteral("\r\n");
} // namespace

QString slipCentred(const QString &text)
{
    if (text.size() >= kSlipWidth)
        return text.left(kSlipWidth);
    // An odd remainder goes to the right: "Transaction Receipt" has 19 characters, so 9 blanks
    // stand before it and 10 after, and the line still fills 38 columns.
    const qsizetype left = (kSlipWidth - text.size()) / 2;
    return QString(left, u' ') + text + QString(kSlipWidth - text.size() - left, u' ');
}

QString cardSlipText(const QString &kind, const QDateTime &when, const QString &header,
                     const std::function<QString(const QString &)> &read)
{
    const QString rule(kSlipWidth, u'-');
    QString slip = header + kEol;
    slip += kEol;
    slip += slipCentred(QStringLiteral("DATE: ") + FORMDATE(when.date()).toUpper() +
                        QStringLiteral(" @  ") + when.time().toString(QStringLiteral("HH:mm"))) +
            kEol;
    slip += rule + kEol;
    if (MercuryCanada) {
        slip += slipCentred(QuebecFlag ? QStringLiteral("Releve De Transaction")
                                       : QStringLiteral("Transaction Receipt")) +
                kEol;
        slip += rule + kEol;
    }
    slip += QStringLiteral("MERCHANT ID: ") + read(QStringLiteral("MerchantID")) + kEol;

    const bool voided = kind == QLatin1String(kSlipVoided);
    // A kind outside these three, such as kSlipVoidCardIssue, ends after the merchant line, and
    // the card values below are not read for it.
    if (kind != QLatin1String(kSlipSaleApproved) && kind != QLatin1String(kSlipBalanceApproved) &&
        !voided)
        return slip;

    slip += QStringLiteral("CLERK: ") + read(QStringLiteral("OperatorID")) + kEol;
    slip += QStringLiteral("INVOICE: ") + read(QStringLiteral("InvoiceNo")) + kEol;
    // A card number is never printed in full; the processor's own masked
    // form passes unchanged.
    slip += QStringLiteral("CT: ") + maskCardNumber(read(QStringLiteral("R_AcctNo"))) + kEol;
    const QString authCode = read(QStringLiteral("R_AuthCode"));
    // Debit is recognised by the authorisation code's text, not by the card type; such a slip has
    // neither an approval code nor a signature block.
    const bool debit = authCode.contains(QLatin1String("DEBIT"));
    if (!debit)
        slip += QStringLiteral("APPROVAL CODE: ") + authCode + kEol;
    slip += QStringLiteral("CARD: ") + read(QStringLiteral("R_CardType")).toUpper() + kEol;
    const QString amount = read(QStringLiteral("R_AmtAuthorized"));
    // The void is tested before GiftCashOut, so a voided slip says so even while that flag is set.
    if (voided)
        slip += QStringLiteral("VOIDED AMOUNT : ") + amount + kEol;
    else if (GiftCashOut)
        slip += QStringLiteral("CARD CASHOUT: ") + amount + kEol;
    else
        slip += QStringLiteral("TOTAL: ") + amount + kEol;

    const QString balance = read(QStringLiteral("R_Balance"));
    // A missing value reads as one blank, so the text is trimmed before the test. A balance takes
    // the place of the signature block, on a voided slip too.
    if (!balance.trimmed().isEmpty()) {
        slip += QStringLiteral("FUNDS STILL AVAILABLE: ") + balance + kEol;
        slip += kEol;
    } else if (!voided && !debit) {
        slip += QStringLiteral("I AGREE TO PAY THE ABOVE TOTAL AMOUNT") + kEol;
        slip += QStringLiteral("ACCORDING TO CARD ISSUER AGREEMENT") + kEol;
        slip += kEol;
        slip += QStringLiteral("X") + kEol;
        slip += rule + kEol;
        slip += slipCentred(QStringLiteral("CARDHOLDER SIGNATURE")) + kEol;
    } else {
        slip += rule + kEol;
    }
    return slip;
}

void MERCRECEIPT(const QString &kind)
{
    // The whole text is built before printing starts, so a message about a missing value comes
    // before the print job and not in the middle of it.
    const QString slip =
        cardSlipText(kind, service<Clock>().now(), INSERTHEADER(),
                     [](const QString &name) { return MERCURYDATA(QStringLiteral("Read"), name); });
    PRINTNOW(slip, ReceiptPrinterPort, false);
    CUTTAPE();
}
