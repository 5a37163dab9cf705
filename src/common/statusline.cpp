/*
 * Gives the status-line service its default, one shared object that discards every text.
 */
#include "common/statusline.h"

namespace
{

class NoStatusLine : public StatusLine
{
  public:
    void show(const QString &) override {}
};

} // namespace

template <> StatusLine &defaultService<StatusLine>()
{
    static NoStatusLine none;
    return none;
}
