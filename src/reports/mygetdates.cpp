#include "reports/mygetdates.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/clock.h"
#include "common/dates.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"

QDate ReportStartDate;
QDate ReportEndDate;

namespace
{

// A date text shorter than this (outer blanks aside) is refused.
constexpr int kShortestDateText = 8;
constexpr int kDateFieldLength = 10;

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

    start_ = placeDateField(QStringLiteral("SLESTARTDATE"));
    end_ = placeDateField(QStringLiteral("SLEENDDATE"));
    // The note takes the lines its room gives it.
    if (auto *note = findChild<QLabel *>(QStringLiteral("THEFIXEDTEXT3")))
        note->setWordWrap(true);
    // The date fields come first in the tab order, then OK and Cancel.
    QWidget *previous = end_;
    setTabOrder(start_, end_);
    for (const char *name : {"OKBUTTON", "CANCELBUTTON"}) {
        if (auto *button = findChild<QPushButton *>(QLatin1String(name))) {
            setTabOrder(previous, button);
            previous = button;
        }
    }
    POSTINIT();
}

// The date field with its calendar button in the place of the resource's
// edit of that name.
DATESLE *MYGETDATES::placeDateField(const QString &name)
{
    // Made where the edit stands, so that its calendar button takes the
    // field's right end rather than a corner of the dialog.
    auto *placed = findChild<QLineEdit *>(name);
    const QRect area = placed ? placed->geometry() : QRect();
    auto *field = new DATESLE(this, -1, area.topLeft(), area.size());
    if (placed) {
        field->setFont(placed->font());
        field->setStatusTip(placed->statusTip());
        delete placed;
    }
    field->setObjectName(name);
    field->setMaxLength(kDateFieldLength);
    return field;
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
    ReportStartDate = textToDate(start_->TEXTVALUE());
    ReportEndDate = textToDate(end_->TEXTVALUE());
    accept();
}

void MYGETDATES::CANCELBUTTON()
{
    ReportStartDate = QDate();
    ReportEndDate = QDate();
    QDialog::reject();
}

void MYGETDATES::reject()
{
    CANCELBUTTON();
}
