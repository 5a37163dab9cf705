// The sale-postings file of a station as saves left it (one JSON object a
// line), read as the void of a past sale reads it: the last posting of a
// transaction.
#include <QString>
#include <cstdint>

#include "common/globals.h"
#include "fuzz_input.h"
#include "register/save/salepostings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DataFolder = QString::fromStdString(fuzzinput::folder()) + QLatin1Char('/');
    StationCode = QStringLiteral("001");
    (void)fuzzinput::writeFile("SALEPOST001.TXT", data, size);
    // An empty number matches every line that names none.
    for (const char *transaction : {"1001", "", " 7"}) {
        const auto posting = keptSalePosting(QString::fromLatin1(transaction));
        if (posting)
            for (const PostedLine &line : posting->lines)
                (void)line.stock.has_value();
    }
    return 0;
}
