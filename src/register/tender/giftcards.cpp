/*
 * Checks the balance of a gift card, reloads it or activates it, and asks for a card's value in a
 * small dialog. Each operation waits for the cashier's OK, then runs the card program if
 * UseXCharge is set, otherwise opens the integrated window if UseMps is set; with neither, it ends
 * there. Balance and reload share one run that judges the program's answer file, while activation
 * goes by the program call's own result. The dialog takes its starting value from the shared
 * DialogAmount and returns the cashier's choice through DialogAmount and DialogText, so its opener
 * must set them before and read them after.
 */
#include "register/tender/giftcards.h"

#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "common/xmlparse.h"
#include "controls/dialogbuilder.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "register/cards/cardlog.h"
#include "register/cards/xcharge.h"
#include "register/sale/pos.h"

namespace
{

QString programPath()
{
    // Without loaded settings the path is empty and SettingsIni is not dereferenced.
    return SettingsIni
               ? SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("ICVerify Path"))
               : QString();
}

// The integrated path's gift operation, by name.
void integratedGift(QWidget *window, const QString &action, const QString &amountText)
{
    // The arguments are positional: the action first, the amount text second. A balance inquiry
    // has no amount and passes an empty text.
    if (controls::windowAvailable(QStringLiteral("MERCGIFT"),
                                  QStringLiteral("Integrated gift card processing")))
        controls::openWindow(QStringLiteral("MERCGIFT"), window, QStringList{action, amountText});
}

// A gift-card run of the card program that reads its answer: the answer
// file of an earlier run is removed first, a success cuts the paper, anything
// else says the card gave no balance, under the title given.
void xchargeGiftRun(QWidget *window, const QStringList &switches, const QString &notAvailableTitle)
{
    // Resolved once, so that the removal, the existence test and the reading all address the same
    // file. The switches carry the path as xchargeResultPath gives it.
    const QString resultPath = platform::resolvePath(xchargeResultPath());
    // An answer of an earlier run is never taken for this card's.
    QFile::remove(resultPath);
    // When the call reports failure no answer is looked for, and DialogText is emptied so that no
    // text stays behind in the shared value.
    if (!CARDPROGRAM(window, programPath(), xchargeArguments(switches), SettingsFolder)) {
        DialogText.clear();
        return;
    }
    // The earlier answer was removed above, so no file at this point means that this run wrote
    // none, which is put down to the program being open already.
    if (!QFile::exists(resultPath)) {
        MSG_STOP(
            QStringLiteral("PLEASE CLOSE THE X-CHARGE PROGRAM PRIOR TO PROCESSING GIFT CARDS."),
            QStringLiteral("X-CHARGE ALREADY OPEN"));
        return;
    }
    if (readXChargeResult(readResultFile(resultPath)).approved)
        CUTTAPE();
    else
        MSG(QStringLiteral(
                "THE GIFT CARD BALANCE WAS NOT AVAILABLE. HAS THE CARD BEEN ACTIVATED ?"),
            notAvailableTitle);
}

} // namespace

void giftCardBalance(QWidget *window)
{
    if (!MSG_OC(QStringLiteral("PLEASE PREPARE TO SWIPE A GIFT CARD TO GET THE BALANCE AMOUNT.") +
                    QStringLiteral("\r\r") + QStringLiteral(" PRESS OK WHEN READY."),
                QStringLiteral("GIFT CARD BALANCE")))
        return;
    // UseXCharge is tested first and so wins when both flags are on.
    if (UseXCharge)
        xchargeGiftRun(window,
                       giftBalanceSwitches(xchargeLogin(), CurrentStaff, xchargeResultPath()),
                       QStringLiteral("GIFT CARD RELOAD"));
    else if (UseMps)
        integratedGift(window, QStringLiteral("BALANCE"), QString());
}

void giftCardReload(QWidget *window, double amount)
{
    if (!MSG_OC(QStringLiteral("PLEASE PREPARE TO SWIPE A GIFT CARD TO RELOAD MORE VALUE.") +
                    QStringLiteral("\r\r") + QStringLiteral("PRESS OK WHEN READY."),
                QStringLiteral("GIFT CARD BALANCE")))
        return;
    // The customer has paid the amount with the sale: the card program adds
    // it to the card as a gift-card return of that amount. (A balance
    // inquiry would leave the card without the value paid for.)
    if (UseXCharge)
        xchargeGiftRun(window,
                       giftAmountSwitches(QStringLiteral("GIFTRETURN"), xchargeAmountText(amount),
                                          xchargeLogin(), CurrentStaff, xchargeResultPath()),
                       QStringLiteral("GIFT CARD BALANCE"));
    else if (UseMps)
        integratedGift(window, QStringLiteral("RELOAD"), xchargeAmountText(amount));
}

// Does not use xchargeGiftRun: the answer file is neither removed nor read here, and the paper is
// cut as soon as CARDPROGRAM returns true.
void giftCardIssue(QWidget *window, double amount)
{
    if (!MSG_OC(QStringLiteral(
                    "PLEASE PREPARE TO SWIPE A GIFT CARD TO ACTIVATE IT. PRESS OK WHEN READY."),
                QStringLiteral("GIFT CARD ACTIVATION")))
        return;
    if (UseXCharge) {
        const QStringList switches =
            giftAmountSwitches(QStringLiteral("GIFTISSUE"), xchargeAmountText(amount),
                               xchargeLogin(), CurrentStaff, xchargeResultPath());
        if (!CARDPROGRAM(window, programPath(), xchargeArguments(switches), SettingsFolder)) {
            DialogText.clear();
            return;
        }
        CUTTAPE();
    } else if (UseMps) {
        // Both paths get the amount as the text xchargeAmountText makes, so they are given the
        // same figure.
        integratedGift(window, QStringLiteral("ISSUE"), xchargeAmountText(amount));
    }
}

void POS::GIFTCARDBALANCE()
{
    giftCardBalance(this);
}

void POS::GIFTCARDISSUE(double amount)
{
    giftCardIssue(this, amount);
}

void POS::GIFTCARDRELOAD(double amount)
{
    giftCardReload(this, amount);
}

// --- the value dialog ---

GIFTISSUEAMT::GIFTISSUEAMT(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GIFTISSUEAMT"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("GIFTISSUEAMT"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("VALUE OF GIFT CARD"));
    SLEGIFTVALUE = controls::namedControl<QLineEdit>(this, "SLEGIFTVALUE");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the value
    // field could then press one. Turning this off keeps Enter from choosing between issue and
    // reload that way.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // Comes last because POSTINIT uses the SLEGIFTVALUE pointer set above.
    POSTINIT();
}

void GIFTISSUEAMT::POSTINIT()
{
    SLEGIFTVALUE->setText(xchargeAmountText(DialogAmount));
    SLEGIFTVALUE->setFocus();
}

// Leaves DialogText as it was, so an opener that tells the options apart by "RELOAD" must not have
// that text in it beforehand.
void GIFTISSUEAMT::ISSUEBUTTON()
{
    DialogAmount = VAL(SLEGIFTVALUE->text().trimmed());
    accept();
}

void GIFTISSUEAMT::RELOADBUTTON()
{
    // Both shared values are set before accept() ends the dialog. With " 25.00 " typed, the opener
    // finds 25 in DialogAmount and "RELOAD" in DialogText.
    DialogAmount = VAL(SLEGIFTVALUE->text().trimmed());
    DialogText = QStringLiteral("RELOAD");
    accept();
}

void GIFTISSUEAMT::CANCELBUTTON()
{
    // Reaches the override below, which sets the amount to 0.
    reject();
}

void GIFTISSUEAMT::reject()
{
    // Closing the dialog without an option is its CANCEL.
    DialogAmount = 0;
    // The qualified call goes to the base class; a plain reject() would call this method again
    // without end.
    QDialog::reject();
}

void GIFTISSUEAMT::HELPBUTTON()
{
    MSG(QStringLiteral("IF YOU ARE SELLING A NEW GIFT CARD THEN SELECT OPTION 1.") +
            QStringLiteral("\r\r") +
            QStringLiteral("IF YOU ARE ADDING FUNDS TO A USED GIFT CARD SELECT OPTION 2. "),
        QStringLiteral("GIFT CARD OPTIONS"));
}

void registerGiftCardWindows()
{
    // Must have run before the dialog can be opened by its name. Each opening creates a new dialog
    // with the owner as its Qt parent.
    controls::registerWindow(QStringLiteral("GIFTISSUEAMT"),
                             [](QWidget *owner) -> QWidget * { return new GIFTISSUEAMT(owner); });
}
