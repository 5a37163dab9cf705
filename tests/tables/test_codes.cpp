// What a client owes on invoices, and the next free numeric stock code.
#include <gtest/gtest.h>

#include "common/globals.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/codes.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"

namespace
{

class CodesTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_codes"};
    ScriptedMessages messages;

    void TearDown() override { resetProgramValues(); }
    QString file(const char *name) const { return QString::fromStdString(tmp.file(name)); }

    struct Invoice {
        const char *account;
        int doctype;
        double balance;
    };
    // INVOICES.DBF with the given records, opened as the invoice window has it.
    std::unique_ptr<DBSERVER> makeInvoices(std::initializer_list<Invoice> invoices)
    {
        MKDBF(QStringLiteral("INVOICE"), file("INVOICES.DBF"));
        auto s = std::make_unique<DBSERVER>(file("INVOICES.DBF"), false);
        for (const Invoice &i : invoices) {
            EXPECT_TRUE(s->Append());
            s->FieldPut(QStringLiteral("ACCTNO"), QString::fromLatin1(i.account));
            s->FieldPut(QStringLiteral("DOCTYPE"), double(i.doctype));
            s->FieldPut(QStringLiteral("BALANCE"), i.balance);
        }
        s->Commit();
        return s;
    }

    // POSINV.DBF whose index holds the description order first and the
    // stock-code order second, as the inventory's index file does.
    std::unique_ptr<DBSERVER> makeInventory(std::initializer_list<const char *> codes)
    {
        MKDBF(QStringLiteral("INV"), file("POSINV.DBF"));
        auto s = std::make_unique<DBSERVER>(file("POSINV.DBF"), false);
        int n = 0;
        for (const char *code : codes) {
            EXPECT_TRUE(s->Append());
            // Descriptions run against the codes, so the two orders differ.
            s->FieldPut(QStringLiteral("PROD"), QStringLiteral("ITEM %1").arg(99 - n++));
            s->FieldPut(QStringLiteral("PLU"), QString::fromLatin1(code));
        }
        EXPECT_TRUE(s->CreateIndex(file("POSINV.CDX"), QStringLiteral("PROD"),
                                   QStringLiteral("UPPER(PROD)")));
        EXPECT_TRUE(
            s->CreateOrder(QStringLiteral("PLU"), file("POSINV.CDX"), QStringLiteral("PLU")));
        s->SetOrder(1);
        return s;
    }
};

TEST_F(CodesTest, CreditAddsOnlyTheAccountsInvoicesOnAccount)
{
    auto invoices = makeInvoices({
        {"AB1", 1, 10.25},
        {"AB12", 1, 1000}, // begins with the account: a different client
        {"AB1", 2, 300},   // quote
        {"AB1", 3, 400},   // layaway
        {"AB1", 4, 500},   // layaway completed at the register
        {"XY9", 1, 7},
        {"AB1", 1, 4.50},
    });
    invoices->GoTo(6);
    int notices = 0;
    QObject::connect(invoices.get(), &DBSERVER::notice, [&notices] { ++notices; });

    EXPECT_DOUBLE_EQ(GETCREDIT(*invoices, QStringLiteral("AB1")), 14.75);
    // Padded as the field holds it, the account matches the same invoices.
    EXPECT_DOUBLE_EQ(GETCREDIT(*invoices, QStringLiteral("AB1       ")), 14.75);

    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(invoices->NotificationsSuspended());
    // The filter is gone and the server stands on the first record.
    EXPECT_EQ(invoices->RecNo(), 1u);
    int records = 0;
    for (invoices->GoTop(); !invoices->EOF_(); invoices->Skip())
        ++records;
    EXPECT_EQ(records, 7);
}

TEST_F(CodesTest, CreditIsZeroWithoutInvoicesOnAccount)
{
    auto invoices = makeInvoices({{"Q1", 2, 50}, {"Q1", 3, 60}});
    EXPECT_EQ(GETCREDIT(*invoices, QStringLiteral("Q1")), 0);
    EXPECT_EQ(GETCREDIT(*invoices, QStringLiteral("NOBODY")), 0);
}

TEST_F(CodesTest, CreditAcceptsQuotesInTheAccountNumber)
{
    // Typed account numbers may hold any character; they must not change
    // the filter into something else.
    auto invoices = makeInvoices({
        {"O\"BRIEN", 1, 12},
        {"O'NEIL]", 1, 5},
        {"A\"'[]", 1, 3},
        {"OTHER", 1, 100},
    });
    EXPECT_DOUBLE_EQ(GETCREDIT(*invoices, QStringLiteral("O\"BRIEN")), 12);
    EXPECT_DOUBLE_EQ(GETCREDIT(*invoices, QStringLiteral("O'NEIL]")), 5);
    EXPECT_DOUBLE_EQ(GETCREDIT(*invoices, QStringLiteral("A\"'[]")), 3);
    EXPECT_DOUBLE_EQ(GETCREDIT(*invoices, QStringLiteral("\" .OR. .T. .OR. \"")), 0);
}

TEST_F(CodesTest, NextStockCodeIsTheLowestFreeNumber)
{
    struct Case {
        std::initializer_list<const char *> codes;
        const char *expected;
    };
    const Case cases[] = {
        {{}, "100"},
        {{"100", "101", "103"}, "102"},              // a gap below higher codes
        {{"101", "100", "102", "ABC", "99"}, "103"}, // order of entry does not matter
        {{"0100", "1000", "ABC100", "100A"}, "100"}, // look-alikes do not block 100
        {{"100", "101", "102", "104", "200"}, "103"},
    };
    for (const Case &c : cases) {
        auto inventory = makeInventory(c.codes);
        EXPECT_EQ(NEWSTOCKCODE(nullptr, *inventory), QString::fromLatin1(c.expected));
        inventory->Close();
    }
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(CodesTest, NextStockCodeLeavesTheStationOrderAndTheRecord)
{
    auto inventory = makeInventory({"100", "101", "ZZ", "102"});
    InventorySortOrder = 1;
    inventory->SetOrder(2); // the window showed the stock-code order
    inventory->GoTo(3);
    int notices = 0;
    QObject::connect(inventory.get(), &DBSERVER::notice, [&notices] { ++notices; });

    EXPECT_EQ(NEWSTOCKCODE(nullptr, *inventory), QStringLiteral("103"));
    EXPECT_EQ(inventory->OrderNumber(), 1);
    EXPECT_EQ(inventory->RecNo(), 3u);
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(inventory->NotificationsSuspended());
}

} // namespace
