/*
 * Real-time WaitClock that service() falls back on when no other is installed.
 */
#include "xbase/waitclock.h"

#include <chrono>
#include <thread>

namespace
{

class SteadyClock : public xbase::WaitClock
{
  public:
    double elapsed() const override
    {
        using namespace std::chrono;
        // Steady time is unaffected by changes to the system's date and time.
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void wait(double seconds) override
    {
        if (seconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

} // namespace

template <> xbase::WaitClock &defaultService<xbase::WaitClock>()
{
    // Built on the first call, then shared.
    static SteadyClock clock;
    return clock;
}
