#pragma once
// The request processor of the tests: the fake of fake_request_processor.h
// (every call and request text recorded, ProcessRequest answered from a
// queue of response texts, named calls failed with a given code) with its
// checks reported to GoogleTest: a request with no response queued fails
// the test and is answered with an empty text; responses still queued at
// the end fail it as well.
#include "support/fake_request_processor.h"

#include <gtest/gtest.h>

class ScriptedRequestProcessor : public FakeRequestProcessor
{
  public:
    ScriptedRequestProcessor() = default;
    ~ScriptedRequestProcessor() override
    {
        EXPECT_TRUE(responsesLeft() == 0) << responsesLeft() << " response(s) never asked for";
    }

  protected:
    void unanswered() override { ADD_FAILURE() << "a request with no response queued"; }
};
