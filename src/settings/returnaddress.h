#pragma once
// The store's return address, RETADDR.ADD in the data folder, as the
// settings window writes it from the location's SETUP record.
#include <QString>

class DBSERVER;

// The address lines of the current record: the company and both address
// lines as stored (30 characters) when not blank, each ended by a carriage
// return; always the city and state without trailing blanks and the postal
// code as stored (10 characters), separated by blanks and ended by a
// carriage return; the country as stored (20 characters) without a line end
// when not blank.
QString returnAddressText(const DBSERVER &setup);
