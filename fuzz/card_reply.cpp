// A reply of the integrated card control: read for approval and success,
// its elements taken, and its print data turned into receipt copies.
#include <QString>
#include <cstdint>

#include "common/xmlparse.h"
#include "register/cards/datacapreceipt.h"
#include "register/cards/mercurycard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString reply = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)datacapReplyApproved(reply, QStringLiteral("Credit"));
    (void)datacapReplyApproved(reply, QStringLiteral("PrePaid"));
    (void)datacapReplySucceeded(reply);
    (void)XML_PARSENU(reply, QStringLiteral("AcctNo"));
    (void)XML_PARSENU(reply, QStringLiteral("TextResponse"));
    int looping = 0;
    const QString body = emvReceiptBody(reply, QStringLiteral("STORE\r\n"), &looping);
    (void)emvReceiptCopy(body, QStringLiteral("CUSTOMER COPY"));
    return 0;
}
