#pragma once
// The texts of the fast keys, built from values and returned as values: the
// line of the FastKeys window's item list for one key pressed (FastKeyLine),
// the sale row it becomes on the register, the customer-display text of a
// key, and the line of a key in the programming windows' key list. Also the
// two layout rules the fast-key windows share: a window made to fit the
// screen, and key captions wrapped over several lines.
//
// A FastKeyLine, columns 1-based:
//    1-24  key name, cut or padded to 24
//   25-30  quantity, 6 wide with 2 decimals
//      31  blank
//   32-40  unit price, 9 wide with 2 decimals, never signed
//   41-42  tax code "TB", "T1", "T2" or two blanks
//   43-54  line total, 12 wide with 2 decimals (negative for a credit key)
//   55-64  blanks
//   65-    the stock code, trimmed (nothing when the key has none)
// followed by CR LF in the list.
#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

// The tax code of a key's row: "TB" with both taxes, "T1", "T2" or two blanks.
QString fastKeyTaxCode(const QStringList &row);

// Whether a quantity, a unit price and their total show whole in the columns
// of a FastKeyLine and of the sale row it becomes.
bool fastKeyQuantityFits(double quantity);
bool fastKeyAmountsFit(double quantity, double unitPrice);

// The FastKeyLine of a key (without its CR LF): `unitPrice` is the price the
// line charges, negative for a credit key; its column shows it unsigned.
QString FASTKEYLINE(const QString &name, double quantity, double unitPrice, const QString &taxCode,
                    const QString &stockCode);

// The customer display's text for a key: the clearing codes 31 and 20, the
// first 19 characters of the name, CR LF, the quantity (whole numbers
// without decimals) and " @ " and the price ("-" before a credit's digits).
QString fastKeyPoleText(const QString &name, double quantity, double unitPrice);

// The 84-column sale row of one FastKeyLine: the stock code in columns 1-17,
// the key name from column 18, the quantity in 56-63, the unit price in
// 64-72, the tax code in 73-74 and the total in 75-84.
QString fastKeySaleRow(const QString &fastKeyLine);
// The sale rows of an item-list text (FastKeyLines each ended by CR LF),
// joined by CR LF without one after the last; empty for a blank list.
QString fastKeySaleRows(const QString &itemList);

// The programming windows' line of a key (80 columns, 77 when its price is
// empty): number, name, stock code or "None", the credit and tax switches as
// "Y" or "N", and the price centred in ten.
QString fastKeyListLine(const QStringList &row);

// Shows `caption` on the button centred and wrapped over as many lines as it
// needs at word breaks (a word too long for a line is broken inside), with
// the font made smaller, half a point at a time down to 6 points, until every
// line fits the button. An "&" shows as itself. The plain caption stays in
// the button's property "caption".
void setWrappedCaption(QPushButton *button, const QString &caption);
