#pragma once
// The time the engine reads: elapsed seconds and short blocking waits for
// its lock retries, and today's date for DATE() in expressions and the
// last-update date of table headers. The program clock (common/clock.h) also
// serves as this one, so a test that installs a manual clock runs the
// engine's lock time-outs in no real time and fixes the engine's today. The
// default is the computer's steady clock and local date.
#include "xbase/date.h"
#include "xbase/service.h"

namespace xbase
{

class EngineClock
{
  public:
    virtual ~EngineClock() = default;
    // Seconds since some fixed moment; only differences mean anything.
    virtual double elapsed() const = 0;
    // Blocks the calling thread for the given number of seconds.
    virtual void wait(double seconds) = 0;
    // Today's local date as a day number.
    virtual JulianDay julianToday() const = 0;
};

} // namespace xbase

template <> xbase::EngineClock &defaultService<xbase::EngineClock>();
