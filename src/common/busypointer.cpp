/*
 * Hands out one shared indicator that ignores show and hide calls.
 */
#include "common/busypointer.h"

namespace
{

class NoPointer : public BusyIndicator
{
  public:
    void show() override {}
    void hide() override {}
};

} // namespace

template <> BusyIndicator &defaultService<BusyIndicator>()
{
    static NoPointer none;
    return none;
}
