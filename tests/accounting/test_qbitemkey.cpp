/*
 * Looks up stock codes by item name in a small indexed inventory, checking that case and
 * surrounding blanks are ignored and that a mere prefix is no match.
 */
#include "accounting/qbitemkey.h"
#include "common/globals.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/reindex.h"

#include <gtest/gtest.h>

TEST(ItemMatch, FindsOnlyTheStockCodeEqualToTheName)
{
    TestStation station{"tolvane_itemkey"};
    DBSERVER inventory(ActiveInventoryFile, true);
    for (const char *code : {"ABCD", "ABC", "abcdefghijklmnop", "Z-1"}) {
        inventory.Append();
        inventory.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(code));
        inventory.Commit();
    }
    // Rebuilt after the appends, so that the index covers all four codes.
    INVENTORYREINDEX(inventory, ActiveInventoryFile);
    inventory.SetIndex(indexFileOf(ActiveInventoryFile));
    inventory.SetOrder(2);

    // AB begins two codes but equals neither. The 17-letter name finds the 16-letter code because
    // their first 15 characters agree.
    const struct {
        const char *name;
        const char *found; // nullptr: no match
    } cases[] = {
        {"abc", "ABC"},
        {"  Abc  ", "ABC"},
        {"AB", nullptr},
        {"ABCDE", nullptr},
        {"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnop"},
        {"z-1", "Z-1"},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool found = seekItem(inventory, QString::fromLatin1(c.name));
        ASSERT_EQ(found, c.found != nullptr);
        if (found)
            EXPECT_EQ(inventory.FieldGet(QStringLiteral("PLU")).toString().trimmed(),
                      QString::fromLatin1(c.found));
        else
            EXPECT_TRUE(inventory.EOF_());
    }
    // Trimming comes before cutting to 15 characters; otherwise the leading blank would push out
    // the O.
    EXPECT_EQ(itemMatchKey(QStringLiteral(" abcdefghijklmno pq")),
              QStringLiteral("ABCDEFGHIJKLMNO"));
}
