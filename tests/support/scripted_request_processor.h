#pragma once
// A request processor for tests: installed as the RequestProcessor service
// for its life, it records every call (name and arguments) and every
// request text exactly as it arrived, answers ProcessRequest from a queue
// of response texts, and fails any call the test names with a given code
// (the creation too). A request with no response queued fails the test and
// is answered with an empty text; responses still queued at the end fail it
// as well.
#include "platform/requestprocessor.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <string>

#include <gtest/gtest.h>

class ScriptedRequestProcessor : public platform::RequestProcessor
{
  public:
    ScriptedRequestProcessor() : previous_(installService<platform::RequestProcessor>(this)) {}
    ~ScriptedRequestProcessor() override
    {
        installService<platform::RequestProcessor>(previous_);
        EXPECT_TRUE(responses_.empty()) << responses_.size() << " response(s) never asked for";
    }
    ScriptedRequestProcessor(const ScriptedRequestProcessor &) = delete;
    ScriptedRequestProcessor &operator=(const ScriptedRequestProcessor &) = delete;

    void respond(const QString &response) { responses_.push_back(response); }
    // The call ("create", "OpenConnection", "BeginSession", "ProcessRequest",
    // "EndSession", "CloseConnection", ...) fails with the code; for
    // ProcessRequest and OpenConnection, only its n-th call (from 1) when n
    // is given.
    void fail(const std::string &call, platform::HResult code, int nth = 0)
    {
        failures_[{call, nth}] = code;
    }

    // Every call in order: "OpenConnection(id|name)", "BeginSession(file|3)",
    // "ProcessRequest(ticket)", "EndSession(ticket)", "CloseConnection()".
    QStringList calls;
    // The request texts as they arrived, one per ProcessRequest.
    std::vector<std::u16string> requests;
    int created = 0;
    QString ticket = QStringLiteral("{ticket-1}");

    QString request(std::size_t i) const
    {
        const std::u16string &text = requests.at(i);
        return QString::fromUtf16(text.data(), qsizetype(text.size()));
    }

    platform::CreatedRequestProcessor create() override
    {
        calls << QStringLiteral("create()");
        if (platform::HResult code = failure("create", 0))
            return {code, nullptr};
        ++created;
        return {0, std::make_unique<Object>(*this)};
    }

  private:
    static QString q(const std::u16string &text)
    {
        return QString::fromUtf16(text.data(), qsizetype(text.size()));
    }

    platform::HResult failure(const std::string &call, int nth)
    {
        auto at = failures_.find({call, nth});
        if (at == failures_.end())
            at = failures_.find({call, 0});
        return at == failures_.end() ? 0 : at->second;
    }

    class Object : public platform::RequestProcessorObject
    {
      public:
        explicit Object(ScriptedRequestProcessor &owner) : owner_(owner) {}
        platform::HResult OpenConnection(const std::u16string &id,
                                         const std::u16string &name) override
        {
            owner_.calls << QStringLiteral("OpenConnection(%1|%2)").arg(q(id), q(name));
            return owner_.failure("OpenConnection", ++owner_.connections_);
        }
        platform::HResult BeginSession(const std::u16string &file, std::int32_t mode,
                                       std::u16string &ticket) override
        {
            owner_.calls << QStringLiteral("BeginSession(%1|%2)").arg(q(file)).arg(mode);
            if (platform::HResult code = owner_.failure("BeginSession", 0))
                return code;
            ticket = owner_.ticket.toStdU16String();
            return 0;
        }
        platform::HResult ProcessRequest(const std::u16string &ticket,
                                         const std::u16string &request,
                                         std::u16string &response) override
        {
            owner_.calls << QStringLiteral("ProcessRequest(%1)").arg(q(ticket));
            owner_.requests.push_back(request);
            if (platform::HResult code =
                    owner_.failure("ProcessRequest", int(owner_.requests.size())))
                return code;
            if (owner_.responses_.empty()) {
                ADD_FAILURE() << "a request with no response queued";
                return 0;
            }
            response = owner_.responses_.front().toStdU16String();
            owner_.responses_.pop_front();
            return 0;
        }
        platform::HResult EndSession(const std::u16string &ticket) override
        {
            owner_.calls << QStringLiteral("EndSession(%1)").arg(q(ticket));
            return owner_.failure("EndSession", 0);
        }
        platform::HResult CloseConnection() override
        {
            owner_.calls << QStringLiteral("CloseConnection()");
            return owner_.failure("CloseConnection", 0);
        }
        platform::HResult GetCurrentCompanyFileName(const std::u16string &,
                                                    std::u16string &) override
        {
            return 0;
        }
        platform::HResult QBXMLVersionsForSession(const std::u16string &,
                                                  std::vector<std::u16string> &) override
        {
            return 0;
        }
        platform::HResult MajorVersion(std::int16_t &) override { return 0; }
        platform::HResult MinorVersion(std::int16_t &) override { return 0; }
        platform::HResult ReleaseNumber(std::int16_t &) override { return 0; }
        platform::HResult ReleaseLevel(std::int32_t &) override { return 0; }

      private:
        ScriptedRequestProcessor &owner_;
    };

    platform::RequestProcessor *previous_;
    std::deque<QString> responses_;
    int connections_ = 0;
    std::map<std::pair<std::string, int>, platform::HResult> failures_;
};
