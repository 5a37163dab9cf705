#pragma once
// The purchase-order generator "POCREATE": a modal dialog that makes a new
// order from the active inventory in one pass. The user chooses the items
// (one supplier's, the flagged ones, those on customer back order, or all),
// how many of each (blank, one or two weeks of stock, a month from last
// year's sales, the reorder points) and from whom (the preferred or the
// cheapest supplier); OK names the file (a new number from the counter,
// confirmed in a Save As dialog), creates it and writes one flagged line per
// item. DialogText then holds the new file's full name; it stays empty when
// nothing was created.
//
// An existing file of the chosen name is replaced only when it is an order
// and the user agrees; the name must end in the location code.
#include <QDialog>
#include <QString>

class DBSERVER;
class INVENTORYSERVER;
class QComboBox;
class QRadioButton;
class QWidget;

// What the generator is asked for.
struct GeneratorChoice {
    enum Items { ThisSupplier, Flagged, BackOrders, AllItems };
    enum Rule { Blank, OneWeek, TwoWeeks, Monthly, ReorderPoint, BackOrder };
    Items items = ThisSupplier;
    Rule rule = Blank;
    bool lowestCost = false;
    QString supplier; // trimmed, in capitals
    QString monthText;
    int month = 0; // 1..12
};

// Walks the inventory (in its current order) and appends one line per item
// the choice takes to `order` (open and empty). Returns the lines written.
// The inventory's filter is set for the walk and cleared after; it goes
// back to the record it stood on.
int writeGeneratedOrder(QWidget *owner, INVENTORYSERVER &inventory, DBSERVER &order,
                        const GeneratorChoice &choice);

class POCREATE : public QDialog
{
    Q_OBJECT
  public:
    POCREATE(QWidget *owner, DBSERVER *inventory);

    GeneratorChoice choice() const;

  public slots:
    void BUTTONCLICK(const QString &button);
    void CREATEBUTTON();
    void CANCELBUTTON();
    void HB_POCREATE();

  private:
    void POSTINIT();
    QRadioButton *radio(const char *name) const;
    QWidget *owner_ = nullptr;
    QComboBox *suppliers_ = nullptr;
    QComboBox *months_ = nullptr;
};
