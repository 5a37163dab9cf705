// The inventory record class over a real inventory table: a seek in every
// order of the table's own index, the order construction leaves selected,
// the accessors bound by field name, and the field descriptions against the
// table layout.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "support/test_station.h"
#include "tables/inventoryserver.h"
#include "tables/layouts.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "xbase/dbf.h"

namespace
{

struct Item {
    const char *prod;
    const char *plu;
    const char *dept;
    const char *supplier;
    double ytd;
};

// Mixed case throughout, so that an order that does not upper-case its key
// puts the items in another sequence.
const Item kItems[] = {
    {"widget large", "W100", "Hardware", "acme tools", 250.00},
    {"Bolt 6mm", "b200", "hardware", "Zenith Supply", 12.50},
    {"Cable 2m", "C300", "Electrical", "acme tools", 980.25},
    {"anchor plug", "a400", "Electrical", "Beta Parts", 0.75},
};

// Fills `file` (an INV table) with the items and builds its own index.
void fillInventory(const QString &file, std::initializer_list<Item> items)
{
    MKDBF(QStringLiteral("INV"), file);
    DBSERVER t(file, false);
    ASSERT_TRUE(t.Used()) << t.Status().toStdString();
    for (const Item &item : items) {
        ASSERT_TRUE(t.Append());
        t.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(item.prod));
        t.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(item.plu));
        t.FieldPut(QStringLiteral("DEPT"), QString::fromLatin1(item.dept));
        t.FieldPut(QStringLiteral("SUPPLIER"), QString::fromLatin1(item.supplier));
        t.FieldPut(QStringLiteral("YTDTOTAL"), item.ytd);
    }
    INVENTORYREINDEX(t, file);
    ASSERT_FALSE(t.HasStatus()) << t.Status().toStdString();
    t.Commit();
    t.Close();
}

QString padded(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

class InventoryServerTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_invserver"};
    QString posinv() const { return station.program(QStringLiteral("POS/POSINV.DBF")); }

    void SetUp() override
    {
        fillInventory(posinv(), {kItems[0], kItems[1], kItems[2], kItems[3]});
        ASSERT_EQ(ActiveInventoryFile, posinv());
    }
};

TEST_F(InventoryServerTest, SeeksInEveryOrderOfTheOwnIndex)
{
    struct Case {
        int order;
        const char *tag;
        QVariant key;
        const char *plu; // expected; empty for a miss
    };
    const Case cases[] = {
        {INVENTORYSERVER::ByName, "POSINV", QStringLiteral("CABLE"), "C300"},
        {INVENTORYSERVER::ByName, "POSINV", QStringLiteral("WIDGET LARGE"), "W100"},
        {INVENTORYSERVER::ByName, "POSINV", QStringLiteral("widget"), ""},
        {INVENTORYSERVER::ByCode, "PLU", padded(QStringLiteral("B200"), 16), "b200"},
        {INVENTORYSERVER::ByCode, "PLU", padded(QStringLiteral("A4"), 16), ""},
        {INVENTORYSERVER::ByDept, "DEPT",
         padded(QStringLiteral("HARDWARE"), 15) + QStringLiteral("W100"), "W100"},
        {INVENTORYSERVER::ByDept, "DEPT", QStringLiteral("ELECTRICAL"), "a400"},
        {INVENTORYSERVER::BySupplier, "SUPPLIER",
         padded(QStringLiteral("ACME TOOLS"), 30) + QStringLiteral("C"), "C300"},
        {INVENTORYSERVER::BySupplier, "SUPPLIER", QStringLiteral("ZENITH"), "b200"},
        {INVENTORYSERVER::ByYtdTotal, "YTDTOTAL", 980.25, "C300"},
        {INVENTORYSERVER::ByYtdTotal, "YTDTOTAL", 0.75, "a400"},
        {INVENTORYSERVER::ByYtdTotal, "YTDTOTAL", 13.0, ""},
    };
    INVENTORYSERVER inv;
    ASSERT_TRUE(inv.Used()) << inv.Status().toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        SCOPED_TRACE(c.key.toString().toStdString());
        ASSERT_TRUE(inv.SetOrder(c.order));
        EXPECT_EQ(inv.OrderName(c.order), QString::fromLatin1(c.tag));
        const bool expected = *c.plu != 0;
        EXPECT_EQ(inv.Seek(c.key), expected);
        if (expected)
            EXPECT_EQ(inv.PLU().trimmed(), QString::fromLatin1(c.plu));
        else
            EXPECT_TRUE(inv.EOF_());
    }
}

TEST_F(InventoryServerTest, WalksTheNameOrderInCapitals)
{
    INVENTORYSERVER inv;
    ASSERT_TRUE(inv.SetOrder(INVENTORYSERVER::ByName));
    QStringList codes;
    for (inv.GoTop(); !inv.EOF_(); inv.Skip())
        codes << inv.PLU().trimmed();
    EXPECT_EQ(codes, (QStringList{"a400", "b200", "C300", "W100"}));
}

// The order construction leaves selected, by which file is active and
// whether it is named.
TEST_F(InventoryServerTest, ConstructionSelectsTheFirstOrderByTheRule)
{
    struct Case {
        const char *location;
        bool namesActiveFile;
        int order;
    };
    const Case cases[] = {
        {"POS", false, 1}, // no file, POSINV.DBF active: its POSINV.CDX is listed
        {"POS", true, 1},
        {"ABC", false, 0}, // no file, another inventory: opening order
        {"ABC", true, 1},  // the active file named: order 1 all the same
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.location) + (c.namesActiveFile ? " named" : " default"));
        station.useLocation(QString::fromLatin1(c.location));
        if (!QFile::exists(ActiveInventoryFile)) {
            QDir().mkpath(DataFolder);
            fillInventory(ActiveInventoryFile, {kItems[0], kItems[1], kItems[2], kItems[3]});
        }
        auto inv = c.namesActiveFile ? std::make_unique<INVENTORYSERVER>(ActiveInventoryFile)
                                     : std::make_unique<INVENTORYSERVER>();
        ASSERT_TRUE(inv->Used()) << inv->Status().toStdString();
        EXPECT_EQ(inv->OrderNumber(), c.order);
        EXPECT_EQ(QFileInfo(inv->FileSpec()).absoluteFilePath(),
                  QFileInfo(ActiveInventoryFile).absoluteFilePath());
        // On the first record of that order: by name "anchor plug", by
        // record number the first one added.
        EXPECT_EQ(inv->PLU().trimmed(),
                  c.order == 1 ? QStringLiteral("a400") : QStringLiteral("W100"));
        // The stock-code order is always there, whatever was selected.
        ASSERT_TRUE(inv->SetOrder(INVENTORYSERVER::ByCode));
        EXPECT_TRUE(inv->Seek(padded(QStringLiteral("W100"), 16)));
    }
}

// An inventory named by a network path ("\\server\share\...") keeps that
// path whole as its folder. This system reads a leading double slash as
// one, so the station's own folder serves as the share.
TEST_F(InventoryServerTest, NetworkPathIsKeptWholeAndTheServerIsLabelled)
{
    struct Probe : INVENTORYSERVER {
        using INVENTORYSERVER::INVENTORYSERVER;
        const QString &folderValue() const { return CDBFPATH; }
    };
    const QString other = station.program(QStringLiteral("ABC/ABCINV.DBF"));
    QDir().mkpath(QFileInfo(other).path());
    fillInventory(other, {kItems[1]});
    const QString share = QStringLiteral("/") + QFileInfo(other).path() + QStringLiteral("/");
    const QString backslashed = QString(share).replace(QLatin1Char('/'), QLatin1Char('\\'));
    Probe inv(backslashed + QStringLiteral("ABCINV.DBF"));
    ASSERT_TRUE(inv.Used()) << inv.Status().toStdString();
    EXPECT_EQ(inv.folderValue(), share);
    EXPECT_EQ(inv.PLU().trimmed(), QStringLiteral("b200"));
    EXPECT_EQ(inv.HyperLabel(),
              (HYPERLABEL{"INVENTORYSERVER", "InventoryServer", {}, "InventoryServer"}));
}

TEST_F(InventoryServerTest, SwitchingTheActiveInventoryMovesLaterObjectsOnly)
{
    INVENTORYSERVER before;
    ASSERT_TRUE(before.Used());
    station.useLocation(QStringLiteral("ABC"));
    QDir().mkpath(DataFolder);
    fillInventory(ActiveInventoryFile, {{"Only here", "Z900", "Misc", "None", 1}});

    INVENTORYSERVER after;
    ASSERT_TRUE(after.Used());
    EXPECT_EQ(after.RecCount(), 1u);
    EXPECT_EQ(after.PLU().trimmed(), QStringLiteral("Z900"));
    EXPECT_EQ(before.RecCount(), 4u);
    EXPECT_EQ(QFileInfo(before.FileSpec()).fileName(), QStringLiteral("POSINV.DBF"));
}

// Another location's inventory beside POSINV.DBF: the name the class lists
// finds POSINV.CDX, which belongs to the other table. Only the own index is
// used, so writes leave the other table's index as it was.
TEST_F(InventoryServerTest, AnotherTablesIndexIsNotTakenUp)
{
    const QString abc = station.program(QStringLiteral("POS/ABCINV.DBF"));
    fillInventory(abc, {{"Blue paint", "P1", "Paint", "Colour Co", 3}});
    ActiveInventoryFile = abc;
    {
        INVENTORYSERVER inv;
        ASSERT_TRUE(inv.Used()) << inv.Status().toStdString();
        ASSERT_EQ(inv.OrderCount(), 5);
        for (int order = 1; order <= inv.OrderCount(); ++order)
            EXPECT_EQ(QFileInfo(QString::fromStdString(inv.workarea().orderInfo(order).indexPath))
                          .fileName()
                          .toUpper(),
                      QStringLiteral("ABCINV.CDX"));
        ASSERT_TRUE(inv.SetOrder(INVENTORYSERVER::ByCode));
        ASSERT_TRUE(inv.Append());
        inv.PLU(QStringLiteral("P2"));
        inv.PROD(QStringLiteral("Red paint"));
        inv.Commit();
        EXPECT_TRUE(inv.Seek(padded(QStringLiteral("P2"), 16)));
        EXPECT_FALSE(inv.Seek(padded(QStringLiteral("W100"), 16)));
    }
    // POSINV.DBF and its index still agree, and know nothing of P2.
    ActiveInventoryFile = posinv();
    INVENTORYSERVER pos;
    ASSERT_TRUE(pos.SetOrder(INVENTORYSERVER::ByCode));
    EXPECT_FALSE(pos.Seek(padded(QStringLiteral("P2"), 16)));
    EXPECT_TRUE(pos.Seek(padded(QStringLiteral("W100"), 16)));
    EXPECT_EQ(pos.PROD().trimmed(), QStringLiteral("widget large"));
}

TEST_F(InventoryServerTest, UnopenableTableLeavesTheObjectUnopened)
{
    ActiveInventoryFile = station.program(QStringLiteral("POS/NONEINV.DBF"));
    INVENTORYSERVER inv;
    EXPECT_FALSE(inv.Used());
    EXPECT_TRUE(inv.HasStatus());
    EXPECT_EQ(inv.FIELDDESC().size(), 84);
}

// Every kind of field through its accessors, written, committed and read
// back by a new object; WEBDELETE only by name. The table holds the layout's
// fields in reverse order, so an accessor that went by position would read
// another field.
TEST_F(InventoryServerTest, AccessorsGoByFieldName)
{
    const QString reversed = station.program(QStringLiteral("POS/REVINV.DBF"));
    std::vector<xbase::FieldDef> fields = layoutFieldDefs(QStringLiteral("INV"));
    std::reverse(fields.begin(), fields.end());
    ASSERT_TRUE(xbase::Table::create(reversed.toStdString(), fields).ok());
    ActiveInventoryFile = reversed;
    {
        INVENTORYSERVER inv;
        ASSERT_TRUE(inv.Used()) << inv.Status().toStdString();
        ASSERT_TRUE(inv.Append());
        EXPECT_TRUE(inv.PROD(QStringLiteral("Garden hose")));
        EXPECT_TRUE(inv.PLU(QStringLiteral("H77")));
        EXPECT_TRUE(inv.ONHAND(12.5));
        EXPECT_TRUE(inv.LASTCOST(3.125));
        EXPECT_TRUE(inv.ROP(4));
        EXPECT_TRUE(inv.SALESTART(QDate(2024, 2, 29)));
        EXPECT_TRUE(inv.TX2(true));
        EXPECT_TRUE(inv.SCALE(true));
        EXPECT_TRUE(inv.NOTES(QStringLiteral("Keep dry.\r\nSecond line")));
        EXPECT_TRUE(inv.LASTYR_TOT(1500.75));
        EXPECT_TRUE(inv.FieldPut(QStringLiteral("WEBDELETE"), true));
        EXPECT_TRUE(inv.Commit());
    }
    INVENTORYSERVER inv;
    ASSERT_TRUE(inv.Used());
    EXPECT_EQ(inv.PROD().trimmed(), QStringLiteral("Garden hose"));
    EXPECT_EQ(inv.PLU().trimmed(), QStringLiteral("H77"));
    EXPECT_DOUBLE_EQ(inv.ONHAND(), 12.5);
    EXPECT_DOUBLE_EQ(inv.LASTCOST(), 3.125);
    EXPECT_DOUBLE_EQ(inv.ROP(), 4);
    EXPECT_EQ(inv.SALESTART(), QDate(2024, 2, 29));
    EXPECT_TRUE(inv.SALEEND().isNull());
    EXPECT_FALSE(inv.TX1());
    EXPECT_TRUE(inv.TX2());
    EXPECT_TRUE(inv.SCALE());
    EXPECT_EQ(inv.NOTES(), QStringLiteral("Keep dry.\r\nSecond line"));
    EXPECT_DOUBLE_EQ(inv.LASTYR_TOT(), 1500.75);
    EXPECT_EQ(inv.FieldGet(QStringLiteral("WEBDELETE")), QVariant(true));
}

TEST(InventoryFieldSpecs, SampleDescriptions)
{
    struct Case {
        FIELDSPEC spec;
        const char *name;
        const char *caption;
        char type;
        int length;
        int decimals;
    };
    const Case cases[] = {
        {INVENTORYSERVER_PROD(), "PROD", "Prod", 'C', 30, 0},
        {INVENTORYSERVER_LASTCOST(), "LASTCOST", "Lastcost", 'N', 11, 3},
        {INVENTORYSERVER_LASTYR_TOT(), "LASTYR_TOT", "Lastyr Tot", 'N', 11, 2},
        {INVENTORYSERVER_B4YREND(), "B4YREND", "B4yrend", 'N', 10, 2},
        {INVENTORYSERVER_DEC_VOLUME(), "DEC_VOLUME", "Dec Volume", 'N', 10, 2},
        {INVENTORYSERVER_SALESTART(), "SALESTART", "Salestart", 'D', 8, 0},
        {INVENTORYSERVER_TX2(), "TX2", "Tx2", 'L', 1, 0},
        {INVENTORYSERVER_WEEKLY(), "WEEKLY", "Weekly", 'C', 600, 0},
        {INVENTORYSERVER_SERNO(), "SERNO", "Serno", 'M', 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.spec.name, QString::fromLatin1(c.name));
        EXPECT_EQ(c.spec.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(c.spec.type, c.type);
        EXPECT_EQ(c.spec.length, c.length);
        EXPECT_EQ(c.spec.decimals, c.decimals);
        EXPECT_TRUE(c.spec.picture.isEmpty());
    }
    // The label's help context names the class and the field as written.
    EXPECT_EQ(INVENTORYSERVER_LASTYR_TOT().helpContext,
              QStringLiteral("InventoryServer_LASTYR_TOT"));
}

// The field list is the layout's fields but the last, in layout order, each
// captioned by the rule: words at the underscores, first letter in capitals.
TEST(InventoryFieldSpecs, FollowTheLayoutWithoutWebDelete)
{
    const Layout *layout = findLayout(QStringLiteral("INV"));
    ASSERT_NE(layout, nullptr);
    const QList<FIELDSPEC> specs = inventoryFieldSpecs();
    ASSERT_EQ(qsizetype(layout->fields.size()), specs.size() + 1);
    EXPECT_STREQ(layout->fields.back().name, "WEBDELETE");
    for (qsizetype i = 0; i < specs.size(); ++i) {
        const LayoutField &f = layout->fields[size_t(i)];
        const FIELDSPEC &s = specs[i];
        SCOPED_TRACE(f.name);
        EXPECT_EQ(s.name, QString::fromLatin1(f.name));
        EXPECT_EQ(s.type, f.type);
        EXPECT_EQ(s.length, int(f.width));
        EXPECT_EQ(s.decimals, int(f.decimals));
        QStringList words = s.name.split(QLatin1Char('_'));
        for (QString &w : words)
            w = w.left(1).toUpper() + w.mid(1).toLower();
        EXPECT_EQ(s.caption, words.join(QLatin1Char(' ')));
        EXPECT_EQ(s.helpContext, QStringLiteral("InventoryServer_") + s.name);
    }
}

} // namespace
