// Tables exchanged with another xBase implementation, Debian's python3-dbf,
// in both directions.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_files.h"
#include "xbase/dbf.h"

using namespace xbase;

namespace
{

// Just enough JSON for what the scripts print.
struct Json {
    // Tells which of the fields below holds the value; the others keep their defaults. JSON null
    // stays at Null, which is also what a failed lookup gives.
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    const Json &operator[](const std::string &key) const
    {
        // Static, so the reference returned for a missing key stays valid and lookups can be
        // chained without checks. A missing entry reads as Null, false, 0 and empty text, so where
        // one of those is the expected value, only `kind` or a size check tells it from an absent
        // one.
        static const Json none;
        auto it = members.find(key);
        return it == members.end() ? none : it->second;
    }
    const Json &operator[](size_t i) const
    {
        static const Json none;
        return i < items.size() ? items[i] : none;
    }
};

// Recursive descent over one text: value() chooses by the first character and calls itself for
// nested items, while every method moves the shared position forward. The position is not reset,
// so a reader serves for one read().
class JsonReader
{
  public:
    explicit JsonReader(const std::string &s) : s_(s) {}

    bool read(Json &out)
    {
        bool ok = value(out);
        space();
        // Anything but white space after the value is an error; the newline that Python's print
        // adds has been skipped by then.
        return ok && pos_ == s_.size();
    }

  private:
    void space()
    {
        // isspace() is undefined for negative values, which a plain char can hold for bytes above
        // 0x7F.
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
            ++pos_;
    }
    bool literal(const char *word)
    {
        size_t n = std::char_traits<char>::length(word);
        // compare() stops at the end of the text, so a cut-off word does not match. The position
        // moves only on a match, which lets value() try one word after another.
        if (s_.compare(pos_, n, word) != 0)
            return false;
        pos_ += n;
        return true;
    }
    bool string(std::string &out)
    {
        // At the very end of the text this reads the terminating zero, which std::string allows,
        // and so fails as a missing quote.
        if (s_[pos_++] != '"')
            return false;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size())
                return false;
            c = s_[pos_++];
            switch (c) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                // The scripts print with ensure_ascii, so accented letters arrive as four hex
                // digits and are turned into UTF-8 here. For example, 00e8 becomes C3 A8 and 20ac
                // becomes E2 82 AC.
                unsigned cp = unsigned(std::stoul(s_.substr(pos_, 4), nullptr, 16));
                pos_ += 4;
                if (cp < 0x80) {
                    out += char(cp);
                } else if (cp < 0x800) {
                    out += char(0xC0 | cp >> 6);
                    out += char(0x80 | (cp & 0x3F));
                } else {
                    out += char(0xE0 | cp >> 12);
                    out += char(0x80 | (cp >> 6 & 0x3F));
                    out += char(0x80 | (cp & 0x3F));
                }
                break;
            }
            default:
                // A quote, backslash or slash after the backslash stands for itself.
                out += c;
                break;
            }
        }
        // The loop ends at the closing quote or at the end of the text; only the first counts as
        // success, and the quote is stepped over.
        return pos_++ < s_.size();
    }
    bool value(Json &v)
    {
        space();
        if (pos_ >= s_.size())
            return false;
        char c = s_[pos_];
        if (c == '"') {
            v.kind = Json::String;
            return string(v.text);
        }
        if (c == '[' || c == '{') {
            const bool array = c == '[';
            v.kind = array ? Json::Array : Json::Object;
            ++pos_;
            space();
            // Empty containers are settled here, because the loop below expects an item first.
            if (pos_ < s_.size() && s_[pos_] == (array ? ']' : '}'))
                return ++pos_, true;
            for (;;) {
                // Fresh for each turn, since value() adds to what it is given and does not set the
                // kind for null.
                Json item;
                std::string key;
                if (!array) {
                    space();
                    if (!string(key))
                        return false;
                    space();
                    if (pos_ >= s_.size() || s_[pos_++] != ':')
                        return false;
                }
                if (!value(item))
                    return false;
                if (array)
                    v.items.push_back(std::move(item));
                else
                    v.members[key] = std::move(item);
                // After an item only the matching bracket or a comma may follow. A key that comes
                // twice keeps its last value.
                space();
                if (pos_ >= s_.size())
                    return false;
                char sep = s_[pos_++];
                if (sep == (array ? ']' : '}'))
                    return true;
                if (sep != ',')
                    return false;
            }
        }
        if (literal("null"))
            return true;
        if (literal("true")) {
            v.kind = Json::Bool;
            v.boolean = true;
            return true;
        }
        if (literal("false")) {
            v.kind = Json::Bool;
            return true;
        }
        v.kind = Json::Number;
        size_t used = 0;
        // stod() takes the longest number at the start of the rest and reports its length: for
        // "2.5, ..." it uses 3 characters and leaves the position on the comma.
        v.number = std::stod(s_.substr(pos_), &used);
        pos_ += used;
        return used > 0;
    }

    // Only a reference, so the text must outlive the reader; a temporary string would not do.
    const std::string &s_;
    size_t pos_ = 0;
};

// Gives each test a temporary folder and a way to run a Python script on the tables in it. Without
// a Python that can import dbf the tests are skipped, not failed.
class DbfInteropTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (std::system(TOLVANE_PYTHON " -c 'import dbf' >/dev/null 2>&1") != 0)
            GTEST_SKIP() << TOLVANE_PYTHON << " cannot import dbf (python3-dbf)";
        dir = testsupport::makeTempFolder("tolvane_dbfpy");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override
    {
        // TearDown runs after a skip too, and then no folder was made.
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    // Runs `code` with the table paths as arguments; gives its stdout.
    std::string python(const std::string &code, const std::vector<std::string> &args)
    {
        const std::string script = dir + "/script.py";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before Python starts. Each call overwrites the script and error output of the
        // one before.
        std::ofstream(script) << code;
        std::string command = std::string(TOLVANE_PYTHON) + " " + script;
        for (const auto &a : args)
            command += " '" + a + "'";
        // popen() hands over only stdout; the errors go to a file so that they cannot mix with the
        // JSON and can be shown if the script fails.
        command += " 2>" + dir + "/stderr.txt";
        std::unique_ptr<FILE, int (*)(FILE *)> pipe(::popen(command.c_str(), "r"), ::pclose);
        std::string out;
        char buf[4096];
        size_t n = 0;
        while (pipe && (n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0)
            out.append(buf, n);
        // pclose() waits for Python and gives its exit status. release() keeps the unique_ptr from
        // closing the stream a second time, and a pipe that never opened counts as a failure.
        int status = pipe ? ::pclose(pipe.release()) : -1;
        std::ifstream err(dir + "/stderr.txt");
        std::string errors{std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()};
        // EXPECT, because ASSERT cannot be used in a function that returns a value; the caller
        // still gets whatever was printed.
        EXPECT_EQ(status, 0) << errors;
        return out;
    }

    std::string dir;
};

// "Crème brûlée €" as the table stores it (Windows-1252) and as Python
// gives it (UTF-8).
const std::string kDessert1252 = "Cr\xE8me br\xFBl\xE9"
                                 "e \x80";
// The same 14 characters take 14 bytes in the table and 19 here, as the three accented letters
// need two bytes each and the euro sign three.
const std::string kDessertUtf8 = "Crème brûlée €";

} // namespace

TEST_F(DbfInteropTest, TablesWrittenByPythonDbfReadHere)
{
    const std::string path = dir + "/menu.dbf";
    python(R"(
import datetime, dbf, sys
t = dbf.Table(sys.argv[1], 'NAME C(20); QTY N(8,2); SOLD D; TAXED L; NOTES M',
              dbf_type='fp', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append(('Crème brûlée €', 2.5, datetime.date(2024, 2, 29), True, 'Première ligne\r\nà 5 €'))
t.append(('Plain', -3.25, None, False, ''))
t.append(('Gone', 1, datetime.date(1999, 12, 31), False, 'x' * 3000))
t.append(('Last', 12345.67, datetime.date(2000, 1, 1), True, 'end'))
dbf.delete(t[2])
t.close()
)",
           {path});

    Table t;
    ASSERT_TRUE(t.open(path));
    ASSERT_EQ(t.recordCount(), 4u);
    ASSERT_EQ(t.fieldCount(), 5);
    const char *names[] = {"NAME", "QTY", "SOLD", "TAXED", "NOTES"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.fieldInfo(i).name, names[i]);
    // What each record must read as. Text is in the table's own Windows-1252 bytes, since the
    // getters do not convert it, and a day of 0 stands for an empty date.
    struct Row {
        std::string name;
        double qty;
        JulianDay sold;
        bool taxed;
        std::string notes;
        bool deleted;
    } rows[] = {
        {kDessert1252, 2.5, julianFromYmd(2024, 2, 29), true, "Premi\xE8re ligne\r\n\xE0 5 \x80",
         false},
        {"Plain", -3.25, 0, false, "", false},
        {"Gone", 1, julianFromYmd(1999, 12, 31), false, std::string(3000, 'x'), true},
        {"Last", 12345.67, julianFromYmd(2000, 1, 1), true, "end", false},
    };
    for (uint32_t r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        const Row &row = rows[r - 1];
        ASSERT_TRUE(t.goTo(r));
        std::string text;
        double qty = 0;
        // The day and the flag start from values the row does not expect, so a getter that reports
        // success without storing anything is caught.
        JulianDay sold = -1;
        bool taxed = !row.taxed;
        ASSERT_TRUE(t.getText("NAME", text));
        EXPECT_EQ(text, row.name);
        ASSERT_TRUE(t.getNumber("QTY", qty));
        // Exact comparison works because the decimal text in the field and the literal give the
        // same double. 12345.67 also fills all eight characters of the field.
        EXPECT_EQ(qty, row.qty);
        ASSERT_TRUE(t.getDate("SOLD", sold));
        EXPECT_EQ(sold, row.sold);
        ASSERT_TRUE(t.getLogical("TAXED", taxed));
        EXPECT_EQ(taxed, row.taxed);
        ASSERT_TRUE(t.getMemo("NOTES", text));
        EXPECT_EQ(text, row.notes);
        EXPECT_EQ(t.isDeleted(), row.deleted);
    }
    // Python's records go on after ours without damage either way.
    ASSERT_TRUE(t.appendBlank());
    // The table is open shared, where a write needs a lock; appendBlank() has left the new record
    // locked.
    ASSERT_TRUE(t.putText("NAME", "Ours"));
    ASSERT_TRUE(t.putMemo("NOTES", "our memo"));
    ASSERT_TRUE(t.close());
    const std::string out = python(R"(
import dbf, json, sys
t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)
print(json.dumps([[r.name.rstrip(), r.notes] for r in t], ensure_ascii=True))
)",
                                   {path});
    Json rowsBack;
    ASSERT_TRUE(JsonReader(out).read(rowsBack)) << out;
    // Four records from Python and one from here; the deleted one is still listed, which is why
    // index 2 below is "Gone".
    ASSERT_EQ(rowsBack.items.size(), 5u);
    EXPECT_EQ(rowsBack[0][0].text, kDessertUtf8);
    // The long memo written by Python must have survived the memo added after it.
    EXPECT_EQ(rowsBack[2][1].text, std::string(3000, 'x'));
    EXPECT_EQ(rowsBack[4][0].text, "Ours");
    EXPECT_EQ(rowsBack[4][1].text, "our memo");
}

TEST_F(DbfInteropTest, TablesWrittenHereReadInPythonDbf)
{
    const std::string path = dir + "/stock.dbf";
    const std::string widePath = dir + "/wide.dbf";
    ASSERT_TRUE(Table::create(path, {{"NAME", 'C', 20, 0},
                                     {"QTY", 'N', 8, 2},
                                     {"SOLD", 'D', 8, 0},
                                     {"TAXED", 'L', 1, 0},
                                     {"NOTES", 'M', 10, 0}}));
    ASSERT_TRUE(Table::create(widePath, {{"WIDE", 'C', 600, 0}, {"AFTER", 'C', 3, 0}}));
    {
        // Neither table is closed by hand: both are destroyed at the end of this block, which has
        // to leave everything on disk before Python opens the files.
        Table t;
        ASSERT_TRUE(t.open(path, {true, false}));
        struct Row {
            std::string name;
            double qty;
            JulianDay sold;
            bool taxed;
            std::string notes;
            bool deleted;
        } rows[] = {
            {kDessert1252, 2.5, julianFromYmd(2024, 2, 29), true, std::string(5000, 'm'), false},
            {"Deleted", -3.25, 0, false, "gone", true},
            {"Empty memo", 99999.99, julianFromYmd(1900, 1, 1), false, "", false},
        };
        for (const Row &row : rows) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putText("NAME", row.name));
            ASSERT_TRUE(t.putNumber("QTY", row.qty));
            ASSERT_TRUE(t.putDate("SOLD", row.sold));
            ASSERT_TRUE(t.putLogical("TAXED", row.taxed));
            ASSERT_TRUE(t.putMemo("NOTES", row.notes));
            if (row.deleted) {
                ASSERT_TRUE(t.deleteRecord());
            }
        }
        Table w;
        ASSERT_TRUE(w.open(widePath));
        ASSERT_TRUE(w.appendBlank());
        // Fills all 600 characters and marks the last one, so a reader that cuts the width short
        // is noticed; AFTER then shows that the next field is found at the right offset.
        ASSERT_TRUE(w.putText("WIDE", std::string(599, 'w') + "!"));
        ASSERT_TRUE(w.putText("AFTER", "end"));
    }

    const std::string out = python(R"(
import dbf, json, sys
t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)
rows = [{'deleted': dbf.is_deleted(r), 'name': r.name.rstrip(), 'qty': r.qty,
         'sold': r.sold.isoformat() if r.sold else None, 'taxed': r.taxed, 'notes': r.notes}
        for r in t]
out = {'count': len(t), 'fields': t.field_names, 'rows': rows}
try:
    w = dbf.Table(sys.argv[2]); w.open(dbf.READ_ONLY)
    out['wide'] = [w[0].wide, w[0].after]
except Exception as e:
    out['wide'] = None   # widths over 255 are beyond this reader
print(json.dumps(out, ensure_ascii=True))
)",
                                   {path, widePath});
    Json got;
    ASSERT_TRUE(JsonReader(out).read(got)) << out;
    EXPECT_EQ(got["count"].number, 3);
    ASSERT_EQ(got["fields"].items.size(), 5u);
    // Python gives the field names in lower case, hence the lower-case keys here and in the
    // script.
    EXPECT_EQ(got["fields"][4].text, "notes");
    const Json &rows = got["rows"];
    ASSERT_EQ(rows.items.size(), 3u);
    EXPECT_EQ(rows[0]["name"].text, kDessertUtf8);
    EXPECT_EQ(rows[0]["qty"].number, 2.5);
    EXPECT_EQ(rows[0]["sold"].text, "2024-02-29");
    EXPECT_TRUE(rows[0]["taxed"].boolean);
    EXPECT_EQ(rows[0]["notes"].text, std::string(5000, 'm'));
    EXPECT_FALSE(rows[0]["deleted"].boolean);
    EXPECT_TRUE(rows[1]["deleted"].boolean);
    EXPECT_EQ(rows[1]["qty"].number, -3.25);
    // The kind is checked because an empty date must come back as null, while the false below must
    // be a real Boolean and not a missing value.
    EXPECT_EQ(rows[1]["sold"].kind, Json::Null);
    EXPECT_EQ(rows[1]["taxed"].kind, Json::Bool);
    EXPECT_FALSE(rows[1]["taxed"].boolean);
    EXPECT_EQ(rows[1]["notes"].text, "gone");
    EXPECT_EQ(rows[2]["qty"].number, 99999.99);
    EXPECT_EQ(rows[2]["sold"].text, "1900-01-01");
    EXPECT_EQ(rows[2]["notes"].text, "");
    // The script gives null when its reader cannot take the 600-character field, and the check of
    // the wide table is then left out.
    if (got["wide"].kind == Json::Array) {
        EXPECT_EQ(got["wide"][0].text, std::string(599, 'w') + "!");
        EXPECT_EQ(got["wide"][1].text, "end");
    }
}
