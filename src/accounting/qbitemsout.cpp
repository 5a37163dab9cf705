// The link window's transfers of the store's items to the accounting
// package: every item offered as a new inventory part, then the items the
// package already had brought up to date (and, on request, their quantities
// on hand); and the quantity adjustment that sets the package's on-hand
// quantities to the store's.
//
// Each run opens its own inventory table object in the stock-code order and
// sends one request per item in its own conversation. The store's values
// always win: nothing read from the package is written to the inventory,
// where only the item flag PRTFLAG changes.
#include "accounting/customerlistwindow.h"
#include "accounting/qbitemkey.h"
#include "accounting/qbtransfer.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "common/statusline.h"
#include "common/text.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/reindex.h"

#include <QHash>
#include <cmath>
#include <optional>
#include <vector>

namespace
{

constexpr double kLockSeconds = 10;

QString field(const DBSERVER &table, const char *name)
{
    return table.FieldGet(QString::fromLatin1(name)).toString();
}

double number(const DBSERVER &table, const char *name)
{
    return table.FieldGet(QString::fromLatin1(name)).toDouble();
}

// A number with two decimals, rounded half away from zero. A value too wide
// for the package's usual eight-character field is written whole: a cut or
// starred number would be taken as another amount.
QString twoDecimals(double value)
{
    const double rounded = ROUND(value, 2);
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

QString wholeNumber(double value)
{
    const double rounded = ROUND(value, 0);
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

QString packageDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The sales tax code an item is sent with, by the edition's country, the
// store's tax names and the item's two tax flags.
QString itemTaxCode(const QString &country, bool tax1, bool tax2)
{
    const bool noTaxes = trimBlanks(SaleTax1Name).isEmpty() && trimBlanks(SaleTax2Name).isEmpty();
    const bool untaxed = !tax1 && !tax2;
    if (country == QLatin1String("CA"))
        return noTaxes ? QStringLiteral("E") : untaxed ? QStringLiteral("G") : QStringLiteral("P");
    if (country == QLatin1String("UK") || country == QLatin1String("AU"))
        return noTaxes || untaxed ? QStringLiteral("E") : QStringLiteral("V");
    return noTaxes || untaxed ? QStringLiteral("Non") : QStringLiteral("Tax");
}

QString itemTaxCode(const QString &country, const DBSERVER &inventory)
{
    return itemTaxCode(country, inventory.FieldGet(QStringLiteral("TX1")).toBool(),
                       inventory.FieldGet(QStringLiteral("TX2")).toBool());
}

// The moving dots of the progress texts: 1, 2 ... 6, then 1 again.
QString nextDots(int &dots)
{
    dots = dots % 6 + 1;
    return QString(dots, QLatin1Char('.'));
}

// Writes the item flag of the current record under its record lock; false
// when the lock was refused (nothing written).
bool setItemFlag(QWidget *owner, DBSERVER &inventory, bool flag)
{
    if (!RECLOCK(owner, inventory, kLockSeconds))
        return false;
    inventory.FieldPut(QStringLiteral("PRTFLAG"), flag);
    inventory.Commit();
    inventory.Unlock();
    return true;
}

bool openInventory(DBSERVER &inventory)
{
    if (!inventory.Used())
        return false;
    inventory.SetIndex(indexFileOf(ActiveInventoryFile));
    inventory.SetOrder(2);
    inventory.SetDeleted(true);
    inventory.GoTop();
    return true;
}

void queryRefused(const QBWRAPPER &conversation)
{
    MSG(QStringLiteral("The QuickBooks inventory query was not successfull because: ") +
        conversation.SBOGETRETURNMESSAGE());
}

// The elements of a new inventory part, from the current record.
void addNewItemElements(XMLDOCUMENTRQ &document, const DBSERVER &inventory, const QString &country)
{
    const QString description = trimBlanks(field(inventory, "PROD"));
    const double cost = number(inventory, "LASTCOST");
    const double onHand = number(inventory, "ONHAND");
    const QDate updated = inventory.FieldGet(QStringLiteral("LASTUPD")).toDate();
    document.ADDQBTAGACTION(QStringLiteral("ItemInventoryAdd"));
    document.ADDQBTAGVALUE(QStringLiteral("Name"), trimBlanks(field(inventory, "PLU")));
    document.ADDQBTAGVALUE(QStringLiteral("IsActive"), QStringLiteral("true"));
    document.ADDQBTAGVALUE(QStringLiteral("FullName"), itemTaxCode(country, inventory),
                           QStringLiteral("SalesTaxCodeRef"));
    document.ADDQBTAGVALUE(QStringLiteral("SalesDesc"), description.left(4000));
    document.ADDQBTAGVALUE(QStringLiteral("SalesPrice"),
                           twoDecimals(number(inventory, "UNITPRICE1")));
    document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("Other Income"),
                           QStringLiteral("IncomeAccountRef"));
    document.ADDQBTAGVALUE(QStringLiteral("PurchaseDesc"), description);
    document.ADDQBTAGVALUE(QStringLiteral("PurchaseCost"), twoDecimals(cost));
    document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("Cost of Goods Sold"),
                           QStringLiteral("COGSAccountRef"));
    document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("Inventory Asset"),
                           QStringLiteral("AssetAccountRef"));
    document.ADDQBTAGVALUE(QStringLiteral("ReorderPoint"), wholeNumber(number(inventory, "ROP")));
    document.ADDQBTAGVALUE(QStringLiteral("QuantityOnHand"), twoDecimals(onHand));
    document.ADDQBTAGVALUE(QStringLiteral("TotalValue"), twoDecimals(onHand * cost));
    document.ADDQBTAGVALUE(QStringLiteral("InventoryDate"),
                           packageDate(updated.isValid() ? updated : service<Clock>().today()));
}

// One on-hand adjustment of the item `listId` to `quantity`.
void addAdjustmentElements(XMLDOCUMENTRQ &document, const QString &listId, double quantity)
{
    document.ADDQBTAGACTION(QStringLiteral("InventoryAdjustmentAdd"));
    document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("Inventory Asset"),
                           QStringLiteral("AccountRef"));
    document.ADDQBTAGVALUE(QStringLiteral("TxnDate"), packageDate(service<Clock>().today()));
    document.ADDQBTAGVALUE(QStringLiteral("Memo"), QStringLiteral("Inventory Onhand Adjustment"));
    document.ADDQBTAGACTION(QStringLiteral("InventoryAdjustmentLineAdd"), false);
    document.ADDQBTAGVALUE(QStringLiteral("ListID"), listId, QStringLiteral("ItemRef"));
    document.ADDQBTAGVALUE(QStringLiteral("NewQuantity"), twoDecimals(quantity),
                           QStringLiteral("QuantityAdjustment"));
}

bool differs(double stored, const QString &packageText)
{
    return std::abs(stored - VAL(packageText)) > 1e-9;
}

// One item of the package's list to change there: its name, identity and
// edit mark as the package gave them, and the store's quantity to set.
struct PackageRow {
    QString name;
    QString listId;
    QString editSequence;
    double quantity = 0;
};

// The package's items that differ from the store's, in the order of its
// answer; a stock code finds the first row of its key.
class PackageRows
{
  public:
    void add(PackageRow row)
    {
        const QString key = itemMatchKey(row.name);
        if (!byKey_.contains(key)) // an earlier row of the same code stays first
            byKey_.insert(key, rows_.size());
        rows_.push_back(std::move(row));
    }
    const PackageRow *find(const QString &stockCode) const
    {
        const auto at = byKey_.constFind(itemMatchKey(stockCode));
        return at == byKey_.cend() ? nullptr : &rows_[*at];
    }
    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }

  private:
    std::vector<PackageRow> rows_;
    QHash<QString, std::size_t> byKey_;
};

// Sends the inventory query `id` and judges it: false, with the reason
// shown, when its answer cannot be read (the busy pointer taken down before
// a refusal is shown).
bool queryItems(CUSTOMERLISTWINDOW &window, QBWRAPPER &conversation, const QString &id,
                std::optional<BusyPointer> &busy)
{
    XMLDOCUMENTRQ query;
    startRequest(query, QStringLiteral("ItemInventoryQueryRq"), id);
    if (const std::int32_t hresult =
            sendRequest(conversation, query, window.CLASTXMLREQUEST, window.CLASTXMLRESPONSE);
        hresult != 0) {
        showQueryNotProcessed(&window, hresult);
        return false;
    }
    if (conversation.SBOGETRETURNCODE() != QLatin1String("0")) {
        busy.reset();
        queryRefused(conversation);
        return false;
    }
    return true;
}

// Offers the current item as a new inventory part: one the package took
// has its item flag cleared and counts as added, one it already holds has
// the flag set and counts as existing (when the flag could be written).
// False when the run ends: the request processor failed (the busy pointer
// taken down first) or the user stopped after a refused item.
bool offerItem(CUSTOMERLISTWINDOW &window, QBWRAPPER &conversation, DBSERVER &inventory,
               std::optional<BusyPointer> &busy, int &added, int &existing)
{
    XMLDOCUMENTRQ document;
    startRequest(document, QStringLiteral("ItemInventoryAddRq"));
    addNewItemElements(document, inventory, window.CQBCOUNTRY);
    switch (sendRecordRequest(conversation, document, window.CLASTXMLREQUEST,
                              window.CLASTXMLRESPONSE, busy ? &*busy : nullptr)) {
    case RecordOutcome::Accepted:
        ++added;
        setItemFlag(&window, inventory, false);
        return true;
    case RecordOutcome::Existing:
        if (setItemFlag(&window, inventory, true))
            ++existing;
        return true;
    case RecordOutcome::Refused:
        return askToGoOn(trimBlanks(field(inventory, "PROD")), conversation,
                         QStringLiteral("Do you want to go on to the next item?"));
    case RecordOutcome::Failed:
        break;
    }
    return false;
}

// Sends one item's update or adjustment; an accepted one counts. False when
// the run ends: the request processor failed, or Cancel at the failure
// question of a refused one (naming it `refused`).
bool sendItemChange(CUSTOMERLISTWINDOW &window, QBWRAPPER &conversation, XMLDOCUMENTRQ &document,
                    int &count, const QString &refused)
{
    switch (sendRecordRequest(conversation, document, window.CLASTXMLREQUEST,
                              window.CLASTXMLRESPONSE)) {
    case RecordOutcome::Accepted:
        ++count;
        return true;
    case RecordOutcome::Failed:
        return false;
    default:
        return askToGoOn(refused, conversation,
                         QStringLiteral("Do you want to go on to the next item?"));
    }
}

// The status line while items are offered: moving dots until one is added.
void showItemsProgress(int added, int &dots)
{
    if (added == 0)
        STATBAR(QStringLiteral("Checking Inventory") + nextDots(dots));
    else
        STATBAR(QStringLiteral("Checking Inventory - ") + QString::number(added) +
                QStringLiteral(" New Items Added To QuickBooks"));
}

// The state of one run of the items transfer, from its first question to
// its end; every phase walks the table from the top in stock-code order.
class ItemsToPackage
{
  public:
    explicit ItemsToPackage(CUSTOMERLISTWINDOW &window)
        : window_(window), inventory_(ActiveInventoryFile, true)
    {
    }
    ~ItemsToPackage() { finish(); }

    void run()
    {
        busy_.emplace();
        if (!MSG_OC(QStringLiteral("Please make sure QuickBooks is in single user mode before you "
                                   "proceed.\r\rPress Cancel to quit."),
                    QStringLiteral("QuickBooks Mode")))
            return;
        if (!openInventory(inventory_) || !cleanCharacters())
            return;
        STATBAR(QStringLiteral("Connecting to QuickBooks..."));
        inventory_.GoTop();
        if (!conversation_.SBOMAKECONNECTION(QBCompanyFile, QBAppCode, QBAppName)) {
            busy_.reset();
            showRequestProcessorError(conversation_.GET_HRESULT());
            return;
        }
        connected_ = true;
        busy_.emplace();
        addItems();
        if (existing_ > 0)
            updateExistingItems();
    }

  private:
    // Strips the characters the package cannot take from stock codes and
    // names, once the user agreed. The record numbers are taken first, so a
    // record whose code changes (and so moves in the order) is seen once.
    bool cleanCharacters()
    {
        std::vector<quint32> records;
        for (inventory_.GoTop(); !inventory_.EOF_(); inventory_.Skip())
            records.push_back(inventory_.RecNo());
        for (const quint32 record : records) {
            if (!inventory_.GoTo(record) || inventory_.EOF_() || inventory_.Deleted())
                continue;
            if (needsCleaning("PLU") && !clean("PLU"))
                return false;
            if (needsCleaning("PROD") && !clean("PROD"))
                return false;
            STATBAR(QStringLiteral("Scanning Inventory Record ") + QString::number(record));
        }
        return true;
    }

    // A stock code is cleaned when it holds a dash, a name when it holds an
    // apostrophe, an ampersand or a dash.
    bool needsCleaning(const char *name) const
    {
        const QString value = field(inventory_, name);
        if (qstrcmp(name, "PLU") == 0)
            return value.contains(QLatin1Char('-'));
        return value.contains(QLatin1Char('\'')) || value.contains(QLatin1Char('&')) ||
               value.contains(QLatin1Char('-'));
    }

    // False when the user declined the cleaning (the run ends). The question
    // names the program by its display name.
    bool clean(const char *name)
    {
        if (!cleaningAnswered_) {
            if (!MSG_YN(QStringLiteral("Please note that when QuickBooks communicates with other "
                                       "applications it does not handle special characters in the "
                                       "stock code or product name. This includes dashes, "
                                       "ampersand and quotation marks. ") +
                            ProductCaption +
                            QStringLiteral(" can permanently strip these characters for you. Do "
                                           "you want to proceed?"),
                        QStringLiteral("ILLEGAL CHARACTER IN STOCK CODE")))
                return false;
            cleaningAnswered_ = true;
        }
        if (!RECLOCK(&window_, inventory_, kLockSeconds))
            return true;
        // Locked, the record is read again: what another station wrote while
        // the question was up is what is cleaned, and only when it still
        // needs it. A code or name made only of stripped characters keeps
        // them: an emptied one would leave the item without a code or name.
        const QString cleaned = CLEANSTRING(field(inventory_, name));
        if (needsCleaning(name) && !trimBlanks(cleaned).isEmpty()) {
            inventory_.FieldPut(QString::fromLatin1(name), cleaned);
            inventory_.Commit();
        }
        inventory_.Unlock();
        return true;
    }

    void addItems()
    {
        int dots = 0;
        for (inventory_.GoTop(); !inventory_.EOF_();) {
            setItemFlag(&window_, inventory_, false);
            if (trimBlanks(field(inventory_, "PLU")).isEmpty() ||
                trimBlanks(field(inventory_, "PROD")).isEmpty()) {
                inventory_.Skip();
                continue;
            }
            if (!offerItem(window_, conversation_, inventory_, busy_, added_, existing_))
                return;
            inventory_.Skip();
            showItemsProgress(added_, dots);
        }
    }

    // The package's item list read back: the items that differ are changed
    // there and, when the user agrees, their quantities on hand set.
    void updateExistingItems()
    {
        if (!queryItems(window_, conversation_, QStringLiteral("2"), busy_))
            return;
        inventory_.GoTop();
        XMLDOCUMENTRS reader;
        reader.PARSERESPONSEOPEN(QStringLiteral("ItemInventoryQueryRq"));
        for (const char *name : {"Name", "SalesDesc", "SalesPrice", "PurchaseCost", "ReorderPoint",
                                 "QuantityOnHand", "QuantityOnOrder", "ListID", "EditSequence"})
            reader.PARSERESPONSEADDFIELD(QString::fromLatin1(name));
        reader.PARSERESPONSEGO(conversation_.CRESPONSEXML);
        busy_.emplace();
        const PackageRows rows = compare(reader);
        busy_.reset();
        if (!rows.empty())
            modifyItems(rows);
        conversation_.SBOCLOSECONNECTION();
        connected_ = false;
        int adjusted = 0;
        if (MSG_OC(QStringLiteral("Ready to update onhand quantities in QuickBooks.\r\rTo skip "
                                  "this step please click Cancel."),
                   QStringLiteral("OPTIONAL ONHAND QUANTITY  UPDATE")) &&
            !rows.empty())
            adjusted = adjustOnHand(rows);
        // Cancel changed no quantity on hand: the count says so.
        MSG(QStringLiteral("The onhand counts in ") + QString::number(adjusted) +
                QStringLiteral(" items were updated."),
            QStringLiteral("DONE"));
    }

    PackageRows compare(const XMLDOCUMENTRS &reader)
    {
        PackageRows rows;
        int dots = 0;
        const qsizetype count = reader.PARSEGETNBRRECORDS();
        for (qsizetype k = 1; k <= count; ++k) {
            auto value = [&](const char *tag) {
                return reader.PARSEFIELDGET(k, QString::fromLatin1(tag));
            };
            const QString name = value("Name");
            if (seekItem(inventory_, name)) {
                setItemFlag(&window_, inventory_, true);
                bool different = false;
                const QString stored = trimBlanks(field(inventory_, "PROD")).toUpper();
                const QString theirs = trimBlanks(value("SalesDesc")).toUpper();
                if (stored != theirs) {
                    if (!MSG_YN(QStringLiteral("Product name mismatch: \r\r") + stored +
                                    QStringLiteral(" <> ") + theirs +
                                    QStringLiteral("\r\rDo you want to continue?"),
                                QStringLiteral("ERROR IN DESCRIPTION")))
                        break;
                    different = true;
                }
                different = different ||
                            differs(number(inventory_, "UNITPRICE1"), value("SalesPrice")) ||
                            differs(number(inventory_, "LASTCOST"), value("PurchaseCost")) ||
                            differs(number(inventory_, "ROP"), value("ReorderPoint")) ||
                            differs(number(inventory_, "ONORDER"), value("QuantityOnOrder")) ||
                            differs(number(inventory_, "ONHAND"), value("QuantityOnHand"));
                const QString listId = value("ListID");
                const QString editSequence = value("EditSequence");
                if (different && !listId.isEmpty() && !editSequence.isEmpty())
                    rows.add({name, listId, editSequence, 0});
            }
            if (rows.empty())
                STATBAR(QStringLiteral("Checking QuickBooks Inventory") + nextDots(dots));
            else
                STATBAR(QStringLiteral("Checking QuickBooks Inventory - ") +
                        QString::number(rows.size()) + QStringLiteral(" Items Need Updating"));
        }
        return rows;
    }

    // How the failure question names the current item's update or adjustment:
    // askToGoOn goes on with " failed with a return code: ".
    QString refusedUpdate()
    {
        return trimBlanks(field(inventory_, "PROD")) + QStringLiteral(" existing item update");
    }

    void modifyItems(const PackageRows &rows)
    {
        BusyPointer busy;
        int modified = 0;
        for (inventory_.GoTop(); !inventory_.EOF_(); inventory_.Skip()) {
            bool goOn = true;
            const PackageRow *row = inventory_.FieldGet(QStringLiteral("PRTFLAG")).toBool()
                                        ? rows.find(field(inventory_, "PLU"))
                                        : nullptr;
            if (row) {
                XMLDOCUMENTRQ document;
                startRequest(document, QStringLiteral("ItemInventoryModRq"), QStringLiteral("3"));
                addModifyElements(document, *row);
                goOn = sendItemChange(window_, conversation_, document, modified, refusedUpdate());
            }
            STATBAR(QString::number(modified) + QStringLiteral(" of ") +
                    QString::number(existing_) + QStringLiteral(" items updated."));
            if (!goOn)
                break;
        }
    }

    void addModifyElements(XMLDOCUMENTRQ &document, const PackageRow &row)
    {
        const QString description = trimBlanks(field(inventory_, "PROD"));
        document.ADDQBTAGACTION(QStringLiteral("ItemInventoryMod"));
        document.ADDQBTAGVALUE(QStringLiteral("ListID"), row.listId);
        document.ADDQBTAGVALUE(QStringLiteral("EditSequence"), row.editSequence);
        document.ADDQBTAGVALUE(QStringLiteral("Name"), trimBlanks(field(inventory_, "PLU")));
        document.ADDQBTAGVALUE(QStringLiteral("IsActive"), QStringLiteral("true"));
        document.ADDQBTAGVALUE(QStringLiteral("FullName"),
                               itemTaxCode(window_.CQBCOUNTRY, inventory_),
                               QStringLiteral("SalesTaxCodeRef"));
        document.ADDQBTAGVALUE(QStringLiteral("SalesDesc"), description.left(4000));
        document.ADDQBTAGVALUE(QStringLiteral("SalesPrice"),
                               twoDecimals(number(inventory_, "UNITPRICE1")));
        document.ADDQBTAGVALUE(QStringLiteral("PurchaseDesc"), description);
        document.ADDQBTAGVALUE(QStringLiteral("PurchaseCost"),
                               twoDecimals(number(inventory_, "LASTCOST")));
        document.ADDQBTAGVALUE(QStringLiteral("ReorderPoint"),
                               wholeNumber(number(inventory_, "ROP")));
    }

    // The number of items whose quantity on hand the package took.
    int adjustOnHand(const PackageRows &rows)
    {
        BusyPointer busy;
        int adjusted = 0;
        if (!conversation_.SBOMAKECONNECTION(QBCompanyFile, QBAppCode, QBAppName)) {
            busy.done();
            showRequestProcessorError(conversation_.GET_HRESULT());
            return 0;
        }
        connected_ = true;
        for (inventory_.GoTop(); !inventory_.EOF_(); inventory_.Skip()) {
            bool goOn = true;
            const PackageRow *row = inventory_.FieldGet(QStringLiteral("PRTFLAG")).toBool()
                                        ? rows.find(field(inventory_, "PLU"))
                                        : nullptr;
            if (row) {
                XMLDOCUMENTRQ document;
                startRequest(document, QStringLiteral("InventoryAdjustmentAddRq"),
                             QStringLiteral("4"));
                addAdjustmentElements(document, row->listId, number(inventory_, "ONHAND"));
                goOn = sendItemChange(window_, conversation_, document, adjusted, refusedUpdate());
            }
            STATBAR(QString::number(adjusted) + QStringLiteral(" items updated."));
            if (!goOn)
                break;
        }
        busy.done();
        conversation_.SBOCLOSECONNECTION();
        connected_ = false;
        return adjusted;
    }

    void finish()
    {
        if (connected_)
            conversation_.SBOCLOSECONNECTION();
        connected_ = false;
        busy_.reset();
        inventory_.Close();
    }

    CUSTOMERLISTWINDOW &window_;
    DBSERVER inventory_;
    QBWRAPPER conversation_;
    std::optional<BusyPointer> busy_;
    bool connected_ = false;
    bool cleaningAnswered_ = false;
    int added_ = 0;
    int existing_ = 0;
};

// One run of the quantity adjustment: every item offered as new (which
// tells the items the package already holds), then, over a second
// connection, the held items whose quantity on hand differs set to the
// store's by an inventory adjustment each. qbXML has no "ItemInventoryAdjustRq"
// (nor an "ItemInventoryAdjust" aggregate): the offer goes as an item add,
// which answers "3100" for an item held, and the quantity as an adjustment.
class QuantitiesToPackage
{
  public:
    explicit QuantitiesToPackage(CUSTOMERLISTWINDOW &window)
        : window_(window), inventory_(ActiveInventoryFile, true)
    {
    }
    ~QuantitiesToPackage()
    {
        close();
        busy_.reset();
        if (inventory_.Used()) {
            inventory_.Commit();
            inventory_.Close();
        }
    }

    void run()
    {
        busy_.emplace();
        if (!openInventory(inventory_))
            return;
        STATBAR(QStringLiteral("Connecting to QuickBooks..."));
        if (!connect()) {
            busy_.reset();
            showRequestProcessorError(conversation_.GET_HRESULT());
            return;
        }
        offerItems();
        close();
        if (existing_ == 0)
            return;
        // A second connection that cannot open ends the run without a word.
        if (!connect())
            return;
        std::vector<PackageRow> entries;
        if (!differingQuantities(entries))
            return;
        adjust(entries);
    }

  private:
    bool connect()
    {
        connected_ = conversation_.SBOMAKECONNECTION(QBCompanyFile, QBAppCode, QBAppName);
        return connected_;
    }
    void close()
    {
        if (connected_)
            conversation_.SBOCLOSECONNECTION();
        connected_ = false;
    }

    void offerItems()
    {
        int dots = 0;
        for (inventory_.GoTop(); !inventory_.EOF_();) {
            if (!offerItem(window_, conversation_, inventory_, busy_, added_, existing_))
                return;
            inventory_.Skip();
            showItemsProgress(added_, dots);
        }
    }

    // The package's items whose quantity on hand differs from the store's;
    // false when the query failed (the run ends).
    bool differingQuantities(std::vector<PackageRow> &entries)
    {
        if (!queryItems(window_, conversation_, QStringLiteral("1"), busy_))
            return false;
        inventory_.GoTop();
        XMLDOCUMENTRS reader;
        reader.PARSERESPONSEOPEN(QStringLiteral("ItemInventoryQueryRq"));
        for (const char *name : {"ListID", "EditSequence", "Name", "QuantityOnHand"})
            reader.PARSERESPONSEADDFIELD(QString::fromLatin1(name));
        reader.PARSERESPONSEGO(conversation_.CRESPONSEXML);
        busy_.emplace();
        int dots = 0;
        const qsizetype count = reader.PARSEGETNBRRECORDS();
        for (qsizetype k = 1; k <= count; ++k) {
            auto value = [&](const char *tag) {
                return reader.PARSEFIELDGET(k, QString::fromLatin1(tag));
            };
            const QString name = value("Name");
            if (seekItem(inventory_, name)) {
                const double stored = ROUND(number(inventory_, "ONHAND"), 2);
                const QString listId = value("ListID");
                const QString editSequence = value("EditSequence");
                if (std::abs(stored - ROUND(VAL(value("QuantityOnHand")), 2)) > 1e-9 &&
                    !listId.isEmpty() && !editSequence.isEmpty())
                    entries.push_back({name, listId, editSequence, stored});
            }
            if (entries.empty())
                STATBAR(QStringLiteral("Checking QuickBooks Inventory Levels") + nextDots(dots));
            else
                STATBAR(QStringLiteral("Checking QuickBooks Inventory Levels - ") +
                        QString::number(entries.size()) + QStringLiteral(" Items Need Updating"));
        }
        return true;
    }

    // The quantities go in qbXML's inventory adjustment: the package defines
    // no item adjustment request of its own.
    void adjust(const std::vector<PackageRow> &entries)
    {
        QHash<QString, std::size_t> first;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (const QString key = itemMatchKey(entries[i].name); !first.contains(key))
                first.insert(key, i);
        int updated = 0;
        for (inventory_.GoTop(); !inventory_.EOF_(); inventory_.Skip()) {
            bool goOn = true;
            const auto at = first.constFind(itemMatchKey(field(inventory_, "PLU")));
            if (at != first.cend()) {
                const PackageRow &entry = entries[*at];
                XMLDOCUMENTRQ document;
                startRequest(document, QStringLiteral("InventoryAdjustmentAddRq"),
                             QStringLiteral("2"));
                addAdjustmentElements(document, entry.listId, entry.quantity);
                goOn = sendItemChange(window_, conversation_, document, updated,
                                      QStringLiteral("Existing item update"));
            }
            STATBAR(QString::number(updated) + QStringLiteral(" of ") + QString::number(existing_) +
                    QStringLiteral(" items updated."));
            if (!goOn)
                break;
        }
    }

    CUSTOMERLISTWINDOW &window_;
    DBSERVER inventory_;
    QBWRAPPER conversation_;
    std::optional<BusyPointer> busy_;
    bool connected_ = false;
    int added_ = 0;
    int existing_ = 0;
};

} // namespace

void CUSTOMERLISTWINDOW::PUTINVENTORY()
{
    ItemsToPackage(*this).run();
}

void CUSTOMERLISTWINDOW::ADJUSTINVENTORY()
{
    QuantitiesToPackage(*this).run();
}
