#pragma once
// The program's clock: today's date, the current time, elapsed time and
// short blocking waits. Everything that reads the time goes through the
// installed clock, so tests can run long time-outs in no real time.
// It is a service (xbase/service.h): service<Clock>() is the clock in use,
// and installing one also serves the table engine (its lock waits and the
// today of DATE() and table headers).
#include "xbase/engineclock.h"
#include "xbase/service.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

class Clock : public xbase::EngineClock
{
  public:
    using AlsoServes = xbase::EngineClock;
    // The current local date and time.
    virtual QDateTime now() const = 0;
    // Seconds since some fixed moment; only differences mean anything. It
    // keeps counting across midnight and clock changes.
    double elapsed() const override = 0;
    // Blocks the calling thread for the given number of seconds without
    // processing window messages.
    void wait(double seconds) override = 0;

    QDate today() const { return now().date(); }
    QTime timeOfDay() const { return now().time(); }
    // Today as the engine's day number.
    xbase::JulianDay julianToday() const override;
};

// The computer's clock; waits really sleep.
class SystemClock : public Clock
{
  public:
    SystemClock();
    QDateTime now() const override;
    double elapsed() const override;
    void wait(double seconds) override;

  private:
    qint64 start_; // monotonic start, in nanoseconds
};

// The default is the system clock.
template <> Clock &defaultService<Clock>();
