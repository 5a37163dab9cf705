#pragma once
// The sale in progress as text: the register's line list holds one row per
// line, rows joined by CR LF (the last without one), and the same text is
// the body of invoices, quotes and layaways. This file builds those rows and
// reads them back by their fixed columns; nothing here touches a table or a
// window.
//
// An amount row is exactly 84 characters (columns are 1-based):
//   1-16 stock code (17 for a non-stock code), 18-47 description, 49-54 size,
//   56-63 quantity, 65-72 unit price, 73-74 line code, 76-84 line total.
// Numbers are right-aligned with two decimals and a "." point: the quantity's
// point stands in column 61, the price's in 70 and the total's in 82.
// A row is an amount row when column 82 is "." and columns 83 and 84 are
// digits; every other row is a note and carries no amount. The tax-refund
// notes are the one kind of note that carries an amount (so they pass the
// test); they are told by their words "TAX1 REFUND" / "TAX2 REFUND".
//
// The save, the receipt and the stored documents read each number in its own
// columns, so every writer refuses a line saleLineFits() rejects: a quantity
// and a unit price up to 99,999.99 and a line total from -99,999.99 to
// 999,999.99 fit. Should a wider number reach saleLineText() all the same, it
// takes the blank column just before it (55, 64 or 75) so that its point
// stays put; wider still, its columns fill with "*" and the row is a note.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

inline constexpr int kSaleLineWidth = 84;

// The two characters in columns 73-74 of an amount row. Column 73 says what
// the row is, column 74 which taxes it bears:
//   "T1" "T2" "TB" "  "  a sold item taxed by tax 1, tax 2, both, none;
//   "D1" "D2" "DB" "D "  the same with a line discount (the price is already
//                        discounted and a regular-price note follows);
//   "X1" "X2" "XB" "X "  an item kept out of the subtotal discount;
//   "A1" "A2" "AB" "A "  a client's recurring charge;
//   "TS" "TR"            a taxed return, back into stock ("S") or not ("R");
//   "NS" "NR"            an untaxed return or a trade-in, stock or not;
//   "CU" a coupon or credit from the credit pad, "CR" any other customer
//   credit, "CA" cash back, "CP" a pay-out, "CI" a pay-in;
//   "B1" "B2" "BB" "BO"  a back order (prepaid and taxed, or "BO").
class LineCode
{
  public:
    LineCode() = default; // two blanks: a sold item without tax
    LineCode(char kind, char digit)
        : kind_(QChar::fromLatin1(kind)), digit_(QChar::fromLatin1(digit))
    {
    }
    // The first two characters of the text, a blank for each missing one.
    explicit LineCode(QStringView text);
    LineCode(const char *text) : LineCode(QString::fromLatin1(text)) {}

    QChar digit() const { return digit_; } // column 74
    QString text() const { return QString(kind_) + digit_; }
    // The same code with column 73 replaced ("T1" with 'X' gives "X1").
    LineCode withKind(char kind) const { return LineCode(char(kind), char(digit_.toLatin1())); }

    // Taxes by the digit alone, as the tax computation reads it: "1" or "B"
    // bears tax 1, "2" or "B" tax 2, anything else ("S", "R", "U", ...) none.
    bool bearsTax1() const { return digit_ == u'1' || digit_ == u'B'; }
    bool bearsTax2() const { return digit_ == u'2' || digit_ == u'B'; }
    bool keptOutOfDiscount() const { return kind_ == u'X'; } // column 73 "X"
    // "NS", "NR" and "CU": the credits the tax computation pools against the
    // taxable rows.
    bool isPooledCredit() const;

    bool operator==(const LineCode &other) const = default;

  private:
    QChar kind_ = u' ';
    QChar digit_ = u' ';
};

// The code of a sold or non-stock item from its taxes and line discount:
// "T1" "T2" "TB" "  ", or "D1" "D2" "DB" "D " with a discount above 0.
LineCode itemLineCode(bool tax1, bool tax2, double discountPercent);

// The fields of one amount row.
struct SaleLine {
    QString stockCode;   // columns 1-17, padded or cut to 17 (a stock item's
                         // PLU is 16 wide, so column 17 stays blank); empty
                         // for credits and cash movements
    QString description; // columns 18-47, padded or cut to 30
    QString size;        // columns 49-54, padded or cut to 6
    double quantity = 0; // always positive
    double unitPrice = 0;
    LineCode code;
    double total = 0; // negative for returns, trade-ins, credits, coupons, pay-outs
};

// The 84-character row of the line.
QString saleLineText(const SaleLine &line);
// True when every number of the line shows whole in its own columns (56-63,
// 65-72, 76-84), so that every reader of the row takes it as it was rung.
bool saleLineFits(const SaleLine &line);

// A number right-aligned in `width` characters with `decimals` decimals,
// rounded half away from zero, "-" directly before the first digit; "*"
// repeated `width` times when it does not fit. The register's fixed-width
// number form.
QString fixedNumber(double value, int width, int decimals = 2);
// A number with two decimals and no leading blanks ("12.50", "-3.00").
QString moneyText(double value);

// Reading rows (rows shorter than 84 characters read as blank-padded).
bool isAmountRow(QStringView row);
// "TAX1 REFUND" or "TAX2 REFUND" anywhere in the row.
bool isTaxRefundRow(QStringView row);
// The line total of an amount row in whole cents, exact: columns 75-84, a
// "-" anywhere makes it negative. 0 for a note.
qint64 rowTotalCents(QStringView row);
double rowTotal(QStringView row);
double rowQuantity(QStringView row);   // columns 55-63
LineCode rowCode(QStringView row);     // columns 73-74
QString rowStockCode(QStringView row); // columns 1-16, trimmed

// The rows of a line-list text (split at CR LF; the empty text has none),
// and the text of rows (joined by CR LF).
QStringList saleRows(const QString &text);
QString saleText(const QStringList &rows);
// The text with the rows appended: CR LF first unless the text is empty.
QString appendSaleRows(const QString &text, const QStringList &rows);

// Notes (each a row of its own).
// 17 blanks + the variant text the matrix picker left.
QString matrixNote(const QString &variantText);
// 17 blanks + "S/N-" + serial number.
QString serialNumberNote(const QString &serialNumber);
// 17 blanks + the upper-case trimmed tax name + " TAX1 REFUNDED" (tax 2:
// " TAX2 REFUNDED"), padded to column 75, then the refunded tax (shown
// negative) in columns 76-84; with tax-inclusive prices the row ends at
// column 75 and carries no amount.
QString taxRefundNote(int tax, const QString &taxName, double refund, bool taxIncludedPrices);
// 17 blanks + "REG. " + regular unit price + " / DISCOUNT " + discount
// amount, both with two decimals and no leading blanks.
QString regularPriceNote(double regularPrice, double discountAmount);
// 17 blanks + "THE FOLLOWING ITEM IS ON ORDER:".
QString backOrderHeading();
// 17 blanks + "NEXT ITEM WAS PREPAID ON INV#" + the invoice number as the
// back-order fill text carries it (8 characters).
QString prepaidBackOrderNote(const QString &invoiceNumber);

// The kit's parts as text, one row per "|"-separated entry of its KIT memo
// that has exactly three ","-separated fields (code, description, quantity):
// quantity + " - " + code + " " + description + CR LF, the fields as the
// memo holds them, a quantity ending in "00" without its last three
// characters ("2.00" shows as "2"). Empty for a memo without parts.
QString KITLIST(const QString &kitMemo);
// The kit-contents rows under an item: "INCLUDES:" and the KITLIST rows,
// all from column 1, then one empty row (the list ends with CR LF). No rows
// when KITLIST is empty.
QStringList kitContentRows(const QString &kitMemo);
// An item's invoice message as rows of at most 39 characters from column 1:
// each line of the memo is broken at blanks, a word longer than a row is cut.
QStringList invoiceMessageRows(const QString &message);
