#pragma once
// The supervisor prompt "GETVOID_ID" ("VOID SALE OR RETURNED ITEM"): a
// user of access level 3 or 4 approves voiding the sale on screen or an
// item return with his password. The prompt only approves: it signs nobody
// in and leaves AccessLevel and CurrentStaff alone. Its answer is
// PasswordAccepted, which the caller sets false before opening it. The
// station's override and trainee codes are no supervisor passwords.
//
// Voiding the sale on screen is the register's POS::POSVOID (pos.h). A sale
// whose card payment was approved but that is still on screen (the station
// saves only on its own command) has charged the customer's card: the
// cashier is told plainly that the card was charged and chooses whether to
// void the sale all the same.
#include <QDialog>

class QLineEdit;

class GETVOID_ID : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "GETVOID_ID" on the register window; the
    // focus in the password field (POSTINIT).
    explicit GETVOID_ID(QWidget *owner = nullptr);

  public slots:
    void POSTINIT();
    // PasswordAccepted := whether a user of level 3 or 4 has the password
    // typed (blanks around it ignored); the prompt closes either way.
    void VOIDOKBUTTON();
    // Closes the prompt; PasswordAccepted keeps its value.
    void VOIDCANCELBUTTON();

  public:
    // Escape and the close box are Cancel.
    void reject() override;

  private:
    QLineEdit *field_ = nullptr;
};
