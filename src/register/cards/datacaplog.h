#pragma once
// The card request log of the integrated card path: every request sent to
// a card control and the reply that came back, appended to "cards.TXT" in
// the settings folder. Once the log has grown past 200000 bytes it is moved
// to "Cards Ending D-Month-YYYY.txt" beside it (today's date; a name that
// is taken leaves the log growing, to be tried again after the next entry).
//
// Card data never reaches the log: the value of every CVVData element is
// left out, every digit of an AcctNo value but the last four becomes "X",
// and so does every other card number written out anywhere in an entry
// (track data, a reply's text: maskCardNumbersIn); the rest of both texts
// is logged as it is.
#include <QDate>
#include <QList>
#include <QString>

#include "common/registervalues.h"

// The log's path and the name it is moved to on `day`.
QString cardRequestLogPath();
QString cardRequestLogArchiveName(const QDate &day);
// Above this size (in bytes) the log is moved aside.
inline constexpr qint64 kCardRequestLogLimit = 200000;

// A request or reply text in the form the log keeps.
QString cardRequestLogSafe(const QString &text);
// One entry: the separator lines, "REQUEST BY : " and the upper-case
// CurrentStaff, the request, "RESPONSE:  " and the response, both safe.
QString cardRequestLogEntry(const QString &request, const QString &response);

// Appends one entry of either card path and moves a full log aside. A
// write that does not take the whole entry shows the system's error text
// under "FILE ERROR CODE".
void appendCardRequestLog(const QString &entry);

// Appends one entry. A write that does not take the whole entry shows the
// system's error text under "FILE ERROR CODE"; the card run goes on.
void CARDLOG(const QString &request, const QString &response);

// Writes the rows of a name/value table into the log for diagnosis, card
// values in their safe form (CVVData empty, AcctNo and R_AcctNo masked).
void CHECKARRAY(const QList<CardDataRow> &table);
