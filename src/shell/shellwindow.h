#pragma once
// The main window: the frame of the whole program. Every other window is
// opened from its menu or toolbar and owned by it; it lives from start-up to
// shutdown. Its operations carry the names by which menu commands reach them
// (a command runs the window's operation of its name, see controls/commands.h).
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class DBSERVER;
class QAction;
class QMdiArea;
class QPrinter;
class QToolBar;

// The windows the main window's commands open that live in other parts of
// the program. Each part fills in its entry when the program starts; a
// command whose entry is still empty does nothing visible. The window made
// takes ownership of the table it is given.
struct ShellWindows {
    // Business windows, shown by the screen-width rule.
    std::function<QWidget *(QWidget *owner, const QString &file, DBSERVER *table, bool flag)>
        INVWIN;
    std::function<QWidget *(QWidget *owner, DBSERVER *table)> CLIENTWIN;
    std::function<QWidget *(QWidget *owner, DBSERVER *table)> INVOICEWIN;
    std::function<QWidget *(QWidget *owner, DBSERVER *table)> SUPPLIERWIN;
    std::function<QWidget *(QWidget *owner, DBSERVER *table)> STAFFSALESWIN;
    std::function<QWidget *(QWidget *owner, DBSERVER *table, const QString &file, bool flag)> POWIN;
    std::function<QWidget *(QWidget *owner, DBSERVER *table)> SETUPWIN;
    // The FTP window, run modally; `mode` is what DialogText also holds
    // ("SALESREAD", "LEVELSREAD", a file to upload, or empty).
    std::function<void(QWidget *owner, const QString &mode)> FTPWIN;
    // Viewers of downloaded exchange files; they read the file name from
    // DialogText while they open.
    std::function<QWidget *(QWidget *owner)> ITEMSALESLOG;
    std::function<QWidget *(QWidget *owner)> STOCKLEVELS;
    // The new-location dialog, run modally; leaves the code in DialogText.
    std::function<void(QWidget *owner)> LOCATIONCODE;
    // The open-file dialog: the chosen file, or empty when cancelled.
    // Without an entry the program's own MYOPENDIALOG is used.
    std::function<QString(QWidget *owner, const QString &folder, const QString &filter,
                          const QString &caption, bool hideReadOnly)>
        openFile;
};
ShellWindows &shellWindows();

// What an inventory file's name gives: the location code (the three
// characters in front of the first "INV.", trimmed; empty when there are
// none) and the data folder (up to and including the last separator).
QString inventoryLocationCode(const QString &file);
QString inventoryDataFolder(const QString &file);

// The open-file dialog of the main window's commands (shellWindows().openFile
// when a part has set it): the chosen file, or empty when cancelled.
QString chooseFile(QWidget *owner, const QString &folder, const QString &filter,
                   const QString &caption, bool hideReadOnly);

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

    // The menu item (and toolbar button) of a command id; null for none.
    QAction *command(int id) const;
    // The area that holds the child windows.
    QMdiArea *clientArea() const { return m_area; }
    QToolBar *toolBar() const { return m_toolBar; }
    QPrinter *PRINTER() const { return m_printer.get(); }

    // The status line of the whole program, shown for 6 seconds.
    Q_INVOKABLE void STATBAR(const QString &text);
    // Enables the commands by AccessLevel.
    Q_INVOKABLE void SETMENU();
    // Sets the caption by the caption rule.
    void setCaption();
    // Shows a business window opened by a command: the toolbar is hidden
    // while it is up; normal size on screens narrower than 700 pixels,
    // maximised otherwise (centred instead for the settings window).
    void showBusinessWindow(QWidget *window, bool centreWhenWide = false);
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
    // Web store and accounting links (their parts fill these in).
    void EC_SENDINV();
    void ECOMMERCE();
    void QBLINKS();
    // Shutdown: the Exit command runs the close operation.
    void FILEEXIT();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildMenu();
    // The close operation of shutdown; runs once.
    void shutdown();
    void checkSetupTable();
    void loadTenderNames();
    // Opens one of the plain business tables for its command; null (after
    // the command's message) when it is missing or busy.
    DBSERVER *openBusinessTable(const QString &file, const QString &kind, bool missingSaysOpen);

    QMdiArea *m_area = nullptr;
    QToolBar *m_toolBar = nullptr;
    QHash<int, QAction *> m_commands;
    std::unique_ptr<QPrinter> m_printer;
    bool m_closed = false;

  public:
    // True once the close operation has run (a failed login during the
    // construction ends the program that way).
    bool isShutDown() const { return m_closed; }
};

// The width of the screen's client area that the screen-width rule uses;
// 0 puts the real screen back.
void setScreenWidthForTesting(int width);

// Hooks of the web store and accounting links until those parts fill them in.
struct ShellLinks {
    std::function<void(QWidget *owner)> EC_SENDINV;
    std::function<void(QWidget *owner)> ECOMMERCE;
    std::function<void(QWidget *owner)> QBLINKS;
};
ShellLinks &shellLinks();
