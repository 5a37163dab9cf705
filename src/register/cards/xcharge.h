#pragma once
// The X-Charge card path: the payment window charges a card through the
// outside X-Charge program. For each charge it deletes the old result file,
// starts the program (register/cards/cardlog.h) with one argument per switch,
// waits for it, reads the XML result file "XCResult.txt" it leaves in the
// settings folder, logs it in the card log and applies it to the window: the
// card name becomes the method of payment, the approved amount and the
// card's transaction id are kept, and a partial approval is completed
// through the split-tender window or reversed.
//
// The switch lists and the reading of a result are plain functions; the
// charge and its reversal work on the payment window through
// CardPaymentWindow, which the payment window provides (or
// paymentWindowOf() gives for any window with the payment window's named
// controls).
//
// Secrets and card numbers: the card program's password ([POS] "Debit ID",
// stored sealed) is unsealed only to build the switches; the note of a
// partial approval ("Partial_TX.txt") never carries "/USERID:" or
// "/PASSWORD:"; account numbers are kept and logged masked.
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

// What the card path needs of the payment window: its amount and method
// boxes, copies box, focus, buttons, recomputation, completion, the
// customer display, the split-tender window and the card-transaction state
// that lives as long as the window.
class CardPaymentWindow
{
  public:
    virtual ~CardPaymentWindow() = default;
    virtual QWidget *widget() = 0;
    virtual QString firstAmount() = 0; // TOTALSTENDERED
    virtual void setFirstAmount(const QString &text) = 0;
    virtual QString secondAmount() = 0; // TOTALS2TENDERED
    virtual void setSecondAmount(const QString &text) = 0;
    virtual QString firstMethod() = 0; // TOTALSMOPCOMBOBOX
    virtual void setFirstMethod(const QString &text) = 0;
    virtual QString secondMethod() = 0; // TOTALSMOP2COMBOBOX
    virtual void setSecondMethod(const QString &text) = 0;
    virtual void setCopies(const QString &text) = 0; // TOTALSCOPIESCOMBOBOX
    virtual void focusFirstAmount() = 0;
    virtual void focusSecondMethod() = 0;
    virtual void buttonsOff() = 0;                     // BUTTONSOFF
    virtual void buttonsOn() = 0;                      // BUTTONSON
    virtual void recalculate() = 0;                    // CALCBUTTON
    virtual void complete() = 0;                       // TOTALSOKBUTTON, as if PRINT were pressed
    virtual void poleDisplay(const QString &text) = 0; // the register's customer display
    // The split-tender window for the amount, modal; it leaves the second
    // amount in DialogAmount and the method in DialogText.
    virtual void openSplitWindow(double amount) = 0;

    // The card-transaction state of the window.
    virtual QString transactionId() = 0; // SXCTRANSACTIONID
    virtual void setTransactionId(const QString &id) = 0;
    virtual QString approvedAmount() = 0; // SAPPROVEDAMT
    virtual void setApprovedAmount(const QString &amount) = 0;
    virtual QString invoiceNumber() = 0; // SINVNO
    virtual void setInvoiceNumber(const QString &number) = 0;
    virtual double unpaidBalance() = 0; // NNSF
    virtual void setUnpaidBalance(double amount) = 0;
};

// A CardPaymentWindow over any window that has the payment window's
// controls under their names (TOTALSTENDERED, TOTALSMOPCOMBOBOX, ...) and
// its operations as invokable methods (BUTTONSOFF, BUTTONSON, CALCBUTTON,
// TOTALSOKBUTTON); the card-transaction state is kept on the window itself,
// so it lives as long as the window. The customer display is the register
// window's when the window's owner is one.
std::unique_ptr<CardPaymentWindow> paymentWindowOf(QWidget *window);

// The files of the path, in the settings folder.
QString xchargeResultPath();  // "XCResult.txt"
QString partialChargesPath(); // "Partial_TX.txt"

// The card lists of the one-card rule and of the second-method test.
inline constexpr const char *kFirstCardNames =
    "DEBIT CARD,GIFT CARD,JCB,AMEX,VISA,MASTERCARD,VISA/MASTER,DINER'S CLB,DINER'S CRD,DISCOVER";
inline constexpr const char *kSecondCardNames = "DEBIT CARD,GIFT CARD,JCB,AMEX,VISA,MASTERCARD,"
                                                "VISA/MASTER,DINER'S CLUB,DINER'S CARD,DISCOVER";
inline constexpr const char *kSplitCardNames =
    "GIFT CARD,DEBIT CARD,JCB,AMEX,VISA,MASTERCARD,VISA/MASTER,DINER'S CLB,DINER'S CRD,DISCOVER";
// True when the trimmed upper-case name occurs in the list text. An empty
// name is no card: an empty box names no method, so a card beside it is the
// sale's only card and a second amount without a method is never charged.
bool isCardName(const QString &name, const char *list);

// What the switches carry besides the transaction.
struct XChargeLogin {
    QString merchantId; // [POS] "Merchant ID"
    QString password;   // [POS] "Debit ID", unsealed
};
// The login of the station settings (the password unsealed from its
// protected form).
XChargeLogin xchargeLogin();

// The switches of a charge, in order, one per argument ("/AMOUNT:12.50",
// ...); "/RESULTFILE:" carries the result path in double quotes, as the
// command line writes it. "/USERID:" and "/PASSWORD:" only when both the
// merchant id and the password are set.
QStringList xchargeChargeSwitches(const QString &type, const QString &amountText,
                                  const XChargeLogin &login, const QString &clerk,
                                  const QString &receipt, const QString &resultPath);
// The switches of the reversal of a charge (values as stored, untrimmed).
QStringList xchargeVoidSwitches(const QString &type, const QString &transactionId,
                                const QString &approvedAmount, const XChargeLogin &login,
                                const QString &clerk, const QString &receipt,
                                const QString &resultPath);
// The gift-card balance inquiry, and the gift-card operations that carry an
// amount: the issue ("GIFTISSUE") and the reload ("GIFTRETURN", which adds
// the amount to a card in use).
QStringList giftBalanceSwitches(const XChargeLogin &login, const QString &clerk,
                                const QString &resultPath);
QStringList giftAmountSwitches(const QString &type, const QString &amountText,
                               const XChargeLogin &login, const QString &clerk,
                               const QString &resultPath);

// The command line (the switches separated by single blanks) without
// "/USERID:" and "/PASSWORD:", for the notes the path keeps.
QString xchargeLoggedCommandLine(const QStringList &switches);
// The arguments the program is started with: one per switch, the quotes
// around a quoted value taken off (they only quote it on a command line).
QStringList xchargeArguments(const QStringList &switches);

// The tags of a result text the path reads.
struct XChargeResult {
    bool approved = false;  // RESULT, trimmed, is exactly "SUCCESS"
    QString account;        // ACCOUNT
    QString transactionId;  // XCTransactionID
    QString approvedAmount; // APPROVEDAMOUNT
    QString type;           // TYPE
    QString accountType;    // ACCOUNTTYPE
};
XChargeResult readXChargeResult(const QString &text);
// The method of payment of an approved result: "Debit Card", "Gift Card",
// "Amex", or the card brand in proper case ("VISA" gives "Visa").
QString xchargeCardName(const XChargeResult &result);
// The result text with the account numbers in it masked.
QString maskedResultText(const QString &text);
// At most the first 5000 bytes of the result file, trimmed; empty when it
// cannot be read.
QString readResultFile(const QString &path);
// An amount as the path writes it: two decimals, no blanks.
QString xchargeAmountText(double amount);

// Charges one card for the payment window with the transaction type
// ("PURCHASE", "RETURN", "DEBITPURCHASE", "DEBITRETURN", "GIFTREDEEM",
// "GIFTRETURN"). DialogText is empty when it returns.
void XCHARGE(CardPaymentWindow &window, const QString &type);
// Reverses the charge recorded in the window's transaction id for its
// approved amount, asking again until it is approved or the cashier stops.
void VOIDXCHARGE(CardPaymentWindow &window, const QString &type);

// The card paths as windows of the registry: "XCHARGE", opened with the
// transaction word by the payment window that owns it, charges through
// XCHARGE on that window and shows no window of its own.
void registerCardWindows();
