#pragma once
// The web-order window "E_COMMERCE": the orders of one monthly order table
// (layout ECOM) in a grid, and beside and below it the items, taxes,
// shipping, total, payment and ship-to address of the order under the
// grid's cursor. Its menu, tool bar and function keys sort the list, hide
// the completed orders, rebuild the index, print the current order or its
// shipping label, delete orders and switch to another month's table
// ("GETORDERS" in DialogText).
//
// The window takes the table over and closes it when it closes; it keeps
// the grid's column layout under "ECOMWIN".
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

#include "controls/recordpage.h"

class DBBROWSER;
class MYFTP;
class DBSERVER;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QToolBar;

// One line of an order's item list: stock code, name and size, quantity
// and line total in their columns, ending with carriage return and line
// feed. `item` is the item's text in capitals.
QString OrderItemLine(const QString &item);

// The grid's default layout: {field, width, caption} per column.
QList<QStringList> webOrderDefaultColumns();

class E_COMMERCE : public QDialog
{
    Q_OBJECT
  public:
    E_COMMERCE(QWidget *owner, DBSERVER *table, const QString &indexFile);
    ~E_COMMERCE() override;

    DBSERVER *OORDERS = nullptr;
    QString SORDERSINDEX;
    bool LHIDECOMPLETE = false;
    bool LCOLUMNSAVE = false;
    int NORDERS = 0;

    // The bound fields of the current order: each reading accessor gives
    // the field, each writing one stores the value and gives it back.
    QVariant ITEMLIST() const { return field("ITEMLIST"); }
    QVariant ITEMLIST(const QVariant &v) { return put("ITEMLIST", v); }
    QVariant TOTAL() const { return field("TOTAL"); }
    QVariant TOTAL(const QVariant &v) { return put("TOTAL", v); }
    QVariant TAX1NAME() const { return field("TAX1NAME"); }
    QVariant TAX1NAME(const QVariant &v) { return put("TAX1NAME", v); }
    QVariant SHIPPRICE() const { return field("SHIPPRICE"); }
    QVariant SHIPPRICE(const QVariant &v) { return put("SHIPPRICE", v); }
    QVariant SHIPTO() const { return field("SHIPTO"); }
    QVariant SHIPTO(const QVariant &v) { return put("SHIPTO", v); }
    QVariant SHIPCODE() const { return field("SHIPCODE"); }
    QVariant SHIPCODE(const QVariant &v) { return put("SHIPCODE", v); }
    QVariant TAX1RATE() const { return field("TAX1RATE"); }
    QVariant TAX1RATE(const QVariant &v) { return put("TAX1RATE", v); }
    QVariant TAX1TOTAL() const { return field("TAX1TOTAL"); }
    QVariant TAX1TOTAL(const QVariant &v) { return put("TAX1TOTAL", v); }
    QVariant TAX2TOTAL() const { return field("TAX2TOTAL"); }
    QVariant TAX2TOTAL(const QVariant &v) { return put("TAX2TOTAL", v); }
    QVariant TAX2RATE() const { return field("TAX2RATE"); }
    QVariant TAX2RATE(const QVariant &v) { return put("TAX2RATE", v); }
    QVariant TAX2NAME() const { return field("TAX2NAME"); }
    QVariant TAX2NAME(const QVariant &v) { return put("TAX2NAME", v); }
    QVariant PAIDBY() const { return field("PAIDBY"); }
    QVariant PAIDBY(const QVariant &v) { return put("PAIDBY", v); }

    void POSTINIT(DBSERVER *table, const QString &indexFile);
    // Reads the orders of one order file into the table, raising NORDERS by
    // the number added.
    void PARSESALES(const QString &file);
    // The order files of the web-shop host's order folder fetched into
    // CLOCALDIR; AREMOTE lists them (name, size; "DELETED" for one not
    // fetched again, and one not received whole). DialogNumber 1 when
    // nothing can be imported.
    void FTPCONNECT();
    bool GETLOWLEVEL(const QString &file, qint64 size);
    void FTPDISCONNECT();

    QString CINI;
    QString CSERVER;
    QString CLOCALDIR;
    QList<std::pair<QString, qint64>> AREMOTE;
    bool LCONNECTED = false;
    void reject() override { PBCLOSE(); }

  public slots:
    void OLDORDERS();
    void NEWORDERS();
    void FTPNEWORDERS();
    void FTPWEBSETUP();
    void PBCLOSE();
    void PBDELETEALL();
    void SORTNUMBER();
    void SORTNAME();
    void SORTDATE();
    void SORTCOMPANY();
    void HIDEDONE();
    void ORDERSTOP();
    void ORDERSBOTTOM();
    void VIEWREINDEX();
    void HB_NEWORDERS();
    // The current order as a text document through the report work table.
    void PRINTORDER();
    // Deletes the current order, or every order the list shows; then the
    // table is packed and its index rebuilt (VIEWREINDEX).
    void EDITDELETE();
    void DELETEALL();
    // The ship-to label of the current order on the station's label
    // printer, or through the report form when the printer type is "None".
    void SHIPLABEL();

  private:
    QVariant field(const char *name) const;
    QVariant put(const char *name, const QVariant &value);
    // What was typed into a field, put only into the order shown.
    QVariant putTyped(const char *name, const QVariant &value);
    void buildMenu();
    void buildToolBar();
    void setUpGrid();
    void sortBy(int order);
    bool thisMonthsTable() const;
    bool duplicateAllowed(const QString &number);
    void fillOrder(const QString &order);
    void showCurrent();
    void refresh();

    std::unique_ptr<DBSERVER> table_;
    std::unique_ptr<MYFTP> OFTP;
    DBBROWSER *grid_ = nullptr;
    QMenuBar *menuBar_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    QList<std::pair<QString, QWidget *>> bound_;
    controls::ShownRecord shown_; // the order the fields show
    bool showing_ = false;
};

void registerWebOrderWindow();
