#pragma once
// The Kit page of the inventory window (KITTAB): the components of the
// current item when it is sold as a kit, each with its stock code, its
// description and its quantity, kept in the item's KIT memo. "&Add" and
// "&Delete" change the list and store it at once, moving the kit's last and
// average cost by the component's cost and making the item a "KIT" item; the
// magnifying glass picks a component from the find dialog.
#include "inventory/invpage.h"

#include <memory>

class KitComponentList;
class QLineEdit;
class QTreeWidget;

class KITTAB : public ITEMPAGE
{
    Q_OBJECT
  public:
    explicit KITTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);
    ~KITTAB() override;

    ITEMPAGE_ACCESSOR(PRTFLAG)
    ITEMPAGE_ACCESSOR(PLU)
    ITEMPAGE_ACCESSOR(PROD)
    ITEMPAGE_ACCESSOR(SLECODE)
    ITEMPAGE_ACCESSOR(SLEQUANTITY)

    QTreeWidget *ODCKITLISTVIEW() const { return view_; }
    QLineEdit *ODCSLECODE() const { return code_; }
    QLineEdit *ODCSLEQUANTITY() const { return quantity_; }

  public slots:
    void ADDBUTTON();
    void FINDBUTTON();
    void DELETEBUTTON();
    void HB_KITTAB();
    void NOTIFY(int code, const QVariant &description) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    KitComponentList &list();
    void fill();
    void showRows();
    void takeInputs();
    void showInputs();

    QTreeWidget *view_ = nullptr;
    QLineEdit *code_ = nullptr;
    QLineEdit *quantity_ = nullptr;
    std::unique_ptr<KitComponentList> list_;
    DBSERVER *filledFrom_ = nullptr;
};
