/*
 * Lets the user change the quantity, price, discount and taxes of one item line. POSTINIT fills
 * the fields and four price slots from the inventory record and the shared Line values; after that
 * a changed quantity runs EDITCHANGE, which looks for a quantity break and may reset the price. OK
 * copies the fields into the Line values and hands the quantity over in DialogText, because CLOSE,
 * run by the finished signal, sets LineQtyText to zero. A scale weight goes through the quantity
 * field and the same OK path. The tax keys change their shared flags at once, before OK.
 */
#include "register/entry/itemdetail.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <array>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/serialport.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/devices/scalereply.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "register/sale/saleseam.h"
#include "tables/inventoryserver.h"

namespace
{

// Marks a slot without a price. Slots are compared with this exact text, so an empty price has to
// be written in just this form.
const QString kNoPrice = QStringLiteral("0.00");

// Draws a green tick or a red cross on a transparent square. The points stay between 6 and 26, so
// the five-wide pen with its round ends is not clipped at the edges of the 32 pixels.
QPixmap taxFace(bool on)
{
    QPixmap face(32, 32);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(on ? QColor(0, 140, 0) : QColor(200, 0, 0), 5, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    if (on) {
        const QPointF tick[] = {{6, 17}, {13, 25}, {26, 7}};
        painter.drawPolyline(tick, 3);
    } else {
        painter.drawLine(QPointF(7, 7), QPointF(25, 25));
        painter.drawLine(QPointF(25, 7), QPointF(7, 25));
    }
    return face;
}

// A price as the slots hold it: two decimals, "0.00" for none.
QString slotText(double price)
{
    return price == 0 ? kNoPrice : saleMoneyText(price);
}

// The number a text starts with (leading blanks skipped, read up to the
// first character that cannot continue a number).
double leadingNumber(const QString &text)
{
    // Each part of the pattern may be empty, so it matches any text: "12abc" gives 12, while "abc"
    // captures nothing and converts to 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d*\\.?\\d*)"));
    return number.match(text).captured(1).toDouble();
}

QString portMessage(const QString &start, const QString &port, const QString &advice,
                    const QString &error)
{
    return start + port.toUpper() + advice + QStringLiteral("\r\n\r\n") + error;
}

} // namespace

OK_CHK::OK_CHK() : QIcon(taxFace(true)) {}

CANCEL_EX::CANCEL_EX() : QIcon(taxFace(false)) {}

// An owner that is not a POS leaves pos_ null; POSTINIT then takes the date from the clock. The
// inventory pointer may be null too, which gives four empty price slots.
POSITEMDETAIL::POSITEMDETAIL(QWidget *owner, INVENTORYSERVER *inventory, const QString &mode)
    : QDialog(owner), pos_(qobject_cast<POS *>(owner)), inventory_(inventory)
{
    setObjectName(QStringLiteral("POSITEMDETAIL"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POSITEMDETAIL"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("ITEM DETAIL"));

    POSDETAILQTY = controls::namedControl<QLineEdit>(this, "POSDETAILQTY");
    POSDETAILPRICE = controls::namedControl<QLineEdit>(this, "POSDETAILPRICE");
    POSDETAILDISCOUNT = controls::namedControl<QLineEdit>(this, "POSDETAILDISCOUNT");
    POSDETAILITEM = controls::namedControl<QLineEdit>(this, "POSDETAILITEM");
    POSDETAILPLU = controls::namedControl<QLineEdit>(this, "POSDETAILPLU");
    POSDETAILONHAND = controls::namedControl<QLineEdit>(this, "POSDETAILONHAND");
    PRICE1BUTTON = controls::namedControl<QPushButton>(this, "PRICE1PUSHBUTTON");
    TAX1BUTTON = controls::namedControl<QPushButton>(this, "TAX1ICONBUTTON");
    TAX2BUTTON = controls::namedControl<QPushButton>(this, "TAX2ICONBUTTON");
    TAX1LABEL = controls::namedControl<QLabel>(this, "TAX1LABEL");
    TAX2LABEL = controls::namedControl<QLabel>(this, "TAX2LABEL");

    for (QLineEdit *field : {POSDETAILQTY, POSDETAILPRICE, POSDETAILDISCOUNT})
        field->setAlignment(Qt::AlignRight);
    // Turned off on all buttons so that Enter presses OK even when a pad or tax button has the
    // focus.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("POSDETAILOKBUTTON")))
        ok->setDefault(true);
    TAX1BUTTON->setIconSize(QSize(20, 20));
    TAX2BUTTON->setIconSize(QSize(20, 20));

    // Captions are fitted after the scaling because they depend on the final button sizes.
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    connect(POSDETAILQTY, &QLineEdit::textChanged, this, &POSITEMDETAIL::EDITCHANGE);
    // Tied to finished, so the clean-up runs after OK as well as after Cancel.
    connect(this, &QDialog::finished, this, &POSITEMDETAIL::CLOSE);

    POSTINIT(mode);
}

void POSITEMDETAIL::POSTINIT(const QString &modeGiven)
{
    // The price slots: the sale price while the item's sale runs (else the
    // regular price), then the prices of levels 2 to 4.
    double start = 0;
    std::array<double, 3> higher{};
    if (inventory_) {
        const SaleItem item = saleItemOf(*inventory_);
        const QDate date = pos_ ? pos_->DPLDATE : service<Clock>().today();
        // A sale price of 0 means that no sale applies, and the level 1 price takes its place.
        start = CHECKSALE(item, date).price;
        if (start == 0)
            start = item.unitPrices[0];
        higher = {item.unitPrices[1], item.unitPrices[2], item.unitPrices[3]};
    }
    LinePriceText = slotText(start);
    // Slot n - 1 belongs to price level n, and slot 0 holds the sale price during a sale. An item
    // priced 10 and 9 gives "10.00", "9.00", "0.00", "0.00".
    slots_ = {LinePriceText, slotText(higher[0]), slotText(higher[1]), slotText(higher[2])};
    // PriceLevel is shared and may hold a value from elsewhere; it has to be 1 to 4 before it is
    // used as an index into slots_ below.
    if (PriceLevel < 1 || PriceLevel > 4)
        PriceLevel = 1;

    // An item with one price has no level to choose.
    const auto priced = std::count_if(slots_.cbegin(), slots_.cend(),
                                      [](const QString &slot) { return slot != kNoPrice; });
    PRICE1BUTTON->setEnabled(priced >= 2);

    mode_ = modeGiven;
    const qsizetype comma = modeGiven.indexOf(QLatin1Char(','));
    // The quantity field's rule runs only once the price is in place.
    const QSignalBlocker quiet(POSDETAILQTY);
    // The mode may carry a quantity after a comma: "X,2.50" gives mode "X" and quantity "2.50". At
    // most five characters are taken, so "12.3456" becomes "12.34".
    if (comma >= 0) {
        LineQtyText = modeGiven.mid(comma + 1, 5);
        mode_ = modeGiven.left(comma);
        POSDETAILPRICE->setText(saleMoneyText(NUMERIC(slots_[0])));
    } else if (LineOnSale) {
        POSDETAILPRICE->setText(slots_[0]);
        PRICE1BUTTON->setText(QStringLiteral(" F5  Sale Price"));
    } else {
        POSDETAILPRICE->setText(slots_[PriceLevel - 1]);
        SETBUTTONS();
    }
    // CLOSE leaves "0.00" behind after each window, so a zero here means that no quantity was
    // given, and one is assumed.
    if (NUMERIC(LineQtyText) == 0)
        LineQtyText = QStringLiteral("1.00");
    POSDETAILQTY->setText(saleMoneyText(NUMERIC(LineQtyText)));
    // The field's signals are blocked until the end of this method, so setting the quantity did
    // not run the break rule; it is run by hand here, with both price and quantity in place.
    EDITCHANGE();

    POSDETAILDISCOUNT->setText(saleMoneyText(NUMERIC(LineDiscountText)));
    POSDETAILONHAND->setText(LineOnHandText);
    POSDETAILITEM->setText(LineDescription);
    POSDETAILPLU->setText(LineStockCode);

    if (mode_ == QLatin1String("RETURN")) {
        POSDETAILQTY->setStatusTip(QStringLiteral("Quantity returned"));
        POSDETAILPRICE->setStatusTip(QStringLiteral("Returned item selling price"));
        if (auto *ok = findChild<QPushButton *>(QStringLiteral("POSDETAILOKBUTTON"))) {
            ok->setText(QStringLiteral("&OK / Enter"));
            ok->setStatusTip(QStringLiteral("Accept the returned item"));
        }
        if (auto *cancel = findChild<QPushButton *>(QStringLiteral("POSDETAILCANCELBUTTON"))) {
            cancel->setText(QStringLiteral("&Cancel / Alt-C"));
            cancel->setStatusTip(QStringLiteral("Cancel the return"));
        }
        setWindowTitle(QStringLiteral("RETURNED ITEM"));
    }

    // The item itself must allow a discount, whatever the user's level: with LineDiscountable
    // false even level 4 finds the field disabled. The pad button follows the field, or it would
    // be a way round it.
    const bool mayDiscount = (AccessLevel >= 3 || StaffDiscountAllowed) && LineDiscountable;
    POSDETAILDISCOUNT->setEnabled(mayDiscount);
    controls::namedControl<QPushButton>(this, "PAD_DISCOUNT")->setEnabled(mayDiscount);
    const bool mayPrice = AccessLevel >= 2;
    POSDETAILPRICE->setEnabled(mayPrice);
    controls::namedControl<QPushButton>(this, "PAD_PRICE")->setEnabled(mayPrice);

    showTaxButtons();
    TAX1LABEL->setText(SaleTax1Name.isEmpty() ? QStringLiteral("Tax &1") : SaleTax1Name);
    TAX2LABEL->setText(SaleTax2Name.isEmpty() ? QStringLiteral("Tax &2") : SaleTax2Name);
    TAX1LABEL->setBuddy(TAX1BUTTON);
    TAX2LABEL->setBuddy(TAX2BUTTON);

    STATBAR(QStringLiteral("Change price, discount, quantity or taxes as needed..."));
    controls::namedControl<QPushButton>(this, "GETWEIGHT")->setEnabled(ScaleInUse);
    controls::namedControl<QPushButton>(this, "ZEROSCALE")->setEnabled(ScaleInUse);
    selectQuantity();
}

// Besides returning the break price, this moves the shared PriceLevel to the level of the break. A
// result of 0 means that no break was reached, and PriceLevel then stays as it was.
double POSITEMDETAIL::GETPRICEBREAKS(INVENTORYSERVER &inventory, double quantity)
{
    // The leading :: picks the free function; without it the name would mean this method.
    const std::optional<BreakPrice> reached = ::GETPRICEBREAKS(saleItemOf(inventory), quantity);
    if (!reached)
        return 0;
    PriceLevel = reached->priceLevel;
    return reached->price;
}

void POSITEMDETAIL::SETBUTTONS()
{
    const QString &slot = slots_.value(PriceLevel - 1, kNoPrice);
    // A level without a price falls back to the first slot: with "10.00" and "0.00", level 2 shows
    // 10.00.
    POSDETAILPRICE->setText(NUMERIC(slot) > 0 ? slot : slots_.value(0));
    if (PriceLevel <= 1)
        PRICE1BUTTON->setText(LineOnSale ? QStringLiteral("Sale Price")
                                         : QStringLiteral("Regular Price"));
    else
        PRICE1BUTTON->setText(QStringLiteral("Price Level ") + QString::number(PriceLevel));
}

void POSITEMDETAIL::EDITCHANGE()
{
    const double quantity = NUMERIC(POSDETAILQTY->text());
    // The look-up comes first because it may change PriceLevel, which SETBUTTONS then uses to
    // choose the slot it writes into the price field.
    const double breakPrice = inventory_ ? GETPRICEBREAKS(*inventory_, quantity) : 0;
    // A price at or below the break price is left alone: with a break at 9.00, a price of 8.00
    // stays and one of 10.00 is replaced.
    if (NUMERIC(POSDETAILPRICE->text()) > breakPrice) {
        POSDETAILPRICE->setText(saleMoneyText(breakPrice));
        SETBUTTONS();
    }
}

void POSITEMDETAIL::selectQuantity()
{
    POSDETAILQTY->setFocus();
    // Selects up to ten characters, so that the next typing replaces the quantity instead of
    // adding to it.
    POSDETAILQTY->setSelection(0, 10);
}

void POSITEMDETAIL::showTaxButtons()
{
    // The two icon classes are different types, so each is turned into a plain QIcon to give both
    // branches of the choice one type.
    TAX1BUTTON->setIcon(LineTax1 ? QIcon(OK_CHK()) : QIcon(CANCEL_EX()));
    TAX2BUTTON->setIcon(LineTax2 ? QIcon(OK_CHK()) : QIcon(CANCEL_EX()));
}

void POSITEMDETAIL::PRICE1PUSHBUTTON()
{
    // The next level with a price, in turn after the one in use.
    for (int step = 1; step <= 3; ++step) {
        // Wraps round from level 4 to 1: from level 3 the steps try 4, 1 and 2. When none of them
        // has a price, PriceLevel stays unchanged.
        const int level = (PriceLevel - 1 + step) % 4 + 1;
        if (slots_.value(level - 1) != kNoPrice) {
            PriceLevel = level;
            break;
        }
    }
    SETBUTTONS();
    selectQuantity();
}

void POSITEMDETAIL::TAX1ICONBUTTON()
{
    LineTax1 = !LineTax1;
    showTaxButtons();
    selectQuantity();
}

void POSITEMDETAIL::TAX2ICONBUTTON()
{
    LineTax2 = !LineTax2;
    showTaxButtons();
    selectQuantity();
}

// Opens the number pad for one field and returns whether a positive number came back. PadText
// starts at "0", so a pad that leaves it unchanged gives false and the field keeps its text.
bool POSITEMDETAIL::fromPad(QLineEdit *field, const QString &creator)
{
    PadText = QStringLiteral("0");
    controls::openWindow(QStringLiteral("NUMPAD"), nullptr,
                         controls::NumPadArgs{creator, QString()});
    if (NUMERIC(PadText) <= 0)
        return false;
    // Writing to the quantity field this way also sets off EDITCHANGE, just as typing does.
    field->setText(saleMoneyText(NUMERIC(PadText)));
    return true;
}

void POSITEMDETAIL::PAD_QTY()
{
    fromPad(POSDETAILQTY, QStringLiteral("POSITEMDETAIL:PAD_QTY"));
}

void POSITEMDETAIL::PAD_PRICE()
{
    // A price from the pad can always be taken back to a level's price.
    if (fromPad(POSDETAILPRICE, QStringLiteral("POSITEMDETAIL:PAD_PRICE")))
        PRICE1BUTTON->setEnabled(true);
    selectQuantity();
}

void POSITEMDETAIL::PAD_DISCOUNT()
{
    // The creator names a discount: the pad asks for a line item discount.
    fromPad(POSDETAILDISCOUNT, QStringLiteral("POSITEMDETAIL:PAD_DISCOUNT"));
    selectQuantity();
}

void POSITEMDETAIL::POSDETAILINFOBUTON()
{
    if (controls::windowAvailable(QStringLiteral("POSPRODUCTNOTES"),
                                  QStringLiteral("Product Notes")))
        controls::openWindow(QStringLiteral("POSPRODUCTNOTES"), parentWidget(),
                             RegisterItemArgs{inventory_, QString()});
    selectQuantity();
}

void POSITEMDETAIL::POSDETAILOKBUTTON()
{
    LinePriceText = POSDETAILPRICE->text();
    LineDiscountText = POSDETAILDISCOUNT->text();
    LineOnHandText = POSDETAILONHAND->text();
    LineDescription = POSDETAILITEM->text();
    LineStockCode = POSDETAILPLU->text();
    // A serial number picked for the item sells one piece; a barcode
    // scanned into the quantity is no quantity.
    LineQtyText = SerialNumberPicked ? QStringLiteral("1.00") : POSDETAILQTY->text();
    // Only the number at the start of the text is tested: a scanned "012345678905" reads as
    // 12345678905, above 999999, and is replaced by one.
    if (leadingNumber(LineQtyText) > 999999)
        LineQtyText = QStringLiteral("1.00");
    // Has to be set before done(), whose finished signal runs CLOSE and clears LineQtyText.
    DialogText = LineQtyText;
    done(QDialog::Accepted);
}

void POSITEMDETAIL::POSDETAILCANCELBUTTON()
{
    LineQtyText = QStringLiteral("0.00");
    done(QDialog::Rejected);
}

void POSITEMDETAIL::CLOSE()
{
    // The picked serial number counts for one item only. OK has already read it by the time this
    // runs.
    SerialNumberPicked = false;
    LineQtyText = QStringLiteral("0.00");
}

bool POSITEMDETAIL::openScale(SERIAL &port, QString &portName)
{
    // The default is written to the shared setting, so later calls use it as well.
    if (ScalePort.isEmpty())
        ScalePort = QStringLiteral("COM1:");
    // Filled in before the port is opened, because the error message here and the one in ZEROSCALE
    // name the port.
    portName = ScalePort;
    if (port.Open(portName, ScaleSettings.value(1)))
        return true;
    MSG(portMessage(QStringLiteral("Error communicating with the serial port "), portName,
                    QStringLiteral(". If this was working then stopped try restarting the "
                                   "computer to correct the problem, otherwise check the serial "
                                   "port settings."),
                    port.ErrorDesc()),
        QStringLiteral("SERIAL PORT ERROR"));
    return false;
}

// Repeats until a positive weight arrives or the user gives up. A port that cannot be opened
// leaves the window open; giving up closes it as rejected, and a weight accepts the line at once.
void POSITEMDETAIL::GETWEIGHT()
{
    SERIAL port;
    QString portName;
    if (!openScale(port, portName))
        return;
    double weight = 0;
    for (;;) {
        // Clears the last reading before each attempt, so a failed one does not leave an old
        // weight in the field.
        POSDETAILQTY->setText(kNoPrice);
        // A setting without a weigh command sends nothing: no byte written.
        const QString command = ScaleSettings.value(2);
        if (!command.isEmpty() && port.Write(command)) {
            BusyPointer busy;
            // Gives the scale half a second to answer before the port is read; this wait blocks
            // the window.
            QThread::msleep(500);
            // What has arrived by now is the answer; a late byte waits in the
            // port for the next attempt.
            QString reply;
            while (port.RECEIVERPENDING() > 0)
                reply += port.READ(1);
            weight = scaleReplyWeight(reply);
            if (weight > 0) {
                // The weight goes into the quantity field because POSDETAILOKBUTTON reads it from
                // there.
                POSDETAILQTY->setText(saleMoneyText(weight));
                break;
            }
        } else {
            MSG(QStringLiteral("Scale Write Failed"));
        }
        if (!MSG_YN(QStringLiteral("NO VALID WEIGHT RECEIVED FROM THE SCALE. \r\r"
                                   "Remove the item, zero the scale then try again.\r\r"
                                   "If the problem persists try restarting both the scale and "
                                   "the computer.\r\r"
                                   "DO YOU WANT TO TRY AGAIN NOW? (Y or N)"),
                    QStringLiteral("ERROR READING SCALE"))) {
            weight = 0;
            break;
        }
    }
    // Both ways out of the loop come through here, so the port is closed before the window
    // finishes.
    port.Close();
    if (weight > 0)
        POSDETAILOKBUTTON();
    else
        done(QDialog::Rejected);
}

void POSITEMDETAIL::ZEROSCALE()
{
    SERIAL port;
    QString portName;
    if (!openScale(port, portName))
        return;
    const QString command = ScaleSettings.value(3);
    if (!command.isEmpty() && port.Write(command)) {
        BusyPointer busy;
        // Waits one second after sending the command before the port is closed. No reply is read.
        QThread::msleep(1000);
    } else {
        // Settings without a zero command sent nothing that could fail: the
        // message names what is missing where the port's error text stands.
        MSG(portMessage(QStringLiteral("Error communicating with scale on "), portName,
                        QStringLiteral(". If this was working then stopped try restarting the "
                                       "scale and computer to correct the problem, otherwise "
                                       "check the serial port settings."),
                        command.isEmpty()
                            ? QStringLiteral("The scale settings hold no zero command.")
                            : port.ErrorDesc()),
            QStringLiteral("SERIAL PORT ERROR"));
    }
    port.Close();
}
