/*
 * Keeps one staff member's shift record at hand for as long as the pad is open: POSTINIT, run at
 * the end of construction, finds or adds it and notes the result in onUsersRecord_. Clock In,
 * Clock Out and View test that flag before they touch the table, then close the pad. STAFFHOURS is
 * the register's way in: it settles whether the clock is in use and who is asking before it opens
 * the pad on the staff table.
 */
#include "register/drawer/timeclockpad.h"

#include <QPushButton>
#include <algorithm>

#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerpad.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/timeclock.h"

namespace
{

// Hours and minutes only: the seconds are cut off, not rounded, so 09:05:59 gives "09:05".
QString nowText()
{
    return service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm:ss")).left(5);
}

} // namespace

POSHOURSMENU::POSHOURSMENU(QWidget *owner, DBSERVER *staffTable)
    : QDialog(owner), OSTAFF(staffTable)
{
    setObjectName(QStringLiteral("POSHOURSMENU"));
    buildPadWindow(this, QStringLiteral("POSHOURSMENU"));
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setFlat(true);
    routeHelp(this, "HB_HOURS", &POSHOURSMENU::HB_HOURS);
    fitPadToOwner(this);
    POSTINIT();
}

void POSHOURSMENU::POSTINIT()
{
    placePad(this);
    if (!OSTAFF)
        return;
    DBSERVER &staff = *OSTAFF;
    // The user-name order, which keeps each user's shifts together (a file
    // already open in the table stays as it is).
    const QString index = tableIndexPath(StoreTable::Staff);
    if (!platform::findFile(index).isEmpty())
        staff.SetIndex(index);
    // Held while the search and a possible add move through the table; both outcomes reach
    // ResetNotification below.
    staff.SuspendNotification();
    onUsersRecord_ = staff.RecCount() > 0 && findCurrentShift(staff, CurrentStaff);
    // Tried only when the search found nothing. If the add fails the flag stays false. The name is
    // committed before the lock is released.
    if (!onUsersRecord_ && ADDREC(this, staff, 10)) {
        staff.FieldPut(QStringLiteral("USERNAM"), CurrentStaff);
        staff.Commit();
        staff.Unlock();
        onUsersRecord_ = true;
    }
    staff.ResetNotification();
}

void POSHOURSMENU::HB_HOURS()
{
    TVHELP(this, QStringLiteral("POS Staff Hours Menu"));
}

void POSHOURSMENU::INBUTTON()
{
    // The flag also guards the pointer: without a table POSTINIT returns early and leaves it
    // false. The pad closes as accepted whether or not anything was clocked.
    if (onUsersRecord_)
        clockIn(this, *OSTAFF, CurrentStaff, service<Clock>().today(), nowText());
    done(QDialog::Accepted);
}

void POSHOURSMENU::OUTBUTTON()
{
    if (onUsersRecord_)
        clockOut(this, *OSTAFF, CurrentStaff, service<Clock>().today(), nowText());
    done(QDialog::Accepted);
}

void POSHOURSMENU::VIEWBUTTON()
{
    if (onUsersRecord_)
        MSG(timeClockStatus(*OSTAFF, CurrentStaff, service<Clock>().today()),
            QStringLiteral("TIME CLOCK STATUS"));
    done(QDialog::Accepted);
}

void POSHOURSMENU::EXITBUTTON()
{
    done(QDialog::Rejected);
}

void POS::STAFFHOURS()
{
    if (!LTIMECLOCK) {
        if (AccessLevel > 2)
            MSG(QStringLiteral("The employee time clock is not in use. You can turn it on in the "
                               "setup screen under the Users tab."),
                QStringLiteral("CLOCK IS OFF"));
        else
            MSG_STOP(QStringLiteral("The employee time clock is not in use."),
                     QStringLiteral("CLOCK IS OFF"));
        return;
    }
    // Without a staff ID per sale the person at the clock says who he is:
    // the prompt shows once, and a cancel leaves the register as it was.
    // (The register's own sign-in would insist until somebody signs in.)
    if (!StaffIdRequired) {
        // Cleared first, so that an acceptance left from an earlier sign-in cannot pass for this
        // one. It also stays false when GETID is not available, which ends the command below.
        PasswordAccepted = false;
        if (controls::windowAvailable(QStringLiteral("GETID"), QStringLiteral("Staff ID")))
            controls::openWindow(QStringLiteral("GETID"), this);
        if (!PasswordAccepted)
            return;
    }
    // Switched off only after the last early return, so that no refusal leaves the register's
    // buttons off.
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("POSHOURSMENU"), this, TableWindowArgs{OUSERS});
    BUTTONSON();
    RESETDEFAULTS();
}
