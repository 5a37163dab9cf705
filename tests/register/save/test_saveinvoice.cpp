// The document of a sale on account: filed with the program folder current
// (as Tools > Setup leaves it, or a start from that folder), and, when it
// cannot be written, owed by a sale that stays pending until it is finished.
#include <gtest/gtest.h>

#include <QDir>

#include "save_station.h"
#include "tables/counters.h"

namespace
{

class SaleInvoice : public SaveStation
{
  protected:
    ~SaleInvoice() override { QDir::setCurrent(before_); }

    // Rings up 100.00 for Anna Berg and saves it on account.
    void sellOnAccount(POS &pos)
    {
        putClient(pos, {{"FNAME", "ANNA"},
                        {"LNAME", "BERG"},
                        {"CITY", "Springfield"},
                        {"STATE", "Ohio"},
                        {"CUSTNO", "C-77"},
                        {"ACCTNO", "AB1"}});
        pos.LINEITEMS(row("10050", "CHEDDAR PER LB", 1, 100.00, "  ", 100.00));
        pay(pos, "On Account ", 0);
    }
    static QList<Record> documents()
    {
        QList<Record> found;
        DBSERVER t(tablePath(StoreTable::Invoices), true, true);
        for (t.GoTop(); !t.EOF_(); t.Skip())
            found.append({{"ACCTNO", t.FieldGet("ACCTNO").toString().trimmed()},
                          {"INV_NO", t.FieldGet("INV_NO").toInt()},
                          {"DOCTYPE", t.FieldGet("DOCTYPE").toInt()},
                          {"BALANCE", t.FieldGet("BALANCE").toDouble()}});
        return found;
    }
    static const Record &expected()
    {
        static const Record document = {
            {"ACCTNO", "AB1"}, {"INV_NO", 1001}, {"DOCTYPE", 1}, {"BALANCE", 100.0}};
        return document;
    }

    const QString before_ = QDir::currentPath();
};

TEST_F(SaleInvoice, AnAccountSaleIsFiledWithTheProgramFolderCurrent)
{
    startOver();
    // Another folder current at first; Tools > Setup makes the program
    // folder current on its way.
    QDir::setCurrent(QDir::tempPath());
    SETDRIVE();
    ASSERT_EQ(QDir::current().canonicalPath(), QDir(ProgramFolder).canonicalPath());
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    sellOnAccount(*pos);
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();
    EXPECT_EQ(documents(), QList<Record>{expected()});
    EXPECT_DOUBLE_EQ(drawer()["R_ACCOUNT"].toDouble(), 100);
    EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
}

TEST_F(SaleInvoice, AnInvoiceNotWrittenKeepsTheSalePendingUntilItIsFinished)
{
    startOver();
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    {
        // Another station holds the invoice table; the cashier gives up.
        DBSERVER other(tablePath(StoreTable::Invoices), true, false);
        ASSERT_TRUE(other.FLock());
        messages.answer(MessageReply::No);
        sellOnAccount(*pos);
    }
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes().front().title, "ERROR ADDING RECORD");
    EXPECT_EQ(messages.last().title, "PENDING SALE");
    EXPECT_EQ(messages.last().text,
              "Sale # 1001 was saved, but its invoice could not be written. The sale stays "
              "pending: it is written when the pending sale is finished.");
    EXPECT_TRUE(documents().isEmpty());
    // The steps before stay written, once.
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 1);
    EXPECT_DOUBLE_EQ(drawer()["R_ACCOUNT"].toDouble(), 100);
    ASSERT_EQ(PendingSale::filesOf(StationCode).size(), 1);
    EXPECT_EQ(SaleNumber, 1002) << "the register goes on with the next sale";

    // The register offers the pending sale; finishing it files the invoice
    // and writes nothing else again.
    pos->CLOSE();
    messages.clear();
    messages.answer(MessageReply::Yes);
    pos = openRegister();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("Steps done:")) << messages.last().text.toStdString();
    EXPECT_FALSE(messages.last().text.contains("DOCUMENT")) << messages.last().text.toStdString();
    EXPECT_EQ(documents(), QList<Record>{expected()});
    EXPECT_EQ(logRecords(), log);
    EXPECT_DOUBLE_EQ(drawer()["R_ACCOUNT"].toDouble(), 100);
    EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
}

} // namespace
