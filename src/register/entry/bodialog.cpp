/*
 * Splits an order line into a quantity to sell now and a quantity to put on back order. The
 * constructor fills the fields from the caller's figures, and each way out through a command
 * leaves its answer in the shared values BackOrderQtyText and BackOrderPrice, with LineQtyText
 * also written when booking or cancelling. Booking and ignoring accept the dialog; cancelling the
 * item rejects it.
 */
#include "register/entry/bodialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "register/entry/custordermenu.h"
#include "register/sale/captionfit.h"
#include "register/sale/registerargs.h"
#include "register/sale/saleseam.h"

BODIALOG::BODIALOG(QWidget *owner, const BackOrderArgs &args) : QDialog(owner)
{
    setObjectName(QStringLiteral("BODIALOG"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("_BODialog"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("CUSTOMER ORDER"));
    // A title bar without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    BOREQUIRED = controls::namedControl<QLineEdit>(this, "BOREQUIRED");
    BOONHAND = controls::namedControl<QLineEdit>(this, "BOONHAND");
    BOSHIPNOW = controls::namedControl<QLineEdit>(this, "BOSHIPNOW");
    BOQTY = controls::namedControl<QLineEdit>(this, "BOQTY");
    NOWRADIOBUTTON = controls::namedControl<QRadioButton>(this, "NOWRADIOBUTTON");
    LATERRADIOBUTTON = controls::namedControl<QRadioButton>(this, "LATERRADIOBUTTON");
    // Qt lets an auto-default button take Enter when it has the focus; with that off, Enter stays
    // with BOOKBUTTON.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    controls::namedControl<QPushButton>(this, "BOOKBUTTON")->setDefault(true);
    auto *help = controls::namedControl<QPushButton>(this, "HB_BACKORDERS");
    // Drops whatever the button's click already ran on this dialog, so that one click opens the
    // help once.
    QObject::disconnect(help, &QAbstractButton::clicked, this, nullptr);
    connect(help, &QAbstractButton::clicked, this, &BODIALOG::HB_BACKORDERS);

    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    // Its menu bar repeats the buttons' commands and gives them their keys.
    new BODIALOGMENU(this);

    // The stock the item entry checked (the chosen variant's for a matrix
    // item), also when no item-detail dialog ran to leave its on-hand text:
    // a stock shown as 0 would sell nothing now of what is on the shelf.
    const QString onHandText = saleMoneyText(args.onHand);
    // Kept as a number because BOOKBUTTON uses it as the upper limit for the back order.
    NREQUIRED = NUMERIC(args.orderedQtyText);
    BOREQUIRED->setText(args.orderedQtyText);
    // Stock of zero or below ships nothing: with -3 on hand this field shows 0 while BOONHAND
    // still shows the negative figure.
    BOSHIPNOW->setText(NUMERIC(onHandText) > 0 ? onHandText : QStringLiteral("0"));
    BOQTY->setText(args.shortfallText);
    BOONHAND->setText(onHandText);
    NOWRADIOBUTTON->setChecked(true);
    LATERRADIOBUTTON->setChecked(false);
    BOQTY->setFocus();
    BOQTY->selectAll();
    WINCENTER(this);
}

void BODIALOG::BOOKBUTTON()
{
    BackOrderQtyText = BOQTY->text();
    LineQtyText = BOSHIPNOW->text();
    const double ordered = NUMERIC(BackOrderQtyText);
    // The limit is the whole order, not the shortfall: with 10 required, 10 passes and 11 is
    // refused. A refusal leaves the dialog open for another entry.
    if (ordered > NREQUIRED) {
        MSG_STOP(QStringLiteral(
                     "SORRY - THE BACK ORDER QUANTITY CANNOT BE GREATER THAN THE TOTAL ORDER. "),
                 QStringLiteral("ERROR IN BACK ORDER QUANTITY"));
        return;
    }
    if (ordered > 0) {
        // Paying now takes the line's price, so 2.50 is stored as 2.5; paying later stores 0.
        BackOrderPrice = NOWRADIOBUTTON->isChecked() ? NUMERIC(LinePriceText) : 0.0;
    } else {
        // A quantity of zero or less is booked as no back order, and the dialog still accepts.
        BackOrderQtyText = QStringLiteral("0.00");
        BackOrderPrice = 0;
    }
    accept();
}

void BODIALOG::BOIGNOREBUTTON()
{
    BackOrderQtyText = QStringLiteral("0.00");
    BackOrderPrice = 0;
    accept();
}

void BODIALOG::BOCANCELITEM()
{
    // Unlike the other two commands, this also zeroes the quantity to sell now, so nothing of the
    // item is left to sell or to order.
    LineQtyText = QStringLiteral("0.00");
    BackOrderQtyText = QStringLiteral("0.00");
    BackOrderPrice = 0;
    reject();
}

void BODIALOG::HB_BACKORDERS()
{
    TVHELP(this, QStringLiteral("POS Back Orders"));
}
