/*
 * Builds the supplier grid and links its current row with the table's current record. The
 * constructor makes the grid and hands over to POSTINIT(), which picks the columns, binds a model
 * to the table and connects both sides: moveTableWithGrid() is given the grid and the table, and
 * follow() answers the model's row changes. These two and refresh() share following_. Without an
 * open table the set-up stops early and model_ stays null, which the window's finish() tests
 * before it releases the model.
 */
#include "purchasing/supplierbrowse.h"

#include "common/messages.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/tablegrid.h"
#include "tables/dbserver.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

constexpr int FlagWidth = 55;
constexpr int RowHeight = 24;

const QString FlagField = QStringLiteral("pr");

} // namespace

const QList<SupplierColumn> &defaultSupplierColumns()
{
    // Built on the first call and kept for the program's run, so the returned reference stays
    // valid. The flag's 40 gives way to FlagWidth when the columns are bound, and HOMEPHONE is the
    // field shown as the mobile phone.
    static const QList<SupplierColumn> columns = {
        {QStringLiteral("pr"), 40, QStringLiteral("FLAG")},
        {QStringLiteral("fname"), 80, QStringLiteral("FIRST NAME")},
        {QStringLiteral("lname"), 100, QStringLiteral("LAST NAME")},
        {QStringLiteral("company"), 100, QStringLiteral("COMPANY")},
        {QStringLiteral("addr1"), 150, QStringLiteral("ADDRESS 1")},
        {QStringLiteral("addr2"), 150, QStringLiteral("ADDRESS 2")},
        {QStringLiteral("city"), 80, QStringLiteral("CITY")},
        {QStringLiteral("state"), 80, QStringLiteral("STATE / PROV")},
        {QStringLiteral("zip"), 60, QStringLiteral("POSTAL CODE")},
        {QStringLiteral("country"), 85, QStringLiteral("COUNTRY")},
        {QStringLiteral("workphone"), 80, QStringLiteral("PHONE NUMBER")},
        {QStringLiteral("ext"), 40, QStringLiteral("EXTENSION")},
        {QStringLiteral("fax"), 80, QStringLiteral("FAX NUMBER")},
        {QStringLiteral("homephone"), 80, QStringLiteral("MOBILE PHONE")},
        {QStringLiteral("email"), 130, QStringLiteral("EMAIL")},
    };
    return columns;
}

QList<SupplierColumn> supplierColumns(const QList<QStringList> &kept)
{
    // The kept width is text: " 95 " is trimmed and gives 95.
    return controls::keptGridColumns(kept, defaultSupplierColumns(),
                                     [](const QString &width) { return width.trimmed().toInt(); });
}

SUPPLIERBROWSETAB::SUPPLIERBROWSETAB(QWidget *owner, DBSERVER *suppliers)
    : QWidget(owner), suppliers_(suppliers)
{
    setObjectName(QStringLiteral("SUPPLIERBROWSETAB"));
    controls::buildDialog(QStringLiteral("SUPPLIERBROWSETAB"), this, this);
    grid_ = controls::makeTableGrid(this, QStringLiteral("BBROWSER2"));
    grid_->setFrameShadow(QFrame::Sunken);
    POSTINIT();
}

void SUPPLIERBROWSETAB::POSTINIT()
{
    // No row resizing, every row the same height.
    controls::setUpTableGrid(grid_, RowHeight,
                             QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setShowGrid(true);

    // A kept layout that equals the default list compares equal below and is treated as the
    // default, so its columns are widened to their captions too.
    columns_ = supplierColumns(MYGETCOLUMNS(QStringLiteral("SUPPLIERWIN")));
    if (!suppliers_ || !suppliers_->Used()) {
        MSG(QStringLiteral("Supplier data not linked to browser window."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    // The page is the model's parent, so the model goes when the page goes.
    model_ = new controls::TableGridModel(this);
    model_->setOwnerWindow(this);
    model_->setLockTimeout(5);
    // A default column is at least as wide as its caption; a kept layout
    // shows the widths the user left.
    const bool setUp =
        controls::bindGridColumns(grid_, model_, *suppliers_, columns_,
                                  columns_ == defaultSupplierColumns(), FlagField, FlagWidth);
    // The table is asked for through the lambda each time, so a table destroyed meanwhile comes
    // back as null from the QPointer.
    controls::moveTableWithGrid(
        this, grid_, model_, [this]() -> DBSERVER * { return suppliers_; }, following_);
    connect(model_, &GridModel::currentRowChanged, this, [this] { follow(); });
    // Called once by hand, since the connection above only answers later row changes.
    follow();
    // A column that could not be set up ends the set-up there.
    if (setUp)
        grid_->setFocus();
}

void SUPPLIERBROWSETAB::follow()
{
    controls::followGridRow(grid_, model_, following_);
}

void SUPPLIERBROWSETAB::refresh()
{
    controls::refreshTableGrid(grid_, model_, following_);
}
