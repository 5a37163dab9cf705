#pragma once
// The staff ID prompt: the one window through which a person signs in. What
// he types is looked up as his password in UserList; the station's override
// and trainee codes are known too. The prompt reports only through
// PasswordAccepted, AccessLevel and CurrentStaff: a caller creates it, runs
// it modally (runModal) and then reads those values.
//
// The window shows the splash picture with the ID field in its lower right
// corner and no buttons: Enter checks the entry, Escape cancels, F1 opens the
// help at "Staff_ID". It has no close box.
#include <QDialog>
#include <QString>

#include "controls/dialogresource.h"

class QLineEdit;
class QPushButton;

class GETID : public QDialog
{
    Q_OBJECT
  public:
    // The name a trainee sign-in is shown and recorded under.
    static QString traineeName() { return QStringLiteral("TRAINEE"); }
    // The help topic of the prompt.
    static QString helpContext() { return QStringLiteral("Staff_ID"); }
    // Failed entries of one opening that pass without a word; each one after
    // them brings the security alert.
    static constexpr int SilentTries = 5;

    // Builds the prompt from the compiled-in resource "GETID" (a built-in
    // copy of it when the resource is missing) and runs POSTINIT.
    explicit GETID(QWidget *owner = nullptr);
    // Builds the prompt from a parsed resource (tests read the resource file
    // from the source tree) and runs POSTINIT.
    GETID(const controls::DialogResource &resource, QWidget *owner);

    // Centres the prompt over its owner, puts the focus in the ID field and
    // starts the count of entries at 0.
    void POSTINIT();
    // The number of entries checked since the prompt opened.
    int NTRIES() const { return tries_; }

  public slots:
    // After every change of the field: the OK command is enabled exactly
    // while the field holds text.
    void EDITCHANGE();
    // Checks the entry; closes the prompt (accepted) on a match. From the
    // sixth failed entry on each failure shows the security alert.
    void ID_OKBUTTON();
    // PasswordAccepted := false and the prompt closes (rejected); AccessLevel
    // and CurrentStaff keep their values.
    void CANCELBUTTON();
    // The prompt has closed: its owner window is shown.
    void CLOSE();

  public:
    // Escape and every other way of dismissing the prompt end in CANCELBUTTON.
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void INIT(const controls::DialogResource &resource);

    QLineEdit *field_ = nullptr;
    QPushButton *okButton_ = nullptr;
    int tries_ = 0;
};
