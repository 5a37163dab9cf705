/*
 * Builds a new purchase order file from the inventory and runs the dialog that asks how.
 * BUTTONCLICK keeps the radio buttons consistent, choice() turns them into a GeneratorChoice, and
 * CREATEBUTTON carries that through naming, replacing, creating and locking the file before
 * writeGeneratedOrder fills it. The result goes back through the global DialogText, which is set
 * only after the new file has been made and locked. While the file is being chosen the process
 * stands in the PO folder, so each way out after that calls SETDRIVE.
 */
#include "purchasing/pocreate.h"
#include "platform/paths.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/filechooser.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "purchasing/porules.h"
#include "purchasing/powin.h"
#include "tables/counters.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>

namespace
{

bool fileExists(const QString &path)
{
    return !platform::findFile(path).isEmpty();
}

const char *const kItemButtons[] = {"SUPPLIERBUTTON", "MARKEDITEMSBUTTON", "BACKORDERBUTTON",
                                    "ALLITEMSBUTTON"};
const char *const kRuleButtons[] = {"BLANKORDERBUTTON", "ONEWEEKBUTTON", "TWOWEEKBUTTON",
                                    "ROPBUTTON", "MONTHLYBUTTON"};
const char *const kSupplierButtons[] = {"PRIMARYSUPPLIERBUTTON", "LOWESTCOSTBUTTON"};

// Taking the array by reference lets the compiler supply N, so a button added to a group needs no
// count kept beside it. The match is exact, capitals included.
template <size_t N> bool inGroup(const char *const (&group)[N], const QString &name)
{
    for (const char *button : group)
        if (name == QLatin1String(button))
            return true;
    return false;
}

// An order is told by its field 1 being ORDQTY, not by its name or folder. A file that does not
// open as a table counts as no order, so CREATEBUTTON refuses to erase it.
bool isOrderFile(const QString &path)
{
    DBSERVER table(path, true, true);
    const bool order = table.Used() && table.FieldName(1) == QLatin1String("ORDQTY");
    table.Close();
    return order;
}

} // namespace

int writeGeneratedOrder(QWidget *owner, INVENTORYSERVER &item, DBSERVER &order,
                        const GeneratorChoice &choice)
{
    item.ClearFilter();
    // Noted before the walk moves the record pointer, so that the record can be found again at the
    // end.
    const quint32 noted = item.RecNo();
    if (choice.items == GeneratorChoice::BackOrders)
        item.SetFilter(QStringLiteral("BACKORD > 0"));
    else if (choice.items == GeneratorChoice::Flagged)
        item.SetFilter(QStringLiteral("PRTFLAG"));
    // Back orders bring their own rule: whatever quantity button is checked, the customers'
    // back-ordered count is used.
    const GeneratorChoice::Rule rule =
        choice.items == GeneratorChoice::BackOrders ? GeneratorChoice::BackOrder : choice.rule;
    const QDate today = service<Clock>().today();
    const int endWeek = averageEndWeek(today);
    int written = 0;
    for (item.GoTop(); !item.EOF_(); item.Skip(1)) {
        const QString supplier = item.SUPPLIER();
        // Both sides are compared trimmed and in capitals; choice.supplier was already put in that
        // form by choice(), and any other caller must do the same.
        if (choice.items == GeneratorChoice::ThisSupplier &&
            supplier.trimmed().toUpper() != choice.supplier)
            continue;
        const QString prod = item.PROD();
        STATBAR(QStringLiteral("Checking ") + properCase(prod));
        const double onHand = item.ONHAND();
        const double baseStock = item.BASTOCK();
        const double onOrder = item.ONORDER();
        double quantity = 0;
        switch (rule) {
        case GeneratorChoice::Blank:
            break;
        case GeneratorChoice::OneWeek:
        case GeneratorChoice::TwoWeeks: {
            QString weekly = item.WEEKLY();
            // An item without weekly figures is given a zeroed text in the inventory itself, so
            // this walk can write to the table it reads. When the lock is not had, the item is
            // still ordered, using the text read before.
            if (weekly.trimmed().isEmpty() && RECLOCK(owner, item, 15)) {
                // Read again under the lock: a sale at another station may
                // have given the item its weeks meanwhile, and they count.
                weekly = item.WEEKLY();
                // Tested a second time because only the text read under the lock shows whether the
                // field is still blank; without this, fresh sales would be overwritten with zeros.
                if (weekly.trimmed().isEmpty())
                    item.WEEKLY(zeroWeeklyText());
                item.Commit();
                item.Unlock(item.RecNo());
                item.Skip(0);
            }
            const double average = weeklyAverage(weekly, endWeek);
            quantity = weekRuleQuantity(onHand, baseStock, average);
            // The whole one-week quantity is doubled, and before rounding: 2.4 goes on as 4.8, not
            // as a rounded 2 taken twice.
            if (rule == GeneratorChoice::TwoWeeks)
                quantity *= 2;
            break;
        }
        case GeneratorChoice::Monthly:
            // Unlike the week rules, goods already on order count as stock here: 4 on hand and 6
            // on order are passed as 10.
            quantity = monthRuleQuantity(onHand + onOrder, baseStock,
                                         lastYearMonth(item.LASTYR(), choice.month));
            break;
        case GeneratorChoice::ReorderPoint:
            quantity = reorderRuleQuantity(onHand, item.ROP(), item.ROQ(), baseStock, onOrder);
            // An item that needs nothing gets no line under this rule, whereas the blank, week and
            // month rules write a line even for 0. The continue belongs to the item loop; a break
            // would only leave the switch and write the line.
            if (quantity == 0)
                continue;
            break;
        case GeneratorChoice::BackOrder:
            quantity = item.BACKORD();
            if (quantity == 0)
                continue;
            break;
        }
        // Fixed here once, so that the quantity ordered, the quantity received and the cost start
        // from the same whole number.
        const double rounded = rule == GeneratorChoice::Blank ? 0 : roundWhole(quantity);
        const double lastCost = item.LASTCOST();

        DBSERVER::FieldValues values = {
            {QStringLiteral("ORDQTY"), rounded},
            {QStringLiteral("RECVD"), rounded},
            {QStringLiteral("ORDERCOST"), rounded * lastCost},
            {QStringLiteral("LASTCOST"), lastCost},
            {QStringLiteral("PROD"), prod},
            {QStringLiteral("PLU"), item.PLU()},
            {QStringLiteral("BSIZE"), item.BSIZE()},
            {QStringLiteral("PKG"), item.PKG()},
            {QStringLiteral("BASTOCK"), baseStock},
            {QStringLiteral("ONHAND"), onHand},
            {QStringLiteral("ONORDER"), onOrder},
            {QStringLiteral("LASTSHIP"), item.LASTSHIP()},
            {QStringLiteral("DEPT"), item.DEPT()},
            {QStringLiteral("ROP"), item.ROP()},
            {QStringLiteral("ROQ"), item.ROQ()},
            {QStringLiteral("SUPPLIER"), supplier.trimmed().isEmpty()
                                             ? QStringLiteral("UNKNOWN SUPPLIER")
                                             : supplier.toUpper()},
            {QStringLiteral("ORMON"), choice.monthText},
            {QStringLiteral("PRTFLAG"), true},
        };
        // The supplier's number is what follows the first "#", at most 9 characters: "ACME #12345"
        // gives "12345". Without a "#" the field is not set at all.
        if (const qsizetype hash = supplier.indexOf(QLatin1Char('#')); hash >= 0)
            values.append({QStringLiteral("SUPPLIERID"), supplier.mid(hash + 1, 9).trimmed()});
        const QString suppliers = item.SUPLIST();
        if (!suppliers.isEmpty()) {
            // The item's own list of suppliers, when it yields one, overrides the plain supplier
            // fields set above; otherwise those stand.
            const SupplierChoice chosen = chooseSupplier(suppliers, choice.lowestCost, false);
            if (chosen.found) {
                // Replaces a field already in the list or appends a new one, so that a name does
                // not occur twice with two values in the record handed to ADDREC.
                auto put = [&values](const QString &name, const QVariant &value) {
                    for (auto &pair : values)
                        if (pair.first == name) {
                            pair.second = value;
                            return;
                        }
                    values.append({name, value});
                };
                // A supplier's minimum only ever raises the order: 5 wanted with a minimum of 12
                // orders 12, while 20 wanted stays 20.
                if (chosen.minimum > rounded)
                    put(QStringLiteral("ORDQTY"), chosen.minimum);
                put(QStringLiteral("SUPLIST"), suppliers);
                // When ordering from one supplier, the lines keep the name they were picked by,
                // even if the list puts another first.
                if (choice.items != GeneratorChoice::ThisSupplier)
                    put(QStringLiteral("SUPPLIER"), chosen.name);
                put(QStringLiteral("LASTCOST"), chosen.cost);
                if (!chosen.reorderNumber.isEmpty())
                    put(QStringLiteral("REORDERNO"), chosen.reorderNumber);
            }
        }
        // The variants are copied so that the order's Matrix page has rows to show; ITEMTYPE need
        // only contain the word, in any case.
        if (item.ITEMTYPE().toUpper().contains(QLatin1String("MATRIX")))
            if (const QString matrix = item.MATRIX(); !matrix.isEmpty())
                values.append({QStringLiteral("MATRIX"), matrix});
        // A line that cannot be added is left out of the count and the walk goes on, so the result
        // may be lower than the number of items taken.
        if (!ADDREC(owner, order, values, 10))
            continue;
        STATBAR(QStringLiteral("Writing ") + properCase(prod));
        order.Commit();
        order.Unlock(order.RecNo());
        ++written;
    }
    // The filter must go first: the noted record may lie outside it.
    item.ClearFilter();
    if (noted != 0)
        item.GoTo(noted);
    item.Unlock();
    return written;
}

// The owner is kept because CREATEBUTTON asks it, if it is a POWIN, for the order it has open. The
// controls have to be built before they can be looked up by name, and POSTINIT comes last since it
// sets them all.
POCREATE::POCREATE(QWidget *owner, DBSERVER *) : QDialog(owner), owner_(owner)
{
    setObjectName(QStringLiteral("POCREATE"));
    controls::buildDialog(QStringLiteral("POCREATE"), this, this);
    keepTitleAndCloseBoxOnly(this);
    setWindowTitle(QStringLiteral("Create A Purchase Order"));
    suppliers_ = controls::namedControl<QComboBox>(this, "SUPPLIERLISTBOX");
    months_ = controls::namedControl<QComboBox>(this, "LISTOFMONTHS");
    auto connectGroup = [this](const auto &group) {
        for (const char *name : group) {
            QRadioButton *button = radio(name);
            // Qt treats radio buttons under one parent as a single exclusive group, which would
            // let a click on a rule clear the chosen items. That is switched off, and BUTTONCLICK
            // keeps each of the three groups to one button instead.
            button->setAutoExclusive(false);
            const QString id = QString::fromLatin1(name);
            connect(button, &QRadioButton::clicked, this, [this, id] { BUTTONCLICK(id); });
        }
    };
    connectGroup(kItemButtons);
    connectGroup(kRuleButtons);
    connectGroup(kSupplierButtons);
    POSTINIT();
}

QRadioButton *POCREATE::radio(const char *name) const
{
    return controls::namedControl<QRadioButton>(const_cast<POCREATE *>(this), name);
}

// Sets the opening state: one supplier, blank quantities, preferred supplier. setChecked does not
// emit clicked, so BUTTONCLICK does not run here and the enabled states that go with these choices
// must be set by hand.
void POCREATE::POSTINIT()
{
    BusyPointer busy;
    radio("SUPPLIERBUTTON")->setChecked(true);
    radio("BLANKORDERBUTTON")->setChecked(true);
    radio("PRIMARYSUPPLIERBUTTON")->setChecked(true);
    radio("LOWESTCOSTBUTTON")->setEnabled(false);
    suppliers_->clear();
    suppliers_->addItems(SupplierList);
    suppliers_->setCurrentIndex(SupplierList.isEmpty() ? -1 : 0);
    months_->clear();
    months_->addItems(MonthNames);
    // Proposes the month 30 days ahead: 15 January leads to 14 February, month 2, index 1. From 31
    // January it is already March.
    const int month = service<Clock>().today().addDays(30).month();
    months_->setCurrentIndex(month - 1);
    months_->setEnabled(false);
}

// Applies one click: first the clicked group is reduced to that button, then the controls
// depending on it are enabled or disabled.
void POCREATE::BUTTONCLICK(const QString &button)
{
    // Sets the clicked button as well as clearing the others, because without Qt's exclusivity a
    // click on a checked button unchecks it and the group would be left empty.
    auto checkOnly = [this, &button](const auto &group) {
        for (const char *name : group)
            radio(name)->setChecked(button == QLatin1String(name));
    };
    if (inGroup(kItemButtons, button)) {
        checkOnly(kItemButtons);
        if (button == QLatin1String("SUPPLIERBUTTON")) {
            // The cheapest supplier makes no sense once one supplier is named, so the choice falls
            // back to the preferred one.
            radio("PRIMARYSUPPLIERBUTTON")->setChecked(true);
            radio("LOWESTCOSTBUTTON")->setChecked(false);
            radio("LOWESTCOSTBUTTON")->setEnabled(false);
            suppliers_->setEnabled(true);
        } else {
            radio("LOWESTCOSTBUTTON")->setEnabled(true);
        }
    } else if (inGroup(kRuleButtons, button)) {
        checkOnly(kRuleButtons);
        if (button == QLatin1String("MONTHLYBUTTON"))
            months_->setEnabled(true);
    } else if (inGroup(kSupplierButtons, button)) {
        checkOnly(kSupplierButtons);
    }
    // Run after every click, whatever its group, so that a list is never left enabled when the
    // button it belongs to is off.
    if (!radio("SUPPLIERBUTTON")->isChecked())
        suppliers_->setEnabled(false);
    if (!radio("MONTHLYBUTTON")->isChecked())
        months_->setEnabled(false);
}

// Reads the controls into a plain value, so that the generator knows nothing of the dialog.
// Flagged and Blank are the fallbacks of their groups, and the BackOrder rule is not set here:
// writeGeneratedOrder derives it from the items.
GeneratorChoice POCREATE::choice() const
{
    GeneratorChoice c;
    if (radio("SUPPLIERBUTTON")->isChecked())
        c.items = GeneratorChoice::ThisSupplier;
    else if (radio("BACKORDERBUTTON")->isChecked())
        c.items = GeneratorChoice::BackOrders;
    else if (radio("ALLITEMSBUTTON")->isChecked())
        c.items = GeneratorChoice::AllItems;
    else
        c.items = GeneratorChoice::Flagged;
    if (radio("ONEWEEKBUTTON")->isChecked())
        c.rule = GeneratorChoice::OneWeek;
    else if (radio("TWOWEEKBUTTON")->isChecked())
        c.rule = GeneratorChoice::TwoWeeks;
    else if (radio("MONTHLYBUTTON")->isChecked())
        c.rule = GeneratorChoice::Monthly;
    else if (radio("ROPBUTTON")->isChecked())
        c.rule = GeneratorChoice::ReorderPoint;
    else
        c.rule = GeneratorChoice::Blank;
    c.lowestCost = radio("LOWESTCOSTBUTTON")->isChecked();
    c.supplier = suppliers_->currentText().trimmed().toUpper();
    c.monthText = months_->currentText();
    // indexOf counts from 0 and gives -1 for an unknown text, so the third month becomes 3 and a
    // month not in the list becomes 0, which CREATEBUTTON turns away.
    c.month = int(MonthNames.indexOf(c.monthText)) + 1;
    return c;
}

void POCREATE::CREATEBUTTON()
{
    const GeneratorChoice c = choice();
    // A month typed that is not one of the list has no sales figures to
    // order from, and no name for the order's month.
    if (c.month == 0) {
        MSG(QStringLiteral("Please choose a month from the list."),
            QStringLiteral("ORDERING FOR MONTH"));
        return;
    }
    // The next number whose file is not there yet: a file already under a
    // number is never offered for replacing.
    QString proposed;
    // Each try draws another number from the counter. An empty answer ends the command, and after
    // 100 numbers that are all taken it gives up without a message.
    for (int tries = 0; tries < 100 && proposed.isEmpty(); ++tries) {
        const QString next = GETNEXTPO(this);
        if (next.isEmpty())
            return;
        // Only the file name is put in capitals: the folder is named as
        // the data folder spells it.
        const QString path = DataFolder + QStringLiteral("PO/") + next.toUpper();
        if (!fileExists(path))
            proposed = path;
    }
    if (proposed.isEmpty())
        return;
    QDir().mkpath(DataFolder + QStringLiteral("PO"));
    // The current folder belongs to the whole process, so from here on no return may skip
    // SETDRIVE.
    QDir::setCurrent(DataFolder + QStringLiteral("PO"));
    const QString name = chooseFileToSave(this, QStringLiteral("NAME OF PO FILE..."), proposed);
    if (name.isEmpty()) {
        SETDRIVE();
        return;
    }
    // Closes the dialog as accepted, also after a wrong ending or a failed lock. Callers therefore
    // have to look at DialogText to learn whether an order was made. The other failures return
    // without it and leave the dialog open for another attempt.
    auto finish = [this] {
        STATBAR(QStringLiteral("Done "));
        SETDRIVE();
        accept();
    };
    // The last three characters are compared with the location code in any case, and a name of
    // three characters or fewer has nothing before its ending.
    if (name.size() <= 3 || name.right(3).toUpper() != LocationCode.toUpper()) {
        MSG(QStringLiteral("Cannot create ") + name + QStringLiteral(" - name must end in .") +
                LocationCode,
            QStringLiteral("FILE ERROR"));
        finish();
        return;
    }
    if (fileExists(name)) {
        auto *window = qobject_cast<POWIN *>(owner_);
        DBSERVER *open = window ? window->OPO() : nullptr;
        // Absolute paths are compared, since the same file may be given once relative to the
        // current folder and once in full.
        const bool windowsOrder =
            open && open->Used() &&
            QFileInfo(open->FileSpec()).absoluteFilePath() == QFileInfo(name).absoluteFilePath();
        // The file chooser has asked before a file is replaced. A file of
        // that name that is not an order (a user's own file) is still never
        // erased: it is not the generator's to throw away.
        if (!windowsOrder && !isOrderFile(name)) {
            MSG(QStringLiteral("Cannot erase old order file ") + name + QStringLiteral("."),
                QStringLiteral("FILE ERROR"));
            SETDRIVE();
            return;
        }
        // The window's own order is closed before it is replaced.
        if (windowsOrder)
            open->Close();
        if (!QFile::remove(name)) {
            MSG(QStringLiteral("Cannot erase old order file ") + name + QStringLiteral("."),
                QStringLiteral("FILE ERROR"));
            SETDRIVE();
            return;
        }
    }
    MKDBF(QStringLiteral("ORDER"), name);
    // Success is judged by the file being there, as the return of MKDBF is not looked at.
    if (!fileExists(name)) {
        SETDRIVE();
        return;
    }
    BusyPointer busy;
    DBSERVER order(name, false, false);
    // Used() is tested first, so that no lock is tried on a table that did not open.
    if (!order.Used() || !FILELOCK(this, order, 5)) {
        busy.done();
        MSG(QStringLiteral("Cannot lock ") + name + QStringLiteral(" for exclusive use."),
            QStringLiteral("FILE ERROR"));
        order.Close();
        finish();
        return;
    }
    // Emptied only once the lock is held; writeGeneratedOrder appends and relies on finding no
    // lines.
    order.Zap();
    INVENTORYSERVER inventory(ActiveInventoryFile, true, false);
    if (inventory.Used())
        writeGeneratedOrder(this, inventory, order, c);
    inventory.Close();
    DialogText = name;
    // The busy pointer ends before the message, so that the user is not asked to answer under it.
    busy.done();
    MSG(QStringLiteral("Purchase order ") + name + QStringLiteral(" has been created."),
        QStringLiteral("PO CREATED"));
    order.Close();
    finish();
}

void POCREATE::CANCELBUTTON()
{
    reject();
}

void POCREATE::HB_POCREATE()
{
    TVHELP(this, QStringLiteral("Purchase Orders Create"));
}
