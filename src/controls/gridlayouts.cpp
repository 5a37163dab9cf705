/*
 * Turns column layouts into one text per grid and back, and stores them in the registry under a
 * section and an upper-case key. The data grid goes through joinDataColumnLayout and
 * splitDataColumnLayout and matches columns by name when it restores them. The list windows use a
 * separate section and a format with captions, and MYGETCOLUMNS only hands back the rows without
 * applying them to a grid.
 */
#include "controls/gridlayouts.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "common/registry.h"
#include "common/text.h"

namespace
{

// The sections as each side spells them; the registry matches names without
// regard to case, so both address one place.
const QString DataColumnWrite = QStringLiteral("DataColumn properties");
const QString DataColumnRead = QStringLiteral("Datacolumn properties");
const QString Tv30Write = QStringLiteral("TV30 DataColumn properties");
const QString Tv30Read = QStringLiteral("TV30 Datacolumn properties");

// This platform has no run-time library registry store of its own: the
// program's registry store, under the current user, keeps the layouts.
CLASS_HKCU layoutRegistry()
{
    CLASS_HKCU registry;
    registry.WORKING_SUBKEY(GridLayoutKey);
    return registry;
}

} // namespace

QString readGridLayout(const QString &section, const QString &key)
{
    // The key is put in capitals here and in writeGridLayout alike, so callers may spell it in
    // either case.
    CLASS_HKCU registry = layoutRegistry();
    return registry.GETSTRING(section, key.toUpper());
}

void writeGridLayout(const QString &section, const QString &key, const QString &text)
{
    CLASS_HKCU registry = layoutRegistry();
    registry.WRITESTRING(section, key.toUpper(), text);
    registry.FLUSH();
}

// The result for an unknown name is the same as for a match in the first row. With empty rows it
// is also 1, so a caller must check for that before it uses the result as an index.
int ASCANNAME(const QList<ColumnLayoutRow> &rows, const DATACOLUMN &column)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].name == column.Name)
            return i + 1;
    return 1;
}

QString joinDataColumnLayout(const QList<ColumnLayoutRow> &rows)
{
    QString text;
    for (const ColumnLayoutRow &r : rows)
        text += r.name + u'{' + QString::number(r.width) + u'}';
    return text;
}

// "NAME{80}CITY{120}" gives NAME with 80 and CITY with 120. A tail without its closing brace is
// dropped, and a width that is not a number becomes 0. Names must not hold braces, since nothing
// escapes them.
QList<ColumnLayoutRow> splitDataColumnLayout(const QString &text)
{
    QList<ColumnLayoutRow> rows;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'{', at);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        rows.append(
            {text.mid(at, open - at), text.mid(open + 1, close - open - 1).trimmed().toInt()});
        at = close + 1;
    }
    return rows;
}

// ---------------------------------------------------------------------------
// DBBROWSER layouts

QString DBBROWSER::layoutKey(const QString &key) const
{
    // A key given by the caller wins; otherwise the owner's class name serves, so grids of the
    // same owner class share one layout unless they pass keys.
    if (!key.isEmpty())
        return key.toUpper();
    if (!owner_)
        return {};
    return QString::fromLatin1(owner_->metaObject()->className()).toUpper();
}

void DBBROWSER::SAVEDATACOLUMNPOSITIONSANDSIZES(const QString &key)
{
    struct Entry {
        int visual;
        ColumnLayoutRow row;
    };
    QList<Entry> entries;
    for (DATACOLUMN *c : Columns())
        entries.append({VisualPos(c), {c->Name, c->Width}});
    // The layout records the order on screen, which may differ from the order of Columns() once
    // the user has dragged a heading.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.visual < b.visual; });
    QList<ColumnLayoutRow> rows;
    for (const Entry &e : entries)
        rows.append(e.row);
    writeGridLayout(DataColumnWrite, layoutKey(key), joinDataColumnLayout(rows));
}

QList<ColumnLayoutRow> DBBROWSER::GETDATACOLUMNPOSITIONSANDSIZES(const QString &key) const
{
    return splitDataColumnLayout(readGridLayout(DataColumnRead, layoutKey(key)));
}

void DBBROWSER::RESTOREDATACOLUMNPOSITIONSANDSIZES(const QString &key)
{
    const QList<ColumnLayoutRow> rows = GETDATACOLUMNPOSITIONSANDSIZES(key);
    // Without saved rows the grid stays as it is; the lookup of widths below also relies on there
    // being at least one row.
    if (rows.isEmpty())
        return;
    setUpdatesEnabled(false);
    QList<DATACOLUMN *> order = Columns();
    // Columns missing from the saved layout rank with its first column and take its width; the
    // stable sort keeps columns of equal rank in their present order.
    std::stable_sort(order.begin(), order.end(), [&rows](DATACOLUMN *a, DATACOLUMN *b) {
        return ASCANNAME(rows, *a) < ASCANNAME(rows, *b);
    });
    for (DATACOLUMN *c : order)
        c->Width = rows[ASCANNAME(rows, *c) - 1].width;
    // The columns are registered again in the new order: the screen order is
    // the registration order.
    QHeaderView *h = horizontalHeader();
    model_->setColumnOrder(order);
    // Undoes earlier moves in the header so that visual and logical positions agree again. Going
    // upwards, each move leaves the positions already settled alone: visual order 2,0,1 becomes
    // 0,2,1 and then 0,1,2.
    for (int logical = 0; logical < h->count(); ++logical) {
        const int visual = h->visualIndex(logical);
        if (visual != logical)
            h->moveSection(visual, logical);
    }
    applyWidths();
    setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// List-window layouts

void MYSAVECOLUMNS(const QString &key, const QTableView &grid)
{
    const QAbstractItemModel *model = grid.model();
    const QHeaderView *h = grid.horizontalHeader();
    if (!model || !h)
        return;
    QString text;
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (h->isSectionHidden(logical))
            continue;
        const QVariant name = model->headerData(logical, Qt::Horizontal, GridModel::ColumnNameRole);
        const QVariant caption = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole);
        // The first visible column without a name ends the walk; the columns collected before it
        // are still saved.
        if (!name.isValid() || name.toString().isEmpty())
            break;
        text += name.toString() + u',' + QString::number(h->sectionSize(logical)) + u',' +
                caption.toString() + u'|';
    }
    // An empty result leaves the layout saved earlier in place, which is why clearing has a
    // function of its own.
    if (!text.isEmpty())
        writeGridLayout(Tv30Write, key, text);
}

void clearGridColumns(const QString &key)
{
    writeGridLayout(Tv30Write, key, QString());
}

QList<QStringList> MYGETCOLUMNS(const QString &key)
{
    const QString text = readGridLayout(Tv30Read, key);
    QList<QStringList> rows;
    if (text.isEmpty())
        return rows;
    for (const QString &part : FT_PARSE(text, QStringLiteral("|"))) {
        const QStringList pieces = FT_PARSE(part, QStringLiteral(","));
        // Callers can rely on name, width and caption being present in each row; the width is
        // still text.
        if (pieces.size() == 3)
            rows.append(pieces);
    }
    return rows;
}
