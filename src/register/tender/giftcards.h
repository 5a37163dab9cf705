#pragma once
// Gift cards at the register: the balance of a card, the activation of a
// sold card with its value and the reload of a card in use, each after the
// cashier has the card ready, through the configured card path: the X-Charge
// program (register/cards/xcharge.h; it wins when both paths are on) or the
// integrated path's gift operation, the registry window "MERCGIFT" opened
// with {action, amount text}. The register's GIFTCARDBALANCE,
// GIFTCARDISSUE and GIFTCARDRELOAD are these with the register window.
//
// GIFTISSUEAMT is the small dialog that asks the value of a gift card rung
// up on the integrated path and whether it is a reload.
#include <QDialog>
#include <QString>

class QLineEdit;

// `window` shows the hourglass while the card program runs.
void giftCardBalance(QWidget *window);
void giftCardIssue(QWidget *window, double amount);
void giftCardReload(QWidget *window, double amount);

class GIFTISSUEAMT : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "GIFTISSUEAMT"; the value field shows
    // DialogAmount (POSTINIT).
    explicit GIFTISSUEAMT(QWidget *owner);

    QLineEdit *SLEGIFTVALUE = nullptr;

  public slots:
    void POSTINIT();
    // Option 1: DialogAmount := the typed value.
    void ISSUEBUTTON();
    // Option 2: the same, and DialogText := "RELOAD".
    void RELOADBUTTON();
    // DialogAmount := 0.
    void CANCELBUTTON();
    // The options explained (no control calls it).
    void HELPBUTTON();

  protected:
    // Closing the dialog (Escape, its close button) is CANCEL.
    void reject() override;
};

// The gift-card dialog in the window registry.
void registerGiftCardWindows();
