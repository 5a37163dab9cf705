#pragma once
// One raw job on a print queue of this computer's print system (CUPS): the
// bytes go to the queue unchanged, as the printer's own language, with no
// page layout of a driver (format "application/vnd.cups-raw").
#include <QByteArray>
#include <QString>

namespace platform
{

// Sends the bytes as one job named `jobName` to the queue; true when the
// print system took the job and every byte. A queue the print system does
// not know, or a print system that cannot be reached, gives false.
bool printRawJob(const QString &queue, const QString &jobName, const QByteArray &bytes);

} // namespace platform
