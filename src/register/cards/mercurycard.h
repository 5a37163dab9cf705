#pragma once
// The card-control window MERCURYCARD of the integrated card path. It
// carries out one card run while it is being created, so its creator gets
// it back with the run over; the run's results are in the program-wide
// values (CardOutcome, CardApproved, DialogText, PinPadDownloadDue,
// GiftCashOut, DialogAmount) and in the "R_" rows of CardTransactionData.
//
// A window created to transact sends the transaction CardTransactionData
// describes: the request (register/cards/tstream.h) goes to the card control,
// request and reply go to the card request log (register/cards/datacaplog.h), the
// reply is answered in the cashier's words (MERCRESPONSE), its receipt
// lines are printed (register/cards/datacapreceipt.h), and the run approves,
// resends, asks for a keyed card number, a CVV or a voice authorisation,
// and stores the processor's answer. A window created for pad maintenance
// (the register's new sale, the reset after a declined card) downloads the
// pin pad's parameters when PinPadReloadRequested asks for it and resets
// the pad when PinPadDownloadDue does; it sends no transaction. A window
// created to transact always transacts, whatever PinPadDownloadDue says:
// every run sets it before its send, so a reset taking the place of the
// next run would swallow the second card of a partial approval, the
// reversal of a partial charge and a card tried again in the same sale.
// The reset waits for the register's next new sale.
//
// The controls are made by programmatic id (platform/cardcontrol.h): the
// gift control for a prepaid transaction, the EMV client object when the
// station is set up for Canada (MercuryCanada), the EMV control otherwise.
// A control that cannot be made ends the run "CANCELLED" with nothing sent.
//
// Resends: a request is sent again without the cashier only when the reply
// shows it was not processed (a duplicate refusal, the pin pad's port not
// reached); every other resend follows the cashier's Yes.
#include <QDialog>
#include <QString>
#include <memory>

#include "platform/cardcontrol.h"

class QLabel;
class QPushButton;

// The programmatic ids of the card controls.
inline constexpr const char *kEmvControlId = "DSIEMVX.DSIEMVXCtrl.1";
inline constexpr const char *kEmvClientId = "DSIEMVCLIENTX.DSIEMVClientXCtrl.1";
inline constexpr const char *kGiftControlId = "DSIPDCX.DSIPDCXCtrl.1";

// What a card-control window is created for; the window opened by name
// without an argument transacts.
enum class MercuryCardRun { Transaction, PadMaintenance };

class MERCURYCARD : public QDialog
{
    Q_OBJECT
  public:
    // Builds the window over `owner` and runs the card run (POSTINIT).
    explicit MERCURYCARD(QWidget *owner, MercuryCardRun run = MercuryCardRun::Transaction);
    ~MERCURYCARD() override;

    QPushButton *OCCCANCELBUTTON = nullptr;
    QLabel *ODCFIXEDTEXT1 = nullptr;
    bool LVOIDFAILED = false;  // a void by record number was not approved
    bool LMANUALENTRY = false; // the card number is to be keyed on the pin pad
    bool LVOICEAUTH = false;   // the processor asked for a voice authorisation
    std::unique_ptr<platform::CardControl> OMPS;
    QString SXMLRESPONSE;
    QString SXML;
    int NCARDRETRIES = 0; // retries the cashier confirmed in this window

  public slots:
    // Makes the control and runs the card run; a control that cannot be
    // made cancels.
    void POSTINIT();
    void RUNCARD();
    // CardOutcome := "CANCELLED" and the window closes.
    void CANCELBUTTON();
    // The reply answered in the cashier's words: CardOutcome, the follow-up
    // flags, NCARDRETRIES and DialogText.
    void MERCRESPONSE(const QString &reply);
    // Asks a keyed gift card's CVV on the number pad: "OK" or "CANCELLED".
    QString GETCVV();

  private:
    bool giftRun() const;
    QString send(const QString &request);
    void padMaintenance();
    void transaction();
    void storeReply(const QString &reply);
    // The voice-authorisation dialog, modal at 60,60 within this window;
    // it leaves the number in DialogText.
    void askVoiceAuthorisation();
    // The terminal-error question of a maintenance reply.
    bool askTerminalRetry(const QString &reply);
    void close_();

    MercuryCardRun run_;
    // The last reply allows a resend without the cashier, or the cashier
    // asked for one.
    bool resendAllowed_ = false;
};

// The card-control window "MERCURYCARD" in the registry: opened without an
// argument it transacts, with a MercuryCardRun it does that run; it shows
// nothing once its run is over.
void registerMercuryCardWindow();

// A transaction reply is an approval: its TextResponse begins with "AP" or
// contains "PARTIAL" or "SUCCESS", or its CmdStatus contains "APPROVED" or
// "SUCCESS", or, for a prepaid transaction (`tranType` "PrePaid"), its
// TextResponse is exactly "VOIDED".
bool datacapReplyApproved(const QString &reply, const QString &tranType);
// A maintenance or server reply succeeded: its CmdStatus contains
// "SUCCESS" and its TextResponse holds no "0".
bool datacapReplySucceeded(const QString &reply);
