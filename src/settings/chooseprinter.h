#pragma once
// The printer chooser "CHOOSEPRINTER", a modal dialog titled "SELECT A
// PRINTER" that the register's Printer Select opens: the same printer
// entries as the Printer page. It takes the preset from DialogText and
// hands the choice back there: the chosen entry after OK (the preset when
// the list shows none), empty after Cancel; the close box leaves it as it
// was. It stores nothing itself.
#include <QDialog>
#include <QStringList>

class QComboBox;

class CHOOSEPRINTER : public QDialog
{
    Q_OBJECT
  public:
    explicit CHOOSEPRINTER(QWidget *owner = nullptr);

    static QStringList SELECTPORT();

  public slots:
    void OKBUTTON();
    void CANCELBUTTON();

  private:
    QComboBox *list_ = nullptr;
};
