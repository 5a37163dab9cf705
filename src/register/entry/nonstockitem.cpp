// The non-stock item dialog and the register's command that opens it.
#include "register/entry/nonstockitem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"

// The controls are looked up by name before any signal is connected, because EDITCHANGE uses ok_
// and POS_NSI_ITEM and can run as soon as a field's text changes.
POS_NSI::POS_NSI(QWidget *owner, INVENTORYSERVER *inventory) : QDialog(owner), OINVENTORY(inventory)
{
    setObjectName(QStringLiteral("POS_NSI"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POS_NSI"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("NEW OR UNKNOWN ITEM"));

    POS_NSI_ITEM = controls::namedControl<QLineEdit>(this, "POS_NSI_ITEM");
    POS_NSI_PRICE = controls::namedControl<QLineEdit>(this, "POS_NSI_PRICE");
    POS_NSI_QTY = controls::namedControl<QLineEdit>(this, "POS_NSI_QTY");
    NSI_TAX1CHECKBOX = controls::namedControl<QCheckBox>(this, "NSI_TAX1CHECKBOX");
    NSI_TAX2CHECKBOX = controls::namedControl<QCheckBox>(this, "NSI_TAX2CHECKBOX");
    POS_NSI_NEWCODE = controls::namedControl<QLineEdit>(this, "POS_NSI_NEWCODE");
    POS_NSI_NEWDEPT = controls::namedControl<QLineEdit>(this, "POS_NSI_NEWDEPT");
    POS_NSI_NEWSUPPLIER = controls::namedControl<QLineEdit>(this, "POS_NSI_NEWSUPPLIER");
    POS_NSI_NEWONHAND = controls::namedControl<QLineEdit>(this, "POS_NSI_NEWONHAND");
    ok_ = controls::namedControl<QPushButton>(this, "POS_NSI_OKBUTTON");
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    ok_->setDefault(true);
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    // Connected before POSTINIT, so the starting values set there already pass through EDITCHANGE.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        connect(field, &QLineEdit::textChanged, this, &POS_NSI::EDITCHANGE);
    POSTINIT();
}

void POS_NSI::POSTINIT()
{
    POS_NSI_QTY->setText(QStringLiteral("1"));
    POS_NSI_PRICE->setText(QStringLiteral("0.00"));
    POS_NSI_NEWONHAND->setText(QStringLiteral("0.00"));
    // OK waits for a description; EDITCHANGE turns it on with the first character typed and off
    // again when the field is emptied.
    ok_->setEnabled(false);
    // The boxes start from the tax flags that POSADDNSI prepared, and the cashier may change them
    // for this item.
    NSI_TAX1CHECKBOX->setChecked(LineTax1);
    NSI_TAX2CHECKBOX->setChecked(LineTax2);
    // A tax without a name keeps the caption that the resource gave its box.
    if (!SaleTax1Name.isEmpty()) {
        NSI_TAX1CHECKBOX->setText(QStringLiteral("Taxable ") + SaleTax1Name);
        NSI_TAX1CHECKBOX->setStatusTip(QStringLiteral("Tax 1 applies to this item"));
    }
    if (!SaleTax2Name.isEmpty()) {
        NSI_TAX2CHECKBOX->setText(QStringLiteral("Taxable ") + SaleTax2Name);
        NSI_TAX2CHECKBOX->setStatusTip(QStringLiteral("Tax 2 applies to this item"));
    }
    POS_NSI_ITEM->setFocus();
}

void POS_NSI::EDITCHANGE()
{
    ok_->setEnabled(!POS_NSI_ITEM->text().isEmpty());
}

// The fields are copied to the shared line values first, because addToInventory reads those and
// not the controls.
void POS_NSI::POS_NSI_OKBUTTON()
{
    LineDescription = POS_NSI_ITEM->text();
    LinePriceText = POS_NSI_PRICE->text();
    LineQtyText = POS_NSI_QTY->text();
    LineTax1 = NSI_TAX1CHECKBOX->isChecked();
    LineTax2 = NSI_TAX2CHECKBOX->isChecked();
    LineStockCode = trimBlanks(POS_NSI_NEWCODE->text());
    LineOnHandText = POS_NSI_NEWONHAND->text();
    department_ = POS_NSI_NEWDEPT->text();
    supplier_ = POS_NSI_NEWSUPPLIER->text();
    // The item is recorded only when code, description and price are all filled in; otherwise it
    // is just sold. addToInventory stands last so that it runs only then, and its false keeps the
    // dialog open for another code.
    if (!LineStockCode.isEmpty() && !trimBlanks(LineDescription).isEmpty() &&
        !trimBlanks(LinePriceText).isEmpty() && !addToInventory()) {
        POS_NSI_NEWCODE->setFocus();
        return;
    }
    done(QDialog::Accepted);
}

bool POS_NSI::addToInventory()
{
    // Without an inventory there is nothing to record, and true lets the dialog close as accepted.
    if (!OINVENTORY)
        return true;
    BusyPointer busy;
    // The stock-code order holds its codes in capitals: a code typed in
    // small letters is the same code as one in capitals.
    OINVENTORY->GoTop();
    // The key is padded with blanks to 16 characters: "ab12" is sought as "AB12" and twelve
    // blanks.
    OINVENTORY->Seek(LineStockCode.toUpper().leftJustified(16));
    // Being found is not enough: the record's own code, trimmed and in capitals, must equal the
    // typed one before it counts as a duplicate.
    if (OINVENTORY->Found() && !OINVENTORY->EOF_() &&
        trimBlanks(OINVENTORY->PLU()).toUpper() == LineStockCode.toUpper()) {
        busy.done();
        MSG_STOP(QStringLiteral("Sorry - that stock code already exists for item: ") +
                     QStringLiteral("\r\r") + trimBlanks(OINVENTORY->PROD()) +
                     QStringLiteral("\r\r") +
                     QStringLiteral("Please enter another code up to 16 characters in length."),
                 QStringLiteral("DUPLICATE STOCK CODE"));
        return false;
    }
    QWidget *owner = parentWidget();
    // The item is appended holding its values (with its keys), never blank
    // first: a lock refused, or a stop between the append and the write,
    // would leave a blank item in the shared inventory.
    const DBSERVER::FieldValues item = {
        {QStringLiteral("ITEMTYPE"), QStringLiteral("STANDARD")},
        {QStringLiteral("UNITPRICE1"), NUMERIC(LinePriceText)},
        {QStringLiteral("PROD"), trimBlanks(LineDescription).left(30)},
        {QStringLiteral("TX1"), LineTax1},
        {QStringLiteral("TX2"), LineTax2},
        {QStringLiteral("ONHAND"), NUMERIC(LineOnHandText)},
        {QStringLiteral("PLU"), LineStockCode},
        {QStringLiteral("DEPT"), trimBlanks(department_).toUpper()},
        {QStringLiteral("SUPPLIER"), trimBlanks(supplier_)},
    };
    // Only a duplicate code makes this method return false; a refused append or lock does not hold
    // up the sale.
    if (ADDREC(owner, *OINVENTORY, item, 10) && RECLOCK(owner, *OINVENTORY, 10)) {
        OINVENTORY->Commit();
        OINVENTORY->Unlock();
    }
    return true;
}

// The empty LineDescription is what tells POSADDNSI to add no line; LineQtyText is left alone.
void POS_NSI::POS_NSI_CANCELBUTTON()
{
    LinePriceText.clear();
    LineDescription.clear();
    LineOnHandText.clear();
    LineStockCode.clear();
    department_.clear();
    supplier_.clear();
    QDialog::reject();
}

void POS_NSI::HB_NSI()
{
    TVHELP(this, QStringLiteral("POS Unknown Item"));
}

// Escape arrives with closeBox_ false and clears the line values like Cancel. A close event goes
// straight to QDialog::reject, which leaves them as they are.
void POS_NSI::reject()
{
    if (closeBox_)
        QDialog::reject();
    else
        POS_NSI_CANCELBUTTON();
}

void POS_NSI::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent calls the virtual reject() on a visible dialog, so the flag has to be
    // set around that call and dropped afterwards, or a later Escape would be taken for the close
    // box.
    closeBox_ = true;
    QDialog::closeEvent(event);
    closeBox_ = false;
}

void POS::POSADDNSI()
{
    // Emptied before the dialog opens, so that a description left from an earlier item cannot add
    // a line when nothing is entered here.
    LineDescription.clear();
    LinePriceText.clear();
    LineQtyText = QStringLiteral("1");
    // Turns the flag on for a tax the sale charges; when the sale does not charge it, the flag
    // keeps its value.
    if (SaleTax1On)
        LineTax1 = true;
    if (SaleTax2On)
        LineTax2 = true;
    if (controls::windowAvailable(QStringLiteral("POS_NSI"), QStringLiteral("New Item"))) {
        BUTTONSOFF();
        controls::openWindow(QStringLiteral("POS_NSI"), this,
                             RegisterItemArgs{OINVENTORY, QStringLiteral("NSI")});
        // Pairs with BUTTONSOFF and runs however the dialog was closed, before ADDITEM.
        BUTTONSON();
        // The dialog's result is not consulted: a line is added when description and quantity both
        // hold more than blanks. A description of blanks alone enables OK but adds nothing.
        if (!trimBlanks(LineDescription).isEmpty() && !trimBlanks(LineQtyText).isEmpty())
            ADDITEM(QStringLiteral("NSI"));
    }
    // The focus returns to this field on each path, also when the window was not available.
    ODCPLUNUM->setFocus();
}
