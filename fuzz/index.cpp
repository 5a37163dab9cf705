// A compound index file as another program may leave it: every tag walked
// forwards and backwards, sought into and checked.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "xbase/cdx.h"

namespace
{

constexpr int StepLimit = 20000;

void walkTag(xbase::CdxFile &file, int tag, const uint8_t *data, size_t size)
{
    xbase::CdxCursor cursor(file, tag);
    int steps = 0;
    if (cursor.first())
        while (cursor.valid() && ++steps < StepLimit && cursor.next()) {
        }
    steps = 0;
    if (cursor.last())
        while (cursor.valid() && ++steps < StepLimit && cursor.prev()) {
        }
    // A key from the input's last bytes, as a seek would bring it.
    const size_t length = file.tagInfo(tag).keyLength;
    std::string key(length, ' ');
    for (size_t i = 0; i < length && i < size; ++i)
        key[i] = char(data[size - 1 - i]);
    bool found = false;
    (void)cursor.seek(key, found);
    (void)cursor.seekLast(key.substr(0, length / 2 + 1), found);
    (void)cursor.seekEntry(key, 1);
    if (cursor.valid())
        (void)cursor.next();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzzinput::writeFile("fuzz.cdx", data, size);
    xbase::CdxFile file;
    if (!file.open(path, true, false))
        return 0;
    for (int tag = 0; tag < file.tagCount(); ++tag)
        walkTag(file, tag, data, size);
    (void)file.checkStructure(1000);
    (void)file.close();
    return 0;
}
