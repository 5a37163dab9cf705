#pragma once
// The card error log: one comma-separated row per gateway command whose
// reply did not carry the error code "0000", in the station's file
// DataFolder + "Card_Errors" + StationCode + ".csv", so that failed card
// requests can be looked at later. The file begins with its header line; a
// file that has passed 1,000,000 bytes is set aside under a dated name after
// the row that took it there, and the next row starts a new file.
//
// Card numbers: the card-number column keeps "***" and the last four
// characters of the reply's CARDNUMBER, never more.
#include <QDate>
#include <QString>

// The log file of the station.
QString cardErrorLogPath();
// The name the full log is set aside under: "Card_Errors001_9March2017.csv".
QString cardErrorLogArchivePath(const QDate &day);
// The header line without its line end.
QString cardErrorLogHeader();
// One row (without its line end) for a reply: date, time, clerk, invoice,
// then COMMAND, AUTHAMT, ERRORCODE, RESULTTEXT, CARDTYPE, the masked
// CARDNUMBER and REFDATA; a column whose tag the reply does not name stays
// empty.
QString cardErrorLogRow(const QString &reply, const QString &date, const QString &time,
                        const QString &clerk, const QString &invoice);

// Appends the row of the reply (invoice: the payment window's SINVNO) to the
// log. A file that cannot be written is reported under "FILE ERROR WRITING
// CARD ERROR LOG"; the caller goes on either way.
void CARDERRORLOG(const QString &reply, const QString &invoice);
