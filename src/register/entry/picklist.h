#pragma once
// The inventory pick list "INVENTORYPICKLIST" ("FIND ITEM"): the cashier, or
// a user of the inventory window, looks an item up in the active inventory
// and takes it. A grid of six columns (code, description, size, department,
// supplier, price) lists the inventory in one of four search modes, each an
// order of the inventory's index: "Code" (UPPER(PLU)), "Item" (the
// description, UPPER(PROD)), "Dept" (department, then code) and "Supplier"
// (supplier, then code). The mode's column is yellow.
//
// Typing in the search field moves the grid at once to the first item whose
// key is at or after the typed text (one index seek per change); Up, Down,
// Page Up and Page Down in the field move the grid. The word search finds
// the next item, in the current order and wrapping past the end, that holds
// a word in its description, code, department, supplier, notes or serial
// numbers. The mode last used when an item was taken is kept per station in
// [POS] "Inventory Sort".
//
// The pick list works on its caller's own inventory object (ItemPickListArgs'
// inventory, the register's or the inventory window's; none: an inventory of
// its own), whose order and position it changes and never closes, so that
// the caller's grid and pages follow it; it reads only. Opening empties DialogText and
// DialogNumber. OK (the button, or a double click on a row) leaves the
// item's PLU as stored in DialogText and EnteredCode, its record number in
// DialogNumber, the object on it; Cancel (also Escape and the close box)
// leaves EnteredCode "-1".
#include <QBrush>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <memory>

#include "controls/picklist.h"

class DBSERVER;
class INVENTORYSERVER;
class QLineEdit;
class QPushButton;

class INVENTORYPICKLIST : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "INVENTORYPICKLIST" over `server`, a table
    // of the inventory layout with the inventory's index open (none: the
    // active inventory, opened here); runs POSTINIT.
    INVENTORYPICKLIST(QWidget *owner, DBSERVER *server);
    ~INVENTORYPICKLIST() override;

    DBSERVER *OINVENTORY() const { return inventory_; }
    QString SSEARCHTARGET() const { return target_; }

    // The search field's value.
    QString SEARCHSLE() const;
    void SEARCHSLE(const QString &text);

  public slots:
    void POSTINIT();
    // After every change of the search text: the incremental search.
    void EDITCHANGE();
    void FINDCODEBUTTON();
    void FINDITEMBUTTON();
    void FINDDEPTBUTTON();
    void FINDSUPPLIERBUTTON();
    void RESETBACKGROUND();
    void PICKLIST_FINDNEXT();
    void OKBUTTON();
    void CLOSEBUTTON();
    void SORTBUTTON();
    void POSBINLOC();
    void PRODNOTES();
    void PRODFOTO();
    void HB_INVENTORYPICKLIST();
    void CELLDOUBLECLICK();
    // A click on the caption of the column (from 0).
    void CAPTIONCLICK(int column);

  public:
    void reject() override;

  private:
    void selectMode(const QString &word, int column, int order);
    // A field of the current item, as stored.
    QString field(const QString &name) const;
    std::unique_ptr<INVENTORYSERVER> own_;
    DBSERVER *inventory_ = nullptr;
    PICKGRID *grid_ = nullptr;
    QLineEdit *search_ = nullptr;
    QPushButton *findNext_ = nullptr;
    QString target_;
};

// The chooser behind the pick list's "&Find By": five buttons, each leaves
// its answer ("Code", "Description", "Dept", "Supplier", or empty for
// Cancel) in DialogText.
class SORTMENU : public QDialog
{
    Q_OBJECT
  public:
    explicit SORTMENU(QWidget *owner);

  public slots:
    void CODESORT();
    void ITEMSORT();
    void DEPTSORT();
    void SUPPLIERSORT();
    void CLOSEBUTTON();

  private:
    void choose(const QString &answer);
};
