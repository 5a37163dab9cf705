// The purchase-order record class: its field descriptions, narrower than the
// order layout where the class says so, each with its own help context.
#include <gtest/gtest.h>

#include "tables/poserver.h"

// The list is taken from a record object whose file this test never makes, so the descriptions
// must come from the class itself. The test checks the list as a whole, then the rules each entry
// keeps, then the sizes of single fields.
TEST(PurchaseOrderRecord, TheDescriptionsOfItsFields)
{
    const QList<FIELDSPEC> specs = POSERVER(QStringLiteral("nothing.pos")).FIELDDESC();
    ASSERT_EQ(specs.size(), 28);
    QStringList names;
    for (const FIELDSPEC &f : specs)
        names << f.name;
    EXPECT_FALSE(names.contains(QStringLiteral("SUPPLIERID")));
    EXPECT_FALSE(names.contains(QStringLiteral("ORDERSENT")));
    EXPECT_EQ(names.first(), QStringLiteral("ORDQTY"));
    EXPECT_EQ(names.last(), QStringLiteral("SUPLIST"));
    for (const FIELDSPEC &f : specs) {
        SCOPED_TRACE(f.name.toStdString());
        EXPECT_EQ(f.helpContext, QStringLiteral("POServer_") + f.name);
        // The first letter stays and the rest go to small letters, so ORDQTY gets the caption
        // "Ordqty".
        EXPECT_EQ(f.caption, f.name.left(1) + f.name.mid(1).toLower());
        EXPECT_TRUE(f.picture.isEmpty());
    }
    const struct {
        FIELDSPEC spec;
        int length, decimals;
    } narrower[] = {{POSERVER_ORDQTY(), 8, 2}, {POSERVER_LASTCOST(), 8, 2},
                    {POSERVER_DEPT(), 13, 0},  {POSERVER_BKORDER(), 6, 0},
                    {POSERVER_ROP(), 5, 0},    {POSERVER_OQITEMS(), 6, 0}};
    // These come from the functions for single fields, not from the list above.
    for (const auto &c : narrower) {
        SCOPED_TRACE(c.spec.name.toStdString());
        EXPECT_EQ(c.spec.length, c.length);
        EXPECT_EQ(c.spec.decimals, c.decimals);
    }
}
