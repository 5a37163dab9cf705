/*
 * Shows the client table in a grid and keeps the grid's current row and the table's current record
 * together. The constructor builds the page, chooses the columns, binds them to the table and
 * connects the signals; from then on a row change runs follow(), and a caption click runs
 * CAPTIONCLICK(), which reorders the table and ends in refresh(). The table comes from the caller
 * and is held through a QPointer, which turns null if the table is destroyed first. The helpers
 * that tie row and record together share the one flag following_, so each must be given the same
 * member.
 */
#include "clients/clientbrowse.h"

#include "common/busypointer.h"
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

// Has to match the field name in the column list, which is lower case, for the flag column to be
// recognised.
const QString FlagField = QStringLiteral("pr");

} // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. The
// constructor also compares its columns with this list to tell the default layout from a kept one.
const QList<ClientColumn> &defaultClientColumns()
{
    static const QList<ClientColumn> columns = {
        {QStringLiteral("pr"), 55, QStringLiteral("FLAG")},
        {QStringLiteral("fname"), 100, QStringLiteral("FIRST NAME")},
        {QStringLiteral("lname"), 130, QStringLiteral("LAST NAME")},
        {QStringLiteral("company"), 130, QStringLiteral("COMPANY")},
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
        {QStringLiteral("custno"), 80, QStringLiteral("CUSTOMER NUMBER")},
        {QStringLiteral("lpurchase"), 80, QStringLiteral("LAST PURCHASE")},
        {QStringLiteral("credit"), 40, QStringLiteral("CREDIT LIMIT")},
        {QStringLiteral("points"), 80, QStringLiteral("POINTS")},
        {QStringLiteral("acctno"), 100, QStringLiteral("ACCOUNT NUMBER")},
        {QStringLiteral("clienttype"), 150, QStringLiteral("CLIENT TYPE")},
    };
    return columns;
}

QList<ClientColumn> clientColumns(const QList<QStringList> &kept)
{
    // Kept widths are text: " 130 " becomes 130, and text that is no number becomes 0.
    return controls::keptGridColumns(kept, defaultClientColumns(),
                                     [](const QString &width) { return width.trimmed().toInt(); });
}

int clientCaptionOrder(const QString &field)
{
    // The place in this array is the order number less one, so the names must stay in the sequence
    // of the table's orders. CUSTNO at index 2 gives order 3; a name inserted before it would
    // shift every later one.
    static const char *const fields[] = {"LNAME",      "COMPANY",   "CUSTNO", "ZIP",
                                         "STATE",      "LPURCHASE", "EMAIL",  "WORKPHONE",
                                         "CLIENTTYPE", "ACCTNO"};
    const QString name = field.trimmed().toUpper();
    for (int i = 0; i < int(std::size(fields)); ++i)
        if (name == QLatin1String(fields[i]))
            return i + 1;
    return 0;
}

CL_BROWSETAB::CL_BROWSETAB(QWidget *owner, DBSERVER *clients) : QWidget(owner), clients_(clients)
{
    setObjectName(QStringLiteral("CL_BROWSETAB"));
    controls::buildDialog(QStringLiteral("CL_BROWSETAB"), this, this);
    grid_ = controls::makeTableGrid(this, QStringLiteral("BBROWSER2"));
    controls::setUpTableGrid(grid_, RowHeight,
                             QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setShowGrid(true);
    grid_->horizontalHeader()->setSectionsClickable(true);

    columns_ = clientColumns(MYGETCOLUMNS(QStringLiteral("CLIENTWIN")));
    model_ = new controls::TableGridModel(this);
    model_->setOwnerWindow(this);
    model_->setLockTimeout(5);
    // The grid and model already exist here, so BROWSER() and model() are not null even on a page
    // left without a table.
    if (!clients_ || !clients_->Used()) {
        MSG(QStringLiteral("Client data not linked to browser window."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    // The default columns take their listed widths, widened only where this
    // platform's font would cut the caption; a kept layout shows the widths
    // the user left.
    const bool setUp =
        controls::bindGridColumns(grid_, model_, *clients_, columns_,
                                  columns_ == defaultClientColumns(), FlagField, FlagWidth);
    // The table is looked up through the member at each call, so a destroyed table is seen as null
    // instead of a stale pointer.
    controls::moveTableWithGrid(
        this, grid_, model_, [this]() -> DBSERVER * { return clients_; }, following_);
    connect(model_, &GridModel::currentRowChanged, this, [this] { follow(); });
    // The connection reports later row changes only, so the first alignment needs this direct
    // call.
    follow();
    // A column that could not be set up ends the set-up: no caption clicks.
    if (!setUp)
        return;
    // The signal carries the logical index, which stays with its column when columns are moved, so
    // it can index columns_. An index outside the list gives an empty field name, which has no
    // order.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { CAPTIONCLICK(columns_.value(logical).field); });
    grid_->setFocus();
}

void CL_BROWSETAB::follow()
{
    controls::followGridRow(grid_, model_, following_);
}

void CL_BROWSETAB::refresh()
{
    controls::refreshTableGrid(grid_, model_, following_);
}

void CL_BROWSETAB::CAPTIONCLICK(const QString &field)
{
    const int order = clientCaptionOrder(field);
    if (order == 0) {
        MSG(QStringLiteral("That column is not available for sorting."),
            QStringLiteral("SORRY..."));
        return;
    }
    if (!clients_)
        return;
    BusyPointer busy;
    // The new order must be in force before GoTop, which then finds that order's first record;
    // refresh() comes last because it shows whatever record is current.
    clients_->SetOrder(order);
    clients_->Commit();
    clients_->Skip(0);
    clients_->GoTop();
    refresh();
}
