/*
 * Runs the payment window's card charges through the card-control window. MERCURYPAY writes a
 * request into the table behind MERCURYDATA, opens MERCURYCARD and reads the reply from the same
 * table. When less than the asked amount is approved, the split-tender window takes the rest, and
 * a card chosen there starts another pass of the loop. If the rest stays unpaid, VOIDMERCURY
 * reverses the charge with the codes it finds in the table, so the values of an earlier charge
 * must be put back first. Results travel in the globals DialogText, CardOutcome, SaleTender and
 * SplitTender.
 */
#include "register/cards/datacappay.h"

#include <QLineEdit>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "common/carddata.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/windows.h"
#include "register/cards/datacapgift.h"
#include "register/cards/datacapreceipt.h"
#include "register/cards/mercurycard.h"
#include "register/cards/xcharge.h"
#include "tables/salevalues.h"
#include "tables/tender.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");
const QString kCr = QStringLiteral("\r");

QString read(const char *name)
{
    return MERCURYDATA(QStringLiteral("Read"), QString::fromLatin1(name));
}

void write(const char *name, const QString &value)
{
    MERCURYDATA(QStringLiteral("Write"), QString::fromLatin1(name), value);
}

QString amount(double value)
{
    // Rounded to cents first, then written with two decimals: 12.5 gives "12.50".
    return QString::number(ROUND(value, 2), 'f', 2);
}

QString pole(const QString &text)
{
    return QString(QChar(31)) + QChar(20) + text;
}

// The method, trimmed and in capitals, is one of the list's names. An empty
// method names no card: taken as occurring (as the empty text does in any
// text), a split amount with no method would be charged in place of the
// amount tendered.
bool occursIn(const QString &method, const char *list)
{
    // The name is searched as part of the list's text, so " visa " matches, and so does a
    // shortened name such as "MASTER"; "CASH" does not.
    const QString name = method.trimmed().toUpper();
    return !name.isEmpty() && QString::fromLatin1(list).contains(name);
}

bool secondMethodCharged(CardPaymentWindow &window)
{
    // MERCURYPAY sets this property when it charges the second method; SETCARDTYPE then knows
    // which method box gets the card's name. A property that was not set reads as false.
    return window.widget() && window.widget()->property("LVERIFYMOP2").toBool();
}

// The register window: the payment window's owner.
QWidget *registerOf(CardPaymentWindow &window)
{
    return window.widget() ? window.widget()->parentWidget() : nullptr;
}

// The charge a reversal is to address: its codes and reply values as they
// stood when the remainder was left to another method. A later pass (the
// second card) writes over them in the table; the reversal puts them back.
struct OpenCharge {
    QList<CardDataRow> rows;
    QString approvedAmount;
    bool taken = false;

    void take(CardPaymentWindow &window)
    {
        // The first call wins: a later shortfall in the same run does not replace the charge
        // recorded first.
        if (taken)
            return;
        taken = true;
        approvedAmount = window.approvedAmount();
        for (const char *name : {"TranCode", "TranType", "R_AuthCode", "R_AcqRefData", "R_RecordNo",
                                 "R_ProcessData", "R_RefNo", "R_AmtAuthorized"})
            rows.append({QString::fromLatin1(name), read(name)});
    }
    void restore(CardPaymentWindow &window) const
    {
        if (!taken)
            return;
        for (const CardDataRow &row : rows)
            MERCURYDATA(QStringLiteral("Write"), row.name, row.value);
        // VOIDMERCURY sends nothing when the approved amount is 0, so the amount has to come back
        // together with the codes.
        window.setApprovedAmount(approvedAmount);
    }
};

void balanceMessage(CardPaymentWindow &window, double unpaid)
{
    MSG(QStringLiteral("THE CARD WAS APPROVED FOR ") + amount(NUMERIC(window.approvedAmount())) +
            kCr + QStringLiteral("THE BALANCE DUE IS ") + amount(unpaid) + kCr + kCr +
            QStringLiteral("PLEASE COMPLETE THE PAYMENT IN THE SPLIT TENDER WINDOW."),
        QStringLiteral("BALANCE DUE\t ") + amount(unpaid));
}

void balancePole(CardPaymentWindow &window, double unpaid)
{
    window.poleDisplay(pole(QStringLiteral("APPROVED: ") +
                            amount(NUMERIC(window.approvedAmount())) + kCrLf +
                            QStringLiteral("BALANCE: ") + amount(unpaid)));
}

void splitWindow(CardPaymentWindow &window, double unpaid)
{
    window.buttonsOff();
    window.openSplitWindow(unpaid);
    window.buttonsOn();
}

} // namespace

QString datacapInvoiceNumber(const QString &transactionNumber)
{
    const double value = qAbs(VAL(NUMSTRING(transactionNumber)));
    // With 15 significant digits a whole number of up to 15 digits is written plainly, without
    // exponent or decimals: 1234567 gives "1234567".
    return QString::number(value, 'g', 15);
}

QString datacapSequence()
{
    const QString sequence =
        SettingsIni ? SettingsIni->GETSTRING(QStringLiteral("MERCURY"), QStringLiteral("SEQUENCE"))
                    : QString();
    // The fallback serves both a station without settings and one whose entry is empty.
    return sequence.isEmpty() ? QStringLiteral("0010010010") : sequence;
}

QString datacapTenderName(const QString &cardType)
{
    // The two short codes are compared trimmed and in this exact case; other names get a capital
    // at the start and after each blank, so "GIFT CARD" becomes "Gift Card".
    const QString type = cardType.trimmed();
    if (type == QLatin1String("M/C"))
        return QStringLiteral("Mastercard");
    if (type == QLatin1String("DCVR"))
        return QStringLiteral("Discover");
    QString name = cardType.toLower();
    bool wordStart = true;
    for (QChar &c : name) {
        if (wordStart)
            c = c.toUpper();
        wordStart = c == u' ';
    }
    return name;
}

void SETCARDTYPE(CardPaymentWindow &window)
{
    const QString type = read("R_CardType");
    // A reply without a card type leaves the tender and the method boxes as the cashier set them.
    if (type.isEmpty())
        return;
    // SaleTender takes the card's name even when it is the second method box that shows it.
    SaleTender = datacapTenderName(type);
    if (secondMethodCharged(window))
        window.setSecondMethod(SaleTender);
    else
        window.setFirstMethod(SaleTender);
}

// Returns the authorisation code of the last reply read, or "NONE" when the amount was 0 or no
// reply came; whether the payment succeeded is told by DialogText.
QString MERCURYPAY(CardPaymentWindow &window, const QString &kindGiven)
{
    QString kind = kindGiven;
    window.setUnpaidBalance(0);
    CardOutcome.clear();
    QString authCode = QStringLiteral("NONE");
    QString refNo;
    int retries = 0;
    // True while an approved part waits for its rest to be paid. The next pass then keeps the
    // second amount and method chosen in the split window, and the check after the loop knows
    // there is a charge to reverse.
    bool partialOpen = false;
    OpenCharge open;
    MERCURYDATA(QStringLiteral("MakeArray"));

    double secondAmount = 0;
    // A further pass after a gift shortfall keeps the codes chosen for the
    // second method.
    bool codesChosen = false;
    // Each pass is one exchange with the card control. The flag is dropped at the start, so a
    // `continue` ends the loop unless the flag was raised again.
    for (bool again = true; again;) {
        again = false;
        bool debit = false;
        // The debit kind is turned into a plain sale or return so that the code table and the
        // approval test below recognise it; the debit part is written as TranType after the codes.
        if (kind.contains(QLatin1String("DEBIT"))) {
            debit = true;
            kind = kind.toUpper().contains(QLatin1String("RETURN")) ? QStringLiteral("RETURN")
                                                                    : QStringLiteral("SALE");
        }
        bool giftShortfall = false;

        const double firstAmount = NUMERIC(window.firstAmount());
        // After a partial approval the window's second box may still show the cash offer, so the
        // chosen amount and method are not read from there.
        if (!partialOpen) {
            secondAmount = NUMERIC(window.secondAmount());
            SplitTender = window.secondMethod();
        }
        SaleTender = window.firstMethod();
        // The first amount is charged unless the second method is a card with an amount. On the
        // pass after a partial approval, with 30 paid and 20 left to a second card, this picks 20.
        double charge = firstAmount;
        if (occursIn(SplitTender, "GIFT CARD/DEBIT,JCB,AMEX,VISA,MASTERCARD,VISA/MASTER,DINER'S "
                                  "CLB,DINER'S CRD,DISCOVER") &&
            secondAmount != 0) {
            charge = secondAmount;
            if (window.widget())
                window.widget()->setProperty("LVERIFYMOP2", true);
        }

        const QString sequence = datacapSequence();

        const QString invoice = datacapInvoiceNumber(SaleTransactionNo);
        write("OperatorID", CurrentStaff);
        write("UserTrace", SaleTransactionNo);
        write("InvoiceNo", invoice);
        // Once a reply has given a reference number, the RefNo in the table is left alone on later
        // passes.
        if (refNo.isEmpty())
            write("RefNo", invoice);
        write("Duplicate", QStringLiteral("None"));
        write("Sequence", sequence);
        write("PartialAuth", QStringLiteral("Allow"));
        // The amount is sent without its sign; the transaction code tells a return from a sale, so
        // -12.50 goes out as "12.50".
        write("Amount", amount(qAbs(charge)));
        // After a gift shortfall the codes for the second card are already in the table; looking
        // up the kind, now "SALE", would turn a second gift card's code into a plain card sale.
        if (!codesChosen) {
            struct Codes {
                const char *kind, *tranCode, *tranType;
            };
            static const Codes codes[] = {
                {"SALE", "EMVSale", nullptr},           {"RETURN", "EMVReturn", nullptr},
                {"GIFTREDEEM", "NoNSFSale", "PrePaid"}, {"GIFTRETURN", "Return", "PrePaid"},
                {"GIFTISSUE", "GiftIssue", "PrePaid"},  {"GIFTRELOAD", "GiftReload", "PrePaid"},
            };
            for (const Codes &c : codes) {
                if (kind != QLatin1String(c.kind))
                    continue;
                write("TranCode", QString::fromLatin1(c.tranCode));
                if (c.tranType)
                    write("TranType", QString::fromLatin1(c.tranType));
            }
        }
        codesChosen = false;
        if (debit)
            write("TranType", QStringLiteral("Debit"));

        // Nothing is sent for 0. DialogText is emptied, so a partial charge still open is reversed
        // after the loop.
        if (charge == 0) {
            authCode = QStringLiteral("NONE");
            DialogText.clear();
            break;
        }

        controls::openWindow(QStringLiteral("MERCURYCARD"), registerOf(window));
        // Leaving the loop does not skip the check below it: an open partial charge is still
        // reversed unless DialogText says approved.
        if (CardOutcome == QLatin1String("CANCELLED"))
            break;
        const QString word = DialogText;
        window.focusFirstAmount();
        if (word.isEmpty()) {
            MSG(QStringLiteral("NO RESPONSE RECEIVED FROM THE PAYMENT PROCESSOR. PLEASE CHECK "
                               "YOUR CONNECTIONS AND SETTINGS."),
                QStringLiteral("PAYMENT PROCESSING ERROR"));
            authCode = QStringLiteral("NONE");
            break;
        }

        window.setApprovedAmount(read("R_AmtAuthorized"));
        // With 50.00 asked and 30.00 authorised, 20.00 is unpaid. Rounding removes the tiny
        // remainder a subtraction of doubles can leave, which would defeat the test for 0 below.
        double unpaid = NUMERIC(read("Amount")) - NUMERIC(window.approvedAmount());
        unpaid = ROUND(unpaid, 2);
        if (unpaid > 0) {
            // The transaction code, not the kind, marks a gift card, because a second gift card is
            // charged while the kind is "SALE".
            if (read("TranCode").toUpper().contains(QLatin1String("NONSFSALE")))
                giftShortfall = true;
        } else {
            unpaid = 0;
        }
        window.setUnpaidBalance(unpaid);
        authCode = read("R_AuthCode");
        refNo = read("R_RefNo");

        if (unpaid == 0) {
            // The amount asked in this pass is covered, so there is no rest left that would call
            // for a reversal after the loop.
            partialOpen = false;
            const bool approved = read("R_CmdStatus").toUpper().contains(QLatin1String("APPROVED"));
            // Issue and reload kinds match neither branch and keep the word the card-control
            // window left in DialogText.
            if (approved &&
                (kind == QLatin1String("GIFTREDEEM") || kind == QLatin1String("SALE"))) {
                DialogText = QStringLiteral("APPROVED");
                SETCARDTYPE(window);
            } else if (approved && kind.toUpper().contains(QLatin1String("RETURN"))) {
                MSG(QStringLiteral("CREDIT TO CLIENT'S CARD SUCCESSFULY COMPLETED."),
                    QStringLiteral("CLIENT CREDIT"));
                DialogText = QStringLiteral("APPROVED");
                SETCARDTYPE(window);
            }
            break;
        }

        if (giftShortfall) {
            window.setSecondAmount(amount(unpaid));
            window.setSecondMethod(QStringLiteral("CASH"));
            window.focusSecondMethod();
            DialogAmount = 0;
            DialogText.clear();
            balancePole(window, unpaid);
            balanceMessage(window, unpaid);
            splitWindow(window, unpaid);
            // No amount chosen: the gift charge is recorded and marked open, and the check after
            // the loop reverses it.
            if (DialogAmount == 0) {
                open.take(window);
                partialOpen = true;
                break;
            }
            if (DialogText.isEmpty())
                break;
            // Both answers are copied because the dialog globals are cleared before the values are
            // needed again for the next pass.
            const double entered = DialogAmount;
            const QString method = DialogText;
            window.setSecondAmount(amount(entered));
            DialogAmount = 0;
            window.setSecondMethod(method);
            DialogText.clear();
            window.recalculate();
            SETCARDTYPE(window);
            refNo = read("R_RefNo");
            // From here the run counts as a sale, so the approval of a second card passes the test
            // for "SALE" above.
            kind = QStringLiteral("SALE");
            if (occursIn(method, "DEBIT,JCB,AMEX,VISA,MASTERCARD,VISA/MASTER,DINER'S CLB,DINER'S "
                                 "CRD,DISCOVER,GIFT CARD")) {
                // Recorded before the codes below are written; afterwards the table would describe
                // the second card and the reversal would address the wrong charge.
                open.take(window);
                const QString upper = method.trimmed().toUpper();
                if (upper == QLatin1String("GIFT CARD")) {
                    write("TranType", QStringLiteral("PrePaid"));
                    write("TranCode", QStringLiteral("NoNSFSale"));
                } else {
                    write("TranType", upper == QLatin1String("DEBIT") ? QStringLiteral("Debit")
                                                                      : QStringLiteral("Credit"));
                    write("TranCode", QStringLiteral("EMVSale"));
                }
                secondAmount = entered;
                SplitTender = method;
                partialOpen = true;
                ++retries;
                // One further pass is allowed here. If a second gift card falls short too, the
                // count reaches 2, the loop ends with the charge still open, and the first charge
                // is reversed below.
                if (retries < 2) {
                    codesChosen = true;
                    again = true;
                }
            }
            // With a method that is not in the list, such as cash, the flag is still false and the
            // loop ends; the second boxes already hold the cashier's choice.
            continue;
        }

        // A shortfall without this word in the reply is not treated as a partial approval: the
        // loop ends with the reply's outcome and no split window.
        if (!read("R_TextResponse").toUpper().contains(QLatin1String("PARTIAL")))
            break;

        // A card approved for less than asked.
        EMVMERCRECEIPT();
        // For a SaleTotal of 50 and 20 unpaid, the first box shows the 30 the card has paid.
        window.setFirstAmount(amount(SaleTotal - unpaid));
        window.setSecondAmount(amount(unpaid));
        window.setFirstMethod(read("R_CardType"));
        window.setSecondMethod(QStringLiteral("CASH"));
        window.focusSecondMethod();
        // The message is shown for the first shortfall of a run; later ones show only on the
        // customer display.
        if (retries == 0)
            balanceMessage(window, unpaid);
        ++retries;
        balancePole(window, unpaid);
        DialogAmount = 0;
        DialogText.clear();
        splitWindow(window, unpaid);
        // Half a cent of tolerance absorbs rounding in the entered amount: 19.99 against 20.00 is
        // still too little, 19.9999 is enough.
        if (DialogAmount + 0.005 >= unpaid && !DialogText.isEmpty()) {
            if (occursIn(DialogText,
                         "JCB,AMEX,VISA,MASTERCARD,VISA/MASTER,DINER'S CLB,DINER'S CRD,DISCOVER")) {
                // Taken now, while the table still holds this charge's reply; the next pass
                // overwrites it.
                open.take(window);
                secondAmount = DialogAmount;
                SplitTender = DialogText;
                partialOpen = true;
                again = true;
                continue;
            }
            window.setSecondAmount(amount(DialogAmount));
            DialogAmount = 0;
            window.setSecondMethod(DialogText);
            DialogText = QStringLiteral("APPROVED");
            break;
        }
        // Too little was entered, so the charge just made is reversed at once. On a first pass no
        // earlier charge is open and the check after the loop does nothing; after an earlier
        // partial approval that check goes on to reverse the recorded one.
        MSG(QStringLiteral("THE PARTIAL PAYMENT ALREADY CHARGED TO THE CLIENT'S CARD WILL NOW BE "
                           "REVERSED. "),
            QStringLiteral("REVERSING PARTIAL APPROVAL"));
        window.setSecondAmount(QStringLiteral("0.00"));
        window.setSecondMethod(QString());
        VOIDMERCURY(window);
        EMVMERCRECEIPT();
        break;
    }

    // Catches a second card that was cancelled, declined or left unanswered: the sale is not paid
    // in full, so the first card must not stay charged.
    if (partialOpen && !DialogText.toUpper().contains(QLatin1String("APPROVED"))) {
        MSG(QStringLiteral("CANCELING PARTIAL PAYMENT BECAUSE THE REMAINING AMOUNT WAS NOT "
                           "PAID.") +
                kCr + kCr +
                QStringLiteral("THE AMOUNT ALREADY CHARGED TO THE CLIENT'S CARD WILL NOW BE "
                               "REVERSED. "),
            QStringLiteral("REVERSE PARTIAL APPROVAL"));
        // The reversal addresses the partial charge, not a later reply.
        open.restore(window);
        window.setSecondAmount(QStringLiteral("0.00"));
        window.setSecondMethod(QString());
        VOIDMERCURY(window);
        EMVMERCRECEIPT();
    }
    // A reversal ends with DialogText empty, so the sale is not completed after one.
    if (DialogText.toUpper().contains(QLatin1String("APPROVED")) && AutoPrintSlip)
        window.complete();
    return authCode;
}

// Reverses the charge whose codes and approved amount are current, asking after each failure
// whether to try again. Whatever the outcome, the payment window then goes back to the default
// method and the full amount.
void VOIDMERCURY(CardPaymentWindow &window)
{
    // The void's code is chosen once from the charge: a repeat sends the
    // same void again.
    const bool gift = read("TranCode").trimmed().toUpper() == QLatin1String("NONSFSALE");
    for (;;) {
        DialogText.clear();
        SaleTender = window.firstMethod();
        SplitTender = window.secondMethod();
        window.poleDisplay(
            pole(QStringLiteral("VOIDING CHARGE FOR") + kCrLf + QStringLiteral("PARTIAL PAYMENT")));
        if (NUMERIC(window.approvedAmount()) != 0) {
            if (gift) {
                // A gift sale is voided with its own code and as a prepaid transaction; other
                // cards are voided by record number and keep their TranType.
                write("TranCode", QStringLiteral("VoidSale"));
                write("TranType", QStringLiteral("PrePaid"));
            } else {
                write("TranCode", QStringLiteral("VoidSaleByRecordNo"));
            }
            controls::openWindow(QStringLiteral("MERCURYCARD"), window.widget());
            if (CardOutcome.toUpper() == QLatin1String("APPROVED")) {
                DialogText = QStringLiteral("APPROVED");
                // The reversed charge's reply codes are blanked so that they do not stay in the
                // table as if the charge still stood.
                for (const char *name :
                     {"R_AuthCode", "R_AcqRefData", "R_RecordNo", "R_ProcessData", "R_RefNo"})
                    write(name, QString());
                // The reversed card no longer pays for the sale: the void
                // of the sale on screen would otherwise say its card stays
                // charged.
                CardApproved = false;
            } else {
                DialogText = QStringLiteral("DECLINE");
            }
        }
        window.focusFirstAmount();
        if (DialogText.toUpper().contains(QLatin1String("APPROVED")))
            break;
        if (!MSG_YN(QStringLiteral("THE CHARGE REVERSAL WAS NOT SUCCESSFUL. DO YOU WANT TO TRY "
                                   "AGAIN?") +
                        kCr + kCr + QStringLiteral("(Y OR N)"),
                    QStringLiteral("VOID TRANSACTION FAILED")))
            break;
    }
    window.setFirstMethod(DefaultTender);
    // The window's own total text is preferred when that field exists; otherwise SaleTotal is
    // formatted here.
    QString toPay = amount(SaleTotal);
    if (window.widget())
        if (auto *total = window.widget()->findChild<QLineEdit *>(QStringLiteral("TOTALSTOTAL")))
            toPay = total->text();
    window.setFirstAmount(toPay);
    SaleTender = DefaultTender;
    window.poleDisplay(
        pole(QStringLiteral("TOTAL  ") + amount(SaleTotal) + kCrLf + SaleTender.toUpper()));
    // The void's own "APPROVED" must not reach MERCURYPAY, which would take it for a paid sale and
    // could complete it.
    DialogText.clear();
}

// Makes the card windows known by name. The two payment entries run their whole exchange inside
// the opening call and return no window; callers find the result in the globals.
void registerDatacapWindows()
{
    registerMercuryCardWindow();
    controls::registerWindowWith<QString>(QStringLiteral("MERCURYPAY"),
                                          [](QWidget *owner, const QString &kind) -> QWidget * {
                                              // Without an owner there is no payment window to
                                              // work on, so nothing is charged.
                                              if (owner) {
                                                  auto window = paymentWindowOf(owner);
                                                  MERCURYPAY(*window, kind);
                                              }
                                              return nullptr;
                                          });
    controls::registerWindowWith<QStringList>(
        QStringLiteral("MERCGIFT"), [](QWidget *owner, const QStringList &command) -> QWidget * {
            // A list without a second entry yields an empty amount, which MERCGIFT takes as "0".
            MERCGIFT(owner, command.value(0), command.value(1));
            return nullptr;
        });
}
