#pragma once
// Handing a prepared mail to the desktop's mail program: SENDMAILMAPI with
// a subject, a text, attachment paths and recipients' addresses. The mail
// program shows its send window with the message filled in; the mail counts
// as sent when the hand-off says so.
//
// The hand-off is a service (xbase/service.h). The default passes the
// message to xdg-email (xdg-utils), started with an argument list and never
// through a shell: "--subject" and the subject, "--body" and the text when
// there is one, "--attach" and the absolute path of each attachment that is
// not empty, then one mailto address of every recipient, each address
// percent-encoded, so that no text of the mail becomes an option, a header
// or an attachment. Its exit code 0 is sent, any other not sent.
#include <QString>
#include <QStringList>

#include "xbase/service.h"

struct MailMessage {
    QString subject;
    QString text;
    QStringList attachments;
    QStringList recipients;
};

class MailHandOff
{
  public:
    virtual ~MailHandOff() = default;
    // True when a mail program can be reached (looked for at each call).
    virtual bool available() = 0;
    // Shows the message in the mail program's send window and waits until
    // the window is closed: 0 when the mail was sent, anything else when it
    // was not.
    virtual int send(const MailMessage &message) = 0;
};
template <> MailHandOff &defaultService<MailHandOff>();

// The most recipients, and the most attachments, of one mail.
constexpr int kMailListMaximum = 100;

// The xdg-email arguments of a message (see above).
QStringList xdgEmailArguments(const MailMessage &message);

// The steps of a mail: making sure the hand-off is there (MAPIINIT, which
// MAPIEXIT undoes), logging on, sending and logging off. Each result is 0
// for success. These are the only mail entry points the program calls, so
// the other entry points of the Windows mail library (MAPIFreeBuffer,
// MAPIDeleteMail, MAPIResolveName, MAPISendDocuments and the rest) are not
// looked up; MAPIINIT and MAPIEXIT go without the leading underscore, which
// C++ reserves before a capital.
bool MAPIINIT();
void MAPIEXIT();
int MAPILOGON();
int MAPISENDMAIL(const MailMessage &message);
int MAPILOGOFF();

// Sends the mail: false, with no message, for more than 100 recipients or
// attachments or when no mail program is there; false after "Email not
// sent!" ("ERROR") when the mail program did not send it; true when it did.
bool SENDMAILMAPI(const QString &subject, const QString &text, const QStringList &attachments,
                  const QStringList &recipients);
