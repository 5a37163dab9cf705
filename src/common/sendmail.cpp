#include "common/sendmail.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "common/messages.h"
#include "platform/launcher.h"

namespace
{

// The desktop's mail composer through xdg-email.
class XdgEmail : public MailHandOff
{
  public:
    // Looked up on PATH at each mail, so a mail program installed while the
    // program runs is found.
    static QString program() { return platform::findProgram({QStringLiteral("xdg-email")}); }
    bool available() override { return !program().isEmpty(); }
    int send(const MailMessage &message) override
    {
        const QString path = program();
        if (path.isEmpty())
            return 1;
        QProcess process;
        process.setProgram(path);
        process.setArguments(xdgEmailArguments(message));
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
        if (!process.waitForStarted() || !process.waitForFinished(-1))
            return 1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
    }
};

XdgEmail &xdgEmail()
{
    static XdgEmail instance;
    return instance;
}

} // namespace

template <> MailHandOff &defaultService<MailHandOff>()
{
    return xdgEmail();
}

QStringList xdgEmailArguments(const MailMessage &message)
{
    QStringList arguments = {QStringLiteral("--subject"), message.subject};
    if (!message.text.isEmpty())
        arguments << QStringLiteral("--body") << message.text;
    // xdg-email refuses the whole mail for an --attach without a file, so an
    // empty path is left out and the rest of the mail still goes.
    for (const QString &path : message.attachments)
        if (!path.isEmpty())
            arguments << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    QStringList addresses;
    for (const QString &address : message.recipients)
        addresses << QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
    arguments << QStringLiteral("mailto:") + addresses.join(QLatin1Char(','));
    return arguments;
}

bool MAPIINIT()
{
    return service<MailHandOff>().available();
}

void MAPIEXIT()
{
    // Nothing is held between mails: each one finds the mail program anew.
}

int MAPILOGON()
{
    return MAPIINIT() ? 0 : 1;
}

int MAPISENDMAIL(const MailMessage &message)
{
    if (!MAPIINIT())
        return 1;
    return service<MailHandOff>().send(message);
}

int MAPILOGOFF()
{
    return MAPIINIT() ? 0 : 1;
}

bool SENDMAILMAPI(const QString &subject, const QString &text, const QStringList &attachments,
                  const QStringList &recipients)
{
    if (recipients.size() > kMailListMaximum || attachments.size() > kMailListMaximum)
        return false;
    if (MAPILOGON() != 0)
        return false;
    const bool sent = MAPISENDMAIL({subject, text, attachments, recipients}) == 0;
    MAPILOGOFF();
    if (!sent)
        MSG_STOP(QStringLiteral("Email not sent!"), QStringLiteral("ERROR"));
    return sent;
}
