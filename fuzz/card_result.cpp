// The result file the card program leaves for the payment window: read as
// the card path reads it, its tags taken and its account numbers masked.
#include <QString>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "register/cards/xcharge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzzinput::writeFile("XCResult.txt", data, size);
    const QString text = readResultFile(QString::fromStdString(path));
    const XChargeResult result = readXChargeResult(text);
    (void)xchargeCardName(result);
    (void)maskedResultText(text);
    return 0;
}
