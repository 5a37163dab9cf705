// The cut-off date dialog opened by name: its label for each opener, the
// date it hands back in ReportStartDate for OK, a short text, a text that is
// no date, Cancel and the close box; and the register's deletion of old
// price quotes through it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/datesle.h"
#include "controls/windows.h"
#include "register/drawer/cutoffdate.h"
#include "reports/mygetdates.h"
#include "save_station.h"
#include "tables/locks.h"

namespace
{

class CutoffDate : public SaveStation
{
  protected:
    CutoffDate() { registerCutoffDate(); }
    ~CutoffDate() override { controls::registerWindow("CUTOFFDATE", controls::WindowFactory()); }

    static QString label(QDialog *d)
    {
        auto *text = d->findChild<QLabel *>(QStringLiteral("THEFIXEDTEXT1"));
        return text ? text->text() : QString();
    }
};

const QDate kToday(2017, 5, 10);

TEST_F(CutoffDate, OpensOnTodayLabelledForItsOpenerAndHandsBackTheDate)
{
    struct Case {
        const char *label;
        const char *typed; // nullptr: the field as it opened
        QDate date;        // ReportStartDate afterwards
    };
    const Case cases[] = {
        {"untouched", nullptr, kToday},
        {"typed", "03/05/2017", QDate(2017, 3, 5)},
        {"ten characters, no date", "13/31/2017", QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ReportStartDate = QDate();
        dialogs.then([&](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), "CUTOFF DATE");
            EXPECT_EQ(label(d), "On Or Before");
            EXPECT_EQ(ReportStartDate, kToday);
            auto *dialog = qobject_cast<CUTOFFDATE *>(d);
            EXPECT_EQ(dialog->ODCSLESTARTDATE->TEXTVALUE(), "05/10/2017");
            if (c.typed)
                dialog->ODCSLESTARTDATE->TEXTVALUE(QString::fromLatin1(c.typed));
            d->findChild<QPushButton *>(QStringLiteral("OKBUTTON"))->click();
            return d->result();
        });
        const controls::Opened opened = controls::openWindow("CUTOFFDATE", &owner_);
        EXPECT_TRUE(opened.registered);
        EXPECT_EQ(opened.result, QDialog::Accepted);
        EXPECT_EQ(ReportStartDate, c.date);
    }

    // Opened by the sales log's deletion of old entries.
    dialogs.then([](QDialog *d) {
        EXPECT_EQ(label(d), "Delete Before");
        static_cast<CUTOFFDATE *>(d)->OKBUTTON();
        return d->result();
    });
    controls::openWindow("CUTOFFDATE", &owner_, CutoffDateArgs{true});
    EXPECT_EQ(ReportStartDate, kToday);
}

TEST_F(CutoffDate, AShortTextIsBlankedAndCancelOrClosingGivesNoDate)
{
    dialogs.then([](QDialog *d) {
        auto *dialog = static_cast<CUTOFFDATE *>(d);
        for (const char *typed : {"", "1/1/16"}) {
            dialog->ODCSLESTARTDATE->TEXTVALUE(QString::fromLatin1(typed));
            dialog->OKBUTTON();
            EXPECT_EQ(d->result(), 0) << typed << ": the dialog closed";
            EXPECT_EQ(dialog->ODCSLESTARTDATE->TEXTVALUE(), " ");
            EXPECT_EQ(ReportStartDate, kToday);
        }
        dialog->ODCSLESTARTDATE->TEXTVALUE(QStringLiteral("04/01/2017"));
        dialog->CANCELBUTTON();
        return d->result();
    });
    EXPECT_EQ(controls::openWindow("CUTOFFDATE", &owner_).result, QDialog::Rejected);
    EXPECT_FALSE(ReportStartDate.isValid());

    // Escape or the close box is no date either: nothing is purged on
    // today's date the user walked away from.
    for (const bool escape : {true, false}) {
        dialogs.then([escape](QDialog *d) {
            EXPECT_EQ(ReportStartDate, kToday);
            d->show();
            if (escape)
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->close();
            return d->result();
        });
        controls::openWindow("CUTOFFDATE", &owner_);
        EXPECT_FALSE(ReportStartDate.isValid()) << escape;
    }
}

TEST_F(CutoffDate, TheRegistersQuoteDeletionAsksItsDateThroughTheDialog)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    for (const QDate date : {QDate(2017, 5, 9), QDate(2017, 5, 10), QDate(2017, 5, 11)}) {
        ASSERT_TRUE(ADDREC(pos, *pos->OINVOICE, 10));
        pos->OINVOICE->FieldPut("DOCTYPE", 2);
        pos->OINVOICE->FieldPut("INV_DATE", date);
        pos->OINVOICE->Commit();
        pos->OINVOICE->Unlock();
    }
    // A text that is no date: no deletion. The dialog stands over the
    // register's own owner, as the sales log's stands over the log's.
    dialogs.then([this](QDialog *d) {
        EXPECT_EQ(label(d), "On Or Before");
        EXPECT_EQ(d->parentWidget(), &owner_);
        static_cast<CUTOFFDATE *>(d)->ODCSLESTARTDATE->TEXTVALUE("05/40/2017");
        static_cast<CUTOFFDATE *>(d)->OKBUTTON();
        return d->result();
    });
    pos->POSQUOTEDELETE();
    EXPECT_EQ(messages.last().text, "Sorry - no valid date range supplied.");
    EXPECT_EQ(messages.last().title, "INVALID RANGE");

    // Today's date as it opened: the quotes of today and before.
    dialogs.then([](QDialog *d) {
        static_cast<CUTOFFDATE *>(d)->OKBUTTON();
        return d->result();
    });
    pos->POSQUOTEDELETE();
    EXPECT_EQ(messages.last().text, "2 old price quotes deleted.");
    EXPECT_EQ(messages.last().title, "DONE");
}

} // namespace
