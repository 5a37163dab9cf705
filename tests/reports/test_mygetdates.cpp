// The report date-range dialog: today in both dates while it is open, the
// entered range after OK, short texts refused by blanking the field, and an
// empty range after Cancel or the close box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "common/clock.h"
#include "common/globals.h"
#include "common/modal.h"
#include "controls/bitmapbuttons.h"
#include "controls/datesle.h"
#include "reports/mygetdates.h"
#include "support/manual_clock.h"
#include "support/scripted_dialogs.h"

namespace
{

// Day and month differ but are both at most 12, so 05/10/2017 and 10/05/2017 are each valid dates
// and the field's text shows which order is in use.
const QDate kToday(2017, 5, 10);

// Holds the clock at 9:00 on kToday, so "today" cannot change during a run, and resets the
// program's globals before and after each test because the dialog reports its range through them.
class MyGetDatesTest : public ::testing::Test
{
  protected:
    ManualClock clock{QDateTime(kToday, QTime(9, 0))};
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        resetProgramValues();
        installService<Clock>(&clock);
        // Neither date is today or empty, so a test that later finds one of those values knows the
        // dialog wrote it.
        ReportStartDate = QDate(2000, 1, 1);
        ReportEndDate = QDate(2000, 1, 2);
    }
    void TearDown() override
    {
        // The service was installed by address, so it is taken out here, before the fixture and
        // its clock are destroyed.
        installService<Clock>(nullptr);
        resetProgramValues();
        ReportStartDate = QDate();
        ReportEndDate = QDate();
    }
};

struct OkCase {
    const char *label;
    bool dayFirst;
    const char *startText; // nullptr: the field is left as it opened
    const char *endText;
    // A null QDate is expected where the text is long enough to pass but names no date, as with
    // 13/45/2017; the other field's date is still taken.
    QDate start;
    QDate end;
};

TEST_F(MyGetDatesTest, OkHandsBackTheEnteredRange)
{
    const OkCase cases[] = {
        {"untouched fields give today to today", false, nullptr, nullptr, kToday, kToday},
        {"month first", false, "04/01/2017", "04/30/2017", QDate(2017, 4, 1), QDate(2017, 4, 30)},
        {"day first", true, "01/04/2017", "30/04/2017", QDate(2017, 4, 1), QDate(2017, 4, 30)},
        {"single-digit parts of 8 characters", false, "4/1/2017", " 4/9/2017 ", QDate(2017, 4, 1),
         QDate(2017, 4, 9)},
        {"a reversed range is the caller's to refuse", false, "05/31/2017", "05/01/2017",
         QDate(2017, 5, 31), QDate(2017, 5, 1)},
        {"a long text that is no date gives the empty date", false, "13/45/2017", "05/01/2017",
         QDate(), QDate(2017, 5, 1)},
    };
    for (const OkCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Set before the dialog is built, because the constructor already fills the fields in this
        // format.
        DayFirstDates = c.dayFirst;
        // A new dialog for each case puts both globals back to today, so the range left by the
        // previous case does not carry over.
        MYGETDATES dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("START & END DATES"));
        // While it is open both dates are today, shown in the date format.
        EXPECT_EQ(ReportStartDate, kToday);
        EXPECT_EQ(ReportEndDate, kToday);
        EXPECT_EQ(dialog.SLESTARTDATE()->TEXTVALUE(),
                  c.dayFirst ? QStringLiteral("10/05/2017") : QStringLiteral("05/10/2017"));
        // The step is queued before runModal, which does not return until the dialog is finished;
        // it does the typing and clicking in between.
        dialogs.then([&](QDialog *d) {
            auto *dates = static_cast<MYGETDATES *>(d);
            if (c.startText)
                dates->SLESTARTDATE()->TEXTVALUE(QString::fromLatin1(c.startText));
            if (c.endText)
                dates->SLEENDDATE()->TEXTVALUE(QString::fromLatin1(c.endText));
            // The OK button runs the operation of its name.
            d->findChild<QPushButton *>(QStringLiteral("OKBUTTON"))->click();
            return d->result();
        });
        EXPECT_EQ(runModal(&dialog), QDialog::Accepted);
        EXPECT_EQ(ReportStartDate, c.start);
        EXPECT_EQ(ReportEndDate, c.end);
    }
}

struct ShortCase {
    const char *label;
    // Length is judged without blanks: ten blanks are refused just as the six characters of 1/1/20
    // are, while 4/1/2017 with its eight passes.
    const char *startText;
    const char *endText;
    const char *startAfter; // the fields' texts after the refused OK
    const char *endAfter;
};

TEST_F(MyGetDatesTest, ShortTextIsBlankedAndTheDialogStaysOpen)
{
    const ShortCase cases[] = {
        // The end field is not looked at until the start field passes.
        {"short start", "1/1/20", "1/1/20", " ", "1/1/20"},
        {"blank start", "          ", "05/01/2017", " ", "05/01/2017"},
        {"short end", "05/01/2017", "5/1/17", "05/01/2017", " "},
    };
    for (const ShortCase &c : cases) {
        SCOPED_TRACE(c.label);
        MYGETDATES dialog;
        dialogs.then([&](QDialog *d) {
            auto *dates = static_cast<MYGETDATES *>(d);
            dates->SLESTARTDATE()->TEXTVALUE(QString::fromLatin1(c.startText));
            dates->SLEENDDATE()->TEXTVALUE(QString::fromLatin1(c.endText));
            // Called directly so that the same step can look at the refused dialog and then carry
            // on with it.
            dates->OKBUTTON();
            // A QDialog's result stays 0 until it is finished with another code, so 0 here means
            // OK did not accept.
            EXPECT_EQ(d->result(), 0) << "the dialog closed";
            EXPECT_EQ(dates->SLESTARTDATE()->TEXTVALUE(), QString::fromLatin1(c.startAfter));
            EXPECT_EQ(dates->SLEENDDATE()->TEXTVALUE(), QString::fromLatin1(c.endAfter));
            // Neither date is stored until both texts pass: in the "short end" case the start
            // 05/01/2017 is good, yet ReportStartDate is still today.
            EXPECT_EQ(ReportStartDate, kToday);
            EXPECT_EQ(ReportEndDate, kToday);
            // Corrected, the same OK closes it.
            dates->SLESTARTDATE()->TEXTVALUE(QStringLiteral("05/01/2017"));
            dates->SLEENDDATE()->TEXTVALUE(QStringLiteral("05/09/2017"));
            dates->OKBUTTON();
            return d->result();
        });
        EXPECT_EQ(runModal(&dialog), QDialog::Accepted);
        EXPECT_EQ(ReportStartDate, QDate(2017, 5, 1));
        EXPECT_EQ(ReportEndDate, QDate(2017, 5, 9));
    }
}

TEST_F(MyGetDatesTest, CancelAndTheCloseBoxLeaveBothDatesEmpty)
{
    const std::pair<const char *, std::function<void(MYGETDATES *)>> ways[] = {
        {"Cancel button",
         [](MYGETDATES *d) { d->findChild<QPushButton *>("CANCELBUTTON")->click(); }},
        {"close box or Escape", [](MYGETDATES *d) { d->reject(); }},
    };
    // The step below captures the structured binding `close`, which a lambda may do only from
    // C++20 on.
    for (const auto &[label, close] : ways) {
        SCOPED_TRACE(label);
        MYGETDATES dialog;
        dialogs.then([&](QDialog *d) {
            auto *dates = static_cast<MYGETDATES *>(d);
            // A valid range is typed first, so the empty dates at the end show that closing
            // discards an entry and does not merely leave blank fields unread.
            dates->SLESTARTDATE()->TEXTVALUE(QStringLiteral("05/01/2017"));
            dates->SLEENDDATE()->TEXTVALUE(QStringLiteral("05/09/2017"));
            close(dates);
            return d->result();
        });
        EXPECT_EQ(runModal(&dialog), QDialog::Rejected);
        // Null, not today: the value set when the dialog opened must be cleared too, so a caller
        // can tell a cancelled dialog from a one-day range.
        EXPECT_TRUE(ReportStartDate.isNull());
        EXPECT_TRUE(ReportEndDate.isNull());
    }
}

} // namespace

namespace
{

// Each date field has its calendar button at its own right end, clear of the
// labels, and the format note takes the lines it needs within its room.
TEST_F(MyGetDatesTest, NothingOverlapsOrIsCut)
{
    MYGETDATES dates(nullptr);
    dates.show();
    // geometry() is relative to the parent widget, so these rectangles compare with the buttons'
    // only while labels, fields and buttons share one parent.
    QList<QRect> labels;
    for (const char *name : {"THEFIXEDTEXT1", "THEFIXEDTEXT2", "THEFIXEDTEXT3"})
        labels << dates.findChild<QLabel *>(name)->geometry();
    for (const char *name : {"SLESTARTDATE", "SLEENDDATE"}) {
        SCOPED_TRACE(name);
        auto *field = dates.findChild<DATESLE *>(name);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(field->PB(), nullptr);
        const QRect button = field->PB()->geometry();
        // QRect::right() is left + width - 1, hence the + 1: a field at 100 that is 80 wide has
        // right() 179, and its button starts at 180.
        EXPECT_EQ(button.left(), field->geometry().right() + 1);
        // One pixel is allowed because center() rounds to whole pixels when a height is even.
        EXPECT_LE(qAbs(button.center().y() - field->geometry().center().y()), 1);
        for (const QRect &label : labels)
            EXPECT_FALSE(button.intersects(label));
    }
    auto *note = dates.findChild<QLabel *>("THEFIXEDTEXT3");
    EXPECT_TRUE(note->wordWrap());
    // The height the wrapped text needs at the label's present width; if it were more than the
    // label has, the last line would be cut.
    EXPECT_LE(note->heightForWidth(note->width()), note->height());
}

} // namespace
