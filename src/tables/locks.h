#pragma once
// Record and file locks with timed retry, appends, and the list of the
// tables the program has open.
//
// Every change to a shared table goes through these: lock, write the fields,
// commit, unlock. A lock or append that succeeds at the first attempt costs
// no wait; one that keeps failing is retried once a second and, after the
// time-out, the user is asked whether to go on trying. The waits go through
// the program's clock and process no window messages.
#include <QString>

#include "tables/dbserver.h"

class QWidget;

// Locks the current record of `server`. A time-out of 0 means 60 seconds.
// After the time-out "RECORD BUSY" asks Retry (a new full time-out) or
// Cancel (false: the caller abandons its change).
bool RECLOCK(QWidget *owner, DBSERVER &server, double timeout = 0);
// Locks the whole table; as RECLOCK with a default of 10 seconds and the
// prompt "SHARED FILE".
bool FILELOCK(QWidget *owner, DBSERVER &server, double timeout = 0);
// Releases every lock held on `server`, goes to its last record and appends
// a blank record, which is then current and locked. A failed append asks
// "ERROR ADDING RECORD" (Yes tries again a second later, No gives up); once
// the time-out (0: 60 seconds) has run out the prompt becomes "FILE LOCKED"
// with Retry and Cancel.
bool ADDREC(QWidget *owner, DBSERVER &server, double timeout = 0);
// The same with the new record's values known: it is appended holding them
// as one change (DBSERVER::AppendRecord), never blank first.
bool ADDREC(QWidget *owner, DBSERVER &server, const DBSERVER::FieldValues &values,
            double timeout = 0);
// The Retry/Cancel prompt the lock routines share; true exactly on Retry.
bool NETMSG(QWidget *owner, const QString &title, const QString &text);
// Appends a copy of the current record (of the first record for the setup
// table) to the same table. The copy is left filled, locked and not
// committed; false when the append was given up (nothing was written).
bool MYDBAPPEND(QWidget *owner, DBSERVER &server);
// Appends a copy of the current record of `source` to `target`, field by
// position (both tables have the same layout); left as MYDBAPPEND leaves it.
bool MYDBCOPYREC(QWidget *owner, DBSERVER &source, DBSERVER &target);
// Checks a freshly opened table by going to its first record. On an error
// it reports "FILE BUSY" with the table layer's description, closes every
// open table and returns false.
bool TESTOPEN(DBSERVER &server);

// Every open server registers itself, so that a busy table can make the
// program close all of its tables.
void registerOpenServer(DBSERVER *server);
void unregisterOpenServer(DBSERVER *server);
// Closes every table the program has open.
void CLOSEALLTABLES();
// Writes every open table's pending changes to its files.
void COMMITALLTABLES();
