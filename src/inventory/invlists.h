#pragma once
// The department and category list dialogs of the inventory window,
// "INVENTORYDEPT" and "INVENTORYCATS" (TableWindowArgs: the window's item
// table): add a name, delete a name, or rebuild the list from the names the
// items of the window's order and view use. The lists are DEPT.DBF and
// CATEGORY.DBF of the program folder, opened shared while the dialog is open.
#include <QDialog>
#include <QStringList>

#include <memory>

#include "tables/catalogue.h"

class DBSERVER;
class QLineEdit;
class QListWidget;

class NAMELISTDIALOG : public QDialog
{
    Q_OBJECT
  public:
    struct Kind {
        const char *className;
        const char *resource;
        StoreTable table;
        const char *field;
        const char *edit;
        const char *list;
        const char *rebuildQuestion;
    };
    NAMELISTDIALOG(QWidget *owner, DBSERVER *items, const Kind &kind);
    ~NAMELISTDIALOG() override;

    QStringList names; // the names shown

    void EDITCHANGE();
    Q_INVOKABLE void ADDBUTTON();
    Q_INVOKABLE void DELETEBUTTON();
    Q_INVOKABLE void UPDATEFROMINV();
    Q_INVOKABLE void QUITBUTTON();

  protected:
    // The category list has no title-bar close: only Quit ends it.
    void closeEvent(QCloseEvent *event) override;

  private:
    void refill(const QString &highlight = QString());
    // Whether `names` holds the same name (trailing blanks aside).
    bool listed(const QString &name) const;
    void reset();
    // The first record holding `name` (trailing blanks aside; letter case
    // counting unless `anyCase`), or false.
    bool seek(const QString &name, bool anyCase);

    Kind kind_;
    DBSERVER *items_ = nullptr;
    std::unique_ptr<DBSERVER> table_;
    QLineEdit *edit_ = nullptr;
    QListWidget *list_ = nullptr;
};

// Registers "INVENTORYDEPT" and "INVENTORYCATS".
void registerNameListDialogs();
