// The key and FOR expressions an index file carries for each of its tags:
// compiled against a table's fields and evaluated on each of its records.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "xbase/dbf.h"
#include "xbase/expr.h"

namespace
{

// A table of every field type with a few records, made once per run.
xbase::Table &table()
{
    static xbase::Table made;
    if (!made.isOpen()) {
        const std::string path = fuzzinput::folder() + "/expression.dbf";
        if (!xbase::Table::create(path, {{"NAME", 'C', 10, 0},
                                         {"QTY", 'N', 8, 2},
                                         {"DAY", 'D', 8, 0},
                                         {"OK", 'L', 1, 0},
                                         {"NOTE", 'M', 10, 0}}) ||
            !made.open(path, {true, false}))
            std::abort();
        const char *names[] = {"mug", "", "Caf\xe9 long"};
        for (int i = 0; i < 3; ++i) {
            if (!made.appendBlank() || !made.putText("NAME", names[i]) ||
                !made.putNumber("QTY", i * 2.5 - 1) ||
                !made.putDate("DAY", i == 1 ? 0 : xbase::julianFromYmd(2024, 2, 27 + i)) ||
                !made.putLogical("OK", i != 1) || !made.putMemo("NOTE", std::string(i * 7, 'x')))
                std::abort();
        }
        if (!made.commit())
            std::abort();
    }
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    xbase::Table &records = table();
    xbase::Expression expression;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (!xbase::Expression::compile(text, records, expression))
        return 0;
    (void)expression.resultType();
    (void)expression.resultWidth();
    xbase::Value value;
    for (uint32_t recno = 1; recno <= records.recordCount(); ++recno) {
        if (!records.goTo(recno))
            std::abort();
        (void)expression.evaluate(records, value);
        bool logical = false;
        (void)expression.evaluateLogical(records, logical);
    }
    return 0;
}
