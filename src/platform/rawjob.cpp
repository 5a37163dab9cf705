#include "platform/rawjob.h"

#include <cups/cups.h>

namespace platform
{

bool printRawJob(const QString &queue, const QString &jobName, const QByteArray &bytes)
{
    const QByteArray name = queue.toUtf8();
    const QByteArray title = jobName.toUtf8();
    if (name.isEmpty())
        return false;
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
    if (job <= 0)
        return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return false;
    }
    const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(),
                                              size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    // The document is ended whether or not the bytes went.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    return written && finished;
}

} // namespace platform
