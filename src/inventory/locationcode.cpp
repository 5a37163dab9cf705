#include "inventory/locationcode.h"

#include "common/globals.h"
#include "common/modal.h"
#include "common/text.h"
#include "controls/capitalsvalidator.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

LOCATIONCODEDIALOG::LOCATIONCODEDIALOG(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("_LOCATIONCODE"));
    setModal(true);
    controls::buildDialog(QStringLiteral("_LOCATIONCODE"), this, this);
    m_code = findChild<QLineEdit *>(QStringLiteral("SLELOCATIONCODE"));
    m_ok = findChild<QPushButton *>(QStringLiteral("OKBUTTON"));
    m_cancel = findChild<QPushButton *>(QStringLiteral("CANCELBUTTON"));
    if (auto *heading = findChild<QLabel *>(QStringLiteral("THEFIXEDTEXT2")))
        heading->setAlignment(Qt::AlignCenter);
    // Enter must not press either button: the code is only taken by OK.
    for (QPushButton *button : {m_ok, m_cancel}) {
        if (button) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
    }
    if (m_code) {
        m_code->setMaxLength(3);
        m_code->setValidator(new CapitalsValidator(m_code));
        connect(m_code, &QLineEdit::textChanged, this, [this] { EDITCHANGE(); });
        m_code->setFocus();
    }
    POSTINIT();
}

void LOCATIONCODEDIALOG::POSTINIT()
{
    if (m_ok)
        m_ok->setEnabled(false);
}

bool LOCATIONCODEDIALOG::acceptableCode(const QString &text)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (text.isEmpty() || !letters.contains(text.left(1).toUpper()))
        return false;
    return trimTrailingBlanks(text).size() >= 3;
}

void LOCATIONCODEDIALOG::EDITCHANGE()
{
    if (m_ok && m_code)
        m_ok->setEnabled(acceptableCode(m_code->text()));
}

void LOCATIONCODEDIALOG::OKBUTTON()
{
    if (m_code)
        DialogText = trimBlanks(m_code->text());
    accept();
}

void LOCATIONCODEDIALOG::CANCELBUTTON()
{
    reject();
}

void runLocationCodeDialog(QWidget *owner)
{
    LOCATIONCODEDIALOG dialog(owner);
    WINCENTER(&dialog);
    runModal(&dialog);
}
