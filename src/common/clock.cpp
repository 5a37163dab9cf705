/*
 * Takes dates from the computer's local time but elapsed seconds from a steady clock, counted from
 * the object's construction, so setting the computer's time does not disturb a measured span.
 */
#include "common/clock.h"

#include <chrono>
#include <thread>

namespace
{

qint64 monotonicNanoseconds()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SystemClock::SystemClock() : start_(monotonicNanoseconds()) {}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

double SystemClock::elapsed() const
{
    return static_cast<double>(monotonicNanoseconds() - start_) / 1e9;
}

void SystemClock::wait(double seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

xbase::JulianDay Clock::julianToday() const
{
    // Read once, so that midnight cannot fall between taking the year, month and day.
    const QDate day = today();
    return xbase::julianFromYmd(day.year(), day.month(), day.day());
}

template <> Clock &defaultService<Clock>()
{
    static SystemClock systemClock;
    return systemClock;
}
