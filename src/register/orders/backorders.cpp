/*
 * Shows the orders clients are waiting for, in a Browse grid and a Detail page over one shared
 * table, and fills them into the register's sale. Both pages follow the table's notices, so a move
 * made on one shows on the other. Filling hands the register a fixed-width text and changes the
 * inventory and the order only once the sale has gained a row. The register must set
 * CallingRegister before it opens the window, and BackOrderClientNo holds a run of fills to one
 * client. The log is written to a work table and then handed to the report window.
 */
#include "register/orders/backorders.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/datesle.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/menupath.h"
#include "controls/pendingedit.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "register/sale/saleseam.h"
#include "reports/preports.h"
#include "tables/boserver.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"

// Set by POS::BACK_ORDER_LOG. As a QPointer it turns null when the register is destroyed, which
// SHIPBUTTON and findClient test for before they use it.
QPointer<POS> CallingRegister;
// The client whose orders are being filled. Empty means none yet: findClient sets it once the
// client is found, and SHIPBUTTON then refuses an order of any other client. Opening or closing
// the window empties it.
QString BackOrderClientNo;
QString BackOrderFillText;

namespace
{

const QString kLayoutName = QStringLiteral("BOBROWSETAB");
const QString kLayoutSection = QStringLiteral("DataColumn properties");
const QString kRule = QString(132, QLatin1Char('-'));

// The Browse page's columns in their default order: field, caption, width.
struct BrowseColumn {
    const char *field;
    const char *caption;
    int width;
};
// PRTFLAG must stay the first entry, because the page's constructor pins column 0 as the flag
// column.
const BrowseColumn kBrowseColumns[] = {
    {"PRTFLAG", "X", 3},
    {"NAME", "Name", 22},
    {"PROD", "Item", 44},
    {"UNITPRICE", "Price", 10},
    {"QTY", "Qty", 9},
    {"ORDATE", "Date", 12},
    {"INVOICE", "Invoice No.", 13},
    {"COMPANY", "Company", 39},
};

// The Browse page's form-view edits, in their binding order.
const char *const kBrowseFormFields[] = {"PROD", "UNITPRICE", "QTY", "ORDATE", "INVOICE"};

// The old GUI library's numbered colours, and the colours the Browse page
// gives the cells of its grid rows.
const QColor kGuiColours[] = {
    QColor(0, 0, 0),       // 0 black
    QColor(0, 0, 255),     // 1 blue
    QColor(0, 255, 255),   // 2 cyan
    QColor(0, 255, 0),     // 3 green
    QColor(255, 0, 255),   // 4 magenta
    QColor(255, 0, 0),     // 5 red
    QColor(255, 255, 255), // 6 white
    QColor(255, 255, 0),   // 7 yellow
};
const QColor &kBrowseText = kGuiColours[0];
const QColor &kBrowseBackground = kGuiColours[6];

// The Detail page's bound fields, in tab order.
const char *const kDetailFields[] = {"INVOICE", "ORDATE",  "QTY",    "UNITPRICE", "PROD",
                                     "NAME",    "COMPANY", "PHONE",  "CUSTNO",    "PLU",
                                     "SOLDBY",  "PAID",    "PRTFLAG"};

// Returns a default description for a name that is not in the table's list, without any message,
// so the field names in the arrays above have to match it exactly.
FIELDSPEC specOf(const QString &field)
{
    for (const FIELDSPEC &spec : boFieldDescriptions())
        if (spec.name == field)
            return spec;
    return {};
}

// Counts the rows of the sale that carry an amount. SHIPBUTTON takes the count before and after
// ADDITEM: from 3 to 4 means the register took the line, still 3 means it did not.
int amountRows(const POS &pos)
{
    int count = 0;
    for (const QString &row : pos.LINEITEMS().split(QStringLiteral("\r\n")))
        if (isSaleAmountRow(row))
            ++count;
    return count;
}

} // namespace

// Fixed columns: the code in 16 characters (padded or cut), quantity and price in 10 each, then up
// to 8 of the invoice from offset 36. Quantity 2 becomes six blanks and "2.00". The numbers are
// padded but not cut, so one longer than ten characters, from 10000000.00 up, would push
// everything after it to the right.
QString backOrderFillText(const QString &plu, double quantity, double unitPrice,
                          const QString &invoice)
{
    return plu.leftJustified(16, QLatin1Char(' '), true) +
           QString::number(quantity, 'f', 2).rightJustified(10) +
           QString::number(unitPrice, 'f', 2).rightJustified(10) + invoice.trimmed().left(8);
}

QString backOrderLogTitle(const QString &locationCode)
{
    return QStringLiteral("BACK ORDERS FOR LOCATION ") + locationCode + QStringLiteral("\r\n") +
           kRule + QStringLiteral("\r\n") +
           QStringLiteral("BACK ORDERS ARE LISTED BY CUSTOMER, EACH CUSTOMER'S ORDERS ARE "
                          "CONSOLIDATED INTO ONE LISTING") +
           QStringLiteral("\r\n") + kRule;
}

QString backOrderLogHeading(const QString &name, const QString &company, const QString &phone,
                            const QString &custNo)
{
    QString line = QStringLiteral("NAME: ") + trimTrailingBlanks(name.toUpper());
    // A client without a company gets no COMPANY part at all, so the phone does not start at a
    // fixed column in the log.
    if (!company.trimmed().isEmpty())
        line += QStringLiteral("  COMPANY: ") + trimTrailingBlanks(company.toUpper());
    return line + QStringLiteral("  PHONE: ") + phone.leftJustified(13) +
           QStringLiteral("  CUST NO.: ") + custNo.leftJustified(11);
}

QString backOrderLogLine(const QString &date, const QString &soldBy, double invoice,
                         const QString &plu, const QString &prod, double qty, double unitPrice,
                         bool paid)
{
    // The invoice number is held as a double. Passing it through a 64-bit integer prints 1234567
    // as it stands, where QString::number on the double would give "1.23457e+06".
    return QStringLiteral("DATE: ") + date + QStringLiteral("  SOLD BY: ") +
           trimTrailingBlanks(soldBy) + QStringLiteral("  INVOICE: ") +
           QString::number(qint64(invoice)) + QStringLiteral("  ITEM: ") + trimTrailingBlanks(plu) +
           QStringLiteral("  ") + trimTrailingBlanks(prod) + QStringLiteral("  ") +
           QString::number(qty, 'f', 2) + QStringLiteral(" @ ") +
           QString::number(unitPrice, 'f', 2) + QStringLiteral("  ") +
           (paid ? QStringLiteral("PAID") : QStringLiteral("NOT PAID"));
}

// ---------------------------------------------------------------------------
// The Browse page

BOBROWSETAB::BOBROWSETAB(BACKORDERS *owner, DBSERVER *table) : QWidget(owner)
{
    setObjectName(QStringLiteral("BOBROWSETAB"));
    controls::buildDialog(QStringLiteral("BOBROWSETAB"), this, this);
    grid_ = new DBBROWSER(this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    for (const BrowseColumn &c : kBrowseColumns) {
        auto *column = new DATACOLUMN(specOf(QString::fromLatin1(c.field)), c.width);
        column->Caption = QString::fromLatin1(c.caption);
        if (column->Name == QLatin1String("PRTFLAG")) {
            column->Background = QBrush(QColor(192, 192, 192));
            column->LOGICDRAWFUNCTION();
        }
        grid_->ADDCOLUMN(column);
    }
    grid_->gridModel()->setOwnerWindow(owner);
    grid_->gridModel()->setLockTimeout(10);
    grid_->Use(table);
    QPalette colours = grid_->palette();
    colours.setColor(QPalette::Text, kBrowseText);
    colours.setColor(QPalette::Base, kBrowseBackground);
    grid_->setPalette(colours);
    // Saved positions are restored before the flag column is pinned, since the saved layout may
    // have another column in front.
    grid_->RESTOREDATACOLUMNPOSITIONSANDSIZES(kLayoutName);
    // The flag column stays first and keeps its width.
    QHeaderView *header = grid_->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // Undoes whatever displaces the flag column. Dragging column 3 to the front leaves the flag at
    // place 1; it is moved back to 0 and column 3 ends up second. The blocker keeps this move from
    // calling the handler again.
    connect(header, &QHeaderView::sectionMoved, this, [header](int logical, int, int) {
        if (logical == 0 || header->visualIndex(0) != 0) {
            const QSignalBlocker blocker(header);
            header->moveSection(header->visualIndex(0), 0);
        }
    });
    if (header->visualIndex(0) != 0)
        header->moveSection(header->visualIndex(0), 0);
    // The form view's edits follow the current order; the page shows its
    // grid, so they stay hidden.
    for (const char *name : kBrowseFormFields) {
        const QString field = QString::fromLatin1(name);
        // The control's name is the field's with "ODC" in front, as in "ODCPROD". The field is
        // stored beside its edit so that showOrder can fill all of them in one loop.
        QLineEdit *edit = controls::namedControl<QLineEdit>(
            this, (QStringLiteral("ODC") + field).toLatin1().constData());
        edit->hide();
        formEdits_.append({field, edit});
    }
    // Any notice but the one that announces a coming move refreshes the edits; at that one the
    // table still stands on the old order.
    if (table)
        connect(table, &DBSERVER::notice, this, [this, table](int code) {
            if (code != ServerNotices::NoticeIntentToMove)
                showOrder(table);
        });
    // The first fill is made here, without waiting for a notice. A null table is allowed and
    // leaves the edits empty.
    showOrder(table);
}

void BOBROWSETAB::showOrder(DBSERVER *table)
{
    // False for no table, a table that is not open and one past its last order. The edits are
    // cleared then, so they cannot go on showing an order that is no longer current.
    const bool current = table && table->Used() && !table->EOF_();
    for (const auto &[field, edit] : formEdits_) {
        const QVariant value = current ? table->FieldGet(field) : QVariant();
        if (!current)
            edit->clear();
        else if (value.typeId() == QMetaType::Double)
            edit->setText(QString::number(value.toDouble(), 'f', specOf(field).decimals));
        else if (value.typeId() == QMetaType::QDate)
            edit->setText(dateToText(value.toDate()));
        else
            edit->setText(trimTrailingBlanks(value.toString()));
    }
}

BOBROWSETAB::~BOBROWSETAB()
{
    // A window that was closed has already called Release in closeEvent, so this can be the second
    // call for the same grid.
    if (grid_)
        grid_->gridModel()->Release();
}

// ---------------------------------------------------------------------------
// The Detail page

BOORDERTAB::BOORDERTAB(BACKORDERS *owner, DBSERVER *table)
    : QWidget(owner), window_(owner), table_(table)
{
    setObjectName(QStringLiteral("BOORDERTAB"));
    controls::buildDialog(QStringLiteral("BOORDERTAB"), this, this);
    up_ = controls::namedControl<QPushButton>(this, "UPBUTTON");
    down_ = controls::namedControl<QPushButton>(this, "DOWNBUTTON");
    // As the dialog builder may have connected the button already, its click is cleared first and
    // then tied to this page's help alone.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_BODETAIL"))) {
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &BOORDERTAB::HB_BODETAIL);
    }
    for (const char *name : kDetailFields) {
        const QString field = QString::fromLatin1(name);
        fields_ << field;
        const FIELDSPEC spec = specOf(field);
        const QString controlName = QStringLiteral("ODC") + field;
        if (spec.type == 'L') {
            auto *box = controls::namedControl<QCheckBox>(this, controlName.toLatin1().constData());
            // Qt sends clicked for the user's click and not for setChecked, so refreshControls can
            // set the box without writing the value back to the table.
            connect(box, &QCheckBox::clicked, this, [this, field](bool on) { write(field, on); });
            continue;
        }
        QLineEdit *edit =
            controls::namedControl<QLineEdit>(this, controlName.toLatin1().constData());
        // A read-only edit is still in fields_ and gets filled, but it has no handler and so never
        // writes.
        if (edit->isReadOnly())
            continue;
        // Qt also sends editingFinished when the focus merely leaves the edit. Only text marked as
        // typed is written, and nothing while the page is being filled, so tabbing through the
        // fields takes no locks.
        connect(edit, &QLineEdit::editingFinished, this, [this, field, edit, spec] {
            if (showing_ || !controls::markedTyped(edit))
                return;
            // Cleared before the write, so that a second editingFinished for the same typing, such
            // as Enter and then the loss of focus, writes nothing.
            controls::clearTypedMark(edit);
            if (auto *date = qobject_cast<DATESLE *>(edit)) {
                // A date that cannot be read is never written.
                if (date->isReadable())
                    write(field, date->dateValue());
            } else if (spec.type == 'N') {
                write(field, VAL(edit->text()));
            } else {
                write(field, edit->text());
            }
        });
    }
    if (table_)
        connect(table_, &DBSERVER::notice, this, [this](int code) {
            if (code != ServerNotices::NoticeIntentToMove)
                refreshControls();
        });
    refreshControls();
}

// Gives null when the page has no such control; the casts in refreshControls then fail and the
// field is passed over.
QWidget *BOORDERTAB::control(const QString &field) const
{
    return findChild<QWidget *>(QStringLiteral("ODC") + field);
}

void BOORDERTAB::refreshControls()
{
    if (!table_)
        return;
    // Notes which order the page is about to show. write() compares against this note, so it has
    // to be taken each time the controls are filled.
    shown_.note(*table_);
    showing_ = true;
    const bool current = table_->Used() && !table_->EOF_();
    for (const QString &field : fields_) {
        // Without a current order the value is an invalid QVariant, which reads as false, a null
        // date or an empty text, so every control goes blank.
        const QVariant value = current ? table_->FieldGet(field) : QVariant();
        QWidget *widget = control(field);
        if (auto *box = qobject_cast<QCheckBox *>(widget)) {
            box->setChecked(value.toBool());
            // Tested ahead of QLineEdit, because a DATESLE is a line edit too and would otherwise
            // be filled as plain text.
            box->setEnabled(current);
        } else if (auto *date = qobject_cast<DATESLE *>(widget)) {
            date->setVALUE(value.toDate());
            controls::clearTypedMark(date);
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            QString text;
            if (value.typeId() == QMetaType::Double)
                text = QString::number(value.toDouble(), 'f', specOf(field).decimals);
            else
                text = trimTrailingBlanks(value.toString());
            edit->setText(text);
            edit->setModified(false);
        }
    }
    showing_ = false;
}

void BOORDERTAB::write(const QString &field, const QVariant &value)
{
    // Only into the order the page shows: a table moved without the page
    // shows its order now and takes nothing.
    if (!table_ || table_->EOF_() || !shown_.still(*table_)) {
        refreshControls();
        return;
    }
    // The value goes in only under the record's lock. The refresh below runs either way, so after
    // a refused lock the control shows the stored value again and not the typed one.
    if (RECLOCK(window_, *table_, 10)) {
        table_->FieldPut(field, value);
        table_->Commit();
        table_->Unlock(table_->RecNo());
    }
    refreshControls();
}

void BOORDERTAB::UPBUTTON()
{
    // Down is enabled first, since a step back gives it somewhere to go. The beginning is reached
    // only by stepping back from the first order, so Up turns off on that press and not on arrival
    // at the first order.
    down_->setEnabled(true);
    if (!table_->BOF_())
        table_->Skip(-1);
    if (table_->BOF_())
        up_->setEnabled(false);
}

void BOORDERTAB::DOWNBUTTON()
{
    up_->setEnabled(true);
    if (!table_->EOF_())
        table_->Skip(1);
    // Past the last order the table steps back, so the page keeps showing an order. With three
    // orders, Down on the third runs off the end, returns to the third and turns itself off.
    if (table_->EOF_()) {
        down_->setEnabled(false);
        table_->Skip(-1);
    }
}

void BOORDERTAB::DELETEBUTTON()
{
    window_->DELETEBUTTON();
}

void BOORDERTAB::SHIPBUTTON()
{
    window_->SHIPBUTTON();
}

void BOORDERTAB::HB_BODETAIL()
{
    TVHELP(window_, QStringLiteral("POS Customer Orders Detail"));
}

// ---------------------------------------------------------------------------
// The window

namespace
{
// `operation` is the name of a BACKORDERS method as text, which the menu passes to runCommand. The
// compiler does not check it, so a method and its entry have to be renamed together.
struct BackOrderCommand {
    const char *menu;
    const char *caption;
    const char *operation;
    const char *status;
};
const BackOrderCommand kCommands[] = {
    {"&File", "&Print Log", "BO_PRINTLOG", "Print a log of the back orders"},
    {"&File", "&Reindex", "BO_REINDEX", "Rebuild the back order index"},
    {"&File", "&Delete Flagged Orders", "BOFLAGDELETE", "Delete every flagged order"},
    {"&File", "Reset &Columns", "RESETCOLUMNS", "Return the grid to its default columns"},
    {"&Help", "Customer &Orders", "HB_ORDERS", "Help on customer orders"},
};
} // namespace

BACKORDERS::BACKORDERS(QWidget *owner, int, DBSERVER *backOrders, INVENTORYSERVER *inventory)
    : QMainWindow(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("BACKORDERS"));
    setAttribute(Qt::WA_DeleteOnClose);
    controls::keepPendingEditOnClose(this);
    auto *central = new QWidget(this);
    controls::buildDialog(QStringLiteral("BACKORDERS"), central, this);
    setCentralWidget(central);
    setWindowTitle(QStringLiteral("CUSTOMER ORDERS"));
    buildMenu();
    // Without a table from the caller the window makes its own and frees it in the destructor. One
    // that was passed in remains the caller's.
    if (!backOrders) {
        own_ = new BO();
        backOrders = own_;
    }
    OSERVER = backOrders;
    ODCORDERTABCONTROL = new QTabWidget(central);
    ODCORDERTABCONTROL->setObjectName(QStringLiteral("ORDERTABCONTROL"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(ODCORDERTABCONTROL);
    POSTINIT(backOrders, inventory);
    // When the table did not open, the window is left without pages and its page pointers unset,
    // which is why other methods test them. The code that made the window reads opened() and
    // discards it.
    if (!opened_)
        return;
    OTPBOBROWSETAB = new BOBROWSETAB(this, OSERVER);
    ODCORDERTABCONTROL->addTab(OTPBOBROWSETAB, QStringLiteral("Browse"));
    OTPBOORDERTAB = new BOORDERTAB(this, OSERVER);
    ODCORDERTABCONTROL->addTab(OTPBOORDERTAB, QStringLiteral("Detail"));
    ODCORDERTABCONTROL->setCurrentIndex(0);
    // Large enough for the Detail page, within a 1024x768 screen.
    const QSize page = OTPBOORDERTAB->size();
    // The additions leave room around the page for the tabs, menu and margins: a page of 700 by
    // 400 gives a window of 724 by 540. The limits are 1000 by 700.
    resize(std::min(1000, page.width() + 24), std::min(700, page.height() + 140));
}

BACKORDERS::~BACKORDERS()
{
    // Only the table made by the constructor is closed here; the register goes on using the one it
    // passed in.
    if (own_) {
        own_->Close();
        delete own_;
    }
}

void BACKORDERS::buildMenu()
{
    QHash<QString, QMenu *> menus;
    for (const BackOrderCommand &c : kCommands) {
        QMenu *menu = controls::menuAtPath(menuBar(), menus, QString::fromLatin1(c.menu));
        QAction *action = controls::menuTableAction(this, c.caption, c.operation, QKeyCombination(),
                                                    "", c.status);
        const QString operation = QString::fromLatin1(c.operation);
        connect(action, &QAction::triggered, this,
                [this, operation] { controls::runCommand(this, operation); });
        menu->addAction(action);
    }
}

void BACKORDERS::POSTINIT(DBSERVER *backOrders, INVENTORYSERVER *inventory)
{
    OINVENTORY = inventory;
    OSERVER = backOrders;
    LCOLUMNSAVE = true;
    if (OSERVER && OSERVER->Used()) {
        // The index order set here decides the order of the grid, of the Up and Down buttons and
        // of the printed log, which starts a new block whenever the name changes from one record
        // to the next.
        OSERVER->SetIndex(DataFolder + QStringLiteral("BACKORD.CDX"));
        OSERVER->SetOrder(1);
        OSERVER->GoTop();
        BackOrderClientNo.clear();
        opened_ = true;
        return;
    }
    // Also reached with no table at all, in which case the status and the caption are empty.
    const QString status = OSERVER ? OSERVER->Status() : QString();
    MSG(QStringLiteral("The back order file could not be opened. An error description follows: ") +
            status,
        OSERVER ? OSERVER->StatusCaption().toUpper() : QString());
    opened_ = false;
}

void BACKORDERS::closeEvent(QCloseEvent *event)
{
    // The window can be told to close more than once, as both the register's closing and its
    // destruction are connected to close(). The flag lets the saving and releasing happen only the
    // first time.
    if (!closing_) {
        closing_ = true;
        BackOrderClientNo.clear();
        // The columns are saved before the grid lets go of the table, and not at all after
        // RESETCOLUMNS, which would otherwise be undone here.
        if (LCOLUMNSAVE && OTPBOBROWSETAB)
            OTPBOBROWSETAB->BROWSER()->SAVEDATACOLUMNPOSITIONSANDSIZES(kLayoutName);
        if (OTPBOBROWSETAB)
            OTPBOBROWSETAB->BROWSER()->gridModel()->Release();
    }
    event->accept();
}

void BACKORDERS::HB_ORDERS()
{
    TVHELP(this, QStringLiteral("POS Customer Orders"));
}

void BACKORDERS::RESETCOLUMNS()
{
    // An empty layout is stored in place of the saved one. Saving is switched off with it, or
    // closing this window would write the present columns straight back.
    writeGridLayout(kLayoutSection, kLayoutName, QString());
    LCOLUMNSAVE = false;
    MSG(QStringLiteral("The browser columns will be reset to the default order the next time you "
                       "open this window."),
        QStringLiteral("BROWSER COLUMN ORDER"));
}

void BACKORDERS::DELETEBUTTON()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    DBSERVER &t = *OSERVER;
    // The order of the tests matters: the lock is asked for last, only after the user has said
    // yes, so no record stays locked while the question is open.
    if (!t.EOF_() &&
        MSG_YN(QStringLiteral("Are you sure you want to delete this order?."),
               QStringLiteral("CONFIRM DELETION")) &&
        RECLOCK(this, t, 10)) {
        // Noted because the table moves off the deleted order before the lock is released, and the
        // unlock needs the number of the record that was locked.
        const quint32 record = t.RecNo();
        t.Delete();
        t.Commit();
        // Shows the order before the deleted one. If the deleted order was the first, the step
        // back meets the beginning and the table goes to the top instead.
        t.Skip(-1);
        if (t.BOF_()) {
            t.GoTop();
        }
        t.Unlock(record);
        RebuildFlags[RebuildBackOrders] = true;
    }
    t.Commit();
}

void BACKORDERS::BOFLAGDELETE()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!MSG_OC(QStringLiteral("Do You want to permanently delete all the flagged orders?"),
                QStringLiteral("CONFIRM BULK DELETION")))
        return;
    STATBAR(QStringLiteral("Deleting flagged orders..."));
    {
        BusyPointer busy;
        DBSERVER &t = *OSERVER;
        // The pages would otherwise refresh for every record the loop visits.
        t.SuspendNotification();
        const bool hidden = DeletedRecordsHidden;
        // Deleted records are made visible for the walk, which goes by record number from 1 to the
        // count and not by the index. The earlier setting is kept in `hidden` and put back
        // afterwards.
        t.SetDeleted(false);
        const quint32 count = t.RecCount();
        for (quint32 record = 1; record <= count; ++record) {
            t.GoTo(record);
            if (t.EOF_())
                break;
            // An order that another station holds is passed over and keeps its flag, so a later
            // run can still delete it.
            if (!RECLOCK(this, t, 5))
                continue;
            if (t.FieldGet(QStringLiteral("PRTFLAG")).toBool()) {
                RebuildFlags[RebuildBackOrders] = true;
                t.Delete();
            }
            t.Unlock(record);
        }
        t.Commit();
        t.SetDeleted(hidden);
        t.ResetNotification();
        // Comes after notices are on again, so the pages hear of this move and show the first
        // order left.
        t.GoTop();
    }
    if (OTPBOBROWSETAB)
        OTPBOBROWSETAB->BROWSER()->gridModel()->refresh();
}

void BACKORDERS::BO_REINDEX()
{
    DBSERVER &t = *OSERVER;
    // Rebuilding the index needs the whole file, not one record. If the file lock is refused
    // nothing has been changed yet, and the user is asked to try later.
    if (!FILELOCK(this, t, 10)) {
        MSG(QStringLiteral(
                "The customer order file is in use by another user or window. Try again later."),
            QStringLiteral("FILE BUSY"));
        return;
    }
    {
        BusyPointer busy;
        t.Reindex();
        t.GoTop();
        // Without a record number, to give back the file lock taken above.
        t.Unlock();
    }
    if (OTPBOBROWSETAB)
        OTPBOBROWSETAB->BROWSER()->gridModel()->refresh();
}

// Puts the register on the order's client and returns whether the fill may go on. True also comes
// back when the client is missing but the cashier agrees to continue; BackOrderClientNo then stays
// empty, so the next order looks for its client again. An order with no customer number goes
// straight to that question.
bool BACKORDERS::findClient(const QString &custNo)
{
    POS *pos = CallingRegister.data();
    DBSERVER *clients = pos ? pos->OCLIENT : nullptr;
    bool found = false;
    if (clients && !custNo.isEmpty()) {
        BusyPointer busy;
        const quint32 before = clients->RecNo();
        clients->SuspendNotification();
        // Only the client whose number is the order's: a longer number that
        // merely begins with it is another client, whose sale this is not.
        // The customer-number order finds a number stored as typed at once;
        // one stored with leading blanks is found by reading the table.
        const int order = clients->OrderNumber();
        const auto matches = [&] {
            return clients->FieldGet(QStringLiteral("CUSTNO")).toString().trimmed() == custNo;
        };
        // Seek may land on a longer number, so the loop reads on while the numbers still begin
        // with the one wanted. For "12" it passes over "120" and gives up at "13". A match breaks
        // out before the loop's Skip, which would leave the client again.
        if (clients->OrderCount() >= 3 && clients->SetOrder(3) && clients->Seek(custNo.toUpper()) &&
            clients->Found())
            for (; !clients->EOF_() && !found; clients->Skip(1)) {
                if (matches())
                    found = true;
                if (found || !clients->FieldGet(QStringLiteral("CUSTNO"))
                                  .toString()
                                  .toUpper()
                                  .startsWith(custNo.toUpper()))
                    break;
            }
        // The record is noted while the table still stands on the match, since the earlier order
        // is set back next. A match from the full read below leaves this at 0, and the table is
        // already where it should be.
        const quint32 at = found ? clients->RecNo() : 0;
        clients->SetOrder(order);
        if (!found)
            for (clients->GoTop(); !clients->EOF_(); clients->Skip(1))
                if (matches()) {
                    found = true;
                    break;
                }
        if (found && at)
            clients->GoTo(at);
        else if (!found)
            clients->GoTo(before);
        clients->ResetNotification();
    }
    if (found) {
        // Called after notices are back on and with the client table standing on the client just
        // found.
        pos->DISPCLIENT();
        BackOrderClientNo = custNo;
        return true;
    }
    return MSG_YN(QStringLiteral("Sorry - the client on this back order can no longer be found in "
                                 "the client database. Do you want to process it anyway?"),
                  QStringLiteral("CLIENT UNKNOWN"));
}

void BACKORDERS::SHIPBUTTON()
{
    DBSERVER &orders = *OSERVER;
    POS *pos = CallingRegister.data();
    // Nothing is said when there is no current order or no open register to sell on; the button
    // simply does nothing.
    if (orders.EOF_() || !pos || pos->isClosed() || !OINVENTORY)
        return;
    // Padded or cut to 16 characters, the width used both for the search in the inventory and for
    // the first column of the fill text.
    const QString plu =
        orders.FieldGet(QStringLiteral("PLU")).toString().leftJustified(16, ' ', true);
    const QString invoice =
        QString::number(qint64(orders.FieldGet(QStringLiteral("INVOICE")).toDouble()));
    const double quantity = orders.FieldGet(QStringLiteral("QTY")).toDouble();
    const bool paid = orders.FieldGet(QStringLiteral("PAID")).toBool();
    // A paid order goes onto the sale at no charge: 3 units at 4.50 are added at 0.00 when PAID is
    // set, and at 4.50 each when it is not.
    const double unitPrice = paid ? 0.0 : orders.FieldGet(QStringLiteral("UNITPRICE")).toDouble();
    const QString custNo = orders.FieldGet(QStringLiteral("CUSTNO")).toString().trimmed();
    // Kept because the questions below and ADDITEM can leave the table on another order; each
    // later step returns to this record by its number.
    const quint32 order = orders.RecNo();
    // An order already filled onto this sale (still on file because a lock
    // was refused) is not added a second time.
    if (pos->backOrderOnSale(order))
        return;

    OINVENTORY->SetOrder(2);
    // The first fill settles the client. From then on an order with another customer number is
    // refused, so that one sale does not mix the orders of two clients.
    if (BackOrderClientNo.isEmpty()) {
        if (!findClient(custNo))
            return;
    } else if (BackOrderClientNo != custNo) {
        MSG(QStringLiteral("Please finish processing the back order for the last client before "
                           "going on to another client."),
            QStringLiteral("PROCESS LAST BACK ORDER"));
        return;
    }

    if (!OINVENTORY->Seek(plu) || !OINVENTORY->Found()) {
        MSG(QStringLiteral("Stock code ") + plu.trimmed() +
                QStringLiteral(" no longer exists in the inventory records."),
            QStringLiteral("NOT FOUND"));
    } else {
        // Three cases: less than 0.01 on hand sells nothing; enough on hand sells the full order;
        // in between the cashier decides. With 5 ordered and 3 on hand the question says 2.00 more
        // are needed; yes sells 3, no sells 0 and leaves the order as it is.
        const double onHand = OINVENTORY->ONHAND();
        double sell = quantity;
        if (onHand < 0.01) {
            MSG_STOP(QStringLiteral("Sorry - according to the inventory records you don't have any "
                                    "of those in stock."),
                     QStringLiteral("NO STOCK AVAILABLE"));
            sell = 0;
        } else if (quantity > onHand) {
            sell = MSG_YN(QStringLiteral("You need ") + QString::number(quantity - onHand, 'f', 2) +
                              QStringLiteral(" more to fill this order. Do you want to ship what "
                                             "you have?"),
                          QStringLiteral("NOT ENOUGH STOCK AVAILABLE"))
                       ? onHand
                       : 0;
        }
        if (sell > 0) {
            // The order as it stands now: another station may have filled
            // it, or part of it, since it was read (a question may have
            // been open meanwhile). What is no longer owed is not sent.
            orders.GoTo(order);
            if (orders.Deleted()) {
                MSG(QStringLiteral(
                        "This back order has been filled or deleted at another station."),
                    QStringLiteral("ORDER GONE"));
                sell = 0;
                orders.Skip(1);
            } else {
                // If 5 were to be sold and another station has since shipped 3 of them, QTY now
                // reads 2 and 2 are sold. Should it read 0, the test below stops the fill.
                sell = std::min(sell, orders.FieldGet(QStringLiteral("QTY")).toDouble());
            }
        }
        if (sell > 0) {
            // Noted before ADDITEM, which may move the inventory table; the item is found again by
            // this number when its back-ordered quantity is lowered.
            const quint32 item = OINVENTORY->RecNo();
            BackOrderFillText = backOrderFillText(plu, sell, unitPrice, invoice);
            // Has to be taken right before ADDITEM, as the comparison below expects exactly one
            // new row.
            const int before = amountRows(*pos);
            pos->ADDITEM(QStringLiteral("PURCHASE"), BackOrderFillText);
            show();
            raise();
            activateWindow();
            // Only a line the register took changes the tables.
            const bool taken = !pos->isClosed() && amountRows(*pos) == before + 1;
            if (taken) {
                // Told to the register before any lock is tried. If a lock is then refused and the
                // order stays on file, backOrderOnSale stops a second fill onto the same sale.
                pos->noteFilledBackOrder(order);
                bool gone = false;
                if (AccessLevel > 0) {
                    OINVENTORY->GoTo(item);
                    // The order is changed only inside this lock. If the inventory record cannot
                    // be locked, neither table is touched and the order stays on file.
                    if (RECLOCK(this, *OINVENTORY, 10)) {
                        // Kept from going below zero: 2 on back order less 5 sold gives 0.
                        OINVENTORY->BACKORD(std::max(0.0, OINVENTORY->BACKORD() - sell));
                        OINVENTORY->Commit();
                        OINVENTORY->Unlock(item);
                        orders.GoTo(order);
                        if (RECLOCK(this, orders, 10)) {
                            // The order as the lock read it: another station
                            // may have changed its quantity meanwhile.
                            const double ordered =
                                orders.FieldGet(QStringLiteral("QTY")).toDouble();
                            // A partial fill keeps what is still owed on
                            // file: deleted, the client's unshipped rest
                            // would be lost.
                            if (sell < ordered) {
                                // With 5 ordered and 3 sold, 2 stay on the order. `gone` remains
                                // false, so the message says that the order is still on file.
                                orders.FieldPut(QStringLiteral("QTY"), ordered - sell);
                            } else {
                                orders.Delete();
                                RebuildFlags[RebuildBackOrders] = true;
                                gone = true;
                            }
                            orders.Commit();
                            orders.Unlock(order);
                        }
                        // Moves on to the next order, so the next press of the button fills that
                        // one. After a partial fill the rest stays behind on its own record.
                        orders.Skip(1);
                    }
                } else {
                    orders.Skip(1);
                }
                // A trainee's fill leaves the tables alone (a trainee only
                // practises) and is told as the fill it practises. Where a lock was refused, or
                // part of the order is still owed, the order truly stays on
                // file, and the cashier is told so rather than that it went.
                const bool onFile = AccessLevel > 0 && !gone;
                MSG(onFile ? QStringLiteral("Item has been added to the POS window. The back "
                                            "order is still on file.")
                           : QStringLiteral("Item has been added to the POS window and deleted "
                                            "from the back orders."),
                    QStringLiteral("ORDER FILLED"));
            }
        }
    }
    // Reached by the refusals inside the branches above as well, so the end of the file is
    // announced whether or not something was sold.
    orders.Commit();
    if (orders.EOF_())
        MSG(QStringLiteral("This is the end of the back order file."), QStringLiteral("DONE"));
}

void BACKORDERS::BO_PRINTLOG()
{
    BusyPointer busy;
    if (!ReportWorkTable::erase(true))
        return;
    ReportWorkTable work;
    if (!work.open(this))
        return;
    DBSERVER &orders = *OSERVER;
    // The log walks the whole table. The record is noted and notices are held back, so the pages
    // stay still and come back to the order they showed.
    const quint32 noted = orders.RecNo();
    orders.SuspendNotification();
    orders.GoTop();
    // The blank first line also tries out the work table: its result is tested, and a failure ends
    // the log before any order is read.
    if (!work.addLine(QString())) {
        ReportWorkTable::reportAppendFailure();
        work.close();
        // The window's pages follow the table again, on the order they showed.
        orders.GoTo(noted);
        orders.ResetNotification();
        return;
    }
    const QString title = backOrderLogTitle(activeInventoryLocation());
    const auto text = [&orders](const char *field) {
        return orders.FieldGet(QString::fromLatin1(field)).toString();
    };
    QString name = text("NAME");
    while (!orders.EOF_()) {
        // The name that opened this block. Orders are listed under its heading until a different
        // name comes up: ADAMS, ADAMS, BAKER gives two headings, with two orders and one.
        const QString block = name;
        work.queueLine(backOrderLogHeading(block, text("COMPANY"), text("PHONE"), text("CUSTNO")));
        while (!orders.EOF_() && name == block) {
            // An order without a date shows the date form's blanks.
            work.queueLine(backOrderLogLine(
                dateToTextOrBlank(orders.FieldGet(QStringLiteral("ORDATE")).toDate()),
                text("SOLDBY"), orders.FieldGet(QStringLiteral("INVOICE")).toDouble(), text("PLU"),
                text("PROD"), orders.FieldGet(QStringLiteral("QTY")).toDouble(),
                orders.FieldGet(QStringLiteral("UNITPRICE")).toDouble(),
                orders.FieldGet(QStringLiteral("PAID")).toBool()));
            orders.Skip(1);
            // No field is read past the last order. The test for the end comes first in both
            // loops, so the empty name set here cannot run on as a block of its own.
            name = orders.EOF_() ? QString() : text("NAME");
        }
        work.queueLine(kRule);
    }
    // The work table is closed, the orders are back in place and the busy pointer is gone before
    // the report window opens.
    work.close();
    orders.GoTo(noted);
    orders.ResetNotification();
    busy.done();
    // Set before the call so that the report is opened in the wide form; the log's rules alone are
    // 132 characters long.
    WideReportForm = true;
    PREPORTS(this, title);
}

// ---------------------------------------------------------------------------
// The register's command

void POS::BACK_ORDER_LOG()
{
    if (!OBACKORD || OBACKORD->RecCount() < 1) {
        MSG_STOP(QStringLiteral("Sorry - there's nothing in the back order log."),
                 QStringLiteral("LOG EMPTY"));
        return;
    }
    // Must be set before the window opens, as its methods reach the sale and the client table
    // through this pointer.
    CallingRegister = this;
    const controls::Opened opened =
        controls::openWindow(QStringLiteral("BACKORDERS"), controls::ownerOf(this),
                             BackOrderWindowArgs{OBACKORD, OINVENTORY});
    // Null when the window was not opened, for instance because its table could not be.
    if (opened.window) {
        // At the top left corner of the owner (the main window).
        if (QWidget *owner = controls::ownerOf(this))
            opened.window->move(owner->mapToGlobal(QPoint(0, 0)));
        // Its tables and its sale are this register's: it goes with it.
        connect(this, &QObject::destroyed, opened.window, &QWidget::close);
        connect(this, &POS::registerClosing, opened.window, &QWidget::close);
    }
    ODCPLUNUM->setFocus();
}

void registerBackOrderWindows()
{
    controls::registerWindowWith<BackOrderWindowArgs>(
        QStringLiteral("BACKORDERS"),
        [](QWidget *owner, const BackOrderWindowArgs &args) -> QWidget * {
            auto *window = new BACKORDERS(owner, 0, args.backOrders, args.inventory);
            // A window whose table did not open has had its message already. It was never shown,
            // so closing will not delete it; it is deleted here, and null tells the caller that
            // there is no window.
            if (!window->opened()) {
                delete window;
                return nullptr;
            }
            return window;
        });
}
