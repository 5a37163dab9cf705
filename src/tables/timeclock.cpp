/*
 * Keeps a staff time clock on the current record of a shift table and works out the hours of a
 * shift. findCurrentShift moves the table to a user's latest record; clockIn, clockOut and
 * timeClockStatus then act on whatever record the table stands on, so the positioning has to come
 * first. FROM_TIME and TO_TIME carry the state: a shift is open while the first is filled and the
 * second is blank. clockOut commits its own fields, then passes the same record to GETHOURS, which
 * reads them back and stores HOURS.
 */
#include "tables/timeclock.h"

#include <cmath>

#include "common/clock.h"
#include "common/dates.h"
#include "common/messages.h"
#include "common/text.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{

const QChar kCR = QChar(13);

QString text(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QString::fromLatin1(field)).toString();
}

QDate date(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QString::fromLatin1(field)).toDate();
}

bool isEmpty(const QString &value)
{
    return value.trimmed().isEmpty();
}

// Writes one field under the record's lock; false when the lock was refused.
bool putLocked(QWidget *owner, DBSERVER &table, const char *field, const QVariant &value)
{
    if (!RECLOCK(owner, table, 10))
        return false;
    table.FieldPut(QString::fromLatin1(field), value);
    // The commit comes before the unlock, so the value is written out while the record is still
    // held.
    table.Commit();
    table.Unlock();
    return true;
}

} // namespace

// Each write goes through putLocked with a lock of its own, so the fields are not stored as one
// unit. True means that the dates and times could be used, not that HOURS was written.
bool GETHOURS(QWidget *owner, DBSERVER &staff)
{
    const QDate today = service<Clock>().today();
    QDate start = date(staff, "FROM_DATE");
    QDate end = date(staff, "TO_DATE");
    const QString fromTime = text(staff, "FROM_TIME");
    const QString toTime = text(staff, "TO_TIME");
    // Both empty dates are filled before the comparison below, so a record without dates counts as
    // a shift of today and passes the order check.
    if (!end.isValid()) {
        end = today;
        putLocked(owner, staff, "TO_DATE", today);
    }
    if (!start.isValid()) {
        start = today;
        putLocked(owner, staff, "FROM_DATE", today);
    }
    // Only the dates are compared here, so a start and end on the same day pass. Storing 0 keeps
    // an earlier figure from standing beside dates that no longer support it.
    if (end < start) {
        MSG_STOP(QStringLiteral("Sorry - end date cannot be earlier than start date."),
                 QStringLiteral("INVALID DATE"));
        putLocked(owner, staff, "HOURS", 0.0);
        return false;
    }
    if (isEmpty(fromTime) || isEmpty(toTime)) {
        MSG_STOP(QStringLiteral(
                     "Sorry - you need a clock-in time and a clock-out time to calculate hours."),
                 QStringLiteral("MISSING DATA"));
        putLocked(owner, staff, "HOURS", 0.0);
        return false;
    }
    // The total hours, with their fraction.
    const double hours = FT_ELAPSED(start, end, fromTime, toTime)[1].total;
    // For example, 7.6667 hours are stored as 7.67. A larger total skips the write and still
    // returns true.
    if (hours < 100000)
        putLocked(owner, staff, "HOURS", ROUND(hours, 2));
    return true;
}

bool findCurrentShift(DBSERVER &staff, const QString &name)
{
    // The name is normalised once here and each USERNAM inside the lambda, so " baker" finds
    // "BAKER".
    const QString wanted = name.trimmed().toUpper();
    const auto matches = [&] { return text(staff, "USERNAM").trimmed().toUpper() == wanted; };
    // With the records ADAMS, BAKER, BAKER, COLE, the first loop stops at record 2, the second
    // runs on to record 4, and the step back leaves the table on record 3. This relies on an order
    // that keeps a user's records together.
    staff.GoTop();
    while (!staff.EOF_() && !matches())
        staff.Skip();
    if (staff.EOF_())
        return false;
    while (!staff.EOF_() && matches())
        staff.Skip();
    // The loop above stops one past the run, or at the end of the table when the run is last; one
    // step back is right for both.
    staff.Skip(-1);
    return true;
}

void clockIn(QWidget *owner, DBSERVER &table, const QString &staff, const QDate &today,
             const QString &now)
{
    const QString name = properCase(staff);
    // The shift as it stands now, not as the pad found it: another station
    // may have clocked the same staff member in or out meanwhile.
    table.Skip(0);
    // A second pass happens only when the lock shows a FROM_TIME that was blank before. The fields
    // are then read afresh, and the shift found is either reported as open or followed by a new
    // record.
    for (;;) {
        const QString fromTime = text(table, "FROM_TIME");
        const QString toTime = text(table, "TO_TIME");
        const bool openToday = date(table, "FROM_DATE") == today && isEmpty(toTime);
        if (!isEmpty(fromTime) && openToday) {
            MSG(QStringLiteral("Hello ") + name + kCR +
                    QStringLiteral("You are already clocked in as of ") + fromTime +
                    QStringLiteral(".") + kCR +
                    QStringLiteral("You must clock out before clocking back in."),
                QStringLiteral("ALREADY CLOCKED IN"));
            return;
        }
        if (isEmpty(fromTime)) {
            // A blank record: the shift opens in it, unless the lock, which
            // reads the record again, finds a shift begun in it meanwhile.
            if (!RECLOCK(owner, table, 10))
                return;
            if (!isEmpty(text(table, "FROM_TIME"))) {
                table.Unlock();
                continue;
            }
        } else {
            // The last shift is closed, or open from another day (which
            // stays open): a new shift.
            if (!ADDREC(owner, table, 10))
                return;
            if (!RECLOCK(owner, table, 10))
                return;
            // Only an added record is given the name; a blank record that is reused keeps the
            // USERNAM it has.
            table.FieldPut(QStringLiteral("USERNAM"), staff);
        }
        break;
    }
    table.FieldPut(QStringLiteral("FROM_TIME"), now);
    table.FieldPut(QStringLiteral("FROM_DATE"), today);
    // TO_TIME must be blank, since clockOut and timeClockStatus recognise an open shift by it.
    table.FieldPut(QStringLiteral("TO_TIME"), QString());
    table.Commit();
    table.Unlock();
    MSG(name.trimmed() + QStringLiteral(" clocked in."),
        QStringLiteral("TIME ") + text(table, "FROM_TIME"));
}

void clockOut(QWidget *owner, DBSERVER &table, const QString &staff, const QDate &today,
              const QString &now)
{
    const QString name = properCase(staff);
    // Reads the fields at each call, so the same test serves before the lock and again under it.
    const auto open = [&table] {
        return !isEmpty(text(table, "FROM_TIME")) && isEmpty(text(table, "TO_TIME"));
    };
    const auto notIn = [&name] {
        MSG_STOP(QStringLiteral("Sorry ") + name + kCR +
                     QStringLiteral("You were not clocked in so you can't clock out."),
                 QStringLiteral("NOT CLOCKED OUT"));
    };
    // The shift as it stands now; the lock reads it once more.
    table.Skip(0);
    // This early test spares a lock when there is nothing to close; the one under the lock is the
    // one that decides.
    if (!open()) {
        notIn();
        return;
    }
    if (!RECLOCK(owner, table, 10))
        return;
    if (!open()) {
        // Clocked out meanwhile at another station: that clock-out stands.
        table.Unlock();
        notIn();
        return;
    }
    table.FieldPut(QStringLiteral("TO_TIME"), now);
    table.FieldPut(QStringLiteral("TO_DATE"), today);
    table.Commit();
    table.Unlock();
    // The clock-out is already committed and unlocked here, so it stands even when the hours
    // cannot be worked out. That is why the failure message still gives the clock-out time.
    if (GETHOURS(owner, table))
        MSG(name.trimmed() + QStringLiteral(" clocked out."),
            QStringLiteral("TIME ") + text(table, "TO_TIME"));
    else
        MSG_STOP(QStringLiteral("Sorry ") + name + kCR +
                     QStringLiteral("You are clocked out as of ") + text(table, "TO_TIME") +
                     QStringLiteral(" but there was an error calculating your hours."),
                 QStringLiteral("CLOCKED OUT"));
}

// Works from the record as the table holds it, without reading it again or locking it.
QString timeClockStatus(const DBSERVER &table, const QString &staff, const QDate &today)
{
    const QString name = properCase(staff);
    QString status = QStringLiteral("Your staff ID is ") + name + kCR + kCR;
    const QString fromTime = text(table, "FROM_TIME");
    const QString toTime = text(table, "TO_TIME");
    const QDate from = date(table, "FROM_DATE");
    const QString notIn = QStringLiteral("You are not clocked in at this time.") + kCR + kCR;
    const QString lastOut = notIn + QStringLiteral("You last clocked out on ") +
                            dateToTextOrBlank(date(table, "TO_DATE")) + QStringLiteral(" at ") +
                            toTime.trimmed();
    // A closed shift or a blank record gives the last clock-out. Past this point the shift is
    // open, and its start date alone picks the text.
    if (isEmpty(fromTime) || !isEmpty(toTime))
        return status + lastOut;
    if (from != today)
        return status + notIn + QStringLiteral("You last clocked in on ") +
               dateToTextOrBlank(from) + QStringLiteral(" but did not clock out on that date.");
    return status + QStringLiteral("You clocked in at ") + fromTime + QStringLiteral(" on ") +
           FORMDATE(from);
}
