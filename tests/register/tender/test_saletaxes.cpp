// The alternate taxes of one sale, reached through Options and More Options
// on an empty sale: the setups the tax list offers, what OK, Cancel and Use
// Default Tax leave in the sale's taxes, and the refusal once the sale has
// begun.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include "common/text.h"
#include "register/tender/postaxes.h"
#include "sale_dialogs_station.h"
#include "tables/salevalues.h"

namespace
{

class SaleTaxes : public SaleDialogs
{
  protected:
    static void writeTaxList(const QByteArray &bytes)
    {
        QFile file(ProgramFolder + "taxlist.cfg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Change Taxes on the More Options pad, then `step` on the tax dialog.
    void changeTaxes(POS &pos, std::function<int(POSTAXES &)> step)
    {
        pressMoreOptions(pos, &POSMOREMENU::TAXES, [this, step] {
            dialogs.then([step](QDialog *dialog) {
                auto *taxes = qobject_cast<POSTAXES *>(dialog);
                EXPECT_NE(taxes, nullptr);
                return taxes ? step(*taxes) : int(QDialog::Rejected);
            });
        });
    }
    static QStringList captions(const POSTAXES &taxes)
    {
        QStringList texts;
        for (const QRadioButton *button : taxes.taxButtons)
            texts << button->text();
        return texts;
    }
};

TEST_F(SaleTaxes, TheSetupsOfTheListBecomeTheTwelveButtons)
{
    struct Case {
        const char *name;
        QByteArray list;
        QStringList captions; // the first buttons; the rest read "Unused"
    };
    QByteArray thirteen;
    QStringList twelve;
    for (int i = 1; i <= 13; ++i) {
        thirteen += "|LOC" + QByteArray::number(i) + ",GST,5,,";
        if (i <= 12)
            twelve << QString("LOC%1:  GST-5%   ").arg(i);
    }
    QByteArray beyond4000 = "|" + QByteArray(3990, ' ') + "|NEAR,GST,5,,";
    const Case cases[] = {
        {"captions and skipped parts",
         "|ontario,gst,5,pst,8|ab|QUEBEC,GST,5,,|,,,COUNTY,2|NY,SALES,,CITY,4.5",
         {"ONTARIO:  GST-5%   PST-8%", "QUEBEC:  GST-5%   ", "Unused", "NY:  SALES-CITY-4.5%"}},
        {"no more than twelve", thirteen, twelve},
        {"only the first 4000 bytes", beyond4000, {"NEAR:  GST-"}},
        {"an empty list", "", {}},
        {"the editor's code page", "|ZONE \x80,TVA,5,,", {"ZONE \u20ac:  TVA-5%   "}},
    };
    AccessLevel = 4;
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeTaxList(c.list);
        QStringList shown;
        qsizetype rows = -1;
        changeTaxes(*pos, [&](POSTAXES &taxes) {
            shown = captions(taxes);
            rows = taxes.AARRY.size();
            EXPECT_EQ(taxes.windowTitle(), "OUT OF STATE OR PROVINCE TAXES");
            return int(QDialog::Rejected);
        });
        ASSERT_EQ(shown.size(), 12);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(shown.at(i), c.captions.value(i, "Unused")) << i;
        EXPECT_EQ(rows, c.list.startsWith("|ontario") ? 4
                        : c.list == thirteen          ? 12
                        : c.list.isEmpty()            ? 0
                                                      : 1);
    }
}

TEST_F(SaleTaxes, TheChoiceTaxesTheComingSaleAndTheNextSaleTakesTheLocationsTaxesBack)
{
    writeTaxList("|ONTARIO,GST,5,PST,8|,,,HST,13|NOTAX,GST,,,|ALBERTA,GST,5,,");
    AccessLevel = 4;
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const QString localName = SaleTax1Name;
    const double localRate = SaleTax1Rate;
    struct Case {
        int button; // 1-based
        bool tax1On, tax2On;
        const char *tax1Name;
        double tax1Rate;
        const char *tax2Name;
        double tax2Rate;
    };
    const Case cases[] = {
        {1, true, true, "GST", 5, "PST", 8},
        // No tax-1 name: tax 1 off (its name and rate stay), tax 2 on.
        {2, false, true, "", -1, "HST", 13},
        // A name without a rate: neither tax.
        {3, false, false, "", -1, "", -1},
        {4, true, false, "GST", 5, "", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        pos->RESETDEFAULTS();
        ASSERT_EQ(AltTaxChoice, 0);
        const QString name1 = SaleTax1Name, name2 = SaleTax2Name;
        const double rate1 = SaleTax1Rate, rate2 = SaleTax2Rate;
        changeTaxes(*pos, [&](POSTAXES &taxes) {
            for (QRadioButton *button : taxes.taxButtons)
                EXPECT_FALSE(button->isChecked());
            taxes.taxButtons.at(c.button - 1)->setChecked(true);
            taxes.TAXESOKBUTTON();
            return taxes.result();
        });
        EXPECT_EQ(AltTaxChoice, c.button);
        EXPECT_EQ(SaleTax1On, c.tax1On);
        EXPECT_EQ(SaleTax2On, c.tax2On);
        EXPECT_EQ(SaleTax1Name, *c.tax1Name ? QString(c.tax1Name) : name1);
        EXPECT_DOUBLE_EQ(SaleTax1Rate, c.tax1Rate >= 0 ? c.tax1Rate : rate1);
        EXPECT_EQ(SaleTax2Name, *c.tax2Name ? QString(c.tax2Name) : name2);
        EXPECT_DOUBLE_EQ(SaleTax2Rate, c.tax2Rate >= 0 ? c.tax2Rate : rate2);
    }

    // Opening again shows the setup in force; Cancel keeps it.
    changeTaxes(*pos, [](POSTAXES &taxes) {
        EXPECT_TRUE(taxes.taxButtons.at(3)->isChecked());
        taxes.TAXESCANCELBUTTON();
        return taxes.result();
    });
    EXPECT_EQ(AltTaxChoice, 4);
    // The item taxed by tax 1 is taxed at the chosen 5 %.
    scan(*pos, "1001");
    EXPECT_DOUBLE_EQ(NUMERIC(pos->SLETAXES()), 0.50);

    // The next sale has the location's taxes again.
    pos->RESETDEFAULTS();
    EXPECT_EQ(AltTaxChoice, 0);
    EXPECT_EQ(SaleTax1Name, localName);
    EXPECT_DOUBLE_EQ(SaleTax1Rate, localRate);
    EXPECT_TRUE(SaleTax1On && SaleTax2On);
}

TEST_F(SaleTaxes, UseDefaultTaxAndTheRefusals)
{
    AccessLevel = 4;
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // No tax list: said, and nothing changes.
    messages.clear();
    pressMoreOptions(*pos, &POSMOREMENU::TAXES);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "SORRY...");
    EXPECT_EQ(messages.last().text, "NO ALTERNATE TAXES HAVE BEEN SET UP.");
    EXPECT_EQ(pos->focusWidget(), static_cast<QWidget *>(pos->ODCPLUNUM));

    writeTaxList("|ONTARIO,GST,5,PST,8");
    changeTaxes(*pos, [this](POSTAXES &taxes) {
        // A button with no setup behind it: said, and the dialog stays.
        taxes.taxButtons.at(5)->setChecked(true);
        taxes.TAXESOKBUTTON();
        EXPECT_EQ(messages.last().title, "SORRY....");
        EXPECT_EQ(messages.last().text, "NO VALID TAX SETUP WAS SELECTED. MAKE SURE HAVE AT "
                                        "LEAST A NAME AND A RATE FOR TAX 1.");
        EXPECT_EQ(taxes.result(), 0);
        taxes.taxButtons.at(0)->setChecked(true);
        taxes.TAXESOKBUTTON();
        return taxes.result();
    });
    EXPECT_EQ(SaleTax2Name, "PST");
    changeTaxes(*pos, [](POSTAXES &taxes) {
        taxes.DEFAULTBUTTON();
        return taxes.result();
    });
    EXPECT_EQ(messages.last().title, "DEFAULT TAXES");
    EXPECT_EQ(messages.last().text, "SALES TAXES HAVE BEEN RESET TO DEFAULT LOCAL TAXES.");
    EXPECT_EQ(AltTaxChoice, 0);
    EXPECT_EQ(SaleTax1Name, DefaultTax1Name);
    EXPECT_EQ(SaleTax2Name, DefaultTax2Name);
    EXPECT_DOUBLE_EQ(SaleTax2Rate, DefaultTax2Rate);
    EXPECT_TRUE(SaleTax1On && SaleTax2On);

    // Once the sale has a line the taxes stay as they are.
    scan(*pos, "1001");
    messages.clear();
    pressMoreOptions(*pos, &POSMOREMENU::TAXES);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "SORRY...");
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    EXPECT_EQ(messages.last().text,
              "SALES TAXES CAN ONLY BE CHANGED BEFORE STARTING A TRANSACTION.");
}

} // namespace
