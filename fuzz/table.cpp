// A table file as another program may leave it: opened to share and alone,
// walked both ways, every field of every record read.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "xbase/dbf.h"

namespace
{

void readRecord(xbase::Table &table)
{
    for (int i = 0; i < table.fieldCount(); ++i) {
        xbase::Value value;
        std::string text;
        (void)table.getValue(i, value);
        (void)table.getText(i, text);
        (void)table.getRaw(i, text);
        if (table.fieldInfo(i).type == 'M')
            (void)table.getMemo(i, text);
    }
    (void)table.isDeleted();
}

void walk(const std::string &path, xbase::OpenOptions options)
{
    xbase::Table table;
    if (!table.open(path, options))
        return;
    (void)table.goTop();
    for (uint32_t n = 0; !table.eof() && n <= table.recordCount(); ++n) {
        readRecord(table);
        if (!table.skip(1))
            break;
    }
    if (table.goBottom()) {
        readRecord(table);
        (void)table.skip(-1);
    }
    (void)table.goTo(table.recordCount() / 2 + 1);
    readRecord(table);
    (void)table.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzzinput::writeFile("fuzz.dbf", data, size);
    walk(path, {false, true});
    // Opened alone, a table may mend its header: it starts from the input
    // again.
    fuzzinput::writeFile("fuzz.dbf", data, size);
    walk(path, {true, false});
    return 0;
}
