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

// The names an expression may read besides the fields of its own table, for
// expressions over several tables and values of their own (report forms).
// Without one, ALIAS->NAME reads the field NAME of the expression's own table
// whatever the alias, as in an index key or a table filter.
class NameResolver
{
  public:
    virtual ~NameResolver() = default;
    // The record source an alias names: the schema itself for the own
    // table's alias, another source for another table, nullptr when no
    // table goes by that alias (an error of the expression). The source must
    // outlive the expression; its current record is read at evaluation.
    virtual const RecordSource *aliasSource(std::string_view alias) const = 0;
    // A source holding a field named `name`, asked for a name that is not a
    // field of the schema (a value of the caller's, such as a variable);
    // nullptr when there is none.
    virtual const RecordSource *nameSource(std::string_view name) const = 0;
};

class Expression
{
  public:
    // Compiles `text` against the fields of `schema` (only its field list is
    // used), and against the aliases and names of `names` when given. On
    // failure `out` is left invalid and the status (ErrorCode::Expression)
    // names the offending field, alias, function, operator or column.
    static Status compile(std::string_view text, const RecordSource &schema, Expression &out,
                          const NameResolver *names = nullptr);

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

    // Field indexes of the own table the expression reads, in first-use
    // order, without repeats.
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
        const RecordSource *source = nullptr; // a field of another source; nullptr: the own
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
