#pragma once
// Keys as the keyboard gives them: each one to the widget that has the
// focus when it is pressed (a grid's first key opens its cell editor, which
// takes the keys after it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

#include <initializer_list>

namespace testsupport
{

inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClick(focus, key, modifiers);
}

inline void typeKeys(const QString &text)
{
    for (const QChar ch : text)
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClick(focus, ch.toLatin1());
}

// One step through an editable grid: the text typed into the cell, the key
// pressed after it and the column the grid should then stand in.
struct CellStep {
    const char *typed;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int column;
};

// Walks `grid` by the steps, each typed and pressed as the keyboard gives it;
// after each key no cell editor is left open and the grid stands in the
// step's column.
template <class Grid> void walkCells(Grid *grid, std::initializer_list<CellStep> steps)
{
    for (const CellStep &s : steps) {
        SCOPED_TRACE(testing::Message() << s.typed << " key " << s.key << " " << s.modifiers);
        typeKeys(QString::fromLatin1(s.typed));
        pressKey(s.key, s.modifiers);
        EXPECT_EQ(grid->editor(), nullptr);
        EXPECT_EQ(grid->currentIndex().column(), s.column);
    }
}

} // namespace testsupport
