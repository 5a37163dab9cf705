/*
 * Gives the register's shared values their storage and one function that puts each of them back to
 * its start-of-run default. The values are plain globals, so code such as CUTTAPE and PRINTIT2
 * reads and writes them directly, with no lock and no notice of a change. A constant at the end of
 * the file calls the function during static initialisation; standing last, it runs after the
 * strings and lists above it have been constructed. A new value needs its definition here, its
 * extern line in the header and its line in the function.
 */
#include "common/registervalues.h"

// The strings start out empty here; the non-empty defaults, such as "0" for this one and "1" for
// LineQtyText, come only from resetRegisterValues().
QString EnteredCode;
QString LineStockCode;
QString LineDescription;
QString LineQtyText;
QString LinePriceText;
QString LineDiscountText;
QString LineOnHandText;
bool LineTax1 = false;
bool LineTax2 = false;
QString BackOrderQtyText;
double BackOrderPrice = 0;
bool SkipItemDetail = false;
bool LineOnSale = false;
bool LineDiscountable = true;
bool BonusAccepted = false;
int PriceLevel = 1;
double MatrixOnHand = 0;
QString MatrixNote;
bool SerialForReturn = false;
bool SerialNumberPicked = false;

double DialogAmount = 0;

QString DefaultTax1Name;
QString DefaultTax2Name;
double DefaultTax1Rate = 0;
double DefaultTax2Rate = 0;
bool DefaultTax1On = true;
bool DefaultTax2On = true;
bool StaffDiscountAllowed = false;
double GiftCardMaximum = 500;
double LastCustomerNumber = 0;
int AltTaxChoice = 0;

bool ClientOnSale = false;
bool SaleRecalled = false;
bool EmailAfterPrint = false;
QList<ShipWeight> ShipWeights;
double SaleCurrencyAmount = 0;
QString SaleChangeText;
bool GiftReceiptWanted = false;
QString SaleClientName;
bool CardApproved = false;
QString CardOutcome;
QString CardApprovalCode;
QString SaleCardText;
QString SaleShipTo;
QList<CardDataRow> CardTransactionData;
QString GiftCardBalanceText;
QString CarriedAddress;
QString SlipCopyLabel;
bool PinPadReloadRequested = false;
QString EmvReceiptReply;

QString RandomWeightLayout;
QStringList ScaleSettings;
bool DrawerCashOnly = false;
bool LocalChange = false;
bool UseXCharge = false;
bool UseMps = false;
bool MercuryCanada = false;
bool UseTransNet = false;
bool AutoPrintSlip = false;
bool HideUndefinedFastKeys = false;
QList<QStringList> KeyArray;
int CategoryKeyNumber = 0;
QString GatewayPassPhrase;
bool GatewayUseHttp = false;
QString GatewayHost;
QString GatewayLaneName;
QString GatewayStoreName;
QString GatewayPort;
// PRINTIT2 overwrites this when it is given a USBPOS name, and a later CUTTAPE then sends its cut
// to that printer.
QString ReceiptPrinterPort;
bool DrawerPadPopAllowed = false;
QString CutterCodes;
// Set by CUTTAPE when a print throws; from then on CUTTAPE returns false before it builds a job.
bool CutterFaulted = false;
bool DrawerPopOn = false;
QString CashDrawerPort;
QString PinPadType;
QList<QStringList> CurrencyList;
QStringList CurrencyNames;
bool StaffSalesDeleted = false;

// Must not be relied on from another file's static initialiser: the order between files is not
// fixed, so these strings may not be constructed yet.
void resetRegisterValues()
{
    EnteredCode = QStringLiteral("0");
    LineStockCode.clear();
    LineDescription.clear();
    LineQtyText = QStringLiteral("1");
    LinePriceText = QStringLiteral("0.00");
    LineDiscountText = QStringLiteral("0.00");
    LineOnHandText = QStringLiteral("0.00");
    LineTax1 = false;
    LineTax2 = false;
    BackOrderQtyText = QStringLiteral("0.00");
    BackOrderPrice = 0;
    SkipItemDetail = false;
    LineOnSale = false;
    LineDiscountable = true;
    BonusAccepted = false;
    PriceLevel = 1;
    MatrixOnHand = 0;
    MatrixNote.clear();
    SerialForReturn = false;
    SerialNumberPicked = false;

    DialogAmount = 0;

    DefaultTax1Name.clear();
    DefaultTax2Name.clear();
    DefaultTax1Rate = 0;
    DefaultTax2Rate = 0;
    DefaultTax1On = true;
    DefaultTax2On = true;
    StaffDiscountAllowed = false;
    // The number and true/false defaults stand both here and at the definitions, so change the two
    // together; this assignment runs last and wins.
    GiftCardMaximum = 500;
    LastCustomerNumber = 0;
    AltTaxChoice = 0;

    ClientOnSale = false;
    SaleRecalled = false;
    EmailAfterPrint = false;
    ShipWeights.clear();
    SaleCurrencyAmount = 0;
    SaleChangeText.clear();
    GiftReceiptWanted = false;
    SaleClientName.clear();
    CardApproved = false;
    CardOutcome.clear();
    CardApprovalCode.clear();
    SaleCardText = QStringLiteral("NONE");
    SaleShipTo.clear();
    CardTransactionData.clear();
    GiftCardBalanceText.clear();
    CarriedAddress.clear();
    SlipCopyLabel.clear();
    PinPadReloadRequested = false;
    EmvReceiptReply.clear();

    RandomWeightLayout = QStringLiteral("UPC-12 With 4 Digit Price");
    ScaleSettings.clear();
    DrawerCashOnly = false;
    LocalChange = false;
    UseXCharge = false;
    UseMps = false;
    MercuryCanada = false;
    UseTransNet = false;
    AutoPrintSlip = false;
    HideUndefinedFastKeys = false;
    KeyArray.clear();
    CategoryKeyNumber = 0;
    GatewayPassPhrase.clear();
    GatewayUseHttp = false;
    GatewayHost.clear();
    GatewayLaneName.clear();
    GatewayStoreName.clear();
    GatewayPort.clear();
    ReceiptPrinterPort.clear();
    DrawerPadPopAllowed = false;
    // With the codes emptied, CUTTAPE still sends nothing after a reset, although the fault flag
    // is cleared next, until codes are loaded again.
    CutterCodes.clear();
    CutterFaulted = false;
    DrawerPopOn = false;
    CashDrawerPort.clear();
    PinPadType.clear();
    CurrencyList.clear();
    CurrencyNames.clear();
    StaffSalesDeleted = false;
}

namespace
{
// The defaults hold from the first moment of the run.
const bool initialised = (resetRegisterValues(), true);
} // namespace
