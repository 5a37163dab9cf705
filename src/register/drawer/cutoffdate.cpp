#include "register/drawer/cutoffdate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <any>

#include "common/clock.h"
#include "common/dates.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "reports/mygetdates.h"

namespace
{

// A date text shorter than this (outer blanks aside) is refused.
constexpr int kShortestDateText = 8;

} // namespace

CUTOFFDATE::CUTOFFDATE(QWidget *owner, bool deleteBefore)
    : QDialog(owner), deleteBefore_(deleteBefore)
{
    setModal(true);
    setObjectName(QStringLiteral("CUTOFFDATE"));
    controls::buildDialog(QStringLiteral("CUTOFFDATE"), this, this);
    setWindowTitle(QStringLiteral("CUTOFF DATE"));
    ODCTHEFIXEDTEXT1 = controls::namedControl<QLabel>(this, "THEFIXEDTEXT1");
    ODCTHEFIXEDTEXT3 = controls::namedControl<QLabel>(this, "THEFIXEDTEXT3");

    ODCSLESTARTDATE = controls::namedControl<DATESLE>(this, "SLESTARTDATE");
    if (ODCTHEFIXEDTEXT3)
        ODCTHEFIXEDTEXT3->setWordWrap(true);
    POSTINIT();
}

void CUTOFFDATE::POSTINIT()
{
    if (ODCTHEFIXEDTEXT1)
        ODCTHEFIXEDTEXT1->setText(deleteBefore_ ? QStringLiteral("Delete Before")
                                                : QStringLiteral("On Or Before"));
    ReportStartDate = service<Clock>().today();
    ODCSLESTARTDATE->TEXTVALUE(dateToText(ReportStartDate));
    ODCSLESTARTDATE->setFocus(Qt::OtherFocusReason);
}

void CUTOFFDATE::OKBUTTON()
{
    const QString text = ODCSLESTARTDATE->TEXTVALUE().trimmed();
    if (text.size() < kShortestDateText) {
        ODCSLESTARTDATE->TEXTVALUE(QStringLiteral(" "));
        ODCSLESTARTDATE->setFocus(Qt::OtherFocusReason);
        return;
    }
    ReportStartDate = textToDate(text);
    accept();
}

void CUTOFFDATE::CANCELBUTTON()
{
    ReportStartDate = QDate();
    QDialog::reject();
}

// Closing the window (its close box, Escape) answers as Cancel does: left
// at today's date, the quote deletion would purge every quote up to today
// without a question.
void CUTOFFDATE::reject()
{
    CANCELBUTTON();
}

void registerCutoffDate()
{
    // Opened without arguments (the quote deletion) or with CutoffDateArgs
    // (the sales log's deletion of old entries); centred on its owner.
    controls::registerWindow(
        QStringLiteral("CUTOFFDATE"), [](QWidget *owner, const std::any &arguments) -> QWidget * {
            bool deleteBefore = false;
            if (const auto *args = std::any_cast<CutoffDateArgs>(&arguments)) {
                deleteBefore = args->deleteBefore;
            } else if (arguments.has_value()) {
                controls::windows_detail::wrongArguments(QStringLiteral("CUTOFFDATE"));
                return nullptr;
            }
            auto *dialog = new CUTOFFDATE(owner, deleteBefore);
            WINCENTER(dialog);
            return dialog;
        });
}
