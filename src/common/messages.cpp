#include "common/messages.h"

#include "common/globals.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QWidget>

namespace
{

MessageReply replyFor(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageReply::Ok;
    case QMessageBox::Cancel:
        return MessageReply::Cancel;
    case QMessageBox::Abort:
        return MessageReply::Abort;
    case QMessageBox::Retry:
        return MessageReply::Retry;
    case QMessageBox::Ignore:
        return MessageReply::Ignore;
    case QMessageBox::Yes:
        return MessageReply::Yes;
    case QMessageBox::No:
        return MessageReply::No;
    default:
        return MessageReply::None;
    }
}

// Shows the box with QMessageBox. The text is always plain text, so text
// from tables or other stations can never turn into markup.
class QtMessageService : public MessageService
{
  public:
    MessageReply show(const MessageRequest &request) override
    {
        QMessageBox box(request.owner);
        box.setWindowTitle(request.title);
        box.setTextFormat(Qt::PlainText);
        QString text = request.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        box.setText(text);
        box.setWindowModality(request.owner ? Qt::WindowModal : Qt::ApplicationModal);
        switch (request.icon) {
        case MessageIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MessageIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        }

        // Escape and the close button answer with the box's Cancel, its No
        // on a Yes/No box, and OK on an OK box.
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton escape = QMessageBox::Cancel;
        QMessageBox::StandardButton first = QMessageBox::Ok;
        switch (request.buttons) {
        case MessageButtons::Ok:
            buttons = QMessageBox::Ok;
            escape = QMessageBox::Ok;
            break;
        case MessageButtons::OkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MessageButtons::AbortRetryIgnore:
            buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
            escape = QMessageBox::Abort;
            first = QMessageBox::Abort;
            break;
        case MessageButtons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            first = QMessageBox::Yes;
            break;
        case MessageButtons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            escape = QMessageBox::No;
            first = QMessageBox::Yes;
            break;
        case MessageButtons::RetryCancel:
            buttons = QMessageBox::Retry | QMessageBox::Cancel;
            first = QMessageBox::Retry;
            break;
        }
        box.setStandardButtons(buttons);
        box.setDefaultButton(first);
        box.setEscapeButton(escape);
        box.exec();

        QAbstractButton *clicked = box.clickedButton();
        return replyFor(clicked ? box.standardButton(clicked) : escape);
    }
};

MessageService *installedService = nullptr;

// A missing title, or one of blanks only, becomes the box's default.
QString titleOr(const QString &title, const char *fallback)
{
    return title.trimmed().isEmpty() ? QString::fromLatin1(fallback) : title;
}

} // namespace

void setMessageService(MessageService *service)
{
    installedService = service;
}

MessageService &messageService()
{
    static QtMessageService defaultService;
    return installedService ? *installedService : defaultService;
}

MessageReply showMessageBox(QWidget *owner, MessageIcon icon, MessageButtons buttons,
                            const QString &title, const QString &text)
{
    MessageRequest request;
    request.owner = owner;
    request.icon = icon;
    request.buttons = buttons;
    request.title = title;
    request.text = text;
    return messageService().show(request);
}

void MSG(const QString &text, const QString &title)
{
    showMessageBox(nullptr, MessageIcon::Information, MessageButtons::Ok, titleOr(title, "MESSAGE"),
                   text);
}

void MSG_INFO(const QString &text, const QString &title)
{
    MSG(text, title);
}

void MSG_STOP(const QString &text, const QString &title)
{
    showMessageBox(nullptr, MessageIcon::Stop, MessageButtons::Ok, titleOr(title, "MESSAGE"), text);
}

bool MSG_YN(const QString &text, const QString &title)
{
    return showMessageBox(nullptr, MessageIcon::Question, MessageButtons::YesNo,
                          titleOr(title, "SELECT"), text) == MessageReply::Yes;
}

bool MSG_OC(const QString &text, const QString &title)
{
    return showMessageBox(nullptr, MessageIcon::Information, MessageButtons::OkCancel,
                          titleOr(title, "SELECT"), text) == MessageReply::Ok;
}

bool MSG_YNC(const QString &text, const QString &title)
{
    return showMessageBox(nullptr, MessageIcon::Question, MessageButtons::YesNoCancel,
                          titleOr(title, "SELECT"), text) == MessageReply::Yes;
}

void SORRY()
{
    MSG_STOP(QStringLiteral("Sorry, you don't have the access level required to do that."),
             QStringLiteral("LEVEL ") + QString::number(AccessLevel) + QStringLiteral(" USER"));
}

int DISPLAYMESSAGE(QWidget *owner, const QString &text)
{
    return static_cast<int>(showMessageBox(owner, MessageIcon::Information, MessageButtons::Ok,
                                           QStringLiteral("Message"), text));
}
