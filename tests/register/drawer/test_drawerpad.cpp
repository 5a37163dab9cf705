// The drawer pad and its operations, End of Day, the time clock pad and the
// register's report commands, on a station with a few drawer periods.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "common/clock.h"
#include "common/rawprint.h"
#include "controls/numpad.h"
#include "controls/windowargs.h"
#include "register/drawer/drawerpad.h"
#include "register/drawer/timeclockpad.h"
#include "register/sale/optionspad.h"
#include "register_station.h"
#include "reports/mygetdates.h"
#include "shell/getid.h"
#include "support/manual_clock.h"
#include "support/recorded_previews.h"
#include "support/recorded_raw_jobs.h"
#include "support/recorded_status.h"
#include "support/scoped_window.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/drawertext.h"
#include "tables/passwords.h"
#include "tables/staff.h"
#include "xbase/codepage.h"

namespace
{

class DrawerPad : public RegisterStation
{
  protected:
    // Only the pads of these tests are registered, for the tests' time: a
    // registration would outlive them in the one registry.
    testsupport::ScopedWindow drawerPad_{
        "POSDRAWERMENU", [](QWidget *owner) -> QWidget * { return new POSDRAWERMENU(owner); }};
    testsupport::ScopedWindow clockPad_ = testsupport::ScopedWindow::with<TableWindowArgs>(
        "POSHOURSMENU", [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            return new POSHOURSMENU(owner, args.table);
        });
    testsupport::ScopedWindow optionsPad_{
        "POSPOPMENU", [](QWidget *owner) -> QWidget * { return new POSPOPMENU(owner); }};

    // The drawer periods: each a list of {column, amount}.
    static void periods(const QList<QList<QPair<const char *, double>>> &records)
    {
        DBSERVER t(tablePath(StoreTable::DrawerTotals), true, false);
        t.Zap();
        for (const auto &record : records) {
            ASSERT_TRUE(t.Append());
            t.FieldPut("SALES_DATE", QDate(2017, 5, 1));
            for (const auto &[name, value] : record)
                t.FieldPut(QString::fromLatin1(name), value);
            t.Commit();
        }
        t.Unlock();
    }
    static quint32 periodCount()
    {
        DBSERVER t(tablePath(StoreTable::DrawerTotals), true, true);
        return t.RecCount();
    }

    // Presses the button on the next dialog, which must be a `Dialog`;
    // `before` sees the dialog first.
    template <class Dialog>
    void thenPress(void (Dialog::*button)(), std::function<void(Dialog &)> before = {})
    {
        dialogs.then([button, before](QDialog *dialog) {
            auto *d = qobject_cast<Dialog *>(dialog);
            EXPECT_NE(d, nullptr);
            if (!d)
                return int(QDialog::Rejected);
            if (before)
                before(*d);
            (d->*button)();
            return dialog->result();
        });
    }
    // Opens the drawer pad on the register and presses a button on it;
    // `check` sees the pad first.
    void pressOnDrawerPad(POS &pos, void (POSDRAWERMENU::*button)(),
                          std::function<void(POSDRAWERMENU &)> check = {})
    {
        thenPress(button, check);
        pos.POSDRAWERMENU();
    }
    // Opens the time clock pad on the register and presses a button on it;
    // `meanwhile` runs first, as another station's work while it is open.
    void pressOnClockPad(POS &pos, void (POSHOURSMENU::*button)(),
                         std::function<void()> meanwhile = {})
    {
        thenPress<POSHOURSMENU>(button, [meanwhile](POSHOURSMENU &) {
            if (meanwhile)
                meanwhile();
        });
        pos.STAFFHOURS();
    }
    // The new sale after the clock asks for the next staff ID: the same
    // staff member gives it.
    static testsupport::ScopedWindow sameStaffSignsIn()
    {
        return testsupport::ScopedWindow("GETID", [](QWidget *) -> QWidget * {
            PasswordAccepted = true;
            return nullptr;
        });
    }
    // Appends a shift of JANE DOE begun at `in` on `from` (blank without `in`).
    static void addShift(const QDate &from, const char *in)
    {
        DBSERVER staff(tablePath(StoreTable::Staff), true, false);
        ASSERT_TRUE(staff.SetIndex(tableIndexPath(StoreTable::Staff)));
        ASSERT_TRUE(staff.Append());
        staff.FieldPut("USERNAM", "JANE DOE");
        if (*in) {
            staff.FieldPut("FROM_DATE", from);
            staff.FieldPut("FROM_TIME", QString(in));
        }
        staff.Commit();
        staff.Unlock();
    }

    RecordedRawJobs printer;
    ScopedService<RawPrinter> usePrinter{printer};
};

TEST_F(DrawerPad, ViewShowsTheOpenDrawerAndLowLevelsFindTheirButtonsOff)
{
    periods({{{"R_TOTAL", 500}}, {{"R_TOTAL", 42.50}, {"R_CASH", 42.50}, {"CUSTCOUNT", 2}}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    AccessLevel = 2;
    pressOnDrawerPad(*pos, &POSDRAWERMENU::CURRENTBALANCE);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "CURRENT POS TOTALS");
    EXPECT_TRUE(messages.last().text.startsWith("Gross Sales: 42.50\r\n"));
    EXPECT_TRUE(messages.last().text.contains("Cash Drawer Total: 42.50\r\n"));
    EXPECT_TRUE(DialogText.isEmpty());

    AccessLevel = 1;
    messages.clear();
    pressOnDrawerPad(*pos, &POSDRAWERMENU::SAVETOTALS, [](POSDRAWERMENU &pad) {
        for (const char *name : {"OPENINGBALANCE", "CURRENTBALANCE", "PRINTBALANCE", "SAVETOTALS"})
            EXPECT_FALSE(pad.findChild<QPushButton *>(name)->isEnabled()) << name;
        for (const char *name : {"CASHPAYOUTBUTTON", "CASHPAYINBUTTON", "OPENDRAWER", "EXITBUTTON"})
            EXPECT_TRUE(pad.findChild<QPushButton *>(name)->isEnabled()) << name;
    });
    EXPECT_EQ(messages.count(), 0u); // no word: no End of Day
    EXPECT_EQ(periodCount(), 2u);
}

// Each takings line is labelled with the slot the save posted it by: a slot
// that the tender list leaves unnamed, or names with a part of the account
// tenders' text, is "Empty", as it is for the save.
TEST_F(DrawerPad, ViewLabelsTheTakingsWithTheSlotsTheSavePostsBy)
{
    const auto restore = qScopeGuard([tenders = TenderNames] {
        TenderNames = tenders;
        MOPINIT();
    });
    TenderNames = {"Cash       ", "Account    ", "Cheque     "};
    periods({{{"R_TOTAL", 60}, {"R_CASH", 30}, {"R_VISA", 20}, {"R_DISCOVER", 10}}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    AccessLevel = 2;
    pressOnDrawerPad(*pos, &POSDRAWERMENU::CURRENTBALANCE);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_TRUE(messages.last().text.contains("Receipts By Method Of Payment\r\n"
                                              "Cash: 30.00\r\n"
                                              "Empty: 20.00\r\n"
                                              "Empty: 10.00\r\n"
                                              "Total Receipts: 60.00\r\n"))
        << messages.last().text.toStdString();
}

// The register's drawer-totals command shows the open (last) period in a
// box of its own and leaves the table on its first record.
TEST_F(DrawerPad, TheDrawerTotalsCommandShowsTheOpenPeriod)
{
    struct Case {
        QList<QList<QPair<const char *, double>>> periods;
        const char *gross;
    };
    const Case cases[] = {
        {{{{"R_TOTAL", 42.50}, {"R_CASH", 42.50}}}, "Gross Sales: 42.50\r\n"},
        {{{{"R_TOTAL", 500}}, {{"R_TOTAL", 7.25}, {"R_CASH", 7.25}}}, "Gross Sales: 7.25\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gross);
        periods(c.periods);
        POS *pos = open();
        ASSERT_NE(pos, nullptr);
        RecordedStatus status;
        messages.clear();
        pos->OEXITTOTALS->GoBottom();
        pos->POSRECEIPTS();
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, "CURRENT POS TOTALS");
        EXPECT_EQ(messages.last().icon, MessageIcon::Information);
        EXPECT_TRUE(messages.last().text.startsWith(c.gross)) << messages.last().text.toStdString();
        EXPECT_EQ(status.lines(), QStringList{"Current state of the drawer totals..."});
        EXPECT_EQ(pos->OEXITTOTALS->RecNo(), 1u);
        EXPECT_FALSE(pos->OEXITTOTALS->NotificationsSuspended());
    }
}

TEST_F(DrawerPad, EndOfDayPrintsClosesThePeriodAndEmptiesTheCurrencies)
{
    periods({{{"R_TOTAL", 10}}, {{"R_TOTAL", 20}, {"R_CASH", 20}}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    CurrencyList = {{"US Dollar", "1.35", "40.00"}, {"Euro", " 1.50", ""}};
    PrinterOutputMode = 2;
    ReceiptPrinterPort = "RECEIPT";
    CurrentStaff = "ANN";

    // Printed, then not confirmed: nothing changes.
    messages.answer({MessageReply::Yes, MessageReply::No});
    pos->PRINTENDOFDAYREPORT();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].first, "RECEIPT");
    EXPECT_TRUE(printer.jobs[0].second.startsWith("DRAWER CLOSING NUMBER " + StationCode +
                                                  " - 2 BY ANN\r\n" + QString(38, '-')));
    EXPECT_EQ(periodCount(), 2u);
    EXPECT_EQ(CurrencyList[0][2], "40.00");

    // Not printed, confirmed: a blank period and the amounts emptied.
    messages.answer({MessageReply::No, MessageReply::Yes});
    pos->PRINTENDOFDAYREPORT();
    EXPECT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(periodCount(), 3u);
    QFile file(DataFolder + "currency." + StationCode);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("US Dollar,1.35,\r\nEuro,1.50,\r\n"));
    EXPECT_TRUE(pos->GETPOSTOTALS(false).startsWith("Gross Sales: 0.00\r\n"));
    EXPECT_FALSE(pos->GETPOSTOTALS(false).contains("Exchange"));
}

// A closing report the receipt printer does not take is never lost in
// silence: the cashier is told, may preview it instead (to print it
// elsewhere or keep it as a PDF), and the totals are cleared only when the
// cashier then confirms.
TEST_F(DrawerPad, EndOfDayTellsOfAPrintThatFailedBeforeTheTotalsAreCleared)
{
    periods({{{"R_TOTAL", 20}, {"R_CASH", 20}}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    PrinterOutputMode = 2;
    ReceiptPrinterPort = "RECEIPT";
    printer.accept = false;
    RecordedPreviews previews;
    ScopedService<PrintFilePreview> usePreviews(previews);

    // Print: it fails and is reported; no preview; not confirmed.
    messages.answer({MessageReply::Yes, MessageReply::No, MessageReply::No});
    pos->PRINTENDOFDAYREPORT();
    ASSERT_EQ(messages.count(), 3u);
    EXPECT_EQ(messages.boxes()[1].title, "PRINTER ERROR");
    EXPECT_TRUE(messages.boxes()[1].text.startsWith("Nothing was printed: the receipt printer "
                                                    "RECEIPT did not take"));
    EXPECT_EQ(messages.boxes()[2].title, "CONFIRM");
    EXPECT_TRUE(previews.shown.isEmpty());
    EXPECT_EQ(periodCount(), 1u);

    // Print: it fails; the preview shows the closing report; confirmed.
    messages.clear();
    messages.answer({MessageReply::Yes, MessageReply::Yes, MessageReply::Yes});
    pos->PRINTENDOFDAYREPORT();
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(previews.text(0).startsWith("DRAWER CLOSING NUMBER " + StationCode + " - 1"));
    EXPECT_TRUE(previews.text(0).contains("20.00"));
    EXPECT_EQ(previews.owners[0], static_cast<QWidget *>(pos));
    EXPECT_EQ(messages.last().title, "CONFIRM");
    EXPECT_EQ(periodCount(), 2u);

    // The drawer pad's Print Balance is told the same way.
    messages.clear();
    messages.answer(MessageReply::No);
    pressOnDrawerPad(*pos, &POSDRAWERMENU::PRINTBALANCE);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "PRINTER ERROR");
}

TEST_F(DrawerPad, TheFloatIsAskedStoredOnceAndCounted)
{
    periods({{{"R_CASH", 200}, {"R_AMEX", 50}}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    AccessLevel = 3;
    for (int round = 0; round < 2; ++round) {
        dialogs.then([](QDialog *dialog) {
            static_cast<POSDRAWERMENU *>(dialog)->OPENINGBALANCE();
            return dialog->result();
        });
        dialogs.then([](QDialog *dialog) {
            EXPECT_NE(qobject_cast<NUMPAD *>(dialog), nullptr);
            PadText = "150";
            return int(QDialog::Accepted);
        });
        pos->POSDRAWERMENU();
        EXPECT_EQ(messages.last().text,
                  "THE DRAWER OPENING BALANCE WILL BE  150.00  EACH DAY UNTIL IT IS CHANGED.");
    }
    EXPECT_EQ(station().settings().GETSTRING("POS", "Opening Balance"), "150.00");

    // Cancel on the pad keeps the float, and announces none.
    messages.clear();
    thenPress(&POSDRAWERMENU::OPENINGBALANCE);
    thenPress(&NUMPAD::CANCELBUTTON);
    pos->POSDRAWERMENU();
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(station().settings().GETSTRING("POS", "Opening Balance"), "150.00");
    EXPECT_TRUE(PadText.isEmpty());
    const QString text = pos->GETPOSTOTALS(false);
    EXPECT_TRUE(text.contains("Total Receipts: 250.00\r\nCash Drawer Float: 150.00\r\n"
                              "Cash Drawer Total: 400.00\r\n"));
}

TEST_F(DrawerPad, TheOptionsPadReachesTheDrawerAndTheClock)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The drawer pad opens from the options pad's Drawer word.
    dialogs.then([](QDialog *dialog) {
        static_cast<POSPOPMENU *>(dialog)->DRAWERBUTTON();
        return dialog->result();
    });
    bool drawerPadOpened = false;
    dialogs.then([&](QDialog *dialog) {
        drawerPadOpened = qobject_cast<POSDRAWERMENU *>(dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    pos->POPMENU();
    EXPECT_TRUE(drawerPadOpened);

    // The time clock is off at this location.
    AccessLevel = 3;
    dialogs.then([](QDialog *dialog) {
        static_cast<POSPOPMENU *>(dialog)->POPMENUHOURS();
        return dialog->result();
    });
    pos->POPMENU();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "CLOCK IS OFF");
    EXPECT_EQ(messages.last().text, "The employee time clock is not in use. You can turn it on in "
                                    "the setup screen under the Users tab.");
}

TEST_F(DrawerPad, TheTimeClockPadClocksTheSignedInStaffInAndOut)
{
    ManualClock clock{QDateTime(QDate(2017, 5, 1), QTime(9, 0))};
    ScopedService<Clock> useClock{clock};
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->LTIMECLOCK = true;
    StaffIdRequired = true; // the sale's staff member uses the clock, unasked
    CurrentStaff = "JANE DOE";
    testsupport::ScopedWindow signIn = sameStaffSignsIn();
    // What the pad said: the box of the given title since the last press
    // (the new sale readied afterwards asks for the next staff ID).
    const auto said = [&](const QString &title) {
        for (const MessageRequest &box : messages.boxes())
            if (box.title == title)
                return box.text;
        return QString("no box " + title);
    };
    const auto press = [&](void (POSHOURSMENU::*button)()) {
        messages.clear();
        pressOnClockPad(*pos, button);
    };
    press(&POSHOURSMENU::VIEWBUTTON); // first use: a blank record is added
    EXPECT_TRUE(
        said("TIME CLOCK STATUS")
            .startsWith("Your staff ID is Jane Doe\r\rYou are not clocked in at this time."));
    press(&POSHOURSMENU::INBUTTON);
    EXPECT_EQ(said("TIME 09:00"), "Jane Doe clocked in.");
    clock.advance(3600);
    press(&POSHOURSMENU::OUTBUTTON);
    EXPECT_EQ(said("TIME 10:00"), "Jane Doe clocked out.");
    DBSERVER staff(tablePath(StoreTable::Staff), true, true);
    EXPECT_EQ(staff.RecCount(), 1u);
    staff.GoTop();
    EXPECT_EQ(staff.FieldGet("USERNAM").toString().trimmed(), "JANE DOE");
    EXPECT_EQ(staff.FieldGet("HOURS").toDouble(), 1.00);
}

// The pad reads the staff table in user-name order, also when it is handed
// the table in record order: the user's current shift is the last of his,
// past another user's shift that was added between them.
TEST_F(DrawerPad, ThePadFindsTheCurrentShiftInUserNameOrder)
{
    ManualClock clock{QDateTime(QDate(2017, 5, 1), QTime(9, 0))};
    ScopedService<Clock> useClock{clock};
    {
        DBSERVER staff(tablePath(StoreTable::Staff), true, false);
        ASSERT_TRUE(staff.SetIndex(tableIndexPath(StoreTable::Staff)));
        const struct {
            const char *user, *in, *out;
            QDate from;
        } shifts[] = {{"JANE DOE", "08:00", "16:00", QDate(2017, 4, 30)},
                      {"BOB", "08:30", "", QDate(2017, 5, 1)},
                      {"JANE DOE", "08:00", "", QDate(2017, 5, 1)}};
        for (const auto &shift : shifts) {
            ASSERT_TRUE(staff.Append());
            staff.FieldPut("USERNAM", QString::fromLatin1(shift.user));
            staff.FieldPut("FROM_DATE", shift.from);
            staff.FieldPut("FROM_TIME", QString::fromLatin1(shift.in));
            if (*shift.out) {
                staff.FieldPut("TO_DATE", shift.from);
                staff.FieldPut("TO_TIME", QString::fromLatin1(shift.out));
            }
            staff.Commit();
        }
        staff.Unlock();
    }
    STAFF staff(tablePath(StoreTable::Staff), true, false);
    ASSERT_EQ(staff.OrderNumber(), 0) << "record order";
    CurrentStaff = "JANE DOE";
    POSHOURSMENU pad(nullptr, &staff);
    messages.clear();
    pad.VIEWBUTTON();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text,
              "Your staff ID is Jane Doe\r\rYou clocked in at 08:00 on May 1, 2017");
    EXPECT_EQ(staff.RecNo(), 3u);
}

// A shift clocked in on an earlier day (overnight, or left open) is closed
// by the next Clock Out at the register, with that moment.
TEST_F(DrawerPad, ClockOutClosesAShiftOpenedOnAnEarlierDay)
{
    struct Case {
        QDate from;
        const char *in;
        double hours;
    };
    const Case cases[] = {
        {QDate(2017, 4, 30), "22:30", 8.00},
        {QDate(2017, 4, 28), "09:00", 69.50},
    };
    ManualClock clock{QDateTime(QDate(2017, 5, 1), QTime(6, 30))};
    ScopedService<Clock> useClock{clock};
    testsupport::ScopedWindow signIn = sameStaffSignsIn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        addShift(c.from, c.in);
        POS *pos = open();
        ASSERT_NE(pos, nullptr);
        EXPECT_NE(qobject_cast<STAFF *>(pos->OUSERS), nullptr) << "opened by its record class";
        pos->LTIMECLOCK = true;
        StaffIdRequired = true;
        CurrentStaff = "JANE DOE";
        messages.clear();
        pressOnClockPad(*pos, &POSHOURSMENU::OUTBUTTON);
        ASSERT_FALSE(messages.boxes().empty());
        EXPECT_EQ(messages.boxes().front().title, "TIME 06:30");
        EXPECT_EQ(messages.boxes().front().text, "Jane Doe clocked out.");
        DBSERVER staff(tablePath(StoreTable::Staff), true, true);
        staff.GoBottom();
        EXPECT_EQ(staff.FieldGet("TO_DATE").toDate(), QDate(2017, 5, 1));
        EXPECT_EQ(staff.FieldGet("TO_TIME").toString(), "06:30");
        EXPECT_EQ(staff.FieldGet("HOURS").toDouble(), c.hours);
    }
}

// The pad decides on the shift as it stands when a button is pressed:
// another station that clocked the same staff member in and out while the
// pad was open keeps the shift it closed.
TEST_F(DrawerPad, TheClockDecidesOnTheShiftAsItStandsWhenPressed)
{
    struct Case {
        const char *in; // the staff member's shift as the pad opens ("" blank)
        void (POSHOURSMENU::*button)();
        const char *title, *text;
        quint32 shift, records; // the shift's record, the records afterwards
    };
    const Case cases[] = {
        {"", &POSHOURSMENU::INBUTTON, "TIME 09:00", "Jane Doe clocked in.", 1, 2},
        {"08:00", &POSHOURSMENU::OUTBUTTON, "NOT CLOCKED OUT",
         "Sorry Jane Doe\rYou were not clocked in so you can't clock out.", 3, 3},
    };
    ManualClock clock{QDateTime(QDate(2017, 5, 1), QTime(9, 0))};
    ScopedService<Clock> useClock{clock};
    testsupport::ScopedWindow signIn = sameStaffSignsIn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        addShift(QDate(2017, 5, 1), c.in);
        ASSERT_EQ(DBSERVER(tablePath(StoreTable::Staff), true, true).RecCount(), c.shift);
        POS *pos = open();
        ASSERT_NE(pos, nullptr);
        pos->LTIMECLOCK = true;
        StaffIdRequired = true;
        CurrentStaff = "JANE DOE";
        messages.clear();
        pressOnClockPad(*pos, c.button, [&c] {
            // Another station's clock: in at 08:00, out at 08:45.
            DBSERVER other(tablePath(StoreTable::Staff), true, false);
            EXPECT_TRUE(other.GoTo(c.shift) && other.RLock());
            other.FieldPut("FROM_DATE", QDate(2017, 5, 1));
            other.FieldPut("FROM_TIME", QStringLiteral("08:00"));
            other.FieldPut("TO_DATE", QDate(2017, 5, 1));
            other.FieldPut("TO_TIME", QStringLiteral("08:45"));
            other.FieldPut("HOURS", 0.75);
            other.Commit();
            other.Unlock();
        });
        ASSERT_FALSE(messages.boxes().empty());
        EXPECT_EQ(messages.boxes().front().title, c.title);
        EXPECT_EQ(messages.boxes().front().text, c.text);
        DBSERVER staff(tablePath(StoreTable::Staff), true, true);
        EXPECT_EQ(staff.RecCount(), c.records);
        ASSERT_TRUE(staff.GoTo(c.shift));
        EXPECT_EQ(staff.FieldGet("FROM_TIME").toString(), "08:00");
        EXPECT_EQ(staff.FieldGet("TO_TIME").toString(), "08:45");
        EXPECT_EQ(staff.FieldGet("HOURS").toDouble(), 0.75);
    }
}

// Without a staff ID per sale the clock asks who stands at it, once: a
// cancelled prompt leaves the register as it was, with passwords on or off;
// an accepted ID opens the pad for that user.
TEST_F(DrawerPad, WithoutAStaffIdPerSaleTheClockAsksForTheIdOnce)
{
    testsupport::ScopedWindow prompt("GETID",
                                     [](QWidget *owner) -> QWidget * { return new GETID(owner); });
    ManualClock clock{QDateTime(QDate(2017, 5, 1), QTime(9, 0))};
    ScopedService<Clock> useClock{clock};
    UserList = {{"JANE DOE", passwordValue("1234", ProgramFolder), 2}};
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->LTIMECLOCK = true;
    StaffIdRequired = false;
    for (const bool passwords : {true, false}) {
        SCOPED_TRACE(passwords);
        PasswordsRequired = passwords;
        CurrentStaff = "ANNE";
        messages.clear();
        dialogs.then([](QDialog *d) {
            auto *id = qobject_cast<GETID *>(d);
            EXPECT_NE(id, nullptr);
            if (id)
                id->CANCELBUTTON();
            return d->result();
        });
        pos->STAFFHOURS();
        EXPECT_EQ(dialogs.shown().size(), passwords ? 1 : 4);
        EXPECT_EQ(CurrentStaff, "ANNE");
        EXPECT_EQ(messages.count(), 0u);

        dialogs.then([](QDialog *d) {
            auto *id = qobject_cast<GETID *>(d);
            EXPECT_NE(id, nullptr);
            if (id) {
                id->findChild<QLineEdit *>("ODCSLESTAFF_ID")->setText("1234");
                id->ID_OKBUTTON();
            }
            return d->result();
        });
        dialogs.then([passwords](QDialog *d) {
            auto *pad = qobject_cast<POSHOURSMENU *>(d);
            EXPECT_NE(pad, nullptr);
            if (pad)
                passwords ? pad->INBUTTON() : pad->OUTBUTTON();
            return d->result();
        });
        pos->STAFFHOURS();
        EXPECT_EQ(dialogs.shown().mid(dialogs.shown().size() - 2),
                  QStringList({"GETID", "POSHOURSMENU"}));
        EXPECT_EQ(messages.last().text,
                  passwords ? "Jane Doe clocked in." : "Jane Doe clocked out.");
        clock.advance(3600);
    }
    PasswordsRequired = false;
    UserList.clear();
}

} // namespace
