// The seek that waits out a busy table.
#include "tables/seekwaiting.h"

#include "common/clock.h"

namespace
{

// The table layer waits this long for an index lock another station holds
// before a seek gives up; a failed seek is tried again for as long.
constexpr double kLockWaitSeconds = 2;
// The pause between two tries.
constexpr double kRetryPause = 0.05;

} // namespace

bool seekWaiting(DBSERVER &server, const QVariant &key)
{
    server.ClearStatus();
    server.Seek(key);
    if (!server.HasStatus())
        return true;
    Clock &clock = service<Clock>();
    const double start = clock.elapsed();
    do {
        clock.wait(kRetryPause);
        server.ClearStatus();
        server.Seek(key);
        if (!server.HasStatus())
            return true;
    } while (clock.elapsed() - start < kLockWaitSeconds);
    return false;
}
