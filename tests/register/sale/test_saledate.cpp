// The sale-date change: the six steppers of the date dialog at month and
// year ends, the days a month does not have (refused, never handed back),
// OK, Cancel and the close box, both date orders, and the register's sale
// date around the dialog.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "common/clock.h"
#include "controls/windows.h"
#include "register/sale/registerwindows.h"
#include "register/sale/saledate.h"
#include "register_station.h"
#include "support/manual_clock.h"

namespace
{

using Step = void (CHANGEDATE::*)();

struct Shown {
    QString month, day, year;
};
Shown shownOn(const CHANGEDATE &dialog)
{
    return {dialog.SLEMONTH->text(), dialog.SLEDAY->text(), dialog.SLEYEAR->text()};
}

class SaleDate : public RegisterStation
{
  protected:
    SaleDate()
    {
        registerRegisterWindows();
        DayFirstDates = false;
    }
    ManualClock clock_{QDateTime(QDate(2017, 5, 20), QTime(10, 0))};
    ScopedService<Clock> useClock_{clock_};
};

TEST(SaleDateMonths, MonthNamesGiveTheirNumbers)
{
    const std::pair<const char *, const char *> cases[] = {
        {"JANUARY", "01"},  {"FEBRUARY", "02"}, {"SEPTEMBER", "09"}, {"DECEMBER", "12"},
        {"December", "01"}, {"MAY ", "01"},     {"", "01"},
    };
    for (const auto &[name, number] : cases)
        EXPECT_EQ(GETCMONTHNO(name), number) << name;
}

TEST_F(SaleDate, TheSteppersWorkEachPartOnItsOwn)
{
    struct Case {
        QDate start;
        std::vector<Step> steps;
        Shown shown;
        QDate choice; // null: the display is no date
    };
    const Case cases[] = {
        {{2017, 3, 15}, {}, {"MARCH", "15", "2017"}, {2017, 3, 15}},
        {{2017, 6, 1}, {&CHANGEDATE::PBDAYBACK}, {"JUNE", "30", "2017"}, {2017, 6, 30}},
        {{2017, 4, 30}, {&CHANGEDATE::PBDAYFORWARD}, {"APRIL", "1", "2017"}, {2017, 4, 1}},
        {{2017, 1, 31}, {&CHANGEDATE::PBDAYFORWARD}, {"JANUARY", "1", "2017"}, {2017, 1, 1}},
        {{2017, 3, 1}, {&CHANGEDATE::PBDAYBACK}, {"MARCH", "31", "2017"}, {2017, 3, 31}},
        {{2018, 1, 1}, {&CHANGEDATE::PBDAYBACK}, {"JANUARY", "31", "2018"}, {2018, 1, 31}},
        // Month ends keep the year; the year steps on its own.
        {{2017, 12, 10}, {&CHANGEDATE::PBMONTHFORWARD}, {"JANUARY", "10", "2017"}, {2017, 1, 10}},
        {{2017, 12, 10},
         {&CHANGEDATE::PBMONTHFORWARD, &CHANGEDATE::PBYEARFORWARD},
         {"JANUARY", "10", "2018"},
         {2018, 1, 10}},
        {{2017, 1, 5}, {&CHANGEDATE::PBMONTHBACK}, {"DECEMBER", "5", "2017"}, {2017, 12, 5}},
        {{2017, 12, 31}, {&CHANGEDATE::PBYEARFORWARD}, {"DECEMBER", "31", "2018"}, {2018, 12, 31}},
        {{2017, 1, 1}, {&CHANGEDATE::PBYEARBACK}, {"JANUARY", "1", "2016"}, {2016, 1, 1}},
        // Days the month does not have.
        {{2017, 3, 31}, {&CHANGEDATE::PBMONTHFORWARD}, {"APRIL", "31", "2017"}, {}},
        {{2017, 1, 30}, {&CHANGEDATE::PBMONTHFORWARD}, {"FEBRUARY", "30", "2017"}, {}},
        {{2017, 2, 28}, {&CHANGEDATE::PBDAYFORWARD}, {"FEBRUARY", "29", "2017"}, {}},
        {{2016, 2, 29}, {&CHANGEDATE::PBYEARFORWARD}, {"FEBRUARY", "29", "2017"}, {}},
        {{2016, 2, 28}, {&CHANGEDATE::PBDAYFORWARD}, {"FEBRUARY", "29", "2016"}, {2016, 2, 29}},
        // Stepping on from a day the month lacks comes back to a date.
        {{2017, 3, 31},
         {&CHANGEDATE::PBMONTHFORWARD, &CHANGEDATE::PBDAYFORWARD},
         {"APRIL", "1", "2017"},
         {2017, 4, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.toString("yyyy-MM-dd").toStdString() + " +" +
                     std::to_string(c.steps.size()));
        CHANGEDATE dialog(nullptr, c.start);
        for (Step step : c.steps)
            (dialog.*step)();
        const Shown shown = shownOn(dialog);
        EXPECT_EQ(shown.month, c.shown.month);
        EXPECT_EQ(shown.day, c.shown.day);
        EXPECT_EQ(shown.year, c.shown.year);
        EXPECT_EQ(SaleDateChoice, c.choice);
    }
}

TEST_F(SaleDate, BothDateOrdersFormTheSameDate)
{
    for (bool dayFirst : {false, true}) {
        DayFirstDates = dayFirst;
        CHANGEDATE dialog(nullptr, QDate(2017, 12, 5));
        EXPECT_EQ(SaleDateChoice, QDate(2017, 12, 5)) << dayFirst;
        dialog.PBMONTHBACK();
        EXPECT_EQ(SaleDateChoice, QDate(2017, 11, 5)) << dayFirst;
    }
}

TEST_F(SaleDate, TheRegistersSaleDateFollowsTheDialogUntilTheNextSale)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->DPLDATE, QDate(2017, 5, 20));

    // OK without a step keeps the date; a stepped date becomes the sale's.
    dialogs.then([](QDialog *d) {
        auto *dialog = qobject_cast<CHANGEDATE *>(d);
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "CHANGE SALE DATE");
        // A title bar with its system menu and close box, no other box.
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(dialog->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        dialog->OKBUTTON();
        return dialog->result();
    });
    pos->DATEBUTTON();
    EXPECT_EQ(pos->DPLDATE, QDate(2017, 5, 20));
    dialogs.then([](QDialog *d) {
        auto *dialog = static_cast<CHANGEDATE *>(d);
        dialog->PBDAYBACK();
        dialog->PBMONTHBACK();
        dialog->OKBUTTON();
        return dialog->result();
    });
    pos->DATEBUTTON();
    EXPECT_EQ(pos->DPLDATE, QDate(2017, 4, 19));

    // 31 April: OK is refused and the dialog stays; a day back gives 30 April.
    dialogs.then([this](QDialog *d) {
        auto *dialog = static_cast<CHANGEDATE *>(d);
        dialog->PBMONTHBACK();
        for (int i = 0; i < 12; ++i)
            dialog->PBDAYFORWARD();
        dialog->PBMONTHFORWARD();
        EXPECT_EQ(dialog->SLEMONTH->text(), "APRIL");
        EXPECT_EQ(dialog->SLEDAY->text(), "31");
        dialog->OKBUTTON();
        EXPECT_EQ(dialog->result(), 0) << "the dialog is still open";
        EXPECT_EQ(messages.last().title, "INVALID DATE");
        EXPECT_EQ(messages.last().text,
                  "THERE IS NO APRIL 31 IN 2017. PLEASE CHOOSE ANOTHER DATE.");
        EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
        dialog->PBDAYBACK();
        dialog->OKBUTTON();
        return dialog->result();
    });
    pos->DATEBUTTON();
    EXPECT_EQ(pos->DPLDATE, QDate(2017, 4, 30));

    // Closed by its close box on 31 April: the sale keeps the date it had.
    dialogs.then([](QDialog *d) {
        auto *dialog = static_cast<CHANGEDATE *>(d);
        dialog->PBMONTHBACK();
        dialog->PBDAYFORWARD();
        dialog->PBMONTHFORWARD();
        EXPECT_EQ(dialog->SLEMONTH->text(), "APRIL");
        EXPECT_EQ(dialog->SLEDAY->text(), "31");
        EXPECT_FALSE(SaleDateChoice.isValid()) << "the display shows no date";
        dialog->reject();
        return dialog->result();
    });
    pos->DATEBUTTON();
    EXPECT_EQ(pos->DPLDATE, QDate(2017, 4, 30));

    // Closed by its close box on a date: that date.
    dialogs.then([](QDialog *d) {
        auto *dialog = static_cast<CHANGEDATE *>(d);
        dialog->PBYEARBACK();
        dialog->reject();
        return dialog->result();
    });
    pos->DATEBUTTON();
    EXPECT_EQ(pos->DPLDATE, QDate(2016, 4, 30));

    // Cancel gives today, even after an earlier change.
    dialogs.then([](QDialog *d) {
        auto *dialog = static_cast<CHANGEDATE *>(d);
        dialog->PBYEARBACK();
        dialog->CANCELBUTTON();
        return dialog->result();
    });
    pos->DATEBUTTON();
    EXPECT_EQ(pos->DPLDATE, QDate(2017, 5, 20));

    // A changed date lasts for the sale on screen only.
    dialogs.then([](QDialog *d) {
        auto *dialog = static_cast<CHANGEDATE *>(d);
        dialog->PBYEARBACK();
        dialog->OKBUTTON();
        return dialog->result();
    });
    pos->DATEBUTTON();
    EXPECT_EQ(pos->DPLDATE, QDate(2016, 5, 20));
    clock_.advance(24 * 3600);
    pos->RESETDEFAULTS();
    EXPECT_EQ(pos->DPLDATE, QDate(2017, 5, 21));
}

} // namespace
