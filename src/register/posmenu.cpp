// The register's menu bar and toolbar. Each entry runs the register
// operation of its name (the window's, else its owner's, else a window of
// that class); an entry whose command is not built yet says so plainly in
// one box. The toolbar repeats seven of the entries and shares their items,
// so that the two are enabled together.
#include "register/pos.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "common/statusline.h"

namespace
{

struct MenuEntry {
    const char *menu; // "|" separates a submenu from its menu
    const char *caption;
    const char *operation;
    QKeyCombination key;
    const char *status;
    bool separatorBefore = false;
};

constexpr QKeyCombination kNoKey{};

// The register's menus in order.
const MenuEntry kMenu[] = {
    {"&Transaction|&Sale", "&Process Web Orders", "WEBORDERS", Qt::CTRL | Qt::Key_W, ""},
    {"&Transaction", "Save Sale No Print", "SAVENOPRINT", Qt::ALT | Qt::Key_S, ""},
    {"&Transaction", "&Credits", "CREDITMENU", Qt::Key_F3, "", true},
    {"&Transaction", "&FastKeys", "FASTKEYBUTTON", Qt::Key_F9, ""},
    {"&Transaction", "Cash &Drawer", "POSDRAWERMENU", Qt::Key_F10, ""},
    {"&Transaction", "&Special", "POPMENU", Qt::Key_F11, "Show POS popupmenu"},
    {"&Transaction", "&Gift Card Balance", "GIFTCARDBALANCE", kNoKey, ""},
    {"&Transaction", "E&xit", "POSCLOSE", Qt::Key_F12, "", true},
    {"&Clients", "&Clear Client", "CUSTCLEAR", Qt::SHIFT | Qt::Key_F9, ""},
    {"&Clients", "&Delete Client", "CLIENTDELETE", Qt::SHIFT | Qt::Key_F10,
     "Delete the current client from the client database"},
    {"&Clients", "Co&py To Clipboard", "CLIENTCOPYTOCLIPBOARD", Qt::CTRL | Qt::Key_C, ""},
    {"&Clients|&Go To...", "&Top", "CLGOTOP", Qt::CTRL | Qt::Key_PageUp, ""},
    {"&Clients|&Go To...", "&Previous", "CLSKIPPREVIOUS", Qt::Key_PageUp, ""},
    {"&Clients|&Go To...", "&Next", "CLSKIPNEXT", Qt::Key_PageDown, ""},
    {"&Clients|&Go To...", "&Bottom", "CLGOBOTTOM", Qt::CTRL | Qt::Key_PageDown, ""},
    {"&Clients", "&Quotes", "CLIENTQUOTES", Qt::SHIFT | Qt::Key_F3,
     "Find the quotes on file for this client"},
    {"&Clients", "&Layaways", "CLIENTLAYAWAYS", Qt::SHIFT | Qt::Key_F4,
     "Find the layaways on file for this client"},
    {"&Clients|&Invoices", "&Recurring Charges", "RECURRENT", kNoKey, ""},
    {"&Clients|&Invoices", "&Email", "EMAILINVOICE", Qt::ALT | Qt::Key_F11,
     "Send the current invoice by email"},
    {"&Tools", "Get Inf&o", "POSGETINFO", kNoKey, ""},
    {"&Tools", "&Delete Old Price &Quotes", "POSQUOTEDELETE", kNoKey, ""},
    {"&Tools", "&Invoice Header", "INVOICEHEADER", kNoKey,
     "Edit the header and footer text for the invoices or sales slips"},
    {"&Help", "&User Guide ", "ONLINEMANUAL", kNoKey, ""},
    {"&Help", "&Help", "HB_POS2", Qt::ALT | Qt::Key_F1, "Help with the point of sale system"},
};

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
    {"Help", "HB_POS2", "Help with the point of sale system"},
};

// A caption as a message names the command: without its key marks.
QString plainCaption(const char *caption)
{
    return QString::fromLatin1(caption).remove(QLatin1Char('&')).trimmed();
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

} // namespace

QAction *POS::menuCommand(const QString &operation) const
{
    return menuCommands_.value(operation);
}

void POS::buildBars()
{
    menuBar_ = new QMenuBar;
    menuBar_->setObjectName(QStringLiteral("POSMENU"));
    QHash<QString, QMenu *> menus;
    const auto menuFor = [&](const QString &path) {
        QMenu *menu = nullptr;
        QString sofar;
        for (const QString &part : path.split(QLatin1Char('|'))) {
            sofar = sofar.isEmpty() ? part : sofar + QLatin1Char('|') + part;
            QMenu *found = menus.value(sofar);
            if (!found) {
                found = menu ? menu->addMenu(part) : menuBar_->addMenu(part);
                found->setObjectName(QString(part).remove(QLatin1Char('&')));
                // The entry under the pointer says what it does in the main
                // window's status line.
                connect(found, &QMenu::hovered, this, [](QAction *action) {
                    if (!action->statusTip().isEmpty())
                        STATBAR(action->statusTip());
                });
                menus.insert(sofar, found);
            }
            menu = found;
        }
        return menu;
    };
    for (const MenuEntry &entry : kMenu) {
        QMenu *menu = menuFor(QString::fromLatin1(entry.menu));
        if (entry.separatorBefore)
            menu->addSeparator();
        const QString operation = QString::fromLatin1(entry.operation);
        auto *action = new QAction(QString::fromLatin1(entry.caption), this);
        action->setObjectName(operation);
        if (entry.key != kNoKey)
            action->setShortcut(QKeySequence(entry.key));
        action->setStatusTip(QString::fromLatin1(entry.status));
        const QString name = plainCaption(entry.caption);
        connect(action, &QAction::triggered, this,
                [this, operation, name] { runRegisterCommand(operation, name); });
        menu->addAction(action);
        // The keys work wherever the focus is in the register.
        addAction(action);
        menuCommands_.insert(operation, action);
    }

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
