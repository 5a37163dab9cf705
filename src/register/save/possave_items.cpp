// The inventory update of a sold line: the item's stock or back order, its
// year-to-date, weekly and monthly figures, its matrix and serial memos, the
// gift card, and for a kit every component as well; on the way the line's
// cost of goods and commission go to the register's running figures.
//
// Within a save every record and memo the update writes is a step of the
// pending-sale file ("ITEM n", "ITEM n.k", "ITEM n MATRIX", ...) whose mark
// goes in with the record's write. A record whose step is done already is
// read but not written again, so that the department, cost and commission
// the rest of the save needs come out the same.
#include <QStringList>

#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "register/sale/pos.h"
#include "register/save/monthfields.h"
#include "tables/documents.h"
#include "tables/inventoryserver.h"
#include "tables/itemmemos.h"
#include "tables/locks.h"
#include "tables/saleentry.h"

namespace
{

void addTo(INVENTORYSERVER &inventory, const char *field, double amount)
{
    const QString name = QString::fromLatin1(field);
    inventory.FieldPut(name, inventory.FieldGet(name).toDouble() + amount);
}

// An item without stock: its type, in capitals, occurs in the list (a
// blank type is a stock item).
bool hasNoStock(const QString &type)
{
    return typeWithin(type.toUpper(), "SERVICE,RENTAL,SHIPPING,ADMISSION");
}

} // namespace

QString POS::ITEMSOLD(const QString &stockCode, double quantity, double unitPrice,
                      bool takeFromStock, bool backOrder, int variant, const QString &serial,
                      bool reload)
{
    STATBAR(QStringLiteral("Updating inventory item ") + stockCode);
    INVENTORYSERVER &inventory = *OINVENTORY;
    const int row = save_ ? save_->currentRow : 0;
    auto stepOf = [row](const QString &part) {
        return QStringLiteral("ITEM ") + QString::number(row) + part;
    };
    // Within a save each write is a step; outside one every write is due.
    // The gift card's call cannot be told afterwards to have been made.
    auto begin = [this, &stepOf](const QString &part) {
        return !save_ || beginSaveStep(stepOf(part), part == QLatin1String(" GIFT"));
    };
    // The step's mark goes in with the record the next Commit writes.
    auto commit = [this, &stepOf, &inventory](const QString &part) {
        if (save_)
            saveStepUnit(inventory, stepOf(part));
        inventory.Commit();
    };
    auto end = [this, &stepOf](const QString &part) {
        if (save_)
            endSaveStep(stepOf(part));
    };

    inventory.SetOrder(INVENTORYSERVER::ByCode);
    QString result;
    bool found = inventory.Seek(stockCode.leftJustified(16, QLatin1Char(' '), true));
    if (!found) {
        inventory.Commit();
        return result;
    }
    const double lineQuantity = quantity;
    const QString type = trimBlanks(inventory.ITEMTYPE());
    bool kit = false;
    QString kitName;
    QList<QStringList> components;

    if (type == QLatin1String("MATRIX") && !inventory.MATRIX().isEmpty() &&
        begin(QStringLiteral(" MATRIX"))) {
        if (RECLOCK(this, inventory, 10)) {
            inventory.MATRIX(sellMatrixVariant(inventory.MATRIX(), variant, quantity));
            commit(QStringLiteral(" MATRIX"));
            inventory.Unlock();
        }
        end(QStringLiteral(" MATRIX"));
    }
    if (type == QLatin1String("GIFT CARD") && !stockCode.trimmed().isEmpty() &&
        begin(QStringLiteral(" GIFT"))) {
        if (reload)
            GIFTCARDRELOAD(unitPrice);
        else
            GIFTCARDISSUE(quantity < 0 ? 0 - unitPrice : unitPrice);
        end(QStringLiteral(" GIFT"));
    }
    if (type == QLatin1String("SERIALIZED") && !inventory.SERNO().isEmpty() && !serial.isEmpty() &&
        begin(QStringLiteral(" SERIAL"))) {
        if (RECLOCK(this, inventory, 10)) {
            inventory.SERNO(sellSerialNumber(inventory.SERNO(), serial, dateToText(DPLDATE),
                                             dateToText(QDate())));
            commit(QStringLiteral(" SERIAL"));
            inventory.Unlock();
        }
        end(QStringLiteral(" SERIAL"));
    }
    if (type == QLatin1String("KIT") && !inventory.KIT().isEmpty()) {
        kitName = trimBlanks(inventory.PROD());
        kit = true;
        components = readKitMemo(inventory.KIT()).entries;
    }

    int remaining = 1 + int(components.size());
    qsizetype next = components.size(); // components go from the last to the first
    int part = 0;                       // 0 the line's own item, else the component's place
    bool commissionTaken = false;
    const int week = WEEKNO(DPLDATE);
    const int month = DPLDATE.isValid() ? DPLDATE.month() : 1;
    while (remaining > 0) {
        --remaining;
        if (found) {
            const QString partName =
                part == 0 ? QString() : QLatin1Char('.') + QString::number(part);
            // A record already written by this sale is only read.
            const bool write = begin(partName);
            if (!write || RECLOCK(this, inventory, 10)) {
                if (backOrder) {
                    if (write)
                        addTo(inventory, "BACKORD", quantity);
                    result.clear();
                } else {
                    result = inventory.DEPT();
                    const double avg = inventory.AVGCOST();
                    const double last = inventory.LASTCOST();
                    if (!kit)
                        N_COGS += ROUND(quantity * (avg < 0.001 ? last : avg), 2);
                    if (quantity != 0) {
                        if (!commissionTaken) {
                            commissionTaken = true;
                            const QString commType = trimTrailingBlanks(inventory.COMMTYPE());
                            const double rate = inventory.COMMISSION();
                            const double cost = avg == 0 ? last : avg;
                            if (commType == QLatin1String("Fixed Amount"))
                                NCOMMISSION += quantity * rate;
                            else if (commType == QLatin1String("Percent Of Sale"))
                                NCOMMISSION += (quantity * unitPrice) * (rate / 100);
                            else if (commType == QLatin1String("Percent Of Profit"))
                                NCOMMISSION += ((unitPrice - cost) * quantity) * (rate / 100);
                        }
                        if (write) {
                            addTo(inventory, "YTDTOTAL", quantity);
                            addTo(inventory, "YTDGROSS", quantity * unitPrice);
                            if (takeFromStock) {
                                if (!hasNoStock(inventory.ITEMTYPE()))
                                    addTo(inventory, "ONHAND", -quantity);
                                inventory.LASTUPD(DPLDATE);
                            }
                            inventory.WEEKLY(addToWeek(inventory.WEEKLY(), week, quantity));
                            const char *gross = week > 50  ? "DEC_GROSS"
                                                : week < 4 ? "JAN_GROSS"
                                                           : kGrossFields[month - 1];
                            addTo(inventory, gross, quantity * unitPrice);
                            addTo(inventory, kVolumeFields[month - 1], quantity);
                        }
                    }
                }
                if (write) {
                    commit(partName);
                    inventory.Unlock();
                    end(partName);
                }
            } else {
                // The lock was refused and given up: this record keeps its
                // figures, and the step counts as done.
                end(partName);
            }
        }
        if (remaining == 0)
            break;
        // The next component that can be sold with the kit.
        found = false;
        while (remaining > 0 && next > 0) {
            const QStringList &component = components.at(--next);
            part = int(next) + 1;
            takeFromStock = true;
            backOrder = false;
            const QString code = component.at(0);
            quantity = lineQuantity * NUMERIC(component.at(2));
            if (!inventory.Seek(code.leftJustified(16, QLatin1Char(' '), true))) {
                MSG_STOP(QStringLiteral("Stock code ") + code +
                             QStringLiteral(" is listed as a component of kit ") + kitName +
                             QStringLiteral(" but could not be found in the inventory records "
                                            "and will be skipped."),
                         QStringLiteral("SORRY"));
                --remaining;
                continue;
            }
            if (trimBlanks(inventory.ITEMTYPE()) == QLatin1String("KIT") &&
                !inventory.KIT().isEmpty()) {
                MSG_STOP(QStringLiteral("Stock code ") + code + QChar(13) + QChar(13) +
                             QStringLiteral("An item in a kit cannot be another kit and will be "
                                            "skipped."),
                         QStringLiteral("SORRY"));
                --remaining;
                continue;
            }
            const double avg = inventory.AVGCOST();
            NKITCOST += quantity * (avg > 0 ? avg : inventory.LASTCOST());
            const double price4 = inventory.UNITPRICE4();
            unitPrice = price4 != 0 ? price4 : inventory.UNITPRICE1();
            found = true;
            break;
        }
        if (!found)
            break;
    }

    if (kit && NKITCOST != 0)
        N_COGS += NKITCOST;
    inventory.Commit();
    return result;
}
