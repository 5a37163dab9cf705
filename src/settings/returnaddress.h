#pragma once
// The store's return address, RETADDR.ADD in the data folder, as the
// settings window writes it from the location's SETUP record, and the
// whole-file writer the settings window's text files share.
#include <QByteArray>
#include <QString>

class DBSERVER;

// The address lines of the current record: the company and both address
// lines as stored (30 characters) when not blank, each ended by a carriage
// return; always the city and state without trailing blanks and the postal
// code as stored (10 characters), separated by blanks and ended by a
// carriage return; the country as stored (20 characters) without a line end
// when not blank.
QString returnAddressText(const DBSERVER &setup);

// Replaces the file by `bytes` only once they are all written: a file that
// cannot be written keeps its old contents. False with the reason in *error.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
