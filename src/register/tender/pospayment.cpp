// The register's payment command: the sale through the payment window and,
// by the window's result, printed (or previewed, or mailed) and saved, saved
// without printing, or left on the screen; the bonus-points reward offered
// on the way.
#include "register/sale/pos.h"

#include <QLineEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/windows.h"
#include "tables/dbserver.h"
#include "tables/salevalues.h"
#include "tables/tender.h"

namespace
{

const QString kCardNames =
    QStringLiteral("JCB,AMEX,VISA,MASTERCARD,VISA/MASTER,DINER'S CLB,DINER'S,DISCOVER,GIFT CARD");

} // namespace

void POS::POSTOTALDIALOG()
{
    SLECHANGE(QString());
    LDP_USENOW = false;
    SHOWSUBTOTAL();
    PaymentCancelled = false;

    const QString tenderUpper = trimBlanks(SaleTender).toUpper();
    if (!kCardNames.contains(tenderUpper) && LSIG_LINE && SaleTotal != 0)
        SaleCardAccount.clear();

    OFFERREWARD();

    SLEAMTDUE(tender::amountText(SaleTotal));
    SaleTransactionNo =
        activeInventoryLocation() + QStringLiteral("-") + trimBlanks(OCCINVNOBUTTON->text());

    if (trimBlanks(MLECLIENT()).size() < 20 && tenderUpper.contains(QLatin1String("LAYAWAY"))) {
        MSG(QStringLiteral("The method of payment is set to Layaway but no client name has been "
                           "entered or selected."),
            QStringLiteral("LAYAWAY REQUIRES A CLIENT"));
        return;
    }

    if (!controls::windowAvailable(QStringLiteral("POSTOTAL"), QStringLiteral("Payment"))) {
        ODCPLUNUM->setFocus();
        return;
    }
    OutputChoice = 0;
    BUTTONSOFF();
    // The window takes the cash-discount amount as it stands on the
    // register (NCASHDISCOUNT) when it is built.
    controls::openWindow(QStringLiteral("POSTOTAL"), this);
    // The window's close has turned them on; a window that never ran its
    // close (a refused opening) leaves them on as well.
    BUTTONSON();
    CashDiscountApplied = false;

    LINVOICE_PRINTED = false;
    if (!ChangeText.isEmpty()) {
        SLECHANGE(ChangeText);
        ChangeText.clear();
    }
    if (PrinterOutputMode == 4 && OutputChoice > 0) {
        POSPRINT(QStringLiteral("SAVE ONLY"));
        POSSAVE();
    } else if (OutputChoice == 5) {
        LINVOICE_PRINTED = true;
        LSAVENOPRINT = true;
        POSPRINT(QStringLiteral("SAVE ONLY"));
        POSSAVE();
    } else if (OutputChoice > 0) {
        if (LAUTOSAVE)
            writePendingBeforePrint();
        POSPRINT();
        if (LAUTOSAVE)
            POSSAVE();
    }
    if (PrinterOutputMode != 4)
        LSAVENOPRINT = false;
    ODCPLUNUM->setFocus();
    OutputChoice = 1;
    if (PaymentCancelled) {
        OCCDISCOUNTBUTTON->setText(QStringLiteral("Discount"));
        SHOWSUBTOTAL();
    }
}

void POS::SAVENOPRINT()
{
    if (AccessLevel != 4) {
        SORRY();
        return;
    }
    LINVOICE_PRINTED = true;
    LSAVENOPRINT = true;
    POSPRINT(QStringLiteral("SAVE ONLY"));
    POSSAVE();
    ODCPLUNUM->setFocus();
    OutputChoice = 1;
}

void POS::OFFERREWARD()
{
    if (NUMERIC(OCCDISCOUNTBUTTON->text()) != 0 || trimBlanks(MLECLIENT()).size() <= 10)
        return;
    const double points = OCLIENT ? OCLIENT->FieldGet(QStringLiteral("POINTS")).toDouble() : 0.0;
    if (points > 0 && LDP_ON && !SaleTender.toUpper().contains(QLatin1String("QUOTE")) &&
        points >= double(NDP_THRESHOLD) && LDPCANDO) {
        bool percentage = false;
        if (LDP_FIXED && LDP_PERCENT && NDP_AMT != 0 && NDP_RATE != 0)
            percentage = !(ROUND(SaleSubtotal * NDP_RATE / 100, 2) > NDP_AMT);
        else if (LDP_FIXED)
            percentage = false;
        else
            percentage = true;
        const QString offer = percentage ? tender::amountText(NDP_RATE) + QStringLiteral("%")
                                         : tender::amountText(NDP_AMT);
        if (MSG_YN(QStringLiteral("This client qualifies for a bonus points reward of ") + offer +
                       QStringLiteral(" off. Do you want to apply it toward this sale?"),
                   QStringLiteral("CLIENT REWARDS"))) {
            LDP_USENOW = true;
            LDPCANDO = false;
            if (percentage) {
                OCCDISCOUNTBUTTON->setText(tender::amountText(NDP_RATE));
            } else {
                const QString line =
                    QString(17, QLatin1Char(' ')) + QStringLiteral("BONUS POINT REWARDS") +
                    QString(40, QLatin1Char(' ')) + tender::amountText(-NDP_AMT, 8);
                // The line starts a row of its own below the sale's lines (Pay
                // never comes here with an empty list).
                const QString rows = LINEITEMS();
                LINEITEMS(rows.isEmpty() ? line : rows + QStringLiteral("\r\n") + line);
            }
        }
    }
    SHOWSUBTOTAL();
}
