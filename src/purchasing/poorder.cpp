/*
 * Keeps the supplier list of an order line in step with the line's SUPLIST memo. FILLLIST reads
 * the memo into the list, and the buttons that change the list then call SAVEBUTTON, which writes
 * the whole list back and fills it again from the line. The order of the rows carries meaning: the
 * top one becomes the line's SUPPLIER and REORDERNO. New rows come in through the global
 * DialogText.
 */
#include "purchasing/poorder.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/locks.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace
{

const QStringList kFields = {
    QStringLiteral("ONORDER"), QStringLiteral("LASTCOST"), QStringLiteral("BKORDER"),
    QStringLiteral("ONHAND"),  QStringLiteral("RECVD"),    QStringLiteral("LASTSHIP"),
    QStringLiteral("ORDQTY"),  QStringLiteral("BASTOCK"),  QStringLiteral("ROP"),
    QStringLiteral("ROQ"),     QStringLiteral("PRTFLAG")};
const QStringList kShown = {QStringLiteral("PLU"), QStringLiteral("PROD")};

} // namespace

POORDERTAB::POORDERTAB(QWidget *owner)
    : POPAGE(owner, QStringLiteral("POORDERTAB"), kFields, kShown)
{
    list_ = controls::namedControl<QTreeWidget>(this, "LISTVIEWSUPPLIER");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setColumnCount(4);
    list_->setHeaderLabels({QStringLiteral("SUPPLIER"), QStringLiteral("REORDER NUMBER"),
                            QStringLiteral("COST"), QStringLiteral("MIN ORDER")});
    // The widths in characters; a column is widened only where this
    // system's font would cut its caption.
    const QFontMetrics metrics(list_->font());
    const int widths[] = {28, 16, 9, 9};
    // With an average character of 6 pixels, a width of 9 gives 54; a caption 60 pixels wide needs
    // 76 with its margin of 16, so 76 is taken.
    for (int i = 0; i < 4; ++i)
        list_->setColumnWidth(
            i, std::max(metrics.averageCharWidth() * widths[i],
                        metrics.horizontalAdvance(list_->headerItem()->text(i)) + 16));
    list_->setStyleSheet(QStringLiteral("QTreeWidget::item { border: 1px solid #d0d0d0; }"));
}

QList<QStringList> POORDERTAB::rows() const
{
    QList<QStringList> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list_->topLevelItem(i);
        out.append({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    return out;
}

// Takes at most four cells, one per column. A negative position appends; the list owns the item
// from then on.
void POORDERTAB::addRow(const QStringList &values, int at)
{
    auto *item = new QTreeWidgetItem(values.mid(0, 4));
    if (at < 0)
        list_->addTopLevelItem(item);
    else
        list_->insertTopLevelItem(at, item);
}

void POORDERTAB::FILLLIST()
{
    // Cleared before the tests, so that a line without suppliers does not show those of the line
    // before.
    list_->clear();
    DBSERVER *order = Server();
    if (!order || !order->Used() || order->EOF_())
        return;
    const QString memo = order->FieldGet(QStringLiteral("SUPLIST")).toString();
    if (memo.trimmed().isEmpty())
        return;
    BusyPointer busy;
    for (const QString &part : FT_PARSE(memo, QStringLiteral("|"))) {
        const QStringList values = FT_PARSE(part, QStringLiteral(","));
        // Only parts of exactly four cells become rows, such as "ACME,A12,4.50,12". This also
        // passes over an empty part, which the "|" at either end of the memo can produce.
        if (values.size() == 4)
            addRow(values);
    }
    controls::namedControl<QPushButton>(this, "ADDBUTTON")->setFocus();
}

void POORDERTAB::HB_POITEMTAB()
{
    TVHELP(this, QStringLiteral("Purchase Orders Detail Tab"));
}

// Rebuilds the memo from all rows, each closed by a "|" after the leading one:
// "|ACME,A12,4.50,12|".
void POORDERTAB::SAVEBUTTON()
{
    DBSERVER *order = Server();
    if (!order || !order->Used() || order->EOF_())
        return;
    QString text = QStringLiteral("|");
    const QList<QStringList> all = rows();
    for (const QStringList &row : all) {
        QStringList cells;
        for (const QString &cell : row)
            cells << cell.trimmed();
        text += cells.join(QLatin1Char(',')) + QLatin1Char('|');
    }
    // The top row is the preferred supplier, which is why moving rows up or down also changes the
    // line's supplier. With no rows left both fields are blanked.
    const QString supplier = all.isEmpty() ? QString() : all.first().value(0).trimmed();
    const QString reorder = all.isEmpty() ? QString() : all.first().value(1).trimmed();
    // When the lock fails the line is untouched, but the list goes on showing the change until it
    // is filled again.
    if (!RECLOCK(this, *order, 5))
        return;
    // No rows leave just "|", 1 character, and one row of blank cells gives "|,,,|", 5 characters;
    // both are stored as an empty memo.
    order->FieldPut(QStringLiteral("SUPLIST"), text.size() < 7 ? QString() : text);
    order->FieldPut(QStringLiteral("SUPPLIER"), supplier);
    order->FieldPut(QStringLiteral("REORDERNO"), reorder);
    order->Commit();
    order->Unlock(order->RecNo());
    // The list is read back from what the line now holds.
    order->Skip(0);
    FILLLIST();
}

void POORDERTAB::ADDBUTTON()
{
    // DialogText is shared by other dialogs, so it is emptied first, or a text left over would be
    // taken for a new supplier, and emptied again afterwards for the next user.
    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("GETSUPPLIER"), QStringLiteral("Supplier")))
        controls::openWindow(QStringLiteral("GETSUPPLIER"), this, SupplierEntryArgs{Server(), {}});
    if (!DialogText.isEmpty()) {
        const QStringList values = FT_PARSE(DialogText.toUpper(), QStringLiteral(","));
        if (values.size() == 4)
            addRow(values);
        SAVEBUTTON();
    }
    DialogText.clear();
    controls::namedControl<QPushButton>(this, "ADDBUTTON")->setFocus();
}

void POORDERTAB::DELETEBUTTON()
{
    QTreeWidgetItem *item = list_->currentItem();
    // The current item may be one that is not selected, and a row not highlighted must not be
    // changed.
    if (!item || !item->isSelected())
        return;
    // Taking the item out hands it to the caller, so it has to be deleted here.
    delete list_->takeTopLevelItem(list_->indexOfTopLevelItem(item));
    SAVEBUTTON();
}

void POORDERTAB::PROMOTEBUTTON()
{
    QTreeWidgetItem *item = list_->currentItem();
    if (!item || !item->isSelected())
        return;
    const int at = list_->indexOfTopLevelItem(item);
    // The top row has nowhere to go and stays, but the list is still saved, which makes it the
    // line's supplier again.
    if (at > 0) {
        QTreeWidgetItem *taken = list_->takeTopLevelItem(at);
        list_->insertTopLevelItem(at - 1, taken);
    }
    // Saving refills the list and so deletes its items; item and taken must not be used after this
    // call.
    SAVEBUTTON();
}

void POORDERTAB::DEMOTEBUTTON()
{
    QTreeWidgetItem *item = list_->currentItem();
    if (!item || !item->isSelected())
        return;
    const int at = list_->indexOfTopLevelItem(item);
    if (at < 0 || at >= list_->topLevelItemCount() - 1)
        return;
    // The index is counted after the removal: moving A down in A, B, C leaves B, C, and inserting
    // at 1 gives B, A, C.
    QTreeWidgetItem *taken = list_->takeTopLevelItem(at);
    list_->insertTopLevelItem(at + 1, taken);
    SAVEBUTTON();
}
