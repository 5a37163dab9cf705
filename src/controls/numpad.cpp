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

NUMPAD::NUMPAD(const QString &creator, QWidget *owner) : QDialog(owner), creator_(creator)
{
    INIT(resource());
}

NUMPAD::NUMPAD(const controls::DialogResource &resource, const QString &creator, QWidget *owner)
    : QDialog(owner), creator_(creator)
{
    INIT(resource);
}

controls::DialogResource NUMPAD::resource()
{
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("NUMPAD"), resource);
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

    display_ = findChild<QLineEdit *>(QStringLiteral("SLEAMT"));
    if (!display_) {
        display_ = new QLineEdit(this);
        display_->setObjectName(QStringLiteral("SLEAMT"));
    }
    // Shown only: the keys write it (read-only, no tab stop and its bold
    // font are the resource's). No length limit is set on the edit, as a
    // limit would cut the keys' text too, and the pad takes any length.
    display_->setEnabled(false);
    display_->setFocusPolicy(Qt::NoFocus);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Black text on a light background, also while disabled.
    QPalette colours = display_->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Text, Qt::black);
        colours.setColor(group, QPalette::Base, Qt::white);
    }
    display_->setPalette(colours);

    // Enter moves between the keys instead of pressing the focused one.
    for (QPushButton *key : findChildren<QPushButton *>())
        key->setAutoDefault(false);

    QPalette background = palette();
    background.setColor(QPalette::Window, Background);
    setPalette(background);
    setAutoFillBackground(true);

    POSTINIT();
}

void NUMPAD::POSTINIT()
{
    if (VAL(PadText) != 0)
        display_->setText(PadText);
    else
        display_->clear();

    const QString name = creator_.toUpper();
    if (name.contains(QLatin1String("FASTKEYS")))
        setWindowTitle(QStringLiteral("ENTER THE PRICE EACH..."));
    else if (name.contains(QLatin1String("DISCOUNT")))
        setWindowTitle(QStringLiteral("ENTER LINE ITEM DISCOUNT..."));
    else
        setWindowTitle(DefaultCaption);
}

void NUMPAD::appendKey(QChar c)
{
    display_->setText(display_->text() + c);
}

void NUMPAD::CLEARBUTTON()
{
    CNUM.clear();
    display_->clear();
}

void NUMPAD::CANCELBUTTON()
{
    PadText = QStringLiteral("0");
    done(QDialog::Rejected);
}

void NUMPAD::OKBUTTON()
{
    const QString text = display_->text().trimmed();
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
