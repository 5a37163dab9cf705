// The fast-key table: a short table filled up to 650 keys before it is read,
// a long one read whole, the rules that make a row a defined key or one that
// asks its price, the stored price form, and a write-back that touches only
// the keys it is given.
#include <gtest/gtest.h>

#include "common/globals.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/fastkeystable.h"

namespace
{

// Drives the fast-key reader, the write-back and the row helpers, then checks both the rows they
// return and the fields stored in the table. resize sets how many records the table starts with,
// FASTKEYREAD turns them into rows of text, and field opens the table afresh to see what was
// stored. Rows are indexed from 0 while keys and records count from 1, so rows.at(640) is key 641
// and rows[2] is key 3.
class FastKeyTable : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_fastkeys"};
    ScriptedMessages messages;

    // Leaves the table with `count` default records.
    static void resize(quint32 count)
    {
        DBSERVER keys(tablePath(StoreTable::FastKeys), false, false);
        // The table shrinks only by being emptied and rebuilt. When it is to grow, its records
        // stay and just the difference is appended: 650 to 700 adds 50.
        if (count < keys.RecCount()) {
            keys.Zap();
        }
        while (keys.RecCount() < count) {
            ASSERT_TRUE(keys.Append());
            // A new record is named after its own number, which is the form of an undefined key.
            const QString n = QString::number(keys.RecNo());
            keys.FieldPut("KEYNUM", n);
            keys.FieldPut("KEYNAME", n);
            keys.Commit();
        }
        keys.Unlock();
    }
    static QString field(quint32 record, const char *name)
    {
        // Shared and read-only, and opened anew at each call, so the value comes from the table
        // and not from rows a test still holds.
        DBSERVER keys(tablePath(StoreTable::FastKeys), true, true);
        keys.GoTo(record);
        return keys.FieldGet(QString::fromLatin1(name)).toString().trimmed();
    }
};

TEST_F(FastKeyTable, AShortTableIsFilledWithUndefinedKeysAndALongOneIsReadWhole)
{
    resize(640);
    const QList<QStringList> rows = FASTKEYREAD(nullptr);
    ASSERT_EQ(rows.size(), 650);
    EXPECT_EQ(rows.at(640),
              (QStringList{"641", "641", "", "FALSE", "FALSE", "FALSE", "0.00", "FALSE", ""}))
        << "elements in row order: the price after the switches";
    EXPECT_EQ(rows.at(649).at(kKeyName), "650");
    // The row number passed counts from 1, so index 649 goes with 650.
    EXPECT_FALSE(isDefinedFastKey(rows.at(649), 650));
    EXPECT_EQ(field(650, "KEYNUM"), "650");
    EXPECT_EQ(field(650, "UNITPRICE1"), "0.00");

    resize(700);
    EXPECT_EQ(FASTKEYREAD(nullptr).size(), 700);
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(FastKeyTable, RowsAreDefinedKeysOrAskTheirPriceByTheirTexts)
{
    const auto row = [](const QString &name, const QString &price = "1.00") {
        QStringList r = defaultFastKeyRow(7);
        r[kKeyName] = name;
        r[kKeyPrice] = price;
        return r;
    };
    struct Case {
        int rowNumber;
        QString name;
        bool defined;
    };
    // The name "7" is undefined in row 7 alone; in row 8 it is a real name.
    for (const Case &c :
         {Case{7, "7", false}, Case{8, "7", true}, Case{7, "7 UP", true}, Case{7, "", false}})
        EXPECT_EQ(isDefinedFastKey(row(c.name), c.rowNumber), c.defined)
            << "row " << c.rowNumber << " named " << c.name.toStdString();

    // 0.004 is greater than zero and still asks, so a plain test for a positive price would not be
    // enough.
    for (const char *asks : {"0.00", "", "-2.00", "ABC", "0.004"})
        EXPECT_TRUE(fastKeyAsksPrice(row("TEA", asks))) << asks;
    EXPECT_FALSE(fastKeyAsksPrice(row("TEA", "12.5")));
    EXPECT_DOUBLE_EQ(fastKeyPrice(row("TEA", " 12.5 ")), 12.5);

    for (const char *off : {"true", "T", " TRUE", ""})
        EXPECT_FALSE(fastKeySwitchOn(off)) << off;
    EXPECT_TRUE(fastKeySwitchOn("TRUE"));
}

TEST_F(FastKeyTable, APriceIsStoredWithTwoDecimalsAndNoLeadingBlanks)
{
    const std::pair<const char *, const char *> cases[] = {
        {"12.5", "12.50"}, {"", "0.00"},         {"ABC", "0.00"},
        {"-3", "-3.00"},   {"1,250", "1250.00"}, {"999999999", "999999999.00"}};
    for (const auto &[entry, stored] : cases)
        EXPECT_EQ(fastKeyPriceText(entry), stored) << entry;
}

TEST_F(FastKeyTable, TheWriteBackTouchesOnlyTheKeysItIsGiven)
{
    // These rows go stale on purpose: rows[4] keeps the old name of key 5 after the change below.
    QList<QStringList> rows = FASTKEYREAD(nullptr);
    ASSERT_EQ(rows.size(), 650);
    // Another station has named key 5 since these rows were read.
    {
        DBSERVER other(tablePath(StoreTable::FastKeys), true, false);
        other.GoTo(5);
        // The table is open shared here, so the record is locked before its field is changed.
        ASSERT_TRUE(other.RLock());
        other.FieldPut("KEYNAME", "MUFFIN");
        other.Commit();
        other.Unlock();
    }
    rows[2][kKeyName] = "COFFEE";
    rows[2][kKeyPrice] = "1.50";
    rows[2][kKeyTax1] = "TRUE";
    rows[2][kKeyColour] = "RED";
    // The list holds key numbers, so 3 stores rows[2]. The result names the keys that were not
    // written; empty means all were.
    EXPECT_TRUE(FASTKEYWRITE(nullptr, rows, {3}).isEmpty());
    EXPECT_EQ(field(3, "KEYNAME"), "COFFEE");
    EXPECT_EQ(field(3, "UNITPRICE1"), "1.50");
    EXPECT_EQ(field(3, "TAX1"), "TRUE");
    EXPECT_EQ(field(3, "COLOR"), "RED");
    // Writing every row would have put the stale name from rows[4] over MUFFIN.
    EXPECT_EQ(field(5, "KEYNAME"), "MUFFIN");

    // Keys outside the table are not written and come back.
    EXPECT_EQ(FASTKEYWRITE(nullptr, rows, {0, 651}), (QList<int>{0, 651}));
}

} // namespace
