// A reply of the card gateway as it comes off the line (Windows-1252 text):
// read for approval and success, and masked for the log.
#include <QString>
#include <cstdint>
#include <string_view>

#include "common/xmlparse.h"
#include "register/cards/gatewayrequest.h"
#include "xbase/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString reply = QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(reinterpret_cast<const char *>(data), size)));
    (void)gatewayApproved(reply);
    (void)gatewaySucceeded(reply);
    (void)hasResultTag(reply);
    (void)maskedReply(reply);
    (void)XML_PARSE(reply, QStringLiteral("AUTHCODE"));
    return 0;
}
