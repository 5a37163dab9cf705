/*
 * Runs a modal dialog that leaves its result in two globals, which outlive the window.
 * Construction overwrites both with today, OK replaces them from the two fields, and every
 * cancelling path empties them. All openings share the one pair, so a caller has to read it before
 * the dialog is opened again.
 */
#include "reports/mygetdates.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/clock.h"
#include "common/dates.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"

QDate ReportStartDate;
QDate ReportEndDate;

namespace
{

// A date text shorter than this (outer blanks aside) is refused.
constexpr int kShortestDateText = 8;
// The most a date field takes: a date with a four-digit year, 31/12/2026.
constexpr int kLongestDateText = 10;

// Counts characters only: "1/2/2026" has 8 and passes, "1/2/26" has 6 and is refused.
bool tooShort(const QString &text)
{
    return text.trimmed().size() < kShortestDateText;
}

} // namespace

MYGETDATES::MYGETDATES(QWidget *owner) : QDialog(owner)
{
    setModal(true);
    setObjectName(QStringLiteral("MYGETDATES"));
    controls::buildDialog(QStringLiteral("MYGETDATES"), this, this);
    setWindowTitle(QStringLiteral("START & END DATES"));

    start_ = controls::namedControl<DATESLE>(this, "SLESTARTDATE");
    end_ = controls::namedControl<DATESLE>(this, "SLEENDDATE");
    for (DATESLE *field : {start_, end_})
        field->setMaxLength(kLongestDateText);
    // The note takes the lines its room gives it.
    if (auto *note = findChild<QLabel *>(QStringLiteral("THEFIXEDTEXT3")))
        note->setWordWrap(true);
    // Must follow the field lookups, since it writes through start_ and end_.
    POSTINIT();
}

void MYGETDATES::POSTINIT()
{
    ReportStartDate = service<Clock>().today();
    ReportEndDate = ReportStartDate;
    start_->TEXTVALUE(dateToText(ReportStartDate));
    end_->TEXTVALUE(dateToText(ReportEndDate));
    start_->setFocus(Qt::OtherFocusReason);
}

void MYGETDATES::OKBUTTON()
{
    for (DATESLE *field : {start_, end_}) {
        if (tooShort(field->TEXTVALUE())) {
            field->TEXTVALUE(QStringLiteral(" "));
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Reached only when both fields pass, so a refused OK leaves the globals unchanged.
    ReportStartDate = textToDate(start_->TEXTVALUE());
    ReportEndDate = textToDate(end_->TEXTVALUE());
    accept();
}

void MYGETDATES::CANCELBUTTON()
{
    ReportStartDate = QDate();
    ReportEndDate = QDate();
    // The qualified call is needed: a plain reject() would reach the override below, which calls
    // back here without end.
    QDialog::reject();
}

void MYGETDATES::reject()
{
    CANCELBUTTON();
}

void registerDateRangeWindow()
{
    controls::registerWindow(QStringLiteral("MYGETDATES"), [](QWidget *owner) -> QWidget * {
        auto *dates = new MYGETDATES(owner);
        WINCENTER(dates);
        return dates;
    });
}
