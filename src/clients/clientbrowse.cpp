#include "clients/clientbrowse.h"

#include "common/busypointer.h"
#include "common/messages.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "tables/dbserver.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

constexpr int FlagWidth = 55;
constexpr int RowHeight = 24;

// Text, cell background and the flag column's own brush.
const QColor TextColour(0x00, 0x00, 0x00);
const QColor CellColour(0xff, 0xff, 0xff);
const QColor FlagColour(0xe8, 0xe8, 0xe8);

} // namespace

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
    if (kept.size() != defaultClientColumns().size())
        return defaultClientColumns();
    QList<ClientColumn> columns;
    for (const QStringList &row : kept)
        columns.append({row.value(0), row.value(1).trimmed().toInt(), row.value(2)});
    return columns;
}

int clientCaptionOrder(const QString &field)
{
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
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("BBROWSER2"));
    grid_->setProperty("controlId", 100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setShowGrid(true);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setSectionsClickable(true);

    columns_ = clientColumns(MYGETCOLUMNS(QStringLiteral("CLIENTWIN")));
    model_ = new GridModel(this);
    model_->setOwnerWindow(this);
    model_->setLockTimeout(5);
    for (const ClientColumn &c : std::as_const(columns_)) {
        auto *column = new DATACOLUMN(c.field.toUpper(), 0, c.caption);
        const bool flag = c.field.compare(QLatin1String("pr"), Qt::CaseInsensitive) == 0;
        column->TextColor = TextColour;
        column->Background = flag ? QBrush(FlagColour) : QBrush(CellColour);
        if (flag)
            column->LOGICDRAWFUNCTION();
        model_->addColumn(column);
    }
    if (!clients_ || !clients_->Used()) {
        MSG(QStringLiteral("Client data not linked to browser window."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    for (const ClientColumn &c : std::as_const(columns_))
        if (clients_->FieldPos(c.field.toUpper()) == 0) {
            MSG_STOP(QStringLiteral("Failed to create data browser columns."),
                     QStringLiteral("PROCESS ERROR"));
            return;
        }
    model_->Use(clients_);
    grid_->setModel(model_);
    // A default column is at least as wide as its caption; a kept layout
    // shows the widths the user left.
    const bool defaults = columns_ == defaultClientColumns();
    const QFontMetrics captionFont(grid_->horizontalHeader()->font());
    for (int i = 0; i < columns_.size(); ++i) {
        const bool flag = columns_[i].field.compare(QLatin1String("pr"), Qt::CaseInsensitive) == 0;
        int width = columns_[i].width;
        if (defaults)
            width = std::max(width, captionFont.horizontalAdvance(columns_[i].caption) + 16);
        grid_->setColumnWidth(i, flag ? FlagWidth : width);
    }
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { CAPTIONCLICK(columns_.value(logical).field); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (following_ || !current.isValid() || !clients_)
                    return;
                const quint32 recno = model_->recordAt(current.row());
                if (recno != 0 && (clients_->EOF_() || clients_->RecNo() != recno))
                    clients_->GoTo(recno);
            });
    connect(model_, &GridModel::currentRowChanged, this, [this] { follow(); });
    follow();
    grid_->setFocus();
}

void CL_BROWSETAB::follow()
{
    following_ = true;
    const int row = model_->currentRow();
    if (row < 0) {
        grid_->selectionModel()->clearCurrentIndex();
        grid_->clearSelection();
    } else {
        const QModelIndex index = model_->index(row, std::max(grid_->currentIndex().column(), 0));
        grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        grid_->scrollTo(index);
    }
    following_ = false;
}

void CL_BROWSETAB::refresh()
{
    if (!grid_->model())
        return;
    model_->refresh();
    follow();
    grid_->viewport()->update();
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
    clients_->SetOrder(order);
    clients_->Commit();
    clients_->Skip(0);
    clients_->GoTop();
    refresh();
}
