#pragma once
// The Special page of the inventory window (SPECIALTAB): the item's links to
// other items (the substitute offered when it is out of stock, the tag-along
// item sold with it, the parent case it is broken from, with the case
// quantity), its shipping weight, the messages for the cashier and for the
// invoice, and its serial numbers. The list is the item's SERNO memo; its
// buttons change it through SerialNumberList and store it at once.
//
// Each find button picks a stock code with INVENTORYFIND (the parent only
// among items with a case quantity above 1) and stores it under the record
// lock; the item itself is refused. A code typed by hand is stored as typed.
#include <memory>

#include "inventory/invpage.h"
#include "inventory/itemlists.h"

class QPlainTextEdit;
class QTreeWidget;

class SPECIALTAB : public ITEMPAGE
{
    Q_OBJECT
  public:
    explicit SPECIALTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);
    ~SPECIALTAB() override;

    QTreeWidget *SERIALNUMBERLIST() const { return list_; }
    // The rows selected in the list, top to bottom.
    QList<int> selectedRows() const;

    ITEMPAGE_ACCESSOR(PLU)
    ITEMPAGE_ACCESSOR(PROD)
    ITEMPAGE_ACCESSOR(PRTFLAG)
    ITEMPAGE_ACCESSOR(SUBCODE)
    ITEMPAGE_ACCESSOR(TAGALONG)
    ITEMPAGE_ACCESSOR(SHIPWEIGHT)
    ITEMPAGE_ACCESSOR(PARENT)
    ITEMPAGE_ACCESSOR(PKG)
    // The two messages are memo fields shown in multi-line edits.
    QVariant SALESMSG() const;
    QVariant SALESMSG(const QVariant &value);
    QVariant INVOICEMSG() const;
    QVariant INVOICEMSG(const QVariant &value);

  public slots:
    void NOTIFY(int code, const QVariant &description) override;
    void POSTINIT();
    void FILLLIST();
    void FINDSUBBUTTON();
    void FINDTAGALONGBUTTON();
    void FINDPARENTBUTTON();
    void ADDSERIALNOBUTTON();
    void EDITBUTTON();
    void DELSERIALNOBUTTON();
    void PRINTBUTTON();
    void HB_SERIALNUMBERS();
    void HB_TAGALONG();
    void HB_MESSAGES();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Writes a message edit's text when it was changed since it was shown.
    void takeMessage(QPlainTextEdit *edit);
    void showEvent(QShowEvent *event) override;

  private:
    void sizeColumns();
    SerialNumberList *serials();
    void showRows();
    // The focus on "&Add", where the serial-number commands leave it.
    void focusAdd();
    void showMessage(const QString &field);
    QVariant message(const QString &field) const;
    // Picks a code for `field` with the find dialog (see the header).
    void findCode(const QString &field, const QString &filter, int lockSeconds);

    QTreeWidget *list_ = nullptr;
    std::unique_ptr<SerialNumberList> serials_;
};
