// Web orders at the register: the next open order of a web-order table
// becomes the sale (client found or added, item and shipping rows, taxes and
// payment), an order whose item list cannot be read whole is named and
// passed over, and the end of the table forgets the table.
#include <gtest/gtest.h>

#include <QDir>

#include "controls/myopendialog.h"
#include "register_station.h"
#include "tables/mkdbf.h"

namespace
{

class WebOrders : public RegisterStation
{
  protected:
    WebOrders()
    {
        station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
        QDir().mkpath(ProgramFolder + "E_COMMERCE");
        orders_ = ProgramFolder + "E_COMMERCE/12_2026_orders.dbf";
        MKDBF("ECOM", orders_);
    }
    struct Order {
        bool complete = false;
        const char *first = "";
        const char *last = "";
        const char *zip = "";
        const char *items = "";
        double tax1 = 0;
        const char *paidBy = "";
        double shipping = 0;
    };
    void addOrders(const QList<Order> &list)
    {
        DBSERVER table(orders_, true, false);
        for (const Order &o : list) {
            ASSERT_TRUE(table.Append());
            table.FieldPut("COMPLETE", o.complete);
            table.FieldPut("FNAME", o.first);
            table.FieldPut("LNAME", o.last);
            table.FieldPut("ZIP", o.zip);
            table.FieldPut("CITY", "TOWN");
            table.FieldPut("EMAIL", "a@b.c");
            table.FieldPut("XMLLIST", o.items);
            table.FieldPut("TAX1TOTAL", o.tax1);
            table.FieldPut("TAX1NAME", "GST");
            table.FieldPut("TAX1RATE", 5.0);
            table.FieldPut("PAIDBY", o.paidBy);
            table.FieldPut("SHIPPRICE", o.shipping);
            table.Commit();
        }
        table.Unlock();
    }
    void chooseOrders()
    {
        const QString file = orders_;
        dialogs.then([file](QDialog *d) {
            auto *dialog = qobject_cast<MYOPENDIALOG *>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            EXPECT_EQ(dialog->windowTitle(), "SELECT AN ORDER FILE");
            // It opens in the order tables' folder, as start-up names it.
            EXPECT_EQ(dialog->directory().canonicalPath(),
                      QDir(ProgramFolder + "E_COMMERCE").canonicalPath());
            EXPECT_TRUE(dialog->nameFilters().value(0).startsWith("*_orders.dbf"));
            dialog->selectFile(file);
            return int(QDialog::Accepted);
        });
    }
    static int clientCount(POS &pos) { return int(pos.OCLIENT->RecCount()); }

    QString orders_;
};

TEST_F(WebOrders, TheNextOpenOrdersBecomeSalesAndABrokenOneIsPassedOver)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // A client on file matching the first good order (case and blanks apart).
    ASSERT_TRUE(pos->OCLIENT->Append());
    pos->OCLIENT->FieldPut("FNAME", "JOHN");
    pos->OCLIENT->FieldPut("LNAME", "SMITH");
    pos->OCLIENT->FieldPut("ZIP", " 12345");
    pos->OCLIENT->FieldPut("CITY", "Springfield");
    pos->OCLIENT->Commit();
    pos->OCLIENT->Unlock();
    addOrders({
        {true, "Done", "Already"},
        {false, "No", ""},
        {false, "Bad", "List", "1", "<ITEM><SKU>A</SKU><PRICE>1</PRICE></ITEM><ITEM><SKU>B"},
        {false, "John", "Smith", "12345",
         "<ITEM><SKU>A-1</SKU><NAME>MUG</NAME><QUANTITY>2</QUANTITY><PRICE>4.5</PRICE></ITEM>"
         "<ITEM><SKU>B-2</SKU><NAME>TEAPOT</NAME><QUANTITY>1</QUANTITY><PRICE>20</PRICE></ITEM>",
         2.5, "MASTER CARD", 7.5},
        {false, "Zed", "Zulu", "99999",
         "<ITEM><SKU>C-3</SKU><NAME>CUP</NAME><QUANTITY>1</QUANTITY><PRICE>3</PRICE></ITEM>"},
    });
    const int clients = clientCount(*pos);

    chooseOrders();
    pos->WEBORDERS();
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "WEB ORDER NOT LOADED");
    EXPECT_TRUE(messages.last().text.startsWith("Web order record 3 in "));
    EXPECT_TRUE(pos->LWEBORDER);
    EXPECT_EQ(pos->NDONEWEBORDER, 4);
    EXPECT_EQ(pos->NWEBREC, 5);
    EXPECT_EQ(clientCount(*pos), clients) << "the client on file is used";
    EXPECT_TRUE(pos->MLECLIENT().startsWith("John Smith"));
    const QStringList sale = rows(*pos);
    ASSERT_EQ(sale.size(), 3);
    EXPECT_EQ(sale.at(0).mid(0, 17), "A-1              ");
    EXPECT_EQ(sale.at(0).mid(63, 9), "      4.5");
    EXPECT_EQ(sale.at(0).mid(72, 2), "T1");
    EXPECT_EQ(sale.at(0).mid(75, 9), "     9.00");
    EXPECT_EQ(sale.at(1).mid(75, 9), "    20.00");
    EXPECT_TRUE(sale.at(2).startsWith("SHP"));
    EXPECT_EQ(sale.at(2).mid(72, 2), "  ");
    EXPECT_EQ(SaleTax1Name, "GST");
    EXPECT_DOUBLE_EQ(SaleTax1Rate, 5);
    EXPECT_EQ(SaleTender, "Master Card");
    EXPECT_DOUBLE_EQ(SaleSubtotal, 36.5);

    // Saving the sale completes its order.
    pos->LINVOICE_PRINTED = true;
    pos->POSSAVE();
    {
        DBSERVER table(orders_, true, true);
        table.GoTo(4);
        EXPECT_TRUE(table.FieldGet("COMPLETE").toBool());
    }

    // With a sale on screen the cashier is asked once; the next order's
    // customer is added as an online client.
    scan(*pos, "1001");
    messages.clear();
    messages.answer(MessageReply::Yes);
    pos->WEBORDERS();
    EXPECT_EQ(messages.boxes().at(0).title, "SALE IN PROGRESS");
    EXPECT_EQ(pos->NDONEWEBORDER, 5);
    EXPECT_EQ(clientCount(*pos), clients + 1);
    EXPECT_EQ(pos->OCLIENT->FieldGet("CLIENTTYPE").toString().trimmed(), "ONLINE");
    EXPECT_EQ(pos->OCLIENT->FieldGet("EMAIL").toString().trimmed(), "a@b.c");
    EXPECT_TRUE(pos->MLECLIENT().startsWith("Zed Zulu"));
    ASSERT_EQ(rows(*pos).size(), 1);
    EXPECT_EQ(rows(*pos).at(0).mid(72, 2), "  ");

    // No more open orders: the table is forgotten, without a question.
    messages.clear();
    pos->WEBORDERS();
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "END OF FILE REACHED");
    EXPECT_EQ(messages.last().text,
              "There are no more orders to process in file " + orders_.toUpper());
    EXPECT_TRUE(pos->CORDERSFILE.isEmpty());
    EXPECT_FALSE(pos->LWEBORDER);
    DBSERVER table(orders_, true, true);
    table.GoTo(3);
    EXPECT_FALSE(table.FieldGet("COMPLETE").toBool()) << "the broken order stays open";
}

} // namespace
