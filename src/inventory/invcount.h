#pragma once
// The batch stock count: a count file of stock codes and counted quantities
// is read into the work table ADJUST.DBF, repeated codes added up, and only
// the lines whose count differs from the item's on hand are kept; the count
// window "AADJUST" (TableWindowArgs: the work table) lists them, totals and
// prints their value, deletes lines and posts the counts to the inventory.
//
// The work table is re-created for each read only when no other station has
// it open; otherwise the read is refused (FILE CREATE ERROR) and ends. The
// read fills the table opened shared, under its file lock; a refused lock
// opens the count window over the table as it is.
#include <QDialog>

#include <functional>
#include <memory>

class DBBROWSER;
class DBSERVER;
class QMenuBar;
class QToolBar;

// Erases and re-creates the work table ADJUST.DBF, its index gone with it,
// unless another station has the table open (FILE CREATE ERROR, false): a
// count or receive still working with it never has its lines erased under it.
bool recreateStockCountTable();

// The read of a count file, over the inventory window's table `inventory`.
// `closeWindow` closes the inventory window where the read gives up.
void AUTOONHANDADJUST(QWidget *owner, DBSERVER &inventory,
                      const std::function<void()> &closeWindow);

class AADJUST : public QDialog
{
    Q_OBJECT
  public:
    AADJUST(QWidget *owner, DBSERVER *work);
    ~AADJUST() override;

    DBSERVER *OADJUST = nullptr;
    bool LPOSTED = false;
    QMenuBar *menu() const { return menu_; }

  public slots:
    void ADJSORT();
    void ADJTOTALS();
    void ADJUPDATE();
    void EDITDELETE();
    void ADJPRINT();
    void FILEPRINTERSETUP();
    void GETHELP();
    void CLOSE();

  protected:
    void done(int result) override;

  private:
    DBBROWSER *browser_ = nullptr;
    QMenuBar *menu_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    std::unique_ptr<DBSERVER> own_;
};

// Registers "AADJUST".
void registerStockCountWindow();
