// The item dialogs of the inventory window's pages (see itemdialogs.h).
#include "inventory/itemdialogs.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "inventory/matrixbrowser.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/itemmemos.h"
#include "tables/locks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// Three modal dialogs edit parts of an inventory item, each building its controls from a named
// template. The supplier and serial number dialogs write nothing to the table: OK packs the edits
// into one comma-separated text in DialogText, which the caller splits once the window has closed.
// The weekly sales dialog instead writes the WEEKLY field itself at each change, under the record
// lock, and keeps its rows in memory for display and printing. registerItemDialogs enters these
// dialogs and the matrix browser in the window registry, so that other code opens them by name
// with typed arguments.
const QString kCrLf = QStringLiteral("\r\n");

// The help button of the dialog opens `topic` (the builder's default topic is
// the button's name).
void helpButton(QDialog *dialog, const char *name, const QString &topic)
{
    if (auto *button = dialog->findChild<QPushButton *>(QLatin1String(name))) {
        // The builder has already connected the button to its default topic. Without this
        // disconnect one click would open both topics.
        button->disconnect();
        QObject::connect(button, &QPushButton::clicked, dialog,
                         [dialog, topic] { TVHELP(dialog, topic); });
    }
}

// A value for a memo cell typed into a dialog: "," and "|" become blanks.
QString cellText(const QString &typed)
{
    // The answer is split at "," by its reader, so a comma left in a name would add a cell and the
    // entry would fail the reader's count. "BOLTS, NUTS" becomes "BOLTS  NUTS", still one cell.
    QString text = typed;
    text.replace(u',', u' ');
    text.replace(u'|', u' ');
    return text;
}

} // namespace

// --- GETSUPPLIER ------------------------------------------------------------

GETSUPPLIER::GETSUPPLIER(QWidget *owner, DBSERVER *table, const QStringList &entry) : QDialog(owner)
{
    setObjectName(QStringLiteral("GETSUPPLIER"));
    setModal(true);
    controls::buildDialog(QStringLiteral("GetSupplier"), this, this);
    supplier_ = controls::namedControl<QComboBox>(this, "CBSUPPLIERLIST");
    reorder_ = controls::namedControl<QLineEdit>(this, "SLEREORDER");
    cost_ = controls::namedControl<QLineEdit>(this, "SLECOST");
    minimum_ = controls::namedControl<QLineEdit>(this, "SLEMINORDER");
    helpButton(this, "HB_SUPPLIERS", QStringLiteral("Inventory Supplier List"));
    // A copy is sorted for the box; SupplierList keeps its own order, whose first name POSTINIT
    // preselects.
    QStringList names = SupplierList;
    names.sort();
    supplier_->addItems(names);
    // A constructor cannot return a failure, so the result is kept for valid(), which the
    // registry's factory asks before it shows the dialog.
    valid_ = POSTINIT(table, entry);
    reorder_->selectAll();
}

bool GETSUPPLIER::POSTINIT(DBSERVER *table, const QStringList &entry)
{
    if (!SupplierList.isEmpty())
        supplier_->setCurrentText(SupplierList.first());
    // No entry means a new supplier: the minimum order starts at 1 and the cost at the item's
    // LASTCOST, or at 0 when no table is open.
    if (entry.isEmpty()) {
        minimum_->setText(QStringLiteral("1"));
        const double cost =
            table && table->Used() ? table->FieldGet(QStringLiteral("LASTCOST")).toDouble() : 0;
        // Right-aligned in the edit's 10 characters, not 11: the edit would
        // cut an 11-character text's last digit to its limit.
        cost_->setText(QString::number(cost, 'f', 3).rightJustified(10));
        return true;
    }
    // The count is checked before the cells are read by index, since at() must not be called
    // beyond the end of the list.
    if (entry.size() != kSupplierValues) {
        MSG(QStringLiteral("Cannot get current supplier info from the list."),
            QStringLiteral("DATA ERROR"));
        return false;
    }
    supplier_->setCurrentText(entry.at(0));
    reorder_->setText(entry.at(1));
    cost_->setText(entry.at(2));
    minimum_->setText(entry.at(3));
    return true;
}

// Both numbers are checked before DialogText is touched. A refused value puts the focus on its
// edit and leaves the dialog open with everything typed still there.
void GETSUPPLIER::OKBUTTON()
{
    if (minimum_->text().trimmed().isEmpty())
        minimum_->setText(QStringLiteral("1.00"));
    const double cost = NUMERIC(cost_->text());
    const double minimum = NUMERIC(minimum_->text());
    // Each value of the memo holds at most 10 characters: a wider one would
    // run into the next value of the supplier list.
    if (QString::number(cost, 'f', 3).size() > 10) {
        // The width is measured on the rounded text: 999999.999 takes 10 characters and passes,
        // while 1000000.000 takes 11 and stops here.
        MSG_STOP(QStringLiteral("Sorry - the cost each must be less than one million."),
                 QStringLiteral("COST TOO LARGE"));
        cost_->setFocus();
        return;
    }
    // With two decimals the limit lies one digit higher: 9999999.99 takes 10 characters,
    // 10000000.00 takes 11.
    if (QString::number(minimum, 'f', 2).size() > 10) {
        MSG_STOP(QStringLiteral("Sorry - the minimum order must be less than ten million."),
                 QStringLiteral("ORDER TOO LARGE"));
        minimum_->setFocus();
        return;
    }
    const QString name = cellText(supplier_->currentText()).trimmed();
    // A blank name answers with "," alone. That is not the empty text of a Cancel, but it splits
    // into only two values, so the supplier list of the item page takes no row from it.
    DialogText = name + u',';
    if (!name.isEmpty()) {
        DialogText = supplierEntryText(name, cellText(reorder_->text()), cost, minimum);
        const QString listed = name.toUpper();
        // SupplierList is shared by the whole run, so a name typed here for the first time is
        // offered the next time the dialog opens. It is listed in upper case and compared in upper
        // case, which keeps a second spelling of the same name out.
        if (!SupplierList.contains(listed)) {
            SupplierList.append(listed);
            SupplierList.sort();
        }
    }
    accept();
}

void GETSUPPLIER::CANCELBUTTON()
{
    // Callers tell Cancel from OK by the empty text alone, not by the dialog's result.
    DialogText.clear();
    reject();
}

// --- GETSERIALNO ------------------------------------------------------------

GETSERIALNO::GETSERIALNO(QWidget *owner, const QDate &received, const QString &entry)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("GETSERIALNO"));
    setModal(true);
    controls::buildDialog(QStringLiteral("GetSerialNo"), this, this);
    serial_ = controls::namedControl<QLineEdit>(this, "SLESERIALNUMBER");
    received_ = controls::namedControl<DATESLE>(this, "SLEDATERECEIVED");
    sold_ = controls::namedControl<DATESLE>(this, "SLEDATESOLD");
    helpButton(this, "HB_SERIALNO", QStringLiteral("Inventory Serial Number Edit"));
    if (received.isValid()) {
        received_->setVALUE(service<Clock>().today());
    } else {
        // The cells come in the order serial number, date sold, date received, the same order in
        // which OKBUTTON writes them. With any other number of cells the edits stay as they were
        // built.
        const QStringList cells = entry.split(u',');
        if (cells.size() == kSerialValues) {
            serial_->setText(cells.at(0).trimmed());
            // A unit still in stock shows "IN STOCK" as its date sold.
            sold_->setText(cells.at(1).trimmed());
            received_->setText(cells.at(2).trimmed());
        }
    }
}

// Builds the entry "serial,sold,received". A blank serial number makes OK do nothing and the
// dialog stays open, since the entry would have no unit to name.
void GETSERIALNO::OKBUTTON()
{
    const QString serial = cellText(serial_->text()).trimmed();
    if (serial.isEmpty())
        return;
    // A date typed that cannot be read is refused: the dialog stays open
    // on it, and no entry is made of it.
    if (controls::refuseUnreadableDate(this))
        return;
    const QString sold = dateToText(sold_->dateValue());
    // An empty date goes into the entry as the run's text of an empty date,
    // which is the empty text (the register's sale writes it so too).
    const QString received =
        controls::isBlankDateText(received_->text()) ? QString() : received_->text().trimmed();
    // The words IN STOCK take the place of a missing sale date, so the entry keeps its three
    // cells. Serial A1, unsold and without a date received, gives "A1,IN STOCK,".
    if (!sold.isEmpty())
        DialogText = serial + u',' + sold + u',' + received;
    else
        DialogText = serial + QStringLiteral(",IN STOCK,") + received;
    accept();
}

void GETSERIALNO::CANCELBUTTON()
{
    // DialogText is left alone here; the serial number list clears it before opening the dialog,
    // so that it is still empty after a Cancel.
    reject();
}

// --- WKSALES ----------------------------------------------------------------

WKSALES::WKSALES(QWidget *owner, DBSERVER *table) : QDialog(owner), table_(table)
{
    setObjectName(QStringLiteral("WKSALES"));
    setModal(true);
    controls::buildDialog(QStringLiteral("WkSales"), this, this);
    weeks_ = controls::namedControl<QPlainTextEdit>(this, "MLEWEEKLYSALES");
    week_ = controls::namedControl<QLineEdit>(this, "SLEWEEKNUMBER");
    quantity_ = controls::namedControl<QLineEdit>(this, "SLEQUANTITY");
    change_ = controls::namedControl<QPushButton>(this, "CHANGEBUTTON");
    helpButton(this, "HB_WEEKLYSALES", QStringLiteral("Inventory Sales History"));
    weeks_->setLineWrapMode(QPlainTextEdit::NoWrap);
    weeks_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(week_, &QLineEdit::textChanged, this, &WKSALES::EDITCHANGE);
    connect(quantity_, &QLineEdit::textChanged, this, &WKSALES::EDITCHANGE);
    POSTINIT();
}

// `change` gets the field as read after the lock was taken and returns the whole new text. The
// order matters: lock, read, write, commit, unlock. False means that nothing was written, either
// for want of a table or because the lock was not obtained.
bool WKSALES::storeWeekly(const std::function<QString(const QString &)> &change)
{
    if (!table_ || !RECLOCK(this, *table_, 5))
        return false;
    // Under the lock the record is the stored one: the weeks a register
    // counted since the dialog read them are kept.
    table_->FieldPut(QStringLiteral("WEEKLY"),
                     change(table_->FieldGet(QStringLiteral("WEEKLY")).toString()));
    table_->Commit();
    table_->Unlock();
    return true;
}

void WKSALES::POSTINIT()
{
    AWEEKS.clear();
    QString weekly = table_ ? table_->FieldGet(QStringLiteral("WEEKLY")).toString() : QString();
    if (weekly.trimmed().isEmpty()) {
        // The blank test is repeated under the lock: if another station has filled the field since
        // it was first read, its weeks are kept instead of being replaced by empty ones.
        const auto filled = [](const QString &stored) {
            return stored.trimmed().isEmpty() ? emptyWeekly() : stored;
        };
        // When the record cannot be locked, the dialog still shows a full set of empty weeks, but
        // the field stays blank.
        weekly = storeWeekly(filled) ? table_->FieldGet(QStringLiteral("WEEKLY")).toString()
                                     : emptyWeekly();
    }
    QDate start(service<Clock>().today().year(), 1, 1);
    const QStringList entries = readWeekly(weekly);
    for (qsizetype j = 0; j < entries.size(); ++j) {
        // The first row is dated from January 1, each later one from the day seven days after the
        // previous row's date. The C locale keeps the month names in English whatever the system's
        // language.
        const QDate monday = BOW(start);
        AWEEKS.append(
            {QString::number(j + 1).rightJustified(2) + QStringLiteral("  "),
             QLocale::c().monthName(monday.month()) + u' ' + QString::number(monday.day()),
             entries.at(j)});
        start = monday.addDays(7);
    }
    MKTEXT();
    change_->setEnabled(false);
}

void WKSALES::MKTEXT()
{
    // Rebuilds the text from AWEEKS in fixed columns: 4 characters for the label, 12 for the date
    // (as wide as "September 28") and 10 for the quantity. It must run after a change to AWEEKS,
    // because both the display and the print-out take their lines from here.
    STEMPSTR.clear();
    for (const Week &week : AWEEKS)
        STEMPSTR +=
            week.label + week.monday.leftJustified(12) + week.quantity.rightJustified(10) + kCrLf;
    QString shown = STEMPSTR;
    // STEMPSTR keeps its CR LF line ends for printing; only the shown copy gets plain line feeds.
    // Its last one is dropped, or the edit would end in an empty line.
    shown.replace(kCrLf, QStringLiteral("\n"));
    if (shown.endsWith(u'\n'))
        shown.chop(1);
    weeks_->setPlainText(shown);
}

void WKSALES::EDITCHANGE()
{
    change_->setEnabled(!week_->text().trimmed().isEmpty() &&
                        !quantity_->text().trimmed().isEmpty());
}

void WKSALES::CHANGEBUTTON()
{
    // The conversion to int cuts off a fraction, and a number below 1 fails the range test further
    // down.
    const int week = int(NUMERIC(week_->text().left(10)));
    const double quantity = NUMERIC(quantity_->text().left(10));
    const QString quantityText = QString::number(quantity, 'f', 2);
    // A week without a row and a quantity wider than an entry change
    // nothing, as week 0 does.
    if (week > 0 && week <= AWEEKS.size() && quantityText.size() <= 10) {
        // Weeks count from 1 and rows from 0, so week 1 is row 0.
        AWEEKS[week - 1].quantity = quantityText.rightJustified(10);
        // Only the week typed is written; the other weeks show what is
        // stored now.
        if (storeWeekly([&](const QString &stored) { return setWeek(stored, week, quantity); })) {
            const QStringList stored =
                readWeekly(table_->FieldGet(QStringLiteral("WEEKLY")).toString());
            // The stored list may be shorter or longer than the rows shown, so the loop stops at
            // the end of the shorter. The typed week is passed over because its row already holds
            // the new quantity.
            for (qsizetype j = 0; j < AWEEKS.size() && j < stored.size(); ++j)
                if (j != week - 1)
                    AWEEKS[j].quantity = stored.at(j);
        }
        MKTEXT();
    }
    week_->clear();
    quantity_->clear();
    change_->setEnabled(false);
    week_->setFocus();
}

QString WKSALES::printText() const
{
    auto field = [this](const char *name) {
        return table_ ? table_->FieldGet(QLatin1String(name)).toString() : QString();
    };
    // The weeks are taken from STEMPSTR as MKTEXT last built it, so the print-out matches the rows
    // on the screen.
    return QStringLiteral("YEAR TO DATE WEEKLY SALES") + kCrLf +
           (field("PROD").leftJustified(30) + QStringLiteral("  ") + field("BSIZE")).toUpper() +
           kCrLf + field("PLU").toUpper() + kCrLf + kCrLf + STEMPSTR;
}

void WKSALES::PRINTBUTTON()
{
    PRINTSTRING(this, printText());
}

void WKSALES::CLOSEBUTTON()
{
    // There is nothing left to save on closing: CHANGEBUTTON stores its week at once.
    accept();
}

// --- registration -----------------------------------------------------------

void registerItemDialogs()
{
    // Has to run before a window is opened under one of these names. Each factory creates the
    // window for the owner given and returns it to the registry to be shown.
    controls::registerWindowWith<SupplierEntryArgs>(
        QStringLiteral("GETSUPPLIER"),
        [](QWidget *owner, const SupplierEntryArgs &args) -> QWidget * {
            auto *dialog = new GETSUPPLIER(owner, args.table, args.entry);
            // The dialog has already told the user about the unreadable entry, so it is destroyed
            // unseen and the null pointer says that there is no window to show.
            if (!dialog->valid()) {
                delete dialog;
                return nullptr;
            }
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindowWith<SerialEntryArgs>(
        QStringLiteral("GETSERIALNO"),
        [](QWidget *owner, const SerialEntryArgs &args) -> QWidget * {
            auto *dialog = new GETSERIALNO(owner, args.received, args.entry);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("MATRIXBROWSER"),
        [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            return new MATRIXBROWSER(owner, args.table);
        });
    controls::registerWindowWith<ItemTableArgs>(
        QStringLiteral("WKSALES"), [](QWidget *owner, const ItemTableArgs &args) -> QWidget * {
            auto *dialog = new WKSALES(owner, args.table);
            WINCENTER(dialog);
            return dialog;
        });
}
