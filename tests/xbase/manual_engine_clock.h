#pragma once
// An engine clock for tests: it stands still until it is moved, a wait moves
// it at once by the time waited, and today is whatever day it is set to.
// Installed for a scope with ScopedService<xbase::EngineClock>.
#include "xbase/date.h"
#include "xbase/engineclock.h"

class ManualEngineClock : public xbase::EngineClock
{
  public:
    explicit ManualEngineClock(xbase::JulianDay today = xbase::julianFromYmd(2017, 5, 1))
        : today_(today)
    {
    }
    double elapsed() const override { return elapsed_; }
    void wait(double seconds) override
    {
        if (seconds > 0)
            elapsed_ += seconds;
    }
    xbase::JulianDay julianToday() const override { return today_; }

    void setToday(xbase::JulianDay day) { today_ = day; }

  private:
    xbase::JulianDay today_;
    double elapsed_ = 0;
};
