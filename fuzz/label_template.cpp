// A label template file as a user or a printer maker's tool wrote it: read
// and filled with an item for every kind of label printer, one across and
// two across.
#include <QDate>
#include <QString>
#include <cstdint>

#include "fuzz_input.h"
#include "tables/labeltext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = QString::fromStdString(fuzzinput::writeFile("ITEM.LBL", data, size));
    const QString labelTemplate = readLabelTemplate(path);
    LabelItem item;
    item.plu = QStringLiteral("GH50\"<<PRICE>>");
    item.prod = QStringLiteral("HOSE \\ 50 FT\r\n<<DATE>>");
    item.bsize = QStringLiteral("50");
    item.dept = QStringLiteral("GARDEN");
    item.supplier = QStringLiteral("ACME");
    item.unitPrice = 19.99;
    for (const char *printer : {"Advantage", "Zebra", "Wasp", "None"})
        for (bool split : {false, true})
            (void)fillLabelTemplate(labelTemplate, item, QString::fromLatin1(printer), split,
                                    QDate(2026, 3, 5), true);
    (void)isSplitTemplate(path);
    return 0;
}
