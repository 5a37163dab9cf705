#pragma once
// The working lists of the inventory window's item pages that keep a memo of
// the current item: the kit's components (KIT), the item's suppliers
// (SUPLIST) and its serial numbers (SERNO). Each list is filled from the
// current record of the window's item table object and every change is
// stored at once by rewriting the whole memo under RECLOCK; the page binds
// its list view, edits and buttons to these operations.
//
// A memo part that does not read as an entry is not shown; it is written
// back unchanged after the entries, so that no stored data is lost by an
// edit, and a "MEMO ERROR" box names it the first time the list is filled
// from that item.
//
// The serial list stores its changes merged with what is stored now: a unit
// sold at a register while the list was open stays sold.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class DBSERVER;
class QWidget;

// The rows of one memo while its item is current.
class ItemMemoList
{
  public:
    ItemMemoList(QWidget *owner, DBSERVER *table) : owner_(owner), table_(table) {}
    virtual ~ItemMemoList() = default;

    const QList<QStringList> &rows() const { return rows_; }
    const QStringList &malformed() const { return malformed_; }
    DBSERVER *table() const { return table_; }

  protected:
    // Reads the memo field of the current record into the rows (reporting
    // malformed parts); `values` per entry.
    void fillFrom(const char *field, int values, const QString &what);

    QWidget *owner_ = nullptr;
    DBSERVER *table_ = nullptr;
    QList<QStringList> rows_;
    QStringList malformed_;
    QSet<quint32> reported_; // records whose unreadable parts were named
};

// The components of a kit. The page's code and quantity edits are the two
// texts CODE and QUANTITY, which the operations read and set as the page's
// edits.
class KitComponentList : public ItemMemoList
{
  public:
    using ItemMemoList::ItemMemoList;

    QString CODE;
    QString QUANTITY = QStringLiteral("1");

    // Fills the list from the current record's KIT; the edits are reset
    // when the memo is not empty.
    void FILLLIST();
    // Adds the component CODE with QUANTITY (opens the find dialog when one
    // of them is empty) and stores the list; true when a row was added.
    bool ADDBUTTON();
    // Removes the row and stores the list, moving the kit's cost back.
    bool DELETEBUTTON(int row);
    // Picks a component with the find dialog and adds it.
    void FINDBUTTON();
    // Stores the list as the KIT memo, moves the kit's cost by `costChange`
    // and marks the item a kit; false when the record lock was refused.
    bool SAVEBUTTON(double costChange);

  private:
    // The unit cost of the component with that code (LASTCOST, or AVGCOST
    // when LASTCOST is 0) and its description; false when not found. The
    // table comes back to the kit with its order, notices unseen.
    bool lookUp(const QString &code, double &unitCost, QString &description);
};

// The suppliers of an item, the preferred supplier first.
class ItemSupplierList : public ItemMemoList
{
  public:
    using ItemMemoList::ItemMemoList;

    void FILLLIST();
    // Each opens GETSUPPLIER where it needs it and stores the list; `row` is
    // the selected row (-1 for none).
    void ADDBUTTON();
    void EDITBUTTON(int row);
    bool DELETEBUTTON(int row);
    bool PROMOTEBUTTON(int row);
    bool DEMOTEBUTTON(int row);
    // Stores SUPLIST and, when the list is not empty, the preferred name in
    // SUPPLIER; false when the lock was refused.
    bool SAVEBUTTON();
};

// The serial numbers of an item.
class SerialNumberList : public ItemMemoList
{
  public:
    using ItemMemoList::ItemMemoList;

    void FILLLIST();
    void ADDSERIALNOBUTTON();
    void EDITBUTTON(int row);
    bool DELSERIALNOBUTTON(int row);
    // Prints the serial-number report when the stored SERNO is not empty.
    void PRINTBUTTON();
    // Stores the list, merged with units sold meanwhile; false when the
    // lock was refused.
    bool SAVEBUTTON();

  private:
    // Adds `by` to ONHAND under the record lock; with `whileInStock` only
    // while the stock there is above 0.
    void changeOnHand(double by, bool whileInStock = false);
    QString read_; // SERNO as the list last read or stored it
};

// The serial-number report of the item: heading lines and one line per unit,
// then "QTY IN STOCK: " and the units in stock; lines joined by CR LF.
QString serialNumberReport(const DBSERVER &item, const QList<QStringList> &units,
                           const QString &today);
