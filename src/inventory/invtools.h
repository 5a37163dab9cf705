#pragma once
// The inventory window's selection tools, opened by class name with
// TableWindowArgs{the owner's inventory table}:
//
//   "SORTDIALOG"      chooses one of the five inventory orders; Sort writes
//                     it to [INVENTORY] "Sort Order", InventorySortOrder and
//                     CurrentOrderKey and puts the table in it at its first
//                     record. A typed name counts only when it equals one of
//                     the five, letter case aside.
//   "INVENTORYFLAGS"  sets or clears the item flag PRTFLAG of many items by
//                     one criterion, each change under its own record lock
//                     (5 seconds); a refused lock leaves that item as it was.
//   "TOOLSDUPLICATE"  shows neighbouring items with one stock code and deletes
//                     either; the caller holds the table locked meanwhile.
//
// Both work on the table they are given and never close it; the caller
// restores its order or record and refreshes its grid afterwards.
#include <QDialog>
#include <QStringList>

class DBSERVER;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QRadioButton;

// The order number of a sort name, letter case aside; 0 for none.
int sortOrderOfName(const QString &name);

class SORTDIALOG : public QDialog
{
    Q_OBJECT
  public:
    SORTDIALOG(QWidget *owner, DBSERVER *inventory);

    QStringList ASFIELDS;
    DBSERVER *OINVENTORY = nullptr;
    int NSORTFIELD = 0;

    Q_INVOKABLE void SORTBUTTON();
    Q_INVOKABLE void CANCELBUTTON();

  private:
    QComboBox *list_ = nullptr;
};

class INVENTORYFLAGS : public QDialog
{
    Q_OBJECT
  public:
    INVENTORYFLAGS(QWidget *owner, DBSERVER *inventory);

    // The search fields in the order "Search in" lists them.
    QStringList AMARKFIELDS;

    // The progress step of a table of `records` records (0: nothing to do).
    static quint32 progressStep(quint32 records);
    // The target of a "Look for" text: in capitals, trimmed; "BLANK" for an
    // empty text.
    static QString searchTarget(const QString &typed);

    QRadioButton *radio(const char *name) const;
    QCheckBox *CBCLEARFLAGS() const { return reset_; }
    QLineEdit *SEARCHSLE() const { return target_; }
    QProgressBar *BARFLAGS() const { return bar_; }

    // Keeps the controls consistent after a click on `clicked`.
    void BUTTONCLICK(QWidget *clicked);

    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void CANCELBUTTON();

  private:
    bool setFlag(DBSERVER &table, bool on);
    bool searchMeets(const DBSERVER &table, const QString &field, const QString &target) const;

    DBSERVER *inventory_ = nullptr;
    QCheckBox *reset_ = nullptr;
    QComboBox *fields_ = nullptr;
    QLineEdit *target_ = nullptr;
    QProgressBar *bar_ = nullptr;
};

// The duplicate search: walks the table (in stock-code order, locked by the
// caller) from its current record to each pair of neighbours whose codes are
// equal in capitals, shows both and deletes either on request.
class TOOLSDUPLICATE : public QDialog
{
    Q_OBJECT
  public:
    TOOLSDUPLICATE(QWidget *owner, DBSERVER *inventory);

    DBSERVER *OINVENTORY = nullptr;
    // The six-line text of the current item.
    static QString itemText(const DBSERVER &item);

    Q_INVOKABLE void STARTBUTTON();
    Q_INVOKABLE void DELTOPBUTTON();
    Q_INVOKABLE void DELBOTTOMBUTTON();
    Q_INVOKABLE void CANCELBUTTON();

  private:
    void cleared();
};

// Registers "SORTDIALOG", "INVENTORYFLAGS" and "TOOLSDUPLICATE".
void registerInventoryTools();
