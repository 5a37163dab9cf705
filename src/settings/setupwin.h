#pragma once
// The settings window "SETUPWIN": where an administrator edits this
// location's SETUP record and this station's settings file. A frame with six
// tab pages (setuppage.h) over one record object: the window opens its own
// SETUP object on the program folder's SETUP.DBF (shared, read-write) and
// moves it to the record number the main window left in DialogNumber; the
// pages that edit the record use it as their data server, and the window
// closes it.
//
// Its menu: Setup (Save And Exit F12, Printer Setup, File Info), Edit
// (Invoice Header / Footer, the window class "INVOICEHEADERWIN"), Help
// (Alt+F1) and User Guide; a command the window lacks goes to the main
// window, one naming a window class opens it with this window as owner.
// F12 and Alt+F1 are the window's own keys while it is active, ahead of the
// main window's keys. The system menu's Close is greyed: the user leaves
// through Save And Exit. Opening appends an entry to VOEVENT.LOG.
//
// Save And Exit commits the record, refreshes PasswordsRequired (and the
// main window's Login command), CashDiscountRate, the sale's taxes and
// QuebecFlag, asks for confirmation when a password option is on (No keeps
// the window open), writes RETADDR.ADD and closes. Every other close only
// commits the record; each page then writes its own settings and files.
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "tables/dbserver.h"
class QAction;
class QTabWidget;
class QToolBar;
class SETUPPAGE;

// The form: the tab control and the six pages.
class SETUPWINDOWCLASS : public QMainWindow
{
    Q_OBJECT
  public:
    explicit SETUPWINDOWCLASS(QWidget *owner);

    QTabWidget *ODCSETUPTABS() const { return tabs_; }

  protected:
    QTabWidget *tabs_ = nullptr;
    QList<SETUPPAGE *> pages_;
};

class SETUPWIN : public SETUPWINDOWCLASS
{
    Q_OBJECT
  public:
    // The window over the location's record, owned by the main window.
    explicit SETUPWIN(QWidget *owner);
    ~SETUPWIN() override;

    DBSERVER *OSETUP() const { return setup_; }
    // The menu command that runs an operation; nullptr for none.
    QAction *menuCommand(const QString &operation) const;

  public slots:
    void SETUPCLOSE();
    void SETUPFILEINFO();
    void HB_SETUP();
    void ONLINEMANUAL();

  protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void buildMenu();
    void buildToolBar();
    void writeAuditEntry();
    void closePages();

    QWidget *owner_ = nullptr;
    QPointer<DBSERVER> setup_;
    QList<QAction *> commands_;
    QToolBar *toolBar_ = nullptr;
    bool pagesClosed_ = false;
};

// The audit entry of an opening: the user (or "STAFF"), the date (day first
// when `dayFirst`) and the time of day.
QString setupAuditEntry(const QString &staff, const QDateTime &when, bool dayFirst);
