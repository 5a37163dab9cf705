#pragma once
// The client window "CLIENTWIN": the back-office window over CLIENTS.DBF.
// A frame with a tab control over one client table object, the one the
// main window opened shared and handed over (the window closes it when it
// closes): the Browse page's grid is a client of it, so every page and
// command works on its current record, its order and its filter.
//
// The menu and toolbar carry every client command; the frame's own ones are
// methods here. A command whose window is not built yet says once that it
// is not available. Closing (any way) commits a pending edit, writes the
// station's [CLIENTS] "Sort Order" and removes a blank first client left by
// Add Client; only Exit keeps the grid's column layout.
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "tables/dbserver.h"

class CL_BROWSETAB;
class CLIENTTAB;
class HISTORYTAB;
class OPTIONSTAB;
class QAction;
class QTabWidget;

class CLIENTWIN : public QMainWindow
{
    Q_OBJECT
  public:
    // Opens the window over `clients` (taken over); without one, over a
    // CLIENTSERVER of its own on "clients.dbf" of the current folder. When
    // the table is no client table the window says so and opened() is
    // false: the caller deletes it.
    CLIENTWIN(QWidget *owner, DBSERVER *clients);
    ~CLIENTWIN() override;

    bool opened() const { return opened_; }
    DBSERVER *OCLIENT() const { return clients_; }
    // The table's order when the Sort command last ended (1 at opening).
    int NCLIENTORDER = 1;
    void refreshGrid();

  public slots:
    void WINCLOSE();
    void VIEWALL();
    void VIEWMARKED();
    void CLIENTGOTOP();
    void CLIENTGOBOTTOM();
    void CLIENTFIND();
    // Puts the current client's address on the clipboard and returns it.
    QString GETADDRESSTEXT();
    void VIEWGETINFO();
    // The sort dialog over the window's table; NCLIENTORDER takes the
    // table's order after it, whichever button closed it.
    void VIEWSORT();
    // Rebuilds CLIENTS.CDX under a file lock; false when the lock is refused.
    bool REINDEX();
    void GETEXCEL();

    // --- client records ---
    // Appends a client (flagged, price level 1, a new account number) and
    // leaves it current and locked for editing until the window leaves it.
    void CLIENTAPPEND();
    void EDITDELETE();
    void TOOLSDELETE();
    void EDITUNDELETE();
    void TOOLSDUPLICATE();
    // Clears the flag of every client below the current one, in the
    // window's order and view.
    void UNFLAGDOWN();
    // Set Flags: the "CLIENTFLAGS" dialog over every client; the window
    // comes back to its client.
    void FLAGCLIENTS();

    // --- exchange ---
    // Writes every flagged client of the view as a line of a .CSV file,
    // after a line of column names when asked.
    void FILEEXPORT();
    // Appends a client for every line of a chosen text file (its first 15
    // values); appended clients without a name, title, company or address
    // are removed, the others get an account number.
    void FILEIMPORT();

    // --- print-outs and lists ---
    void CLIENTPRINTREC();
    void CLIENTLIST();
    void CLIENTLAYAWAYS();
    // The envelope print-out "ONEENV" over the window's table.
    void ENVELOPE();
    void A5160();
    void A5163();
    // The reward-point list (highest first) and the active repeating
    // charges, through the report work table.
    void REWARDS();
    void REPEATING();

    void GETHELP();
    void ONLINEMANUAL();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    bool open();
    void CLOSE();
    void letGoOfAddedClient(int code);
    void buildMenu();
    void buildToolBar();

    QPointer<DBSERVER> clients_;
    QTabWidget *tabs_ = nullptr;
    CL_BROWSETAB *browse_ = nullptr;
    CLIENTTAB *detail_ = nullptr;
    HISTORYTAB *history_ = nullptr;
    OPTIONSTAB *options_ = nullptr;
    QList<QAction *> commands_;
    bool opened_ = false;
    bool closed_ = false;
    quint32 added_ = 0; // the client Add Client appended and still holds
};

// The export's header line and the export line of the client `clients`
// stands on: 24 values joined by commas (none quoted; a comma in a text
// becomes a blank; an empty date and a number 0 give an empty value).
QString clientCsvHeader();
QString clientCsvLine(const DBSERVER &clients);

// The Copy To Clipboard text of the client `clients` stands on.
QString clientAddressText(const DBSERVER &clients);
