// Item entry: the stock-code field and its OK button, the look-up of a
// typed or scanned code (random-weight barcodes among them), the pick list,
// the tag-along item, and ADDITEM, the one operation that puts a line on the
// sale, with its modes and the order of its steps.
#include "register/sale/pos.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/numpad.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/entry/itementry.h"
#include "register/entry/randomweight.h"
#include "register/sale/registerargs.h"
#include "register/sale/saleseam.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"
#include "tables/saleentry.h"
#include "tables/salepricing.h"
#include "tables/seekwaiting.h"

namespace
{

const QString kPurchase = QStringLiteral("PURCHASE");

// The save, the receipt and the stored documents read each number of a sale
// row in its own columns, so a line whose numbers do not fit them is refused
// rather than cut.
const QString kTooLargeText = QStringLiteral("The quantity, the price or the total of this line "
                                             "is too large for the sale, so the line will not "
                                             "be added.");
const QString kTooLargeTitle = QStringLiteral("AMOUNT TOO LARGE");

// The numbers of one amount row, as saleLineFits() judges them.
bool amountsFit(double quantity, double unitPrice, double total)
{
    SaleLine line;
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    line.total = total;
    return saleLineFits(line);
}

} // namespace

void POS::POSGETPLUOKBUTTON()
{
    SLECHANGE(QString());
    if (PLUNUM().isEmpty()) {
        EnteredCode.clear();
        ODCPLUNUM->setFocus();
        return;
    }
    EnteredCode = PLUNUM().trimmed();
    SLECHANGE(QString());
    POSADDITEM(kPurchase, EnteredCode);
    EnteredCode.clear();
    PLUNUM(QString());
    ODCPLUNUM->setFocus();
}

void POS::QTYBUTTON1()
{
    SLECHANGE(QString());
    askNumberPad(QStringLiteral("POS:QTYBUTTON1"), QStringLiteral("ENTER THE QUANTITY SOLD..."));
    if (VAL(NUMSTRING(PadText)) > 0.009) {
        OCCQTYBUTTON1->setText(QStringLiteral("Qty ") + PadText);
        LineQtyText = PadText;
    } else {
        OCCQTYBUTTON1->setText(QStringLiteral("Qty 1"));
        LineQtyText = QStringLiteral("1.00");
    }
    ODCPLUNUM->setFocus();
}

void POS::POSGETPLUDETAILBUTTON()
{
    SLECHANGE(QString());
    SkipItemDetail = !SkipItemDetail;
    OCCPOSGETPLUDETAILBUTTON->setText(SkipItemDetail ? QStringLiteral("Detail Off")
                                                     : QStringLiteral("Detail On"));
    ODCPLUNUM->setFocus();
}

void POS::POSADDITEM(const QString &modeGiven, const QString &code)
{
    if (code.isEmpty())
        EnteredCode = QStringLiteral("0");
    const QString mode = modeGiven.isEmpty() ? kPurchase : modeGiven;
    if (EnteredCode == QLatin1String("0")) {
        POSADD(mode);
    } else {
        if (EnteredCode.isEmpty() || EnteredCode == QLatin1String("-1"))
            return;
        if (EnteredCode == QLatin1String("-4")) {
            EnteredCode = QStringLiteral("-1");
            POSSALETOTAL();
            return;
        }
        OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
        QString matchKey;
        // A seek the inventory could not make says nothing about the code:
        // the cashier is told the table is busy, never that the item is not
        // on file.
        auto seekItem = [this](const QString &itemCode) {
            if (seekWaiting(*OINVENTORY, itemCode.leftJustified(16)))
                return true;
            MSG_STOP(QStringLiteral("Server Status: ") + OINVENTORY->Status(),
                     QStringLiteral("FILE BUSY"));
            return false;
        };
        bool sought = true;
        if (const auto weighed = decodeRandomWeight(EnteredCode, RandomWeightLayout, LUPCWEIGHT)) {
            sought = seekItem(weighed->itemCode);
            if (sought && !OINVENTORY->Found()) {
                MSG(QStringLiteral("Stock code ") + weighed->itemCode +
                        QStringLiteral(" was not found."),
                    QStringLiteral("RANDOM WEIGHT BARCODE ITEM"));
                return;
            }
            matchKey = weighed->itemCode;
        } else {
            sought = seekItem(EnteredCode);
            matchKey = EnteredCode.trimmed().toUpper();
        }
        if (sought && !OINVENTORY->EOF_() && OINVENTORY->PLU().trimmed().toUpper() == matchKey) {
            // A kit without components is sold as a standard item from now on
            // (read again under the lock: another station may have given it
            // its components meanwhile).
            const auto emptyKit = [this] {
                return OINVENTORY->ITEMTYPE().trimmed() == QLatin1String("KIT") &&
                       OINVENTORY->KIT().isEmpty();
            };
            if (emptyKit() && RECLOCK(this, *OINVENTORY, 10)) {
                if (emptyKit()) {
                    OINVENTORY->ITEMTYPE(QStringLiteral("STANDARD"));
                    OINVENTORY->Commit();
                }
                OINVENTORY->Unlock();
            }
            ADDITEM(mode);
            if (OINVENTORY->ONHAND() > 0)
                CHECKTAGALONG(mode);
        } else if (sought) {
            MSG_STOP(QStringLiteral("STOCK CODE ") + EnteredCode.trimmed() +
                         QStringLiteral(" NOT FOUND."),
                     QStringLiteral("SORRY"));
        }
    }
    OCCQTYBUTTON1->setText(QStringLiteral("Qty 1"));
    PLUNUM(QString());
    ODCPLUNUM->setFocus();
}

void POS::POSADD(const QString &modeGiven)
{
    SLECHANGE(QString());
    const QString mode = modeGiven.isEmpty() ? kPurchase : modeGiven;
    OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
    OINVENTORY->GoTop();
    INVENTORYPICK();
    if (EnteredCode != QLatin1String("-1") && !OINVENTORY->EOF_()) {
        ADDITEM(mode);
        if (OINVENTORY->ONHAND() > 0)
            CHECKTAGALONG(mode);
    }
    EnteredCode = QStringLiteral("0");
    ODCPLUNUM->setFocus();
}

void POS::CHECKTAGALONG(const QString &mode)
{
    if (mode != kPurchase)
        return;
    const QString tagAlong = OINVENTORY->TAGALONG();
    if (tagAlong.trimmed().isEmpty())
        return;
    const QString key = tagAlong.leftJustified(16);
    BusyPointer busy;
    OINVENTORY->GoTop();
    bool found = OINVENTORY->Seek(key) && OINVENTORY->Found();
    if (!found) {
        for (OINVENTORY->GoTop(); !OINVENTORY->EOF_(); OINVENTORY->Skip()) {
            if (OINVENTORY->PLU().leftJustified(16) == key) {
                found = true;
                break;
            }
        }
    }
    busy.done();
    if (!found)
        return;
    EnteredCode = tagAlong;
    LTAGALONG = true;
    ADDITEM(mode);
    LTAGALONG = false;
}

void POS::INVENTORYPICK()
{
    DialogText.clear();
    DialogNumber = 0;
    if (!controls::windowAvailable(QStringLiteral("INVENTORYPICKLIST"),
                                   QStringLiteral("Pick List"))) {
        // As when the list is closed without a choice.
        EnteredCode = QStringLiteral("-1");
    } else {
        BUTTONSOFF();
        const controls::Opened opened = controls::openWindow(QStringLiteral("INVENTORYPICKLIST"),
                                                             this, ItemPickListArgs{OINVENTORY});
        BUTTONSON();
        if (opened.result != QDialog::Accepted)
            EnteredCode = QStringLiteral("-1");
        if (EnteredCode != QLatin1String("-1") && DialogNumber > 0)
            OINVENTORY->GoTo(quint32(DialogNumber));
    }
    DialogText.clear();
    DialogNumber = 0;
}

void POS::POSDETAILDIALOG(const QString &mode)
{
    // The dialog takes a client's level and exemptions only from a client
    // box of more than 15 characters.
    const SeamItemPricing pricing = priceStockItem(*OINVENTORY, mode, DPLDATE, clientPricing(16));
    PriceLevel = pricing.priceLevel;
    LineTax1 = pricing.tax1;
    LineTax2 = pricing.tax2;
    LineDiscountable = pricing.discountable;
    if (pricing.onSale)
        LineOnSale = *pricing.onSale;
    LineDescription = OINVENTORY->PROD();
    LineStockCode = OINVENTORY->PLU();
    // A matrix item shows the chosen variant's stock, which is spent then.
    if (OINVENTORY->ITEMTYPE().trimmed() == QLatin1String("MATRIX")) {
        LineOnHandText = saleMoneyText(MatrixOnHand);
        MatrixOnHand = 0;
    } else {
        LineOnHandText = saleMoneyText(OINVENTORY->ONHAND());
    }
    LinePriceText =
        saleMoneyText(pricing.quickPrice != 0 ? pricing.quickPrice : pricing.regularPrice);
    LineDiscountText = QStringLiteral("0.00");
    if (NUMERIC(LineQtyText) == 1 || NUMERIC(LineQtyText) == 0)
        LineQtyText = QStringLiteral("1.00");
    DialogText.clear();
    BUTTONSOFF();
    const controls::Opened opened = controls::openWindow(QStringLiteral("POSITEMDETAIL"), this,
                                                         RegisterItemArgs{OINVENTORY, mode});
    BUTTONSON();
    if (opened.result != QDialog::Accepted) {
        LineQtyText = QStringLiteral("0.00");
        DialogText.clear();
    }
    NREGPRICE = NUMERIC(LinePriceText);
    // The dialog has shown the sale price; the line goes on as any other.
    LineOnSale = false;
}

void POS::ADDITEM(const QString &modeGiven, const QString &fill)
{
    QString mode = modeGiven.isEmpty() ? kPurchase : modeGiven;
    // Lines of these modes concern no inventory item: the item steps are
    // passed over for them, whatever record the inventory stands on.
    const bool cashLine = modeWithin(mode, "CREDIT,PAYOUT,PAY-IN,CASHBACK");
    const bool nonStock = mode == QLatin1String("NSI");
    const bool itemLine = !cashLine && !nonStock;

    LineDiscountable = true;
    MatrixOnHand = 0;
    LineOnSale = false;
    BonusAccepted = false;
    SLECHANGE(QString());
    if (itemLine && OINVENTORY->SCALE())
        SkipItemDetail = false;
    const QString itemType = itemLine ? OINVENTORY->ITEMTYPE().trimmed() : QString();
    // The gate, the taxes, the sales message and the maximum take the type
    // word as stored; the quick way and the card path take it in any case.
    const bool giftCard = itemType.toUpper() == QLatin1String("GIFT CARD");
    const bool storedGiftCard = itemType == QLatin1String("GIFT CARD");

    // A gift card is returned only with care, and on a card path is sold
    // without the item-detail dialog.
    if (itemLine && storedGiftCard) {
        if (mode == QLatin1String("RETURN")) {
            if (UseMps) {
                MSG(QStringLiteral("TO CANCEL A GIFT CARD PLEASE USE THE VOID SALE FUNCTION. MAKE "
                                   "SURE IT HAS NEVER BEEN USED."),
                    QStringLiteral("PLEASE USE VOID SALE"));
                return;
            }
            if (!MSG_YN(QStringLiteral("TO RETURN A GIFT CARD PLEASE MAKE SURE IT HAS NOT BEEN "
                                       "USED AND THAT YOU HAVE THE AUTHORIZATION NUMBER ISSUED "
                                       "WHEN THE CARD WAS ACTIVATED.\r\rDO YOU WANT TO "
                                       "PROCEED?  (Y or N)"),
                        QStringLiteral("CAUTION")))
                return;
        } else if (mode == kPurchase && (UseXCharge || UseMps)) {
            SkipItemDetail = true;
        }
    }

    if (LREPEATED) {
        MSG(QStringLiteral("You can only have one recurring charge per transaction."),
            QStringLiteral("SORRY"));
        return;
    }

    double quantity = 0;
    double price = 0;
    double total = 0;
    double fillTotal = 0;
    std::optional<RandomWeightCode> weighed;
    if (!nonStock) {
        if (!fill.isEmpty()) {
            quantity = NUMERIC(fill.mid(16, 10));
            price = NUMERIC(fill.mid(26, 10));
            total = fillTotal = saleLineAmount(price, quantity);
        } else if (itemLine &&
                   (weighed = decodeRandomWeight(EnteredCode, RandomWeightLayout, LUPCWEIGHT))) {
            // The barcode's amount is the price of the whole package.
            LineStockCode = weighed->itemCode;
            total = weighed->amount;
            const double unit = OINVENTORY->UNITPRICE1();
            quantity = unit != 0 ? ROUND(weighed->amount / unit, 2) : 1.00;
            price = unit;
        }
    }

    const double onHand = itemLine ? OINVENTORY->ONHAND() : 0;
    // What the stock check compares with: a matrix item's chosen variant.
    double stockOnHand = onHand;

    QString sizeOverride;
    QString serialNumber;
    if (itemLine && itemType == QLatin1String("MATRIX")) {
        if (EnteredCode != QLatin1String("-1") || !fill.isEmpty()) {
            BUTTONSOFF();
            GETMATRIX();
            BUTTONSON();
        }
        if ((DialogNumber == 0 || EnteredCode == QLatin1String("-1")) && fill.isEmpty())
            return;
        sizeOverride = QStringLiteral("M") + QString::number(qint64(DialogNumber));
        // The item's on hand follows the sum of its variants. It is read
        // again under its lock: what another station sold or received
        // while the picker was open stays counted.
        if (onHand != DialogAmount) {
            const double read = OINVENTORY->ONHAND();
            if (RECLOCK(this, *OINVENTORY, 10)) {
                const double now = OINVENTORY->ONHAND();
                const double sum = DialogAmount + (now - read);
                if (sum != now) {
                    OINVENTORY->ONHAND(sum);
                    OINVENTORY->Commit();
                }
                OINVENTORY->Unlock();
            }
        }
        stockOnHand = MatrixOnHand;
        DialogAmount = 0;
        DialogText.clear();
        DialogNumber = 0;
    } else if (itemLine && itemType == QLatin1String("SERIALIZED")) {
        DialogText.clear();
        BUTTONSOFF();
        SerialForReturn = mode == QLatin1String("RETURN");
        GETSERIALNO();
        BUTTONSON();
        if (DialogText.isEmpty())
            return;
        SerialForReturn = false;
        serialNumber = DialogText;
        DialogText.clear();
        DialogNumber = 0;
    }

    if ((mode == QLatin1String("RETURN") || mode == QLatin1String("TRADE-IN")) &&
        LineQtyText == QLatin1String("0.00"))
        LineQtyText = QStringLiteral("1.00");

    double discountPercent = 0;
    double discountAmount = 0;
    BackOrderQtyText = QStringLiteral("0.00");

    // The line's taxes, price level and regular price from the item and the
    // client on the sale; a credit keeps its caller's taxes less the
    // client's exemptions.
    SeamItemPricing pricing;
    const auto priceItem = [&] {
        pricing = priceStockItem(*OINVENTORY, mode, DPLDATE, clientPricing());
        if (!storedGiftCard) {
            LineTax1 = pricing.tax1;
            LineTax2 = pricing.tax2;
        }
        PriceLevel = pricing.priceLevel;
        NREGPRICE = pricing.regularPrice;
    };
    if (itemLine) {
        priceItem();
        if (!storedGiftCard && !OINVENTORY->SALESMSG().isEmpty())
            MSG_INFO(OINVENTORY->SALESMSG(), OINVENTORY->PROD().trimmed().toUpper());
    } else if (mode == QLatin1String("CREDIT")) {
        const ClientPricing client = clientPricing();
        if (client.onScreen) {
            LineTax1 = LineTax1 && !client.exemptTax1;
            LineTax2 = LineTax2 && !client.exemptTax2;
        }
    }
    // CHECKSALE's verdict on the item, for the lines that asked for its price.
    const auto takeSalePrice = [&] {
        LineDiscountable = pricing.discountable;
        if (pricing.onSale)
            LineOnSale = *pricing.onSale;
    };

    LINVOICE_PRINTED = false;
    QString caption = itemLine ? OINVENTORY->PROD().left(19) : QString();
    double backOrdered = 0;
    BackOrderPrice = 0;

    const auto quickPrice = [&] {
        return pricing.quickPrice != 0 ? pricing.quickPrice : pricing.regularPrice;
    };
    double regularPrice = NREGPRICE;
    if (cashLine) {
        price = NUMERIC(LinePriceText);
        quantity = NUMERIC(LineQtyText);
        total = saleLineAmount(price, quantity);
        LineDescription = padOrCut(LineDescription, 30);
    } else if (fill.isEmpty() &&
               ((SkipItemDetail && mode == kPurchase && itemLine && OINVENTORY->ONHAND() > 0) ||
                giftCard || LTAGALONG)) {
        // Added the quick way: the sale price or the price of the level. An
        // item is in stock as it stands now (a matrix item by the sum of its
        // variants). A filled back order keeps its own quantity and price in
        // every mode.
        takeSalePrice();
        if (!weighed) {
            quantity = NUMERIC(LineQtyText);
            price = quickPrice();
            total = saleLineAmount(price, quantity);
        }
        if (LTAGALONG)
            quantity = NQTYTAGALONG;
    } else {
        bool detailShown = false;
        if (nonStock) {
            caption = LineDescription.left(19);
            LineDescription = padOrCut(LineDescription, 30);
        } else if (fill.isEmpty()) {
            if (weighed)
                mode += QLatin1Char(',') + saleMoneyText(quantity);
            if (controls::hasWindow(QStringLiteral("POSITEMDETAIL"))) {
                POSDETAILDIALOG(mode);
                LineQtyText = DialogText;
                DialogText.clear();
                detailShown = true;
            } else {
                // Without the item-detail dialog the line takes the item's
                // own values.
                takeSalePrice();
                LinePriceText = saleMoneyText(quickPrice());
            }
        } else {
            LineStockCode = fill.left(16);
            caption = LineStockCode;
        }

        // An item sold beyond its stock: break a case, take the substitute or
        // back-order what is missing.
        if (itemLine) {
            if (const auto shortfall = stockShortfall(mode, LineQtyText, stockOnHand, itemType)) {
                const bool caseBroken = !trimBlanks(OINVENTORY->PARENT()).isEmpty() &&
                                        !typeWithin(itemType, "MATRIX") && breakCase(*shortfall);
                // A variant or a serial number belongs to the item ordered:
                // such items take no substitute.
                const bool substituted = !caseBroken && sizeOverride.isEmpty() &&
                                         serialNumber.isEmpty() &&
                                         takeSubstitute(*shortfall, NUMERIC(LineQtyText));
                if (substituted) {
                    // The line sells the substitute at its own price, taxes
                    // and stock.
                    priceItem();
                    takeSalePrice();
                    LinePriceText = saleMoneyText(quickPrice());
                    caption = OINVENTORY->PROD().left(19);
                } else if (!caseBroken) {
                    POSBODIALOG(LineQtyText, *shortfall, stockOnHand);
                    backOrdered = NUMERIC(BackOrderQtyText);
                    if (backOrdered > 0 && !backOrderHasClient(MLECLIENT())) {
                        MSG(QString::fromLatin1(kNoClientText),
                            QString::fromLatin1(kNoClientTitle));
                        LineQtyText = QStringLiteral("0.00");
                        backOrdered = 0;
                    }
                }
            }
        }

        if (weighed && !detailShown) {
            // The barcode's amount stays the line's total.
        } else {
            if (!fill.isEmpty()) {
                quantity = NUMERIC(fill.mid(16, 10));
                price = NUMERIC(fill.mid(26, 10));
            } else {
                quantity = NUMERIC(LineQtyText);
                price = NUMERIC(LinePriceText);
            }
            // A non-stock line's regular price is the price entered for it:
            // NREGPRICE still holds the last stock item's.
            if (nonStock)
                regularPrice = price;
            const LineDiscount discount = applyLineDiscount(price, NUMERIC(LineDiscountText));
            discountPercent = discount.percent;
            price = discount.unitPrice;
            total = saleLineAmount(price, quantity);
            if (discountPercent > 0)
                discountAmount = (nonStock ? regularPrice : NREGPRICE) * quantity - total;
        }
    }
    if (itemLine)
        regularPrice = NREGPRICE;
    if (itemLine && OINVENTORY->SHIPWEIGHT() != 0 && !OINVENTORY->PLU().trimmed().isEmpty())
        ShipWeights.append({OINVENTORY->PLU().trimmed(), OINVENTORY->SHIPWEIGHT()});

    if (itemLine && total > 0) {
        const double cost =
            OINVENTORY->LASTCOST() != 0 ? OINVENTORY->LASTCOST() : OINVENTORY->AVGCOST();
        AMARGIN.append({OINVENTORY->PLU().trimmed(), cost});
    }

    // Guards: selling below cost, the ten-million check, the gift-card maximum.
    // A line that sells nothing (a cancelled item-detail dialog, an empty
    // quantity) is not asked about its price: it is not added whatever the
    // answer.
    if (itemLine && quantity > 0) {
        if (const auto question = belowCostQuestion(saleItemOf(*OINVENTORY), mode, price,
                                                    !fill.isEmpty(), AccessLevel);
            question && !MSG_YN(*question, QString::fromLatin1(kBelowCostTitle)))
            quantity = 0;
    }
    if (exceedsTenMillion(total)) {
        MSG(QString::fromLatin1(kTenMillionText), QString::fromLatin1(kTenMillionTitle));
        return;
    }
    if (itemLine && storedGiftCard && mode == kPurchase) {
        discountPercent = 0;
        if (total > GiftCardMaximum) {
            MSG_STOP(giftCardMaximumText(GiftCardMaximum), QString::fromLatin1(kGiftCardMaxTitle));
            quantity = 0;
        }
    }

    // The line code from the taxes and the discount ("X" for an item kept
    // out of the subtotal discount, "A" for the client's recurring charge),
    // then the mode's own code and sign.
    const bool recurring = itemLine && billingRecurring_;
    QString code =
        pricedLineCode(LineTax1, LineTax2, discountPercent, LineDiscountable, recurring).text();
    if (mode == QLatin1String("TRADE-IN")) {
        code = MSG_YN(QStringLiteral("Do you want the trade-in put back into stock ?"),
                      QStringLiteral("OPTION"))
                   ? QStringLiteral("NS")
                   : QStringLiteral("NR");
        discountPercent = 0;
        total = -total;
        caption = QStringLiteral("TRADE-IN");
    } else if (mode == QLatin1String("RETURN")) {
        const bool taxed = LineTax1 || LineTax2;
        const bool restock =
            MSG_YN(QStringLiteral("DO YOU WANT THE RETURNED ITEM PUT BACK IN STOCK?\r\r( Y or N )"),
                   QStringLiteral("OPTION"));
        code = restock ? (taxed ? QStringLiteral("TS") : QStringLiteral("NS"))
                       : (taxed ? QStringLiteral("TR") : QStringLiteral("NR"));
        discountPercent = 0;
        total = -total;
        caption = QStringLiteral("RETURN");
    } else if (mode == QLatin1String("CREDIT") || mode == QLatin1String("PAYOUT") ||
               mode == QLatin1String("CASHBACK")) {
        if (LCOUPON) {
            code = QStringLiteral("CU");
            LCOUPON = false;
        } else {
            code = mode == QLatin1String("CASHBACK") ? QStringLiteral("CA")
                   : mode == QLatin1String("CREDIT") ? QStringLiteral("CR")
                                                     : QStringLiteral("CP");
        }
        discountPercent = 0;
        if (mode != QLatin1String("CASHBACK"))
            total = -total;
        caption = mode == QLatin1String("CREDIT") ? QStringLiteral("CUSTOMER CREDIT")
                                                  : QStringLiteral("CASH PAY-OUT");
    } else if (mode == QLatin1String("PAY-IN")) {
        code = QStringLiteral("CI");
        discountPercent = 0;
        caption = QStringLiteral("CASH PAY-IN");
    }

    // Every amount row the line would add must fit its columns: the item's
    // own row, its bonus row and its back-order row. A line that does not
    // is refused as a zero quantity is.
    if (quantity > 0 || backOrdered > 0) {
        bool fits = quantity <= 0 || amountsFit(quantity, price, total);
        if (fits && itemLine && quantity > 0)
            if (const auto free = bonusLine(saleItemOf(*OINVENTORY), quantity, LineCode(code)))
                fits = saleLineFits(*free);
        if (fits && itemLine && backOrdered > 0) {
            BackOrder order;
            order.quantity = backOrdered;
            order.unitPrice = price;
            order.prepaidPrice = BackOrderPrice;
            order.discounted = discountPercent > 0;
            fits = saleLineFits(backOrderLine(order));
        }
        if (!fits) {
            MSG_STOP(kTooLargeText, kTooLargeTitle);
            quantity = 0;
            backOrdered = 0;
        }
    }

    if (quantity > 0 || backOrdered > 0) {
        QStringList rows;
        // A back order filled with nothing left to pay says where it was paid.
        if (!fill.isEmpty() && fillTotal == 0)
            rows << prepaidBackOrderNote(fill.mid(36, 8));
        if (LTAGALONG) {
            total = price * quantity;
            LTAGALONG = false;
        } else {
            NQTYTAGALONG = quantity;
        }
        if (nonStock) {
            // The entered price once more, with the line discount it took,
            // so that the total agrees with its "D" code and its note.
            price = applyLineDiscount(NUMERIC(LinePriceText), discountPercent).unitPrice;
            total = quantity * price;
        }
        // A gift card issued or reloaded through the integrated card path
        // takes the amount the cashier loads.
        QString giftCardWord;
        if (itemLine && giftCard && UseMps) {
            DialogText.clear();
            DialogAmount = OINVENTORY->UNITPRICE1();
            BUTTONSOFF();
            if (controls::hasWindow(QStringLiteral("GIFTISSUEAMT")))
                controls::openWindow(QStringLiteral("GIFTISSUEAMT"), this);
            price = total = DialogAmount;
            LinePriceText = saleMoneyText(DialogAmount);
            giftCardWord = DialogText == QLatin1String("RELOAD") ? QStringLiteral("RELOAD")
                                                                 : QStringLiteral("ISSUE");
            DialogText.clear();
            DialogAmount = 0;
            BUTTONSON();
            if (const auto refusal = giftCardAmountRefusal(price, GiftCardMaximum)) {
                if (!refusal->isEmpty())
                    MSG(*refusal, QString::fromLatin1(kGiftCardAmountTitle));
                return;
            }
            if (!amountsFit(quantity, price, total)) {
                MSG_STOP(kTooLargeText, kTooLargeTitle);
                return;
            }
        }

        const QString size =
            itemLine ? (sizeOverride.isEmpty() ? OINVENTORY->BSIZE() : sizeOverride) : QString();
        QString itemRow;
        if (quantity > 0) {
            SaleRowFields row;
            if (cashLine || nonStock) {
                if (nonStock && !LineDescription.contains(QLatin1String("CASH SALE")))
                    row.stockCode = LineStockCode;
                row.description = LineDescription;
            } else {
                row.stockCode = OINVENTORY->PLU();
                row.description =
                    giftCardWord.isEmpty()
                        ? OINVENTORY->PROD()
                        : padOrCut(OINVENTORY->PROD().trimmed() + u' ' + giftCardWord, 30);
                row.size = size;
            }
            row.quantity = quantity;
            row.unitPrice = price;
            row.code = code;
            row.total = total;
            itemRow = saleRowText(row);
            rows << itemRow;
            // One recurring charge per sale: a charge whose item did not go
            // on the sale (a cancelled dialog) bars nothing.
            if (recurring)
                LREPEATED = true;
            if (!sizeOverride.isEmpty() && !MatrixNote.isEmpty()) {
                rows << matrixNote(MatrixNote);
                MatrixNote.clear();
            }
            if (!serialNumber.isEmpty() && !cashLine)
                rows << serialNumberNote(serialNumber);
            if (code == QLatin1String("TS") || code == QLatin1String("TR"))
                rows << returnRefundRows(-total, LineTax1, LineTax2, LTAXCOMPOUND);
            if (discountPercent > 0)
                rows << regularPriceNote(regularPrice, discountAmount);
        }
        if (itemLine && backOrdered > 0) {
            BackOrder order;
            order.stockCode = OINVENTORY->PLU();
            order.description = OINVENTORY->PROD();
            order.size = size;
            order.quantity = backOrdered;
            order.unitPrice = price;
            order.prepaidPrice = BackOrderPrice;
            order.tax1 = LineTax1;
            order.tax2 = LineTax2;
            order.discounted = discountPercent > 0;
            order.regularPrice = regularPrice;
            rows << backOrderRows(order);
            caption = QStringLiteral("BACK ORDER");
        }
        double bonusBought = 0;
        double bonusFree = 0;
        // The offer is made on a quantity sold now: a back order alone has
        // no row for a free row to follow.
        if (itemLine && quantity > 0) {
            const SaleItem item = saleItemOf(*OINVENTORY);
            if (const auto offer = bonusOffer(item)) {
                if (offer->enoughStock)
                    BonusAccepted = MSG_YN(offer->text, offer->title);
                else
                    MSG(offer->text, offer->title);
                if (BonusAccepted) {
                    if (const auto free = bonusLine(item, quantity, LineCode(code))) {
                        rows << saleLineText(*free);
                        bonusBought = item.bonusBuy;
                        bonusFree = item.bonusGet;
                    }
                }
            }
        }
        if (itemLine) {
            if (LKITDETAIL && itemType == QLatin1String("KIT"))
                rows << kitRows(OINVENTORY->KIT().trimmed());
            if (quantity > 0 && !OINVENTORY->INVOICEMSG().isEmpty())
                rows << invoiceMessageRows(OINVENTORY->INVOICEMSG());
        }
        // A return may get its return authorisation, whose text follows the
        // return's rows.
        if (mode == QLatin1String("RETURN") && LRMA && !itemRow.isEmpty() &&
            MSG_YN(
                QStringLiteral("DO YOU WANT TO CREATE A NEW RETURN AUTHORIZATION?\r\r( Y or N )"),
                QStringLiteral("OPTION"))) {
            GETRMA(itemRow);
            if (!DialogText.isEmpty())
                rows << DialogText;
        }
        LINEITEMS(appendSaleRows(LINEITEMS(), rows));
        scrollToLastRows();
        if (BonusAccepted && bonusBought > 0 && !LineOnSale)
            POLEDISPLAY(offerDisplayText(caption, bonusBought, bonusFree));
        else
            POLEDISPLAY(itemDisplayText(caption, quantity, price, LineOnSale));
    }

    SkipItemDetail = LSCANMODE;
    BackOrderPrice = 0;
    BackOrderQtyText = QStringLiteral("0.00");
    LineDescription.clear();
    LineStockCode.clear();
    EnteredCode = QStringLiteral("0");
    LineOnHandText = QStringLiteral("0.00");
    SSUPPLIER.clear();
    SDEPT.clear();
    LineTax1 = LineTax2 = LineOnSale = BonusAccepted = false;
    LinePriceText = LineDiscountText = QStringLiteral("0.00");
    LineQtyText = QStringLiteral("1");
    SHOWSUBTOTAL();
    OCCQTYBUTTON1->setText(QStringLiteral("Qty 1"));
}
