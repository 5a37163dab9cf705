/*
 * Books manual shipments, corrects stock counts and reprices flagged items through three dialogs
 * that work directly on the inventory server handed to them, so they move its order and current
 * record too. The two entry dialogs share a base that builds the controls, runs the item search
 * and shows the audit trail. Their OKBUTTON copies the trail from its control into STEXT, adds a
 * row when an item is booked and shows the result again with showTrail. A change to an existing
 * record runs in a fixed sequence: reach the record, RECLOCK, FieldPut, Commit, Unlock. Windows
 * opened from here answer through the global DialogText. registerStockEntryDialogs ties the
 * dialogs to the names they are opened by.
 */
#include "inventory/invstock.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/prices.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/documents.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"
#include "tables/saleline.h"

namespace
{

// STEXT and the printed text use this break, while a QPlainTextEdit gives its text back with a
// bare line feed. Text is therefore converted each time it passes between the two.
const QString kCrLf = QStringLiteral("\r\n");

// A text filled with blanks or cut to `width`.
QString column(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// Seeks on order 2 in the OK handlers use the code at a fixed 16 characters: "AB12" gets 12 blanks
// after it, and a longer code is cut.
QString codeKey(const QString &code)
{
    return code.leftJustified(16, QLatin1Char(' '), true);
}

// A value that does not convert to a number comes back as 0, and the callers treat a cost or price
// of 0 as "none recorded".
double number(const DBSERVER &t, const char *field)
{
    return t.FieldGet(QString::fromLatin1(field)).toDouble();
}

QString recordBusy(const QString &code)
{
    return QStringLiteral("Sorry - the inventory record for item ") + code +
           QStringLiteral("  is in use and cannot be modified right now. Please try again.");
}

const QString kNoInventory =
    QStringLiteral("Inventory data not available. Close some windows and try again.");

// The audit trail as printed: trimmed of blanks only, so that its own line
// breaks (the empty line before the heading, the break after the last
// entry) stay.
QString auditTrailText(const QPlainTextEdit &trail)
{
    // The control's line feeds become CR LF before trimming, so the text joins the print heading
    // with one kind of line break throughout.
    return trimBlanks(trail.toPlainText().replace(QLatin1Char('\n'), kCrLf));
}

} // namespace

// ---------------------------------------------------------------------------

StockEntryDialog::StockEntryDialog(QWidget *owner, DBSERVER *inventory, const QString &resource,
                                   const QString &className)
    : QDialog(owner), OINVENTORY(inventory)
{
    // The base constructor builds the controls, so the derived constructors can reach them by name
    // as soon as their own bodies run.
    setObjectName(className);
    controls::buildDialog(resource, this, this);
    if (auto *trail = findChild<QPlainTextEdit *>(QStringLiteral("MLEAUDITTRAIL"))) {
        trail->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Tabs stop every eight characters, so the headings stand over their
        // columns.
        trail->setTabStopDistance(trail->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
    }
}

// The const_cast is there because namedControl is handed a non-const dialog; the lookup itself is
// used from const code and hands out a control the caller may change.
QLineEdit *StockEntryDialog::edit(const char *name) const
{
    return controls::namedControl<QLineEdit>(const_cast<StockEntryDialog *>(this), name);
}

QCheckBox *StockEntryDialog::check(const char *name) const
{
    return controls::namedControl<QCheckBox>(const_cast<StockEntryDialog *>(this), name);
}

QPlainTextEdit *StockEntryDialog::MLEAUDITTRAIL() const
{
    return controls::namedControl<QPlainTextEdit>(const_cast<StockEntryDialog *>(this),
                                                  "MLEAUDITTRAIL");
}

// Enter works like Tab in the entry boxes, so a code, a quantity and a price can be typed in a row
// without setting off the default button. With a push button in focus the key goes on to QDialog,
// which handles it as usual.
void StockEntryDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Replaces the whole text of the control with STEXT, so STEXT must already hold the earlier rows;
// the OK handlers read them back from the control first.
void StockEntryDialog::showTrail()
{
    QPlainTextEdit *trail = MLEAUDITTRAIL();
    QString shown = STEXT;
    shown.replace(kCrLf, QStringLiteral("\n"));
    trail->setPlainText(shown);
    const int lines = trail->document()->blockCount();
    // Setting the text puts the view back at the top, so it is scrolled down to the newest rows.
    // Without wrapping the scroll bar counts in lines: with 20 lines it goes to 5, leaving the
    // last 15 in view. The break after the last row counts as one more, empty line.
    if (lines > 15)
        trail->verticalScrollBar()->setValue(lines - 15);
}

// Runs the search window over the same server and returns the code it leaves in DialogText, or an
// empty text when nothing was chosen or there is no inventory.
QString StockEntryDialog::findCode()
{
    // Cleared before the call so that a search left without a choice cannot return an older
    // answer, and again afterwards so that the code does not reach the next window that reads
    // these globals.
    DialogText.clear();
    DialogNumber = 0;
    QString code;
    if (!OINVENTORY) {
        MSG(kNoInventory, QStringLiteral("FILE ERROR"));
    } else {
        controls::openWindow(QStringLiteral("INVENTORYFIND"), this, TableWindowArgs{OINVENTORY});
        code = DialogText;
    }
    DialogText.clear();
    DialogNumber = 0;
    return code;
}

void StockEntryDialog::helpButton(const char *name, const QString &topic)
{
    if (auto *help = findChild<QPushButton *>(QString::fromLatin1(name))) {
        // Drops every handler already on the button's click signal, so one click opens one help
        // topic. Handlers meant to stay have to be connected after this.
        disconnect(help, &QPushButton::clicked, nullptr, nullptr);
        connect(help, &QPushButton::clicked, this, [this, topic] { TVHELP(this, topic); });
    }
}

// ---------------------------------------------------------------------------
// Manual receiving

MANUALSHIPMENT::MANUALSHIPMENT(QWidget *owner, DBSERVER *inventory, const QString &code)
    : StockEntryDialog(owner, inventory, QStringLiteral("_MANUALSHIPMENT"),
                       QStringLiteral("MANUALSHIPMENT"))
{
    helpButton("HB_MANUALSHIPMENT", QStringLiteral("Inventory Manual Receive"));
    // LMARKS_ON supplies the starting state of the box only; the OK handler looks at the box
    // itself, so the user can change it for single items.
    check("MARKBUTTON")->setChecked(LMARKS_ON);
    if (!code.isEmpty()) {
        edit("STOCKCODE")->setText(code);
        edit("QTYRECVD")->setFocus();
    } else {
        edit("STOCKCODE")->setFocus();
    }
}

// Empties the entry boxes for the next item but leaves the mark box, the trail and NTOTALCOST as
// they are.
void MANUALSHIPMENT::clearEntries()
{
    for (const char *name : {"STOCKCODE", "QTYRECVD", "COSTEACH", "PRICEEACH"})
        edit(name)->clear();
    edit("STOCKCODE")->setFocus();
}

// Books one receipt. A known code is updated in place, and an unknown one can be passed on to the
// new-item window. An empty code or a zero quantity only sends the focus back to its box; a cost
// or price of 0 means that the stored value is not to be changed.
void MANUALSHIPMENT::OKBUTTON()
{
    DBSERVER *t = OINVENTORY;
    if (!t)
        return;
    t->SetOrder(2);
    BusyPointer busy;
    const QString code = edit("STOCKCODE")->text().trimmed();
    const double quantity = NUMERIC(edit("QTYRECVD")->text().trimmed());
    const double cost = NUMERIC(edit("COSTEACH")->text().trimmed());
    const double price = NUMERIC(edit("PRICEEACH")->text().trimmed());
    // The control holds the running copy of the trail, so STEXT is refreshed from it before a row
    // is added.
    STEXT = MLEAUDITTRAIL()->toPlainText().replace(QLatin1Char('\n'), kCrLf);
    if (code.isEmpty()) {
        edit("STOCKCODE")->clear();
        edit("STOCKCODE")->setFocus();
        return;
    }
    if (quantity == 0) {
        edit("QTYRECVD")->clear();
        edit("QTYRECVD")->setFocus();
        return;
    }
    // Fewer than ten characters besides outer blanks means that no heading has been written yet,
    // so it goes in once, ahead of the first row.
    if (STEXT.trimmed().size() < 10)
        STEXT += kCrLf + QStringLiteral("CODE             ITEM\t") + QString(27, QLatin1Char(' ')) +
                 QStringLiteral("ONHAND  RECEIVED   COST    TOTAL") + kCrLf + kCrLf;
    if (t->Seek(codeKey(code))) {
        if (!RECLOCK(this, *t, 5)) {
            // The busy pointer has to end before a message box opens, or it would still show while
            // the user is expected to answer.
            busy.done();
            MSG_STOP(recordBusy(code), QStringLiteral("RECORD NOT AVAILABLE"));
            return;
        }
        if (price != 0) {
            if (price != number(*t, "UNITPRICE1"))
                t->FieldPut(QStringLiteral("UNITPRICE1"), price);
            t->Commit();
        }
        if (cost != 0) {
            // An item without a last cost takes the new one first, so that the valuation of the
            // old stock below has a cost to work from.
            if (number(*t, "LASTCOST") == 0) {
                t->FieldPut(QStringLiteral("LASTCOST"), cost);
                t->Commit();
            }
            NTOTALCOST += cost * quantity;
            // Moving average over old and new stock. With 10 on hand at a base cost of 2.00 and 5
            // received at 3.50, the old value is 20.00, the new value 37.50 and the average 37.50
            // / 15 = 2.50. The base comes from the stored costs, so LASTCOST may be replaced only
            // after this.
            const double base = stockValueCost(number(*t, "AVGCOST"), number(*t, "LASTCOST"));
            const double onhand = number(*t, "ONHAND");
            // Stock below zero counts as worth nothing instead of taking value away from the
            // shipment.
            const double oldValue = std::max(0.0, base * onhand);
            const double newValue = cost * quantity + oldValue;
            const double newOnhand = quantity + onhand;
            // When the receipt still leaves nothing on hand the average becomes 0, which the next
            // test rejects, so AVGCOST keeps its stored value and there is no division by zero.
            const double average = newOnhand > 0 ? newValue / newOnhand : 0;
            if (average > 0)
                t->FieldPut(QStringLiteral("AVGCOST"), average);
            if (cost != number(*t, "LASTCOST"))
                t->FieldPut(QStringLiteral("LASTCOST"), cost);
        }
        t->FieldPut(QStringLiteral("ONHAND"), number(*t, "ONHAND") + quantity);
        t->FieldPut(QStringLiteral("RECVD"), quantity);
        t->FieldPut(QStringLiteral("LASTSHIP"), service<Clock>().today());
        // The box can set the flag but never clears it here. PRTFLAG is the same flag PCADJUST
        // selects by, so items marked during receiving are included in a later batch price change.
        if (check("MARKBUTTON")->isChecked() && !t->FieldGet(QStringLiteral("PRTFLAG")).toBool())
            t->FieldPut(QStringLiteral("PRTFLAG"), true);
        // Commit comes before Unlock, so the new figures are written before another station can
        // lock the record.
        t->Commit();
        t->Unlock(t->RecNo());
        clearEntries();
        // Read back from the record after the booking, so the row shows the stored cost, also when
        // no cost was typed.
        const double lastCost = number(*t, "LASTCOST");
        STEXT += column(code, 16) + QLatin1Char(' ') +
                 column(t->FieldGet(QStringLiteral("PROD")).toString(), 30) +
                 fixedNumber(number(*t, "ONHAND"), 10, 2) + fixedNumber(quantity, 9, 2) +
                 fixedNumber(lastCost, 8, 2) + fixedNumber(lastCost * quantity, 9, 2) + kCrLf;
        showTrail();
        return;
    }
    busy.done();
    if (!MSG_YN(QStringLiteral("Sorry - stock code ") + code +
                    QStringLiteral(" was not located in the inventory. Do you want to add this "
                                   "item to the inventory?"),
                QStringLiteral("NOT FOUND")))
        return;
    // Kept before the new-item window runs, because clearEntries empties the box later on.
    const QString typed = edit("STOCKCODE")->text();
    // A marker for the new-item window. If DialogText still holds it on return, no item was added,
    // and neither the trail nor the total changes; any other text is printed as the item's name.
    DialogText = QStringLiteral("ManualShipment");
    NEWITEMBUTTON(code, quantity, cost, price);
    if (DialogText != QLatin1String("ManualShipment")) {
        // The name takes 31 characters and the on-hand figure 9, where the row of a known item
        // uses 30 and 10. Both make 40, so the columns after them line up. A new item's quantity
        // is both its stock and its receipt.
        STEXT += column(typed, 16) + QLatin1Char(' ') + column(DialogText, 31) +
                 fixedNumber(quantity, 9, 2) + fixedNumber(quantity, 9, 2) +
                 fixedNumber(cost, 8, 2) + fixedNumber(cost * quantity, 9, 2) + kCrLf;
        NTOTALCOST += cost * quantity;
    }
    DialogText.clear();
    clearEntries();
    showTrail();
}

void MANUALSHIPMENT::NEWITEMBUTTON()
{
    NEWITEMBUTTON(QString(), 0, 0, 0);
}

// The list carries its values by position: code, quantity, cost, price. The button's own overload
// passes an empty code and zeros, which opens the window without a preset item. The owner is this
// dialog's parent, not the dialog itself.
void MANUALSHIPMENT::NEWITEMBUTTON(const QString &code, double quantity, double cost, double price)
{
    QVariantList initial;
    initial << code << quantity << cost << price;
    controls::openWindow(QStringLiteral("NEWITEMENTRY"), parentWidget(),
                         ItemTableArgs{OINVENTORY, initial});
}

// Fills in the stored cost and price of the chosen item, so that pressing OK with them unchanged
// books the receipt at the known figures. The focus ends on the quantity, the one value still
// needed.
void MANUALSHIPMENT::FINDBUTTON()
{
    const QString code = findCode();
    if (code.trimmed().isEmpty() || !OINVENTORY) {
        edit("STOCKCODE")->setFocus();
        return;
    }
    edit("STOCKCODE")->setText(code);
    OINVENTORY->SetOrder(2);
    if (OINVENTORY->Seek(code)) {
        // The cost with the three decimals it is kept with: a cost shown
        // rounded would be booked as a new cost by the next OK.
        if (number(*OINVENTORY, "LASTCOST") != 0)
            edit("COSTEACH")->setText(QString::number(number(*OINVENTORY, "LASTCOST"), 'f', 3));
        if (number(*OINVENTORY, "UNITPRICE1") != 0)
            edit("PRICEEACH")->setText(QString::number(number(*OINVENTORY, "UNITPRICE1"), 'f', 2));
    } else {
        MSG(QStringLiteral("Database error finding item."));
    }
    edit("QTYRECVD")->setFocus();
}

// The total is the one OKBUTTON gathered while booking; it is not added up from the rows of the
// trail.
void MANUALSHIPMENT::PRINTBUTTON()
{
    PRINTSTRING(this, StoreName.toUpper() + QStringLiteral(" - ") + ActiveInventoryFile + kCrLf +
                          QStringLiteral("AUDIT TRAIL OF MANUAL SHIPMENT ENTRY ") +
                          FORMDATE(service<Clock>().today()).toUpper() + kCrLf + kCrLf +
                          auditTrailText(*MLEAUDITTRAIL()) + kCrLf + kCrLf +
                          QStringLiteral("TOTAL COST: ") + QString::number(NTOTALCOST, 'f', 2));
}

void MANUALSHIPMENT::QUITBUTTON()
{
    accept();
}

// ---------------------------------------------------------------------------
// Manual count adjustment

namespace
{
const QString kAdjustCaption = QStringLiteral("MANUAL INVENTORY COUNT ADJUSTMENTS");
}

MANUALADJUST::MANUALADJUST(QWidget *owner, DBSERVER *inventory)
    : StockEntryDialog(owner, inventory, QStringLiteral("_MANUALADJUST"),
                       QStringLiteral("MANUALADJUST"))
{
    helpButton("HB_MANUALADJUST", QStringLiteral("Inventory Adjustments"));
    check("MARKBUTTON")->setChecked(LMARKS_ON);
    edit("STOCKCODE")->setFocus();
}

// Shows the server's current record, so the caller must have checked that there is a server and
// that it stands on an item. The window title becomes the item's name while stepping.
void MANUALADJUST::SETFIELDS()
{
    DBSERVER *t = OINVENTORY;
    edit("STOCKCODE")->setText(codeKey(t->FieldGet(QStringLiteral("PLU")).toString()));
    QString onhand = QString::number(number(*t, "ONHAND"), 'f', 2).trimmed();
    edit("QTYRECVD")->setText(onhand.isEmpty() ? QStringLiteral("0.00") : onhand);
    edit("QTYRECVD")->setFocus();
    // Selecting the shown count lets the user type over it, or press OK to keep it.
    edit("QTYRECVD")->setSelection(0, 10);
    setWindowTitle(t->FieldGet(QStringLiteral("PROD")).toString());
}

// Does nothing unless stepping is on. OKBUTTON calls it after a saved count, an unchanged one and
// a record that could not be locked alike, so a busy record does not hold up the walk.
void MANUALADJUST::nextItem()
{
    if (!LAUTO)
        return;
    OINVENTORY->Skip();
    if (OINVENTORY->EOF_()) {
        LAUTO = false;
        MSG(QStringLiteral("End of inventory reached."), QStringLiteral("DONE"));
    } else {
        SETFIELDS();
    }
}

// Sets the stock to the counted figure, where MANUALSHIPMENT adds to it. Zero is a valid count
// here. An empty code ends automatic stepping, since there is then no item to confirm.
void MANUALADJUST::OKBUTTON()
{
    DBSERVER *t = OINVENTORY;
    if (!t)
        return;
    t->SetOrder(2);
    auto busy = std::make_unique<BusyPointer>();
    const QString code = edit("STOCKCODE")->text().trimmed();
    double count = NUMERIC(edit("QTYRECVD")->text().trimmed());
    STEXT = MLEAUDITTRAIL()->toPlainText().replace(QLatin1Char('\n'), kCrLf);
    if (code.isEmpty()) {
        edit("STOCKCODE")->clear();
        edit("STOCKCODE")->setFocus();
        if (LAUTO) {
            busy.reset();
            MSG(QStringLiteral("No stock code entered. Automatic stepping is now off."),
                QStringLiteral("NO STOCK CODE"));
            LAUTO = false;
        }
        return;
    }
    if (count == 0) {
        // The test is also true for a negative zero; the assignment turns it into a plain 0 before
        // it is stored and printed.
        count = 0;
        edit("QTYRECVD")->setText(QStringLiteral("0.00"));
        edit("QTYRECVD")->setFocus();
    }
    if (STEXT.trimmed().size() < 10)
        STEXT = QStringLiteral("CODE             ITEM\t") + QString(27, QLatin1Char(' ')) +
                QStringLiteral("QTY") + kCrLf + kCrLf;
    bool found = true;
    // While stepping, the server already stands on the item SETFIELDS showed, so no seek is made
    // and the record to change is the current one. Moving the server between two steps would
    // therefore change a different item.
    if (!LAUTO && !t->Seek(codeKey(code))) {
        found = false;
        busy.reset();
        MSG(QStringLiteral("Sorry - stock code ") + code +
                QStringLiteral(" was not located in the inventory."),
            QStringLiteral("NOT FOUND"));
    }
    if (found) {
        if (!RECLOCK(this, *t, 10)) {
            busy.reset();
            MSG_STOP(recordBusy(code), QStringLiteral("RECORD NOT AVAILABLE"));
        } else {
            const bool flag = check("MARKBUTTON")->isChecked() &&
                              !t->FieldGet(QStringLiteral("PRTFLAG")).toBool();
            // Only a count that differs from the stored one is written and given a row in the
            // trail. An unchanged count can still set the mark, and its record is unlocked as
            // well.
            if (count != number(*t, "ONHAND")) {
                t->FieldPut(QStringLiteral("ONHAND"), count);
                if (flag)
                    t->FieldPut(QStringLiteral("PRTFLAG"), true);
                t->Commit();
                t->Unlock(t->RecNo());
                edit("STOCKCODE")->clear();
                edit("QTYRECVD")->clear();
                edit("STOCKCODE")->setFocus();
                STEXT += column(code, 16) + QLatin1Char(' ') +
                         column(t->FieldGet(QStringLiteral("PROD")).toString(), 30) +
                         fixedNumber(count, 8, 2) + kCrLf;
                showTrail();
            } else {
                if (flag)
                    t->FieldPut(QStringLiteral("PRTFLAG"), true);
                t->Commit();
                t->Unlock(t->RecNo());
            }
        }
    }
    // Ends the busy pointer on the paths that still have it, because nextItem may open the
    // end-of-inventory message.
    busy.reset();
    nextItem();
}

// Switches stepping on or off. Turning it on asks first, then goes through the items in order 2;
// turning it off restores the caption, clears the boxes and returns the server to its first
// record.
void MANUALADJUST::AUTOBUTTON()
{
    DBSERVER *t = OINVENTORY;
    if (!t || t->RecCount() == 0) {
        MSG(QStringLiteral("The inventory file is empty."), QStringLiteral("NO DATA"));
        return;
    }
    if (LAUTO) {
        LAUTO = false;
        setWindowTitle(kAdjustCaption);
        edit("STOCKCODE")->clear();
        edit("QTYRECVD")->clear();
        edit("STOCKCODE")->setFocus();
        t->GoTop();
        MSG(QStringLiteral("Automatic stepping is now off."), QStringLiteral("CANCEL AUTO STEP"));
        return;
    }
    if (!MSG_YN(QStringLiteral("This window will start from the top of the inventory and step "
                               "through each item so you can check and correct the inventory "
                               "counts. Do you want to proceed?"),
                QStringLiteral("BEGIN AUTO STEP")))
        return;
    t->SetOrder(2);
    t->GoTop();
    // Passes over leading items without a code: OKBUTTON would take the blank code for a missing
    // entry and switch stepping off at once.
    while (!t->EOF_() && t->FieldGet(QStringLiteral("PLU")).toString().trimmed().isEmpty())
        t->Skip();
    // An inventory without a coded item has nothing to step through.
    if (t->EOF_()) {
        MSG(QStringLiteral("End of inventory reached."), QStringLiteral("DONE"));
        return;
    }
    LAUTO = true;
    SETFIELDS();
}

void MANUALADJUST::FINDBUTTON()
{
    const QString code = findCode();
    if (code.trimmed().isEmpty()) {
        edit("STOCKCODE")->setFocus();
        return;
    }
    edit("STOCKCODE")->setText(code);
    edit("QTYRECVD")->setFocus();
}

void MANUALADJUST::PRINTBUTTON()
{
    PRINTSTRING(this, StoreName + kCrLf +
                          QStringLiteral("AUDIT TRAIL OF INVENTORY COUNT ADJUSTMENTS ") +
                          FORMDATE(service<Clock>().today()).toUpper() + kCrLf + kCrLf +
                          auditTrailText(*MLEAUDITTRAIL()));
}

void MANUALADJUST::QUITBUTTON()
{
    accept();
}

// ---------------------------------------------------------------------------
// Batch price changes

PCADJUST::PCADJUST(QWidget *owner, DBSERVER *inventory) : QDialog(owner), OINVENTORY(inventory)
{
    setObjectName(QStringLiteral("PCADJUST"));
    controls::buildDialog(QStringLiteral("_PCADJUST"), this, this);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_PRICEADJUSTMENTS"))) {
        disconnect(help, &QPushButton::clicked, nullptr, nullptr);
        connect(help, &QPushButton::clicked, this,
                [this] { TVHELP(this, QStringLiteral("Inventory Price Adjustments")); });
    }
    radio("INCREASEBUTTON")->setChecked(true);
    radio("PERCENTAGEBUTTON")->setChecked(true);
    check("PRICE1CHECKBOX")->setChecked(true);
    SLEPERCENT()->setText(QStringLiteral("0.00"));
    SLEPERCENT()->setFocus();
    SLEPERCENT()->selectAll();
    // Connected after the help button's handlers were dropped, so that button keeps this one too.
    // Every button found, check boxes included, returns the focus to the amount.
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
}

QRadioButton *PCADJUST::radio(const char *name) const
{
    return controls::namedControl<QRadioButton>(const_cast<PCADJUST *>(this), name);
}
QCheckBox *PCADJUST::check(const char *name) const
{
    return controls::namedControl<QCheckBox>(const_cast<PCADJUST *>(this), name);
}
QLineEdit *PCADJUST::SLEPERCENT() const
{
    return controls::namedControl<QLineEdit>(const_cast<PCADJUST *>(this), "SLEPERCENT");
}

// The four radio buttons form two separate choices, direction and unit, and a click clears just
// the partner in its own pair. setChecked does not emit clicked, so this does not call itself
// again.
void PCADJUST::BUTTONCLICK(QWidget *clicked)
{
    const QString name = clicked ? clicked->objectName() : QString();
    const std::pair<const char *, const char *> pairs[] = {{"INCREASEBUTTON", "DECREASEBUTTON"},
                                                           {"DECREASEBUTTON", "INCREASEBUTTON"},
                                                           {"PERCENTAGEBUTTON", "FIXEDAMTBUTTON"},
                                                           {"FIXEDAMTBUTTON", "PERCENTAGEBUTTON"}};
    for (const auto &[on, off] : pairs)
        if (name == QLatin1String(on)) {
            radio(on)->setChecked(true);
            radio(off)->setChecked(false);
        }
    SLEPERCENT()->setFocus();
}

// With a percentage, `change` is a fraction and the step is rounded to cents before it is added:
// 9.99 at 0.10 gives 0.999, rounded to 1.00, so 10.99. Levels 2 to 4 keep that sum, while level 1
// also goes through ROUNDPRICE with 0.05. A fixed amount is added as it is, without rounding.
double PCADJUST::adjustedPrice(double price, double change, bool percent, bool firstLevel)
{
    if (!percent)
        return price + change;
    const double sum = price + ROUND(price * change, 2);
    return firstLevel ? ROUNDPRICE(0.05, sum) : sum;
}

void PCADJUST::OKBUTTON()
{
    const bool increase = radio("INCREASEBUTTON")->isChecked();
    const bool percent = radio("PERCENTAGEBUTTON")->isChecked();
    // The sign typed is ignored; the direction comes from the radio buttons alone, so -5 with
    // "increase" still raises prices by 5.
    double amount = std::fabs(NUMERIC(SLEPERCENT()->text()));
    if (!increase && percent && amount > 100 &&
        !MSG_YN(QStringLiteral("Decreases of more than 100% will result in a negative amount. "
                               "Are you sure you want to do that?"),
                QStringLiteral("JUST CHECKING")))
        amount = 0;
    if (amount == 0) {
        MSG(QStringLiteral("No adjustments made. Please check your numbers."),
            QStringLiteral("Cancelled"));
        reject();
        return;
    }
    const QString amountText = fixedNumber(amount, 10, 2).trimmed();
    if (!MSG_YN(QStringLiteral("You have chosen to ") +
                    (increase ? QStringLiteral("increase") : QStringLiteral("decrease")) +
                    QStringLiteral(" the price of all flagged items by ") + amountText +
                    (percent ? QStringLiteral(" percent.") : QStringLiteral(".")) +
                    QStringLiteral(" Do you wish to proceed?"),
                QStringLiteral("CONFIRM"))) {
        reject();
        return;
    }
    DBSERVER *t = OINVENTORY;
    if (!t) {
        reject();
        return;
    }
    auto busy = std::make_unique<BusyPointer>();
    // From here `change` carries both unit and direction: a 10 percent decrease is -0.10, a fixed
    // increase of 0.50 is 0.50.
    double change = percent ? ROUND(amount / 100, 2) : amount;
    if (!increase)
        change = -change;
    // The price fields written below are not part of this filter, so a changed item stays in the
    // set while the loop moves on.
    t->SetFilter([](const DBSERVER &r) { return r.FieldGet(QStringLiteral("PRTFLAG")).toBool(); });
    int count = 0;
    for (t->GoTop(); !t->EOF_(); t->Skip()) {
        if (!t->FieldGet(QStringLiteral("PRTFLAG")).toBool())
            continue;
        // A record that cannot be locked is passed over with its old prices and left out of the
        // count reported at the end.
        if (!RECLOCK(this, *t, 5))
            continue;
        ++count;
        for (int level = 1; level <= 4; ++level) {
            // The byte array behind constData lives until the whole condition has been evaluated,
            // so the name stays valid during the lookup.
            if (!check(QStringLiteral("PRICE%1CHECKBOX").arg(level).toLatin1().constData())
                     ->isChecked())
                continue;
            const QString field = QStringLiteral("UNITPRICE%1").arg(level);
            t->FieldPut(field,
                        adjustedPrice(t->FieldGet(field).toDouble(), change, percent, level == 1));
        }
        t->Commit();
        t->Unlock(t->RecNo());
    }
    t->Commit();
    // The server is shared with the caller, so the filter must come off again, or only flagged
    // items would stay visible there.
    t->ClearFilter();
    t->GoTop();
    busy.reset();
    MSG(QString::number(count) + QStringLiteral(" items adjusted."), QStringLiteral("Done!"));
    accept();
}

void PCADJUST::CANCELBUTTON()
{
    reject();
}

// Must run before these windows are opened by name. The argument type given here is what the
// opener has to pass: MANUALSHIPMENT takes a code besides the table, the other two the table
// alone. Each dialog is made as a child of its owner, centred and returned without being shown.
void registerStockEntryDialogs()
{
    controls::registerWindowWith<ShipmentWindowArgs>(
        QStringLiteral("MANUALSHIPMENT"), [](QWidget *owner, const ShipmentWindowArgs &args) {
            auto *dialog = new MANUALSHIPMENT(owner, args.inventory, args.code);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("MANUALADJUST"), [](QWidget *owner, const TableWindowArgs &args) {
            auto *dialog = new MANUALADJUST(owner, args.table);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("PCADJUST"), [](QWidget *owner, const TableWindowArgs &args) {
            auto *dialog = new PCADJUST(owner, args.table);
            WINCENTER(dialog);
            return dialog;
        });
}
