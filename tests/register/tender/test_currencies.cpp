// The exchange rates from the register's Tools menu: the dialog filled from
// the station's currencies, the currency file it writes byte for byte (and
// the register reads back at its next start), the refusals, and the
// "Local Change" setting.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "register/tender/poscurrency.h"
#include "sale_dialogs_station.h"

namespace
{

class Currencies : public SaleDialogs
{
  protected:
    QString path() const { return DataFolder + "currency." + StationCode; }
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    void writeFile(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Foreign Exchange Rates from the menu, then `step` on the dialog.
    void exchangeRates(POS &pos, std::function<int(POS_CURRENCY &)> step)
    {
        dialogs.then([step](QDialog *dialog) {
            auto *rates = qobject_cast<POS_CURRENCY *>(dialog);
            EXPECT_NE(rates, nullptr);
            return rates ? step(*rates) : int(QDialog::Rejected);
        });
        pos.menuCommand("CURRENCIES")->trigger();
    }
    static void fillRow(POS_CURRENCY &rates, int row, const char *name, const char *rate,
                        const char *amount)
    {
        rates.SLECURRENCY.at(row - 1)->setText(name);
        rates.SLERATE.at(row - 1)->setText(rate);
        rates.SLEAMT.at(row - 1)->setText(amount);
    }
};

TEST_F(Currencies, OkWritesTheFilledRowsAndTheRegisterReadsThemBack)
{
    writeFile("EURO,1.56,20.00\r\nPESO,17.5,\r\n");
    AccessLevel = 3;
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    exchangeRates(*pos, [](POS_CURRENCY &rates) {
        EXPECT_EQ(rates.windowTitle(), "EXCHANGE RATES");
        // The local currency is shown, not edited; empty rows show 0.
        EXPECT_EQ(rates.SLECURRENCY.at(0)->text(), "Local");
        EXPECT_EQ(rates.SLERATE.at(0)->text(), "1.0000");
        EXPECT_EQ(rates.SLEAMT.at(0)->text(), "See POS");
        EXPECT_FALSE(rates.SLECURRENCY.at(0)->isEnabled());
        EXPECT_EQ(rates.SLECURRENCY.at(1)->text(), "EURO");
        EXPECT_EQ(rates.SLEAMT.at(1)->text(), "20.00");
        EXPECT_EQ(rates.SLECURRENCY.at(2)->text(), "PESO");
        EXPECT_EQ(rates.SLEAMT.at(2)->text(), "");
        EXPECT_EQ(rates.SLERATE.at(3)->text(), "0");
        EXPECT_EQ(rates.SLECURRENCY.at(1)->maxLength(), 11);
        EXPECT_FALSE(rates.CBLOCALCHANGE->isChecked());
        // A row is kept by its name; blanks alone are no name.
        fillRow(rates, 3, "", "9", "9");
        fillRow(rates, 4, "YEN", "150", "0");
        fillRow(rates, 5, "   ", "2", "2");
        rates.CBLOCALCHANGE->setChecked(true);
        rates.CURRENCYOKBUTTON();
        return rates.result();
    });
    EXPECT_EQ(fileBytes(), QByteArray("EURO,1.56,20.00\r\nYEN,150,0\r\n"));
    EXPECT_EQ(CurrencyNames, QStringList({"Local", "EURO", "YEN"}));
    EXPECT_EQ(station().settings().GETSTRING("POS", "Local Change"), "TRUE");

    CurrencyList.clear();
    CurrencyNames.clear();
    LocalChange = false;
    pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(CurrencyList, QList<QStringList>({{"EURO", "1.56", "20.00"}, {"YEN", "150", "0"}}));
    EXPECT_TRUE(LocalChange);
}

TEST_F(Currencies, CommasNeverReachTheFile)
{
    AccessLevel = 4;
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    exchangeRates(*pos, [this](POS_CURRENCY &rates) {
        // Typed: they do not go in.
        QTest::keyClicks(rates.SLECURRENCY.at(1), "US,D");
        EXPECT_EQ(rates.SLECURRENCY.at(1)->text(), "USD");
        // Put there otherwise: OK refuses and the dialog stays.
        rates.SLERATE.at(1)->setText("1,25");
        rates.CURRENCYOKBUTTON();
        EXPECT_EQ(messages.last().title, "EXCHANGE RATES");
        EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
        EXPECT_EQ(rates.result(), 0);
        rates.SLERATE.at(1)->setText("1.25");
        rates.CURRENCYOKBUTTON();
        return rates.result();
    });
    EXPECT_EQ(fileBytes(), QByteArray("USD,1.25,0\r\n"));
}

TEST_F(Currencies, TheNameIsKeptAsTypedInTheFilesCodePage)
{
    AccessLevel = 3;
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    exchangeRates(*pos, [](POS_CURRENCY &rates) {
        fillRow(rates, 2, "EURO \u20ac", " 1.56 ", "");
        fillRow(rates, 3, "YEN ", "150", " 12.50");
        QTest::keyClicks(rates.SLECURRENCY.at(3), "A|B");
        rates.SLERATE.at(3)->setText("2");
        rates.CURRENCYOKBUTTON();
        return rates.result();
    });
    // The rate and the amount lose their blanks; the name does not.
    EXPECT_EQ(fileBytes(), QByteArray("EURO \x80,1.56,\r\nYEN ,150,12.50\r\nA|B,2,0\r\n"));

    CurrencyList.clear();
    CurrencyNames.clear();
    pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(CurrencyNames, QStringList({"Local", "EURO \u20ac", "YEN", "A|B"}));
}

TEST_F(Currencies, EmptyingCancelAndTheAccessLevel)
{
    // A file of more than five currencies: the first five are shown and kept.
    writeFile("A,1,\r\nB,2,\r\nC,3,\r\nD,4,\r\nE,5,\r\nF,6,\r\n");
    AccessLevel = 2;
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // Below level 3 the command refuses and writes no setting.
    messages.clear();
    pos->CURRENCIES();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    EXPECT_TRUE(station().settings().GETSTRING("POS", "Local Change").isEmpty());

    AccessLevel = 3;
    exchangeRates(*pos, [](POS_CURRENCY &rates) {
        EXPECT_EQ(rates.SLECURRENCY.at(5)->text(), "E");
        rates.CBLOCALCHANGE->setChecked(true);
        rates.CURRENCYCLOSEBUTTON();
        return rates.result();
    });
    // Cancel keeps everything and still writes the unchanged setting.
    EXPECT_EQ(CurrencyList.size(), 6);
    EXPECT_FALSE(LocalChange);
    EXPECT_EQ(station().settings().GETSTRING("POS", "Local Change"), "FALSE");

    exchangeRates(*pos, [](POS_CURRENCY &rates) {
        rates.CURRENCYOKBUTTON();
        return rates.result();
    });
    EXPECT_EQ(fileBytes(), QByteArray("A,1,\r\nB,2,\r\nC,3,\r\nD,4,\r\nE,5,\r\n"));

    messages.clear();
    exchangeRates(*pos, [](POS_CURRENCY &rates) {
        for (QLineEdit *name : rates.SLECURRENCY.mid(1))
            name->clear();
        rates.CURRENCYOKBUTTON();
        return rates.result();
    });
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "NOTICE");
    EXPECT_EQ(messages.last().text, "The list of foreign exchange rates is empty. Sales can only "
                                    "be made in local currency.");
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(CurrencyNames, QStringList{"Local"});
}

} // namespace
