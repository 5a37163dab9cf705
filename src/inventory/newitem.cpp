// The new-item dialog and its save (see newitem.h).
#include "inventory/newitem.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/prices.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/catalogue.h"
#include "tables/codes.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/saleline.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace
{

constexpr int kCodeOrder = 2; // UPPER(PLU)
const QChar kCr(13);

// The edits that go blank between items; those with a starting value are set in resetEntries.
// Department, category, supplier and the tax boxes are left out, so they carry over from one saved
// item to the next.
const char *const kResetEdits[] = {
    "SLEPLU",    "SLEPROD",   "SLEBINLOC", "SLESIZE", "SLELEVEL2", "SLELEVEL3",    "SLELEVEL4",
    "SLEBREAK1", "SLEBREAK2", "SLEBREAK3", "SLEROP",  "SLEROQ",    "SLEBASESTOCK", "SLEREORDERNO"};

// The names of a list file's field: each non-empty value once, upper-cased,
// in file order, as stored; "EMPTY" when there is none.
QStringList listFileNames(StoreTable table, const char *field)
{
    QStringList names;
    DBSERVER file(tablePath(table), true, true);
    // A file that does not open is treated like an empty one and ends in the "EMPTY" entry.
    if (file.Used()) {
        for (file.GoTop(); !file.EOF_(); file.Skip()) {
            const QString name = file.FieldGet(QLatin1String(field)).toString().toUpper();
            // Upper-casing comes before this test, so "Beer" and "BEER" in the file give one
            // entry.
            if (!name.trimmed().isEmpty() && !names.contains(name))
                names.append(name);
        }
    }
    if (names.isEmpty())
        names.append(QStringLiteral("EMPTY"));
    return names;
}

void fillBox(QComboBox *box, QStringList names)
{
    // Clearing the box would lose the text shown in it, so that is put back at the end. The names
    // arrive as a copy, which leaves the caller's list in file order after the sort.
    const QString shown = box->currentText();
    names.sort();
    box->clear();
    box->addItems(names);
    box->setCurrentText(shown);
}

} // namespace

NEWITEMENTRY::NEWITEMENTRY(QWidget *owner, DBSERVER *table, const QVariantList &initial)
    : QDialog(owner), table_(table)
{
    setObjectName(QStringLiteral("NEWITEMENTRY"));
    setModal(true);
    controls::buildDialog(QStringLiteral("NEWITEMENTRY"), this, this);
    // A caption bar without a close box: the dialog is left through Exit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    struct Help {
        const char *button;
        const char *topic;
    };
    for (const Help &help : {Help{"HB_NEWITEM", "Inventory New Item"},
                             Help{"HB_PRICELEVELS", "Inventory Price Levels"},
                             Help{"HB_PRICEBREAK", "Inventory Price Breaks"}}) {
        if (auto *button = findChild<QPushButton *>(QLatin1String(help.button))) {
            // Drops whatever was connected to the button's signals while the dialog was built, so
            // that a click does nothing but open the help topic.
            button->disconnect();
            button->setFlat(true);
            const QString topic = QString::fromLatin1(help.topic);
            connect(button, &QPushButton::clicked, this, [this, topic] { TVHELP(this, topic); });
        }
    }
    // The boxes are filled before POSTINIT, which selects "STANDARD" among the types and then
    // blanks the other three.
    box("CBITEMTYPE")->addItems(GETITEMTYPELIST());
    fillBox(box("CBDEPT"), GETDEPARTMENTLIST());
    fillBox(box("CBCATEGORY"), GETCATEGORYLIST());
    fillBox(box("CBSUPPLIER"), GETSUPPLIERLIST());
    POSTINIT(initial);
}

QLineEdit *NEWITEMENTRY::edit(const char *name) const
{
    return controls::namedControl<QLineEdit>(const_cast<NEWITEMENTRY *>(this), name);
}

QComboBox *NEWITEMENTRY::box(const char *name) const
{
    return controls::namedControl<QComboBox>(const_cast<NEWITEMENTRY *>(this), name);
}

QCheckBox *NEWITEMENTRY::check(const char *name) const
{
    return controls::namedControl<QCheckBox>(const_cast<NEWITEMENTRY *>(this), name);
}

QStringList NEWITEMENTRY::GETITEMTYPELIST() const
{
    // The chosen text is stored in ITEMTYPE as it stands, so rewording an entry here changes what
    // new records contain.
    return {QStringLiteral("STANDARD"), QStringLiteral("MATRIX"),    QStringLiteral("SERIALIZED"),
            QStringLiteral("KIT"),      QStringLiteral("NON STOCK"), QStringLiteral("RENTAL"),
            QStringLiteral("SERVICE"),  QStringLiteral("GIFT CARD"), QStringLiteral("SHIPPING"),
            QStringLiteral("ADMISSION")};
}

QStringList NEWITEMENTRY::GETDEPARTMENTLIST()
{
    // The list is kept as a member because SAVEBUTTON passes it to addToList, which decides by it
    // whether a department is new.
    ADEPTLIST = listFileNames(StoreTable::Departments, "DEPT");
    return ADEPTLIST;
}

QStringList NEWITEMENTRY::GETCATEGORYLIST()
{
    ACATLIST = listFileNames(StoreTable::Categories, "CATEGORY");
    return ACATLIST;
}

QStringList NEWITEMENTRY::GETSUPPLIERLIST()
{
    // The supplier table's names in its record order (the box shows them
    // sorted); a name that begins an entry already listed, compared as the
    // record spells it, is left out.
    QStringList names;
    {
        DBSERVER suppliers(tablePath(StoreTable::Suppliers), true, true);
        if (suppliers.Used()) {
            auto value = [&suppliers](const char *field) {
                return suppliers.FieldGet(QLatin1String(field)).toString().trimmed();
            };
            for (suppliers.GoTop(); !suppliers.EOF_(); suppliers.Skip()) {
                QString name = value("COMPANY");
                // A supplier without a company goes by first and last name. When both are empty
                // this leaves a single blank, which the test below skips unless a number was
                // added.
                if (name.isEmpty())
                    name = value("FNAME") + u' ' + value("LNAME");
                const QString number = value("CUSTNO");
                // Company "North Foods" with number a12 becomes "North Foods #A12" and is listed
                // as "NORTH FOODS #A12". The number keeps two suppliers of the same name apart.
                if (!number.isEmpty())
                    name += QStringLiteral(" #") + number.toUpper();
                if (name.trimmed().isEmpty())
                    continue;
                // The test works in one direction: "ABC" coming after "ABC FOODS" is left out,
                // while "ABC FOODS" coming after "ABC" is added.
                const bool listed =
                    std::any_of(names.cbegin(), names.cend(),
                                [&name](const QString &entry) { return entry.startsWith(name); });
                if (!listed)
                    names.append(name.toUpper());
            }
            suppliers.Close();
        }
    }
    if (names.isEmpty())
        names.append(QStringLiteral("EMPTY"));
    SupplierList = names;
    return SupplierList;
}

void NEWITEMENTRY::POSTINIT(const QVariantList &initial)
{
    if (table_) {
        // The order is changed on the caller's table, not on a copy; CANCELBUTTON sets
        // InventorySortOrder when the dialog is left.
        table_->SetOrder(kCodeOrder);
        table_->GoTop();
    }
    // Comes first, because the initial values below are written over these defaults. The lists and
    // tax boxes are blanked separately, since resetEntries leaves them alone for the sake of the
    // next item.
    resetEntries();
    for (const char *name : {"CBDEPT", "CBCATEGORY", "CBSUPPLIER"})
        box(name)->setCurrentText(QString());
    check("CKBOXTAX1")->setChecked(false);
    check("CKBOXTAX2")->setChecked(false);
    // Expects code, quantity on hand, cost and price in that order. Missing values read as empty
    // or 0 and leave the default: "ab12", 3 and 1.5 give AB12, 3.00 and 1.500, and the price stays
    // 0.00.
    if (!initial.isEmpty()) {
        const QString code = initial.value(0).toString().trimmed();
        if (!code.isEmpty())
            edit("SLEPLU")->setText(code.toUpper());
        const double onHand = initial.value(1).toDouble();
        const double cost = initial.value(2).toDouble();
        const double price = initial.value(3).toDouble();
        if (onHand != 0)
            edit("SLEONHAND")->setText(QString::number(onHand, 'f', 2));
        if (cost != 0)
            edit("SLECOST")->setText(QString::number(cost, 'f', 3));
        if (price != 0)
            edit("SLEUNITPRICE")->setText(QString::number(price, 'f', 2));
    }
    // A blank tax name leaves the caption that the dialog was built with.
    if (!SaleTax1Name.trimmed().isEmpty())
        check("CKBOXTAX1")->setText(SaleTax1Name.trimmed());
    if (!SaleTax2Name.trimmed().isEmpty())
        check("CKBOXTAX2")->setText(SaleTax2Name.trimmed());
    edit("SLEPLU")->setFocus();
}

void NEWITEMENTRY::resetEntries()
{
    for (const char *name : kResetEdits)
        edit(name)->clear();
    edit("SLEONHAND")->setText(QStringLiteral("0.00"));
    edit("SLEUNITPRICE")->setText(QStringLiteral("0.00"));
    edit("SLECOST")->setText(QStringLiteral("0.000"));
    edit("SLEMARGIN")->setText(QStringLiteral("0.000"));
    edit("SLEMINORDER")->setText(QStringLiteral("1"));
    box("CBITEMTYPE")->setCurrentText(QStringLiteral("STANDARD"));
    check("SCALE")->setChecked(false);
}

void NEWITEMENTRY::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter moves on to the next control, as Tab does, so finishing a field with it cannot press a
    // button. With a button in focus the key goes on to QDialog.
    if (enter && !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    // Swallowed because QDialog would reject on Escape and so bypass CANCELBUTTON, which sets the
    // table's order back.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void NEWITEMENTRY::closeEvent(QCloseEvent *event)
{
    // Refuses a close request from the window system as well, for the same reason as Escape;
    // CANCELBUTTON leaves through done() instead.
    event->ignore();
}

// The way out after a save for "ManualShipment" too, so the Rejected result does not mean that
// nothing was saved; DialogFlag tells that.
void NEWITEMENTRY::CANCELBUTTON()
{
    if (table_)
        table_->SetOrder(InventorySortOrder);
    QDialog::done(QDialog::Rejected);
}

void NEWITEMENTRY::NEXTCODEBUTTON()
{
    // Without a table, or with an empty one, there is no code to continue from, and numbering
    // starts at 100.
    if (table_ && table_->RecCount() > 0) {
        BusyPointer busy;
        // Holds back the table's notices while NEWSTOCKCODE works on it, so that a window showing
        // the same table is not updated in between.
        table_->SuspendNotification();
        edit("SLEPLU")->setText(NEWSTOCKCODE(this, *table_));
        table_->ResetNotification();
    } else {
        edit("SLEPLU")->setText(QStringLiteral("100"));
    }
    edit("SLEPLU")->setFocus();
}

void NEWITEMENTRY::CALCPRICEBUTTON()
{
    const double costNumber = NUMERIC(edit("SLECOST")->text());
    const double marginNumber = NUMERIC(edit("SLEMARGIN")->text());
    if (costNumber < 0.01) {
        MSG(QStringLiteral("Please enter a number in the Cost field."),
            QStringLiteral("MISSING COST"));
        return;
    }
    if (marginNumber < 0.01) {
        MSG(QStringLiteral("Please enter a number in the Gross Margin field."),
            QStringLiteral("MISSING GROSS MARGIN"));
        return;
    }
    // The margin is a share of the price, not of the cost: cost 6 at 40 percent gives 6 / 0.6 =
    // 10.00. The cap at 0.99 keeps the divisor above zero, so 100 percent gives 6 / 0.01 = 600.00.
    const double m = std::min(std::fabs(marginNumber) / 100, 0.99);
    double price = std::fabs(costNumber) / (1 - m);
    if (TaxIncludedPrices) {
        // Both taxes are taken on the price before tax and added together afterwards. A price of
        // 10 with rates of 5 and 8 gives 10 + 0.50 + 0.80 = 11.30, with no tax on tax.
        double tax = 0;
        if (check("CKBOXTAX1")->isChecked() && SaleTax1Rate != 0)
            tax += price * SaleTax1Rate / 100;
        if (check("CKBOXTAX2")->isChecked() && SaleTax2Rate != 0)
            tax += price * SaleTax2Rate / 100;
        price += tax;
    }
    // Halves away from zero on the decimal value (1.005 gives 1.01).
    price = ROUND(price, 2);
    // Tested after the rounding, since 9999999.996 becomes 10000000.00. The largest price
    // accepted, 9999999.99, is ten characters long. A refused price leaves the field as it was.
    if (price < 10000000) {
        edit("SLEUNITPRICE")->setText(QString::number(price, 'f', 2));
    } else {
        MSG(QStringLiteral("Hey, that come to more than ten million. Are you selling battleships "
                           "or something?"),
            QStringLiteral("BIG TICKET ITEM"));
    }
}

void NEWITEMENTRY::CALCMARGINBUTTON()
{
    const double price = NUMERIC(edit("SLEUNITPRICE")->text());
    const double cost = NUMERIC(edit("SLECOST")->text());
    // The limits are the smallest amounts the two fields show, with two decimals for the price and
    // three for the cost.
    if (price < 0.01 || cost < 0.001) {
        MSG(QStringLiteral("To calculate the Gross Margin you need to enter both a cost and a "
                           "price above."),
            QStringLiteral("MORE INFO NEEDED"));
        return;
    }
    // Three decimals in a width of six: a margin that does not fit shows as
    // asterisks.
    edit("SLEMARGIN")->setText(fixedNumber(GETMARGIN(price, cost), 6, 3).trimmed());
}

void NEWITEMENTRY::SHOWCALC()
{
    QLineEdit *price = edit("SLEUNITPRICE");
    QString result;
    // The calculator starts from the price field's text and leaves its result in the property
    // SEXPORT, which has to be read after the modal run and before the delete. An empty result
    // leaves the price unchanged.
    if (QWidget *calculator = controls::makeWindow(QStringLiteral("POPUPCALC"), this,
                                                   controls::CalculatorArgs{price->text()})) {
        if (auto *dialog = qobject_cast<QDialog *>(calculator))
            runModal(dialog);
        result = calculator->property("SEXPORT").toString();
        delete calculator;
    }
    if (!result.isEmpty()) {
        // Without the blanks a recalled memory brings: the price's ten
        // places would keep only the blanks of such a text.
        price->setText(result.trimmed());
        // setText clears the modified mark, so it is set again to make the new price count as an
        // edit.
        price->setModified(true);
    }
    price->setFocus();
}

void NEWITEMENTRY::addToList(QStringList &list, QComboBox *listBox, const QString &name, int table,
                             const char *field)
{
    // An empty name begins every entry, and the list holds at least "EMPTY", so an item without a
    // department or category adds nothing.
    for (const QString &entry : list)
        if (entry.startsWith(name))
            return;
    list.append(name);
    list.sort();
    listBox->clear();
    listBox->addItems(list);
    // Clearing the box also dropped the name the user had entered, so it is shown again.
    listBox->setCurrentText(name);
    // The list and the box are updated before the file, so the name is offered for as long as the
    // dialog is open even when the file cannot be opened or extended.
    DBSERVER file(tablePath(StoreTable(table)), true, false);
    if (!file.Used() || !ADDREC(this, file, 10))
        return;
    if (RECLOCK(this, file, 10))
        file.FieldPut(QLatin1String(field), name);
    file.Commit();
    file.Close();
}

// Checks the entries, looks for the code in the table, appends and fills the record, adds a new
// department or category to its list file and clears the dialog for the next item. A failed check
// leaves the entries as typed and puts the focus on the field concerned.
void NEWITEMENTRY::SAVEBUTTON()
{
    // Upper-cased because the look-up below runs in the UPPER(PLU) order and compares with
    // upper-cased codes.
    const QString code = edit("SLEPLU")->text().trimmed().toUpper();
    const QString description = edit("SLEPROD")->text().toUpper().trimmed();
    const QString department = box("CBDEPT")->currentText().toUpper().trimmed();
    const QString category = box("CBCATEGORY")->currentText().trimmed().toUpper();
    const QString supplier = box("CBSUPPLIER")->currentText().trimmed().toUpper();
    const double price = NUMERIC(edit("SLEUNITPRICE")->text());
    const QString cantSave = QStringLiteral("CAN'T SAVE");
    if (description.isEmpty()) {
        MSG_STOP(QStringLiteral("Sorry - You must have an item descrition. Please enter a name for "
                                "this item up to 30 characters in length."),
                 cantSave);
        edit("SLEPROD")->setFocus();
        return;
    }
    if (price == 0) {
        MSG_STOP(QStringLiteral(
                     "Sorry - You must have a selling price. Please enter a price for this item."),
                 cantSave);
        edit("SLEUNITPRICE")->setFocus();
        return;
    }
    if (code.isEmpty()) {
        MSG_STOP(QStringLiteral("Sorry - You must have a stock code. Please enter a code up to 16 "
                                "characters in length, or scan the barcode label on the product."),
                 cantSave);
        edit("SLEPLU")->setFocus();
        return;
    }
    if (!table_)
        return;

    BusyPointer busy;
    // Held back during the look-up, which moves the caller's table; both ways out below switch the
    // notices on again.
    table_->SuspendNotification();
    table_->SetOrder(kCodeOrder);
    // Padded to 16 characters so that the key stands for the whole code: "AB" followed by blanks
    // does not match the beginning of "AB1".
    table_->Seek(code.leftJustified(16));
    // The code order is on the upper-cased code: a code differing only in
    // case is the same code to every look-up, so it is taken as well.
    if (table_->Found() &&
        table_->FieldGet(QStringLiteral("PLU")).toString().trimmed().toUpper() == code) {
        busy.done();
        MSG_STOP(QStringLiteral("Sorry - that stock code already exists for item: ") + kCr + kCr +
                     table_->FieldGet(QStringLiteral("PROD")).toString().trimmed() + kCr + kCr +
                     QStringLiteral(". Please enter another code up to 16 characters in length."),
                 QStringLiteral("DUPLICATE STOCK CODE"));
        edit("SLEPLU")->setFocus();
        table_->ResetNotification();
        return;
    }
    table_->ResetNotification();
    table_->SetOrder(InventorySortOrder);

    const bool appended = ADDREC(this, *table_, 5);
    if (appended) {
        // Tells the caller that at least one item was saved. It is not reset here, so a later
        // failed save in the same dialog leaves it true.
        DialogFlag = true;
        auto put = [this](const char *field, const QVariant &value) {
            table_->FieldPut(QLatin1String(field), value);
        };
        auto number = [this](const char *name) { return NUMERIC(edit(name)->text()); };
        put("PLU", code);
        put("PROD", description);
        put("UNITPRICE1", price);
        put("ITEMTYPE", box("CBITEMTYPE")->currentText());
        put("DEPT", department);
        put("CATEGORY", category);
        put("SUPPLIER", supplier);
        put("ONHAND", number("SLEONHAND"));
        put("LASTCOST", number("SLECOST"));
        put("MARGIN", number("SLEMARGIN"));
        put("TX1", check("CKBOXTAX1")->isChecked());
        put("TX2", check("CKBOXTAX2")->isChecked());
        put("SCALE", check("SCALE")->isChecked());
        // The package size and the print flag are not read from any control; new items start with
        // these fixed values.
        put("PKG", 1);
        put("PRTFLAG", true);
        put("BSIZE", edit("SLESIZE")->text());
        put("UNITPRICE2", number("SLELEVEL2"));
        put("UNITPRICE3", number("SLELEVEL3"));
        put("UNITPRICE4", number("SLELEVEL4"));
        put("PRICEBRK1", number("SLEBREAK1"));
        put("PRICEBRK2", number("SLEBREAK2"));
        put("PRICEBRK3", number("SLEBREAK3"));
        put("ROP", number("SLEROP"));
        put("ROQ", number("SLEROQ"));
        put("BASTOCK", number("SLEBASESTOCK"));
        put("BINLOC", edit("SLEBINLOC")->text());
        const QString cost = edit("SLECOST")->text().trimmed();
        const QString reorder = edit("SLEREORDERNO")->text().trimmed();
        // The entry is written only when supplier, cost and reorder number are all given. The cost
        // field starts as "0.000", which is not empty, so an untouched cost counts as given.
        if (!supplier.isEmpty() && !cost.isEmpty() && !reorder.isEmpty()) {
            QString minimum = edit("SLEMINORDER")->text().trimmed();
            if (minimum.isEmpty())
                minimum = QStringLiteral("1");
            // The cost as the field shows it, with three decimals.
            put("SUPLIST", supplier + u',' + reorder + u',' +
                               QString::number(number("SLECOST"), 'f', 3) + u',' + minimum + u'|');
        }
        // Moving by 0 keeps the new record current. The commit comes before the unlock, so that no
        // other station gets the record before its fields are stored.
        table_->Skip(0);
        table_->Commit();
        table_->Unlock();
        // Done after the item is stored and unlocked, because addToList may wait for locks of its
        // own and the inventory record should not be held meanwhile. A supplier typed in is stored
        // with the item only and adds no supplier record.
        addToList(ADEPTLIST, box("CBDEPT"), department, int(StoreTable::Departments), "DEPT");
        addToList(ACATLIST, box("CBCATEGORY"), category, int(StoreTable::Categories), "CATEGORY");
    } else {
        // Ends the busy pointer before the box waits for the user.
        busy.done();
        MSG(ProductCaption + QStringLiteral(" was not able to write to inventory file:") + kCr +
                ActiveInventoryFile.toUpper(),
            QStringLiteral("FILE ERROR"));
    }
    // The dialog stays open for the next item.
    resetEntries();
    edit("SLEPLU")->setFocus();
    busy.done();
    // DialogText carries the request in and the answer out: the caller sets "ManualShipment" and
    // finds the saved item's description there after the dialog has closed itself. When the append
    // failed, the text stays as it was and so does the dialog, ready for another try.
    if (appended && DialogText == QLatin1String("ManualShipment")) {
        DialogText = description;
        CANCELBUTTON();
    }
}

void registerNewItemEntry()
{
    // Makes the dialog available under its name to code that passes ItemTableArgs. It is created
    // and centred here but not run; that is left to whoever asked for it.
    controls::registerWindowWith<ItemTableArgs>(
        QStringLiteral("NEWITEMENTRY"), [](QWidget *owner, const ItemTableArgs &args) -> QWidget * {
            // Without a table there is nothing to save into, so no dialog is made and the caller
            // has to expect null.
            if (!args.table)
                return nullptr;
            auto *dialog = new NEWITEMENTRY(owner, args.table, args.initial);
            WINCENTER(dialog);
            return dialog;
        });
}
