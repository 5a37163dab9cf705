// STAND-IN FOR THE SHARED SALE ARITHMETIC: see saleseam.h. Every body here
// is replaced by the shared function its declaration names.
#include "register/saleseam.h"

#include "common/text.h"
#include "tables/inventoryserver.h"

double SaleTotal = 0;
double SaleSubtotal = 0;
QString SaleTender;
QString SplitTender;
double SplitAmount = 0;
double AmountTendered = 0;
double TotalTendered = 0;
QString ChangeText;
bool SplitOnly = false;
bool SaleRounded = false;
QString ForeignCurrency;
double ExchangeRate = 0;
bool ChangeInForeign = false;
bool CashDiscountApplied = false;
int SaleCopies = 1;
QString SaleTransactionNo;
QString SaleCardAccount;
bool PaymentCancelled = false;
int OutputChoice = 1;
QString DefaultTender;
QString DefaultSplitTender;
int DefaultCopies = 1;
bool ExtraCopy = false;
double SaleTaxTotal = 0;
bool SaleTax1On = true;
bool SaleTax2On = true;
bool SaleChargeOn = false;
double SaleNumber = 0;

// SplitAmount, the default values, ExtraCopy, the two tax switches, SaleChargeOn and SaleNumber
// are not touched here and carry over into the next sale.
void resetSalePayment()
{
    SaleTotal = 0;
    SaleSubtotal = 0;
    // The tenders and the copies come from the defaults, so those must be loaded before the first
    // reset; until then the tenders are empty.
    SaleTender = DefaultTender;
    SplitTender = DefaultSplitTender;
    AmountTendered = 0;
    TotalTendered = 0;
    ChangeText.clear();
    SplitOnly = false;
    SaleRounded = false;
    ForeignCurrency.clear();
    ExchangeRate = 0;
    ChangeInForeign = false;
    CashDiscountApplied = false;
    SaleCopies = DefaultCopies;
    SaleTransactionNo.clear();
    SaleCardAccount.clear();
    PaymentCancelled = false;
    OutputChoice = 1;
    SaleTaxTotal = 0;
}

namespace
{

// value right-aligned in `width` characters with two decimals.
QString fixed(double value, int width)
{
    // Padding never cuts: 12.5 in width 8 gives three blanks and "12.50", but a text longer than
    // the width pushes all later columns to the right.
    return QString::number(ROUND(value, 2), 'f', 2).rightJustified(width);
}

QString padOrCut(const QString &text, int width)
{
    // The last argument makes longer text be cut, so that a long description cannot move the
    // amounts.
    return text.leftJustified(width, QLatin1Char(' '), true);
}

} // namespace

QString saleRowText(const SaleRowFields &row)
{
    // The widths add up to 84: 17 + 30 + 1 + 6 + 1 + 8 + 1 + 8 + 2 + 1 + 9. The total fills
    // indexes 75 to 83, its point at 81, where isSaleAmountRow() looks for it; change a width and
    // both readers below must follow.
    return padOrCut(row.stockCode, 17) + padOrCut(row.description, 30) + QLatin1Char(' ') +
           padOrCut(row.size, 6) + QLatin1Char(' ') + fixed(row.quantity, 8) + QLatin1Char(' ') +
           fixed(row.unitPrice, 8) + padOrCut(row.code, 2) + QLatin1Char(' ') + fixed(row.total, 9);
}

bool isSaleAmountRow(QStringView row)
{
    // The size is tested first, which keeps the three indexes within the row.
    return row.size() >= 84 && row[81] == u'.' && row[82].isDigit() && row[83].isDigit();
}

double saleRowTotal(QStringView row)
{
    if (!isSaleAmountRow(row))
        return 0;
    // Index 74 is the blank before the nine-character total; trimming removes it with the padding.
    return row.mid(74, 10).trimmed().toDouble();
}

QString saleMoneyText(double value)
{
    return QString::number(ROUND(value, 2), 'f', 2);
}

SeamItemPricing priceStockItem(INVENTORYSERVER &inventory, const QString &mode, const QDate &)
{
    SeamItemPricing pricing;
    pricing.regularPrice = inventory.UNITPRICE1();
    pricing.quickPrice = pricing.regularPrice;
    // For a credit both tax flags keep their false default, whatever the item and the sale's
    // switches say.
    if (mode != QLatin1String("CREDIT")) {
        pricing.tax1 = SaleTax1On && inventory.TX1();
        pricing.tax2 = SaleTax2On && inventory.TX2();
    }
    return pricing;
}

double saleLineAmount(double unitPrice, double quantity)
{
    return ROUND(unitPrice * quantity, 2);
}

QString saleItemCode(bool tax1, bool tax2, double discountPercent)
{
    // A discount takes precedence over the tax letter, and the digit still tells the taxes: both
    // taxes with 10 percent off give "DB", tax 2 alone gives "T2".
    const QChar kind = discountPercent > 0 ? u'D' : (tax1 || tax2 ? u'T' : u' ');
    const QChar digit = tax1 && tax2 ? u'B' : tax1 ? u'1' : tax2 ? u'2' : u' ';
    return QString(kind) + digit;
}

QStringList returnRefundRows(double, bool, bool)
{
    return {};
}

QStringList kitRows(const QString &)
{
    return {};
}

QStringList invoiceMessageRows(const QString &)
{
    return {};
}

SeamTotals recalculateSale(const QStringList &rows, const SeamSaleInput &)
{
    SeamTotals totals;
    // With no rows the texts stay empty and fieldsRewritten stays false.
    if (rows.isEmpty())
        return totals;
    // Adding whole cents keeps binary fractions from building up over many rows: 0.10 and 0.20 are
    // added as 10 + 20 and give 0.30. Note rows add 0.
    qint64 cents = 0;
    for (const QString &row : rows)
        cents += qRound64(saleRowTotal(row) * 100);
    totals.fieldsRewritten = true;
    totals.saleSubtotal = double(cents) / 100;
    totals.preTaxTotal = totals.saleSubtotal;
    totals.saleTotal = totals.saleSubtotal;
    totals.subtotalText = saleMoneyText(totals.saleSubtotal);
    totals.taxesText = saleMoneyText(0);
    totals.totalText = saleMoneyText(totals.saleTotal);
    return totals;
}
