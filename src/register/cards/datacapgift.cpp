/*
 * Carries out one gift-card command outside a sale: it fills the transaction table through
 * MERCURYDATA, opens the card-control window and judges the result by CardOutcome, DialogText and
 * the reply's status. An approved issue, reload or balance inquiry sets DialogText to "APPROVED"
 * and prints a slip.
 */
#include "register/cards/datacapgift.h"

#include <QWidget>

#include "common/carddata.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/windows.h"
#include "register/cards/cardslip.h"
#include "register/cards/datacappay.h"
#include "tables/salevalues.h"

namespace
{
void write(const char *name, const QString &value)
{
    MERCURYDATA(QStringLiteral("Write"), QString::fromLatin1(name), value);
}
} // namespace

void MERCGIFT(QWidget *window, const QString &command, const QString &amountGiven)
{
    const QString amount = amountGiven.isEmpty() ? QStringLiteral("0") : amountGiven;
    // Cleared so that a cancellation left by an earlier run is not taken for this one's.
    CardOutcome.clear();
    MERCURYDATA(QStringLiteral("MakeArray"));
    const QString sequence = datacapSequence();
    const QString invoice = datacapInvoiceNumber(SaleTransactionNo);
    write("OperatorID", CurrentStaff);
    write("UserTrace", SaleTransactionNo);
    write("InvoiceNo", invoice);
    write("RefNo", invoice);
    write("TranType", QStringLiteral("PrePaid"));
    write("Duplicate", QStringLiteral("None"));
    write("Sequence", sequence);
    write("Amount", amount);
    if (command.contains(QLatin1String("ISSUE"))) {
        write("TranCode", QStringLiteral("GiftIssue"));
    } else if (command.contains(QLatin1String("VOID"))) {
        write("TranCode", QStringLiteral("VoidIssue"));
    } else if (command.contains(QLatin1String("RELOAD"))) {
        write("TranCode", QStringLiteral("GiftReload"));
    } else {
        // A balance inquiry moves no money, so this second write replaces whatever amount was
        // given with 0.
        write("Amount", QStringLiteral("0"));
        write("TranCode", QStringLiteral("GiftBalance"));
    }
    // The test comes after the table is filled, so a refused command still leaves its values
    // there, though no window is opened.
    if (NUMERIC(amount) == 0 && !command.contains(QLatin1String("BALANCE")))
        return;

    controls::openWindow(QStringLiteral("MERCURYCARD"), window ? window->parentWidget() : nullptr);
    if (CardOutcome == QLatin1String("CANCELLED"))
        return;
    if (DialogText.isEmpty()) {
        MSG(QStringLiteral("NO RESPONSE RECEIVED FROM THE PAYMENT PROCESSOR. PLEASE CHECK YOUR "
                           "CONNECTIONS AND SETTINGS."),
            QStringLiteral("PAYMENT PROCESSING ERROR"));
        return;
    }
    // These are exact matches, unlike the searches above: a void gets no slip here and DialogText
    // stays as the card-control window left it.
    const bool slipCommand = command == QLatin1String("ISSUE") ||
                             command == QLatin1String("RELOAD") ||
                             command == QLatin1String("BALANCE");
    if (slipCommand && MERCURYDATA(QStringLiteral("Read"), QStringLiteral("R_CmdStatus"))
                           .toUpper()
                           .contains(QLatin1String("APPROVED"))) {
        DialogText = QStringLiteral("APPROVED");
        // Issue and reload share the sale slip, which shows the authorised amount.
        MERCRECEIPT(command == QLatin1String("BALANCE") ? QString::fromLatin1(kSlipBalanceApproved)
                                                        : QString::fromLatin1(kSlipSaleApproved));
    }
}
