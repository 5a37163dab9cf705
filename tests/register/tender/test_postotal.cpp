// The payment window as the cashier reaches it: Pay on the register, the
// tender keys, split payment, foreign currency, cash rounding, the
// more-options pad and the e-mailed sale document, and what the register
// does with the window's result.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <optional>

#include "common/rawprint.h"
#include "common/text.h"
#include "controls/numpad.h"
#include "controls/windows.h"
#include "register/devices/slipprint.h"
#include "register/tender/postotal.h"
#include "register/tender/tenderdialogs.h"
#include "reports/rpreport.h"
#include "save_station.h"
#include "support/named_child.h"
#include "support/recorded_mail.h"
#include "support/scoped_env.h"
#include "support/scoped_window.h"
#include "support/temp_files.h"
#include "tables/salevalues.h"

namespace
{

const char *const kTenderWindows[] = {"POSTOTAL", "SPLITTENDERWIN", "MORESALETOTALS", "EMAILADDR"};

class PaymentWindow : public SaveStation
{
  protected:
    PaymentWindow()
    {
        for (const char *name : kTenderWindows)
            previous_.append(
                controls::registerWindow(QString::fromLatin1(name), controls::WindowFactory{}));
        registerTenderWindows();
        station().settings().WRITESTRING("POS", "Autosave", "TRUE");
        station().settings().WRITESTRING("POS", "Default Tender", "Cash       ");
        station().settings().WRITESTRING("POS", "Printer Output", "2");
        station().settings().WRITESTRING("POS", "Copies", "1");
    }
    ~PaymentWindow() override
    {
        int i = 0;
        for (const char *name : kTenderWindows)
            controls::registerWindow(QString::fromLatin1(name), previous_.at(i++));
    }

    // Opens the register on the given items with one of them on the sale.
    POS *saleOf(const QList<TestItem> &items, const QString &code)
    {
        fillInventory(items);
        POS *pos = openRegister();
        if (pos)
            scan(*pos, code);
        return pos;
    }

    // Presses Pay; the payment window is handed to `cashier`, which works
    // it and closes it (or leaves it open: the window is then cancelled).
    void pay(POS &pos, std::function<void(POSTOTAL &)> cashier)
    {
        dialogs.then([cashier](QDialog *d) {
            auto *w = qobject_cast<POSTOTAL *>(d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return int(QDialog::Rejected);
            for (QPushButton *b : qobject_cast<POS *>(w->parentWidget())->pushButtons())
                EXPECT_FALSE(b->isEnabled());
            cashier(*w);
            return w->result();
        });
        pos.POSSALETOTAL();
    }

    static QString changeBox(const QString &total, const QString &tendered, const QString &change)
    {
        const QString dashes(tendered.size() + 5, QLatin1Char('-'));
        return "TOTAL:\t\t" + total + "\rTENDERED:\t" + tendered + "\r\t\t" + dashes +
               "\rCHANGE:\t\t" + change;
    }

    // The receipt copy the print-out keeps for the sale number; empty when
    // there is none.
    static QString reprintCopy(const char *number)
    {
        QFile file(ProgramFolder + QStringLiteral("Reprint/") + QString::fromLatin1(number) +
                   QStringLiteral(".txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // Every raw job the sale's print-out sends: the receipt printer is
    // "LPT1:" by default.
    class ReceiptJobs : public RawPrinter
    {
      public:
        bool print(const QString &printer, const QString &text) override
        {
            printers << printer;
            texts << text;
            return true;
        }
        QStringList printers;
        QStringList texts;
    };

    QList<controls::WindowFactory> previous_;
    ReceiptJobs receipts_;
    ScopedService<RawPrinter> useReceiptPrinter_{receipts_};
};

const QList<TestItem> kOddItem = {{"5001", "ODD LOT", 10.37}};
const QList<TestItem> kTwenty = {{"6001", "TWENTY", 20.00}};

TEST_F(PaymentWindow, CashTenderedWithQuickCashIsPrintedSavedAndTheNextSaleStarts)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->LINVOICE_PRINTED = true;
    scan(*pos, "1001"); // 9.99 with 5 % tax 1
    StoreName = "CORNER SHOP";
    pay(*pos, [this](POSTOTAL &w) {
        EXPECT_EQ(w.TOTALSTOTAL(), "10.49");
        EXPECT_EQ(w.TOTALSTENDERED(), "10.49");
        EXPECT_EQ(w.TOTALSMOPCOMBOBOX(), "Cash");
        EXPECT_EQ(w.TOTALS2TENDERED(), "0.00");
        EXPECT_EQ(w.CURRENCYCOMBOBOX(), "Local");
        EXPECT_EQ(w.TOTALSCOPIESCOMBOBOX(), " 1");
        // The first key replaces the amount due, the next adds.
        w.TEN();
        EXPECT_EQ(w.TOTALSTENDERED(), "10.00");
        w.TEN();
        EXPECT_EQ(w.TOTALSTENDERED(), "20.00");
        messages.answer(MessageReply::Ok);
        w.TOTALSOKBUTTON();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    });
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "CHANGE OWING");
    EXPECT_EQ(messages.last().text, changeBox("10.49", "20.00", "9.51"));
    // The receipt went to the receipt printer before the save, and its copy
    // is kept for reprint.
    ASSERT_EQ(receipts_.printers, QStringList{"LPT1:"});
    EXPECT_TRUE(receipts_.texts.at(0).contains("SALE #POS-1001"));
    EXPECT_TRUE(receipts_.texts.at(0).contains("\r\n                     CHANGE         9.51"))
        << receipts_.texts.at(0).toStdString();
    EXPECT_TRUE(reprintCopy("1001").contains("TOTAL SALE        10.49"));

    // Saved through the register's save, which starts the next sale.
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.at(0)["MOP"].toString(), "CASH");
    EXPECT_DOUBLE_EQ(log.at(0)["TOTAL"].toDouble(), 9.99);
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_EQ(pos->SLECHANGE(), "9.51");
    EXPECT_TRUE(ChangeText.isEmpty());
    EXPECT_EQ(pos->windowTitle(), "CORNER SHOP  /  CHANGE LAST SALE: 9.51");
    EXPECT_EQ(OutputChoice, 1);
    for (QPushButton *b : pos->pushButtons())
        EXPECT_TRUE(b->isEnabled());
}

TEST_F(PaymentWindow, ExactPaymentShowsNoChangeAndCancelKeepsTheSaleOnScreen)
{
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    pos->move(40, 30);
    pay(*pos, [pos](POSTOTAL &w) {
        // Centred on the register, a little above its middle, its left and
        // top edges on the screen.
        const QPoint centred =
            pos->mapToGlobal(QPoint(pos->width() / 2, (pos->height() - 70) / 2)) -
            QPoint(w.width() / 2, w.height() / 2);
        const QRect screen = pos->screen()->availableGeometry();
        EXPECT_EQ(w.pos(), QPoint(std::max(centred.x(), screen.left()),
                                  std::max(centred.y(), screen.top())));
        w.MOPSELECTDN(); // Visa
        EXPECT_EQ(w.TOTALSMOPCOMBOBOX(), "Visa       ");
        w.COPIESSELECT();
        EXPECT_EQ(w.TOTALSCOPIESCOMBOBOX(), "2");
        w.TOTALS2TENDERED("4.00");
        w.TOTALSMOP2COMBOBOX("Check      ");
        w.TOTALSTENDERED("16.00");
        w.TOTALSCANCELBUTTON();
    });
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_EQ(SaleTender, "Visa       ");
    EXPECT_EQ(SplitTender, "Check      ");
    EXPECT_DOUBLE_EQ(SplitAmount, 4.00);
    EXPECT_DOUBLE_EQ(TotalTendered, 20.00);
    EXPECT_EQ(SaleCopies, DefaultCopies);
    EXPECT_TRUE(PaymentCancelled);
    EXPECT_EQ(rows(*pos).size(), 1);
    EXPECT_TRUE(logRecords().isEmpty());
    EXPECT_EQ(pos->OCCDISCOUNTBUTTON->text(), "Discount");

    // Paid exactly by card: no change box, saved.
    pay(*pos, [](POSTOTAL &w) {
        EXPECT_EQ(w.TOTALSMOPCOMBOBOX(), "Visa       ");
        w.TOTALSOKBUTTON();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    });
    EXPECT_TRUE(messages.boxes().empty());
    ASSERT_EQ(logRecords().size(), 1);
    EXPECT_EQ(logRecords().at(0)["MOP"].toString(), "VISA");
    EXPECT_TRUE(pos->SLECHANGE().isEmpty());
}

TEST_F(PaymentWindow, CashRoundingToTheSmallestCoin)
{
    setSetupField("MINIMUM_COIN", 0.05);
    POS *pos = saleOf(kOddItem, "5001");
    ASSERT_NE(pos, nullptr);
    ASSERT_DOUBLE_EQ(MinimumCoin, 0.05);
    StoreName = "CORNER SHOP";
    pay(*pos, [this](POSTOTAL &w) {
        w.TWENTY();
        messages.answer(MessageReply::Ok);
        w.TOTALSOKBUTTON();
    });
    EXPECT_DOUBLE_EQ(logRecords().value(0)["TOTAL"].toDouble(), 10.37);
    EXPECT_EQ(messages.last().text,
              changeBox("10.35", "20.00", "9.65") + "\r\rTOTAL ROUNDED TO NEAREST 0.05");
    EXPECT_EQ(pos->windowTitle(), "CORNER SHOP  /  CHANGE LAST SALE: 9.65");

    // Tendered the rounded amount: the first PRINT rounds the amount due
    // and stays, the second completes with no change.
    messages.clear();
    scan(*pos, "5001");
    pay(*pos, [this](POSTOTAL &w) {
        w.TOTALSTENDERED("10.35");
        w.TOTALSOKBUTTON();
        EXPECT_EQ(w.result(), 0);
        EXPECT_TRUE(messages.boxes().empty());
        EXPECT_EQ(w.TOTALSTOTAL(), "10.35");
        messages.answer(MessageReply::Ok);
        w.TOTALSOKBUTTON();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    });
    EXPECT_EQ(messages.last().text,
              changeBox("10.35", "10.35", "0.00") + "\r\rTOTAL ROUNDED TO NEAREST 0.05");
    EXPECT_EQ(logRecords().size(), 2);
}

TEST_F(PaymentWindow, ShortTendersAndTheChangeBoxCancelled)
{
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    pay(*pos, [this](POSTOTAL &w) {
        // Short in cash without a rounding coin: the balance goes to the split.
        w.TOTALSTENDERED("15.00");
        w.TOTALSOKBUTTON();
        EXPECT_EQ(messages.last().title, "FULL PAYMENT REQUIRED");
        EXPECT_EQ(w.TOTALS2TENDERED(), "5.00");
        // An amount in the split without its method is refused.
        w.TOTALSOKBUTTON();
        EXPECT_EQ(messages.last().title, "MISSING METHOD OF PAYMENT");
        // A split that still falls short asks; No stays.
        w.TOTALS2TENDERED("2.00");
        w.TOTALSMOP2COMBOBOX("Check      ");
        messages.answer(MessageReply::No);
        w.TOTALSOKBUTTON();
        EXPECT_EQ(messages.last().title, "SHORT TENDER");
        // Overpaid in cash: the change box cancelled keeps the window open.
        w.TOTALS2TENDERED("0.00");
        w.TOTALSMOP2COMBOBOX("");
        w.TOTALSTENDERED("50.00");
        messages.answer(MessageReply::Cancel);
        w.TOTALSOKBUTTON();
        EXPECT_EQ(messages.last().title, "CHANGE OWING");
        EXPECT_EQ(w.result(), 0);
        w.TOTALSCANCELBUTTON();
    });
    EXPECT_TRUE(logRecords().isEmpty());
    EXPECT_EQ(rows(*pos).size(), 1);
}

TEST_F(PaymentWindow, SplitPaymentThroughTheSplitWindow)
{
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    pay(*pos, [this](POSTOTAL &w) {
        // An empty second method stands on the list's first entry.
        EXPECT_EQ(SplitTenderIndex, 1);
        dialogs.then([](QDialog *d) {
            auto *split = qobject_cast<SPLITTENDERWIN *>(d);
            EXPECT_NE(split, nullptr);
            EXPECT_EQ(split->TOTALS2TENDERED(), "0.00");
            EXPECT_EQ(split->TOTALSMOP2COMBOBOX(), "Cash       "); // the list's own entry
            split->PAIDBYBUTTON();
            EXPECT_EQ(split->TOTALSMOP2COMBOBOX(), "Visa       ");
            split->TOTALS2TENDERED("7.50");
            split->OKBUTTON();
            return int(QDialog::Accepted);
        });
        w.SPLITBUTTON();
        EXPECT_EQ(w.TOTALS2TENDERED(), "7.50");
        EXPECT_EQ(w.TOTALSMOP2COMBOBOX(), "Visa");
        EXPECT_EQ(w.TOTALSTENDERED(), "12.50");
        EXPECT_DOUBLE_EQ(DialogAmount, 0);
        EXPECT_TRUE(DialogText.isEmpty());

        // Cancelled, the split window takes the split away.
        dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
        w.SPLITBUTTON();
        EXPECT_EQ(w.TOTALS2TENDERED(), "0.00");
        EXPECT_TRUE(w.TOTALSMOP2COMBOBOX().isEmpty());

        dialogs.then([](QDialog *d) {
            auto *split = qobject_cast<SPLITTENDERWIN *>(d);
            split->TOTALS2TENDERED("7.50");
            split->TOTALSMOP2COMBOBOX("Visa");
            split->OKBUTTON();
            return int(QDialog::Accepted);
        });
        w.SPLITBUTTON();
        w.TOTALSOKBUTTON();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        EXPECT_EQ(SplitTender, "Visa");
        EXPECT_DOUBLE_EQ(SplitAmount, 7.50);
        EXPECT_DOUBLE_EQ(TotalTendered, 20.00);
        EXPECT_FALSE(SplitOnly);
    });
    EXPECT_TRUE(messages.boxes().empty());
    ASSERT_EQ(logRecords().size(), 1);
}

// The amount takes any text; the method is a drop-down list of the account
// tender names only, so an account, quote or layaway name is never the
// second method.
TEST_F(PaymentWindow, TheSplitWindowTakesAnyAmountOnlyListedMethodsAndShowsACardPathsBalance)
{
    struct Case {
        const char *typed;
        const char *method;
        double amount;
        const char *taken;
    };
    const Case cases[] = {{"ABC", "  Check  ", 0, "Check"},
                          {"-5", "Layaway", -5, "Cash"},
                          {"12.345", "Price Quote", 12.345, "Cash"},
                          {"", "On Account", 0, "Cash"}};
    for (const Case &c : cases) {
        dialogs.then([&c](QDialog *d) {
            auto *split = qobject_cast<SPLITTENDERWIN *>(d);
            QComboBox *box = split->ODCTOTALSMOP2COMBOBOX;
            EXPECT_FALSE(box->isEditable());
            QStringList listed;
            for (int i = 0; i < box->count(); ++i)
                listed << box->itemText(i);
            EXPECT_EQ(listed, AccountTenderNames);
            split->TOTALS2TENDERED(QString::fromLatin1(c.typed));
            split->TOTALSMOP2COMBOBOX(QString::fromLatin1(c.method));
            split->OKBUTTON();
            return split->result();
        });
        controls::openWindow("SPLITTENDERWIN", nullptr);
        EXPECT_DOUBLE_EQ(DialogAmount, c.amount) << c.typed;
        EXPECT_EQ(DialogText, c.taken) << c.method;
    }
    // A card path's remaining balance is shown; Paid By wraps from the
    // last entry to the first; Cancel writes nothing.
    DialogText = "kept";
    SplitTenderIndex = int(AccountTenderNames.size());
    dialogs.then([](QDialog *d) {
        auto *split = qobject_cast<SPLITTENDERWIN *>(d);
        EXPECT_EQ(split->TOTALS2TENDERED(), "7.25");
        split->PAIDBYBUTTON();
        EXPECT_EQ(split->TOTALSMOP2COMBOBOX(), AccountTenderNames.first());
        split->CANCELBUTTON();
        return split->result();
    });
    controls::openWindow("SPLITTENDERWIN", nullptr, QStringLiteral("7.25"));
    EXPECT_EQ(SplitTenderIndex, 1);
    EXPECT_EQ(DialogText, "kept");
}

TEST_F(PaymentWindow, ForeignCurrencyWithChangeInItOrInLocalFunds)
{
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    CurrencyList = {{"USD", "1.25", "0"}, {"EUR", "", "0"}};
    CurrencyNames = {"Local", "USD", "EUR"};
    StoreName = "CORNER SHOP";
    pay(*pos, [this](POSTOTAL &w) {
        // A currency without a rate is refused and goes back to local.
        w.CURRENCYCOMBOBOX("EUR");
        w.LISTBOXSELECT();
        EXPECT_EQ(messages.last().title, "CURRENCY ERROR");
        EXPECT_EQ(w.CURRENCYCOMBOBOX(), "Local");

        w.CURRENCYCOMBOBOX("USD");
        w.LISTBOXSELECT();
        EXPECT_EQ(w.TOTALSTOTAL(), "25.00");
        EXPECT_EQ(w.TOTALSTENDERED(), "25.00");
        EXPECT_EQ(ForeignCurrency, "USD");
        w.TOTALSTENDERED("30.00");
        messages.answer({MessageReply::Yes, MessageReply::Ok});
        w.TOTALSOKBUTTON();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    });
    const auto &boxes = messages.boxes();
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes.at(1).text, "ARE YOU GIVING CHANGE IN USD?");
    EXPECT_EQ(boxes.at(2).text,
              "AMT DUE IN USD        \t25.00\rAMT TENDERED\t\t30.00\r\t\t\t----------"
              "\rCHANGE IN USD        \t5.00\r");
    EXPECT_EQ(pos->SLECHANGE(), "5.00");
    EXPECT_EQ(pos->windowTitle(), "CORNER SHOP  /  CHANGE OWING IN USD: 5.00");
    EXPECT_EQ(logRecords().size(), 1);

    // With change always in local funds nobody is asked.
    LocalChange = true;
    messages.clear();
    scan(*pos, "6001");
    pay(*pos, [this](POSTOTAL &w) {
        w.CURRENCYSELECT(); // Local -> USD
        EXPECT_EQ(w.CURRENCYCOMBOBOX(), "USD");
        w.TOTALSTENDERED("30.00");
        messages.answer(MessageReply::Ok);
        w.TOTALSOKBUTTON();
    });
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_TRUE(messages.last().text.endsWith("CHANGE IN LOCAL FUNDS\t4.00\r"));
    EXPECT_EQ(pos->SLECHANGE(), "4.00");
    EXPECT_DOUBLE_EQ(TotalTendered, 0); // the next sale has started
    EXPECT_EQ(logRecords().size(), 2);

    // No split together with a foreign currency.
    messages.clear();
    scan(*pos, "6001");
    pay(*pos, [this](POSTOTAL &w) {
        w.TOTALS2TENDERED("5.00");
        w.CURRENCYCOMBOBOX("USD");
        w.LISTBOXSELECT();
        EXPECT_EQ(messages.last().text,
                  "Cannot do split tender and foreign exchange at the same time.");
        EXPECT_EQ(w.TOTALS2TENDERED(), "0.00");
        EXPECT_EQ(w.CURRENCYCOMBOBOX(), "Local");
        w.TOTALSCANCELBUTTON();
    });
}

// The station's takings file grows by what the currency tendered leaves in
// the drawer, and the receipt prints the amount tendered in the currency and
// the change the window worked out for it. The file is rewritten in its
// own code page (the euro sign is byte 128).
TEST_F(PaymentWindow, ForeignTakingsAndTheReceiptKeepTheCurrencyTenderedAndItsChange)
{
    const QString path = DataFolder + "currency." + StationCode;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("US Dollar,0.85,100.00\r\nEuro \x80,0.6,0.00\r\n");
    }
    POS *pos = saleOf({{"6002", "FIFTY", 50.00}}, "6002");
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(CurrencyNames, (QStringList{"Local", "US Dollar", "Euro \u20ac"}));
    const QString tenderedIn = QString(6, ' ') + "TENDERED IN US DOLLAR" + QString(8, ' ');
    struct Case {
        const char *tendered;
        std::optional<MessageReply> changeInCurrency; // no change due: no question
        const char *changeBox;                        // the register's change field
        const char *receiptChangeLine;                // empty: no change line
        const char *takings;
    };
    const Case cases[] = {
        {"50.00", MessageReply::Yes, "7.50", "        CHANGE IN US DOLLAR         7.50", "142.50"},
        {"50.00", MessageReply::No, "8.82", "      CHANGE IN LOCAL FUNDS         8.82", "192.50"},
        {"42.50", std::nullopt, "", "", "235.00"},
    };
    int sale = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tendered + std::string(" ") + c.takings);
        if (sale > 0)
            scan(*pos, "6002");
        messages.clear();
        receipts_.texts.clear();
        pay(*pos, [this, &c](POSTOTAL &w) {
            w.CURRENCYCOMBOBOX("US Dollar");
            w.LISTBOXSELECT();
            EXPECT_EQ(w.TOTALSTOTAL(), "42.50");
            w.TOTALSTENDERED(c.tendered);
            if (c.changeInCurrency)
                messages.answer({*c.changeInCurrency, MessageReply::Ok});
            w.TOTALSOKBUTTON();
            EXPECT_EQ(w.result(), int(QDialog::Accepted));
        });
        ++sale;
        EXPECT_EQ(logRecords().size(), sale);
        EXPECT_EQ(pos->SLECHANGE(), c.changeBox);
        EXPECT_TRUE(ChangeText.isEmpty());

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(),
                  std::string("US Dollar,0.85,") + c.takings + "\r\nEuro \x80,0.6,0.00\r\n");

        ASSERT_EQ(receipts_.texts.size(), 1);
        const QString receipt = receipts_.texts.at(0);
        const QString tendered = tenderedIn + QString(c.tendered).rightJustified(5);
        EXPECT_TRUE(receipt.contains("\r\n" + tendered + "\r\n")) << receipt.toStdString();
        if (*c.receiptChangeLine)
            EXPECT_TRUE(receipt.contains(tendered + "\r\n" + c.receiptChangeLine + "\r\n"))
                << receipt.toStdString();
        else
            EXPECT_FALSE(receipt.contains("CHANGE")) << receipt.toStdString();
    }
}

// Lines of six-figure amounts are rung, paid, saved and printed with every
// digit, or refused at the register when a number would not fit its columns
// of the sale row; nothing refused reaches the sale.
TEST_F(PaymentWindow, LargeAmountsAreKeptWholeOrRefusedWhenRung)
{
    fillInventory({{"7001", "BOAT", 99999.99, false, false, 20},
                   {"7002", "YACHT", 150000.00, false, false, 5},
                   {"7003", "PENNY CANDY", 0.01, false, false, 200000}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    struct Case {
        const char *code;
        const char *quantity; // typed on the quantity button's pad
        const char *total;    // empty: refused
        const char *receiptLine;
    };
    const Case cases[] = {
        {"7001", "10", "999999.90", "             10.00 @ 99999.99  999999.90"},
        {"7001", "11", "", ""},     // a total of 1,099,999.89
        {"7002", "1", "", ""},      // a price of 150,000.00
        {"7003", "100000", "", ""}, // a quantity of 100,000
        {"7001", "1", "99999.99", "              1.00 @ 99999.99   99999.99"},
    };
    int saved = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " x " + c.quantity);
        messages.clear();
        receipts_.texts.clear();
        dialogs.then([&c](QDialog *d) {
            auto *pad = qobject_cast<NUMPAD *>(d);
            EXPECT_NE(pad, nullptr);
            if (!pad)
                return int(QDialog::Rejected);
            testsupport::namedChild<QLineEdit>(pad, "SLEAMT")
                ->setText(QString::fromLatin1(c.quantity));
            pad->OKBUTTON();
            return int(QDialog::Accepted);
        });
        pos->QTYBUTTON1();
        scan(*pos, c.code);
        EXPECT_EQ(pos->OCCQTYBUTTON1->text(), "Qty 1");
        EXPECT_EQ(LineQtyText, "1");
        if (!*c.total) {
            ASSERT_EQ(messages.boxes().size(), 1u);
            EXPECT_EQ(messages.last().title, "AMOUNT TOO LARGE");
            EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
            EXPECT_TRUE(rows(*pos).isEmpty());
            continue;
        }
        ASSERT_EQ(rows(*pos).size(), 1);
        pay(*pos, [c](POSTOTAL &w) {
            EXPECT_EQ(w.TOTALSTOTAL(), c.total);
            w.TOTALSOKBUTTON();
        });
        ++saved;
        const QList<Record> log = logRecords();
        ASSERT_EQ(log.size(), saved);
        EXPECT_DOUBLE_EQ(log.last()["QTY"].toDouble(), NUMERIC(c.quantity));
        EXPECT_DOUBLE_EQ(log.last()["PRICE"].toDouble(), 99999.99);
        EXPECT_DOUBLE_EQ(log.last()["TOTAL"].toDouble(), NUMERIC(c.total));
        ASSERT_EQ(receipts_.texts.size(), 1);
        const QString receipt = receipts_.texts.at(0);
        EXPECT_TRUE(receipt.contains("\r\n" + QString(c.receiptLine) + "\r\n"))
            << receipt.toStdString();
        EXPECT_TRUE(
            receipt.contains(QString(17, ' ') + "TOTAL SALE" + QString(c.total).rightJustified(13)))
            << receipt.toStdString();
    }
    EXPECT_DOUBLE_EQ(item("7001")["ONHAND"].toDouble(), 9);
    EXPECT_DOUBLE_EQ(item("7002")["ONHAND"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(item("7003")["ONHAND"].toDouble(), 200000);
    EXPECT_DOUBLE_EQ(drawer()["R_CASH"].toDouble(), 1099999.89);
}

TEST_F(PaymentWindow, LayawaysNeedAClientAndAccountSalesTenderNothing)
{
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    SaleTender = "Layaway    ";
    pos->POSSALETOTAL();
    EXPECT_EQ(messages.last().title, "LAYAWAY REQUIRES A CLIENT");
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // On account the first amount is nothing and no change is worked out.
    SaleTender = "On Account ";
    pay(*pos, [](POSTOTAL &w) {
        EXPECT_EQ(w.TOTALSTENDERED(), "0.00");
        w.TOTALSTENDERED("5.00");
        EXPECT_TRUE(w.DOMATH());
        EXPECT_EQ(w.TOTALSTENDERED(), "0.00");
        EXPECT_DOUBLE_EQ(TotalTendered, 0);
        EXPECT_TRUE(ChangeText.isEmpty());
        w.TOTALSCANCELBUTTON();
    });
}

TEST_F(PaymentWindow, MoreOptionsSaveWithoutPrintingAndPreview)
{
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    auto pad = [this](const char *button) {
        dialogs.then([button](QDialog *d) {
            auto *more = qobject_cast<MORESALETOTALS *>(d);
            EXPECT_NE(more, nullptr);
            QMetaObject::invokeMethod(more, button);
            return more->result();
        });
    };
    AccessLevel = 2;
    pay(*pos, [&](POSTOTAL &w) {
        // The pad's Close gives the focus back to the button that opened it.
        w.OTOTALSMOREBUTTON->setFocus();
        pad("CLOSEBUTTON");
        w.TOTALSMOREBUTTON();
        EXPECT_EQ(w.result(), 0);
        EXPECT_EQ(w.focusWidget(), w.OTOTALSMOREBUTTON);
        pad("SAVESALE");
        w.TOTALSMOREBUTTON();
        EXPECT_EQ(messages.last().title, "LEVEL 2 USER");
        AccessLevel = 4;
        pad("SAVESALE");
        w.TOTALSMOREBUTTON();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        EXPECT_EQ(OutputChoice, 5);
    });
    // Saved without a document: the printing only keeps its Reprint copy.
    EXPECT_TRUE(receipts_.printers.isEmpty());
    EXPECT_TRUE(reprintCopy("1001").contains("TWENTY"));
    EXPECT_EQ(logRecords().size(), 1);
    EXPECT_TRUE(rows(*pos).isEmpty());

    // Preview: refused with the printer off, else the slip is previewed,
    // printed from the preview and the sale saved as the station saves
    // automatically.
    auto preview = testsupport::ScopedWindow::with<SlipPreviewArgs>(
        "SLIPPRINT", [](QWidget *owner, const SlipPreviewArgs &args) -> QWidget * {
            return new SLIPPRINT(owner, args.text);
        });
    scan(*pos, "6001");
    QString previewed;
    pay(*pos, [&](POSTOTAL &w) {
        PrinterOutputMode = 4;
        pad("PREVIEWBUTTON");
        w.TOTALSMOREBUTTON();
        EXPECT_EQ(messages.last().title, "PRINTER OFF");
        PrinterOutputMode = 2;
        pad("PREVIEWBUTTON");
        w.TOTALSMOREBUTTON();
        EXPECT_EQ(OutputChoice, 2);
        dialogs.then([&previewed](QDialog *d) {
            auto *slip = qobject_cast<SLIPPRINT *>(d);
            EXPECT_NE(slip, nullptr);
            if (!slip)
                return int(QDialog::Rejected);
            previewed = slip->ODCMLESLIP->toPlainText();
            slip->SLIPOKBUTTON();
            return slip->result();
        });
    });
    EXPECT_TRUE(previewed.contains("TWENTY")) << previewed.toStdString();
    EXPECT_EQ(receipts_.printers, QStringList{"LPT1:"});
    EXPECT_TRUE(reprintCopy("1002").contains("TWENTY"));
    EXPECT_EQ(logRecords().size(), 2);
}

TEST_F(PaymentWindow, MoreOptionsOutputAndGiftReceiptButtons)
{
    InvoicePrinterPort = "INVOICES";
    station().settings().WRITESTRING("POS", "POSPrinterPort", "RECEIPTS");
    const auto caption = [](QPushButton *b) { return b->text().replace('\n', ' '); };
    PrinterOutputMode = 4;
    MORESALETOTALS pad(nullptr);
    EXPECT_FALSE(pad.OCCPREVIEWBUTTON->isEnabled());
    EXPECT_EQ(caption(pad.OCCOUTPUTBUTTON), "Printer Off");
    pad.OUTPUTBUTTON();
    EXPECT_EQ(PrinterOutputMode, 2);
    EXPECT_EQ(caption(pad.OCCOUTPUTBUTTON), "Print Invoices");
    EXPECT_FALSE(pad.OCCPREVIEWBUTTON->isEnabled());
    pad.OUTPUTBUTTON();
    EXPECT_EQ(PrinterOutputMode, 1);
    EXPECT_EQ(ReceiptPrinterPort, "INVOICES");
    EXPECT_EQ(caption(pad.OCCOUTPUTBUTTON), "Print Receipts");
    pad.OUTPUTBUTTON();
    EXPECT_EQ(PrinterOutputMode, 2);
    EXPECT_EQ(ReceiptPrinterPort, "RECEIPTS");

    EXPECT_EQ(caption(pad.OCCGIFTRECEIPTBUTTON), "No Gift Receipt");
    pad.GIFTRECEIPTBUTTON();
    EXPECT_TRUE(GiftReceiptWanted);
    EXPECT_EQ(caption(pad.OCCGIFTRECEIPTBUTTON), "Print Gift Receipt");
    pad.GIFTRECEIPTBUTTON();
    EXPECT_FALSE(GiftReceiptWanted);
}

TEST_F(PaymentWindow, TheCashDiscountAllowsNoPartialPaymentAndTheNumberPadSetsTheAmount)
{
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    CashDiscountRate = 5;
    pay(*pos, [this](POSTOTAL &w) {
        EXPECT_EQ(w.OCLEARBUTTON->text(), "5% OFF");
        w.CLEARBUTTON();
        EXPECT_TRUE(CashDiscountApplied);
        EXPECT_EQ(w.OCLEARBUTTON->text(), "Clear");
        EXPECT_EQ(w.TOTALSTOTAL(), "19.00");
        EXPECT_EQ(w.TOTALSTENDERED(), "19.00");
        EXPECT_FALSE(w.OSPLITBUTTON->isEnabled());
        EXPECT_FALSE(w.OTOTALSMOPCOMBOBOX->isEnabled());
        // Now Clear only clears.
        w.CLEARBUTTON();
        EXPECT_EQ(w.TOTALSTENDERED(), "0.00");

        // The number pad: Cancel ("0") changes nothing, an entry is taken.
        dialogs.then([](QDialog *) {
            PadText = "0";
            return int(QDialog::Rejected);
        });
        w.POSNUMPAD();
        EXPECT_EQ(w.TOTALSTENDERED(), "0.00");
        dialogs.then([](QDialog *) {
            PadText = "12.5";
            return int(QDialog::Accepted);
        });
        w.POSNUMPAD();
        EXPECT_EQ(w.TOTALSTENDERED(), "12.50");

        w.TOTALSOKBUTTON();
        EXPECT_EQ(messages.last().title, "NO PARTIAL PAYMENTS ALLOWED");
        EXPECT_EQ(w.result(), 0);
        w.TOTALSCANCELBUTTON();
    });
    // The discount is off again once the window has closed.
    EXPECT_FALSE(CashDiscountApplied);
    EXPECT_DOUBLE_EQ(SaleTotal, 20.00);
}

TEST_F(PaymentWindow, AClientsBonusPointsRewardIsOfferedOncePerSale)
{
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    putClient(*pos, {{"FNAME", "ANN"}, {"LNAME", "LEE"}, {"CITY", "DOVER"}, {"POINTS", 100.0}});
    pos->LDP_ON = true;
    pos->LDP_FIXED = true;
    pos->LDP_PERCENT = true;
    pos->NDP_AMT = 2.00;
    pos->NDP_RATE = 5; // 5 % of 20.00 is 1.00: the percentage is offered
    pos->NDP_THRESHOLD = 100;
    messages.answer(MessageReply::No);
    pay(*pos, [](POSTOTAL &w) { w.TOTALSCANCELBUTTON(); });
    EXPECT_EQ(messages.last().text, "This client qualifies for a bonus points reward of 5.00% off. "
                                    "Do you want to apply it toward this sale?");
    EXPECT_EQ(pos->OCCDISCOUNTBUTTON->text(), "Discount");

    // Declined, it is offered again; with a larger rate the fixed amount.
    pos->NDP_RATE = 20; // 4.00 would exceed the fixed 2.00
    messages.answer(MessageReply::Yes);
    pay(*pos, [](POSTOTAL &w) {
        EXPECT_EQ(w.TOTALSTOTAL(), "18.00");
        w.TOTALSCANCELBUTTON();
    });
    EXPECT_TRUE(messages.last().text.contains("reward of 2.00 off."));
    EXPECT_TRUE(pos->LDP_USENOW);
    const QString reward = rows(*pos).last();
    EXPECT_EQ(reward.size(), 84);
    EXPECT_EQ(reward.mid(17, 19), "BONUS POINT REWARDS");
    EXPECT_EQ(reward.right(8), "   -2.00");

    // Taken once, it is not offered again in this sale.
    messages.clear();
    pay(*pos, [](POSTOTAL &w) { w.TOTALSCANCELBUTTON(); });
    EXPECT_TRUE(messages.boxes().empty());
}

// With the signature line on, opening the payment window keeps the card
// number of a card sale and forgets it for any other method.
TEST_F(PaymentWindow, ACardNumberOutlivesThePaymentWindowOnlyForACardMethod)
{
    station().settings().WRITESTRING("POS", "Signature Line", "TRUE");
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    struct Case {
        const char *method;
        bool kept;
    };
    for (const Case &c :
         {Case{"VISA", true}, Case{"Gift Card", true}, Case{"Cash", false}, Case{"Check", false}}) {
        SCOPED_TRACE(c.method);
        // The method the cashier left in the window the last time it closed.
        pay(*pos, [&c](POSTOTAL &w) {
            w.TOTALSMOPCOMBOBOX(QString::fromLatin1(c.method));
            w.TOTALSCANCELBUTTON();
        });
        SaleCardAccount = QStringLiteral("XXXXXXXXXXXX1111");
        pay(*pos, [](POSTOTAL &w) { w.TOTALSCANCELBUTTON(); });
        EXPECT_EQ(SaleCardAccount.isEmpty(), !c.kept);
    }
}

TEST_F(PaymentWindow, SaveSaleNoPrintNeedsLevelFour)
{
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    pos->LINVOICE_PRINTED = false;
    // The register menu's "Save Sale No Print".
    AccessLevel = 3;
    pos->menuCommand("SAVENOPRINT")->trigger();
    EXPECT_EQ(messages.last().title, "LEVEL 3 USER");
    EXPECT_TRUE(logRecords().isEmpty());
    AccessLevel = 4;
    pos->menuCommand("SAVENOPRINT")->trigger();
    EXPECT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(logRecords().size(), 1);
    // Built and kept for reprint, not printed.
    EXPECT_TRUE(receipts_.printers.isEmpty());
    EXPECT_TRUE(reprintCopy("1001").contains("TWENTY"));
}

// The text pdftotext reads from a PDF file.
QString pdfText(const QString &file)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST_F(PaymentWindow, TheSaleIsMailedAsAPdfToTheAddressTheCashierGives)
{
    ASSERT_TRUE(installReportForms(ProgramFolder));
    {
        QFile header(DataFolder + "HEADER.TXT");
        ASSERT_TRUE(header.open(QIODevice::WriteOnly));
        header.write("CORNER SHOP\r\n1 MAIN ST");
    }
    POS *pos = saleOf(testItems(), "1001");
    ASSERT_NE(pos, nullptr);
    StoreName = "CORNER SHOP";
    RecordedMail mail;
    // The save after the mail asks whether to save without printing.
    messages.answer(MessageReply::Yes);
    pay(*pos, [this](POSTOTAL &w) {
        // A split amount without its method stops the mail.
        w.TOTALS2TENDERED("1.00");
        w.EMAILINVOICE();
        EXPECT_EQ(messages.last().title, "MISSING METHOD OF PAYMENT");
        w.TOTALS2TENDERED("0.00");
        dialogs.then([](QDialog *d) {
            auto *more = qobject_cast<MORESALETOTALS *>(d);
            more->EMAILBUTTON();
            return int(QDialog::Accepted);
        });
        w.TOTALSMOREBUTTON();
        EXPECT_EQ(OutputChoice, 3);
        EXPECT_TRUE(EmailAfterPrint);
        EXPECT_EQ(PrinterOutputMode, 1);
        // The address prompt and the mail client follow the window.
        dialogs.then([this](QDialog *d) {
            auto *prompt = qobject_cast<EMAILADDR *>(d);
            EXPECT_NE(prompt, nullptr);
            prompt->ODCSLEEMAILADDR->setText("ann.example.com");
            prompt->OKBUTTON();
            EXPECT_EQ(messages.last().text, "ann.example.com\r\rTHAT EMAIL ADDRESS IS INVALID.");
            prompt->ODCSLEEMAILADDR->setText(" ann@example.com ");
            prompt->OKBUTTON();
            return prompt->result();
        });
    });
    EXPECT_EQ(PrinterOutputMode, 2);
    EXPECT_FALSE(EmailAfterPrint);
    const QStringList sent = mail.last();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent.at(0), "CORNER SHOP INVOICE");
    EXPECT_EQ(sent.at(3), "ann@example.com");
    const QString file = sent.at(2);
    EXPECT_TRUE(file.endsWith("/EMAILED-INVOICES/_1001.pdf")) << file.toStdString();
    ASSERT_TRUE(QFile::exists(file));
    // The full-page invoice: the store's header, the sale's number, a sale
    // without a client billed to "Cash", and the wide body with its total.
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains("CORNER SHOP")) << text.toStdString();
    EXPECT_TRUE(text.contains("1 MAIN ST"));
    EXPECT_TRUE(QRegularExpression("Invoice #\\s+1001").match(text).hasMatch());
    EXPECT_TRUE(text.contains("Cash"));
    EXPECT_TRUE(text.contains("COFFEE BEANS 1LB"));
    // Every body line keeps its last character: the amounts end the line.
    EXPECT_TRUE(QRegularExpression("9\\.99T1\\s+9\\.99\\n").match(text).hasMatch())
        << text.toStdString();
    EXPECT_TRUE(QRegularExpression("INVOICE TOTAL\\s+10.49").match(text).hasMatch())
        << text.toStdString();
    // Nothing went to the receipt printer; a mailed document is not a
    // printed one, so the automatic save asked first and was told to save.
    EXPECT_EQ(messages.last().title, "NOT PRINTED");
    EXPECT_TRUE(receipts_.printers.isEmpty());
    EXPECT_EQ(logRecords().size(), 1);
    EXPECT_TRUE(reprintCopy("1001").isEmpty());
}

// The payment window's named mutex: made by the first call of a name, found
// by every later one.
TEST_F(PaymentWindow, ANamedMutexIsFoundOnceMade)
{
    testsupport::TempFolder runtime{"tolvane_runtime"};
    ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path()));
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    pay(*pos, [](POSTOTAL &w) {
        EXPECT_FALSE(w.ALREADYEXISTS("TOLVANE-PAYMENT-TEST"));
        EXPECT_TRUE(w.ALREADYEXISTS("TOLVANE-PAYMENT-TEST"));
        EXPECT_FALSE(w.ALREADYEXISTS(""));
        w.TOTALSCANCELBUTTON();
    });
}

TEST_F(PaymentWindow, CardButtonsWithoutACardPathStepTheMethodWithOneOpenTheirPath)
{
    POS *pos = saleOf(kTwenty, "6001");
    ASSERT_NE(pos, nullptr);
    pay(*pos, [this](POSTOTAL &w) {
        w.TOTALSMOPCOMBOBOX("Visa       ");
        QStringList shown;
        for (int i = 0; i < 4; ++i) {
            w.C_CARD();
            shown << w.TOTALSMOPCOMBOBOX();
        }
        EXPECT_EQ(shown, (QStringList{"MASTERCARD", "AMEX", "DISCOVER", "VISA"}));
        w.D_CARD();
        EXPECT_EQ(w.TOTALSMOPCOMBOBOX(), "DEBIT CARD");
        w.OTOTALSMOPCOMBOBOX->setFocus();
        w.G_CARD();
        EXPECT_EQ(w.TOTALSMOPCOMBOBOX(), "GIFT CARD");
        EXPECT_EQ(w.focusWidget(), w.OTOTALSTENDERED) << "the cashier types the amount next";

        // A card path that is not built says so once.
        UseXCharge = true;
        w.C_CARD();
        EXPECT_EQ(messages.last().title, "NOT AVAILABLE");
        EXPECT_EQ(messages.boxes().size(), 1u);
        QString word;
        auto xcharge = testsupport::ScopedWindow::with<QString>(
            "XCHARGE", [&](QWidget *owner, const QString &transaction) -> QWidget * {
                EXPECT_EQ(owner, &w);
                word = transaction;
                return nullptr;
            });
        w.D_CARD();
        EXPECT_EQ(word, "DEBITPURCHASE");
        UseXCharge = false;
        w.TOTALSCANCELBUTTON();
    });
}

} // namespace
