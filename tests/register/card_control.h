#pragma once
// A station on the integrated card path with scripted card controls: one
// script answers whichever control the card-control window makes (the EMV
// control, the Canadian EMV client or the gift control), records every
// request with the control's id and its further arguments, and gives the
// queued replies in order (an empty reply when none is left). The gift
// server check answers "Success" unless told otherwise. The clock stands
// still (waits pass at once), raw jobs are recorded and messages scripted.
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/carddata.h"
#include "common/clock.h"
#include "platform/cardcontrol.h"
#include "register/card_program.h"
#include "register/cards/mercurycard.h"
#include "support/manual_clock.h"

// The content of the first element `tag` of a request; empty when it has none.
inline QString elementOf(const QString &request, const char *tag)
{
    const QRegularExpression element(QStringLiteral("<%1>(.*?)</%1>").arg(QLatin1String(tag)));
    return element.match(request).captured(1);
}

// The transaction code of a request.
inline QString codeOf(const QString &request)
{
    return elementOf(request, "TranCode");
}

struct CardScript {
    struct Sent {
        QString control;
        QString request;
        QStringList more;
    };
    QStringList replies;
    std::vector<Sent> sent;
    QString serverReply = QStringLiteral("<CmdStatus>Success</CmdStatus>"
                                         "<TextResponse>1 payment server</TextResponse>");
    QStringList serverHosts;
    QStringList made; // ids of the controls made, in order

    QStringList requests() const
    {
        QStringList out;
        for (const Sent &s : sent)
            out << s.request;
        return out;
    }
    // The transaction code of each request, in order.
    QStringList codes() const
    {
        QStringList out;
        for (const Sent &s : sent)
            out << codeOf(s.request);
        return out;
    }
};

class ScriptedCardControl : public platform::CardControl
{
  public:
    ScriptedCardControl(CardScript &script, QString id) : script_(script), id_(std::move(id)) {}
    QString processTransaction(const QString &request, const QStringList &more) override
    {
        script_.sent.push_back({id_, request, more});
        return script_.replies.isEmpty() ? QString() : script_.replies.takeFirst();
    }
    QString serverIpConfig(const QString &host, const QString &) override
    {
        script_.serverHosts << host;
        return script_.serverReply;
    }

  private:
    CardScript &script_;
    QString id_;
};

// A reply of the controls: the elements given, in order.
inline QString cardReply(std::initializer_list<std::pair<const char *, const char *>> elements)
{
    QString xml = QStringLiteral("<RStream><CmdResponse>");
    for (const auto &[tag, value] : elements)
        xml +=
            QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(tag), QString::fromLatin1(value));
    return xml + QStringLiteral("</CmdResponse></RStream>");
}

// An approval for `amount` of `authorised`.
inline QString approvedReply(const char *purchase, const char *authorised,
                             const char *cardType = "VISA", const char *text = "AP")
{
    return cardReply({{"CmdStatus", "Approved"},
                      {"TextResponse", text},
                      {"TranCode", "EMVSale"},
                      {"CardType", cardType},
                      {"AcctNo", "XXXXXXXXXXXX4242"},
                      {"AuthCode", "A1B2"},
                      {"AcqRefData", "aRef9"},
                      {"RecordNo", "Rec+77/x"},
                      {"ProcessData", "|00|4100"},
                      {"RefNo", "Ref55"},
                      {"Purchase", purchase},
                      {"Authorize", authorised}});
}

inline QString declinedReply(const char *text)
{
    return cardReply({{"CmdStatus", "Declined"}, {"TextResponse", text}});
}

inline const QString kPadOk =
    QStringLiteral("<RStream><CmdResponse><CmdStatus>Success</CmdStatus><TextResponse>Reset "
                   "done</TextResponse></CmdResponse></RStream>");

// The three card controls answered from one script, for the life of the
// object.
class ScriptedCardControls
{
  public:
    explicit ScriptedCardControls(CardScript &script)
    {
        for (const char *id : {kEmvControlId, kEmvClientId, kGiftControlId}) {
            const QString name = QString::fromLatin1(id);
            controls_.push_back(std::make_unique<platform::ScopedCardControl>(
                name, [&script, name]() -> std::unique_ptr<platform::CardControl> {
                    script.made << name;
                    return std::make_unique<ScriptedCardControl>(script, name);
                }));
        }
    }

  private:
    std::vector<std::unique_ptr<platform::ScopedCardControl>> controls_;
};

// The station settings of the integrated card path the tests use.
inline void writeCardSettings(INIFILESPEC &settings)
{
    auto set = [&settings](const char *section, const char *key, const char *value) {
        settings.WRITESTRING(QString::fromLatin1(section), QString::fromLatin1(key),
                             QString::fromLatin1(value));
    };
    set("MERCURY", "HOST_IP", "10.0.0.5");
    set("MERCURY", "IPPORT", "9000");
    set("MERCURY", "MERCHANT_ID", "M&S-42");
    set("MERCURY", "TERMINAL_ID", "T1");
    set("MERCURY", "PADTYPE", "VX805");
    set("MERCURY", "PADPORT", "COM9:");
    set("MERCURY", "SECUREDEVICE", "EMV_VX805_MERCURY");
    set("MERCURYGIFT", "HOST_IP", "10.0.0.6");
    set("MERCURYGIFT", "IPPORT", "9100");
    set("MERCURYGIFT", "SECUREDEVICE", "Gift_Dev");
}

class CardControlStation : public CardProgramStation
{
  protected:
    CardControlStation() : useClock_(clock_)
    {
        registerMercuryCardWindow();
        UseMps = true;
        writeCardSettings(settings());
    }

    static QString read(const char *name)
    {
        return MERCURYDATA(QStringLiteral("Read"), QString::fromLatin1(name));
    }
    static void write(const char *name, const QString &value)
    {
        MERCURYDATA(QStringLiteral("Write"), QString::fromLatin1(name), value);
    }

    CardScript script;
    ManualClock clock_{QDateTime(QDate(2017, 3, 9), QTime(14, 5, 30))};
    ScopedService<Clock> useClock_;
    ScriptedCardControls controls_{script};
};
