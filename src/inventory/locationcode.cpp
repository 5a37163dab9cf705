/*
 * Collects a location code in a modal dialog and hands it to the caller through the global
 * DialogText. Each change of the field runs EDITCHANGE, which enables OK as acceptableCode
 * decides, and OKBUTTON stores the text before it accepts. The controls are found by name and
 * tested for null before use.
 */
#include "inventory/locationcode.h"

#include "common/globals.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LOCATIONCODEDIALOG::LOCATIONCODEDIALOG(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("_LOCATIONCODE"));
    setModal(true);
    controls::buildDialog(QStringLiteral("_LOCATIONCODE"), this, this);
    code_ = findChild<QLineEdit *>(QStringLiteral("SLELOCATIONCODE"));
    ok_ = findChild<QPushButton *>(QStringLiteral("OKBUTTON"));
    cancel_ = findChild<QPushButton *>(QStringLiteral("CANCELBUTTON"));
    if (auto *heading = findChild<QLabel *>(QStringLiteral("THEFIXEDTEXT2")))
        heading->setAlignment(Qt::AlignCenter);
    // Enter must not press either button: the code is only taken by OK.
    for (QPushButton *button : {ok_, cancel_}) {
        if (button) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
    }
    if (code_) {
        connect(code_, &QLineEdit::textChanged, this, [this] { EDITCHANGE(); });
        code_->setFocus();
    }
    // OK starts disabled and only a later textChanged can enable it, so a text already in the
    // field does not count by itself.
    POSTINIT();
}

void LOCATIONCODEDIALOG::POSTINIT()
{
    if (ok_)
        ok_->setEnabled(false);
}

bool LOCATIONCODEDIALOG::acceptableCode(const QString &text)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The test for empty text must come first, because contains() is true for an empty string.
    if (text.isEmpty() || !letters.contains(text.left(1).toUpper()))
        return false;
    // "A1 " trims to two characters and is refused; "ab1" passes.
    return trimTrailingBlanks(text).size() >= 3;
}

void LOCATIONCODEDIALOG::EDITCHANGE()
{
    if (ok_ && code_)
        ok_->setEnabled(acceptableCode(code_->text()));
}

void LOCATIONCODEDIALOG::OKBUTTON()
{
    if (code_)
        DialogText = trimBlanks(code_->text());
    accept();
}

void LOCATIONCODEDIALOG::CANCELBUTTON()
{
    reject();
}
