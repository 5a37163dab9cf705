#pragma once
// The Taxes page of the settings window: the store's business identity
// (name, address, telephone and fax, used on purchase orders and for the
// return address) and the two default sales taxes with their names, rates,
// compounding, the taxation type and the tax registration number, all in
// the location's SETUP record. The taxation type (VAT) is stored at the
// click under the record lock and sets TaxIncludedPrices at once; a refused
// lock changes nothing and the buttons show the stored type again. "Out Of
// State / Province Taxes" opens the alternate tax list "TAXLIST".
#include "settings/setuppage.h"

class QRadioButton;

class STORETAB : public SETUPPAGE
{
    Q_OBJECT
  public:
    explicit STORETAB(QWidget *owner);

    // Field accessors of the bound controls.
    QString COMPANY() const { return read(QStringLiteral("COMPANY")).toString(); }
    bool COMPANY(const QString &value) { return write(QStringLiteral("COMPANY"), value); }
    double TAX1() const { return read(QStringLiteral("TAX1")).toDouble(); }
    bool TAX1(double value) { return write(QStringLiteral("TAX1"), value); }
    double TAX2() const { return read(QStringLiteral("TAX2")).toDouble(); }
    bool TAX2(double value) { return write(QStringLiteral("TAX2"), value); }

    // A click on a button of the page.
    void BUTTONCLICK(QWidget *control);

  public slots:
    void GETTAXLIST();

  protected:
    void POSTINIT() override;

  private:
    void showTaxationType(bool vat);

    QRadioButton *exclusive_ = nullptr;
    QRadioButton *vat_ = nullptr;
};
