/*
 * Runs three dialogs on an inventory table handed in by their opener: one picks its order, one
 * sets or clears PRTFLAG across it, one steps through neighbours with equal stock codes and
 * deletes on request. They work by moving the table's own record pointer, so the current record is
 * shared state, and the duplicate search relies on it staying put between clicks. Results leave
 * through globals as well as the table: a sort choice goes to the settings, InventorySortOrder and
 * CurrentOrderKey, and a deletion raises a RebuildFlags entry. registerInventoryTools has to run
 * before the dialogs can be opened by class name.
 */
#include "inventory/invtools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <vector>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "inventory/invwin.h"
#include "tables/locks.h"

// Order numbers count from 1, so the third name is met at i = 2 and gives 3, and SORTBUTTON
// subtracts 1 to get back to the name. The sequence of SortOrderNames therefore has to match the
// table's order numbers.
int sortOrderOfName(const QString &name)
{
    for (int i = 0; i < SortOrderNames.size(); ++i)
        if (name.compare(SortOrderNames[i], Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// ---------------------------------------------------------------------------
// The sort dialog

SORTDIALOG::SORTDIALOG(QWidget *owner, DBSERVER *inventory) : QDialog(owner)
{
    setObjectName(QStringLiteral("SORTDIALOG"));
    controls::buildDialog(QStringLiteral("_SORTDIALOG"), this, this);
    ASFIELDS = SortOrderNames;
    OINVENTORY = inventory;
    list_ = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX");
    // The Sort button's help topic "ViewSort" is reached through the menu
    // entry that opens this dialog: no push button here opens help itself.
    list_->addItems(ASFIELDS);
    NSORTFIELD = SettingsIni ? int(NUMERIC(SettingsIni->GETSTRING(QStringLiteral("INVENTORY"),
                                                                  QStringLiteral("Sort Order"))))
                             : 0;
    // A saved number outside 1 to 5, or no settings at all, leaves the choice to the table's
    // present order: order 2 preselects the second name, any other order the first.
    if (NSORTFIELD >= 1 && NSORTFIELD <= 5)
        list_->setCurrentIndex(NSORTFIELD - 1);
    else
        list_->setCurrentIndex(OINVENTORY && OINVENTORY->OrderNumber() == 2 ? 1 : 0);
}

void SORTDIALOG::SORTBUTTON()
{
    {
        // The inner block takes the busy pointer down before accept() closes the dialog.
        BusyPointer busy;
        const QString shown = list_->currentText().trimmed();
        NSORTFIELD = sortOrderOfName(shown);
        // A text that matches no name gives 0: settings, globals and table stay as they were, yet
        // the dialog is still accepted. NSORTFIELD tells the two outcomes apart.
        if (NSORTFIELD > 0) {
            if (SettingsIni)
                SettingsIni->WRITESTRING(QStringLiteral("INVENTORY"), QStringLiteral("Sort Order"),
                                         QString::number(NSORTFIELD));
            InventorySortOrder = NSORTFIELD;
            CurrentOrderKey = SortOrderNames[NSORTFIELD - 1];
            if (OINVENTORY) {
                OINVENTORY->SetOrder(NSORTFIELD);
                OINVENTORY->GoTop();
                OINVENTORY->Skip(0);
            }
        }
    }
    accept();
}

void SORTDIALOG::CANCELBUTTON()
{
    reject();
}

// ---------------------------------------------------------------------------
// The flag dialog

namespace
{

struct SearchField {
    const char *name;
    const char *field;
};

// The sequence here is the one the combo box shows, and the first entry is the default. The labels
// are also compared as text: searchMeets looks for "Supplier", and OKBUTTON words its message by
// finding NOTES or SUPPLIER in the label, so renaming one changes behaviour.
const SearchField SearchFields[] = {
    {"Item Description", "PROD"}, {"Stock Code", "PLU"},      {"Supplier", "SUPPLIER"},
    {"Department", "DEPT"},       {"Category", "CATEGORY"},   {"Item Type", "ITEMTYPE"},
    {"Product Notes", "NOTES"},   {"Bin Location", "BINLOC"},
};

const char *const CriterionButtons[] = {"RBFLAGALL",      "RBUNFLAGALL",   "RBFLAGZERO",
                                        "RBFLAGRECEIVED", "RBFLAGSOLD",    "RBDEADSTOCK",
                                        "RBREVERSEFLAGS", "RBFLAGBYSEARCH"};

QString fieldText(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QString::fromLatin1(field)).toString();
}

} // namespace

INVENTORYFLAGS::INVENTORYFLAGS(QWidget *owner, DBSERVER *inventory)
    : QDialog(owner), inventory_(inventory)
{
    setObjectName(QStringLiteral("INVENTORYFLAGS"));
    controls::buildDialog(QStringLiteral("INVENTORYFLAGS"), this, this);
    for (const SearchField &f : SearchFields)
        AMARKFIELDS << QString::fromLatin1(f.name);
    reset_ = controls::namedControl<QCheckBox>(this, "CBCLEARFLAGS");
    fields_ = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX");
    target_ = controls::namedControl<QLineEdit>(this, "SEARCHSLE");
    fields_->addItems(AMARKFIELDS);
    fields_->setCurrentIndex(0);

    bar_ = controls::namedControl<QProgressBar>(this, "BARFLAGS");
    bar_->setRange(1, 100);
    bar_->setValue(1);
    bar_->hide();

    // Both this button and RBFLAGALL can stay checked only while the mark pair and the criteria
    // are separate button groups; in one exclusive group the second call would uncheck the first.
    radio("MRKBUTTON")->setChecked(true);
    radio("RBFLAGALL")->setChecked(true);
    // Ticked but greyed, since the starting criterion RBFLAGALL does not use it; BUTTONCLICK
    // enables it once another criterion is clicked.
    reset_->setChecked(true);
    reset_->setEnabled(false);
    for (const char *name : {"SEARCHLISTBOX", "SEARCHSLE", "MRKBUTTON", "UNMRKBUTTON"})
        if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(name)))
            w->setEnabled(false);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_SEARCH"))) {
        help->disconnect(this);
        // Drops whatever was connected to the click before, so that one click opens one help
        // topic.
        disconnect(help, &QPushButton::clicked, nullptr, nullptr);
        connect(help, &QPushButton::clicked, this,
                [this] { TVHELP(this, QStringLiteral("Flag By Search")); });
    }
    // Every button's click, push buttons included, after its own handling.
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
}

QRadioButton *INVENTORYFLAGS::radio(const char *name) const
{
    return controls::namedControl<QRadioButton>(const_cast<INVENTORYFLAGS *>(this), name);
}

// The number of items per step of the bar: 1000 records give 10, so every tenth item moves it by
// one; 40 records give 1, and the bar stops at 41. With 250 records the step is 2 and 125 moves
// would overshoot, which is why the callers cap the value at 100.
quint32 INVENTORYFLAGS::progressStep(quint32 records)
{
    if (records == 0)
        return 0;
    return records < 100 ? 1 : records / 100;
}

// Typing the word blank in any letter case gives the same target as typing nothing, so both search
// for empty fields.
QString INVENTORYFLAGS::searchTarget(const QString &typed)
{
    const QString target = typed.trimmed().toUpper();
    return target.isEmpty() ? QStringLiteral("BLANK") : target;
}

void INVENTORYFLAGS::BUTTONCLICK(QWidget *clicked)
{
    const QString name = clicked ? clicked->objectName() : QString();
    // These are the three criteria OKBUTTON runs through `processed`, which does not read the
    // reset box.
    reset_->setEnabled(name != QLatin1String("RBFLAGALL") && name != QLatin1String("RBUNFLAGALL") &&
                       name != QLatin1String("RBREVERSEFLAGS"));
    if (name == QLatin1String("UNMRKBUTTON")) {
        radio("UNMRKBUTTON")->setChecked(true);
        radio("MRKBUTTON")->setChecked(false);
    } else if (name == QLatin1String("MRKBUTTON")) {
        radio("MRKBUTTON")->setChecked(true);
        radio("UNMRKBUTTON")->setChecked(false);
    }
    // Read from the radio button, not from the clicked name, so that a click on the mark pair or
    // on a push button leaves the search controls enabled while a search is chosen.
    const bool search = radio("RBFLAGBYSEARCH")->isChecked();
    for (const char *control : {"SEARCHLISTBOX", "SEARCHSLE", "MRKBUTTON", "UNMRKBUTTON"})
        if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(control)))
            w->setEnabled(search);
    if (!search)
        if (QWidget *ok = findChild<QWidget *>(QStringLiteral("OKBUTTON")))
            ok->setEnabled(true);
}

bool INVENTORYFLAGS::setFlag(DBSERVER &table, bool on)
{
    // Every item the run meets is locked and written, even one whose flag
    // already has the wanted value: an item another station holds is not
    // counted, whatever its flag.
    if (!RECLOCK(this, table, 5))
        return false;
    table.FieldPut(QStringLiteral("PRTFLAG"), on);
    // Releases just this record. The write is not committed here; OKBUTTON commits after the walk.
    table.Unlock(table.RecNo());
    return true;
}

// `target` has to come from searchTarget: only the field's text is put in capitals here. With
// target BOLT, an item described as "Hex bolt" matches.
bool INVENTORYFLAGS::searchMeets(const DBSERVER &table, const QString &field,
                                 const QString &target) const
{
    const bool supplier = field == QLatin1String("Supplier");
    // The description is the fallback for a label that is not in SearchFields.
    const char *name = "PROD";
    for (const SearchField &f : SearchFields)
        if (field == QLatin1String(f.name))
            name = f.field;
    // Tests the one chosen field: an item with an empty SUPPLIER meets a blank search even when
    // its SUPLIST holds text.
    if (target == QLatin1String("BLANK"))
        return fieldText(table, name).trimmed().isEmpty();
    if (fieldText(table, name).toUpper().contains(target))
        return true;
    return supplier && fieldText(table, "SUPLIST").toUpper().contains(target);
}

void INVENTORYFLAGS::OKBUTTON()
{
    DBSERVER *t = inventory_;
    if (!t)
        return;
    const quint32 records = t->RecCount();
    const quint32 step = progressStep(records);
    // An empty table ends the run before anything is shown or moved, and the dialog stays open.
    if (step == 0)
        return;
    bar_->setRange(1, 100);
    bar_->setValue(1);
    bar_->show();
    // Held by pointer so that it can be released early, before a message box waits for the user.
    auto busy = std::make_unique<BusyPointer>();
    // Every item is visited once: the walk goes in record order and the
    // table gets its order back afterwards. In an index order an item whose
    // key another station changes meanwhile (a sale moves it in the sales
    // order) would be visited twice, its flag reversed back, or not at all.
    const int order = t->OrderNumber();
    t->SetOrder(0);
    t->GoTop();
    const bool reset = reset_->isChecked();
    quint32 counter = 0;
    auto advance = [&] {
        if (++counter >= step) {
            counter = 0;
            bar_->setValue(qMin(100, bar_->value() + 1));
        }
    };
    // Taken once, so a run that passes midnight judges all items by the same day.
    const QDate today = service<Clock>().today();
    QString title;
    QString message;
    int n = 0;
    // An item that meets the test gets its flag and counts if its lock was granted. One that fails
    // loses its flag when reset is ticked and otherwise keeps it.
    auto byTest = [&](const std::function<bool(const DBSERVER &)> &meets) {
        for (; !t->EOF_(); t->Skip()) {
            if (meets(*t)) {
                if (setFlag(*t, true))
                    ++n;
            } else if (reset) {
                setFlag(*t, false);
            }
            advance();
        }
        message = QString::number(n) + QStringLiteral(" items where found.");
    };
    // Here n counts the items visited, not those changed, and no title is set, so these runs
    // report in the status bar and end without a message box.
    auto processed = [&](const std::function<void(DBSERVER &)> &visit) {
        for (; !t->EOF_(); t->Skip()) {
            visit(*t);
            ++n;
            STATBAR(QStringLiteral("Items processed: ") + QString::number(n));
            advance();
        }
    };
    auto flagged = [](const DBSERVER &r) { return r.FieldGet(QStringLiteral("PRTFLAG")).toBool(); };

    if (radio("RBFLAGALL")->isChecked()) {
        processed([&](DBSERVER &r) {
            if (!flagged(r))
                setFlag(r, true);
        });
    } else if (radio("RBUNFLAGALL")->isChecked()) {
        processed([&](DBSERVER &r) {
            if (flagged(r))
                setFlag(r, false);
        });
    } else if (radio("RBFLAGZERO")->isChecked()) {
        byTest([](const DBSERVER &r) {
            // Takes in negative stock and tiny remainders: -3 and 0.004 both count as out of
            // stock, 0.01 does not.
            return r.FieldGet(QStringLiteral("ONHAND")).toDouble() < 0.01;
        });
        title = QStringLiteral("OUT-OF-STOCK");
    } else if (radio("RBFLAGRECEIVED")->isChecked()) {
        byTest([today](const DBSERVER &r) {
            // An item without a valid date never equals today, so it is not counted as received.
            return r.FieldGet(QStringLiteral("LASTSHIP")).toDate() == today;
        });
        title = QStringLiteral("ITEMS  RECEIVED TODAY");
    } else if (radio("RBFLAGSOLD")->isChecked()) {
        byTest([today](const DBSERVER &r) {
            return r.FieldGet(QStringLiteral("LASTUPD")).toDate() == today;
        });
        title = QStringLiteral("ITEMS SOLD TODAY");
    } else if (radio("RBDEADSTOCK")->isChecked()) {
        // The comparison is strict: last sold 365 days ago is not yet dead stock, 366 days ago is.
        // An item with no valid date is left out rather than taken as very old.
        const QDate limit = today.addDays(-365);
        byTest([limit](const DBSERVER &r) {
            const QDate sold = r.FieldGet(QStringLiteral("LASTUPD")).toDate();
            return sold.isValid() && sold < limit;
        });
        title = QStringLiteral("DEAD STOCK");
    } else if (radio("RBREVERSEFLAGS")->isChecked()) {
        // Depends on each item being visited exactly once, as a second visit would undo the first.
        processed([&](DBSERVER &r) { setFlag(r, !flagged(r)); });
    } else if (radio("RBFLAGBYSEARCH")->isChecked()) {
        const QString field = fields_->currentText();
        const QString target = searchTarget(target_->text());
        const bool on = radio("MRKBUTTON")->isChecked();
        // The items whose flag changes, imaged for the journal at once: each
        // is still written on its own, without a flush.
        std::vector<uint32_t> changing;
        for (t->GoTop(); !t->EOF_(); t->Skip()) {
            const bool now = flagged(*t);
            // Works out the flag the second pass will leave: `on` for a match, otherwise the
            // present flag unless reset clears it. A flagged item that does not match, with reset
            // ticked, goes from true to false and is listed; an unflagged one stays false and is
            // not. This has to stay in step with the loop below.
            if ((searchMeets(*t, field, target) ? on : now && !reset) != now)
                changing.push_back(t->RecNo());
        }
        (void)t->workarea().table().imageAhead(changing);
        // The first pass ended at the end of the table, so the writing pass has to start again
        // from the top.
        t->GoTop();
        int visited = 0;
        for (; !t->EOF_(); t->Skip()) {
            if (searchMeets(*t, field, target)) {
                if (setFlag(*t, on))
                    ++n;
            } else if (reset) {
                setFlag(*t, false);
            }
            // The bar moves once for each of the first 99 items, from 1 to 100, whatever the size
            // of the table.
            if (++visited < 100)
                bar_->setValue(qMin(100, bar_->value() + 1));
        }
        bar_->setValue(100);
        if (n > 0) {
            // Notes and supplier searches read "3 items found with BOLT in the Product Notes", the
            // others "3 items found where Department contains BOLT".
            const QString upper = field.toUpper();
            message =
                upper.contains(QLatin1String("NOTES")) || upper.contains(QLatin1String("SUPPLIER"))
                    ? QString::number(n) + QStringLiteral(" items found with ") + target +
                          QStringLiteral(" in the ") + field
                    : QString::number(n) + QStringLiteral(" items found where ") + field +
                          QStringLiteral(" contains ") + target;
            title = QStringLiteral("ITEMS FLAGGED");
        } else {
            message = QStringLiteral("No matching items found.");
            title = QStringLiteral("END OF SEARCH");
        }
    }
    t->Commit();
    t->SetOrder(order);
    // Only the tested criteria and the search set a title, so it also decides whether there is a
    // result to show.
    if (!title.isEmpty()) {
        busy.reset();
        MSG(message, title);
    }
    t->Skip(0);
    t->Commit();
    busy.reset();
    accept();
}

void INVENTORYFLAGS::CANCELBUTTON()
{
    reject();
}

// ---------------------------------------------------------------------------
// The duplicate search

TOOLSDUPLICATE::TOOLSDUPLICATE(QWidget *owner, DBSERVER *inventory)
    : QDialog(owner), OINVENTORY(inventory)
{
    setObjectName(QStringLiteral("TOOLSDUPLICATE"));
    controls::buildDialog(QStringLiteral("TOOLSDUPLICATE"), this, this);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_INVDUPLICATES"))) {
        disconnect(help, &QPushButton::clicked, nullptr, nullptr);
        connect(help, &QPushButton::clicked, this,
                [this] { TVHELP(this, QStringLiteral("Duplicate Checking")); });
    }
    cleared();
}

QString TOOLSDUPLICATE::itemText(const DBSERVER &item)
{
    auto text = [&item](const char *field) {
        return item.FieldGet(QString::fromLatin1(field)).toString();
    };
    auto number = [&item](const char *field) {
        return QString::number(item.FieldGet(QString::fromLatin1(field)).toDouble(), 'f', 2);
    };
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Code: ") + text("PLU") + crlf + QStringLiteral("Item: ") + text("PROD") +
           crlf + QStringLiteral("Size: ") + text("BSIZE") + crlf + QStringLiteral("Dept: ") +
           text("DEPT") + crlf + QStringLiteral("Price: ") + number("UNITPRICE1") + crlf +
           QStringLiteral("Onhand: ") + number("ONHAND");
}

// With both delete buttons off, a deletion can only follow a search that found a pair and left the
// table on its lower item.
void TOOLSDUPLICATE::cleared()
{
    controls::namedControl<QPushButton>(this, "DELTOPBUTTON")->setEnabled(false);
    controls::namedControl<QPushButton>(this, "DELBOTTOMBUTTON")->setEnabled(false);
    controls::namedControl<QPlainTextEdit>(this, "TOPDELITEM")->clear();
    controls::namedControl<QPlainTextEdit>(this, "BOTTOMDELITEM")->clear();
}

// Searches on from the current record, not from the top, and leaves the table on the lower item of
// a pair. The next call compares that item with its follower, so three items with one code are
// shown as first and second, then second and third. Only neighbours are compared, so the table has
// to be in stock-code order.
void TOOLSDUPLICATE::STARTBUTTON()
{
    DBSERVER *t = OINVENTORY;
    auto *start = controls::namedControl<QPushButton>(this, "STARTBUTTON");
    bool over = true;
    {
        BusyPointer busy;
        start->setEnabled(false);
        bool pair = false;
        // Without a table the loop is skipped and the search ends as done.
        while (t && !t->EOF_()) {
            const QString code = t->FieldGet(QStringLiteral("PLU")).toString().toUpper();
            t->Skip();
            // The end of the table is never one of a pair, whatever the last
            // item's code.
            if (t->EOF_())
                break;
            if (t->FieldGet(QStringLiteral("PLU")).toString().toUpper() == code) {
                pair = true;
                break;
            }
        }
        if (pair) {
            over = false;
            start->setText(QStringLiteral("Next"));
            controls::namedControl<QPlainTextEdit>(this, "BOTTOMDELITEM")
                ->setPlainText(itemText(*t));
            // Steps up to read the upper item and back down again. The two moves have to balance,
            // because both delete methods count on the lower item being current.
            t->Skip(-1);
            controls::namedControl<QPlainTextEdit>(this, "TOPDELITEM")->setPlainText(itemText(*t));
            t->Skip(1);
            controls::namedControl<QPushButton>(this, "DELTOPBUTTON")->setEnabled(true);
            controls::namedControl<QPushButton>(this, "DELBOTTOMBUTTON")->setEnabled(true);
        }
        start->setEnabled(true);
    }
    if (over) {
        MSG(QStringLiteral("Duplicate check done."), QStringLiteral("END OF SEARCH"));
        accept();
    }
}

void TOOLSDUPLICATE::DELBOTTOMBUTTON()
{
    if (OINVENTORY) {
        BusyPointer busy;
        if (RECLOCK(this, *OINVENTORY, 10)) {
            OINVENTORY->Delete();
            RebuildFlags[RebuildInventory] = true;
        }
    }
    // Runs after a refused lock too: the item then stays in the table, and the search still moves
    // on to the next pair.
    cleared();
    STARTBUTTON();
}

void TOOLSDUPLICATE::DELTOPBUTTON()
{
    if (OINVENTORY) {
        BusyPointer busy;
        if (RECLOCK(this, *OINVENTORY, 10)) {
            RebuildFlags[RebuildInventory] = true;
            // Goes up to the upper item, deletes it and returns to the lower one, so that the
            // search resumes there and still compares it with the item after it.
            OINVENTORY->Skip(-1);
            OINVENTORY->Delete();
            OINVENTORY->Skip(1);
        }
    }
    cleared();
    STARTBUTTON();
}

void TOOLSDUPLICATE::CANCELBUTTON()
{
    reject();
}

// Each factory passes on the caller's table pointer without taking it over, and gives the dialog
// its owner as Qt parent, which deletes the dialog with it at the latest.
void registerInventoryTools()
{
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("TOOLSDUPLICATE"), [](QWidget *owner, const TableWindowArgs &args) {
            auto *dialog = new TOOLSDUPLICATE(owner, args.table);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("SORTDIALOG"), [](QWidget *owner, const TableWindowArgs &args) {
            auto *dialog = new SORTDIALOG(owner, args.table);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("INVENTORYFLAGS"), [](QWidget *owner, const TableWindowArgs &args) {
            auto *dialog = new INVENTORYFLAGS(owner, args.table);
            WINCENTER(dialog);
            return dialog;
        });
}
