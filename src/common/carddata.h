#pragma once
// The card transaction in progress as one name/value table
// (CardTransactionData, common/registervalues.h): the processor settings of
// the integrated card path, the fields of the request about to be sent and
// the processor's answers. MERCURYDATA builds, writes and reads it;
// AARRAYSCAN finds a name in it. Names are compared exactly (case and whole
// text). A built table holds a fixed set of 36 rows; no operation adds one.
//
// Card numbers: maskCardNumber() is the one form in which an account number
// is kept or written anywhere beyond the answer row itself.
#include <QList>
#include <QString>

#include "common/registervalues.h"

// The table's rows as a fresh build makes them, from the station settings
// (SettingsIni) as they stand now, StationCode and CurrentStaff.
QList<CardDataRow> freshCardTransactionData();

// "MakeArray": the table built anew (every earlier value gone).
// "Write", name, value: the first row of that name takes the value; a name
// the table does not hold changes nothing.
// "Read", name: the value of the first row of that name; a missing name
// shows "ERROR READING " + NAME + CR (title "SYSTEM ERROR") and gives " ".
// Any other mode does nothing and gives the empty text.
QString MERCURYDATA(const QString &mode, const QString &name = QString(),
                    const QString &value = QString());

// The 1-based position of the first row named exactly `name`; 0 for none.
int AARRAYSCAN(const QList<CardDataRow> &table, const QString &name);

// A card number as it may be stored or logged: every digit but the last
// four replaced by "X" (other characters kept); a text of four digits or
// fewer is returned as it is.
QString maskCardNumber(const QString &number);
// The text with every card number written out in it masked the same way: a
// run of 13 to 19 digits, blanks or dashes allowed between groups of them,
// whatever its check digit. Where groups run on beyond 19 digits, the most
// groups from the left that hold 13 to 19 digits are masked together.
QString maskCardNumbersIn(const QString &text);
// The text with the content of every element `tag` (its name in any case)
// masked as a card number, then every other card number in it masked too.
QString maskCardElementsIn(const QString &text, const QString &tag);

// The customer took a gift card's balance in cash on the integrated card
// path (set by its card window; the card slip and the credit menu read it).
extern bool GiftCashOut;
