#pragma once
// STAND-IN FOR THE SHARED SALE ARITHMETIC. The register reaches the sale's
// arithmetic (the line text, the line's price and code, the totals) and the
// sale's payment values only through this file, so that the shared sale
// arithmetic beside the table layer (tables/saleline.h, tables/salemath.h,
// tables/salepricing.h, tables/salevalues.h) replaces it in one place:
//  - the payment values below are declared exactly as tables/salevalues.h
//    declares them: drop this block and its definitions in saleseam.cpp and
//    include that header instead;
//  - each function below names the shared function that takes its place.
// What is here is deliberately the least a sale needs: a line is quantity x
// price, rounded to cents; no taxes, discounts, sale prices or offers.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

class INVENTORYSERVER;

// --- the sale's payment values (as tables/salevalues.h) ---
extern double SaleTotal;           // amount due
extern double SaleSubtotal;        // subtotal before taxes
extern QString SaleTender;         // first method of payment
extern QString SplitTender;        // second method of payment
extern double SplitAmount;         // amount paid by the second method (kept from sale to sale)
extern double AmountTendered;      // amount of the first method
extern double TotalTendered;       // first amount + SplitAmount
extern QString ChangeText;         // change owed; empty when none
extern bool SplitOnly;             // the whole sale is paid by the second method
extern bool SaleRounded;           // a cash sale's amount due was rounded to MinimumCoin
extern QString ForeignCurrency;    // foreign currency tendered; empty for local
extern double ExchangeRate;        // units of ForeignCurrency per local unit
extern bool ChangeInForeign;       // the change is given in the foreign currency
extern bool CashDiscountApplied;   // the discount for cash payment is on for this sale
extern int SaleCopies;             // receipt or invoice copies to print
extern QString SaleTransactionNo;  // location code + "-" + the sale number
extern QString SaleCardAccount;    // masked account number of the card that paid
extern bool PaymentCancelled;      // the last payment window was closed with Cancel
extern int OutputChoice;           // the payment window's result (1 print)
extern QString DefaultTender;      // [POS] "Default Tender"
extern QString DefaultSplitTender; // [POS] "Default Split Tender"
extern int DefaultCopies;          // [POS] "Copies"
extern bool ExtraCopy;             // [POS] "ExtraCopy"
extern double SaleTaxTotal;        // tax 1 + tax 2 of the sale
extern bool SaleTax1On;            // tax 1 is charged on this sale
extern bool SaleTax2On;            // tax 2 is charged on this sale
extern bool SaleChargeOn;          // the add-on charge applies to this sale
extern double SaleNumber;          // the sale's document number; 0 until one is taken
// The payment values of a new sale (as resetSalePayment of tables/salevalues.h).
void resetSalePayment();

// --- one line of the sale ---
// The unit cost of an item sold on the sale, for the margin display (as
// MarginCost of tables/salemath.h: drop it here on the swap).
struct MarginCost {
    QString stockCode; // trimmed
    double unitCost = 0;
};

// The fields of an amount row (as SaleLine of tables/saleline.h).
struct SaleRowFields {
    QString stockCode; // columns 1-17
    QString description;
    QString size;
    double quantity = 0;
    double unitPrice = 0;
    QString code = QStringLiteral("  "); // columns 73-74
    double total = 0;
};
// The 84-character amount row (saleLineText).
QString saleRowText(const SaleRowFields &row);
// True for an amount row: "." in column 82 and digits in 83-84 (isAmountRow).
bool isSaleAmountRow(QStringView row);
// The line total of an amount row, 0 for a note (rowTotal).
double saleRowTotal(QStringView row);
// A number with two decimals and no blanks ("12.50") (moneyText).
QString saleMoneyText(double value);

// What a stock line takes from its item (saleItemOf, CHECKSALE,
// levelPricing, quickAddPrice): the regular price (UNITPRICE1 here), the
// price without the item-detail dialog (the regular price here) and the
// taxes the item bears of those on for the sale (none for credits).
struct SeamItemPricing {
    double regularPrice = 0;
    double quickPrice = 0;
    bool tax1 = false;
    bool tax2 = false;
};
SeamItemPricing priceStockItem(INVENTORYSERVER &inventory, const QString &mode,
                               const QDate &saleDate);
// round(unit price x quantity, 2) (lineTotal).
double saleLineAmount(double unitPrice, double quantity);
// The line code of a sold item from its taxes and line discount:
// "T1" "T2" "TB" "  ", or "D1" "D2" "DB" "D " with a discount (itemLineCode).
QString saleItemCode(bool tax1, bool tax2, double discountPercent);

// Notes that follow an item's row; none here.
// The tax-refund notes of a taxed return (returnRefund, taxRefundNote).
QStringList returnRefundRows(double total, bool lineTax1, bool lineTax2);
// "INCLUDES:" and the kit's parts, under a kit (kitContentRows).
QStringList kitRows(const QString &kitMemo);
// The item's invoice message in rows of 39 characters (invoiceMessageRows).
QStringList invoiceMessageRows(const QString &message);

// --- the totals ---
// What the recomputation reads besides the rows (SubtotalInput and its
// SaleTaxes); the register fills it from its window and the sale's values.
struct SeamSaleInput {
    QString tax1Name;
    QString tax2Name;
    double tax1Rate = 0;
    double tax2Rate = 0;
    bool tax1On = true;
    bool tax2On = true;
    bool taxIncludedPrices = false;
    bool compound = false;
    double chargeRate = 0;
    bool chargeOn = false;
    bool chargeTaxed = false;
    QString discountCaption = QStringLiteral("Discount");
    bool mayDiscount = false;
    bool cashDiscountApplied = false;
    double cashDiscountRate = 0;
    QString clientBox;
    double clientDiscount = 0;
    bool showMargin = false;
    QList<MarginCost> margins;
    QString saleTender;
    bool extraCopy = false;
    int defaultCopies = 1;
};
// What the recomputation gives (saleTotals): here the subtotal is the sum of
// the amount rows and the amount due equals it; no taxes, charge or
// discount, and nothing changes besides the totals.
struct SeamTotals {
    bool fieldsRewritten = false; // false for an empty line list
    double saleSubtotal = 0;
    double preTaxTotal = 0;
    double discountPercent = 0;
    double cashDiscount = 0;
    double charge = 0;
    double tax1 = 0;
    double tax2 = 0;
    double saleTaxTotal = 0;
    double saleTotal = 0;
    bool clientOnSale = false;
    QString subtotalText;
    QString taxesText;
    QString totalText;
    std::optional<QString> discountCaption;
    std::optional<QString> marginHeading;
    std::optional<int> saleCopies;
};
SeamTotals recalculateSale(const QStringList &rows, const SeamSaleInput &input);
