#pragma once
// The fast-key table FASTKEYS.DBF in the program folder and the rows the
// register keeps of it in memory (KeyArray, common/registervalues.h).
//
// The table holds one record per key, record i being key i: keys 1-25 are the
// top page, and keys 25k+1 to 25k+25 the category page of top key k, 650 in
// all. Every field is text: the price with two decimals, the switches
// "TRUE" or "FALSE" (any other text is off). A record whose name is empty or
// equal to its own number is an undefined key.
//
// A row is nine trimmed texts in the order of the element constants below,
// which is not the table's field order (the price follows the switches).
//
// FASTKEYREAD loads every record (filling a short table up to 650 first);
// FASTKEYWRITE writes back only the rows it is given, each record locked
// around its change, so that keys other stations programmed meanwhile stay
// as they wrote them.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Keys and pages.
constexpr int kFastKeyCount = 650;
constexpr int kKeysPerPage = 25;

// The elements of a row (0-based positions in the QStringList).
enum FastKeyElement {
    kKeyNumber = 0,
    kKeyName = 1,
    kKeyCode = 2, // PLU: the stock code the key sells, or empty
    kKeyCredit = 3,
    kKeyTax1 = 4,
    kKeyTax2 = 5,
    kKeyPrice = 6, // UNITPRICE1
    kKeyCategory = 7,
    kKeyColour = 8, // COLOR: kept as it is, used by no window
    kKeyElementCount = 9
};

// The default record of key n: named by its number, price "0.00", every
// switch "FALSE", no stock code and no colour.
QStringList defaultFastKeyRow(int keyNumber);

// A switch is on only when its text is exactly "TRUE".
bool fastKeySwitchOn(const QString &text);
QString fastKeySwitchText(bool on);

// Whether row `rowNumber` (1-based) is a defined key: its name is not empty
// and not its own number written as text.
bool isDefinedFastKey(const QStringList &row, int rowNumber);

// The row's price as a number: its trimmed text read as a plain number (0
// for a text that is none).
double fastKeyPrice(const QStringList &row);
// A key asks for its price at the sale when its stored price is below 0.01.
bool fastKeyAsksPrice(const QStringList &row);

// The stored form of a typed price: its number as NUMERIC reads it, with two
// decimals and no leading blanks ("12.5" gives "12.50", "" gives "0.00",
// "1,250" gives "1250.00"). A number too wide for nine characters keeps
// every digit (the field holds twelve).
QString fastKeyPriceText(const QString &entry);

// Opens ProgramFolder + "fastkeys.dbf" shared, appends default records until
// it holds 650 (ADDREC asks on `owner` when an append fails; a refused append
// stops the filling, and the records there are are read), and returns one row
// per record in record order. A table that cannot be opened gives no rows.
QList<QStringList> FASTKEYREAD(QWidget *owner);

// Writes rows[i - 1] into record i for every key number i in `keys` (1 to
// 650 and within the table), each record locked while it changes: KEYNUM
// the record number, then name, code, price, the three switches, the
// category switch and the colour. The keys that could not be written (the
// table could not be opened, a lock was refused or the record is missing)
// come back; empty when every key was written.
QList<int> FASTKEYWRITE(QWidget *owner, const QList<QStringList> &rows, const QList<int> &keys);
