// Copying a record between tables by field name and type.
#include <gtest/gtest.h>

#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/photocopy.h"

namespace
{

// Each test makes small tables in its own folder, opens them as source and target, and checks both
// the result of PHOTOCOPY and what the target then holds.
class PhotocopyTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_photocopy"};
    QString path(const char *name) const { return QString::fromStdString(tmp.file(name)); }
    void make(const char *name, const std::vector<xbase::FieldDef> &fields)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test would go
        // on and fail at its first use of the table.
        ASSERT_TRUE(xbase::Table::create(tmp.file(name), fields).ok());
    }
};

} // namespace

TEST_F(PhotocopyTest, CopiesFieldsOfTheSameNameAndType)
{
    make("ITEMS.DBF",
         {{"PLU", 'C', 10, 0}, {"QTY", 'N', 8, 2}, {"SOLD", 'D', 8, 0}, {"NOTE", 'C', 5, 0}});
    // The target differs on purpose: another field order, other widths, no NOTE, and SOLD as text
    // where the source has a date.
    make("UPD.DBF", {{"QTY", 'N', 10, 2}, {"PLU", 'C', 16, 0}, {"SOLD", 'C', 8, 0}});
    DBSERVER source(path("ITEMS.DBF"));
    ASSERT_TRUE(source.Append());
    ASSERT_TRUE(source.FieldPut("PLU", QStringLiteral("A100")));
    ASSERT_TRUE(source.FieldPut("QTY", 12.5));
    ASSERT_TRUE(source.FieldPut("SOLD", QDate(2026, 12, 21)));
    ASSERT_TRUE(source.Commit());

    DBSERVER target(path("UPD.DBF"));
    // An empty target gets a new record even when no append is asked for.
    ASSERT_TRUE(PHOTOCOPY(source, target, false));
    EXPECT_EQ(target.RecCount(), 1u);
    EXPECT_EQ(target.FieldGet("PLU").toString().trimmed(), QStringLiteral("A100"));
    EXPECT_DOUBLE_EQ(target.FieldGet("QTY").toDouble(), 12.5);
    EXPECT_EQ(target.FieldGet("SOLD").toString().trimmed(), QString())
        << "a field of another type is left alone";
    EXPECT_FALSE(target.RecordLocked()) << "the lock is released afterwards";

    // With the third argument left out a record is appended, so the count goes from 1 to 2.
    ASSERT_TRUE(PHOTOCOPY(source, target));
    EXPECT_EQ(target.RecCount(), 2u);
}

TEST_F(PhotocopyTest, NothingInCommonWritesNothing)
{
    make("A.DBF", {{"NAME", 'C', 10, 0}, {"QTY", 'N', 8, 2}});
    // QTY exists in both tables but with different types, so no field can be copied. The result is
    // false and no blank record is appended.
    make("B.DBF", {{"QTY", 'C', 8, 0}, {"OTHER", 'C', 4, 0}});
    DBSERVER a(path("A.DBF"), false);
    ASSERT_TRUE(a.Append());
    DBSERVER b(path("B.DBF"), false);
    EXPECT_FALSE(PHOTOCOPY(a, b));
    EXPECT_EQ(b.RecCount(), 0u);
}

TEST_F(PhotocopyTest, ARecordLockedElsewhereIsNotWritten)
{
    make("A.DBF", {{"NAME", 'C', 10, 0}});
    DBSERVER a(path("A.DBF"), false);
    ASSERT_TRUE(a.Append());
    ASSERT_TRUE(a.FieldPut("NAME", QStringLiteral("first")));
    ASSERT_TRUE(a.Commit());
    make("B.DBF", {{"NAME", 'C', 10, 0}});
    {
        DBSERVER setup(path("B.DBF"), false);
        ASSERT_TRUE(setup.Append());
    }
    DBSERVER b(path("B.DBF"));
    DBSERVER other(path("B.DBF"));
    ASSERT_TRUE(other.GoTop());
    // Both objects stand on record 1 of the same file, and no append is asked for, so the copy has
    // to write to the very record locked here.
    ASSERT_TRUE(other.RLock());
    ASSERT_TRUE(b.GoTop());
    EXPECT_FALSE(PHOTOCOPY(a, b, false));
    ASSERT_TRUE(other.Unlock());
    // Moving to the record again after the lock is gone checks what the file holds: the blank
    // name, not "first".
    b.GoTop();
    EXPECT_EQ(b.FieldGet("NAME").toString().trimmed(), QString());
}
