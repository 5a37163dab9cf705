#include "purchasing/supplierbrowse.h"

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

bool isFlag(const QString &field)
{
    return field.compare(QLatin1String("pr"), Qt::CaseInsensitive) == 0;
}

// The grid's rows: logical values as check boxes (a click writes the field
// under its record lock, as an edit does), text without trailing blanks.
class SupplierGridModel : public GridModel
{
  public:
    using GridModel::GridModel;

    bool isLogical(const QModelIndex &index) const
    {
        const DATACOLUMN *c = column(index.column());
        return c && c->Type() == 'L';
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (isLogical(index)) {
            if (role == Qt::CheckStateRole)
                return GridModel::data(index, Qt::EditRole).toBool() ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole)
                return {};
        }
        QVariant value = GridModel::data(index, role);
        if (role == Qt::DisplayRole && value.typeId() == QMetaType::QString) {
            QString text = value.toString();
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            return text;
        }
        return value;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags f = GridModel::flags(index);
        return isLogical(index) && (f & Qt::ItemIsEditable) ? f | Qt::ItemIsUserCheckable : f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role == Qt::CheckStateRole && isLogical(index))
            return GridModel::setData(index, value.toInt() == Qt::Checked, Qt::EditRole);
        return GridModel::setData(index, value, role);
    }
};

} // namespace

const QList<SupplierColumn> &defaultSupplierColumns()
{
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
    if (kept.size() != defaultSupplierColumns().size())
        return defaultSupplierColumns();
    QList<SupplierColumn> columns;
    for (const QStringList &row : kept)
        columns.append({row.value(0), row.value(1).trimmed().toInt(), row.value(2)});
    return columns;
}

SUPPLIERBROWSETAB::SUPPLIERBROWSETAB(QWidget *owner, DBSERVER *suppliers)
    : QWidget(owner), suppliers_(suppliers)
{
    setObjectName(QStringLiteral("SUPPLIERBROWSETAB"));
    controls::buildDialog(QStringLiteral("SUPPLIERBROWSETAB"), this, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("BBROWSER2"));
    grid_->setProperty("controlId", 100);
    grid_->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    POSTINIT();
}

void SUPPLIERBROWSETAB::POSTINIT()
{
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setShowGrid(true);
    grid_->verticalHeader()->hide();
    // No row resizing, every row the same height.
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid_->horizontalHeader()->setSectionsMovable(true);

    columns_ = supplierColumns(MYGETCOLUMNS(QStringLiteral("SUPPLIERWIN")));
    if (!suppliers_ || !suppliers_->Used()) {
        MSG(QStringLiteral("Supplier data not linked to browser window."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    model_ = new SupplierGridModel(this);
    model_->setOwnerWindow(this);
    model_->setLockTimeout(5);
    for (const SupplierColumn &c : std::as_const(columns_)) {
        if (suppliers_->FieldPos(c.field.toUpper()) == 0) {
            MSG_STOP(QStringLiteral("Failed to create data browser columns."),
                     QStringLiteral("PROCESS ERROR"));
            return;
        }
        auto *column = new DATACOLUMN(c.field.toUpper(), 0, c.caption);
        column->TextColor = TextColour;
        column->Background = isFlag(c.field) ? QBrush(FlagColour) : QBrush(CellColour);
        // Logical values show as check boxes.
        if (isFlag(c.field))
            column->LOGICDRAWFUNCTION();
        model_->addColumn(column);
    }
    model_->Use(suppliers_);
    grid_->setModel(model_);
    // A default column is at least as wide as its caption; a kept layout
    // shows the widths the user left.
    const bool defaults = columns_ == defaultSupplierColumns();
    const QFontMetrics captionFont(grid_->horizontalHeader()->font());
    for (int i = 0; i < columns_.size(); ++i) {
        int width = columns_[i].width;
        if (defaults)
            width = std::max(width, captionFont.horizontalAdvance(columns_[i].caption) + 16);
        grid_->setColumnWidth(i, isFlag(columns_[i].field) ? FlagWidth : width);
    }
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (following_ || !current.isValid() || !suppliers_)
                    return;
                const quint32 recno = model_->recordAt(current.row());
                if (recno != 0 && (suppliers_->EOF_() || suppliers_->RecNo() != recno))
                    suppliers_->GoTo(recno);
            });
    connect(model_, &GridModel::currentRowChanged, this, [this] { follow(); });
    follow();
    grid_->setFocus();
}

void SUPPLIERBROWSETAB::follow()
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

void SUPPLIERBROWSETAB::refresh()
{
    if (!model_ || !grid_->model())
        return;
    model_->refresh();
    follow();
    grid_->viewport()->update();
}
