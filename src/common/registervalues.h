#pragma once
// The program-wide values of the register: the item-entry values a caller
// (the stock-code field, the pick list, the register's dialogs) hands to the
// item entry, the location's tax defaults and switches the register loads
// when it opens, the station's register settings, and the sale's card,
// currency and printing values that the payment window, the receipt and the
// save read. The register sets them when it opens and puts the sale's ones
// back for every new sale; resetRegisterValues() gives the start-of-run
// defaults (the values hold them when the run starts; tests call it between
// cases).
//
// The payment values of the sale (SaleTotal, SaleTender, SaleNumber, ...)
// are not here: they have their own file beside the sale arithmetic.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The line being added. The caller sets those its kind of line needs; the
// item entry resets them after every line.
extern QString EnteredCode;      // the code as entered, trimmed; "0" open the pick list,
                                 // "" or "-1" nothing to add, "-4" open the payment window
extern QString LineStockCode;    // the item code of a random-weight barcode, a non-stock code
extern QString LineDescription;  // description of a non-stock, credit or cash line
extern QString LineQtyText;      // quantity of the next line ("1" between lines)
extern QString LinePriceText;    // unit price of a non-stock, credit or cash line
extern QString LineDiscountText; // line discount percent from the item-detail dialog
extern QString LineOnHandText;   // quantity on hand shown by the item dialogs
extern bool LineTax1;            // the line bears tax 1
extern bool LineTax2;            // the line bears tax 2
extern QString BackOrderQtyText; // quantity back-ordered by the back-order dialog
extern double BackOrderPrice;    // prepaid unit amount of that back order
extern bool SkipItemDetail;      // the next item is added without the item-detail dialog
extern bool LineOnSale;          // the line took the item's sale price
extern bool LineDiscountable;    // the line takes the subtotal discount
extern bool BonusAccepted;       // the buy-n-get-m offer was accepted for the line
extern int PriceLevel;           // price level 1-4 of the next item
extern double MatrixOnHand;      // on hand of the matrix variant chosen
extern QString MatrixNote;       // the three values of the matrix variant chosen
extern bool SerialForReturn;     // the serial picker opens for a returned item
extern bool SerialNumberPicked;  // the serial picker gave the item a number; the item-detail
                                 // dialog then sells one piece, and clears it when it closes

// The third exchange value beside DialogText and DialogNumber: an amount a
// dialog hands back (the caller reads it and sets it back to 0). A double,
// so an amount keeps its cents exactly as typed (a float reads 12.34 as
// 12.3400001526).
extern double DialogAmount;

// The location's sale defaults, loaded when the register opens.
extern QString DefaultTax1Name;
extern QString DefaultTax2Name;
extern double DefaultTax1Rate; // percent
extern double DefaultTax2Rate; // percent
extern bool DefaultTax1On;
extern bool DefaultTax2On;
extern bool StaffDiscountAllowed; // setup STAFFDISC: staff of level 1 or 2 may discount
extern double GiftCardMaximum;    // setup GIFTCARDMAXN, 500 when it is 0
extern double LastCustomerNumber; // LASTCUSTNO of the counters record
extern int AltTaxChoice;          // alternate tax set-up of the sale, 0 for the location's

// The sale's state beyond its payment values.
extern bool ClientOnSale;
extern bool SaleRecalled;    // the sale was recalled from a suspended sale
extern bool EmailAfterPrint; // a mailed invoice is due with the sale
// {stock code, shipping weight} of the sale's items, for the shipping label.
struct ShipWeight {
    QString stockCode;
    double weight = 0;
};
extern QList<ShipWeight> ShipWeights;
// What the payment window leaves of a foreign-currency tender for the save's
// takings and the receipt: the amount tendered in that currency (0 for local
// funds), and the change worked out for it as text (in that currency or in
// local funds, as ChangeInForeign says; empty when none). The register
// empties ChangeText once the window has closed; these stay until the next
// sale.
extern double SaleCurrencyAmount;
extern QString SaleChangeText;
extern bool GiftReceiptWanted;
extern QString SaleClientName; // the client's name in document file names
extern bool CardApproved;      // the sale's card transaction was approved
// The outcome word of the last card run: "APPROVED", "CANCELLED", "CALL",
// "DUPE", "RUN RELOAD", "VOICE AUTHORIZATION CANCELLED" or empty.
extern QString CardOutcome;
extern QString CardApprovalCode;
extern QString SaleCardText; // card text of the receipt, "NONE" without a card
extern QString SaleShipTo;
// The current card transaction as {name, value} rows; empty: no card data.
struct CardDataRow {
    QString name;
    QString value;
};
extern QList<CardDataRow> CardTransactionData;
extern QString GiftCardBalanceText;
extern QString CarriedAddress; // city, state and zip offered to the next new client
extern QString SlipCopyLabel;  // "CARDHOLDER" or "MERCHANT" while a card slip prints
extern bool PinPadReloadRequested;
// The integrated card reply whose receipt lines are due to print, or empty.
extern QString EmvReceiptReply;

// The station's register settings ([POS], [MERCURY], [FIRSTDATA] of the
// station settings file), read every time the register opens.
extern QString RandomWeightLayout; // [POS] "RandomWeightType"
extern QStringList ScaleSettings;  // port, line preset, weigh command, zero command
extern bool DrawerCashOnly;        // the drawer opens when printing only for cash sales
extern bool LocalChange;           // change is always given in the local currency
extern bool UseXCharge;            // card path: the X-Charge program
extern bool UseMps;                // card path: the Datacap controls
extern bool MercuryCanada;         // the Datacap path is set up for Canada
extern bool UseTransNet;           // card path: the POSLynx gateway
extern bool AutoPrintSlip;         // print the slip as soon as a card is approved
extern bool HideUndefinedFastKeys;
// The station's copy of the fast keys: one row of nine texts per record of
// the fast-key table (tables/fastkeystable.h), loaded when the FastKeys
// window first opens in a run; and the top key whose category page the page
// programming window edits.
extern QList<QStringList> KeyArray;
extern int CategoryKeyNumber;
extern QString GatewayPassPhrase; // clear text while the register is open; stored sealed
extern bool GatewayUseHttp;
extern QString GatewayHost;
extern QString GatewayLaneName;
extern QString GatewayStoreName;
extern QString GatewayPort;
extern QString ReceiptPrinterPort;
extern bool DrawerPadPopAllowed; // the drawer pad's "Pop Drawer" opens the drawer
extern QString CutterCodes;
// A cut raised a fault this run: no cut is sent again until the run ends.
extern bool CutterFaulted;
extern bool DrawerPopOn; // the drawer opens when the receipt is printed
extern QString CashDrawerPort;
extern QString PinPadType; // "NONE", "USA" or "CANADA"
// The station's foreign currencies {name, rate, amount collected}, and
// "Local" followed by their names.
extern QList<QStringList> CurrencyList;
extern QStringList CurrencyNames;

// Shifts were deleted in the sales staff window this run. Not an entry of
// RebuildFlags: only the register's opening reads it, to run the pending
// table maintenance; the staff table itself is rebuilt with the setup group.
extern bool StaffSalesDeleted;

// Every value back to its start-of-run default.
void resetRegisterValues();
