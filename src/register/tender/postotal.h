#pragma once
// The payment window POSTOTAL: the payment of the sale on the register's
// screen. The register's payment command opens it modally over the register
// window with the sale's cash-discount amount; the cashier picks the method
// of payment, keys in the amount tendered (quick-cash keys, number pad), a
// second method and amount (split payment), a foreign currency and the
// number of copies, and closes it with PRINT, Cancel, Preview, Save without
// printing or e-mail. The window leaves its result in OutputChoice (0 back
// to the sale, 1 print, 2 preview, 3 e-mail the document, 5 save without
// printing) and the payment in the sale payment values (tables/salevalues.h);
// the payment command acts on them after the window has closed.
//
// The window is built from the dialog resource "POSTOTAL"; every push button
// calls the operation of its own name. The arithmetic of the operations is
// in tables/tender.h. The card buttons hand the transaction to the card path
// chosen in the settings, each a window of its own opened by name with the
// transaction word ("XCHARGE", "MERCURYPAY", "TRANSNET"), owned by this
// window so that it can work on it.
#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class POS;
enum class CardButton;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class POSTOTAL : public QDialog
{
    Q_OBJECT
  public:
    // Builds the window over the register `owner` (may be null in a test of
    // the window alone) and fills it (POSTINIT).
    POSTOTAL(POS *owner, double cashDiscount);
    ~POSTOTAL() override;

    // --- the controls ---
    QLineEdit *OTOTALSTENDERED = nullptr;
    QPushButton *OTOTALSOKBUTTON = nullptr;
    QPushButton *OMOPSELECTDN = nullptr;
    QPushButton *OSPLITBUTTON = nullptr;
    QPushButton *OG_CARD = nullptr;
    QPushButton *OD_CARD = nullptr;
    QPushButton *OC_CARD = nullptr;
    QPushButton *OHB_SALETOTALS = nullptr;
    QPushButton *OTOTALSCANCELBUTTON = nullptr;
    QPushButton *OTOTALSMOREBUTTON = nullptr;
    QPushButton *OPOSNUMPAD = nullptr;
    QLineEdit *OTOTALS2TENDERED = nullptr;
    QComboBox *OTOTALSMOP2COMBOBOX = nullptr;
    QComboBox *OCURRENCYCOMBOBOX = nullptr;
    QComboBox *OTOTALSCOPIESCOMBOBOX = nullptr;
    QPushButton *OCLEARBUTTON = nullptr;
    QComboBox *OTOTALSMOPCOMBOBOX = nullptr;
    QLineEdit *OTOTALSTOTAL = nullptr;
    // The quick-cash keys, in id order.
    QList<QPushButton *> quickCashKeys;

    // --- the card-transaction state of the card paths ---
    QString SINVNO;
    QString SAPPROVEDAMT;
    QString SXCTRANSACTIONID;
    double NNSF = 0;
    bool LVERIFYMOP2 = false;

    // --- control values: one reader and one writer per data control ---
    QString TOTALSTENDERED() const;
    void TOTALSTENDERED(const QString &value);
    QString TOTALS2TENDERED() const;
    void TOTALS2TENDERED(const QString &value);
    QString TOTALSTOTAL() const;
    void TOTALSTOTAL(const QString &value);
    QString TOTALSMOPCOMBOBOX() const;
    void TOTALSMOPCOMBOBOX(const QString &value);
    QString TOTALSMOP2COMBOBOX() const;
    void TOTALSMOP2COMBOBOX(const QString &value);
    QString CURRENCYCOMBOBOX() const;
    void CURRENCYCOMBOBOX(const QString &value);
    QString TOTALSCOPIESCOMBOBOX() const;
    void TOTALSCOPIESCOMBOBOX(const QString &value);

    // The copies box's list.
    static QStringList NUMCOPIES();

    // True when the tender check lets the window close (OutputChoice 1, or
    // 0 after a currency error); false when it stays open.
    bool DOMATH();
    // Applies the currency box to the amounts; false when the currency
    // cannot be applied.
    Q_INVOKABLE bool CALCBUTTON();
    // Steps a method box: 1 second method back, 2 forward, 3 first method
    // back, 4 forward.
    void MOPADVANCE(int direction);

    // The window's close, whatever the result: the register's buttons come
    // back and the cash discount is off again.
    void done(int result) override;

  public slots:
    void POSTINIT(double cashDiscount = 0);
    void TOTALSOKBUTTON();
    void TOTALSCANCELBUTTON();
    void TOTALSPREVIEWBUTTON();
    void SAVENOPRINT();
    void MOPSELECTDN();
    void MOPSELECTUP();
    void AMTSELECT();
    void SPLITAMTSELECT();
    void ENTER_AMOUNT();
    void ENTER_SPLITAMOUNT();
    void LISTBOXSELECT();
    void CURRENCYSELECT();
    void COPIESSELECT();
    void BUTTONSOFF();
    void BUTTONSON();
    void HB_SALETOTALS();

    // Quick cash, Clear / cash discount and the number pad.
    void ONE();
    void TWO();
    void FIVE();
    void TEN();
    void TWENTY();
    void FIFTY();
    void HUNDRED();
    void ONECENT();
    void FIVECENT();
    void TENCENT();
    void TENTYFIVECENT();
    void FIFTYCENT();
    void CLEARBUTTON();
    void POSNUMPAD();

    // The more-options pad, the split payment and the e-mail of the sale.
    void TOTALSMOREBUTTON();
    void SPLITBUTTON();
    void EMAILINVOICE();

    // The card buttons and the card paths they lead to.
    void C_CARD();
    void D_CARD();
    void G_CARD();
    void XCHARGE(const QString &transaction);
    void MERCURYPAY(const QString &transaction);
    void TRANSNET(const QString &transaction);
    // Creates the named mutex `name`, held by this process until it ends;
    // true when one of that name already existed (platform/singleinstance.h).
    bool ALREADYEXISTS(const QString &name);

  public:
    // The largest the window is laid out, so that it fits a 1024 x 768
    // screen with its frame.
    static constexpr QSize kLargestSize{990, 700};

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // The control that had the focus when the buttons were switched off.
    QPointer<QWidget> focusBeforeOff_;
    void PREINIT();
    void buildControls();
    // The change step of DOMATH; false when the cashier cancels the change
    // box.
    bool changeStep();
    // The split amount without a second method: says so; true when refused.
    bool missingSplitMethod();
    void quickCash(double step);
    void selectAmount(QLineEdit *field, int length);
    void poleDisplay(const QString &text);
    void setRegisterCaption(const QString &caption);
    // Opens one card path's window by name with the transaction word.
    void cardPath(const QString &path, const QString &transaction);
    void cardButton(CardButton button);

    POS *owner_ = nullptr;
    QGroupBox *groupPrimary_ = nullptr;
    double typedAmount_ = 0;
    bool closing_ = false;
};

// The register folder's tender windows: the payment window, the split
// payment, the more-options pad and the e-mail address prompt.
void registerTenderWindows();
