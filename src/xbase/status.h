#pragma once
// Result of every engine operation: a code and a description text. The text
// is what the program shows after "Server Status: " when a table is busy or
// invalid, so it must say plainly what went wrong and with which file.
#include <string>
#include <utility>

namespace xbase
{

enum class ErrorCode {
    None = 0,
    NotFound,        // file, field, tag or record that does not exist
    Busy,            // lock or open mode held by another user
    ReadOnly,        // write on a table opened read-only
    Corrupt,         // damaged, truncated or foreign file
    Io,              // the operating system refused a read or write
    InvalidArgument, // a caller passed something the engine cannot use
    Overflow,        // a value that does not fit its field
    Expression,      // unknown field or function, syntax or type error
    NotPositioned,   // no current record (BOF/EOF)
};

class [[nodiscard]] Status
{
  public:
    Status() = default;
    Status(ErrorCode code, std::string text) : code_(code), text_(std::move(text)) {}

    static Status success() { return {}; }
    static Status error(ErrorCode code, std::string text) { return {code, std::move(text)}; }

    bool ok() const { return code_ == ErrorCode::None; }
    explicit operator bool() const { return ok(); }
    ErrorCode code() const { return code_; }
    const std::string &text() const { return text_; }

  private:
    ErrorCode code_ = ErrorCode::None;
    std::string text_;
};

} // namespace xbase
