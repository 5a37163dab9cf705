#pragma once
// A message service for tests: it records every box (owner, icon, buttons,
// title, text) and answers questions from a queue the test fills. OK-only
// boxes need no answer. A question with nothing queued fails the test at
// once and is answered as if the box were closed (Cancel, or No on a Yes/No
// box); an answer that is not one of the box's buttons fails the test too,
// and answers still queued when the service goes away fail it as well.
//
// Kept in this header so that every test program can use it without a
// source file of its own.
#include "common/messages.h"

#include <QString>
#include <deque>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// A box's window-system style value: its button set plus its icon (an OK
// box with the information icon is 64, a Yes/No question 36).
inline int boxStyle(const MessageRequest &request)
{
    return static_cast<int>(request.icon) + static_cast<int>(request.buttons);
}

class ScriptedMessages : public MessageService
{
  public:
    // Installs itself for the life of the object.
    ScriptedMessages() : previous_(installService<MessageService>(this)) {}
    ~ScriptedMessages() override
    {
        installService<MessageService>(previous_);
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " queued answer(s) never asked for";
    }
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    // Queues the replies for the next questions, in order.
    void answer(MessageReply reply) { answers_.push_back({reply, {}}); }
    void answer(std::initializer_list<MessageReply> replies)
    {
        for (MessageReply reply : replies)
            answer(reply);
    }
    // Queues a reply given after `meanwhile` has run while the question is
    // up: another station changing a record the question is about.
    void answer(MessageReply reply, std::function<void()> meanwhile)
    {
        answers_.push_back({reply, std::move(meanwhile)});
    }

    MessageReply show(const MessageRequest &request) override
    {
        boxes_.push_back(request);
        if (request.buttons == MessageButtons::Ok)
            return MessageReply::Ok;
        if (answers_.empty()) {
            ADD_FAILURE() << "unanswered question \"" << request.title.toStdString()
                          << "\": " << request.text.toStdString();
            return request.buttons == MessageButtons::YesNo              ? MessageReply::No
                   : request.buttons == MessageButtons::AbortRetryIgnore ? MessageReply::Abort
                                                                         : MessageReply::Cancel;
        }
        auto [reply, meanwhile] = answers_.front();
        answers_.pop_front();
        if (meanwhile)
            meanwhile();
        EXPECT_TRUE(offers(request.buttons, reply))
            << "answer " << static_cast<int>(reply) << " is not a button of \""
            << request.title.toStdString() << "\" (style " << boxStyle(request) << ")";
        return reply;
    }

    const std::vector<MessageRequest> &boxes() const { return boxes_; }
    std::size_t count() const { return boxes_.size(); }
    // The most recent box; fails the test when none was shown.
    MessageRequest last() const
    {
        if (boxes_.empty()) {
            ADD_FAILURE() << "no message box was shown";
            return {};
        }
        return boxes_.back();
    }
    std::size_t pending() const { return answers_.size(); }
    void clear() { boxes_.clear(); }

  private:
    MessageService *previous_;

    static bool offers(MessageButtons buttons, MessageReply reply)
    {
        using B = MessageButtons;
        using R = MessageReply;
        switch (buttons) {
        case B::Ok:
            return reply == R::Ok;
        case B::OkCancel:
            return reply == R::Ok || reply == R::Cancel;
        case B::AbortRetryIgnore:
            return reply == R::Abort || reply == R::Retry || reply == R::Ignore;
        case B::YesNoCancel:
            return reply == R::Yes || reply == R::No || reply == R::Cancel;
        case B::YesNo:
            return reply == R::Yes || reply == R::No;
        case B::RetryCancel:
            return reply == R::Retry || reply == R::Cancel;
        }
        return false;
    }

    std::deque<std::pair<MessageReply, std::function<void()>>> answers_;
    std::vector<MessageRequest> boxes_;
};

// The texts of the boxes shown so far, "TITLE: text" each, for failure output.
inline std::string boxTexts(const ScriptedMessages &messages)
{
    std::string all;
    for (const MessageRequest &box : messages.boxes())
        all += "\n  " + box.title.toStdString() + ": " + box.text.toStdString();
    return all;
}
