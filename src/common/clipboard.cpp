/*
 * Hands out one shared clipboard object that drops the text it is given.
 */
#include "common/clipboard.h"

namespace
{

class NoClipboard : public Clipboard
{
  public:
    void setText(const QString &) override {}
};

} // namespace

template <> Clipboard &defaultService<Clipboard>()
{
    static NoClipboard none;
    return none;
}
