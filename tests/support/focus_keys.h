#pragma once
// Keys as the keyboard gives them: each one to the widget that has the
// focus when it is pressed (a grid's first key opens its cell editor, which
// takes the keys after it).
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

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

} // namespace testsupport
