// The matrix grid of a matrix item (see matrixbrowser.h).
#include "inventory/matrixbrowser.h"

#include "common/arrayserver.h"
#include "common/busypointer.h"
#include "common/messages.h"
#include "controls/dbbrowser.h"
#include "tables/dbserver.h"
#include "tables/itemmemos.h"
#include "tables/locks.h"

#include <QVBoxLayout>
#include <algorithm>

namespace
{

// This order is shared by the columns, the record server's fields and the cells of a line, with
// the quantity last. The constructor compares pointers into this array, not texts, to find the
// quantity column.
const char *const kFields[] = {"MATRIX_DIM1", "MATRIX_DIM2", "MATRIX_DIM3", "MATRIXQTY"};
constexpr int kColumnWidth = 17;

} // namespace

QList<ArrayField> MATRIXBROWSER::fields()
{
    // The quantity is a text field as well, so a cell holds what the memo says and not a converted
    // number.
    return {{QStringLiteral("MATRIX_DIM1"), 'C', 15, 0},
            {QStringLiteral("MATRIX_DIM2"), 'C', 15, 0},
            {QStringLiteral("MATRIX_DIM3"), 'C', 15, 0},
            {QStringLiteral("MATRIXQTY"), 'C', 10, 0}};
}

MATRIXBROWSER::MATRIXBROWSER(QWidget *owner, DBSERVER *item) : QWidget(owner), item_(item)
{
    setObjectName(QStringLiteral("MATRIXBROWSER"));
    setWindowTitle(QString());
    // The sub-window holds nothing but its grid, laid out to fill it, so it
    // is built here rather than from a resource of one control.
    grid_ = new DBBROWSER(this);
    grid_->setObjectName(QStringLiteral("MATRIXGRID"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    QList<DATACOLUMN *> columns;
    for (const char *name : kFields)
        columns.append(
            new DATACOLUMN(QLatin1String(name), kColumnWidth,
                           name == kFields[3] ? QStringLiteral("In Stock") : QStringLiteral("-")));
    grid_->ADDCOLUMN(columns);
    // Comes after ADDCOLUMN, since filling writes the headings into the columns.
    POSTINIT();
}

MATRIXBROWSER::~MATRIXBROWSER()
{
    // own_ is destroyed before the child grid, so the grid's model has to let go of the record
    // server first.
    grid_->gridModel()->Release();
}

DATACOLUMN *MATRIXBROWSER::column(int index) const
{
    // An index out of range gives null, which the callers test for.
    return grid_->Columns().value(index);
}

void MATRIXBROWSER::POSTINIT()
{
    const auto stored = [this] { return item_->FieldGet(QStringLiteral("MATRIX")).toString(); };
    QString memo = item_ && item_->Used() ? stored() : QString();
    if (!memo.isEmpty() && memo.endsWith(u'|')) {
        // Shortened here too, so that the grid is filled correctly when the lock is refused.
        memo.chop(1);
        // Under the lock the memo is the one stored then: a variant another
        // station sold or received while the lock was awaited keeps its
        // quantity.
        if (RECLOCK(this, *item_, 5)) {
            memo = stored();
            // Tested again because the memo stored by now may have lost its "|" already; then
            // nothing is written.
            if (memo.endsWith(u'|')) {
                memo.chop(1);
                item_->FieldPut(QStringLiteral("MATRIX"), memo);
            }
            // Committed before the unlock, so that the next station to get the lock finds the
            // shortened memo.
            item_->Commit();
            item_->Unlock();
        }
    }
    AARRY.clear();
    sources_.clear();
    filled_ = memo;
    // Kept for the comparison below, as reported_ is cleared on each fill and set again only when
    // this memo has unreadable rows.
    const QString previous = reported_;
    reported_.clear();
    if (!memo.isEmpty()) {
        BusyPointer busy;
        const MatrixMemo matrix = readMatrixMemo(memo);
        if (!matrix.rows.isEmpty()) {
            WRITEHEADINGS(matrix.headings.value(0), matrix.headings.value(1),
                          matrix.headings.value(2));
            const QList<QStringList> &rows = matrix.rows;
            for (int i = 0; i < rows.size(); ++i)
                sources_.append(i);
            // The indexes are sorted, not the rows, so that sources_ stays parallel to AARRY.
            // First dimensions M, L, M give the order 1, 0, 2: being stable, the sort leaves equal
            // ones in memo order.
            std::stable_sort(sources_.begin(), sources_.end(),
                             [&rows](int a, int b) { return rows.at(a).at(0) < rows.at(b).at(0); });
            for (int i : sources_)
                AARRY.append(
                    {rows.at(i).at(0), rows.at(i).at(1), rows.at(i).at(2), rows.at(i).at(3)});
        }
        // Rows that cannot be read whole are named before anything is saved
        // over them, once while the grid shows that item's memo: filling it
        // again (the window's opening fills it more than once) says nothing
        // new.
        const QString key = QString::number(item_->RecNo()) + u'|' + memo;
        const bool told = key == previous;
        if (!matrix.malformed.isEmpty())
            reported_ = key;
        if (!matrix.malformed.isEmpty() && !told) {
            busy.done();
            MSG_STOP(QStringLiteral("The matrix of item ") +
                         item_->FieldGet(QStringLiteral("PLU")).toString().trimmed() +
                         QStringLiteral(" holds rows that cannot be read whole:") + QChar(13) +
                         QChar(13) + matrix.malformed.join(QChar(13)) + QChar(13) + QChar(13) +
                         QStringLiteral("Check them before saving the matrix."),
                     QStringLiteral("MEMO ERROR"));
        }
    }
    // Must come before own_ is replaced, which destroys the old server while the grid may still be
    // using it.
    grid_->gridModel()->Release();
    own_ = std::make_unique<ARRAYSERVER>(fields(), AARRY);
    // Rows marked by DELETE are passed over from here on, which is how lines() comes to leave them
    // out.
    own_->SETDELETED(true);
    server_ = own_.get();
    grid_->Use(server_);
    server_->GOTOP();
}

// Null puts the grid back on its own server, which stays alive meanwhile. The caller's server must
// exist for as long as it is in use here. Clearing reported_ lets the next fill name unreadable
// rows again.
void MATRIXBROWSER::useServer(ARRAYSERVER *server)
{
    reported_.clear();
    grid_->gridModel()->Release();
    server_ = server ? server : own_.get();
    grid_->Use(server_);
}

void MATRIXBROWSER::WRITEHEADINGS(const QString &first, const QString &second, const QString &third)
{
    const QString headings[] = {first, second, third};
    for (int i = 0; i < 3; ++i)
        if (DATACOLUMN *c = column(i))
            c->Caption = headings[i];
    // The captions are plain members, so the view learns of the change only through this signal.
    // The range stops at 2 because the quantity column keeps its heading.
    emit grid_->gridModel()->headerDataChanged(Qt::Horizontal, 0, 2);
}

QString MATRIXBROWSER::READHEADINGS() const
{
    QStringList headings;
    for (int i = 0; i < 3; ++i) {
        const QString caption = column(i) ? column(i)->Caption.trimmed() : QString();
        headings.append(caption.isEmpty() ? QStringLiteral("-") : caption);
    }
    return headings.join(u',');
}

// Walks the record server itself and leaves it at its end, so a caller that goes on to read or set
// the current row has to position it first. Notices are held back during the walk.
QList<MatrixLine> MATRIXBROWSER::lines()
{
    QList<MatrixLine> lines;
    const bool own = server_ == own_.get();
    server_->GOTOP();
    server_->SUSPENDNOTIFICATION();
    while (!server_->EOF_()) {
        MatrixLine line;
        for (const char *name : kFields)
            line.cells.append(server_->FIELDGET(name).toString().trimmed());
        const qsizetype row = qsizetype(server_->RECNO()) - 1;
        // Record numbers start at 1 and follow AARRY, so record 1 shows variant sources_[0]. With
        // five variants filled, an appended record 6 gives row 5, which is out of range, and its
        // source stays unset.
        if (own && row >= 0 && row < sources_.size())
            line.source = sources_.at(row);
        lines.append(line);
        // Leaves the loop when the move fails, which would otherwise read the same row without
        // end.
        if (!server_->SKIP(1))
            break;
    }
    server_->RESETNOTIFICATION();
    return lines;
}

QList<QStringList> MATRIXBROWSER::liveRows()
{
    QList<QStringList> rows;
    for (const MatrixLine &line : lines())
        rows.append(line.cells);
    return rows;
}

QString MATRIXBROWSER::READMATRIX()
{
    QStringList captions;
    for (int i = 0; i < 3; ++i)
        captions.append(column(i) ? column(i)->Caption : QString());
    return writeMatrixMemo(captions, liveRows(), true);
}

double MATRIXBROWSER::MATRIXONHAND()
{
    return matrixOnHand(liveRows());
}

// Only marks rows in the record server; the item's stored memo is not touched.
void MATRIXBROWSER::MATRIXCLEAR()
{
    server_->GOTOP();
    while (!server_->EOF_()) {
        server_->DELETE();
        if (!server_->SKIP(1))
            break;
    }
}

void MATRIXBROWSER::MATRIXREFRESH()
{
    server_->REFRESH();
}

QString MATRIXBROWSER::field(const char *name) const
{
    return server_->FIELDGET(name).toString();
}

// Changes the current row of the record server under the grid, not the item table.
void MATRIXBROWSER::setField(const char *name, const QString &value)
{
    server_->FIELDPUT(name, value);
}

QString MATRIXBROWSER::MATRIX_DIM1() const
{
    return field("MATRIX_DIM1");
}
QString MATRIXBROWSER::MATRIX_DIM2() const
{
    return field("MATRIX_DIM2");
}
QString MATRIXBROWSER::MATRIX_DIM3() const
{
    return field("MATRIX_DIM3");
}
QString MATRIXBROWSER::MATRIXQTY() const
{
    return field("MATRIXQTY");
}
void MATRIXBROWSER::MATRIX_DIM1(const QString &value)
{
    setField("MATRIX_DIM1", value);
}
void MATRIXBROWSER::MATRIX_DIM2(const QString &value)
{
    setField("MATRIX_DIM2", value);
}
void MATRIXBROWSER::MATRIX_DIM3(const QString &value)
{
    setField("MATRIX_DIM3", value);
}
void MATRIXBROWSER::MATRIXQTY(const QString &value)
{
    setField("MATRIXQTY", value);
}
