#pragma once
// The client window's sort dialog "CLIENTSORTDIALOG": seven order captions
// in a drop-down list; Sort puts the caller's client table in the chosen
// order on its first record (for Company, on the first client that has one),
// Cancel leaves it as it was.
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include "tables/dbserver.h"

class QComboBox;

// The captions of the dialog, in list order, and the order each selects.
struct ClientSortChoice {
    const char *caption;
    int order;
};
extern const ClientSortChoice ClientSortChoices[7];

class CLIENTSORTDIALOG : public QDialog
{
    Q_OBJECT
  public:
    CLIENTSORTDIALOG(QWidget *owner, DBSERVER *clients);

    QStringList ACLIENTSORTFIELDS;

  public slots:
    void SORTBUTTON();
    void CANCELBUTTON();

  private:
    QPointer<DBSERVER> OSERVER;
    QComboBox *list_ = nullptr;
};
