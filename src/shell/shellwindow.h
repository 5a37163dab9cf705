#pragma once
// The main window: the frame of the whole program. Every other window is
// opened from its menu or toolbar and owned by it; it lives from start-up to
// shutdown. Its operations carry the names by which menu commands reach them
// (a command runs the window's operation of its name, see controls/commands.h).
#include "common/statusline.h"
#include "controls/screenarea.h"
#include "xbase/service.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QStatusBar>
#include <QString>
#include <any>
#include <functional>
#include <memory>

class DBSERVER;
class QAction;
class QMdiArea;
class QMenuBar;
class QPrinter;
class QToolBar;

// What an inventory file's name gives: the location code (the three
// characters in front of the first "INV.", trimmed; empty when there are
// none) and the data folder (up to and including the last separator).
QString inventoryLocationCode(const QString &file);
QString inventoryDataFolder(const QString &file);

// The main window's caption: ProductCaption in capitals; " - " and the store
// name in capitals when there is one; "  -  STORE " and the location code
// when an active inventory file is named.
QString shellCaption();

class STANDARDSHELLWINDOW : public QMainWindow
{
    Q_OBJECT
  public:
    // Builds the window: caption, menu, toolbar, keys, printer, the login
    // or the register-first rule, the setup-table check and the tender lists.
    // The owner is the application (null).
    explicit STANDARDSHELLWINDOW(QWidget *owner = nullptr);
    ~STANDARDSHELLWINDOW() override;

    // True when a frame of nine tenths of a screen of this available size
    // would be smaller than 1024 x 768: there the frame shows filling the
    // screen (maximised), so its client area holds the program's windows.
    static bool fillsScreen(const QSize &available);
    // Shows the window in its normal state, out of hidden or minimised: in
    // the size it has, filling a small screen (fillsScreen).
    void showRestored();

    // The menu item (and toolbar button) of a command id; null for none.
    QAction *command(int id) const;
    QPrinter *PRINTER() const { return printer_.get(); }

    // The status line of the whole program, shown for 6 seconds. While the
    // window lives it is the program's StatusLine (common/statusline.h).
    Q_INVOKABLE void STATBAR(const QString &text);
    // Enables the commands by AccessLevel.
    Q_INVOKABLE void SETMENU();
    // Sets the caption by the caption rule.
    void setCaption();
    // Shows a business window opened by a command: the toolbar is hidden
    // while it is up; normal size on screens narrower than 700 pixels,
    // maximised otherwise (centred instead for the settings window).
    void showBusinessWindow(QWidget *window, bool centreWhenWide = false);
    // True when the window class `className` is built into this program;
    // otherwise it says so in one message box and gives false, and the
    // command that wanted it ends without doing anything else.
    bool windowBuilt(const QString &className);
    // Runs the operation of a command by name (the menu-command rule).
    bool runCommand(const QString &operation);

    // The system's folder for temporary files, with a trailing separator.
    Q_INVOKABLE static QString GETTEMPPATH();

  public slots:
    // Commands that open the other windows.
    void OPENINVENTORY();
    void OPENPOS();
    void OPENCLIENTS();
    void OPENINVOICES();
    void OPENSUPPLIERS();
    void OPENPO();
    void OPENSTAFF();
    void OPENSETUP();
    void HELPINDEX();
    void WEBSTOREHELP();
    void ONLINEMANUAL();
    void WEBSUPPORT();
    void SUPPORTMAIL();
    void LIVESUPPORT();
    // Inventory file commands.
    void INVENTORYNEW();
    void INVENTORYCHANGE();
    void INVENTORYDELETE();
    // Exchange commands.
    void INTERNETSETUP();
    void INTERNETSENDSALES();
    void INTERNETVIEWSALES();
    void INTERNETSENDLEVELS();
    void INTERNETVIEWLEVELS();
    // Login and access level.
    void LOGIN();
    void PASSWORD();
    void ACCESSSHOWLEVEL();
    // Table maintenance reached from other windows.
    bool REBUILDDATA(const QString &key = {});
    bool FINDCORRUPTION(const QString &file, const QString &title);
    // Printer set-up, also reached from the windows this one owns.
    void FILEPRINTERSETUP();
    void WINDOWCASCADE();
    void WINDOWTILE();
    void WINDOWICON();
    // Web store and accounting links: they open their windows by name.
    void EC_SENDINV();
    void ECOMMERCE();
    void QBLINKS();
    // Shutdown: the Exit command runs the close operation.
    void FILEEXIT();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildMenu();
    // The close operation of shutdown; runs once, when every child window
    // closed. False, with the program still running, when one stayed open.
    bool shutdown();
    void checkSetupTable();
    void loadTenderNames();
    // Opens one of the plain business tables for its command, through the
    // record class `open` makes (a plain server without one); null (after
    // the command's message, `busyFirst` leading a busy table's) when it is
    // missing or busy.
    DBSERVER *openBusinessTable(const QString &file, const QString &busyFirst, bool missingSaysOpen,
                                const std::function<DBSERVER *(const QString &)> &open = {});
    // Makes the window `className` with `arguments`, which hand it `table`;
    // the table is closed again when no window took it over.
    QWidget *makeTableWindow(const QString &className, DBSERVER *table, const std::any &arguments);
    // Hides the toolbar while `window` is up; it shows again once the last
    // such window has closed.
    void hideToolbarWhileUp(QWidget *window);
    // The menu bar shows the menu of the current child window when it has
    // one of its own (its keys are then the only ones that work), else this
    // window's own menu with its keys.
    void showMenuOfCurrentWindow();

    // The program's status line while this window lives.
    class ShellStatusLine : public StatusLine
    {
      public:
        explicit ShellStatusLine(STANDARDSHELLWINDOW *window) : window_(window) {}
        void show(const QString &text) override { window_->STATBAR(text); }
        void hold(const QString &text) override
        {
            window_->statusBar()->showMessage(text);
            window_->statusBar()->show();
        }

      private:
        STANDARDSHELLWINDOW *window_;
    };

    QMdiArea *area_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    QHash<int, QAction *> commands_;
    QList<QAction *> ownMenus_;    // this window's pop-ups on the menu bar
    QPointer<QMenuBar> childMenu_; // the child's menu bar shown in this one's place
    std::unique_ptr<QPrinter> printer_;
    QSet<QObject *> businessWindows_;
    ShellStatusLine statusLine_{this};
    StatusLine *previousStatusLine_ = nullptr;
    bool closed_ = false;

  public:
    // True once the close operation has run (a failed login during the
    // construction ends the program that way).
    bool isShutDown() const { return closed_; }
};

// Opens the register window "POS" through the window registry with `owner`
// as its owner (its own start runs while it is made), centred, with the
// register toolbar flag set; with [POS] "Scan Window" "TRUE" its item entry
// (POSADDITEM) starts at once. The window shown, or null when none was made.
QWidget *POSLAUNCH(QWidget *owner);
