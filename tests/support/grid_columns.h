#pragma once
// The columns a grid shows, as the user sees them: each column's field (the
// model's column name, in capitals) and its caption, by logical position.
#include "controls/dbbrowser.h"
#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

namespace testsupport
{

// "FIELD|Caption" for each column of the grid.
inline QStringList shownColumns(const QTableView *grid)
{
    QStringList shown;
    const QAbstractItemModel *model = grid ? grid->model() : nullptr;
    for (int i = 0; model && i < model->columnCount(); ++i)
        shown << model->headerData(i, Qt::Horizontal, GridModel::ColumnNameRole).toString() + u'|' +
                     model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return shown;
}

// The same form for a list of columns ({field, width, caption}).
template <class Column> QStringList shownColumns(const QList<Column> &columns)
{
    QStringList shown;
    for (const Column &c : columns)
        shown << c.field.toUpper() + u'|' + c.caption;
    return shown;
}

// The logical position of the grid's column over `field` (any case); -1 when
// it shows none.
inline int gridColumnOf(const QTableView *grid, const QString &field)
{
    const QAbstractItemModel *model = grid ? grid->model() : nullptr;
    for (int i = 0; model && i < model->columnCount(); ++i)
        if (model->headerData(i, Qt::Horizontal, GridModel::ColumnNameRole)
                .toString()
                .compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace testsupport
