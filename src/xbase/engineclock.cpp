/*
 * Supplies the process-wide default clock, taking elapsed time from the steady clock and today's
 * date from the system's local time.
 */
#include "xbase/engineclock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace
{

class ComputerClock : public xbase::EngineClock
{
  public:
    double elapsed() const override
    {
        using namespace std::chrono;
        // Counts from an arbitrary origin, so only differences between two readings mean anything.
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void wait(double seconds) override
    {
        if (seconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    xbase::JulianDay julianToday() const override
    {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        // tm counts years from 1900 and months from 0: 124 and 0 give January 2024.
        return xbase::julianFromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    }
};

} // namespace

template <> xbase::EngineClock &defaultService<xbase::EngineClock>()
{
    static ComputerClock clock;
    return clock;
}
