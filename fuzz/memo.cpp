// A memo file as another program may leave it: every block it could hold
// read as the start of a memo.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "xbase/fpt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzzinput::writeFile("fuzz.fpt", data, size);
    xbase::MemoFile memo;
    if (!memo.open(path, true, false))
        return 0;
    const uint32_t blockSize = memo.blockSize() ? memo.blockSize() : 1;
    const uint32_t blocks = uint32_t(size / blockSize) + 2;
    std::string text;
    for (uint32_t block = 0; block < blocks && block < 4096; ++block)
        (void)memo.read(block, text);
    // Block numbers as a table may hold them, far past the end included.
    for (uint32_t block : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, blocks * 2})
        (void)memo.read(block, text);
    (void)memo.close();
    return 0;
}
