#pragma once
// The time the engine's lock waits read: elapsed seconds and short blocking
// waits. The program clock (common/clock.h) also serves as this one, so a
// test that installs a manual clock runs the engine's lock time-outs in no
// real time. The default is the computer's steady clock.
#include "xbase/service.h"

namespace xbase
{

class WaitClock
{
  public:
    virtual ~WaitClock() = default;
    // Seconds since some fixed moment; only differences mean anything.
    virtual double elapsed() const = 0;
    // Blocks the calling thread for the given number of seconds.
    virtual void wait(double seconds) = 0;
};

} // namespace xbase

template <> xbase::WaitClock &defaultService<xbase::WaitClock>();
