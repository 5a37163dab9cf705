/*
 * Holds the sale's shared values as plain globals with two nested resets: the full one clears the
 * station defaults, then runs the payment reset, which copies those defaults into the new sale.
 * The constant at the end runs the full reset at start-up and must stay below the variables,
 * because a file's globals are initialised in the order they are defined.
 */
#include "tables/salevalues.h"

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
int TenderIndex = 0;
int SplitTenderIndex = 0;
QString InvoicePrinterPort;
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

// Leaves the tax and charge switches, tender positions, sale and transaction numbers and cancel
// flag as they were.
void resetSalePayment()
{
    SaleTotal = 0;
    SaleSubtotal = 0;
    SaleTaxTotal = 0;
    SaleTender = DefaultTender;
    SplitTender = DefaultSplitTender;
    SaleCopies = DefaultCopies;
    ForeignCurrency.clear();
    ExchangeRate = 0;
    AmountTendered = 0;
    TotalTendered = 0;
    ChangeText.clear();
    ChangeInForeign = false;
    SaleRounded = false;
    SplitOnly = false;
    SaleCardAccount.clear();
    OutputChoice = 1;
}

void resetSaleValues()
{
    // Cleared before the payment reset copies them; in the other order an old DefaultCopies of 3
    // would survive in SaleCopies.
    DefaultTender.clear();
    DefaultSplitTender.clear();
    DefaultCopies = 1;
    ExtraCopy = false;
    resetSalePayment();
    SplitAmount = 0;
    CashDiscountApplied = false;
    SaleTransactionNo.clear();
    PaymentCancelled = false;
    TenderIndex = 0;
    SplitTenderIndex = 0;
    InvoicePrinterPort.clear();
    SaleTax1On = true;
    SaleTax2On = true;
    SaleChargeOn = false;
    SaleNumber = 0;
}

namespace
{
// The defaults hold from the first moment of the run.
const bool initialised = (resetSaleValues(), true);
} // namespace
