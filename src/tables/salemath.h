#pragma once
// The totals of a sale, worked out from its rows alone: the subtotal, the
// subtotal discount, the add-on charge, the two taxes and the amount due,
// with what the recomputation changes besides the totals (the Discount
// button's caption, the extra receipt copy for card tenders, the margin
// heading). Plain functions: the register passes the rows and the sale's
// settings and shows what comes back; the same rows and settings always give
// the same result.
//
// Rounding, half away from zero through ROUND (common/text.h), only where
// money is made by multiplication: the subtotal discount, the add-on charge
// and each tax total (first to three decimals, then to two). Row taxes are
// summed unrounded. Negative tax totals (refunds) are rounded the same way
// as positive ones, so every total has whole cents; a tax total of
// 1,000,000 or more is rounded like any other. Sums of rows are added in
// whole cents, so they carry no binary remainder.
//
// Tax and the subtotal discount: a row kept out of the discount ("X" in
// column 73) is taxed on its full amount; every other positive row is taxed
// on its amount less its share of the discount.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The sale's taxes and add-on charge, as they stand for this sale.
struct SaleTaxes {
    QString tax1Name;               // SaleTax1Name
    QString tax2Name;               // SaleTax2Name
    double tax1Rate = 0;            // SaleTax1Rate, percent
    double tax2Rate = 0;            // SaleTax2Rate, percent
    bool tax1On = true;             // SaleTax1On: tax 1 is charged on this sale
    bool tax2On = true;             // SaleTax2On
    bool taxIncludedPrices = false; // TaxIncludedPrices (setup VAT): line amounts hold their taxes
    bool compound = false;          // LTAXCOMPOUND (setup TAXCOMP): tax 2 on the amount plus tax 1
    double chargeRate = 0;          // NCHARGE2 (setup CHARGE2), percent
    bool chargeOn = false;          // SaleChargeOn: the add-on charge applies to this sale
    bool chargeTaxed = false; // LCHG2TAXED (setup CHG2TAXED): the charge bears the sale's taxes
};

// One row of the margin list: the unit cost of an item sold on the sale.
struct MarginCost {
    QString stockCode; // trimmed
    double unitCost = 0;
};

// What the recomputation reads besides the rows.
struct SubtotalInput {
    SaleTaxes taxes;
    // The Discount button's caption: the subtotal-discount percent lives in it.
    QString discountCaption = QStringLiteral("Discount");
    bool mayDiscount = false;         // LDISCOUNT: the user may give a subtotal discount
    bool cashDiscountApplied = false; // CashDiscountApplied (payment window)
    double cashDiscountRate = 0;      // CashDiscountRate (setup DISC4CASH)
    QString clientBox;                // the client box's text (MLECLIENT)
    double clientDiscount = 0;        // DISCOUNT of the client shown in the box
    bool showMargin = false;          // LSHOWMARGIN ([POS] "Display Margin")
    QList<MarginCost> margins;        // AMARGIN
    QString saleTender;               // SaleTender
    bool extraCopy = false;           // ExtraCopy ([POS] "ExtraCopy")
    int defaultCopies = 1;            // DefaultCopies ([POS] "Copies")
};

// The subtotal and its discount.
struct DiscountResult {
    double saleSubtotal = 0;                // SaleSubtotal: amount rows, tax-refund rows excepted
    double excludedTotal = 0;               // the rows kept out of the discount ("X")
    double discountPercent = 0;             // NAMT_DISCOUNT
    double cashDiscount = 0;                // NCASHDISCOUNT: the discount amount taken off
    bool clientOnSale = false;              // ClientOnSale: the trimmed client box is longer than 9
    std::optional<QString> discountCaption; // the caption when it changes (client's discount)
    std::optional<QString> marginHeading;   // "Line Total (35.5)" with the margin display
};
// The subtotal, the subtotal discount and the margin heading of the rows.
// The percent comes from input.discountCaption; with none there, a client on
// the sale brings its own discount, which becomes the caption ("10.00"). The
// rows kept out of the discount are taken off its base; a base of 0 or less
// gives no discount.
DiscountResult CALCDISCOUNT(const QStringList &rows, const SubtotalInput &input);

// The add-on charge: round(subtotal x rate / 100, 2) when the rate is above
// 0, the charge is on for the sale and the subtotal is above 0; else 0.
double addOnCharge(double saleSubtotal, const SaleTaxes &taxes);

// A positive row's amount after the subtotal discount:
// amount - round(percent / 100 x amount, 2), when the user may discount,
// the percent is above 0 and the row is not kept out of the discount.
double discountedRowAmount(double amount, bool keptOutOfDiscount, double discountPercent,
                           bool mayDiscount);
// The share of the subtotal discount a row of line total `amount` takes
// (the amount less discountedRowAmount): 0 for a row kept out of the
// discount ("X"), a row of 0 or less, or without a discount in force. The
// taxes and the save take every row's share from here.
double subtotalDiscountShare(double amount, bool keptOutOfDiscount, double discountPercent,
                             bool mayDiscount);

// A tax total rounded to three decimals and then to two (1.2346 gives 1.24).
double roundTaxTotal(double total);

struct TaxResult {
    double tax1 = 0; // NCALCTAX1
    double tax2 = 0; // NCALCTAX2
};
// Tax 1 and tax 2 of the rows, with the subtotal discount in force and the
// add-on charge. With both taxes off for the sale, both are 0. Untaxed
// returns, trade-ins and coupons ("NS", "NR", "CU") form a credit that is
// taken off the positive rows in list order before they are taxed (not with
// tax-inclusive prices). Taxed returns bear no tax of their own; their
// refund rows add their (negative) amount. With the charge taxed, it bears
// each tax that is on for the sale; with compounding, tax 2 on the charge is
// taken on the charge plus the charge's tax at the tax-1 rate.
TaxResult ADDTAX(const QStringList &rows, const SaleTaxes &taxes, double discountPercent,
                 bool mayDiscount, double charge);

// Everything a recomputation of the totals gives.
struct SaleTotals {
    // False for an empty line list: the three total fields keep what they
    // show and every total is 0.
    bool fieldsRewritten = false;

    double saleSubtotal = 0;    // SaleSubtotal
    double preTaxTotal = 0;     // NPRETAXTOTAL
    double discountPercent = 0; // NAMT_DISCOUNT
    double cashDiscount = 0;    // NCASHDISCOUNT
    double charge = 0;          // NAMTCHRG2
    double tax1 = 0;            // NCALCTAX1
    double tax2 = 0;            // NCALCTAX2
    double saleTaxTotal = 0;    // SaleTaxTotal
    double saleTotal = 0;       // SaleTotal: the amount due
    double shownSubtotal = 0;   // what SUBTOTAL shows
    bool clientOnSale = false;  // ClientOnSale

    // The three fields' texts: two decimals, no leading blanks.
    QString subtotalText; // SUBTOTAL (SLESUBTOTAL)
    QString taxesText;    // TAXES (SLETAXES)
    QString totalText;    // TOTAL (SLEAMTDUE)

    // What changes besides the totals; unset when it stays as it is.
    std::optional<QString> discountCaption; // the Discount button's caption
    std::optional<QString> marginHeading;   // the heading above the line totals
    std::optional<int> saleCopies;          // SaleCopies: the extra copy of a card tender
};
// The recomputation of the sale's totals from its rows (SHOWSUBTOTAL):
// with the discount for cash payment on, its rate becomes the caption
// ("2.00 %"); then the subtotal and discount, the charge, the taxes (only
// when a tax is on) and the amount due: without tax-inclusive prices
// subtotal + taxes + charge - discount, with them subtotal + charge -
// discount (SUBTOTAL then shows the amount without its taxes). The extra
// card copy is decided also for an empty list.
SaleTotals saleTotals(const QStringList &rows, const SubtotalInput &input);

// The card tenders that print an extra receipt copy: the trimmed upper-case
// tender occurs within this text.
inline constexpr const char *kCardTenderList =
    "JCB,AMEX,VISA,MASTERCARD,VISA/MASTER,DINER'S CLUB,DINER'S CARD,DISCOVER,GIFT CARD";
bool isCardTender(const QString &tender);
