#pragma once
// A payment method given to a method box the three ways a cashier gives
// one, by real key events: the box's preset left as it is, a name typed over
// it, or a name picked from the box's list (opened, walked with the arrow
// keys and taken with Enter).
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace testsupport
{

enum class MethodEntry { Preset, Typed, Picked };

inline const char *methodEntryName(MethodEntry entry)
{
    switch (entry) {
    case MethodEntry::Preset:
        return "preset";
    case MethodEntry::Typed:
        return "typed";
    case MethodEntry::Picked:
        return "picked";
    }
    return "";
}

// `name` is the text typed, or the list entry picked (as the list holds it,
// trailing blanks and all); nothing for the preset.
inline void enterMethod(QComboBox *box, MethodEntry entry, const QString &name)
{
    if (entry == MethodEntry::Preset)
        return;
    if (entry == MethodEntry::Typed) {
        QLineEdit *edit = box->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, name);
        return;
    }
    const int row = box->findText(name, Qt::MatchExactly);
    if (row < 0)
        return;
    box->showPopup();
    QAbstractItemView *list = box->view();
    const int from = list->currentIndex().isValid() ? list->currentIndex().row() : 0;
    for (int i = from; i < row; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    for (int i = from; i > row; --i)
        QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
}

} // namespace testsupport
