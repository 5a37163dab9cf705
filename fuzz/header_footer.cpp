// The receipt and invoice header and footer texts as an editor left them:
// read for the editors, for the slip printers in both widths and for the
// printed documents.
#include <QString>
#include <cstdint>

#include "common/globals.h"
#include "fuzz_input.h"
#include "reports/printouts.h"
#include "tables/documents.h"
#include "tables/headerfooter.h"
#include "tables/receiptbody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DataFolder = QString::fromStdString(fuzzinput::folder()) + QLatin1Char('/');
    const QString header = QString::fromStdString(fuzzinput::writeFile("HEADER.TXT", data, size));
    (void)fuzzinput::writeFile("FOOTER.TXT", data, size);
    bool found = false;
    (void)readHeaderFooterText(header, &found);
    (void)PRINTSTATEMENT::splitHeader(dataFolderText(QStringLiteral("HEADER.TXT")));
    for (int mode : {2, 3}) {
        PrinterOutputMode = mode;
        (void)INSERTHEADER();
        (void)receiptFooterText(mode == 2 ? 40 : 20, INSERTFOOTER());
    }
    return 0;
}
