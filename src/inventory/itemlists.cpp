// The working lists of the item pages (see itemlists.h).
#include "inventory/itemlists.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/itemmemos.h"
#include "tables/locks.h"

namespace
{

// Three lists stand behind the item pages: kit components, suppliers and serial numbers. FILLLIST
// unpacks a memo field of the table's current record into rows_, the buttons change rows_, and
// SAVEBUTTON writes the list back under the record lock together with the entries that could not
// be read. Choices and new values arrive through the global DialogText, which is cleared before a
// window opens and again after its answer is used. The table must stay on the item whose list was
// filled: after a move FILLLIST has to run first, or a save would put one item's rows into
// another.
constexpr int kCodeOrder = 2; // UPPER(PLU)
constexpr int kCodeWidth = 16;
const QChar kCr(13);
const QString kCrLf = QStringLiteral("\r\n");

QString text(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QLatin1String(field)).toString();
}

double number(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QLatin1String(field)).toDouble();
}

QString paddedCode(const QString &code)
{
    // Pads or cuts to exactly 16 characters, so that a code is sought over the key's whole width:
    // "AB" is sought as "AB" and 14 blanks.
    return code.leftJustified(kCodeWidth, u' ', true);
}

// The row's values as a dialog answer gives them: upper-cased, cut at ",".
QStringList answerValues()
{
    // Empty cells survive the split, so "A1,IN STOCK," still counts as three values in the
    // callers' size checks. DialogText itself is not changed; the serial number edit reads it
    // again later.
    QStringList values = DialogText.toUpper().split(u',');
    for (QString &value : values)
        value = value.trimmed();
    return values;
}

} // namespace

// Loads one memo field for the three lists. `values` is the number of cells an entry must have,
// and `what` names the list in the error message. Both lists are emptied first, so without an open
// table nothing of the former item remains.
void ItemMemoList::fillFrom(const char *field, int values, const QString &what)
{
    rows_.clear();
    malformed_.clear();
    if (!table_ || !table_->Used())
        return;
    const MemoEntries read = readMemoEntries(text(*table_, field), values);
    rows_ = read.entries;
    malformed_ = read.malformed;
    // Entries that cannot be read are kept as stored, so that a save of the
    // list never drops them; they are named once for each item, not again
    // at every move back to it.
    if (!malformed_.isEmpty() && !reported_.contains(table_->RecNo())) {
        // Marked by record number before the message appears, so that a later fill for the same
        // record stays quiet.
        reported_.insert(table_->RecNo());
        MSG_STOP(QStringLiteral("The ") + what + QStringLiteral(" of item ") +
                     text(*table_, "PLU").trimmed() +
                     QStringLiteral(" holds entries that cannot be read:") + kCr + kCr +
                     malformed_.join(kCr) + kCr + kCr +
                     QStringLiteral("They are kept as they are stored."),
                 QStringLiteral("MEMO ERROR"));
    }
}

// --- kit components ---------------------------------------------------------

void KitComponentList::FILLLIST()
{
    // For an item that already has a kit the entry fields return to their starting state, no code
    // and a quantity of 1; otherwise what was typed in them stays.
    fillFrom("KIT", kKitValues, QStringLiteral("kit list"));
    if (table_ && table_->Used() && !text(*table_, "KIT").isEmpty()) {
        CODE.clear();
        QUANTITY = QStringLiteral("1");
    }
}

// Searches the very table that stands on the kit, so record and order are noted first and put back
// whether or not the code is found. `unitCost` and `description` are set only on success.
bool KitComponentList::lookUp(const QString &code, double &unitCost, QString &description)
{
    const quint32 record = table_->RecNo();
    const int order = table_->OrderNumber();
    // Notification is held back during the search, so that windows attached to the table do not
    // follow it to the component's record and back.
    table_->SuspendNotification();
    table_->SetOrder(kCodeOrder);
    table_->Seek(paddedCode(code));
    const bool found = table_->Found();
    if (found) {
        // LASTCOST counts first; AVGCOST stands in when it is zero.
        unitCost = number(*table_, "LASTCOST");
        if (unitCost == 0)
            unitCost = number(*table_, "AVGCOST");
        description = text(*table_, "PROD").trimmed();
    }
    table_->SetOrder(order);
    table_->GoTo(record);
    table_->ResetNotification();
    return found;
}

// Adds the component in CODE and QUANTITY and raises the kit's cost by quantity times unit cost.
// With a field left blank it hands over to FINDBUTTON, which calls back here once an item is
// chosen; the outer call still returns false, because it added nothing itself.
bool KitComponentList::ADDBUTTON()
{
    // Without the item table there is no kit to add to: the find says so.
    if (CODE.trimmed().isEmpty() || QUANTITY.trimmed().isEmpty() || !table_ || !table_->Used()) {
        FINDBUTTON();
        return false;
    }
    // Upper case is needed for the search, as the order used is keyed on UPPER(PLU).
    const QString code = CODE.trimmed().toUpper();
    // A kit may not contain itself. Both codes are trimmed and upper-cased, so neither padding nor
    // case hides a match.
    if (code == text(*table_, "PLU").trimmed().toUpper()) {
        MSG_STOP(QStringLiteral("Sorry - stock code ") + code +
                     QStringLiteral(" the is same as the stock code for this kit."),
                 QStringLiteral("INVALID CODE"));
        CODE.clear();
        QUANTITY = QStringLiteral("1");
        return false;
    }
    BusyPointer busy;
    const double quantity = NUMERIC(QUANTITY);
    // A quantity of zero or less is dropped without a message, and the fields keep what was typed.
    if (quantity <= 0)
        return false;
    double unitCost = 0;
    QString description;
    if (!lookUp(code, unitCost, description)) {
        busy.done();
        MSG_STOP(QStringLiteral("Sorry - stock code ") + code +
                     QStringLiteral(" was not found. Please check the code and try again."),
                 QStringLiteral("NOT FOUND"));
        return false;
    }
    rows_.append({memoCell(code), memoCell(description), kitQuantityText(quantity)});
    CODE.clear();
    QUANTITY = QStringLiteral("1");
    // An addition of 1.50 units at 4.00 passes 6.00 as the change in cost.
    SAVEBUTTON(quantity * unitCost);
    return true;
}

// Takes out one row and lowers the kit's cost to match. When the component's code is no longer
// found there is no cost to work with, so the change is 0 and only the list is saved.
bool KitComponentList::DELETEBUTTON(int row)
{
    if (row < 0 || row >= rows_.size())
        return false;
    BusyPointer busy;
    const QStringList removed = rows_.takeAt(row);
    double unitCost = 0;
    QString description;
    // The row's whole quantity, fraction and all, as its addition counted
    // it: a component of 1.50 units takes back the cost it added, so the
    // kit's cost never drifts with each add and remove.
    const double change =
        lookUp(removed.at(0), unitCost, description) ? -NUMERIC(removed.at(2)) * unitCost : 0;
    SAVEBUTTON(change);
    return true;
}

void KitComponentList::FINDBUTTON()
{
    DialogText.clear();
    DialogNumber = 0;
    if (!table_ || !table_->Used()) {
        MSG(QStringLiteral("Inventory data not available. Close some windows and try again."),
            QStringLiteral("Can't Open Data Server"));
    } else if (controls::windowAvailable(QStringLiteral("INVENTORYFIND"), QStringLiteral("Find"))) {
        controls::openWindow(QStringLiteral("INVENTORYFIND"), owner_, TableWindowArgs{table_});
        // The choice is copied and the globals are cleared before ADDBUTTON runs, so that no old
        // answer is left for a window opened from there.
        const QString chosen = DialogText.trimmed().toUpper();
        DialogText.clear();
        DialogNumber = 0;
        if (!chosen.isEmpty()) {
            if (chosen == text(*table_, "PLU").trimmed().toUpper()) {
                MSG_STOP(QStringLiteral("Sorry - you cannot select the same item you are currently "
                                        "working on. "),
                         QStringLiteral("NOT THAT ONE!"));
            } else {
                CODE = chosen;
                ADDBUTTON();
            }
        }
    }
    DialogText.clear();
    DialogNumber = 0;
}

// Writes the list and, with it, the change in cost. Nothing is written when the lock fails.
bool KitComponentList::SAVEBUTTON(double costChange)
{
    if (!RECLOCK(owner_, *table_, 5))
        return false;
    table_->FieldPut(QStringLiteral("KIT"), writeKitMemo(rows_, malformed_));
    if (costChange != 0) {
        // The old cost is read under the lock, and the sum goes into both cost fields: a LASTCOST
        // of 10.00 with a change of 6.00 sets LASTCOST and AVGCOST to 16.00, whatever AVGCOST was
        // before.
        const double cost = number(*table_, "LASTCOST") + costChange;
        table_->FieldPut(QStringLiteral("LASTCOST"), cost);
        table_->FieldPut(QStringLiteral("AVGCOST"), cost);
    }
    if (text(*table_, "ITEMTYPE").trimmed() != QLatin1String("KIT"))
        table_->FieldPut(QStringLiteral("ITEMTYPE"), QStringLiteral("KIT"));
    table_->Commit();
    table_->Unlock();
    return true;
}

// --- suppliers --------------------------------------------------------------

void ItemSupplierList::FILLLIST()
{
    fillFrom("SUPLIST", kSupplierValues, QStringLiteral("supplier list"));
}

// The empty entry in the arguments opens the dialog in its add mode. An empty DialogText
// afterwards means Cancel, and then nothing is saved.
void ItemSupplierList::ADDBUTTON()
{
    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("GETSUPPLIER"), QStringLiteral("Supplier")))
        controls::openWindow(QStringLiteral("GETSUPPLIER"), owner_, SupplierEntryArgs{table_, {}});
    if (!DialogText.isEmpty()) {
        const QStringList values = answerValues();
        // An answer with the wrong number of values, such as the "," of a blank name, adds no row;
        // the save that follows writes the list as it was.
        if (values.size() == kSupplierValues)
            rows_.append(values);
        SAVEBUTTON();
    }
    DialogText.clear();
}

void ItemSupplierList::EDITBUTTON(int row)
{
    if (row < 0 || row >= rows_.size()) {
        MSG(QStringLiteral("No supplier has been selected from the list."),
            QStringLiteral("NOTHING TO EDIT"));
        return;
    }
    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("GETSUPPLIER"), QStringLiteral("Supplier")))
        controls::openWindow(QStringLiteral("GETSUPPLIER"), owner_,
                             SupplierEntryArgs{table_, rows_.at(row)});
    // The row is replaced in place, so an edited supplier keeps its rank in the list.
    if (!DialogText.isEmpty()) {
        const QStringList values = answerValues();
        if (values.size() == kSupplierValues)
            rows_[row] = values;
        SAVEBUTTON();
    }
    DialogText.clear();
}

bool ItemSupplierList::DELETEBUTTON(int row)
{
    if (row < 0 || row >= rows_.size())
        return false;
    rows_.removeAt(row);
    return SAVEBUTTON();
}

// Moves a supplier one place up. Rank has a meaning here: the save copies the first row's name
// into SUPPLIER, so promoting row 1 also changes the item's preferred supplier. Row 0 has nowhere
// to go and is refused.
bool ItemSupplierList::PROMOTEBUTTON(int row)
{
    if (row < 1 || row >= rows_.size())
        return false;
    rows_.swapItemsAt(row, row - 1);
    return SAVEBUTTON();
}

bool ItemSupplierList::DEMOTEBUTTON(int row)
{
    // The last row has no neighbour below and is refused; demoting row 0 makes the second supplier
    // the preferred one.
    if (row < 0 || row + 1 >= rows_.size())
        return false;
    rows_.swapItemsAt(row, row + 1);
    return SAVEBUTTON();
}

bool ItemSupplierList::SAVEBUTTON()
{
    // An empty list gives an empty name, and SUPPLIER then keeps its former value instead of being
    // blanked.
    const QString preferred = rows_.isEmpty() ? QString() : rows_.first().at(0).trimmed();
    if (!RECLOCK(owner_, *table_, 5))
        return false;
    table_->FieldPut(QStringLiteral("SUPLIST"), writeSupplierListMemo(rows_, malformed_));
    if (!preferred.isEmpty())
        table_->FieldPut(QStringLiteral("SUPPLIER"), preferred.left(30));
    table_->Commit();
    table_->Unlock();
    return true;
}

// --- serial numbers ---------------------------------------------------------

void SerialNumberList::FILLLIST()
{
    fillFrom("SERNO", kSerialValues, QStringLiteral("serial number list"));
    // The memo is also kept exactly as it was read. SAVEBUTTON needs it as the common starting
    // point, to tell the changes made here from those made elsewhere in the meantime.
    read_ = table_ && table_->Used() ? text(*table_, "SERNO") : QString();
}

// Adds `by` to ONHAND under a lock of its own. With `whileInStock` the change is made only if
// stock is still above zero: at 0 a removal leaves 0 and does not go to -1.
void SerialNumberList::changeOnHand(double by, bool whileInStock)
{
    if (!RECLOCK(owner_, *table_, 10))
        return;
    // Decided on the stock as the lock reads it: a unit a register sold
    // while the question was open is not taken off a second time.
    const double onHand = number(*table_, "ONHAND");
    if (!whileInStock || onHand > 0)
        table_->FieldPut(QStringLiteral("ONHAND"), onHand + by);
    table_->Commit();
    table_->Unlock();
}

void SerialNumberList::ADDSERIALNOBUTTON()
{
    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("GETSERIALNO"), QStringLiteral("Serial Number")))
        controls::openWindow(QStringLiteral("GETSERIALNO"), owner_,
                             SerialEntryArgs{service<Clock>().today(), {}});
    if (!DialogText.isEmpty()) {
        const QStringList values = answerValues();
        if (values.size() == kSerialValues)
            rows_.append(values);
        // The count and the list are saved one after the other, as each of the two methods takes
        // and releases the record lock itself.
        changeOnHand(1);
        SAVEBUTTON();
    }
    DialogText.clear();
}

void SerialNumberList::EDITBUTTON(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("GETSERIALNO"), QStringLiteral("Serial Number")))
        controls::openWindow(QStringLiteral("GETSERIALNO"), owner_,
                             SerialEntryArgs{QDate(), rows_.at(row).join(u',')});
    if (!DialogText.isEmpty()) {
        const QStringList values = answerValues();
        if (values.size() == kSerialValues)
            rows_[row] = values;
        SAVEBUTTON();
    }
    // DialogText must still hold the answer here, which is why it is cleared only at the end. The
    // question follows whenever the accepted entry reads IN STOCK, even if it did so before the
    // edit, so the user decides whether the count rises. After a Cancel the text is empty and
    // nothing is asked.
    if (DialogText.toUpper().contains(QLatin1String(kInStock)) &&
        MSG_YN(QStringLiteral("The inventory shows ") +
                   QString::number(number(*table_, "ONHAND"), 'f', 2) +
                   QStringLiteral(" in stock. Do you want to add one more to the stock count?"),
               QStringLiteral("OPTION")))
        changeOnHand(1);
    DialogText.clear();
}

// Removes the unit from the list, then asks about the stock count separately: answering no keeps
// ONHAND but still saves the shorter list.
bool SerialNumberList::DELSERIALNOBUTTON(int row)
{
    if (row < 0 || row >= rows_.size())
        return false;
    rows_.removeAt(row);
    // This reading only serves the question; changeOnHand reads the stock again under its lock.
    const double onHand = number(*table_, "ONHAND");
    if (onHand > 0 &&
        MSG_YN(QStringLiteral("The inventory shows ") + QString::number(onHand, 'f', 2) +
                   QStringLiteral(" in stock. Do you want to subtract one from the stock count?"),
               QStringLiteral("OPTION")))
        changeOnHand(-1, true);
    return SAVEBUTTON();
}

// Combines three states: the rows as edited, the memo as last read and the memo as stored now.
// rows_ takes the merged result, so the list may show changes made elsewhere after a save.
bool SerialNumberList::SAVEBUTTON()
{
    if (!RECLOCK(owner_, *table_, 5))
        return false;
    // Under the lock the record is the stored one: units a register sold
    // since the list was read keep their sale.
    rows_ = mergeSerialNumbers(rows_, read_, text(*table_, "SERNO"));
    const QString memo = writeSerialNumberMemo(rows_, malformed_);
    table_->FieldPut(QStringLiteral("SERNO"), memo);
    table_->Commit();
    table_->Unlock();
    // The text just written becomes the starting point of the next save. After a failed lock read_
    // stays as it was, so the edits are still seen as changes next time.
    read_ = memo;
    return true;
}

// Builds the report as text without printing it. The units come from the caller, so they may
// differ from the record's memo; the quantity at the foot is counted from these units and not
// taken from ONHAND.
QString serialNumberReport(const DBSERVER &item, const QList<QStringList> &units,
                           const QString &today)
{
    QStringList lines;
    lines << QStringLiteral("SERIAL NUMBER REPORT ON ") + today + QStringLiteral(" AT LOCATION ") +
                 LocationCode;
    lines << QStringLiteral("ITEM: ") + text(item, "PLU").trimmed() + u' ' +
                 text(item, "PROD").trimmed() + u' ' + text(item, "BSIZE").trimmed();
    lines << QString(60, u'-');
    lines << QStringLiteral("SERIAL NO.                    DATE SOLD    DATE RECEIVED");
    lines << QString(60, u'-');
    // value() gives an empty text for a missing cell, so a short row prints blanks. The columns
    // are padded but not cut: a serial number over 30 characters pushes the dates to the right.
    for (const QStringList &unit : units)
        lines << unit.value(0).leftJustified(30) + u' ' + unit.value(1).leftJustified(12) + u' ' +
                     unit.value(2).leftJustified(12);
    lines << QString();
    lines << QStringLiteral("QTY IN STOCK: ") + QString::number(serialUnitsInStock(units));
    return lines.join(kCrLf);
}

void SerialNumberList::PRINTBUTTON()
{
    // The test looks at the stored memo, while the report lists the rows in memory.
    if (text(*table_, "SERNO").isEmpty())
        return;
    PRINTSTRING(owner_, serialNumberReport(*table_, rows_, dateToText(service<Clock>().today())));
}
