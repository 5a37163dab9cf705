#pragma once
// Queues the answer to the date range dialog: `from` and `to` typed in and
// OK, or Cancel where `from` is null.
#include "common/dates.h"
#include "controls/datesle.h"
#include "reports/mygetdates.h"
#include "support/scripted_dialogs.h"

#include <QDate>
#include <QDialog>

#include "support/named_child.h"
#include <gtest/gtest.h>

inline void answerDates(ScriptedDialogs &dialogs, const QDate &from, const QDate &to)
{
    dialogs.then([from, to](QDialog *d) {
        auto *dates = qobject_cast<MYGETDATES *>(d);
        EXPECT_NE(dates, nullptr);
        if (!dates || from.isNull()) {
            if (dates)
                dates->CANCELBUTTON();
            return int(QDialog::Rejected);
        }
        testsupport::namedChild<DATESLE>(dates, "SLESTARTDATE")->setText(dateToText(from));
        testsupport::namedChild<DATESLE>(dates, "SLEENDDATE")->setText(dateToText(to));
        dates->OKBUTTON();
        return int(QDialog::Accepted);
    });
}
