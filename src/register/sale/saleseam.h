#pragma once
// The register's side of the shared sale arithmetic (tables/saleline.h,
// tables/salepricing.h, tables/salemath.h): the few calls item entry and the
// totals make, in the register's own terms, each a thin call of the shared
// function its comment names. The sale's payment values are those of
// tables/salevalues.h.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "tables/saleline.h"
#include "tables/salemath.h"
#include "tables/salepricing.h"
#include "tables/salevalues.h"

class INVENTORYSERVER;

// --- one line of the sale ---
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

// What a stock line takes from its item and the client on the sale
// (saleItemOf, CHECKSALE, levelPricing, quickAddPrice): the regular price of
// the price level, the price without the item-detail dialog (the sale price
// when the item is on sale that day), the taxes the item bears of those on
// for the sale (none for credits) less the client's exemptions, and what
// CHECKSALE says of the sale price.
struct SeamItemPricing {
    double regularPrice = 0;
    double quickPrice = 0;
    bool tax1 = false;
    bool tax2 = false;
    int priceLevel = 1;
    bool repairClientLevel = false; // the client's level is to be written back as 1
    bool discountable = true;       // LineDiscountable
    std::optional<bool> onSale;     // LineOnSale, when the item has a dated promotion
};
SeamItemPricing priceStockItem(INVENTORYSERVER &inventory, const QString &mode,
                               const QDate &saleDate, const ClientPricing &client = {});
// round(unit price x quantity, 2) (lineTotal).
double saleLineAmount(double unitPrice, double quantity);
// The line code of a sold item from its taxes and line discount:
// "T1" "T2" "TB" "  ", or "D1" "D2" "DB" "D " with a discount (itemLineCode).
QString saleItemCode(bool tax1, bool tax2, double discountPercent);

// Notes that follow an item's row.
// The tax-refund notes of a taxed return of `total` (positive), one for each
// tax the line bears, with the sale's tax names, rates and compounding
// (returnRefund, taxRefundNote).
QStringList returnRefundRows(double total, bool lineTax1, bool lineTax2, bool compound);
// "INCLUDES:" and the kit's parts, under a kit (kitContentRows).
QStringList kitRows(const QString &kitMemo);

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
// What the recomputation gives (saleTotals).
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
