#pragma once
// The program-wide values of the sale in progress that the register, the
// payment window, the receipt, the save, the sales log and the invoices all
// read: the payment of the sale and the sale's own switches. One name each,
// the payment window's names throughout. resetSalePayment() gives the
// values of a new sale; the register calls it when it starts one.
#include <QString>

// The payment of the sale.
extern double SaleTotal;           // amount due: subtotal + taxes + add-on charge - cash discount
extern double SaleSubtotal;        // subtotal before taxes
extern QString SaleTender;         // first method of payment
extern QString SplitTender;        // second method of payment
extern double SplitAmount;         // amount paid by the second method (kept from sale to sale)
extern double AmountTendered;      // amount of the first method, in the currency tendered
extern double TotalTendered;       // first amount + SplitAmount; a layaway's deposit
extern QString ChangeText;         // change owed, two decimals; empty when none
extern bool SplitOnly;             // the whole sale is paid by the second method
extern bool SaleRounded;           // a cash sale's amount due was rounded to MinimumCoin
extern QString ForeignCurrency;    // upper-case foreign currency tendered; empty for local
extern double ExchangeRate;        // units of ForeignCurrency per local unit
extern bool ChangeInForeign;       // the change is given in the foreign currency
extern bool CashDiscountApplied;   // the discount for cash payment is on for this sale
extern int SaleCopies;             // receipt or invoice copies to print (0-255)
extern QString SaleTransactionNo;  // location code + "-" + the sale number
extern QString SaleCardAccount;    // masked account number of the card that paid
extern bool PaymentCancelled;      // the last payment window was closed with Cancel
extern int TenderIndex;            // 1-based position of SaleTender in TenderNames
extern int SplitTenderIndex;       // 1-based position of SplitTender in AccountTenderNames
extern QString InvoicePrinterPort; // [POS] "POSInvoicePort"
extern int OutputChoice;           // the payment window's result: 0 back, 1 print, 2 preview,
                                   // 3 e-mail, 5 save without printing

// The station's defaults for a new sale ([POS] settings).
extern QString DefaultTender;      // [POS] "Default Tender"
extern QString DefaultSplitTender; // [POS] "Default Split Tender"
extern int DefaultCopies;          // [POS] "Copies"
extern bool ExtraCopy;             // [POS] "ExtraCopy": card tenders print one more copy

// The sale's own values that the payment names do not cover.
extern double SaleTaxTotal; // tax 1 + tax 2 of the sale
extern bool SaleTax1On;     // tax 1 is charged on this sale
extern bool SaleTax2On;     // tax 2 is charged on this sale
extern bool SaleChargeOn;   // the add-on charge applies to this sale
extern double SaleNumber;   // the sale's document number; 0 until one is taken

// The payment values of a new sale: tenders and copies from the defaults,
// the totals, amounts, change, currency and card values cleared,
// OutputChoice 1.
// SplitAmount keeps its value, as the payment window expects.
void resetSalePayment();

// Every value above back to its start-of-run default, defaults included
// (the values hold them when the run starts; tests call it between cases).
void resetSaleValues();
