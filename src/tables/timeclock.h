#pragma once
// The staff time clock over the shift table STAFF.DBF (one record per shift
// of a user: clock-in and clock-out date and time, hours, sales and
// commission). Finding a user's current shift, Clock In, Clock Out, the
// status text, and GETHOURS, which computes and stores a shift's hours.
// Each write locks the one record (10 seconds) and releases it at once.
//
// Clock Out closes an open shift of any day with the moment of that Clock
// Out, so a shift worked overnight or left open on an earlier day counts
// every hour in between. Clock In after a shift left open on an earlier day
// starts a new shift beside it; the old one then stays open.
#include <QDate>
#include <QString>

class DBSERVER;
class QWidget;

// Recomputes HOURS of the current record of `staff` from its dates and
// times: an empty end or start date becomes today (and is stored); an end
// before the start or a missing time stores 0 hours and says why ("INVALID
// DATE", "MISSING DATA"), false; otherwise the hours rounded to two
// decimals are stored (left as they were from 100000 hours on), true.
bool GETHOURS(QWidget *owner, DBSERVER &staff);

// Puts `staff` on the user's current record: the last record, in the
// table's current order, of the run of records whose trimmed, upper-cased
// USERNAM equals the trimmed, upper-cased name. False when the user has
// none (the table is then wherever the search ended).
bool findCurrentShift(DBSERVER &staff, const QString &name);

// The time clock's three operations on the current record, for the signed-in
// `staff` name; each tells its result in a message box. Clock In and Clock
// Out read the record again and decide under its lock on what they read, so
// that a shift another station began or ended meanwhile is kept. `today` and `now`
// (hh:mm) are the computer's date and time.
void clockIn(QWidget *owner, DBSERVER &table, const QString &staff, const QDate &today,
             const QString &now);
void clockOut(QWidget *owner, DBSERVER &table, const QString &staff, const QDate &today,
              const QString &now);
// The text View shows under "TIME CLOCK STATUS".
QString timeClockStatus(const DBSERVER &table, const QString &staff, const QDate &today);
