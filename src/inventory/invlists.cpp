/*
 * Runs one dialog class for two name lists, with a constant record for each list supplying its
 * table, field, control names and question. The names live in three places: the open table, the
 * `names` list in memory and the list box, which `refill` redraws from `names`. The buttons change
 * the table and `names` first and redraw afterwards. `table_` has a single record position, which
 * `seek` moves and the code after it relies on.
 */
#include "inventory/invlists.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "common/busypointer.h"
#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "inventory/invpagestock.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{

// `field` is read from the list table and from the item table alike, so both need a column of that
// name.
const NAMELISTDIALOG::Kind DeptKind = {
    "INVENTORYDEPT",
    "INVENTORYDEPT",
    StoreTable::Departments,
    "DEPT",
    "SLENEWDEPT",
    "DEPTLISTBOX",
    "This will erase the current department list and replace it with the department names found "
    "in the current inventory file. Are you sure you want to proceed?"};
const NAMELISTDIALOG::Kind CatKind = {
    "INVENTORYCATS",
    "INVENTORYCATS",
    StoreTable::Categories,
    "CATEGORY",
    "SLENEWCATEGORY",
    "CATEGORYLISTBOX",
    "This will erase the current category list and replace it with the category names found in "
    "the current inventory file. Are you sure you want to proceed?"};

} // namespace

// `items` may be null: only the rebuild uses it, and it tests for that.
NAMELISTDIALOG::NAMELISTDIALOG(QWidget *owner, DBSERVER *items, const Kind &kind)
    : QDialog(owner), kind_(kind), items_(items)
{
    setObjectName(QString::fromLatin1(kind.className));
    controls::buildDialog(QString::fromLatin1(kind.resource), this, this);
    edit_ = controls::namedControl<QLineEdit>(this, kind.edit);
    list_ = controls::namedControl<QListWidget>(this, kind.list);
    // The box sorts its own rows, so a row number is no index into `names`; rows are matched by
    // their text.
    list_->setSortingEnabled(true);
    connect(edit_, &QLineEdit::textChanged, this, &NAMELISTDIALOG::EDITCHANGE);
    for (QPushButton *help : findChildren<QPushButton *>())
        if (help->objectName().startsWith(QLatin1String("HB_"))) {
            // Drops whatever is already connected to the click, so that one click runs only the
            // handler below.
            disconnect(help, &QPushButton::clicked, nullptr, nullptr);
            connect(help, &QPushButton::clicked, this, [this] {
                TVHELP(this, QStringLiteral("Inventory Departments And Categories"));
            });
        }
    // The category list has a caption bar without a close box.
    if (kind.table == StoreTable::Categories)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // With an empty list, `value(0)` gives an empty string and `refill` highlights nothing.
    names = kind.table == StoreTable::Departments ? GETDEPARTMENTLIST() : GETCATEGORYLIST();
    refill(names.value(0));
    table_ = std::make_unique<DBSERVER>(tablePath(kind.table), true, false);
    table_->SetDeleted(true);
    controls::namedControl<QPushButton>(this, "ADDBUTTON")->setEnabled(false);
    edit_->setFocus();
}

// Defined here because `unique_ptr` needs the full `DBSERVER` type to delete it, and the header
// only declares that class.
NAMELISTDIALOG::~NAMELISTDIALOG() = default;

void NAMELISTDIALOG::closeEvent(QCloseEvent *event)
{
    if (kind_.table == StoreTable::Categories) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void NAMELISTDIALOG::refill(const QString &highlight)
{
    list_->clear();
    list_->addItems(names);
    if (highlight.isEmpty())
        return;
    for (int row = 0; row < list_->count(); ++row)
        if (sameListName(list_->item(row)->text(), highlight)) {
            list_->setCurrentRow(row);
            return;
        }
}

bool NAMELISTDIALOG::listed(const QString &name) const
{
    return std::any_of(names.begin(), names.end(),
                       [&](const QString &n) { return sameListName(n, name); });
}

void NAMELISTDIALOG::reset()
{
    edit_->clear();
    edit_->setFocus();
    controls::namedControl<QPushButton>(this, "ADDBUTTON")->setEnabled(false);
}

// On success the table stays on the record found, which is the one DELETEBUTTON then locks and
// deletes. It walks from the top, record by record, so any earlier position is lost.
bool NAMELISTDIALOG::seek(const QString &name, bool anyCase)
{
    if (!table_->Used())
        return false;
    const QString wanted = anyCase ? name.toUpper() : name;
    for (table_->GoTop(); !table_->EOF_(); table_->Skip()) {
        const QString value = table_->FieldGet(QString::fromLatin1(kind_.field)).toString();
        if (sameListName(anyCase ? value.toUpper() : value, wanted))
            return true;
    }
    return false;
}

void NAMELISTDIALOG::EDITCHANGE()
{
    controls::namedControl<QPushButton>(this, "ADDBUTTON")
        ->setEnabled(!edit_->text().trimmed().isEmpty());
}

// Letter case counts here: with "Wine" in the table, "WINE" is still added as a second name. A
// name already there adds nothing, and the edit is cleared all the same.
void NAMELISTDIALOG::ADDBUTTON()
{
    BusyPointer busy;
    const QString name = edit_->text();
    if (!name.trimmed().isEmpty() && !seek(name, false)) {
        if (table_->Used() &&
            ADDREC(this, *table_, {{QString::fromLatin1(kind_.field), name}}, 10)) {
            table_->Commit();
            table_->Unlock();
        }
        if (!listed(name))
            names << name;
        names.sort();
        refill(name);
    }
    reset();
}

void NAMELISTDIALOG::DELETEBUTTON()
{
    BusyPointer busy;
    QListWidgetItem *current = list_->currentItem();
    if (current && seek(current->text(), false)) {
        if (RECLOCK(this, *table_, 5)) {
            table_->Delete();
            table_->Commit();
            table_->Unlock();
        }
        names.removeAll(current->text());
        refill();
    }
    reset();
}

// Empties the list table, then walks the items and adds each name not yet there. The item table's
// position is put back at the end.
void NAMELISTDIALOG::UPDATEFROMINV()
{
    if (!MSG_OC(QString::fromLatin1(kind_.rebuildQuestion), QStringLiteral("CAUTION")))
        return;
    if (!items_ || items_->RecCount() == 0 || !table_->Used())
        return;
    BusyPointer busy;
    const quint32 saved = items_->RecNo();
    items_->SuspendNotification();
    items_->GoTop();
    table_->GoTop();
    if (!table_->EOF_() && FILELOCK(this, *table_, 10)) {
        // If the table can't be zapped, its records are deleted one by one and packed away.
        if (!table_->Zap()) {
            for (table_->GoTop(); !table_->EOF_(); table_->Skip())
                table_->Delete();
            table_->Pack();
        }
        table_->Commit();
        table_->Unlock();
    }
    const QString field = QString::fromLatin1(kind_.field);
    for (; !items_->EOF_(); items_->Skip()) {
        // Names are stored in capitals and sought in any case, so items with "Wine" and "WINE"
        // give the one record "WINE".
        const QString name = items_->FieldGet(field).toString().toUpper();
        if (!seek(name, true) && ADDREC(this, *table_, {{field, name}}, 5)) {
            table_->Commit();
            table_->Unlock();
        }
    }
    names.clear();
    for (table_->GoTop(); !table_->EOF_(); table_->Skip()) {
        const QString value = table_->FieldGet(field).toString();
        // Blank values stay out of the shown names, and repeats are shown once.
        if (!value.trimmed().isEmpty() && !listed(value))
            names << value;
    }
    refill();
    // The position is restored before notices resume, so listeners don't meet the end of the walk.
    items_->GoTo(saved);
    items_->ResetNotification();
}

void NAMELISTDIALOG::QUITBUTTON()
{
    if (table_->Used()) {
        table_->Commit();
        table_->Close();
    }
    accept();
}

void registerNameListDialogs()
{
    // The lambda keeps only the pointer, which stays valid because both records are namespace
    // constants.
    for (const NAMELISTDIALOG::Kind *kind : {&DeptKind, &CatKind})
        controls::registerWindowWith<TableWindowArgs>(
            QString::fromLatin1(kind->className),
            [kind](QWidget *owner, const TableWindowArgs &args) {
                auto *dialog = new NAMELISTDIALOG(owner, args.table, *kind);
                WINCENTER(dialog);
                return dialog;
            });
}
