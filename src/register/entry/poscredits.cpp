// The Credits command and the credit entries of its pad: a bottle return,
// a credit or coupon, cash back and a redeemed gift certificate. The bottle
// return writes its row itself; the others hand their amount to ADDITEM
// through the item-entry values.
#include <QLineEdit>
#include <QPushButton>

#include "common/carddata.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/numpad.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "tables/saleentry.h"

void POS::CREDITMENU()
{
    SLECHANGE(QString());
    DialogText.clear();
    DialogNumber = 0;
    DialogAmount = 0;
    if (controls::windowAvailable(QStringLiteral("POSCREDITMENU"), QStringLiteral("Credits"))) {
        BUTTONSOFF();
        controls::openWindow(QStringLiteral("POSCREDITMENU"), this);
        BUTTONSON();
        // The pad leaves the word of the button pressed; "Back" leaves none.
        const QString word = DialogText;
        if (word == QLatin1String("Bottle")) {
            BOTTLERETWIN();
            DialogText.clear();
            DialogNumber = 0;
            DialogAmount = 0;
        } else if (word == QLatin1String("Credit / Coupon")) {
            DialogText.clear();
            POSADDCREDIT();
        } else if (word == QLatin1String("CashBack")) {
            // The cash-back entry keeps its word, though no button of the
            // pad leaves it.
            DialogText.clear();
            POSCASHBACK();
        } else if (word == QLatin1String("Gift Cert")) {
            DialogText.clear();
            POSADDGIFTCERT();
        } else if (word == QLatin1String("Item Return")) {
            DialogText.clear();
            POSRETURN();
        } else if (word == QLatin1String("Trade In")) {
            DialogText.clear();
            POSADDITEM(QStringLiteral("TRADE-IN"));
        } else if (word == QLatin1String("GCBALANCE")) {
            DialogText.clear();
            GIFTCARDBALANCE();
            giftCardCashOut();
        }
    }
    DialogText.clear();
    ODCPLUNUM->setFocus();
}

void POS::giftCardCashOut()
{
    // The card path leaves the flag up until the card receipt of a cash-out
    // has printed, so a later inquiry may find it still up; only a fresh
    // cash-out also leaves the balance paid out in DialogAmount.
    if (!GiftCashOut || DialogAmount < 0.005)
        return;
    LinePriceText = QString::number(DialogAmount, 'f', 2);
    DialogAmount = 0;
    LineQtyText = QStringLiteral("1");
    LineDescription = QStringLiteral("GIFT CARD CASH OUT");
    ADDITEM(QStringLiteral("CREDIT"));
}

void POS::BOTTLERETWIN()
{
    SLECHANGE(QString());
    askNumberPad(QStringLiteral("POS:BOTTLERETWIN"),
                 QStringLiteral("BOTTLE RETURN TOTAL VALUE..."));
    const double value = VAL(NUMSTRING(PadText));
    if (value > 0.009) {
        if (const auto row = bottleReturnRow(value)) {
            QString text = LINEITEMS();
            if (!text.trimmed().isEmpty())
                text += QStringLiteral("\r\n");
            LINEITEMS(text + *row);
            SHOWSUBTOTAL();
        } else {
            // A value wider than the row's amount columns would be read back
            // as a note and never reach the totals.
            MSG(QStringLiteral("A bottle return of ") + saleMoneyText(value) +
                    QStringLiteral(" is too large for one line of the sale."),
                QStringLiteral("SORRY..."));
        }
    }
    ODCPLUNUM->setFocus();
}

void POS::POSADDCREDIT()
{
    askNumberPad(QStringLiteral("POS:POSADDCREDIT"),
                 QStringLiteral("ENTER THE CREDIT / COUPON VALUE"));
    if (NUMERIC(PadText) == 0)
        return;
    LinePriceText = PadText;
    LineQtyText = QStringLiteral("1");
    LineDescription = QStringLiteral("CREDIT / COUPON");
    LCOUPON = true;
    ADDITEM(QStringLiteral("CREDIT"));
}

void POS::POSCASHBACK()
{
    askNumberPad(QStringLiteral("POS:POSCASHBACK"),
                 QStringLiteral("ENTER THE AMOUNT OF CASH BACK"));
    if (NUMERIC(PadText) != 0) {
        LinePriceText = PadText;
        LineQtyText = QStringLiteral("1");
        LineDescription = QStringLiteral("CASHBACK");
    }
    if (!cashBackAccepted(NUMERIC(LinePriceText))) {
        MSG(QString::fromLatin1(kCashBackText), QString::fromLatin1(kCashBackTitle));
        // No line: the entry values go back to those between lines.
        LineDescription.clear();
        LinePriceText = QStringLiteral("0.00");
        LineQtyText = QStringLiteral("1");
        return;
    }
    ADDITEM(QStringLiteral("CASHBACK"));
}

void POS::GIFTCERTDIALOG()
{
    LineDescription.clear();
    LinePriceText.clear();
    LineQtyText = QStringLiteral("1");
    if (controls::windowAvailable(QStringLiteral("GIFTCERTWIN"),
                                  QStringLiteral("Gift Certificate"))) {
        STATBAR(QStringLiteral("Enter a serial number and value for the gift certificate..."));
        BUTTONSOFF();
        controls::openWindow(QStringLiteral("GIFTCERTWIN"), this);
        BUTTONSON();
    } else {
        // As when the dialog is cancelled.
        LineQtyText = QStringLiteral("0.00");
    }
    ODCPLUNUM->setFocus();
}

void POS::POSADDGIFTCERT()
{
    GIFTCERTDIALOG();
    if (NUMERIC(LineQtyText) > 0 && !LineDescription.trimmed().isEmpty()) {
        ADDITEM(QStringLiteral("CREDIT"));
    } else {
        // Nothing is added: the entry values go back to those between lines.
        LineDescription.clear();
        LinePriceText = QStringLiteral("0.00");
        LineQtyText = QStringLiteral("1");
    }
}
