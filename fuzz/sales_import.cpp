// Another register's sales file, read as the import reads it, with the
// message that names the lines it passes over.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "tables/salesimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SalesFileContent content = readSalesFile(bytes);
    (void)importProblemText(QStringLiteral("SALES.ASC"), content.problems);
    (void)salesFileDigest(bytes);
    return 0;
}
