// The demo inventory's sample items: their barcodes scan (right check
// digits, only the scale label read as a random-weight code), the table they
// fill is found by stock code in its own orders, each of the register's
// roads has its item, and the department list gains only what it lacks.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/demoinventory.h"
#include "tables/inventoryserver.h"

namespace
{

bool allDigits(const QString &code)
{
    return !code.isEmpty() &&
           std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The GTIN check: from the right, the digits before the check digit weigh
// 3, 1, 3, ... and the whole sum is a multiple of 10.
bool checkDigitRight(const QString &code)
{
    int sum = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const int digit = code.at(code.size() - 1 - i).digitValue();
        sum += i % 2 == 1 ? 3 * digit : digit;
    }
    return sum % 10 == 0;
}

// The scanned codes of the items: numeric codes of UPC-A or EAN-13 length.
QStringList barcodes()
{
    QStringList codes;
    for (const DemoItem &item : demoItems()) {
        const QString code = QString::fromLatin1(item.code);
        if (allDigits(code) && (code.size() == 12 || code.size() == 13))
            codes << code;
    }
    return codes;
}

// Splits a memo the way its readers do: entries at "|", values at ",", each
// trimmed; empty entries are dropped.
QList<QStringList> memoEntries(const QString &memo)
{
    QList<QStringList> entries;
    for (const QString &entry : memo.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QStringList values;
        for (const QString &value : entry.split(QLatin1Char(',')))
            values << value.trimmed();
        entries << values;
    }
    return entries;
}

QString padded(const QString &code)
{
    return code.leftJustified(16, QLatin1Char(' '));
}

} // namespace

TEST(DemoInventory, BarcodesCarryRightCheckDigitsAndOnlyTheScaleLabelReadsAsAWeight)
{
    // The check itself, on published codes of either length.
    EXPECT_TRUE(checkDigitRight(QStringLiteral("036000291452")));
    EXPECT_TRUE(checkDigitRight(QStringLiteral("4006381333931")));
    EXPECT_FALSE(checkDigitRight(QStringLiteral("036000291453")));

    const QStringList codes = barcodes();
    EXPECT_TRUE(
        std::any_of(codes.begin(), codes.end(), [](const QString &c) { return c.size() == 12; }));
    EXPECT_TRUE(
        std::any_of(codes.begin(), codes.end(), [](const QString &c) { return c.size() == 13; }));
    for (const QString &code : codes) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_TRUE(checkDigitRight(code));
        // A 12- or 13-digit code starting with "2" is taken apart as a
        // random-weight label and never sought as a stock code.
        EXPECT_NE(code.at(0), u'2');
    }

    // The scale label: its check digit, the item code in positions 2-6 and
    // the package price of either UPC-12 layout (positions 8-11 or 7-11).
    const QString label = QString::fromLatin1(kDemoWeightLabel);
    ASSERT_EQ(label.size(), 12);
    EXPECT_TRUE(allDigits(label));
    EXPECT_TRUE(checkDigitRight(label));
    EXPECT_EQ(label.at(0), u'2');
    EXPECT_EQ(label.mid(7, 2) + "." + label.mid(9, 2), "12.86");
    EXPECT_EQ(label.mid(6, 3) + "." + label.mid(9, 2), "012.86");
    const auto weighed =
        std::find_if(demoItems().begin(), demoItems().end(), [&](const DemoItem &item) {
            return QString::fromLatin1(item.code) == label.mid(1, 5);
        });
    ASSERT_NE(weighed, demoItems().end());
    EXPECT_TRUE(QString::fromLatin1(weighed->notes).contains(label));
    EXPECT_NEAR(12.86 / weighed->prices[0], 1.43, 0.005);
}

class DemoInventoryTable : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_demoinv"};
    const QDate today{2024, 6, 15};

    void SetUp() override
    {
        DBSERVER table(ActiveInventoryFile, false);
        ASSERT_TRUE(table.Used());
        ASSERT_EQ(table.RecCount(), 0u);
        EXPECT_TRUE(fillDemoInventory(table, ActiveInventoryFile, today));
        table.Close();
    }
};

TEST_F(DemoInventoryTable, EveryItemIsFoundByItsStockCodeInTheOwnOrders)
{
    INVENTORYSERVER inventory;
    ASSERT_TRUE(inventory.Used());
    EXPECT_EQ(inventory.OrderCount(), 5);
    EXPECT_EQ(inventory.RecCount(), quint32(demoItems().size()));
    ASSERT_TRUE(inventory.SetOrder(INVENTORYSERVER::ByCode));
    for (const DemoItem &item : demoItems()) {
        SCOPED_TRACE(item.code);
        ASSERT_TRUE(inventory.Seek(padded(QString::fromLatin1(item.code))));
        EXPECT_EQ(inventory.PLU().trimmed(), QString::fromLatin1(item.code));
        EXPECT_EQ(inventory.PROD().trimmed(), QString::fromLatin1(item.description));
        // Every level sells above cost: a client at any level pays a price.
        for (double price : {inventory.UNITPRICE1(), inventory.UNITPRICE2(), inventory.UNITPRICE3(),
                             inventory.UNITPRICE4()})
            EXPECT_GT(price, inventory.LASTCOST());
        EXPECT_GT(inventory.ONHAND(), 0);
    }
    // The name order holds them all too.
    ASSERT_TRUE(inventory.SetOrder(INVENTORYSERVER::ByName));
    EXPECT_TRUE(inventory.Seek(QStringLiteral("GIFT BASKET")));
}

TEST_F(DemoInventoryTable, EachRoadOfTheRegisterHasItsItem)
{
    INVENTORYSERVER inventory;
    ASSERT_TRUE(inventory.Used());
    QSet<QString> taxes;
    int onSale = 0, withBreak = 0;
    QString kitMemo, matrixMemo;
    double matrixOnHand = 0;
    for (inventory.GoTop(); !inventory.EOF_(); inventory.Skip()) {
        taxes.insert(QString(inventory.TX1() ? "1" : "-") + (inventory.TX2() ? "2" : "-"));
        if (inventory.SALEPRICE() > 0 && inventory.SALESTART() <= today &&
            today <= inventory.SALEEND())
            ++onSale;
        if (inventory.PRICEBRK1() > 1 && inventory.UNITPRICE2() > 0 &&
            inventory.UNITPRICE2() < inventory.UNITPRICE1())
            ++withBreak;
        if (inventory.ITEMTYPE().trimmed() == "KIT")
            kitMemo = inventory.KIT();
        if (inventory.ITEMTYPE().trimmed() == "MATRIX") {
            matrixMemo = inventory.MATRIX();
            matrixOnHand = inventory.ONHAND();
        }
    }
    EXPECT_TRUE(taxes.contains("--"));
    EXPECT_TRUE(taxes.contains("1-"));
    EXPECT_TRUE(taxes.contains("12"));
    EXPECT_EQ(onSale, 1);
    EXPECT_EQ(withBreak, 1);

    // The kit: two components, each an item found by its code under the
    // description the kit lists, at a quantity above 0.
    const QList<QStringList> components = memoEntries(kitMemo);
    ASSERT_EQ(components.size(), 2) << kitMemo.toStdString();
    ASSERT_TRUE(inventory.SetOrder(INVENTORYSERVER::ByCode));
    for (const QStringList &component : components) {
        ASSERT_EQ(component.size(), 3);
        SCOPED_TRACE(component.join(',').toStdString());
        EXPECT_EQ(component[0], component[0].toUpper());
        ASSERT_TRUE(inventory.Seek(padded(component[0])));
        EXPECT_EQ(inventory.PROD().trimmed(), component[1]);
        EXPECT_TRUE(component[2].contains(QRegularExpression("^\\d+\\.\\d\\d$")));
        EXPECT_GT(component[2].toDouble(), 0);
        EXPECT_NE(inventory.ITEMTYPE().trimmed(), "KIT");
    }

    // The matrix: a heading row, variants of three values and a quantity,
    // and the item's on hand the sum of the variants' quantities above 0.
    EXPECT_FALSE(matrixMemo.endsWith('|'));
    const QList<QStringList> rows = memoEntries(matrixMemo);
    ASSERT_GE(rows.size(), 3) << matrixMemo.toStdString();
    EXPECT_GE(rows[0].size(), 3);
    double sum = 0;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 4);
        sum += std::max(0.0, rows[i][3].toDouble());
    }
    EXPECT_GT(sum, 0);
    EXPECT_DOUBLE_EQ(matrixOnHand, sum);
}

TEST_F(DemoInventoryTable, TheDepartmentListGainsOnlyTheNamesItLacks)
{
    const QStringList demo = demoDepartments();
    ASSERT_GE(demo.size(), 3);
    DBSERVER departments(tablePath(StoreTable::Departments), true);
    ASSERT_TRUE(departments.Used());
    // The store's own entries, one of them a demo name as typed.
    for (const QString &name : {QStringLiteral("BAKERY"), " " + demo[0].toLower()}) {
        ASSERT_TRUE(departments.Append());
        departments.FieldPut(QStringLiteral("DEPT"), name);
        departments.Commit();
    }
    auto listed = [&] {
        QStringList names;
        for (departments.GoTop(); !departments.EOF_(); departments.Skip())
            names << departments.FieldGet(QStringLiteral("DEPT")).toString().trimmed();
        return names;
    };
    const QStringList expected = QStringList{"BAKERY", demo[0].toLower()} + demo.mid(1);
    EXPECT_TRUE(addDemoDepartments(departments));
    EXPECT_EQ(listed(), expected);
    EXPECT_TRUE(addDemoDepartments(departments));
    EXPECT_EQ(listed(), expected);
}
