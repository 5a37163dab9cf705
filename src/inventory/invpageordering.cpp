// The Ordering page.
#include "inventory/invpageordering.h"

#include "common/busypointer.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "tables/dbserver.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace
{

// Shows the current item's suppliers as rows of a tree widget and passes the list buttons on to an
// ItemSupplierList, which holds the rows. suppliers() supplies that object for the page's server,
// a button method hands it the selected row's index, and showRows() then rebuilds the widget from
// its rows. Widget index and row index agree because the rows are added in order. A record notice
// refills the list through FILLLIST().
struct Column {
    const char *name;
    const char *heading;
    int width; // characters
};
const Column kColumns[] = {{"SUPPLIER", "SUPPLIER", 28},
                           {"REORDERNO", "REORDER NUMBER", 16},
                           {"COST", "COST", 9},
                           {"MINORDER", "MIN ORDER", 9}};

const QRect kListRect(112, 34, 370, 100);

} // namespace

ORDERINGTAB::ORDERINGTAB(QWidget *owner, int controlId, DBSERVER *server)
    : ITEMPAGE(owner, QStringLiteral("ORDERINGTAB"), controlId)
{
    setEnterMovesFocus(true);
    list_ = makeEntryList(this, QStringLiteral("LISTVIEWSUPPLIER"), kListRect,
                          QAbstractItemView::SingleSelection);
    for (const char *name : {"FIXEDTEXT132", "FIXEDTEXT133", "FIXEDTEXT134"})
        findChild<QLabel *>(QString::fromLatin1(name))->setWordWrap(true);
    // list_ has to exist by now: POSTINIT sets its headings and FILLLIST clears it, neither
    // testing for null.
    POSTINIT();
    if (server)
        Use(server);
}

ORDERINGTAB::~ORDERINGTAB() = default;

void ORDERINGTAB::POSTINIT()
{
    QStringList headings;
    for (const Column &column : kColumns)
        headings << QString::fromLatin1(column.heading);
    list_->setHeaderLabels(headings);
    sizeColumns();
    FILLLIST();
    focusWhenShown(findChild<QPushButton *>(QStringLiteral("ADDBUTTON")));
}

ItemSupplierList *ORDERINGTAB::suppliers()
{
    if (!Server())
        return nullptr;
    // The list object is kept between calls and made anew only when the page has been given a
    // different server, so it never works on a table the page has left.
    if (!suppliers_ || suppliers_->table() != Server())
        suppliers_ = std::make_unique<ItemSupplierList>(this, Server());
    return suppliers_.get();
}

void ORDERINGTAB::NOTIFY(int code, const QVariant &description)
{
    ITEMPAGE::NOTIFY(code, description);
    // Not on the notice that a move is about to happen: the list would stay
    // empty when the move does not come; the record change after it refills.
    if (code > DBSERVER::NoticeIntentToMove)
        FILLLIST();
}

void ORDERINGTAB::FILLLIST()
{
    // Cleared before the checks, so a page without a server or at end of file shows no rows from
    // the item before.
    list_->clear();
    ItemSupplierList *list = suppliers();
    // A null list means there is no server, so the order of this test keeps Server() from being
    // dereferenced when null.
    if (!list || Server()->EOF_())
        return;
    BusyPointer busy;
    list->FILLLIST();
    showRows();
    if (!Server()->FieldGet(QStringLiteral("SUPLIST")).toString().trimmed().isEmpty())
        focusWhenShown(findChild<QPushButton *>(QStringLiteral("ADDBUTTON")));
}

void ORDERINGTAB::showRows(int selected)
{
    // The button methods come here without going through FILLLIST, so the old rows are removed
    // here too. clear() deletes the items, which the widget owns.
    list_->clear();
    if (!suppliers_)
        return;
    for (const QStringList &row : suppliers_->rows())
        new QTreeWidgetItem(list_, row);
    // With the default of -1 no item is found, and the redrawn list has nothing selected.
    selectRow(selected);
}

int ORDERINGTAB::selectedRow() const
{
    const QList<QTreeWidgetItem *> items = list_->selectedItems();
    return items.isEmpty() ? -1 : list_->indexOfTopLevelItem(items.first());
}

void ORDERINGTAB::selectRow(int row)
{
    // Cleared first, so a row outside the list leaves no selection rather than the old one.
    list_->clearSelection();
    if (QTreeWidgetItem *item = list_->topLevelItem(row)) {
        list_->setCurrentItem(item);
        item->setSelected(true);
    }
}

void ORDERINGTAB::ADDBUTTON()
{
    if (ItemSupplierList *list = suppliers(); list && !Server()->EOF_()) {
        list->ADDBUTTON();
        showRows();
    }
}

void ORDERINGTAB::EDITBUTTON()
{
    if (ItemSupplierList *list = suppliers(); list && !Server()->EOF_()) {
        // Read before the edit, because showRows() destroys the selection; the same row is
        // selected again afterwards.
        const int row = selectedRow();
        list->EDITBUTTON(row);
        showRows(row);
    }
}

// A refused lock leaves the changed rows on screen until the next refill.
void ORDERINGTAB::DELETEBUTTON()
{
    const int row = selectedRow();
    ItemSupplierList *list = suppliers();
    if (!list || row < 0 || row >= list->rows().size())
        return;
    list->DELETEBUTTON(row);
    showRows();
}

void ORDERINGTAB::PROMOTEBUTTON()
{
    const int row = selectedRow();
    ItemSupplierList *list = suppliers();
    // The first row has nowhere higher to go, and -1 for no selection fails the same test. Row 2
    // moves up to 1, and showRows(1) keeps the moved supplier selected, so repeated presses carry
    // it further.
    if (!list || row < 1 || row >= list->rows().size())
        return;
    list->PROMOTEBUTTON(row);
    showRows(row - 1);
}

void ORDERINGTAB::DEMOTEBUTTON()
{
    const int row = selectedRow();
    ItemSupplierList *list = suppliers();
    // The last row cannot go lower: with 4 rows, row 3 gives 3 + 1 >= 4 and returns, while row 2
    // moves down to 3.
    if (!list || row < 0 || row + 1 >= list->rows().size())
        return;
    list->DEMOTEBUTTON(row);
    showRows(row + 1);
}

void ORDERINGTAB::HB_ORDERTAB()
{
    TVHELP(this, QStringLiteral("Inventory Ordering Setup"));
}

void ORDERINGTAB::sizeColumns()
{
    QList<int> characters;
    for (const Column &column : kColumns)
        characters << column.width;
    sizeEntryColumns(list_, characters);
}

void ORDERINGTAB::showEvent(QShowEvent *event)
{
    ITEMPAGE::showEvent(event);
    sizeColumns();
}
