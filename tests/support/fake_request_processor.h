#pragma once
// A request processor for tests and benchmarks, with no test framework
// behind it: installed as the RequestProcessor service for its life, it
// records every call (name and arguments) and every request text exactly as
// it arrived, fails any call that is named with a given code (the creation
// too), and answers ProcessRequest through `answer` when one is set, else
// from a queue of response texts. A request that finds the queue empty is
// answered with an empty text and reported through `unanswered`, which the
// test form (scripted_request_processor.h) turns into a failure.
#include "platform/requestprocessor.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeRequestProcessor : public platform::RequestProcessor
{
  public:
    FakeRequestProcessor() : previous_(installService<platform::RequestProcessor>(this)) {}
    ~FakeRequestProcessor() override { installService<platform::RequestProcessor>(previous_); }
    FakeRequestProcessor(const FakeRequestProcessor &) = delete;
    FakeRequestProcessor &operator=(const FakeRequestProcessor &) = delete;

    void respond(const QString &response) { responses_.push_back(response); }
    std::size_t responsesLeft() const { return responses_.size(); }
    // The call ("create", "OpenConnection", "BeginSession", "ProcessRequest",
    // "EndSession", "CloseConnection", ...) fails with the code; for
    // ProcessRequest and OpenConnection, only its n-th call (from 1) when n
    // is given.
    void fail(const std::string &call, platform::HResult code, int nth = 0)
    {
        failures_[{call, nth}] = code;
    }

    // Answers every request by its text instead of the queue.
    std::function<std::u16string(const std::u16string &request)> answer;
    // Off: neither calls nor requests are kept (a long run stays small).
    bool recording = true;

    // Every call in order: "OpenConnection(id|name)", "BeginSession(file|3)",
    // "ProcessRequest(ticket)", "EndSession(ticket)", "CloseConnection()".
    QStringList calls;
    // The request texts as they arrived, one per ProcessRequest.
    std::vector<std::u16string> requests;
    int created = 0;
    int processed = 0;
    QString ticket = QStringLiteral("{ticket-1}");

    QString request(std::size_t i) const { return q(requests.at(i)); }

    platform::CreatedRequestProcessor create() override
    {
        record(QStringLiteral("create()"));
        if (platform::HResult code = failure("create", 0))
            return {code, nullptr};
        ++created;
        return {0, std::make_unique<Object>(*this)};
    }

  protected:
    // A request that found no response queued.
    virtual void unanswered() {}

  private:
    static QString q(const std::u16string &text)
    {
        return QString::fromUtf16(text.data(), qsizetype(text.size()));
    }

    void record(const QString &call)
    {
        if (recording)
            calls << call;
    }

    platform::HResult failure(const std::string &call, int nth)
    {
        if (failures_.empty())
            return 0;
        auto at = failures_.find({call, nth});
        if (at == failures_.end())
            at = failures_.find({call, 0});
        return at == failures_.end() ? 0 : at->second;
    }

    class Object : public platform::RequestProcessorObject
    {
      public:
        explicit Object(FakeRequestProcessor &owner) : owner_(owner) {}
        platform::HResult OpenConnection(const std::u16string &id,
                                         const std::u16string &name) override
        {
            if (owner_.recording)
                owner_.calls << QStringLiteral("OpenConnection(%1|%2)").arg(q(id), q(name));
            return owner_.failure("OpenConnection", ++owner_.connections_);
        }
        platform::HResult BeginSession(const std::u16string &file, std::int32_t mode,
                                       std::u16string &ticket) override
        {
            if (owner_.recording)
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
            ++owner_.processed;
            if (owner_.recording) {
                owner_.calls << QStringLiteral("ProcessRequest(%1)").arg(q(ticket));
                owner_.requests.push_back(request);
            }
            // Counted among the requests kept, so a test that empties the
            // list counts its requests afresh.
            const int nth = owner_.recording ? int(owner_.requests.size()) : owner_.processed;
            if (platform::HResult code = owner_.failure("ProcessRequest", nth))
                return code;
            if (owner_.answer) {
                response = owner_.answer(request);
                return 0;
            }
            if (owner_.responses_.empty()) {
                owner_.unanswered();
                return 0;
            }
            response = owner_.responses_.front().toStdU16String();
            owner_.responses_.pop_front();
            return 0;
        }
        platform::HResult EndSession(const std::u16string &ticket) override
        {
            owner_.record(QStringLiteral("EndSession(%1)").arg(q(ticket)));
            return owner_.failure("EndSession", 0);
        }
        platform::HResult CloseConnection() override
        {
            owner_.record(QStringLiteral("CloseConnection()"));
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
        FakeRequestProcessor &owner_;
    };

    platform::RequestProcessor *previous_;
    std::deque<QString> responses_;
    int connections_ = 0;
    std::map<std::pair<std::string, int>, platform::HResult> failures_;
};
