#pragma once
// A clock for tests: it stands still until it is moved, and a wait moves it
// at once by the time waited. Installed as the Clock service, it makes long
// time-outs take no real time.
#include "common/clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

class ManualClock : public Clock
{
  public:
    explicit ManualClock(const QDateTime &start = QDateTime(QDate(2017, 5, 1), QTime(9, 0)))
        : now_(start)
    {
    }
    QDateTime now() const override { return now_; }
    double elapsed() const override { return elapsed_; }
    void wait(double seconds) override
    {
        if (seconds <= 0)
            return;
        waited_ += seconds;
        advance(seconds);
    }

    // Moves date, time and elapsed time forward together.
    void advance(double seconds)
    {
        elapsed_ += seconds;
        now_ = now_.addMSecs(std::llround(seconds * 1000.0));
    }
    // Sets the date and time without counting elapsed time (a clock change).
    void setNow(const QDateTime &now) { now_ = now; }
    // Total time spent in wait() since the clock was made.
    double waited() const { return waited_; }

  private:
    QDateTime now_;
    double elapsed_ = 0;
    double waited_ = 0;
};
