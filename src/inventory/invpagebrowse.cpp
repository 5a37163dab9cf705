// The Browse page: the inventory browser's grid model on a page.
#include "inventory/invpagebrowse.h"

#include "common/busypointer.h"
#include "common/messages.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/tablegrid.h"
#include "tables/dbserver.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
constexpr int FlagWidth = 55;
constexpr int RowHeight = 30;
} // namespace

BROWSETAB::BROWSETAB(QWidget *owner, DBSERVER *server) : QWidget(owner), server_(server)
{
    setObjectName(QStringLiteral("BROWSETAB"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("BBROWSER1"));
    grid_->setProperty("controlId", 100);
    grid_->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    grid_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->setTabKeyNavigation(true);
    grid_->setShowGrid(true);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid_->horizontalHeader()->setFixedHeight(RowHeight);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->setStyleSheet(QStringLiteral(
        "QHeaderView::section { color: black; background: #c0d8f0; border: 1px solid #808080; }"
        "QTableView { selection-background-color: #ffe080; selection-color: black; }"));

    columns_ = browserColumns(MYGETCOLUMNS(QStringLiteral("INVWIN")), *server_);
    model_ = makeInventoryGridModel(this, columns_, server_, true);
    model_->setOwnerWindow(this);
    model_->setLockTimeout(5);
    grid_->setModel(model_);
    followRowShifts(grid_, model_);
    for (int i = 0; i < columns_.size(); ++i) {
        const bool flag =
            columns_[i].field.compare(QLatin1String("prtflag"), Qt::CaseInsensitive) == 0;
        grid_->setColumnWidth(i, flag ? FlagWidth : columns_[i].width);
        if (flag)
            model_->column(i)->Background = QBrush(QColor(0xe0, 0xf0, 0xe0));
    }
    // The flag column keeps the place the layout gives it.
    if (const int flag = flagColumn(); flag >= 0)
        controls::pinGridColumn(grid_, flag);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { CAPTIONCLICK(columns_.value(logical).field); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (following_ || !current.isValid() || !server_)
                    return;
                const quint32 recno = model_->recordAt(current.row());
                if (recno != 0 && (server_->EOF_() || server_->RecNo() != recno))
                    server_->GoTo(recno);
            });
    connect(model_, &GridModel::currentRowChanged, this, [this] { follow(); });
    freezeFirstColumn();
    follow();
}

int BROWSETAB::flagColumn() const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(QLatin1String("prtflag"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The first column keeps its place and stays in view when the grid scrolls
// sideways; a caption click on it sorts as on the grid.
void BROWSETAB::freezeFirstColumn()
{
    const int first = grid_->horizontalHeader()->logicalIndex(0);
    if (first < 0)
        return;
    controls::pinGridColumn(grid_, first);
    frozen_ = controls::freezeGridColumn(grid_, first);
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { CAPTIONCLICK(columns_.value(logical).field); });
}

void BROWSETAB::follow()
{
    following_ = true;
    showCurrentRow(grid_, model_);
    following_ = false;
}

void BROWSETAB::refresh()
{
    model_->refresh();
    follow();
    grid_->viewport()->update();
}

void BROWSETAB::CAPTIONCLICK(const QString &field)
{
    if (sortByCaption(*server_, field))
        refresh();
}
