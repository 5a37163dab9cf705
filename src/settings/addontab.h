#pragma once
// The Hardware page of the settings window: the cash drawer (trigger code
// list, port, automatic opening, F10 twice), the customer pole display (its
// port, command set and idle messages), the pin pad and its port, and the
// weigh scale (port, serial line preset, weigh and zero commands), all in
// section POS of the station settings file: read when the page opens,
// written when the window closes. A command set button sets
// EpsonPoleDisplay at the click; opening the page replaces ScaleSettings.
//
// Its tests send to the devices what the page shows, saved or not: the
// drawer's trigger bytes to the drawer port (CashDrawerPort follows the
// list), and a test screen to the pole display in its command set.
#include "settings/setuppage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class ADDONTAB : public SETUPPAGE
{
    Q_OBJECT
  public:
    explicit ADDONTAB(QWidget *owner);

    QComboBox *list(const char *name) const;
    QLineEdit *edit(const char *name) const;
    QCheckBox *check(const char *name) const;
    QRadioButton *radio(const char *name) const;
    QLabel *label(const char *name) const;

    static QStringList SELECTPORT();
    void BUTTONCLICK(QWidget *control);
    void CLOSE() override;

    // The pole display's test screen for the page as it stands.
    QString poleTestScreen() const;

  public slots:
    void TESTDRAWER();
    void POLETEST();

  protected:
    void POSTINIT() override;

  private:
    void showCommandSet(int set); // 1 Epson, 2 Logic Controls, 0 neither
};
