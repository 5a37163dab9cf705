/*
 * Asks for the period and the subtotals of a sales report and leaves the answer in ReportMonth and
 * DialogNumber. The constructor finds the controls, wires their clicks to BUTTONCLICK and lets
 * INIT set the starting state. BUTTONCLICK keeps the controls consistent with each other, and the
 * two closing slots alone write the program-wide values.
 */
#include "reports/getmonth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "common/clock.h"
#include "common/globals.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"

GETMONTH::GETMONTH(QWidget *owner) : QDialog(owner)
{
    setModal(true);
    setObjectName(QStringLiteral("GETMONTH"));
    controls::buildDialog(QStringLiteral("_GETMONTH"), this, this);
    setWindowTitle(QStringLiteral("SALES REPORTS"));
    monthly_ = findChild<QRadioButton *>(QStringLiteral("MONTLYBUTTON"));
    ytd_ = findChild<QRadioButton *>(QStringLiteral("YTDBUTTON"));
    month_ = findChild<QComboBox *>(QStringLiteral("MONTHCOMBOBOX"));
    dept_ = findChild<QCheckBox *>(QStringLiteral("DEPTCHECKBOX"));
    supplier_ = findChild<QCheckBox *>(QStringLiteral("SUPPLIERCHECKBOX"));
    none_ = findChild<QCheckBox *>(QStringLiteral("NONECHECKBOX"));
    // The list must be filled before INIT, which then writes the current month into the box.
    month_->addItems(MonthNames);
    for (QRadioButton *button : {monthly_, ytd_})
        connect(button, &QRadioButton::clicked, this, [this, button] { BUTTONCLICK(button); });
    for (QCheckBox *box : {dept_, supplier_, none_})
        connect(box, &QCheckBox::clicked, this, [this, box] { BUTTONCLICK(box); });
    INIT();
}

void GETMONTH::INIT()
{
    const int today = service<Clock>().today().month();
    // Months count from 1 and the list from 0, so March (3) is entry 2.
    if (today >= 1 && today <= MonthNames.size())
        month_->setEditText(MonthNames.at(today - 1));
    monthly_->setChecked(true);
    ytd_->setChecked(false);
    month_->setEnabled(true);
    supplier_->setChecked(false);
    none_->setChecked(true);
    dept_->setChecked(false);
    WINCENTER(this);
}

void GETMONTH::BUTTONCLICK(QWidget *control)
{
    if (control == ytd_) {
        monthly_->setChecked(false);
        month_->setEnabled(false);
    } else if (control == monthly_) {
        month_->setEnabled(true);
        ytd_->setChecked(false);
    } else if (control == dept_ || control == supplier_ || control == none_) {
        // Setting all three boxes also re-checks a box that the click itself has just cleared, so
        // one choice remains.
        for (QCheckBox *box : {dept_, supplier_, none_})
            box->setChecked(box == control);
    }
}

void GETMONTH::OKBUTTON()
{
    QString text = month_->currentText();
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (ytd_->isChecked()) {
        ReportMonth = 0;
    } else {
        // December is not searched for: it is the value left when none of the first eleven names
        // matches.
        ReportMonth = 12;
        for (int m = 1; m <= 11 && m <= MonthNames.size(); ++m) {
            if (text == MonthNames.at(m - 1)) {
                ReportMonth = m;
                break;
            }
        }
    }
    // Supplier is tested before department; with neither checked the result is 0.
    DialogNumber = supplier_->isChecked() ? 2 : dept_->isChecked() ? 1 : 0;
    accept();
}

void GETMONTH::RCANCELBUTTON()
{
    ReportMonth = -1;
    reject();
}
