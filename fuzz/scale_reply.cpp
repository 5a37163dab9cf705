// A scale's answer to its weigh command as it comes off the serial line.
#include <QString>
#include <cstdint>

#include "register/devices/scalereply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)scaleReplyWeight(
        QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
