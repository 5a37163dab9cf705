#pragma once
// Writes one memo the way a table writes its memos: queued in a unit of its
// own and made at once.
#include <cstdint>
#include <string_view>

#include "xbase/fpt.h"
#include "xbase/journal.h"
#include "xbase/status.h"

namespace testsupport
{

// Writes `text` to `memo` and gives the block that now holds it in `block`
// (0 for an empty text), placed as the table's units place it: in place of
// the memo at `oldBlock` when its blocks can hold the text, otherwise in new
// blocks at the end of the file.
inline xbase::Status writeMemo(xbase::MemoFile &memo, std::string_view text, uint32_t oldBlock,
                               uint32_t &block)
{
    xbase::Journal unit;
    unit.begin();
    xbase::Status s = memo.queueWrite(unit, text, oldBlock, block);
    if (!s) {
        unit.abandon();
        block = 0;
        return s;
    }
    s = unit.commit();
    if (!s)
        block = 0;
    return s;
}

} // namespace testsupport
