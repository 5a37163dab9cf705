// The sales reports' month dialog: the period and subtotal choice it leaves
// for each way of answering it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "common/clock.h"
#include "common/globals.h"
#include "reports/getmonth.h"
#include "support/manual_clock.h"

namespace
{

// Drives GETMONTH without showing it: a test builds the dialog, clicks its controls or sets the
// month text, then calls the closing handler directly. The outcome is read from two globals,
// ReportMonth and DialogNumber. A manual clock standing at 9 March 2026 decides the month the
// dialog opens on, so it has to be in use before a GETMONTH is built. The globals are reset before
// and after a test so that no answer leaks into the next one.
class GetMonthTest : public ::testing::Test
{
  protected:
    void SetUp() override { resetProgramValues(); }
    void TearDown() override { resetProgramValues(); }
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0, 0))};
    ScopedService<Clock> clockInUse{clock};
};

TEST_F(GetMonthTest, OpensOnTodaysMonthMonthlyWithoutSubtotals)
{
    GETMONTH dialog;
    EXPECT_EQ(dialog.windowTitle(), "SALES REPORTS");
    EXPECT_EQ(dialog.MONTHCOMBOBOX()->currentText(), "March");
    EXPECT_EQ(dialog.MONTHCOMBOBOX()->count(), 12);
    EXPECT_TRUE(dialog.MONTLYBUTTON()->isChecked());
    EXPECT_FALSE(dialog.YTDBUTTON()->isChecked());
    EXPECT_TRUE(dialog.NONECHECKBOX()->isChecked());
    EXPECT_FALSE(dialog.DEPTCHECKBOX()->isChecked());
    EXPECT_FALSE(dialog.SUPPLIERCHECKBOX()->isChecked());
}

TEST_F(GetMonthTest, AnswersForEachWayOfChoosing)
{
    // The month is found by its full name, case included, after trailing blanks are dropped, so
    // "May  " gives 5. Text that matches no name falls through to 12, as "Mar" and "march" do. The
    // number is 0 for no subtotals, 1 for department and 2 for supplier.
    const struct {
        const char *name;
        const char *text; // nullptr: as the dialog opens
        QList<const char *> clicks;
        int end; // 0 OK, 1 Cancel, 2 close box
        int month;
        double number;
    } cases[] = {
        {"OK at once", nullptr, {}, 0, 3, 0},
        {"year to date ignores the month", "March", {"YTDBUTTON"}, 0, 0, 0},
        {"year to date, then monthly", "July", {"YTDBUTTON", "MONTLYBUTTON"}, 0, 7, 0},
        {"November", "November", {"DEPTCHECKBOX"}, 0, 11, 1},
        {"December is the rest", "December", {"SUPPLIERCHECKBOX"}, 0, 12, 2},
        {"abbreviation", "Mar", {}, 0, 12, 0},
        {"small letters", "march", {}, 0, 12, 0},
        {"empty", "", {}, 0, 12, 0},
        {"trailing blanks", "May  ", {}, 0, 5, 0},
        {"department box clicked twice", nullptr, {"DEPTCHECKBOX", "DEPTCHECKBOX"}, 0, 3, 1},
        {"supplier then none", nullptr, {"SUPPLIERCHECKBOX", "NONECHECKBOX"}, 0, 3, 0},
        {"cancel", "May", {"SUPPLIERCHECKBOX"}, 1, -1, 7},
        {"close box", "May", {"DEPTCHECKBOX"}, 2, 0, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReportMonth = 0;
        // 7 is none of the dialog's own choices (0, 1, 2), so finding it afterwards shows that
        // Cancel and the close box left the number alone.
        DialogNumber = 7;
        GETMONTH dialog;
        if (c.text)
            dialog.MONTHCOMBOBOX()->setEditText(QString::fromLatin1(c.text));
        for (const char *name : c.clicks) {
            if (auto *radio = dialog.findChild<QRadioButton *>(QLatin1String(name)))
                radio->click();
            else
                dialog.findChild<QCheckBox *>(QLatin1String(name))->click();
        }
        if (c.end == 0)
            dialog.OKBUTTON();
        else if (c.end == 1)
            dialog.RCANCELBUTTON();
        else
            dialog.reject();
        EXPECT_EQ(ReportMonth, c.month);
        EXPECT_EQ(DialogNumber, c.end == 0 ? c.number : 7.0);
    }
}

TEST_F(GetMonthTest, SubtotalBoxesActAsOneChoice)
{
    GETMONTH dialog;
    dialog.DEPTCHECKBOX()->click();
    // A plain check box would clear on the second click; this one stays checked, so one of the
    // three remains chosen.
    dialog.DEPTCHECKBOX()->click();
    EXPECT_TRUE(dialog.DEPTCHECKBOX()->isChecked());
    EXPECT_FALSE(dialog.SUPPLIERCHECKBOX()->isChecked());
    EXPECT_FALSE(dialog.NONECHECKBOX()->isChecked());
    dialog.YTDBUTTON()->click();
    EXPECT_FALSE(dialog.MONTHCOMBOBOX()->isEnabled());
    EXPECT_FALSE(dialog.MONTLYBUTTON()->isChecked());
    dialog.MONTLYBUTTON()->click();
    EXPECT_TRUE(dialog.MONTHCOMBOBOX()->isEnabled());
    EXPECT_FALSE(dialog.YTDBUTTON()->isChecked());
}

} // namespace
