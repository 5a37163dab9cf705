#pragma once
// The exchange-rates dialog "POS_CURRENCY": the station's foreign currencies
// (name, exchange rate as a factor of the local currency, amount collected
// since the last end of day) and the switch that change is always given in
// the local currency. It edits CurrencyList, CurrencyNames and LocalChange;
// OK writes the station's currency file (data folder + "currency." + station
// code) in the one format all its readers and writers share: a line
// "name,rate,amount" per currency, each ended by CR LF, unquoted, no line for
// the local currency; an empty list leaves no file.
//
// A comma is refused in every field: typed, it does not go in, and a field
// that holds one (set from elsewhere) keeps the dialog open at OK, so the
// file's fields never shift.
#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;

class POS_CURRENCY : public QDialog
{
    Q_OBJECT
  public:
    // Builds the dialog on the register window, filled from CurrencyList
    // (its first five rows) and LocalChange.
    explicit POS_CURRENCY(QWidget *owner);

    // Rows 1 (the local currency, display only) to 6.
    QList<QLineEdit *> SLECURRENCY;
    QList<QLineEdit *> SLERATE;
    QList<QLineEdit *> SLEAMT;
    QCheckBox *CBLOCALCHANGE = nullptr;

  public slots:
    void CURRENCYOKBUTTON();
    void CURRENCYCLOSEBUTTON();
    void HB_EXCHANGERATES();

  protected:
    // Enter in a field moves to the next field.
    bool eventFilter(QObject *watched, QEvent *event) override;
};
