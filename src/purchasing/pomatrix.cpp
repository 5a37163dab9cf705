#include "purchasing/pomatrix.h"

#include "common/busypointer.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "purchasing/porules.h"
#include "tables/locks.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// Grid columns: the quantity, then the three values.
constexpr int kQuantityColumn = 0;
} // namespace

POMATRIXBROWSER::POMATRIXBROWSER(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("POMATRIXBROWSER"));
    controls::buildDialog(QStringLiteral("POMATRIXBROWSER"), this, this);
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("MATRIXGRID"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    const QFontMetrics metrics(grid_->font());
    const int widths[] = {12, 18, 19, 19};
    for (int i = 0; i < 4; ++i)
        grid_->setColumnWidth(i, metrics.averageCharWidth() * widths[i]);
    WRITEHEADINGS(headings_[0], headings_[1], headings_[2]);
}

void POMATRIXBROWSER::WRITEHEADINGS(const QString &first, const QString &second,
                                    const QString &third)
{
    // The texts may be the headings shown so far: copied before replacing.
    const QStringList headings{first, second, third};
    headings_ = headings;
    grid_->setHorizontalHeaderLabels(QStringList{QStringLiteral("Order Qty")} + headings);
}

void POMATRIXBROWSER::setRows(const QList<QStringList> &rows)
{
    grid_->clearContents();
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        grid_->setItem(r, kQuantityColumn, new QTableWidgetItem(row.value(3)));
        for (int c = 0; c < 3; ++c)
            grid_->setItem(r, c + 1, new QTableWidgetItem(row.value(c)));
    }
    if (!rows.isEmpty())
        grid_->setCurrentCell(0, kQuantityColumn);
}

QList<QStringList> POMATRIXBROWSER::AARRY() const
{
    QList<QStringList> rows;
    auto text = [this](int r, int c) {
        const QTableWidgetItem *item = grid_->item(r, c);
        return item ? item->text() : QString();
    };
    for (int r = 0; r < grid_->rowCount(); ++r)
        rows.append({text(r, 1), text(r, 2), text(r, 3), text(r, kQuantityColumn)});
    return rows;
}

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
    const controls::DialogUnits units = controls::DialogUnits::of(font());
    browser_->setGeometry(units.toPixels(QRect(186, 34, 274, 185)));
    browser_->show();
}

void POMATRIXTAB::reload()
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
    const MatrixRows rows = readMatrixRows(memo);
    browser_->WRITEHEADINGS(rows.headings[0], rows.headings[1], rows.headings[2]);
    QList<QStringList> variants = rows.variants;
    std::stable_sort(variants.begin(), variants.end(),
                     [](const QStringList &a, const QStringList &b) { return a[0] < b[0]; });
    browser_->setRows(variants);
    controls::namedControl<QPushButton>(this, "UPBUTTON")->setFocus();
}

void POMATRIXTAB::HB_POMATRIXTAB()
{
    TVHELP(this, QStringLiteral("Purchase Orders Matrix Tab"));
}

void POMATRIXTAB::SAVEBUTTON()
{
    DBSERVER *order = Server();
    if (!order || !order->Used() || order->EOF_() || browser_->AARRY().isEmpty())
        return;
    double total = 0;
    const QString memo = browser_->READMATRIX(&total);
    if (!RECLOCK(this, *order, 5))
        return;
    order->FieldPut(QStringLiteral("MATRIX"), memo);
    order->FieldPut(QStringLiteral("ORDQTY"), total);
    order->Commit();
    order->Unlock(order->RecNo());
    refreshControls();
    reload();
}
