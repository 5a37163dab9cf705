// The register's menu bar and toolbar. Each entry runs the register
// operation of its name (the window's, else its owner's, else a window of
// that class); an entry whose command is not built yet says so plainly in
// one box. The toolbar repeats seven of the entries and shares their items,
// so that the two are enabled together.
#include "register/sale/pos.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "common/globals.h"
#include "common/statusline.h"
#include "controls/menupath.h"

namespace
{

struct MenuEntry {
    int number;       // the command number
    const char *menu; // "|" separates a submenu from its menu
    const char *caption;
    const char *operation;
    QKeyCombination key;
    const char *keyText; // the key as the caption shows it, after a tab
    const char *status;
    // A separator stands before the entry, or before its submenu when it is
    // the submenu's first entry.
    bool separatorBefore = false;
    const char *help = ""; // the entry's help topic, for context help
};

constexpr QKeyCombination kNoKey{};

// The register's menus in order. A command number names one entry; two
// entries may run the same operation. This one table stands for the
// register's menu resource POSMENU and its key table "POSMENU_Accelerator".
const MenuEntry kMenu[] = {
    {8637, "&Transaction|&Sale", "&Stock Item", "POSADDITEM", Qt::Key_F2, "F2",
     "Add an item to the sale"},
    {8638, "&Transaction|&Sale", "&Unknown Item", "POSADDNSI", Qt::ALT | Qt::Key_F2, "Alt+F2",
     "Add a non-stock item to a sale"},
    {8639, "&Transaction|&Sale", "&FastKeys", "FASTKEYBUTTON", Qt::Key_F9, "F9", ""},
    {8640, "&Transaction|&Sale", "&Process Web Orders", "WEBORDERS", Qt::CTRL | Qt::Key_W, "Ctrl+W",
     ""},
    // Its operation is _SAVENOPRINT elsewhere; C++ keeps names that begin
    // with an underscore and a capital for itself.
    {8641, "&Transaction|&Sale", "Save Sale No Print", "SAVENOPRINT", Qt::ALT | Qt::Key_S, "Alt+S",
     ""},
    {8642, "&Transaction", "&Credits ", "CREDITMENU", Qt::Key_F3, "F3",
     "Add a credit, coupon or gift certificate to the sale"},
    {8643, "&Transaction", "&Pay", "POSSALETOTAL", Qt::Key_F4, "F4", "Total the current sale"},
    {8644, "&Transaction", "&Clients", "CLIENTBUTTON", Qt::Key_F5, "F5", ""},
    {8645, "&Transaction", "&Delete", "POSDELETEITEM", Qt::Key_F6, "F6", ""},
    {8646, "&Transaction", "&Reprint", "POSREPRINT", Qt::Key_F7, "F7", ""},
    {8647, "&Transaction", "Pac&king Slip", "PACKINGSLIP", Qt::Key_F8, "F8", ""},
    {8648, "&Transaction", "&Drawer", "POSDRAWERMENU", Qt::Key_F10, "F10", ""},
    {8649, "&Transaction", "&Special", "POPMENU", Qt::Key_F11, "F11", "Show POS popupmenu"},
    {8651, "&Transaction", "E&xit", "POSCLOSE", Qt::Key_F12, "F12", "Exit From The POS Screen",
     true},
    {8653, "&Clients", "Customer &Orders", "BACK_ORDER_LOG", kNoKey, "",
     "View the customer orders on file"},
    {8655, "&Clients|&Invoices", "&Invoice Database", "DISPLAYINVOICES", Qt::SHIFT | Qt::Key_F2,
     "Shift+F2", ""},
    {8656, "&Clients|&Invoices", "&Recurring Charges", "RECURRENT", kNoKey, "", ""},
    {8657, "&Clients|&Invoices", "&QuickBooks", "QBINVOICES", Qt::ALT | Qt::Key_F3, "Alt+F3", ""},
    {8658, "&Clients|&Invoices", "&Email", "EMAILINVOICE", Qt::ALT | Qt::Key_F11, "Alt+F11",
     "Send the current invoice by email"},
    {8659, "&Clients", "&Quotes", "CLIENTQUOTES", Qt::SHIFT | Qt::Key_F3, "Shift+F3",
     "Find the quotes on file for this client"},
    {8660, "&Clients", "&Layaways", "CLIENTLAYAWAYS", Qt::SHIFT | Qt::Key_F4, "Shift+F4",
     "Find the layaways on file for this client"},
    {8661, "&Clients", "Purchase &History", "VIEWCLIENTNOTES", kNoKey, "", ""},
    {8663, "&Clients", "&Find Client", "CLIENTPICKLIST", Qt::SHIFT | Qt::Key_F5, "Shift+F5",
     "Locate an existing client's record", true},
    {8664, "&Clients", "&New Client", "NEWCLIENT", Qt::SHIFT | Qt::Key_F6, "Shift+F6",
     "Add a new client to the client database"},
    {8665, "&Clients", "&Edit Client", "POSCLIENTEDIT", Qt::SHIFT | Qt::Key_F7, "Shift+F7",
     "Edit the current client record"},
    {8667, "&Clients", "&Ship To...", "POSSHIPTO", Qt::SHIFT | Qt::Key_F8, "Shift+F8",
     "Enter a shipping address if different than the billing address", true, "Shipto"},
    {8668, "&Clients", "&Clear Client", "CUSTCLEAR", Qt::SHIFT | Qt::Key_F9, "Shift+F9", ""},
    {8669, "&Clients", "&Delete Client", "CLIENTDELETE", Qt::SHIFT | Qt::Key_F10, "Shift+F10",
     "Delete the current client from the client database"},
    {8671, "&Clients", "Shipping La&bel", "SHIPLABEL", Qt::SHIFT | Qt::Key_F11, "Shift+F11",
     "Print a shipping label for this client", true},
    {8672, "&Clients", "Print An En&velope", "POSENVELOPE", Qt::SHIFT | Qt::Key_F12, "Shift+F12",
     "Print an envelope for this client"},
    {8673, "&Clients", "Co&py To Clipboard", "CLIENTCOPYTOCLIPBOARD", Qt::CTRL | Qt::Key_C,
     "Ctrl+C", ""},
    {8676, "&Clients|&Go To...", "&Top", "CLGOTOP", Qt::CTRL | Qt::Key_PageUp, "Ctrl+Page Up", "",
     true},
    {8677, "&Clients|&Go To...", "&Previous", "CLSKIPPREVIOUS", Qt::Key_PageUp, "Page Up", ""},
    {8678, "&Clients|&Go To...", "&Next", "CLSKIPNEXT", Qt::Key_PageDown, "Page Down", ""},
    {8679, "&Clients|&Go To...", "&Bottom", "CLGOBOTTOM", Qt::CTRL | Qt::Key_PageDown,
     "Ctrl+Page Down", ""},
    {8681, "&History", "&Itemized Sales", "ITEM_SALES_LOG", kNoKey, "",
     "View the line items on all your sales", false, "ItemSalesLog"},
    {8682, "&History", "&Cash Drawer", "EXITOTALS", kNoKey, "",
     "View a table of cash drawer totals"},
    {8683, "&History", "&Customer Orders", "BACK_ORDER_LOG", kNoKey, "",
     "View a log of current back orders"},
    {8685, "&Reports", "&End Of Day", "PRINTENDOFDAYREPORT", kNoKey, "", ""},
    {8686, "&Reports", "&Tax Report", "PRINTTAXREPORT", kNoKey, "", ""},
    {8687, "&Reports", "&Cash Flow Report", "PRINTCASHFLOW", kNoKey, "", ""},
    {8688, "&Reports", "&Itemized Daily Sales", "PRINTXREPORT", kNoKey, "", ""},
    {8689, "&Reports", "Sales By &Department / Taxes", "PRINTDEPTREPORT", kNoKey, "", ""},
    {8690, "&Reports", "Sales By &Supplier", "PRINTSUPPLIERREPORT", kNoKey, "", ""},
    {8691, "&Reports", "Sales By C&ustomer", "PRINTCUSTREPORT", kNoKey, "", ""},
    {8692, "&Reports", "Sales By S&taff", "PRINTCLERKREPORT", kNoKey, "", ""},
    {8693, "&Reports", "Sales By &Region", "PRINTREGIONREPORT", kNoKey, "", ""},
    {8695, "&Reports|Card Batch", "Summary", "BATCHSUMMARY", kNoKey, "", ""},
    {8696, "&Reports|Card Batch", "Card Totals", "BATCHTOTALS", kNoKey, "", ""},
    {8697, "&Reports|Card Batch", "Details", "BATCHDETAILS", kNoKey, "", ""},
    {8699, "T&ools", "&RMA", "GETRMA", kNoKey, "", ""},
    {8700, "T&ools", "&Payment Options", "CONFIGUREMOP", kNoKey, "", ""},
    {8701, "T&ools", "&Foreign Exchange Rates", "CURRENCIES", kNoKey, "",
     "Edit the list of exchange rates"},
    {8702, "T&ools", "&Gift Card Balance", "GIFTCARDBALANCE", kNoKey, "", ""},
    {8704, "T&ools", "&Delete Old Price &Quotes", "POSQUOTEDELETE", kNoKey, "", "", true},
    {8705, "T&ools", "&Invoice Header", "INVOICEHEADER", kNoKey, "",
     "Edit the header and footer text for the invoices or sales slips"},
    {8706, "T&ools", "Get Inf&o", "POSGETINFO", kNoKey, "", ""},
    // "&Window" stands in the menu bar itself and runs nothing.
    {8707, "", "&Window", "", kNoKey, "", ""},
    {8709, "&Help", "&User Guide ", "ONLINEMANUAL", kNoKey, "", ""},
    {8710, "&Help", "&Help", "HB_POS2", Qt::ALT | Qt::Key_F1, "Alt+F1",
     "Help with the point of sale system"},
};

// The status texts of the menus themselves.
struct MenuStatus {
    const char *menu;
    const char *status;
};
const MenuStatus kMenuStatus[] = {{"&Transaction", "POS menu"},
                                  {"T&ools", "Import and export sales"}};

// The entries that follow the access level: enabled from the given level.
struct AccessEntry {
    int number;
    int fromLevel;
};
const AccessEntry kAccessEntries[] = {{8681, 3}, {8682, 3}, {8683, 3}, {8701, 2}, {8705, 2}};

struct ToolEntry {
    const char *caption;
    const char *operation;
    const char *tip;
};

// The toolbar, in order.
const ToolEntry kTools[] = {
    {"Exit", "POSCLOSE", "Exit from the POS screen"},
    {"Process Web Orders", "WEBORDERS", "Get the next web store order"},
    {"Top", "CLGOTOP", "Go to top of client list"},
    {"Previous", "CLSKIPPREVIOUS", "Previous client"},
    {"Next", "CLSKIPNEXT", "Next client"},
    {"Bottom", "CLGOBOTTOM", "Go to bottom of client list"},
    {"Help", "HB_POS2", ""},
};

// A caption as a message names the command: without its key marks.
QString plainCaption(const char *caption)
{
    return QString::fromLatin1(caption).remove(QLatin1Char('&')).trimmed();
}

QAction *entryNumbered(const QObject *window, int number)
{
    for (QAction *action : window->findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        if (action->data().toInt() == number)
            return action;
    return nullptr;
}

// Ctrl+C in the stock-code field copies the client's address, unless the
// field has text selected to copy.
class CopyKeyToMenu : public QObject
{
  public:
    explicit CopyKeyToMenu(QLineEdit *field) : QObject(field), field_(field) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy) &&
            !field_->hasSelectedText())
            return true; // not taken by the field: the menu's key runs
        return false;
    }

  private:
    QLineEdit *field_;
};

// A toolbar button without a tip of its own shows none (not its caption,
// as a tool button otherwise would).
class NoToolTip : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::ToolTip; }
};

} // namespace

QAction *POS::menuCommand(const QString &operation) const
{
    return menuCommands_.value(operation);
}

void POS::applyMenuAccess()
{
    for (const AccessEntry &entry : kAccessEntries)
        if (QAction *action = entryNumbered(this, entry.number))
            action->setEnabled(AccessLevel >= entry.fromLevel);
}

void POS::buildBars()
{
    menuBar_ = new QMenuBar;
    menuBar_->setObjectName(QStringLiteral("POSMENU"));
    QHash<QString, QMenu *> menus;
    const auto menuFor = [&](const QString &path) {
        return controls::menuAtPath(
            menuBar_, menus, path, [this](const QString &made, QMenu *menu) {
                menu->setObjectName(made.section(QLatin1Char('|'), -1).remove(QLatin1Char('&')));
                // The entry under the pointer says what it does in the main
                // window's status line.
                connect(menu, &QMenu::hovered, this, [](QAction *action) {
                    if (!action->statusTip().isEmpty())
                        STATBAR(action->statusTip());
                });
            });
    };
    for (const MenuEntry &entry : kMenu) {
        const QString operation = QString::fromLatin1(entry.operation);
        QAction *action = controls::menuTableAction(this, entry.caption, entry.operation, entry.key,
                                                    entry.keyText, entry.status);
        action->setData(entry.number);
        if (*entry.help)
            action->setProperty("helpTopic", QString::fromLatin1(entry.help));
        if (operation.isEmpty())
            action->setObjectName(QStringLiteral("WINDOW"));
        if (!*entry.menu) {
            menuBar_->addAction(action);
            continue;
        }
        const QString path = QString::fromLatin1(entry.menu);
        const bool newSubmenu = path.contains(QLatin1Char('|')) && !menus.contains(path);
        if (entry.separatorBefore && newSubmenu)
            menuFor(path.section(QLatin1Char('|'), 0, -2))->addSeparator();
        QMenu *menu = menuFor(path);
        if (entry.separatorBefore && !newSubmenu)
            menu->addSeparator();
        const QString name = plainCaption(entry.caption);
        connect(action, &QAction::triggered, this,
                [this, operation, name] { runRegisterCommand(operation, name); });
        menu->addAction(action);
        // The keys work wherever the focus is in the register.
        addAction(action);
        if (!menuCommands_.contains(operation))
            menuCommands_.insert(operation, action);
    }
    for (const MenuStatus &status : kMenuStatus)
        if (QMenu *menu = menus.value(QString::fromLatin1(status.menu)))
            menu->menuAction()->setStatusTip(QString::fromLatin1(status.status));
    applyMenuAccess();

    toolBar_ = new QToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("POSTOOLBAR"));
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bool first = true;
    for (const ToolEntry &tool : kTools) {
        if (!first)
            toolBar_->addSeparator();
        first = false;
        QAction *action = menuCommand(QString::fromLatin1(tool.operation));
        action->setIconText(QString::fromLatin1(tool.caption));
        action->setToolTip(QString::fromLatin1(tool.tip));
        toolBar_->addAction(action);
        if (!*tool.tip)
            if (QWidget *button = toolBar_->widgetForAction(action))
                button->installEventFilter(new NoToolTip(button));
    }
    barsHeight_ = menuBar_->sizeHint().height() + toolBar_->sizeHint().height();

    ODCPLUNUM->installEventFilter(new CopyKeyToMenu(ODCPLUNUM));
    // The Help button opens the register's basic-commands topic.
    disconnect(OCCHB_POS, &QAbstractButton::clicked, nullptr, nullptr);
    connect(OCCHB_POS, &QAbstractButton::clicked, this, &POS::HB_POS);
}

void POS::placeBars()
{
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->move(child->x(), child->y() + barsHeight_);
    const int menuHeight = menuBar_->sizeHint().height();
    menuBar_->setParent(this);
    toolBar_->setParent(this);
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    toolBar_->setGeometry(0, menuHeight, width(), barsHeight_ - menuHeight);
    resize(width(), height() + barsHeight_);
    menuBar_->show();
    toolBar_->show();
}
