// Items from the accounting package: one unfiltered inventory query, every
// item whose name matches no stock code appended to the active inventory,
// and, when the user wants it, the matching items brought into line with the
// package (description, price, cost, quantities, reorder point, average
// cost, margin, tax flags) under their record locks.
#include "accounting/customerlistwindow.h"
#include "accounting/qbitemkey.h"
#include "accounting/qbtransfer.h"
#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/prices.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "common/statusline.h"
#include "common/text.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"

#include <memory>
#include <optional>

namespace
{

// Given to both ADDREC and RECLOCK, so appending an item and updating one work under the same
// limit.
constexpr double kLockSeconds = 10;

// The package's values of one item, numbers converted from their texts (an
// empty, missing or unreadable value is 0).
struct PackageItem {
    // The name doubles as the stock code: it is what seekItem matches by and what a new item
    // stores in PLU.
    QString name;
    QString description;
    double price = 0;
    double cost = 0;
    double reorderPoint = 0;
    double onHand = 0;
    double onOrder = 0;
    double averageCost = 0;
    QString taxCode;

    // "E" and "NON" (any case) are the codes of items sold without tax.
    bool taxable() const
    {
        // The whole code is compared, so an empty one counts as taxable.
        const QString code = taxCode.toUpper();
        return code != QLatin1String("E") && code != QLatin1String("NON");
    }
    // Guards each GETMARGIN call. Without both a price and a cost above zero, MARGIN is not
    // written at all.
    bool hasMargin() const { return price > 0 && cost > 0; }
};

double number(const QString &text)
{
    bool ok = false;
    const double value = trimBlanks(text).toDouble(&ok);
    return ok ? value : 0;
}

// These are the fields GETINVENTORY adds to the reader before parsing. A field that itemOf is to
// read directly from the item must be listed here; the tax code is added separately because it
// sits under a parent element.
const char *const kItemFields[] = {
    "Name",         "SalesDesc",      "SalesPrice",      "PurchaseCost",
    "ReorderPoint", "QuantityOnHand", "QuantityOnOrder", "AverageCost"};

// Item numbers start at 1, as in the loop that calls this.
PackageItem itemOf(const XMLDOCUMENTRS &reader, qsizetype k)
{
    auto get = [&](const char *field) { return reader.PARSEFIELDGET(k, QLatin1String(field)); };
    PackageItem item;
    item.name = get("Name");
    item.description = get("SalesDesc");
    item.price = number(get("SalesPrice"));
    item.cost = number(get("PurchaseCost"));
    item.reorderPoint = number(get("ReorderPoint"));
    item.onHand = number(get("QuantityOnHand"));
    item.onOrder = number(get("QuantityOnOrder"));
    item.averageCost = number(get("AverageCost"));
    item.taxCode =
        reader.PARSEFIELDGET(k, QStringLiteral("FullName"), QStringLiteral("SalesTaxCodeRef"));
    return item;
}

DBSERVER::FieldValues newItemValues(const PackageItem &item)
{
    const bool taxable = item.taxable();
    DBSERVER::FieldValues values{{QStringLiteral("PROD"), item.description},
                                 {QStringLiteral("PLU"), item.name},
                                 {QStringLiteral("UNITPRICE1"), item.price},
                                 {QStringLiteral("LASTCOST"), item.cost},
                                 {QStringLiteral("ROP"), item.reorderPoint},
                                 {QStringLiteral("ONORDER"), item.onOrder},
                                 {QStringLiteral("ONHAND"), item.onHand},
                                 {QStringLiteral("AVGCOST"), item.averageCost},
                                 {QStringLiteral("TX1"), taxable},
                                 {QStringLiteral("TX2"), taxable},
                                 {QStringLiteral("ITEMTYPE"), QStringLiteral("STANDARD")}};
    // An item without both price and cost is appended with no MARGIN value among its fields.
    if (item.hasMargin())
        values.append({QStringLiteral("MARGIN"), GETMARGIN(item.price, item.cost)});
    return values;
}

// Writes what differs from the package's values into the locked current
// record; true when anything was written.
bool updateItem(DBSERVER &inventory, const PackageItem &item)
{
    bool changed = false;
    // Each write goes through here, so the result cannot miss a changed field.
    auto put = [&](const char *field, const QVariant &value) {
        inventory.FieldPut(QLatin1String(field), value);
        changed = true;
    };
    // The comparison is exact, with no tolerance: any difference, however small, causes a write.
    auto differs = [&](const char *field, double value) {
        return inventory.FieldGet(QLatin1String(field)).toDouble() != value;
    };
    // Case and surrounding blanks do not count as a difference: "Blue Mug" in the store stays as
    // it is when the package has "BLUE MUG ". When the texts do differ, the package's is written
    // unaltered, even if it is empty.
    if (trimBlanks(inventory.FieldGet(QStringLiteral("PROD")).toString()).toUpper() !=
        trimBlanks(item.description).toUpper())
        put("PROD", item.description);
    // The package's figure wins here and in the fields below, including the 0 that stands for a
    // missing or unreadable value.
    if (differs("UNITPRICE1", item.price)) {
        put("UNITPRICE1", item.price);
        if (item.hasMargin())
            put("MARGIN", GETMARGIN(item.price, item.cost));
    }
    // The margin depends on price and cost, so a change of either one recalculates it. Both blocks
    // use the package's two values: if price goes from 20 to 25 and cost from 12 to 15, the first
    // already works with 25 and 15, and the second writes the same margin again.
    if (differs("LASTCOST", item.cost)) {
        put("LASTCOST", item.cost);
        if (item.hasMargin())
            put("MARGIN", GETMARGIN(item.price, item.cost));
    }
    if (differs("ROP", item.reorderPoint))
        put("ROP", item.reorderPoint);
    if (differs("ONORDER", item.onOrder))
        put("ONORDER", item.onOrder);
    if (differs("ONHAND", item.onHand))
        put("ONHAND", item.onHand);
    if (differs("AVGCOST", item.averageCost))
        put("AVGCOST", item.averageCost);
    // TX1 alone decides. TX2 is set along with it when TX1 differs, and is neither compared nor
    // touched when TX1 already agrees.
    const bool taxed = inventory.FieldGet(QStringLiteral("TX1")).toBool();
    if (taxed != item.taxable()) {
        put("TX1", item.taxable());
        put("TX2", item.taxable());
    }
    return changed;
}

} // namespace

void CUSTOMERLISTWINDOW::GETINVENTORY()
{
    // The ways out differ. Without a connection the run falls through to the closing message with
    // 0 added; a query that gives nothing to work on, or an inventory that does not open, closes
    // the connection and returns without that message.
    QBWRAPPER conversation;
    int added = 0;
    // Declared outside the branch so that the closing steps at the end can reach it; it stays null
    // when no connection was made.
    std::unique_ptr<INVENTORYSERVER> inventory;
    if (!openConversation(conversation)) {
        DISPLAYMESSAGE(this, QStringLiteral("Could not make a connection with QuickBooks"));
    } else {
        XMLDOCUMENTRQ document;
        startRequest(document, QStringLiteral("ItemInventoryQueryRq"));
        if (!sendQuery(this, conversation, document, CLASTXMLREQUEST, CLASTXMLRESPONSE,
                       QStringLiteral("No inventory data was found in Quickbooks"),
                       QStringLiteral("The QuickBooks inventory query was not successfull "
                                      "because: "))) {
            conversation.SBOCLOSECONNECTION();
            return;
        }
        inventory = std::make_unique<INVENTORYSERVER>(ActiveInventoryFile, true, false);
        if (!inventory->Used()) {
            // Nothing can be added to an inventory that is not open: said so,
            // never summed up as a run that found nothing new.
            MSG_STOP(QStringLiteral("The inventory file ") + ActiveInventoryFile +
                         QStringLiteral(" could not be opened."),
                     QStringLiteral("FILE ERROR"));
            conversation.SBOCLOSECONNECTION();
            return;
        }
        // seekItem requires the stock-code order and does not set it itself.
        inventory->SetOrder(INVENTORYSERVER::ByCode);
        inventory->GoTop();

        XMLDOCUMENTRS reader;
        reader.PARSERESPONSEOPEN(QStringLiteral("ItemInventoryQueryRq"));
        for (const char *field : kItemFields)
            reader.PARSERESPONSEADDFIELD(QLatin1String(field));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("SalesTaxCodeRef"));
        reader.PARSERESPONSEGO(CLASTXMLRESPONSE);
        const qsizetype n = reader.PARSEGETNBRRECORDS();

        const QString cr = QStringLiteral("\r");
        // Asked once, before the loop. "No" holds back only the updates; new items are added
        // either way, and matching ones are still counted.
        const bool update = MSG_YN(
            ProductCaption +
                QStringLiteral(" is ready to get new inventory items from QuickBooks. If you wish "
                               "you can also update existing items at the same time. The updated "
                               "fields include:") +
                cr + cr +
                QStringLiteral("Description, Price, Cost, Onorder, Onhand, Reorder Point,  "
                               "Average Cost, Margin and Tax Status.") +
                cr + cr +
                QStringLiteral("Do you want to look for these updates as well as getting the new "
                               "items?"),
            QStringLiteral("UPDATE OPTION"));
        // Held in an optional so that the busy pointer can be taken off for a question in mid-loop
        // and put back afterwards.
        std::optional<BusyPointer> busy;
        busy.emplace();
        int existing = 0;
        int updated = 0;
        for (qsizetype k = 1; k <= n; ++k) {
            const PackageItem item = itemOf(reader, k);
            // Matching uses the first 16 characters, so "LONG-WIDGET-NAME-RED" and
            // "LONG-WIDGET-NAME-BLUE" both have the key "LONG-WIDGET-NAME" and count as the same
            // item.
            if (!seekItem(*inventory, item.name)) {
                // A successful append leaves the new record locked, hence the unlock. A failed one
                // is not counted, and the loop goes on to the next item.
                if (ADDREC(this, *inventory, newItemValues(item), kLockSeconds)) {
                    inventory->Unlock(inventory->RecNo());
                    ++added;
                }
                inventory->Commit();
                inventory->GoTo(inventory->RecNo());
            } else {
                ++existing;
                if (update) {
                    if (RECLOCK(this, *inventory, kLockSeconds)) {
                        const bool changed = updateItem(*inventory, item);
                        // The changes are committed while the lock is still held, so that another
                        // station which gets the lock next finds them written.
                        inventory->Commit();
                        inventory->GoTo(inventory->RecNo());
                        inventory->Unlock(inventory->RecNo());
                        // A record that already agreed with the package counts as existing but not
                        // as updated.
                        if (changed)
                            ++updated;
                    } else {
                        // The busy pointer goes before the question appears. "Yes" puts it back
                        // and leaves this item as it was; "No" ends the loop, and what was added
                        // or updated so far stays.
                        busy.reset();
                        const bool goOn = MSG_YN(QStringLiteral("Failed to lock an inventory "
                                                                "record for updating. Do you "
                                                                "want to continue?"),
                                                 QStringLiteral("FILE ERROR"));
                        if (!goOn)
                            break;
                        busy.emplace();
                    }
                }
            }
            STATBAR(QStringLiteral("Checking QuickBooks Inventory - ") + QString::number(added) +
                    QStringLiteral(" Added  /  ") + QString::number(existing) +
                    QStringLiteral(" Already Exist / ") + QString::number(updated) +
                    QStringLiteral(" Updated"));
        }
        // After a "No" the optional is already empty, and resetting it again does nothing.
        busy.reset();
        conversation.SBOCLOSECONNECTION();
    }
    if (inventory) {
        inventory->Commit();
        inventory->Close();
    }
    // Only the added items are reported here; the existing and updated counts appear in the status
    // line alone.
    MSG(QString::number(added) + QStringLiteral(" new items added from QuickBooks. "),
        QStringLiteral("DONE"));
}
