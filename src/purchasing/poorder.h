#pragma once
// The Detail page of the purchase-order window: the current line's stock
// code and description (read only), its stock figures, costs, reorder
// settings, quantity and flag (each written to the line when left), and the
// line's own supplier list. Add, Remove, Promote and Demote change the list
// and store it into the line at once: SUPLIST, the first supplier as
// SUPPLIER and its reorder number as REORDERNO. The inventory is never
// written here.
#include <QList>
#include <QStringList>

#include "purchasing/popage.h"

class QTreeWidget;

class POORDERTAB : public POPAGE
{
    Q_OBJECT
  public:
    explicit POORDERTAB(QWidget *owner);

    // The rows the list shows, four texts each.
    QList<QStringList> rows() const;

  public slots:
    void FILLLIST();
    void SAVEBUTTON();
    void ADDBUTTON();
    void DELETEBUTTON();
    void PROMOTEBUTTON();
    void DEMOTEBUTTON();
    void HB_POITEMTAB();

  protected:
    void reload() override { FILLLIST(); }

  private:
    void addRow(const QStringList &values, int at = -1);
    QTreeWidget *list_ = nullptr;
};
