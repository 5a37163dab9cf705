// The client box: what the register shows of the client its client table
// stands on, the moves through the table, clearing, deleting and the bill-to
// text of documents.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>

#include "controls/windowargs.h"
#include "register/sale/registerargs.h"
#include "register/tender/postotal.h"
#include "register_station.h"
#include "support/scoped_window.h"

namespace
{

struct TestClient {
    const char *first, *last, *company, *addr1, *addr2, *city, *state, *zip, *country;
    const char *workPhone, *homePhone;
    double credit, points, discount;
    const char *shipTo;
    QDate lastPurchase; // the register's client order is the latest purchase first
};

// In the register's order.
const TestClient kClients[] = {
    {"john", "SMITH", "acme & co", "12 main st", "suite 4", "springfield", "IL", "62701", "USA",
     "555-0100", "555-0199", 1500, 42.5, 12.5, "DOCK 3", QDate(2017, 4, 3)},
    {"mary", "jones", "", "", "", "boston", "MA", "", "", "", "555-0111", 0, 0, 0, "",
     QDate(2017, 4, 2)},
    {"al", "", "", "", "", "", "", "", "", "", "", 0, 0, 0, "", QDate(2017, 4, 1)},
};

class ClientBox : public RegisterStation
{
  protected:
    ClientBox()
    {
        DBSERVER clients(tablePath(StoreTable::Clients), true, false);
        for (const TestClient &c : kClients) {
            EXPECT_TRUE(clients.Append());
            const std::pair<const char *, QVariant> fields[] = {
                {"FNAME", c.first},         {"LNAME", c.last},
                {"COMPANY", c.company},     {"ADDR1", c.addr1},
                {"ADDR2", c.addr2},         {"CITY", c.city},
                {"STATE", c.state},         {"ZIP", c.zip},
                {"COUNTRY", c.country},     {"WORKPHONE", c.workPhone},
                {"HOMEPHONE", c.homePhone}, {"CREDIT", c.credit},
                {"POINTS", c.points},       {"DISCOUNT", c.discount},
                {"SHIPTO", c.shipTo},       {"LPURCHASE", c.lastPurchase}};
            for (const auto &[name, value] : fields)
                clients.FieldPut(QString::fromLatin1(name), value);
            clients.Commit();
        }
        clients.Unlock();
        CLIENTREINDEX(clients, tableIndexPath(StoreTable::Clients));
        AccessLevel = 4;
    }
};

struct Shown {
    QString box, caption, discount, shipTo, saleClientName;
};

Shown shown(const POS &pos)
{
    return {pos.MLECLIENT(), pos.OCCCLIENTBUTTON->text(), pos.OCCDISCOUNTBUTTON->text(),
            pos.MLESHIPTO(), SaleClientName};
}

void expectShown(const POS &pos, const Shown &want)
{
    const Shown got = shown(pos);
    EXPECT_EQ(got.box, want.box);
    EXPECT_EQ(got.caption, want.caption);
    EXPECT_EQ(got.discount, want.discount);
    EXPECT_EQ(got.shipTo, want.shipTo);
    EXPECT_EQ(got.saleClientName, want.saleClientName);
}

const Shown kSmith = {"John Smith  Tel-555-0100\r\nAcme & Co\r\n12 Main St\r\nSuite 4\r\n"
                      "Springfield IL 62701 USA\r\n Limit:1500 Points:42.50",
                      "John Smith\nAcme && Co\nSpringfield Il", "12.50 %", "DOCK 3", "Acme_&_Co"};
// Without company or address lines the limit line stays line 6.
const Shown kJones = {"Mary Jones  Tel-555-0111\r\nBoston MA  \r\n\r\n\r\n\r\n",
                      "Mary Jones\nBoston Ma", "Discount", "SAME", "Mary_Jones"};
// A block of at most 17 characters is no client.
const Shown kCashSale = {"CASH SALE", "Client", "Discount", "SAME", ""};

TEST_F(ClientBox, TheMovesShowEachClientAndStopAtTheEnds)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    expectShown(*pos, {"CASH SALE", "Client", "Discount", "SAME", ""});

    pos->CLGOTOP();
    expectShown(*pos, kSmith);
    EXPECT_TRUE(ClientOnSale);
    pos->CLSKIPPREVIOUS(); // before the first client: the first stays shown
    expectShown(*pos, kSmith);
    pos->CLSKIPNEXT();
    expectShown(*pos, kJones);
    pos->CLSKIPNEXT();
    expectShown(*pos, kCashSale);
    EXPECT_FALSE(ClientOnSale);
    pos->CLSKIPNEXT(); // the end of the table
    expectShown(*pos, kCashSale);
    EXPECT_TRUE(messages.boxes().empty());
    pos->CLSKIPNEXT();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "BOTTOM");
    EXPECT_EQ(messages.last().text, "This is the last client on the list.");

    pos->CLGOBOTTOM();
    expectShown(*pos, kCashSale);
    pos->CLSKIPPREVIOUS();
    expectShown(*pos, kJones);
}

TEST_F(ClientBox, AShownClientsLabelFitsTheClientButtonInTheSmallFace)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const QFont large = pos->OCCCLIENTBUTTON->font();
    pos->CLGOTOP();
    const QFont small = pos->OCCCLIENTBUTTON->font();
    EXPECT_FALSE(small.bold());
    EXPECT_LT(small.pointSizeF(), large.pointSizeF());
    const QFontMetricsF metrics(small);
    // The button shows "&&" as "&".
    const QStringList lines = pos->OCCCLIENTBUTTON->text().replace("&&", "&").split('\n');
    EXPECT_LE(metrics.lineSpacing() * lines.size(), pos->OCCCLIENTBUTTON->height());
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), pos->OCCCLIENTBUTTON->width());

    // A company too long for the button even in the smallest face ends in
    // an ellipsis instead of running off the edge.
    ASSERT_TRUE(pos->OCLIENT->RLock());
    pos->OCLIENT->FieldPut("COMPANY", "northern hardware and building supply");
    pos->OCLIENT->Commit();
    pos->OCLIENT->Unlock();
    pos->DISPCLIENT();
    const QFontMetricsF smallest(pos->OCCCLIENTBUTTON->font());
    const QStringList longLines = pos->OCCCLIENTBUTTON->text().split('\n');
    ASSERT_EQ(longLines.size(), 3);
    EXPECT_TRUE(longLines[1].startsWith("Northern")) << longLines[1].toStdString();
    EXPECT_TRUE(longLines[1].endsWith(QChar(0x2026))) << longLines[1].toStdString();
    for (const QString &line : longLines)
        EXPECT_LE(smallest.horizontalAdvance(line), pos->OCCCLIENTBUTTON->width());

    pos->CUSTCLEAR();
    EXPECT_EQ(pos->OCCCLIENTBUTTON->font(), large);
}

TEST_F(ClientBox, ClearingShowsACashSaleAndLeavesTheTableOnItsFirstClient)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->CLGOTOP();
    pos->CLSKIPNEXT();
    pos->CUSTCLEAR();
    expectShown(*pos, {"CASH SALE", "Client", "Discount", "SAME", "Mary_Jones"});
    EXPECT_FALSE(ClientOnSale);
    EXPECT_EQ(pos->OCLIENT->FieldGet("LNAME").toString().trimmed(), "SMITH");
    EXPECT_EQ(pos->focusWidget(), static_cast<QWidget *>(pos->ODCPLUNUM));
}

// A cancelled payment sets the Discount caption back; the client's own
// discount is found again and the total stays discounted.
TEST_F(ClientBox, TheClientsDiscountComesBackAfterACancelledPayment)
{
    registerTenderWindows();
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(pos->LDISCOUNT) << "a user who may discount";
    pos->CLGOTOP();
    EXPECT_EQ(pos->OCCDISCOUNTBUTTON->text(), "12.50 %");
    scan(*pos, "1001"); // 9.99
    EXPECT_DOUBLE_EQ(pos->NCASHDISCOUNT, 1.25);
    const double discounted = SaleTotal;
    const QString due = pos->SLEAMTDUE();

    dialogs.then([](QDialog *d) {
        auto *w = qobject_cast<POSTOTAL *>(d);
        EXPECT_NE(w, nullptr);
        if (w)
            w->TOTALSCANCELBUTTON();
        return int(QDialog::Rejected);
    });
    pos->POSSALETOTAL();
    EXPECT_TRUE(PaymentCancelled);
    EXPECT_EQ(pos->OCCDISCOUNTBUTTON->text(), "12.50");
    EXPECT_DOUBLE_EQ(pos->NAMT_DISCOUNT, 12.5);
    EXPECT_DOUBLE_EQ(pos->NCASHDISCOUNT, 1.25);
    EXPECT_DOUBLE_EQ(SaleTotal, discounted);
    EXPECT_EQ(pos->SLEAMTDUE(), due);

    // A client without a discount of its own: the caption stays "Discount".
    pos->CLSKIPNEXT();
    pos->SHOWSUBTOTAL();
    EXPECT_EQ(pos->OCCDISCOUNTBUTTON->text(), "Discount");
    EXPECT_DOUBLE_EQ(pos->NCASHDISCOUNT, 0);
    EXPECT_GT(SaleTotal, discounted);
}

// The block's length is taken with the blanks trimmed off its ends only: the
// line ends of its empty lines count. So only a record with no more than a
// first name of three letters, or the blank record past the end of the table,
// is no client; a client with a short name and no address is on the sale
// (counting without the line ends would take real clients off the sale).
TEST_F(ClientBox, OnlyAFirstNameOfAFewLettersAndNothingElseIsNoClient)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    struct Case {
        const char *first, *last, *box;
    };
    const Case cases[] = {
        {"al", "", "CASH SALE"},
        {"ann", "", "CASH SALE"},
        {"anne", "", "Anne \r\n   \r\n\r\n\r\n\r\n"},
        {"bob", "baker", "Bob Baker\r\n   \r\n\r\n\r\n\r\n"},
    };
    pos->CLGOBOTTOM(); // "al", with nothing else
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        ASSERT_TRUE(pos->OCLIENT->RLock());
        pos->OCLIENT->FieldPut("FNAME", QString::fromLatin1(c.first));
        pos->OCLIENT->FieldPut("LNAME", QString::fromLatin1(c.last));
        pos->OCLIENT->Commit();
        pos->OCLIENT->Unlock();
        pos->DISPCLIENT();
        pos->SHOWSUBTOTAL();
        EXPECT_EQ(pos->MLECLIENT(), QString::fromLatin1(c.box));
        EXPECT_EQ(ClientOnSale, pos->MLECLIENT() != QLatin1String("CASH SALE"));
    }
}

TEST_F(ClientBox, TheBillToTextKeepsTheClientsOwnSpelling)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->CLGOTOP();
    EXPECT_EQ(pos->GETBILLTO(), "john SMITH\r\nacme & co\r\n12 main st\r\nsuite 4\r\n"
                                "springfield  IL  62701\r\nUSA");
    pos->CLSKIPNEXT();
    EXPECT_EQ(pos->GETBILLTO(), "mary jones\r\nboston  MA  ");
    pos->MLECLIENT("");
    EXPECT_EQ(pos->GETBILLTO(), "");
}

TEST_F(ClientBox, DeletingAClientNeedsLevelThreeAndAYes)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const auto jonesIsThere = [] {
        DBSERVER clients(tablePath(StoreTable::Clients), true, true);
        for (clients.GoTop(); !clients.EOF_(); clients.Skip())
            if (clients.FieldGet("LNAME").toString().trimmed() == "jones" && !clients.Deleted())
                return true;
        return false;
    };

    AccessLevel = 2;
    pos->CLGOTOP();
    pos->CLSKIPNEXT();
    pos->CLIENTDELETE();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "LEVEL 2 USER");

    AccessLevel = 3;
    messages.answer(MessageReply::No);
    pos->CLIENTDELETE();
    EXPECT_EQ(messages.last().title, "CONFIRM DELETION");
    EXPECT_EQ(messages.last().text, "Permanently delete this client record?");
    EXPECT_TRUE(jonesIsThere());
    EXPECT_FALSE(pos->OCLIENT->RecordLocked());
    expectShown(*pos, kJones);

    messages.answer(MessageReply::Yes);
    pos->CLIENTDELETE();
    EXPECT_FALSE(jonesIsThere());
    EXPECT_FALSE(pos->OCLIENT->RecordLocked());
    EXPECT_TRUE(RebuildFlags[RebuildClients]);
    EXPECT_EQ(pos->MLECLIENT(), "CASH SALE");

    // With no client shown there is nothing to delete and nothing is asked.
    messages.clear();
    pos->CLIENTDELETE();
    EXPECT_TRUE(messages.boxes().empty());
}

} // namespace

// Find Client: the picker starts at the client on the screen (none for a
// cash sale), and the chosen client goes onto the sale with the documents or
// the edit it asked for.
TEST_F(ClientBox, FindClientShowsTheChosenClientAndRunsItsRequest)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    struct Case {
        const char *name;
        bool clientShown;
        quint32 start;
        double chosen;
        const char *request;
        const char *documents; // the argument of the documents window, "" for none
        bool edited;
    } cases[] = {
        {"cash sale, Cancel", false, 0, 0, "", "", false},
        {"cash sale, OK", false, 0, 2, "", "", false},
        {"client shown, I - Q - L", true, 2, 1, "INVOICES", "invoices", false},
        {"client shown, layaways", true, 1, 1, "LAYAWAYS", "layaways", false},
        {"client shown, Edit", true, 1, 2, "EDIT", "", true},
    };
    // The clients' documents are found by their account numbers.
    for (const quint32 record : {1u, 2u}) {
        pos->OCLIENT->GoTo(record);
        ASSERT_TRUE(pos->OCLIENT->RLock());
        pos->OCLIENT->FieldPut("ACCTNO", QStringLiteral("AC%1").arg(record));
        pos->OCLIENT->Commit();
        pos->OCLIENT->Unlock();
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quint32 start = 99;
        QString documents;
        bool edited = false;
        auto picker = testsupport::ScopedWindow::with<ClientPickListArgs>(
            "CLIENTPICKLIST", [&](QWidget *owner, const ClientPickListArgs &args) -> QWidget * {
                EXPECT_EQ(owner, pos);
                EXPECT_EQ(args.clients, pos->OCLIENT);
                EXPECT_FALSE(args.fromClientWindow);
                start = args.startRecord;
                DialogNumber = c.chosen;
                DialogText = QString::fromLatin1(c.request);
                return nullptr;
            });
        auto invoices = testsupport::ScopedWindow::with<ClientDocumentsArgs>(
            "POS_INVOICEWIN", [&](QWidget *, const ClientDocumentsArgs &args) -> QWidget * {
                documents = args.kind == 1 ? "invoices" : args.kind == 3 ? "layaways" : "?";
                EXPECT_EQ(args.clients, pos->OCLIENT);
                EXPECT_EQ(args.account, pos->OCLIENT->FieldGet("ACCTNO").toString().trimmed());
                return nullptr;
            });
        auto edit = testsupport::ScopedWindow::with<ClientDialogArgs>(
            "POSCLIENTNEW", [&](QWidget *, const ClientDialogArgs &args) -> QWidget * {
                edited = args.mode == "Edit Client";
                return nullptr;
            });
        pos->CUSTCLEAR();
        if (c.clientShown) {
            pos->CLGOTOP();
            if (c.start == 2)
                pos->CLSKIPNEXT();
        }
        pos->CLIENTPICKLIST();
        EXPECT_EQ(start, c.start);
        if (c.chosen == 1)
            expectShown(*pos, kSmith);
        else if (c.chosen == 2)
            expectShown(*pos, kJones);
        else
            EXPECT_EQ(pos->MLECLIENT(), QStringLiteral("CASH SALE"));
        EXPECT_EQ(documents, QString::fromLatin1(c.documents));
        EXPECT_EQ(edited, c.edited);
        EXPECT_EQ(DialogNumber, 0);
        EXPECT_TRUE(DialogText.isEmpty());
    }

    // The request is the kind the documents look-up names.
    pos->OCLIENT->GoTo(1);
    ASSERT_TRUE(pos->OCLIENT->RLock());
    pos->OCLIENT->FieldPut("ACCTNO", QString());
    pos->OCLIENT->Commit();
    pos->OCLIENT->Unlock();
    auto picker = testsupport::ScopedWindow::with<ClientPickListArgs>(
        "CLIENTPICKLIST", [](QWidget *, const ClientPickListArgs &) -> QWidget * {
            DialogNumber = 1;
            DialogText = QStringLiteral("QUOTES");
            return nullptr;
        });
    pos->CUSTCLEAR();
    pos->CLIENTPICKLIST();
    EXPECT_EQ(messages.last().text, "Cannot look up QUOTES because there is no account number.");
    EXPECT_EQ(messages.last().title, "MISSING INFO");
}
