/*
 * Gives callers the same do-nothing bell, built on first request.
 */
#include "common/bell.h"

namespace
{

class SilentBell : public Bell
{
  public:
    void ring() override {}
};

} // namespace

template <> Bell &defaultService<Bell>()
{
    static SilentBell silent;
    return silent;
}
