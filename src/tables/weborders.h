#pragma once
// The web store's order XML as the register and the web-store link read it:
// ORDERS_PARSE, the small tag reader, and the sale rows an order's item
// list gives.
//
// An order's item list is a run of "item" elements, each holding "sku",
// "name", "size", "quantity" and "price". An item list in which an element
// is opened and never closed cannot be read as the web store meant it: the
// order's rows are then not built at all (the problem says which element),
// so that an order is never put on a sale with part of its items.
#include <QString>
#include <QStringList>

// The text inside the first element `tag` of `xml`, both taken in capitals
// (so the result is in capitals). The opening is found as tag + ">", without
// "<"; an opening without a closing "</" tag ">" gives the text
// "Sorry - invalid XML response for <TAG>. No </TAG> was found."; no
// opening gives an empty text, as does a closing tag before the opening.
QString ORDERS_PARSE(const QString &xml, const QString &tag);

// The error text ORDERS_PARSE gives for `tag` opened and not closed.
QString ordersParseError(const QString &tag);

// The "item" values of an order's item list, in capitals, one after the
// other as ORDERS_PARSE finds them: each search starts after the last
// "</ITEM>" found (or six characters on when there is none), and the walk
// ends when 10 characters or less remain. An item opened and not closed
// gives ORDERS_PARSE's error text as its value; an empty item an empty one.
QStringList webOrderItems(const QString &xmlList);

struct WebOrderRows {
    QStringList rows; // one 84-column sale row per item
    QString problem;  // empty when the list was read whole
};

// The sale rows of an order's item list, every item with the line code
// `lineCode` (two characters). Stock code, name and size in capitals in
// their columns, the quantity and price × quantity with two decimals, and
// the item's price text as it stands right-aligned in the unit-price
// columns (a price text too wide for them is written with two decimals).
// A list of 10 characters or less gives no rows.
WebOrderRows webOrderRows(const QString &xmlList, const QString &lineCode);

// The shipping row of an order's shipping price: code "SHP", description
// "SHIPPING ONLINE ORDER", quantity 1.00, no tax code. webShippingFits()
// says whether the price fits the row's price and total columns.
bool webShippingFits(double shipPrice);
QString webShippingRow(double shipPrice);
