#pragma once
// The POS page of the settings window: the register's options at this
// station (section STARTUP and POS keys of the station settings file) and
// at this location (SETUP fields bound to their boxes), and the card paths:
// the card program (" X-Charge"), the card controls ("NETePay", with the
// card host dialogs "CARDHOSTADDRESS" and Parameter Download) and the card
// gateway ("Precidia", with its two pin-pad commands, "PINPADBUTTON").
//
// The page reads the keys when it is built and writes every key it owns
// when the window closes; only the station number is written at once when
// the load finds it empty or invalid. "Debit ID" and "PassPhrase" go only
// through the secret store: a stored value that cannot be opened shows
// empty and is kept unless something is typed in its place.
//
// Station rule: a number from 1 to 999 is stored as three digits ("7" and
// "0007" are "007"), anything else as "001". A stored tender that is no
// longer a tender name gives way to the first tender name.
#include <QStringList>

#include "settings/setuppage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class DEFAULTSTAB : public SETUPPAGE
{
    Q_OBJECT
  public:
    explicit DEFAULTSTAB(QWidget *owner);

    // The four layouts of random-weight barcodes.
    static QStringList BARCODETYPELIST();
    // The entries of the pin pad's port list.
    static QStringList SELECTPORT();

    QCheckBox *check(const char *name) const;
    QRadioButton *radio(const char *name) const;
    QLineEdit *edit(const char *name) const;
    QComboBox *combo(const char *name) const;
    QPushButton *button(const char *name) const;

    // A click on a box or button of the page.
    void BUTTONCLICK(QWidget *control);
    void CLOSE() override;

  public slots:
    void SERVERBUTTON();
    void GIFTSERVER();
    void PBEMVRELOADPAD();
    void PBINITHOST();
    void PBRESETPAD();

  protected:
    void POSTINIT() override;

  private:
    void loadStation();
    void saveStation();
    void chooseConnection(bool socket);
    void pinPadCommand(bool reset);

    QString debitIdLoaded_;
    QString passPhraseLoaded_;
};

// The station number an entry stands for: three digits from 1 to 999,
// "001" for anything else.
QString stationNumber(const QString &entry);
