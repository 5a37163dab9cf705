#pragma once
// What follows a card charge through the gateway on the payment window:
// VOIDTRANSNET reverses a charge by the gateway's record number (CCVOID),
// asking the cashier whether to try again until the reversal is approved or
// the cashier stops; VOICEAUTH completes a charge the card issuer referred
// (CCVOICE) with the authorisation number the cashier got on the phone,
// typed into the dialog VOICEAUTHWIN.
//
// VOICEAUTHWIN serves every card path that meets a referral: opened by name
// with DialogText emptied, it leaves the number typed (trimmed) in
// DialogText after OK and leaves DialogText empty after CANCEL.
#include <QDialog>
#include <QString>

class CardPaymentWindow;
class QLineEdit;

class VOICEAUTHWIN : public QDialog
{
    Q_OBJECT
  public:
    explicit VOICEAUTHWIN(QWidget *owner);
    QLineEdit *OSLEAUTHCODE = nullptr;

  public slots:
    void POSTINIT();
    void OKBUTTON();
    void CANCELBUTTON();
};

// Reverses the charge the gateway knows by `recNum`. The reversal goes by
// the socket (straight to the HTTPS service when the gateway is reached by
// HTTPS), its receipts are printed, and a reply without the error code
// "0000" goes to the card error log. An approved reversal leaves the card
// no longer paying for the sale. Afterwards the first method is the
// default tender again and the customer display shows the total.
void VOIDTRANSNET(CardPaymentWindow &window, const QString &recNum);

// Asks for the voice authorisation number of the referral `recNum` and sends
// it with `amount` (the amount of the referred charge); returns the
// gateway's reply, or the empty text when no number of five characters or
// more was entered (CardOutcome then says "VOICE AUTHORIZATION CANCELLED").
QString VOICEAUTH(CardPaymentWindow &window, const QString &recNum, const QString &amount);

// Registers "VOICEAUTHWIN".
void registerVoiceAuthWindow();
