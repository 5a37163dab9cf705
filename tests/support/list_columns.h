#pragma once
// The columns of every list on a page keep their own widths: each heading
// shows whole, and the last column is not stretched to the list's edge.
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace testsupport
{

inline void expectListColumnsKeepTheirWidths(const QWidget *page)
{
    for (QTreeWidget *list : page->findChildren<QTreeWidget *>()) {
        int columns = 0;
        for (int i = 0; i < list->columnCount(); ++i) {
            EXPECT_LE(
                QFontMetrics(list->header()->font()).horizontalAdvance(list->headerItem()->text(i)),
                list->columnWidth(i) - 6)
                << list->headerItem()->text(i).toStdString();
            columns += list->columnWidth(i);
        }
        EXPECT_LT(columns, list->viewport()->width() - 20) << list->objectName().toStdString();
    }
}

} // namespace testsupport
