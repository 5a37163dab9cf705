#pragma once
// The Ordering page of the inventory window (ORDERINGTAB): the stock and
// ordering figures of the current item (in stock, base stock, on order and
// its date, reorder point and quantity, last cost, customer orders, the last
// shipment and its date, the last supplier) and the item's suppliers, the
// preferred one first. The list is the item's SUPLIST memo; each of its five
// buttons changes it through ItemSupplierList and stores it at once.
#include <memory>

#include "inventory/invpage.h"
#include "inventory/itemlists.h"

class QTreeWidget;

class ORDERINGTAB : public ITEMPAGE
{
    Q_OBJECT
  public:
    explicit ORDERINGTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);
    ~ORDERINGTAB() override;

    QTreeWidget *LISTVIEWSUPPLIER() const { return list_; }
    // The row selected in the list (-1 for none).
    int selectedRow() const;
    void selectRow(int row);

    ITEMPAGE_ACCESSOR(PRTFLAG)
    ITEMPAGE_ACCESSOR(PLU)
    ITEMPAGE_ACCESSOR(PROD)
    ITEMPAGE_ACCESSOR(ONHAND)
    ITEMPAGE_ACCESSOR(ONORDER)
    ITEMPAGE_ACCESSOR(ROP)
    ITEMPAGE_ACCESSOR(BASTOCK)
    ITEMPAGE_ACCESSOR(RECVD)
    ITEMPAGE_ACCESSOR(ROQ)
    ITEMPAGE_ACCESSOR(SUPPLIER)
    ITEMPAGE_ACCESSOR(LASTCOST)
    ITEMPAGE_ACCESSOR(LASTSHIP)
    ITEMPAGE_ACCESSOR(ORDATE)
    ITEMPAGE_ACCESSOR(BACKORD)

  public slots:
    void NOTIFY(int code, const QVariant &description) override;
    void POSTINIT();
    void FILLLIST();
    void ADDBUTTON();
    void EDITBUTTON();
    void DELETEBUTTON();
    void PROMOTEBUTTON();
    void DEMOTEBUTTON();
    void HB_ORDERTAB();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void sizeColumns();
    // The list operations over the page's record server.
    ItemSupplierList *suppliers();
    // Shows the operations' rows, `selected` selected.
    void showRows(int selected = -1);

    QTreeWidget *list_ = nullptr;
    std::unique_ptr<ItemSupplierList> suppliers_;
};
