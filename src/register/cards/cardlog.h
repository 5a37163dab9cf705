#pragma once
// The outside card program and the card log. CARDPROGRAM starts the card
// program with its switches (one argument each, never through a shell) and
// waits, with no time-out, until it has ended; LOGRESPONSE appends a result
// to the card log "Cardlog.txt" in the settings folder, which is set aside
// under a dated name in its own folder once it has passed 200000 bytes (a
// dated log of that day already there is left as it is).
#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

// Starts `program` (a stored path, or a bare name looked for on PATH) with
// the arguments in the working folder and waits until it has ended; the
// window shows the hourglass pointer meanwhile. True when it ran (its exit
// code is not looked at). When it could not start, shows the reason under
// "CARD PROCESSING ERROR" (stop icon) and gives false.
bool CARDPROGRAM(QWidget *window, const QString &program, const QStringList &arguments,
                 const QString &workingFolder);

// The start failures, numbered as the card program's messages know them:
// 2 the program was not found, 5 it may not be run (no permission, or a
// folder), 11 it is not a program this machine can run.
inline constexpr int kProgramNotFound = 2;
inline constexpr int kProgramAccessDenied = 5;
inline constexpr int kProgramInvalid = 11;
// Why the program did not start, before " so no transaction was processed."
// (in mixed case; the message shows it in capitals).
QString cardProgramReason(int errorNumber, const QString &program);
// The whole message of a start failure, in capitals.
QString cardProgramErrorText(int errorNumber, const QString &program);

// The path of the card log, SettingsFolder + "Cardlog.txt".
QString cardLogPath();
// One log entry at `when`: "27-December-2026-14:05 " CR LF, the text, CR LF CR LF.
QString cardLogEntry(const QDateTime &when, const QString &text);
// The name the full log is set aside under: "Card Recs To 27-December-2026.txt".
QString cardLogArchiveName(const QDate &day);
// Appends one entry (at the clock's now) to the card log, creating it when
// missing. A card number written out in the text is masked first. A log
// that cannot be written is reported under "ERROR WRITING
// C:\POS_SETTINGS\CARDLOG.TXT"; the caller goes on.
void LOGRESPONSE(const QString &text);

// The longitudinal check character of the text: the exclusive-or of all its
// character codes (code 0 for the empty text).
QChar LRC(const QString &text);
