#pragma once
// Another station at work while this one waits for a record: at the first
// "RECORD BUSY" prompt the other station does what the test gives it (and
// lets the record go), and the user presses Retry. Every other box goes on
// to the message service installed before (the test's ScriptedMessages).
#include <functional>
#include <utility>

#include "common/messages.h"
#include "xbase/service.h"

class RetryWhenBusy : public MessageService
{
  public:
    explicit RetryWhenBusy(std::function<void()> meanwhile)
        : others_(service<MessageService>()), meanwhile_(std::move(meanwhile)), use_(*this)
    {
    }
    MessageReply show(const MessageRequest &request) override
    {
        if (request.title != QLatin1String("RECORD BUSY"))
            return others_.show(request);
        if (meanwhile_)
            std::exchange(meanwhile_, {})();
        return MessageReply::Retry;
    }

  private:
    MessageService &others_;
    std::function<void()> meanwhile_;
    ScopedService<MessageService> use_;
};
