#pragma once
// The xBase expression language of index keys, table filters and report
// forms. An expression is compiled once against a table's field list into a
// small typed tree and then evaluated on record after record; evaluation does
// no heap allocation once the output value has grown its capacity.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/date.h"
#include "xbase/record_source.h"
#include "xbase/status.h"
#include "xbase/value.h"

namespace xbase
{

class Expression
{
  public:
    // Compiles `text` against the fields of `schema` (only its field list is
    // used). On failure `out` is left invalid and the status (ErrorCode::
    // Expression) names the offending field, function, operator or column.
    static Status compile(std::string_view text, const RecordSource &schema, Expression &out);

    bool valid() const { return root_ >= 0; }
    const std::string &text() const { return text_; }
    ValueType resultType() const;
    // For Character results the fixed width when it is known at compile
    // time, -1 when it depends on the data. Numeric and Date: 8, Logical: 1.
    int resultWidth() const;

    // Evaluates on the current record of `record`, reusing `out`'s string.
    Status evaluate(const RecordSource &record, Value &out) const;
    // Evaluates an expression whose result is Logical (a filter).
    Status evaluateLogical(const RecordSource &record, bool &out) const;

    // Field indexes the expression reads, in first-use order, without repeats.
    const std::vector<int> &fieldsUsed() const { return fields_; }

  private:
    friend class ExprParser;

    enum class Op : uint8_t;
    struct Node {
        Op op{};
        ValueType type = ValueType::Character;
        ValueType argType = ValueType::Character; // operand type of comparisons, DESCEND, EMPTY
        bool constant = false;                    // reads no field, record state or clock
        int a = -1, b = -1, c = -1;               // operand nodes
        int field = -1;
        int depth = 1;
        int64_t width = -1; // Character: fixed width or -1
        double number = 0;
        bool logical = false;
        std::string text;
    };

    void appendText(int n, const RecordSource &rec, std::string &buf) const;
    double evalNumber(int n, const RecordSource &rec, std::string &buf) const;
    JulianDay evalDate(int n, const RecordSource &rec, std::string &buf) const;
    bool evalLogical(int n, const RecordSource &rec, std::string &buf) const;
    bool compareText(const Node &node, const RecordSource &rec, std::string &buf) const;

    std::string text_;
    std::vector<Node> nodes_;
    std::vector<int> fields_;
    int root_ = -1;
};

} // namespace xbase
