#pragma once
// The program's message boxes. Every message, warning, error report and
// simple question goes through these functions and through one message
// service (xbase/service.h): the program installs the window system's boxes
// at start (controls/widgetservices.h), tests install a scripted one.
// Texts are always shown as plain text, never as HTML.
#include "xbase/service.h"

#include <QString>

class QWidget;

// Icons and button sets carry the window system's message-box style values,
// so that the style of a box is buttons + icon (MSG is 64, MSG_YN 36).
enum class MessageIcon {
    None = 0,
    Stop = 16,
    Question = 32,
    Warning = 48,
    Information = 64,
};

enum class MessageButtons {
    Ok = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
};

// The button that closed a box, numbered as the window system numbers its
// replies. Escape or the close button give Cancel where the box has one, No
// on a Yes/No box and Ok on an OK box.
enum class MessageReply {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
};

struct MessageRequest {
    QWidget *owner = nullptr; // the box stays in front of this window; null for none
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    QString title;
    QString text; // CR LF pairs (or LF) start new lines
};

// Shows one modal box and returns the button pressed.
class MessageService
{
  public:
    virtual ~MessageService() = default;
    virtual MessageReply show(const MessageRequest &request) = 0;
};

// The default shows nothing: it writes the box to the error output and
// answers as if the box were closed (OK, Cancel, or No on a Yes/No box).
template <> MessageService &defaultService<MessageService>();

// The reply of a box closed without pressing a button: its Cancel, its No on
// a Yes/No box, Abort on an Abort/Retry/Ignore box and OK on an OK box.
MessageReply closingReply(MessageButtons buttons);

// Shows a box through the installed service. Other routines that need a
// box of their own kind (Retry/Cancel prompts and the like) use this.
MessageReply showMessageBox(QWidget *owner, MessageIcon icon, MessageButtons buttons,
                            const QString &title, const QString &text);

// OK box, information icon, default title "MESSAGE". MSG and MSG_INFO are
// the same box.
void MSG(const QString &text, const QString &title = QString());
void MSG_INFO(const QString &text, const QString &title = QString());
// OK box with the stop icon, default title "MESSAGE".
void MSG_STOP(const QString &text, const QString &title = QString());
// Yes/No question, default title "SELECT": true exactly on Yes.
bool MSG_YN(const QString &text, const QString &title = QString());
// OK/Cancel with the information icon, default title "SELECT": true exactly on OK.
bool MSG_OC(const QString &text, const QString &title = QString());
// Yes/No/Cancel question, default title "SELECT": true exactly on Yes; No,
// Cancel and closing the box all give false.
bool MSG_YNC(const QString &text, const QString &title = QString());
// The access refusal: "Sorry, you don't have the access level required to do
// that." under "LEVEL " + AccessLevel + " USER", as MSG_STOP.
void SORRY();
// OK box with the information icon owned by the given window, always titled
// "Message"; returns the reply code of the pressed button.
int DISPLAYMESSAGE(QWidget *owner, const QString &text);
