/*
 * Charges and voids cards through an external card program: switches go out on its command line,
 * and the answer comes back as XML text in a result file. XCHARGE takes the amount from the
 * payment window, runs the program, reads the file and settles a partial approval, calling
 * VOIDXCHARGE when the cashier gives it up. The two share the transaction id and approved amount
 * through the payment window, and DialogText, CardApproved and SaleTender as program-wide values.
 * An old result file has to go before a run, because a file found afterwards is taken as the
 * program's answer.
 */
#include "register/cards/xcharge.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include "common/carddata.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/secretsettings.h"
#include "common/text.h"
#include "common/xmlparse.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "register/cards/cardlog.h"
#include "register/cards/cardsplit.h"
#include "register/sale/pos.h"
#include "tables/salevalues.h"
#include "xbase/codepage.h"

namespace
{

const QString kEol = QStringLiteral("\r\n");
// Upper limit in bytes for reading a result file; what lies beyond it is neither parsed nor
// logged.
constexpr qint64 kResultLimit = 5000;

// A [POS] value of the station settings.
QString setting(const char *key)
{
    return SettingsIni ? SettingsIni->GETSTRING(QStringLiteral("POS"), QString::fromLatin1(key))
                       : QString();
}

bool loginGiven(const XChargeLogin &login)
{
    // Both parts are needed: a merchant id without its password counts as no login, and then no
    // login switch is sent at all.
    return !login.merchantId.isEmpty() && !login.password.isEmpty();
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QStringList loginSwitches(const XChargeLogin &login, bool trimmed)
{
    if (!loginGiven(login))
        return {};
    // isLoginSwitch knows these two prefixes and keeps them out of the note of partial charges; a
    // renamed or added login switch must be changed there too, or the password ends up in that
    // file.
    return {QStringLiteral("/USERID:") + (trimmed ? login.merchantId.trimmed() : login.merchantId),
            QStringLiteral("/PASSWORD:") + (trimmed ? login.password.trimmed() : login.password)};
}

bool isLoginSwitch(const QString &sw)
{
    return sw.startsWith(QLatin1String("/USERID:")) || sw.startsWith(QLatin1String("/PASSWORD:"));
}

// A Canadian pin pad's debit transaction: the paper is cut after the
// program, and the window neither takes the focus nor completes by itself.
bool canadianDebit(const QString &type)
{
    return PinPadType.startsWith(QLatin1String("CANADA")) && type.contains(QLatin1String("DEBIT"));
}

// Deletes a result file left over; false when the cashier does not go on
// after it could not be deleted.
bool removeOldResult()
{
    // A leftover file would be read as the answer to the next run, so it goes first. No file and a
    // successful delete both let the run go on without a question.
    QFile old(platform::resolvePath(xchargeResultPath()));
    if (!old.exists() || old.remove())
        return true;
    return MSG_YN(
        old.errorString() + kEol + kEol +
            QStringLiteral(R"(Could not delete the old copy of C:\POS_Settings\XCResult.txt)") +
            kEol + kEol + QStringLiteral("Do you want to proceed anyway?"),
        QStringLiteral("FILE ERROR"));
}

void resultMissing()
{
    MSG_STOP(QStringLiteral(R"(CANNOT FIND C:\POS_SETTINGS\XCRESULTS.TXT.)"),
             QStringLiteral("FILE ERROR"));
}

bool runCardProgram(CardPaymentWindow &window, const QStringList &switches)
{
    return CARDPROGRAM(window.widget(), setting("ICVerify Path"), xchargeArguments(switches),
                       SettingsFolder);
}

// --- the payment window by its named controls ---

class NamedPaymentWindow : public CardPaymentWindow
{
  public:
    explicit NamedPaymentWindow(QWidget *window) : window_(window) {}

    QWidget *widget() override { return window_; }
    QString firstAmount() override { return edit("TOTALSTENDERED"); }
    void setFirstAmount(const QString &text) override { setEdit("TOTALSTENDERED", text); }
    QString secondAmount() override { return edit("TOTALS2TENDERED"); }
    void setSecondAmount(const QString &text) override { setEdit("TOTALS2TENDERED", text); }
    QString firstMethod() override { return box("TOTALSMOPCOMBOBOX"); }
    void setFirstMethod(const QString &text) override { setBox("TOTALSMOPCOMBOBOX", text); }
    QString secondMethod() override { return box("TOTALSMOP2COMBOBOX"); }
    void setSecondMethod(const QString &text) override { setBox("TOTALSMOP2COMBOBOX", text); }
    void setCopies(const QString &text) override { setBox("TOTALSCOPIESCOMBOBOX", text); }
    void focusFirstAmount() override { focus("TOTALSTENDERED"); }
    void focusSecondMethod() override { focus("TOTALSMOP2COMBOBOX"); }
    void buttonsOff() override { invoke("BUTTONSOFF"); }
    void buttonsOn() override { invoke("BUTTONSON"); }
    void recalculate() override { invoke("CALCBUTTON"); }
    void complete() override { invoke("TOTALSOKBUTTON"); }
    void poleDisplay(const QString &text) override
    {
        for (QWidget *w = window_ ? window_->parentWidget() : nullptr; w; w = w->parentWidget())
            if (auto *pos = qobject_cast<POS *>(w)) {
                pos->POLEDISPLAY(text);
                return;
            }
    }
    void openSplitWindow(double amount) override
    {
        if (controls::windowAvailable(QStringLiteral("SPLITTENDERWIN"),
                                      QStringLiteral("Split tender")))
            controls::openWindow(QStringLiteral("SPLITTENDERWIN"), window_,
                                 xchargeAmountText(amount));
    }

    // These values are properties of the payment window itself, so they outlive this short-lived
    // wrapper and VOIDXCHARGE finds what XCHARGE stored. One that was never set reads as an empty
    // string or 0. Unlike the named controls, they need a window that is not null.
    QString transactionId() override { return state("SXCTRANSACTIONID"); }
    void setTransactionId(const QString &id) override { setState("SXCTRANSACTIONID", id); }
    QString approvedAmount() override { return state("SAPPROVEDAMT"); }
    void setApprovedAmount(const QString &amount) override { setState("SAPPROVEDAMT", amount); }
    QString invoiceNumber() override { return state("SINVNO"); }
    void setInvoiceNumber(const QString &number) override { setState("SINVNO", number); }
    double unpaidBalance() override { return window_->property("NNSF").toDouble(); }
    void setUnpaidBalance(double amount) override { window_->setProperty("NNSF", amount); }

  private:
    template <class T> T *child(const char *name)
    {
        // findChild matches both name and type, so a control of another class counts as missing.
        // The accessors below then read an empty text and ignore writes.
        return window_ ? window_->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    QString edit(const char *name)
    {
        auto *e = child<QLineEdit>(name);
        return e ? e->text() : QString();
    }
    void setEdit(const char *name, const QString &text)
    {
        if (auto *e = child<QLineEdit>(name))
            e->setText(text);
    }
    QString box(const char *name)
    {
        auto *b = child<QComboBox>(name);
        return b ? b->currentText() : QString();
    }
    void setBox(const char *name, const QString &text)
    {
        auto *b = child<QComboBox>(name);
        if (!b)
            return;
        if (b->isEditable()) {
            b->setEditText(text);
            return;
        }
        // A fixed list cannot show a text it does not hold, so an unknown card name is added at
        // the end and chosen: in a list of four entries it gets index 4. The match minds case, so
        // Amex does not settle on an entry AMEX.
        int at = b->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at < 0) {
            b->addItem(text);
            at = b->count() - 1;
        }
        b->setCurrentIndex(at);
    }
    void focus(const char *name)
    {
        if (auto *w = child<QWidget>(name))
            w->setFocus();
    }
    void invoke(const char *operation)
    {
        // The operation is found by its name at run time and must be a slot or an invokable
        // method. The direct call has finished when this returns, so values it recalculates can be
        // read at once.
        if (window_)
            QMetaObject::invokeMethod(window_, operation, Qt::DirectConnection);
    }
    QString state(const char *name) { return window_->property(name).toString(); }
    void setState(const char *name, const QString &value) { window_->setProperty(name, value); }

    QWidget *window_;
};

} // namespace

std::unique_ptr<CardPaymentWindow> paymentWindowOf(QWidget *window)
{
    return std::make_unique<NamedPaymentWindow>(window);
}

// The card program's files are in the station's settings folder, which a
// Windows station keeps at its fixed place on drive C. The messages about
// the result file name it at that fixed place (C:\POS_Settings\), whatever
// folder this station keeps.
QString xchargeResultPath()
{
    // SettingsFolder must end with a separator, since the file name is simply appended. The native
    // separators are for the card program, which gets this path in its switches; the code here
    // that opens the file goes through resolvePath.
    return QDir::toNativeSeparators(SettingsFolder + QStringLiteral("XCResult.txt"));
}

// Beside the result file in the settings folder, as "C:\POS_Settings\Partial_TX.txt"
// lies beside it on a Windows station.
QString partialChargesPath()
{
    return SettingsFolder + QStringLiteral("Partial_TX.txt");
}

bool isCardName(const QString &name, const char *list)
{
    // The name is looked for as a part of the list's text, so the list must be in capitals, and a
    // shortened name matches too: VIS is found in VISA. The empty check is needed because every
    // text contains the empty one.
    const QString card = name.trimmed().toUpper();
    return !card.isEmpty() && QString::fromLatin1(list).contains(card);
}

XChargeLogin xchargeLogin()
{
    if (!SettingsIni)
        return {};
    return {setting("Merchant ID"),
            readSecret(*SettingsIni, QStringLiteral("POS"), QStringLiteral("Debit ID"))};
}

QStringList xchargeChargeSwitches(const QString &type, const QString &amountText,
                                  const XChargeLogin &login, const QString &clerk,
                                  const QString &receipt, const QString &resultPath)
{
    // The type, amount, clerk and receipt each have a lock switch right after them. All four are
    // trimmed here, unlike in the void, which sends its texts as they are.
    QStringList s{QStringLiteral("/TRANSACTIONTYPE:") + type.trimmed(),
                  QStringLiteral("/LOCKTRANTYPE"),
                  QStringLiteral("/AMOUNT:") + amountText.trimmed(), QStringLiteral("/LOCKAMOUNT"),
                  QStringLiteral("/SMARTAUTOPROCESS")};
    s << loginSwitches(login, true);
    s << QStringLiteral("/CLERK:") + clerk.trimmed() << QStringLiteral("/LOCKCLERK")
      << QStringLiteral("/RECEIPT:") + receipt.trimmed() << QStringLiteral("/LOCKRECEIPT")
      << QStringLiteral("/RESULTFILE:") + quoted(resultPath) << QStringLiteral("/XMLRESULTFILE")
      << QStringLiteral("/SMALLWINDOWNOCOLORS") << QStringLiteral("/STAYONTOP")
      << QStringLiteral("/AUTOCLOSE") << QStringLiteral("/XMLRESULTFILE")
      << QStringLiteral("/PARTIALAPPROVALSUPPORT:T") << QStringLiteral("/HIDEMAINMENU")
      << QStringLiteral("/HIDETOOLBAR") << QStringLiteral("/HIDERECEIPTFIELD")
      << QStringLiteral("/HIDECLERKFIELD");
    return s;
}

QStringList xchargeVoidSwitches(const QString &type, const QString &transactionId,
                                const QString &approvedAmount, const XChargeLogin &login,
                                const QString &clerk, const QString &receipt,
                                const QString &resultPath)
{
    // A debit charge is undone by a return, anything else by a void. The test minds case:
    // DEBITPURCHASE gives DEBITRETURN, PURCHASE gives VOID. The amount is the approved one, so a
    // charge of 25.10 approved for 20.00 is reversed for 20.00.
    QStringList s{type.contains(QLatin1String("DEBIT"))
                      ? QStringLiteral("/TRANSACTIONTYPE:DEBITRETURN")
                      : QStringLiteral("/TRANSACTIONTYPE:VOID"),
                  QStringLiteral("/XCTRANSACTIONID:") + transactionId,
                  QStringLiteral("/LOCKTRANTYPE"),
                  QStringLiteral("/AMOUNT:") + approvedAmount,
                  QStringLiteral("/LOCKAMOUNT"),
                  QStringLiteral("/AUTOPROCESS")};
    s << loginSwitches(login, false);
    s << QStringLiteral("/CLERK:") + clerk << QStringLiteral("/LOCKCLERK")
      << QStringLiteral("/RECEIPT:") + receipt << QStringLiteral("/LOCKRECEIPT")
      << QStringLiteral("/RESULTFILE:") + quoted(resultPath) << QStringLiteral("/XMLRESULTFILE")
      << QStringLiteral("/SMALLWINDOWNOCOLORS") << QStringLiteral("/STAYONTOP")
      << QStringLiteral("/AUTOCLOSE") << QStringLiteral("/XMLRESULTFILE")
      << QStringLiteral("/HIDEMAINMENU") << QStringLiteral("/HIDETOOLBAR")
      << QStringLiteral("/HIDERECEIPTFIELD") << QStringLiteral("/HIDECLERKFIELD");
    return s;
}

namespace
{
// The gift-card switches from "/SMARTAUTOPROCESS" on.
QStringList giftTail(const XChargeLogin &login, const QString &clerk, const QString &resultPath)
{
    // The tail carries no receipt number and no amount; giftAmountSwitches puts the amount before
    // it.
    QStringList s{QStringLiteral("/SMARTAUTOPROCESS")};
    s << loginSwitches(login, false);
    s << QStringLiteral("/CLERK:") + clerk << QStringLiteral("/LOCKCLERK")
      << QStringLiteral("/RESULTFILE:") + quoted(resultPath)
      << QStringLiteral("/SMALLWINDOWNOCOLORS") << QStringLiteral("/STAYONTOP")
      << QStringLiteral("/AUTOCLOSE") << QStringLiteral("/XMLRESULTFILE");
    return s;
}
} // namespace

QStringList giftBalanceSwitches(const XChargeLogin &login, const QString &clerk,
                                const QString &resultPath)
{
    return QStringList{QStringLiteral("/TRANSACTIONTYPE:GIFTBALANCEINQUIRY"),
                       QStringLiteral("/LOCKTRANTYPE")} +
           giftTail(login, clerk, resultPath);
}

// The issue ("/TRANSACTIONTYPE:GIFTISSUE") and the reload
// ("/TRANSACTIONTYPE:GIFTRETURN"): the transaction type is the caller's.
QStringList giftAmountSwitches(const QString &type, const QString &amountText,
                               const XChargeLogin &login, const QString &clerk,
                               const QString &resultPath)
{
    return QStringList{QStringLiteral("/TRANSACTIONTYPE:") + type, QStringLiteral("/LOCKTRANTYPE"),
                       QStringLiteral("/AMOUNT:") + amountText.trimmed()} +
           giftTail(login, clerk, resultPath);
}

QString xchargeLoggedCommandLine(const QStringList &switches)
{
    QStringList kept;
    for (const QString &sw : switches)
        if (!isLoginSwitch(sw))
            kept << sw;
    return kept.join(QLatin1Char(' '));
}

QStringList xchargeArguments(const QStringList &switches)
{
    QStringList arguments;
    for (QString sw : switches) {
        // The first colon ends the switch name, so the colon of a drive letter stays in the value:
        // /RESULTFILE:"C:\a b.txt" becomes /RESULTFILE:C:\a b.txt. The size test asks for two
        // separate quotes after the colon; with a single one, the same character would count as
        // both opening and closing quote.
        const qsizetype colon = sw.indexOf(QLatin1Char(':'));
        if (colon >= 0 && sw.size() >= colon + 3 && sw.at(colon + 1) == u'"' && sw.endsWith(u'"'))
            sw = sw.left(colon + 1) + sw.mid(colon + 2, sw.size() - colon - 3);
        arguments << sw;
    }
    return arguments;
}

XChargeResult readXChargeResult(const QString &text)
{
    XChargeResult r;
    // Only the whole word approves: "UNSUCCESSFUL" holds "SUCCESS" too.
    r.approved = XML_PARSE(text, QStringLiteral("RESULT")).trimmed() == QLatin1String("SUCCESS");
    // The fields are filled for a refused charge as well, so callers look at approved before they
    // use them.
    r.account = XML_PARSE(text, QStringLiteral("ACCOUNT"));
    r.transactionId = XML_PARSE(text, QStringLiteral("XCTransactionID"));
    r.approvedAmount = XML_PARSE(text, QStringLiteral("APPROVEDAMOUNT"));
    r.type = XML_PARSE(text, QStringLiteral("TYPE"));
    r.accountType = XML_PARSE(text, QStringLiteral("ACCOUNTTYPE"));
    return r;
}

QString xchargeCardName(const XChargeResult &result)
{
    // The order matters: the transaction type wins over the account type, so a debit charge is a
    // Debit Card whatever account type is stated. XCHARGE later recognises a gift payment by the
    // words Gift Card in this name, so they must stay.
    if (result.type.contains(QLatin1String("DEBIT")))
        return QStringLiteral("Debit Card");
    if (result.type.contains(QLatin1String("GIFT")))
        return QStringLiteral("Gift Card");
    if (result.accountType.contains(QLatin1String("AMERICAN")))
        return QStringLiteral("Amex");
    return properCase(result.accountType);
}

QString maskedResultText(const QString &text)
{
    return maskCardElementsIn(text, QStringLiteral("ACCOUNT"));
}

QString readResultFile(const QString &path)
{
    QFile file(platform::resolvePath(path));
    // A file that cannot be opened gives the same empty text as an empty file. The bytes are taken
    // as Windows code page 1252 and converted before the blanks are trimmed.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kResultLimit);
    file.close();
    return trimBlanks(
        QString::fromStdString(xbase::cp1252ToUtf8(std::string_view(bytes.data(), bytes.size()))));
}

QString xchargeAmountText(double amount)
{
    // Two decimals with a point, whatever the station's locale: 5 gives 5.00 and 12.5 gives 12.50.
    // Switches, pole texts and the split window use this form.
    return QString::number(ROUND(amount, 2), 'f', 2);
}

// Works in four stages: read the amount, run the program, take over its answer, settle what is
// left to pay. DialogText holds the answer only while this runs and is empty again at the end, so
// a caller has to look at CardApproved, SaleTender and the window's values instead.
void XCHARGE(CardPaymentWindow &window, const QString &type)
{
    DialogText.clear();
    window.setTransactionId(QString());
    bool partialMessageShown = false;

    CardCharge charge;
    if (!readCardCharge(window, charge))
        return;
    if (!removeOldResult())
        return;

    const double amount = charge.amount;
    const bool cardIsSecond = charge.cardIsSecond;
    const QString amountText = xchargeAmountText(amount);
    // An invoice number already there is kept, so a reversal carries the same receipt number as
    // the charge it undoes.
    if (window.invoiceNumber().isEmpty())
        window.setInvoiceNumber(SaleTransactionNo);

    auto finish = [&window] {
        DialogText.clear();
        window.setUnpaidBalance(0);
    };
    if (amount == 0)
        return finish();

    window.setUnpaidBalance(0);
    const QStringList switches =
        xchargeChargeSwitches(type, amountText, xchargeLogin(), CurrentStaff,
                              window.invoiceNumber(), xchargeResultPath());
    const bool canadaDebit = canadianDebit(type);
    if (!runCardProgram(window, switches)) {
        if (canadaDebit)
            CUTTAPE();
        DialogText.clear();
        return;
    }
    if (canadaDebit)
        CUTTAPE();

    QString resultText;
    bool approvedNow = false;
    const QString resultPath = platform::resolvePath(xchargeResultPath());
    if (QFile::exists(resultPath)) {
        // The file is removed as soon as it is read, before the answer is judged, so the next run
        // starts without it. Only the masked text reaches the log.
        resultText = readResultFile(resultPath);
        QFile::remove(resultPath);
        LOGRESPONSE(maskedResultText(resultText));
        const XChargeResult result = readXChargeResult(resultText);
        if (result.approved) {
            approvedNow = true;
            CardApproved = true;
            // Kept for the receipt with only its last four digits, as every
            // card number the register keeps.
            SaleCardAccount = maskCardNumber(result.account);
            window.setTransactionId(result.transactionId);
            // An approval for 20.00 of 25.10 sets the tendered total to 20.00; an amount of zero
            // does not overwrite it.
            if (NUMERIC(result.approvedAmount) > 0)
                TotalTendered = NUMERIC(result.approvedAmount);
            window.poleDisplay(
                cardPoleText(QStringLiteral("APPROVED ") + xchargeAmountText(TotalTendered)));
            SaleTender = xchargeCardName(result);
            CUTTAPE();
            DialogText = QStringLiteral("APPROVED");
            // The card name replaces the method only on the side the card pays, so the other half
            // of a split payment keeps its own.
            if (cardIsSecond)
                window.setSecondMethod(SaleTender);
            else
                window.setFirstMethod(SaleTender);
            if (ExtraCopy) {
                SaleCopies = DefaultCopies + 1;
                window.setCopies(QString::number(SaleCopies));
            }
        } else {
            DialogText = QStringLiteral("DECLINED");
        }
    } else {
        resultMissing();
    }

    window.setUnpaidBalance(0);
    // A result that is no approval approves no amount, whatever it states:
    // the whole purchase is then left to pay, and nothing is reversed.
    window.setApprovedAmount(approvedNow ? XML_PARSE(resultText, QStringLiteral("APPROVEDAMOUNT"))
                                         : QStringLiteral("N/A"));
    // From here the window's approved amount drives the rest, and VOIDXCHARGE reads the same value
    // to know how much to reverse. Only the type PURCHASE can be left short; other types keep the
    // balance of 0 set above.
    const double approved = NUMERIC(window.approvedAmount());
    // The balance is money, to the cent: 25.10 less 20.00 unrounded is a
    // hair above the 5.10 the split window shows and the cashier pays.
    if (type.toUpper() == QLatin1String("PURCHASE") && approved < NUMERIC(amountText))
        window.setUnpaidBalance(ROUND(NUMERIC(amountText) - approved, 2));
    if (canadaDebit)
        return finish();

    bool cancelled = false;
    const double unpaid = window.unpaidBalance();
    if (unpaid > 0) {
        const CardShortfall shortfall = cardShortfall(window, unpaid, xchargeAmountText);
        // A gift card is settled in one call; any other tender goes through the loop, which can
        // end in a reversal.
        if (SaleTender.toUpper().contains(QLatin1String("GIFT CARD"))) {
            settleGiftCardShortfall(window, shortfall, xchargeAmountText);
        } else {
            // Repeats until the step is Paid or Cancelled; any other step asks again. The note is
            // written before each attempt, so there is a record while the payment is still open.
            // The partial-approval message is asked for only on the first pass.
            for (;;) {
                // The note never holds the card program's login (its
                // password would lie there in the clear) nor a whole card
                // number.
                STRING2FILE(maskCardNumbersIn(kEol + QString(25, u'-') + kEol +
                                              xchargeLoggedCommandLine(switches) + kEol + kEol +
                                              maskedResultText(resultText)),
                            partialChargesPath());
                const ShortfallStep step = settlePartialApproval(
                    window, shortfall, xchargeAmountText, amountText, !partialMessageShown);
                partialMessageShown = true;
                if (step == ShortfallStep::Paid)
                    break;
                if (step == ShortfallStep::Cancelled) {
                    // A successful reversal leaves its own APPROVED in DialogText, which the
                    // completion test below would take for a payment; the cancelled flag keeps the
                    // two apart.
                    VOIDXCHARGE(window, type);
                    cancelled = true;
                    break;
                }
            }
        }
    }

    window.focusFirstAmount();
    // A cancelled partial charge never completes the payment, whatever its
    // reversal answered.
    if (!cancelled && DialogText.contains(QLatin1String("APPROVED")) && AutoPrintSlip)
        window.complete();
    finish();
}

// Reverses the amount the window holds as approved, asking after a failed attempt whether to try
// again, and then goes back to the default tender. It relies on the transaction id and approved
// amount XCHARGE stored, so it must run before the next charge, which clears the id at its start.
void VOIDXCHARGE(CardPaymentWindow &window, const QString &type)
{
    for (;;) {
        DialogText.clear();
        SaleTender = window.firstMethod();
        SplitTender = window.secondMethod();
        if (!removeOldResult())
            return;
        const double amount = NUMERIC(window.approvedAmount());
        if (window.invoiceNumber().isEmpty())
            window.setInvoiceNumber(SaleTransactionNo);
        window.poleDisplay(cardPoleText(QStringLiteral("VOIDING CHARGE FOR") + kEol +
                                        QStringLiteral("PARTIAL PAYMENT")));
        // Nothing was approved, so the program is not run; the tender and the pole display are
        // still set back below.
        if (amount == 0)
            break;
        const QStringList switches = xchargeVoidSwitches(
            type, window.transactionId(), window.approvedAmount(), xchargeLogin(), CurrentStaff,
            window.invoiceNumber(), xchargeResultPath());
        if (!runCardProgram(window, switches)) {
            DialogText.clear();
            return;
        }
        const QString resultPath = platform::resolvePath(xchargeResultPath());
        if (QFile::exists(resultPath)) {
            // Only an approved reversal takes the payment back: after a decline CardApproved and
            // the stored account stay, since the card is still charged.
            if (readXChargeResult(readResultFile(resultPath)).approved) {
                DialogText = QStringLiteral("APPROVED");
                window.setUnpaidBalance(0);
                // The card no longer pays for the sale.
                CardApproved = false;
                SaleCardAccount.clear();
            } else {
                DialogText = QStringLiteral("DECLINED");
            }
        } else {
            resultMissing();
        }
        window.focusFirstAmount();
        // DialogText was emptied at the top of the pass, so APPROVED can only come from this
        // attempt; a missing result file leaves it empty and leads to the question.
        if (DialogText.contains(QLatin1String("APPROVED")))
            break;
        if (!MSG_YN(QStringLiteral("THE CHARGE REVERSAL WAS NOT SUCCESSFUL. DO YOU WANT TO TRY "
                                   "AGAIN?\r\r(Y OR N)"),
                    QStringLiteral("VOID TRANSACTION FAILED")))
            break;
    }
    CUTTAPE();
    window.setFirstMethod(DefaultTender);
    SaleTender = DefaultTender;
    window.poleDisplay(cardPoleText(QStringLiteral("TOTAL  ") + xchargeAmountText(SaleTotal) +
                                    kEol + SaleTender.toUpper()));
}

void registerCardWindows()
{
    controls::registerWindowWith<QString>(QStringLiteral("XCHARGE"),
                                          [](QWidget *owner, const QString &type) -> QWidget * {
                                              // The work is done while the window is being opened:
                                              // XCHARGE runs to its end over the owner, and the
                                              // null result means that no window stays. Without an
                                              // owner nothing runs, since the payment's controls
                                              // and values live on it.
                                              if (owner) {
                                                  auto window = paymentWindowOf(owner);
                                                  XCHARGE(*window, type);
                                              }
                                              return nullptr;
                                          });
}
