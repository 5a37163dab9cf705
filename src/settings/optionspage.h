#pragma once
// The Options page of the settings window: the location's bonus points,
// late charges, largest gift card and smallest coin (SETUP fields bound to
// their controls), the next client, invoice, purchase-order and return
// numbers (the counters of NUMBERS.DBF), the date order and this station's
// automatic backup. The close writes, under the counters' file lock, only
// the counters whose number was changed on the page, so those that other
// stations drew meanwhile are kept; a smaller number is accepted. The date
// order takes effect for the whole program at the close.
#include "settings/setuppage.h"

class QCheckBox;
class QLineEdit;

class SPECIALOPTIONSTAB : public SETUPPAGE
{
    Q_OBJECT
  public:
    explicit SPECIALOPTIONSTAB(QWidget *owner);

    QLineEdit *edit(const char *name) const;
    QCheckBox *check(const char *name) const;
    double NCHANGECHK = 0;

    void CLOSE() override;

  public slots:
    void MPSINFOBUTTON();

  protected:
    void POSTINIT() override;

  private:
    QStringList shownCounters_; // the numbers as the page showed them
};
