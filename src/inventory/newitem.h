#pragma once
// NEWITEMENTRY, the new-item dialog: the entries of a new inventory item
// with a suggested free stock code, a price suggested from cost and margin,
// the margin from price and cost and a pop-up calculator; Save checks the
// entries, refuses a stock code already taken (compared in capitals, as the
// code order finds it), appends the item to the owner window's table object
// and writes its fields and first supplier entry, adds a new department or
// category to DEPT.DBF or CATEGORY.DBF, and resets the dialog for the next
// item. Opened from manual receiving (DialogText "ManualShipment") the first
// successful save hands the description back in DialogText and closes the
// dialog. The table object is shared with the owner and never closed.
#include <QDialog>
#include <QStringList>
#include <QVariantList>

class DBSERVER;
class QCheckBox;
class QComboBox;
class QLineEdit;

class NEWITEMENTRY : public QDialog
{
    Q_OBJECT
  public:
    // `initial`: none, or stock code, quantity in stock, cost each and
    // regular price.
    NEWITEMENTRY(QWidget *owner, DBSERVER *table, const QVariantList &initial = {});

    QStringList ADEPTLIST;
    QStringList ACATLIST;

    QStringList GETITEMTYPELIST() const;
    QStringList GETDEPARTMENTLIST();
    QStringList GETCATEGORYLIST();
    QStringList GETSUPPLIERLIST();

    // The controls by name.
    QLineEdit *edit(const char *name) const;
    QComboBox *box(const char *name) const;
    QCheckBox *check(const char *name) const;

  public slots:
    void SAVEBUTTON();
    void CANCELBUTTON();
    void NEXTCODEBUTTON();
    void CALCPRICEBUTTON();
    void CALCMARGINBUTTON();
    void SHOWCALC();

  protected:
    // Enter moves on to the next control as Tab does.
    void keyPressEvent(QKeyEvent *event) override;
    // The title-bar close and Escape do nothing: the dialog is left by Exit.
    void reject() override {}
    void closeEvent(QCloseEvent *event) override;

  private:
    void POSTINIT(const QVariantList &initial);
    void resetEntries();
    // Adds a department or category not yet listed to its list, its box and
    // its list file.
    void addToList(QStringList &list, QComboBox *box, const QString &name, int table,
                   const char *field);

    DBSERVER *table_ = nullptr;
};

// Registers NEWITEMENTRY (ItemTableArgs) in the window registry.
void registerNewItemEntry();
