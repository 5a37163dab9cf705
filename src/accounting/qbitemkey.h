#pragma once
// How an item of the accounting package is matched with a stock item: the
// package's item name and the store's stock code match when they are equal
// after removing surrounding blanks, taking the first 16 characters (the
// width of a stock code) and upper-casing. A stock code that only begins
// with the name is no match.
#include <QString>

class DBSERVER;

// The key a name or stock code is matched by (see above).
QString itemMatchKey(const QString &nameOrCode);

// Positions `inventory`, whose current order is the stock-code order (key
// UPPER(PLU)), on the stock item that `name` matches; false when none does
// (the table then stands at its end).
bool seekItem(DBSERVER &inventory, const QString &name);
