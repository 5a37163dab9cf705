#pragma once
// A mail hand-off for tests: it records every mail SENDMAILMAPI hands on
// and answers with the result the test set (0: sent), so no mail program
// starts. Installs itself for the life of the object.
#include "common/sendmail.h"

#include <QList>
#include <QStringList>

class RecordedMail : public MailHandOff
{
  public:
    RecordedMail() : previous_(installService<MailHandOff>(this)) {}
    ~RecordedMail() override { installService<MailHandOff>(previous_); }
    RecordedMail(const RecordedMail &) = delete;
    RecordedMail &operator=(const RecordedMail &) = delete;

    bool available() override { return available_; }
    int send(const MailMessage &message) override
    {
        sent_.append(message);
        return result_;
    }

    void setAvailable(bool on) { available_ = on; }
    void setResult(int result) { result_ = result; }
    const QList<MailMessage> &sent() const { return sent_; }
    // The last mail as {subject, text, first attachment, first recipient}.
    QStringList last() const
    {
        if (sent_.isEmpty())
            return {};
        const MailMessage &m = sent_.last();
        return {m.subject, m.text, m.attachments.value(0), m.recipients.value(0)};
    }

  private:
    MailHandOff *previous_;
    QList<MailMessage> sent_;
    bool available_ = true;
    int result_ = 0;
};
