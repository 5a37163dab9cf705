#include "webstore/weborderwin.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/menupath.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/reindex.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

const QString kLayoutKey = QStringLiteral("ECOMWIN");
// The index orders of a monthly order table.
constexpr int kOrderName = 1;
constexpr int kOrderCompany = 2;
constexpr int kOrderNumber = 3;
constexpr int kOrderDate = 4;

struct MenuEntry {
    const char *menu;
    const char *caption;
    const char *operation;
    QKeyCombination key;
    const char *keyText;
    bool separatorAfter = false;
};
constexpr QKeyCombination kNoKey{};

const MenuEntry kMenu[] = {
    {"&File", "Open A Monthly Order File", "OLDORDERS", kNoKey, ""},
    {"&File", "Download Orders From The Web", "FTPNEWORDERS", kNoKey, ""},
    {"&File", "Import Orders From An XML File", "NEWORDERS", kNoKey, "", true},
    {"&File", "Print Order", "PRINTORDER", Qt::Key_F10, "F10"},
    {"&File", "Print Shipping Label", "SHIPLABEL", kNoKey, "", true},
    {"&File", "FTP Setup ", "FTPWEBSETUP", kNoKey, "", true},
    {"&File", "Close", "PBCLOSE", Qt::Key_F12, "F12"},
    {"Edit", "Delete Completed Orders", "PBDELETEALL", kNoKey, ""},
    {"Edit", "Delete Current Order", "EDITDELETE", kNoKey, ""},
    {"Edit", "Delete All", "DELETEALL", kNoKey, "", true},
    {"Edit", "Go To Top", "ORDERSTOP", kNoKey, ""},
    {"Edit", "Go To Bottom", "ORDERSBOTTOM", kNoKey, ""},
    {"View", "Show/Hide Completed Orders", "HIDEDONE", kNoKey, "", true},
    {"View|Sort By...", "Order Number", "SORTNUMBER", Qt::Key_F2, "F2"},
    {"View|Sort By...", "Client Name", "SORTNAME", Qt::Key_F3, "F3"},
    {"View|Sort By...", "Order Date", "SORTDATE", Qt::Key_F4, "F4"},
    {"View|Sort By...", "Company", "SORTCOMPANY", Qt::Key_F5, "F5"},
    {"View", "Reindex", "VIEWREINDEX", kNoKey, ""},
    {"Help", "Help", "HB_NEWORDERS", kNoKey, ""},
};

struct ToolEntry {
    const char *operation; // nullptr: a separator
    const char *text;
    const char *tip;
};

const ToolEntry kTools[] = {
    {"PBCLOSE", "Close", "Close window"},
    {nullptr, nullptr, nullptr},
    {"OLDORDERS", "Open", "Open a monthly order file"},
    {"FTPNEWORDERS", "Get Orders", "Get new online orders"},
    {nullptr, nullptr, nullptr},
    {"PRINTORDER", "Print", "Print"},
    {"SHIPLABEL", "Label", "Print a shipping label"},
    {nullptr, nullptr, nullptr},
    {"EDITDELETE", "Delete", "Delete"},
    {"HIDEDONE", "Hide/Show", "Hide / show completed orders"},
    {nullptr, nullptr, nullptr},
    {"ORDERSTOP", "Top", "Go Top"},
    {"ORDERSBOTTOM", "Bottom", "Go Bottom"},
    {nullptr, nullptr, nullptr},
    {"HB_NEWORDERS", "Help", "Help"},
};

// The bound controls, by field: the multi-line ones are memo fields.
const char *const kBoundFields[] = {"ITEMLIST",  "TOTAL",    "TAX1NAME", "SHIPPRICE",
                                    "SHIPTO",    "SHIPCODE", "TAX1RATE", "TAX1TOTAL",
                                    "TAX2TOTAL", "TAX2RATE", "TAX2NAME", "PAIDBY"};

QString displayName(const DBSERVER &table)
{
    return QFileInfo(table.FileSpec())
        .completeBaseName()
        .replace(QLatin1Char('_'), QLatin1Char(' '));
}

} // namespace

QList<QStringList> webOrderDefaultColumns()
{
    return {
        {"complete", "45", "DONE"},
        {"ord_no", "70", "ORDER"},
        {"ordate", "70", "DATE"},
        {"fname", "80", "FIRST NAME"},
        {"lname", "100", "LAST NAME"},
        {"company", "100", "COMPANY"},
        {"city", "80", "CITY"},
        {"state", "80", "STATE / PROV"},
        {"zip", "60", "POSTAL CODE"},
        {"addr1", "150", "ADDRESS 1"},
        {"addr2", "150", "ADDRESS 2"},
        {"country", "85", "COUNTRY"},
        {"homephone", "80", "PHONE NUMBER"},
        {"email", "180", "EMAIL"},
    };
}

E_COMMERCE::E_COMMERCE(QWidget *owner, DBSERVER *table, const QString &indexFile)
    : QDialog(owner), table_(table)
{
    setObjectName(QStringLiteral("E_COMMERCE"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(toolBar_);
    auto *host = new QWidget(this);
    layout->addWidget(host, 1);
    controls::buildDialog(QStringLiteral("E_COMMERCE"), host, this);
    setMinimumSize(host->size() +
                   QSize(0, toolBar_->sizeHint().height() + menuBar_->sizeHint().height()));

    // The order list takes the place the resource keeps for it.
    QWidget *place = controls::namedControl<QWidget>(host, "ORDERLIST");
    grid_ = new DBBROWSER(host);
    grid_->setObjectName(QStringLiteral("ODCBROWSER"));
    grid_->setGeometry(place->geometry());
    place->hide();

    if (auto *help = host->findChild<QPushButton *>(QStringLiteral("HELPBUTTON")))
        connect(help, &QPushButton::clicked, this, &E_COMMERCE::HB_NEWORDERS);
    for (const char *name : kBoundFields) {
        QWidget *control = host->findChild<QWidget *>(QString::fromLatin1(name));
        if (!control)
            continue;
        bound_.append({QString::fromLatin1(name), control});
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, name] {
                if (!showing_ && edit->isModified())
                    put(name, edit->text());
                edit->setModified(false);
            });
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            if (qstrcmp(name, "ITEMLIST") == 0) {
                memo->setReadOnly(true);
                QFont font = memo->font();
                font.setBold(true);
                memo->setFont(font);
            } else {
                connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, name] {
                    if (!showing_)
                        // Memo lines end with carriage return and line feed.
                        put(name,
                            memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
                });
            }
        }
    }
    if (auto *total = host->findChild<QLineEdit *>(QStringLiteral("TOTAL")))
        total->setInputMask(QString());
    POSTINIT(table, indexFile);
}

E_COMMERCE::~E_COMMERCE()
{
    if (grid_)
        grid_->gridModel()->Release();
    if (table_ && table_->Used()) {
        table_->Commit();
        table_->Close();
    }
}

void E_COMMERCE::POSTINIT(DBSERVER *table, const QString &indexFile)
{
    LHIDECOMPLETE = false;
    OORDERS = table;
    SORDERSINDEX = indexFile.trimmed();
    if (!OORDERS)
        return;
    OORDERS->SetIndex(SORDERSINDEX);
    OORDERS->SetOrder(kOrderDate);
    OORDERS->GoBottom();
    buildMenu();
    buildToolBar();
    setWindowTitle(displayName(*OORDERS).toUpper());
    setUpGrid();
    connect(OORDERS, &DBSERVER::notice, this, [this] { showCurrent(); });
    showCurrent();
}

void E_COMMERCE::setUpGrid()
{
    QList<QStringList> layout = MYGETCOLUMNS(kLayoutKey);
    if (layout.size() != 14)
        layout = webOrderDefaultColumns();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->gridModel()->setOwnerWindow(this);
    grid_->gridModel()->setLockTimeout(10);
    for (const QStringList &row : layout) {
        const QString name = row.value(0).trimmed().toUpper();
        if (OORDERS->FieldPos(name) == 0) {
            MSG_STOP(QStringLiteral("Failed to create data browser columns."),
                     QStringLiteral("PROCESS ERROR"));
            return;
        }
        auto *column = new DATACOLUMN(name, 10, row.value(2));
        if (name == QLatin1String("COMPLETE"))
            column->LOGICDRAWFUNCTION();
        grid_->ADDCOLUMN(column);
    }
    if (!OORDERS->Used()) {
        MSG(QStringLiteral("Orders not linked to browser window."), QStringLiteral("FILE ERROR"));
        return;
    }
    grid_->Use(OORDERS);
    QHeaderView *header = grid_->horizontalHeader();
    const QList<DATACOLUMN *> columns = grid_->Columns();
    for (int i = 0; i < columns.size(); ++i) {
        int width = int(VAL(layout.value(i).value(1)));
        if (columns.at(i)->Name == QLatin1String("COMPLETE"))
            width = 45;
        header->resizeSection(i, std::max(width, 8));
    }
    LCOLUMNSAVE = true;
    refresh();
    grid_->setFocus();
}

void E_COMMERCE::buildMenu()
{
    QHash<QString, QMenu *> popups;
    for (const MenuEntry &entry : kMenu) {
        const QString operation = QString::fromLatin1(entry.operation);
        QAction *action = controls::menuTableAction(this, entry.caption, entry.operation, entry.key,
                                                    entry.keyText, "");
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this,
                [this, operation] { controls::runCommand(this, operation); });
        QMenu *menu = controls::menuAtPath(menuBar_, popups, QString::fromLatin1(entry.menu));
        menu->addAction(action);
        if (entry.separatorAfter)
            menu->addSeparator();
        commands_.append(action);
    }
}

void E_COMMERCE::buildToolBar()
{
    for (const ToolEntry &entry : kTools) {
        if (!entry.operation) {
            toolBar_->addSeparator();
            continue;
        }
        const QString operation = QString::fromLatin1(entry.operation);
        QAction *action = toolBar_->addAction(QString::fromLatin1(entry.text));
        action->setToolTip(QString::fromLatin1(entry.tip));
        connect(action, &QAction::triggered, this,
                [this, operation] { controls::runCommand(this, operation); });
    }
}

QAction *E_COMMERCE::command(const QString &operation) const
{
    for (QAction *action : commands_)
        if (action->objectName() == operation)
            return action;
    return nullptr;
}

QVariant E_COMMERCE::field(const char *name) const
{
    if (!OORDERS || !OORDERS->Used())
        return {};
    return OORDERS->FieldGet(QString::fromLatin1(name));
}

QVariant E_COMMERCE::put(const char *name, const QVariant &value)
{
    if (!OORDERS || !OORDERS->Used() || OORDERS->RecNo() == 0)
        return value;
    const QString fieldName = QString::fromLatin1(name);
    const int position = OORDERS->FieldPos(fieldName);
    QVariant stored = value;
    if (position > 0 && OORDERS->FieldType(position) == 'N' && value.typeId() == QMetaType::QString)
        stored = VAL(value.toString());
    OORDERS->FieldPut(fieldName, stored);
    return value;
}

void E_COMMERCE::showCurrent()
{
    if (!OORDERS || !OORDERS->Used())
        return;
    showing_ = true;
    for (const auto &[name, control] : bound_) {
        const QVariant value = OORDERS->FieldGet(name);
        const int position = OORDERS->FieldPos(name);
        QString text;
        if (position > 0 && OORDERS->FieldType(position) == 'N')
            text = QString::number(value.toDouble(), 'f',
                                   name.endsWith(QLatin1String("RATE")) ? 4 : 2);
        else
            text = value.toString().trimmed();
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            if (!edit->hasFocus() || !edit->isModified())
                edit->setText(text);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            const QString memoText =
                value.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (memo->toPlainText() != memoText)
                memo->setPlainText(memoText);
        }
    }
    showing_ = false;
}

void E_COMMERCE::refresh()
{
    if (grid_ && grid_->gridModel()->hasServer())
        grid_->gridModel()->refresh();
    showCurrent();
}

void E_COMMERCE::sortBy(int order)
{
    if (!OORDERS || !OORDERS->SetOrder(order)) {
        MSG(QStringLiteral(
                "Index file error. Sorting order not set. List may not be in the correct "
                "order."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    OORDERS->GoTop();
    refresh();
}

void E_COMMERCE::SORTNUMBER()
{
    sortBy(kOrderNumber);
}

void E_COMMERCE::SORTNAME()
{
    sortBy(kOrderName);
}

void E_COMMERCE::SORTDATE()
{
    sortBy(kOrderDate);
}

void E_COMMERCE::SORTCOMPANY()
{
    sortBy(kOrderCompany);
}

void E_COMMERCE::HIDEDONE()
{
    if (!OORDERS)
        return;
    BusyPointer busy;
    if (LHIDECOMPLETE) {
        LHIDECOMPLETE = false;
        OORDERS->ClearFilter();
    } else {
        OORDERS->SetFilter(QStringLiteral("! COMPLETE"));
        LHIDECOMPLETE = true;
    }
    OORDERS->GoTop();
    refresh();
}

void E_COMMERCE::ORDERSTOP()
{
    if (OORDERS)
        OORDERS->GoTop();
    refresh();
}

void E_COMMERCE::ORDERSBOTTOM()
{
    if (OORDERS)
        OORDERS->GoBottom();
    refresh();
}

void E_COMMERCE::VIEWREINDEX()
{
    if (!OORDERS)
        return;
    if (!FILELOCK(this, *OORDERS, 10)) {
        MSG_STOP(QStringLiteral("Failed to rebuild the index for this order file."),
                 QStringLiteral("FILE ERROR"));
        return;
    }
    STATBAR(QStringLiteral("Rebuilding index files..."));
    BusyPointer busy;
    OORDERS->SuspendNotification();
    OORDERS->ClearIndex();
    if (!OORDERS->Pack())
        MSG(QStringLiteral("Failed to remove old orders."), QStringLiteral("FILE ERROR"));
    ORDERSREINDEX(*OORDERS, SORDERSINDEX);
    OORDERS->SetOrder(kOrderDate);
    OORDERS->Commit();
    OORDERS->Unlock();
    OORDERS->ResetNotification();
    OORDERS->GoBottom();
    refresh();
}

void E_COMMERCE::OLDORDERS()
{
    DialogText = QStringLiteral("GETORDERS");
    PBCLOSE();
}

void E_COMMERCE::FTPWEBSETUP()
{
    if (AccessLevel < 4) {
        SORRY();
        return;
    }
    controls::openWindow(QStringLiteral("FTPSETTINGS"), this);
}

void E_COMMERCE::PBDELETEALL()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!OORDERS ||
        !MSG_YN(
            QStringLiteral("Ready to delete all orders flagged as DONE. Do you wish to proceed?"),
            QStringLiteral("CONFIRM")))
        return;
    BusyPointer busy;
    // Only the rows the list shows: with completed orders hidden there are
    // none to take.
    OORDERS->SuspendNotification();
    OORDERS->GoTop();
    while (!OORDERS->EOF_()) {
        if (OORDERS->FieldGet(QStringLiteral("COMPLETE")).toBool())
            OORDERS->Delete();
        OORDERS->Skip(1);
    }
    OORDERS->Commit();
    OORDERS->Pack();
    OORDERS->ResetNotification();
    OORDERS->GoTop();
    refresh();
}

void E_COMMERCE::HB_NEWORDERS()
{
    TVHELP(this, QStringLiteral("Web Store Retrieve And Review Orders"));
}

void E_COMMERCE::PBCLOSE()
{
    if (OORDERS && OORDERS->Used()) {
        OORDERS->Commit();
        if (grid_ && LCOLUMNSAVE)
            MYSAVECOLUMNS(kLayoutKey, *grid_);
        grid_->gridModel()->Release();
        OORDERS->Close();
    }
    done(QDialog::Accepted);
}

void registerWebOrderWindow()
{
    controls::registerWindowWith<WebOrderWindowArgs>(
        QStringLiteral("E_COMMERCE"),
        [](QWidget *owner, const WebOrderWindowArgs &args) -> QWidget * {
            auto *window = new E_COMMERCE(owner, args.table, args.index);
            WINCENTER(window);
            return window;
        });
}
