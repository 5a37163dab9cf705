/*
 * Shows the variants held in an order line's MATRIX memo as an editable grid and writes them back
 * with their total. loadRows has the memo cut into headings and rows and hands them to the
 * browser, which keeps the rows in an ARRAYSERVER under the grid; SAVEBUTTON goes the other way
 * through READMATRIX. The headings are kept beside the rows because the memo is rebuilt from both.
 */
#include "purchasing/pomatrix.h"

#include "common/arrayserver.h"
#include "common/busypointer.h"
#include "common/text.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/pendingedit.h"
#include "controls/windowhelpers.h"
#include "purchasing/porules.h"
#include "tables/locks.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The grid's columns, the quantity first, each edited through its field.
const FIELDSPEC kColumns[] = {
    {QStringLiteral("MATRIXQTY"), QStringLiteral("Order Qty"), 'N', 10, 2, {}},
    {QStringLiteral("MATRIX_DIM1"), QStringLiteral("-"), 'C', 15, 0, {}},
    {QStringLiteral("MATRIX_DIM2"), QStringLiteral("-"), 'C', 15, 0, {}},
    {QStringLiteral("MATRIX_DIM3"), QStringLiteral("-"), 'C', 15, 0, {}},
};
// One width for each entry of kColumns, matched by position; the constructor's loop of 4 depends
// on both.
const int kWidths[] = {12, 18, 19, 19};

// The row server's fields, in the order of a memo's variant.
QList<ArrayField> rowFields()
{
    // The quantity is last here but first in the grid, so the two orders must not be mixed up:
    // setRows and AARRY use index 3 for it.
    return {{QStringLiteral("MATRIX_DIM1"), 'C', 15, 0},
            {QStringLiteral("MATRIX_DIM2"), 'C', 15, 0},
            {QStringLiteral("MATRIX_DIM3"), 'C', 15, 0},
            {QStringLiteral("MATRIXQTY"), 'N', 10, 2}};
}

} // namespace

POMATRIXBROWSER::POMATRIXBROWSER(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("POMATRIXBROWSER"));
    controls::buildDialog(QStringLiteral("POMATRIXBROWSER"), this, this);
    grid_ = new DBBROWSER(this);
    grid_->setObjectName(QStringLiteral("MATRIXGRID"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->verticalHeader()->hide();
    QList<DATACOLUMN *> columns;
    for (int i = 0; i < 4; ++i)
        columns.append(new DATACOLUMN(kColumns[i], kWidths[i]));
    grid_->ADDCOLUMN(columns);
    // Makes an empty row server at once, because AARRY uses rows_ without testing it.
    setRows({});
}

// The members are destroyed before QWidget deletes its children, so rows_ goes while the grid
// still exists. Releasing the model first keeps the grid from holding on to a server that is gone.
POMATRIXBROWSER::~POMATRIXBROWSER()
{
    grid_->gridModel()->Release();
}

void POMATRIXBROWSER::WRITEHEADINGS(const QString &first, const QString &second,
                                    const QString &third)
{
    // The texts may be the headings shown so far: copied before replacing.
    const QStringList headings{first, second, third};
    headings_ = headings;
    const QList<DATACOLUMN *> columns = grid_->Columns();
    for (int i = 0; i < 3 && i + 1 < columns.size(); ++i)
        columns[i + 1]->Caption = headings_[i];
    emit grid_->gridModel()->headerDataChanged(Qt::Horizontal, 1, 3);
}

void POMATRIXBROWSER::setRows(const QList<QStringList> &rows)
{
    QList<QVariantList> data;
    // value() gives an empty text for a missing cell, so a short row is filled up rather than read
    // past its end.
    for (const QStringList &row : rows)
        data.append({row.value(0), row.value(1), row.value(2), NUMERIC(row.value(3))});
    // The order matters: the assignment below destroys the old server, so the grid has to let go
    // of it first and is given the new one after.
    grid_->gridModel()->Release();
    rows_ = std::make_unique<ARRAYSERVER>(rowFields(), data);
    grid_->Use(rows_.get());
    rows_->GOTOP();
}

QList<QStringList> POMATRIXBROWSER::AARRY() const
{
    QList<QStringList> rows;
    for (const QVariantList &row : rows_->DATA())
        rows.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                     QString::number(row.value(3).toDouble(), 'f', 2)});
    return rows;
}

// The headings come from the last WRITEHEADINGS call, so they must be set for the line whose rows
// are shown. The total may be left null by a caller that wants only the memo.
QString POMATRIXBROWSER::READMATRIX(double *total) const
{
    return writeMatrixRows(headings_, AARRY(), total);
}

POMATRIXTAB::POMATRIXTAB(QWidget *owner)
    : POPAGE(owner, QStringLiteral("POMATRIXTAB"),
             {QStringLiteral("ORDQTY"), QStringLiteral("PRTFLAG")},
             {QStringLiteral("PLU"), QStringLiteral("PROD")})
{
    browser_ = new POMATRIXBROWSER(this);
    browser_->setProperty("controlId", 100);
    // The place is given in dialog units and converted by the page's font, so the grid keeps its
    // position among the page's controls when the font differs.
    const controls::DialogUnits units = controls::DialogUnits::of(font());
    browser_->setGeometry(units.toPixels(QRect(186, 34, 274, 185)));
    browser_->show();
}

void POMATRIXTAB::reload()
{
    loadRows();
    // Every load ends with the focus on "<", while the page shows: a page
    // behind another takes no focus from the page the user works on.
    if (isVisible())
        controls::namedControl<QPushButton>(this, "UPBUTTON")->setFocus();
}

// Fills the grid from the current line. Without an open order, a current record or a usable memo
// the grid is emptied, so that no variants of another line remain to be saved into this one.
void POMATRIXTAB::loadRows()
{
    DBSERVER *order = Server();
    if (!order || !order->Used() || order->EOF_()) {
        browser_->setRows({});
        return;
    }
    QString memo = order->FieldGet(QStringLiteral("MATRIX")).toString();
    if (memo.trimmed().isEmpty()) {
        browser_->setRows({});
        return;
    }
    if (memo.endsWith(QLatin1Char('|'))) {
        memo.chop(1);
        // "A|B|" is stored again as "A|B". If the lock is not had, the field stays as it was and
        // the shortened text is still used for the display.
        if (RECLOCK(this, *order, 5)) {
            order->FieldPut(QStringLiteral("MATRIX"), memo);
            order->Commit();
            order->Unlock(order->RecNo());
        }
    }
    BusyPointer busy;
    if (!memo.contains(QLatin1Char('|'))) {
        browser_->setRows({});
        return;
    }
    const OrderMatrixRows rows = readMatrixRows(memo);
    browser_->WRITEHEADINGS(rows.headings[0], rows.headings[1], rows.headings[2]);
    QList<QStringList> variants = rows.variants;
    // Sorted as text by the first value only, so "10" comes before "9". Being stable, it keeps the
    // memo's order among equals: RED L, BLUE S, RED M becomes BLUE S, RED L, RED M. The next save
    // stores the rows in the order shown.
    std::stable_sort(variants.begin(), variants.end(),
                     [](const QStringList &a, const QStringList &b) { return a[0] < b[0]; });
    browser_->setRows(variants);
}

void POMATRIXTAB::HB_POMATRIXTAB()
{
    TVHELP(this, QStringLiteral("Purchase Orders Matrix Tab"));
}

void POMATRIXTAB::SAVEBUTTON()
{
    // A quantity still being typed into the grid is one of the rows saved.
    if (!controls::takePendingEdit(this))
        return;
    DBSERVER *order = Server();
    // An empty grid saves nothing, which protects ORDQTY of a line without variants from being set
    // to 0.
    if (!order || !order->Used() || order->EOF_() || browser_->AARRY().isEmpty())
        return;
    double total = 0;
    // Memo and total come from the same call, so ORDQTY agrees with the variants stored beside it:
    // quantities 2 and 3.5 give 5.5.
    const QString memo = browser_->READMATRIX(&total);
    // Without the lock nothing is written and nothing reloaded, so the edits stay in the grid for
    // another try.
    if (!RECLOCK(this, *order, 5))
        return;
    order->FieldPut(QStringLiteral("MATRIX"), memo);
    order->FieldPut(QStringLiteral("ORDQTY"), total);
    order->Commit();
    order->Unlock(order->RecNo());
    refreshControls();
    reload();
}
