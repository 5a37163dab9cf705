#pragma once
// The audit log VOEVENT.LOG in the program folder, where the system records
// who did what to the data. Entries are only ever appended.
#include <QString>

// The log file's path: ProgramFolder + "VOEVENT.LOG".
QString auditLogPath();

// The head of an entry: CR LF, ">>", the trimmed CurrentStaff (or "STAFF"
// when it is empty), " ON ", today's date in the program's date format
// (dd/mm/yyyy with DayFirstDates, else mm/dd/yyyy), " AT ", the time of day
// as hh:mm:ss, CR LF. Date and time come from the installed clock.
QString auditEntryHeader();

// Appends one entry, the head followed by the event text, in one write. The
// event text is written as given: its lines each begin with two blanks and
// carry the line breaks the event needs.
void WRITEAUDITENTRY(const QString &eventText);

// From now on the table engine's note of each journal it sets aside (a change
// a stopped program left unfinished that it did not undo, since another
// program has written to the files since) is appended to the log as an entry.
void logJournalsSetAside();
