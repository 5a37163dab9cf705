/*
 * Turns a short call for a message or a question into a request, hands it to the message service
 * in force and reduces the reply to what the caller needs. The convenience functions differ in
 * icon, button set, title and owner, and they all end in showMessageBox, where the request is
 * built and sent. The question functions compare the reply with their one affirmative button, so
 * each other reply counts as a refusal. With the headless default in force the reply comes from
 * closingReply, so those questions give false.
 */
#include "common/messages.h"

#include "common/globals.h"

#include <cstdio>

namespace
{

// Without a window system: the box goes to the error output, and a question
// is answered as if the box were closed.
class HeadlessMessages : public MessageService
{
  public:
    MessageReply show(const MessageRequest &request) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.text));
        return closingReply(request.buttons);
    }
};

// A missing title, or one of blanks only, becomes the box's default.
QString titleOr(const QString &title, const char *fallback)
{
    // Only the test looks at the trimmed text: "  Hi " is passed on with its blanks.
    return title.trimmed().isEmpty() ? QString::fromLatin1(fallback) : title;
}

} // namespace

template <> MessageService &defaultService<MessageService>()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static HeadlessMessages headless;
    return headless;
}

MessageReply closingReply(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageReply::Ok;
    case MessageButtons::YesNo:
        return MessageReply::No;
    case MessageButtons::AbortRetryIgnore:
        return MessageReply::Abort;
    // Covers OkCancel, YesNoCancel and RetryCancel, which all have a Cancel button; a new button
    // set without one needs its own case.
    default:
        return MessageReply::Cancel;
    }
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
    return service<MessageService>().show(request);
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

// A caller that must tell No from Cancel has to use showMessageBox and look at the reply itself.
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
    // The enum's number is passed through, so pressing OK gives 1.
    return static_cast<int>(showMessageBox(owner, MessageIcon::Information, MessageButtons::Ok,
                                           QStringLiteral("Message"), text));
}
