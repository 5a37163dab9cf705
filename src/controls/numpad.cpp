#include "controls/numpad.h"

#include "common/globals.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace
{

const QColor Background(236, 255, 236);
const QString DefaultCaption = QStringLiteral("TOUCHPAD - ENTER THE AMOUNT");

} // namespace

NUMPAD::NUMPAD(const QString &creator, QWidget *owner) : QDialog(owner), m_creator(creator)
{
    INIT(resource());
}

NUMPAD::NUMPAD(const controls::DialogResource &resource, const QString &creator, QWidget *owner)
    : QDialog(owner), m_creator(creator)
{
    INIT(resource);
}

controls::DialogResource NUMPAD::resource()
{
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("NumPad"), resource);
    return resource;
}

void NUMPAD::INIT(const controls::DialogResource &resource)
{
    setModal(true);
    setObjectName(QStringLiteral("NUMPAD"));
    controls::buildDialog(resource, this, this);
    // A caption bar without a close box, above the other windows: the pad
    // ends through OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setWindowTitle(DefaultCaption);

    m_display = findChild<QLineEdit *>(QStringLiteral("SLEAMT"));
    if (!m_display)
        m_display = new QLineEdit(this);
    // Shown only: the keys write it. No length limit is set on the edit, as
    // a limit would cut the keys' text too, and the pad takes any length.
    m_display->setReadOnly(true);
    m_display->setEnabled(false);
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = m_display->font();
    font.setBold(true);
    m_display->setFont(font);
    // Black text on a light background, also while disabled.
    QPalette colours = m_display->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Text, Qt::black);
        colours.setColor(group, QPalette::Base, Qt::white);
    }
    m_display->setPalette(colours);

    // Enter moves between the keys instead of pressing the focused one.
    for (QPushButton *key : findChildren<QPushButton *>())
        key->setAutoDefault(false);
    if (auto *clear = findChild<QPushButton *>(QStringLiteral("CLEARBUTTON"))) {
        QFont bold = clear->font();
        bold.setBold(true);
        clear->setFont(bold);
    }
    if (auto *cancel = findChild<QPushButton *>(QStringLiteral("CANCELBUTTON"))) {
        QFont bold = cancel->font();
        bold.setBold(true);
        cancel->setFont(bold);
    }

    QPalette background = palette();
    background.setColor(QPalette::Window, Background);
    setPalette(background);
    setAutoFillBackground(true);

    POSTINIT();
}

void NUMPAD::POSTINIT()
{
    if (VAL(PadText) != 0)
        m_display->setText(PadText);
    else
        m_display->clear();

    const QString name = m_creator.toUpper();
    if (name.contains(QLatin1String("FASTKEYS")))
        setWindowTitle(QStringLiteral("ENTER THE PRICE EACH..."));
    else if (name.contains(QLatin1String("DISCOUNT")))
        setWindowTitle(QStringLiteral("ENTER LINE ITEM DISCOUNT..."));
    else
        setWindowTitle(DefaultCaption);
}

void NUMPAD::appendKey(QChar c)
{
    m_display->setText(m_display->text() + c);
}

void NUMPAD::CLEARBUTTON()
{
    CNUM.clear();
    m_display->clear();
}

void NUMPAD::CANCELBUTTON()
{
    PadText = QStringLiteral("0");
    done(QDialog::Rejected);
}

void NUMPAD::OKBUTTON()
{
    const QString text = m_display->text().trimmed();
    PadText = text.isEmpty() ? QStringLiteral("0") : text;
    done(QDialog::Accepted);
}

void NUMPAD::reject()
{
    CANCELBUTTON();
}

void NUMPAD::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
