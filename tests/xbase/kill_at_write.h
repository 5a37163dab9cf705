#pragma once
// A write observer that ends the process with SIGKILL before its killAt-th
// write (0: never) and counts the writes it sees: a writer stopped at a
// chosen moment of a change, for the tests that open what it left.
#include "xbase/file.h"

#include <csignal>
#include <cstdint>
#include <string>

class KillAtWrite : public xbase::WriteObserver
{
  public:
    explicit KillAtWrite(int killAt) : killAt_(killAt) {}
    void beforeWrite(const std::string &, uint64_t, uint64_t) override
    {
        if (++writes == killAt_)
            ::raise(SIGKILL);
    }
    int writes = 0;

  private:
    int killAt_;
};
