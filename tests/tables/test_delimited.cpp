// The delimited-text append into a table by field list, and packing a shared
// table only when no other opener has it.
#include <gtest/gtest.h>

#include <QFile>

#include "support/temp_files.h"
#include "tables/appenddelimited.h"
#include "tables/dbserver.h"
#include "xbase/codepage.h"

namespace
{

// The order matters: an append without a field list fills CODE, NAME, QTY and SEEN from left to
// right. The widths matter too, as the tests expect "ABCDEFG" cut to "ABCD" and "Longer than ten"
// to "Longer tha".
const std::vector<xbase::FieldDef> kFields = {
    {"CODE", 'C', 4, 0},
    {"NAME", 'C', 10, 0},
    {"QTY", 'N', 8, 2},
    {"SEEN", 'D', 8, 0},
};

class DelimitedTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_delimited"};
    QString path(const char *name) const
    {
        return QString::fromStdString(tmp.path()) + "/" + QString::fromLatin1(name);
    }
    QString table() const { return path("T.DBF"); }
    void SetUp() override
    {
        ASSERT_TRUE(xbase::Table::create(table().toStdString(), kFields).ok());
    }
    // Each call overwrites the same IN.CSV, so a path returned earlier then leads to the newer
    // bytes. The file is flushed and closed as f goes out of scope, before the caller's append
    // reads it.
    QString write(const std::string &bytes) const
    {
        QFile f(path("IN.CSV"));
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return f.fileName();
    }
    // Trims the padding that character fields keep, so expected values can be written without
    // trailing blanks.
    static QString text(const DBSERVER &t, const char *field)
    {
        return t.FieldGet(QString::fromLatin1(field)).toString().trimmed();
    }
};

// The bytes of a literal, NULs included.
template <size_t N> std::string raw(const char (&bytes)[N])
{
    // N counts the literal's closing NUL, which is dropped. Building the string from a plain
    // pointer would stop at the first NUL inside the data.
    return std::string(bytes, N - 1);
}

} // namespace

TEST_F(DelimitedTest, ValuesGoIntoTheNamedFieldsInTheFilesOrder)
{
    // Columns in another order than the table's: name, quantity, code.
    const QString file = write("\"Smith, Jones\",2.5,AB\r\n"
                               "\r\n"
                               "Longer than ten,1,ABCDEFG,extra,values\r\n"
                               "Only a name\n" +
                               xbase::utf8ToCp1252("Crème,3,C1\n"));
    DBSERVER t(table(), false);
    ASSERT_TRUE(t.Used());
    // Values pair with the list by position: "Smith, Jones" goes to NAME, 2.5 to QTY, AB to CODE.
    // Values past the end of the list, such as "extra", are dropped.
    ASSERT_TRUE(APPENDDELIMITED(t, file, QChar(), {"NAME", "QTY", "CODE"}));
    ASSERT_EQ(t.RecCount(), 4u) << "one record per line that is not empty";
    struct Row {
        const char *code, *name;
        double qty;
    };
    // The third line has one value, so its CODE stays blank and its QTY reads as 0.
    const Row rows[] = {
        {"AB", "Smith, Jones", 2.5},
        {"ABCD", "Longer tha", 1},
        {"", "Only a nam", 0},
        {"C1", "Crème", 3},
    };
    for (quint32 i = 0; i < 4; ++i) {
        ASSERT_TRUE(t.GoTo(i + 1));
        EXPECT_EQ(text(t, "CODE"), QString::fromUtf8(rows[i].code)) << i;
        // The cut to the field's width also applies to the first row: "Smith, Jones" is held as
        // "Smith, Jon".
        EXPECT_EQ(text(t, "NAME"), QString::fromUtf8(rows[i].name).left(10)) << i;
        EXPECT_DOUBLE_EQ(t.FieldGet("QTY").toDouble(), rows[i].qty) << i;
        EXPECT_FALSE(t.FieldGet("SEEN").toDate().isValid()) << i;
    }

    // Without a list the fields are filled in their order; an unknown field
    // or a file that cannot be read appends nothing.
    ASSERT_TRUE(APPENDDELIMITED(t, write("X1,Name,4,20261224\n")));
    ASSERT_TRUE(t.GoTo(5));
    EXPECT_EQ(text(t, "CODE"), "X1");
    EXPECT_EQ(t.FieldGet("SEEN").toDate(), QDate(2026, 12, 24));
    // One unknown name refuses the whole append, although NAME alone could have been filled; the
    // count below still stands at 5.
    EXPECT_FALSE(APPENDDELIMITED(t, file, QChar(), {"NAME", "NOSUCH"}));
    EXPECT_FALSE(APPENDDELIMITED(t, path("MISSING.CSV")));
    EXPECT_EQ(t.RecCount(), 5u);
}

TEST_F(DelimitedTest, ASharedTableIsPackedOnlyWhenNoOtherOpenerHasIt)
{
    DBSERVER t(table(), true);
    ASSERT_TRUE(t.Used());
    for (const char *code : {"A", "B", "C"}) {
        ASSERT_TRUE(t.Append());
        // No RLock is needed here, unlike for the delete below: a record just appended can be
        // written at once.
        t.FieldPut("CODE", QString::fromLatin1(code));
        t.Commit();
        t.Unlock();
    }
    ASSERT_TRUE(t.GoTo(2));
    ASSERT_TRUE(t.RLock());
    ASSERT_TRUE(t.Delete());
    t.Commit();
    t.Unlock();
    // Every code passes this filter; it is set so that its survival can be checked after the pack.
    ASSERT_TRUE(t.SetFilter(QStringLiteral("CODE <> 'Z'")));
    ASSERT_TRUE(t.FLock());

    // Another opener: nothing is packed, the table stays as it was.
    {
        // The inner scope closes this opener before the next PackAlone, which succeeds only
        // without it.
        DBSERVER other(table(), true);
        ASSERT_TRUE(other.Used());
        EXPECT_FALSE(t.PackAlone());
        EXPECT_TRUE(t.Used());
        EXPECT_TRUE(t.Shared());
        EXPECT_EQ(t.RecCount(), 3u);
        EXPECT_TRUE(t.FileLocked());
        ASSERT_TRUE(other.GoTo(1));
        EXPECT_FALSE(other.RLock()) << "the file lock is still held";
    }
    // Alone: packed, shared again, file lock and filter kept.
    EXPECT_TRUE(t.PackAlone()) << t.Status().toStdString();
    EXPECT_TRUE(t.Used());
    EXPECT_TRUE(t.Shared());
    // The count proves the pack; the list of codes below would read A, C even unpacked, since
    // moves pass over deleted records.
    EXPECT_EQ(t.RecCount(), 2u);
    EXPECT_TRUE(t.FileLocked());
    EXPECT_EQ(t.workarea().filterText(), "CODE <> 'Z'");
    QStringList codes;
    for (t.GoTop(); !t.EOF_(); t.Skip(1))
        codes << text(t, "CODE");
    EXPECT_EQ(codes, QStringList({"A", "C"}));
    {
        DBSERVER other(table(), true);
        ASSERT_TRUE(other.Used()) << "others can open it again";
        ASSERT_TRUE(other.GoTo(1));
        // A second opener is refused the record, so the file lock is truly held again and not
        // merely reported by FileLocked.
        EXPECT_FALSE(other.RLock());
    }
    t.Unlock();
}

TEST_F(DelimitedTest, LineEndsEncodingsAndControlBytesAreRead)
{
    const QString cp = QString(QChar(0x81)); // a byte Windows-1252 leaves undefined
    // The encoding is chosen for the whole file: "Cr\xC3\xA8me" alone reads as UTF-8, but a later
    // lone \xE8 makes every line code page text, giving "CrÃ¨me". A character the code page lacks
    // becomes "?".
    struct Case {
        const char *what;
        std::string bytes;
        QStringList names; // empty: the file is refused
    } cases[] = {
        {"CR only", "Ann\rBob\rCid\r", {"Ann", "Bob", "Cid"}},
        {"CR LF, LF and CR mixed", "Ann\r\nBob\nCid\r\rDee", {"Ann", "Bob", "Cid", "Dee"}},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "Cr\xC3\xA8me\r\nZo\xC3\xAB",
         {"Crème", "Zoë"}},
        {"UTF-8 without a mark", "Cr\xC3\xA8me\nZo\xC3\xAB", {"Crème", "Zoë"}},
        {"marked UTF-8 beyond the code page", "\xEF\xBB\xBF\xD0\x96x \xE2\x82\xAC", {"?x €"}},
        {"code page bytes", "Cr\xE8me\n\x80uro\n\x81", {"Crème", "€uro", cp}},
        {"code page bytes that hold one UTF-8 pair", "Cr\xC3\xA8me\n\xE8", {"CrÃ¨me", "è"}},
        {"ASCII only", "\"a, b\",x\n", {"a, b"}},
        {"control bytes inside values",
         raw("A\x01"
             "B\0C\tD\x7F"
             "E\x1F,and a long tail of plain text after the name\n\x1A\n"),
         {"A B C D E"}},
        {"UTF-16 with its mark",
         raw("\xFF\xFE"
             "A\0n\0n\0\r\0\n\0"),
         {}},
        {"UTF-16 without a mark", raw("A\0n\0n\0\r\0\n\0B\0o\0b\0"), {}},
        {"binary", raw("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02"), {}},
    };
    for (const Case &c : cases) {
        DBSERVER t(table(), false);
        ASSERT_TRUE(t.Used());
        // The table is shared by all cases and keeps growing, so each case looks only at the
        // records added after this count.
        const quint32 before = t.RecCount();
        const bool read = APPENDDELIMITED(t, write(c.bytes), QChar(), {"NAME"});
        EXPECT_EQ(read, !c.names.isEmpty()) << c.what;
        QStringList names;
        // A refused file must add no records: the loop then never runs and the empty list matches
        // the case's.
        for (quint32 r = before + 1; r <= t.RecCount(); ++r) {
            EXPECT_TRUE(t.GoTo(r));
            // Control bytes arrive as blanks, so the one after "E" is trimmed away here with the
            // padding.
            names << text(t, "NAME");
        }
        EXPECT_EQ(names, c.names) << c.what;
    }
}
