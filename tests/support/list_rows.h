#pragma once
// The rows a page's list view shows: the list named `list` on the page, the
// first `columns` texts of each top-level row; none when there is no such
// list.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

namespace testsupport
{

inline QList<QStringList> listRows(const QWidget *page, const char *list, int columns)
{
    QList<QStringList> rows;
    const auto *view = page->findChild<QTreeWidget *>(QLatin1String(list));
    if (!view)
        return rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << view->topLevelItem(i)->text(c);
        rows << row;
    }
    return rows;
}

// Selects exactly the rows given (by position) in the page's list.
inline void selectListRows(const QWidget *page, const char *list, const QList<int> &rows)
{
    auto *view = page->findChild<QTreeWidget *>(QLatin1String(list));
    if (!view)
        return;
    view->clearSelection();
    for (int row : rows)
        if (QTreeWidgetItem *item = view->topLevelItem(row))
            item->setSelected(true);
}

} // namespace testsupport
