#pragma once
// The alternate taxes of one sale: the dialog "POSTAXES" that replaces the
// location's two sales taxes, for the coming sale only, by one of up to
// twelve setups of the tax list "taxlist.cfg" in the program folder (written
// by the settings window's tax-list editor; only read here).
//
// The tax list is one text without line ends: "|", then the setups
// separated by "|", each five fields separated by "," (location, tax-1 name,
// tax-1 rate, tax-2 name, tax-2 rate). Of the file only the first 4000 bytes
// are read; parts shorter than five characters give no setup, and a setup
// with fewer than five fields has the missing ones empty.
//
// The dialog hands its choice back through the sale's tax values
// (SaleTax1Name ... SaleTax2On) and AltTaxChoice; the register's next sale
// puts the location's taxes back.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QRadioButton;

// The setups of a tax list's text, each a row of five texts, at most 12.
QList<QStringList> taxSetups(const QString &text);
// The caption of a setup's button: "Unused" without a tax-1 name.
QString taxSetupCaption(const QStringList &setup);
// Puts the location's two sales taxes back as the sale's tax values, with
// no alternate setup chosen (AltTaxChoice 0).
void useDefaultSaleTaxes();

class POSTAXES : public QDialog
{
    Q_OBJECT
  public:
    // Builds the dialog on the register window and fills it from the tax
    // list; without a tax list it says so and is closed at once.
    explicit POSTAXES(QWidget *owner);
    bool isClosed() const { return closed_; }

    QList<QStringList> AARRY;
    QList<QRadioButton *> taxButtons; // TAXBUTTON1 ... TAXBUTTON12

  public slots:
    void TAXESOKBUTTON();
    void TAXESCANCELBUTTON();
    void DEFAULTBUTTON();
    void HB_POSTAXES();

  private:
    bool closed_ = false;
};
