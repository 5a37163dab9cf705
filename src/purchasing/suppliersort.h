#pragma once
// The supplier window's sort dialog "SUPPLIERSORTDIALOG": five order names in
// a drop-down list, the one of the table's current order chosen (the first,
// "Supplier Name", for any other order). Sort puts the owner's supplier
// table in the chosen order on its first record (for "Supplier Name", on
// the first supplier that has a company name, or on the last supplier when
// none has one) and keeps the order number under [SUPPLIERS] "Sort Order";
// Cancel leaves table and settings as they were.
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include "tables/dbserver.h"

class QComboBox;

// The names of the dialog, in list order, and the order each selects.
struct SupplierSortChoice {
    const char *caption;
    int order;
};
extern const SupplierSortChoice SupplierSortChoices[5];

class SUPPLIERSORTDIALOG : public QDialog
{
    Q_OBJECT
  public:
    // `suppliers` is the owner window's table, which the dialog sorts.
    SUPPLIERSORTDIALOG(QWidget *owner, DBSERVER *suppliers);

    QStringList ACLIENTSORTFIELDS;

  public slots:
    void SORTBUTTON();
    void CANCELBUTTON();

  private:
    QPointer<DBSERVER> OSERVER;
    QComboBox *list_ = nullptr;
};
