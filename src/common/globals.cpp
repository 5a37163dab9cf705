#include "common/globals.h"

#include <QFileInfo>

INIFILESPEC *SettingsIni = nullptr;
QString ProgramFolder;
QString DataFolder;
QString SettingsFolder;
QString WorkFolder;
QString ProgramDrive;
QString PrintFile;
QString StationCode;
QString LocationCode;
QString ActiveInventoryFile;
QStringList LocationList;
QString ProductCaption;
QString CurrentStaff;
int AccessLevel = 0;
bool PasswordsRequired = false;
bool PasswordAccepted = false;
QList<UserRow> UserList;
QStringList TenderNames;
QStringList AccountTenderNames;
QStringList TenderSlotNames;
std::array<bool, RebuildGroupCount> RebuildFlags{};
QString DialogText;
bool DialogFlag = false;
QStringList SupplierList;
QStringList MonthNames;
double DialogNumber = 0;
QString PadText;
bool DayFirstDates = false;
QString StoreName;
QString TaxRegistrationNumber;
bool QuebecFlag = false;
double MinimumCoin = 0;
bool StaffIdRequired = false;
bool TaxIncludedPrices = false;
double CashDiscountRate = 0;
QString Charge2Name;
QString SaleTax1Name;
QString SaleTax2Name;
double SaleTax1Rate = 0;
double SaleTax2Rate = 0;
int InventorySortOrder = 1;
bool PosOnStartup = false;
bool RegisterToolbarFlag = false;
bool EpsonPoleDisplay = false;
bool PinPadInitDue = false;
bool ScaleInUse = false;
QString ScalePort;
bool PinPadDownloadDue = false;
QString BarcodePrinter;
QString BarcodePrinterPort;
int PrinterOutputMode = 2;
bool DeletedRecordsHidden = true;
QStringList InventorySortNames;
QString InventoryReportOptions;
int ReportMonth = 0;

QString inventoryFileLocation(const QString &inventoryFile)
{
    const QString name = QFileInfo(inventoryFile).fileName().toUpper();
    const qsizetype at = name.indexOf(QLatin1String("INV."));
    return at >= 3 ? name.mid(at - 3, 3) : QString();
}

QString activeInventoryLocation()
{
    return inventoryFileLocation(ActiveInventoryFile);
}

void resetProgramValues()
{
    SettingsIni = nullptr;
    ProgramFolder.clear();
    DataFolder.clear();
    SettingsFolder.clear();
    WorkFolder.clear();
    ProgramDrive.clear();
    PrintFile.clear();
    StationCode = QStringLiteral("001");
    LocationCode.clear();
    ActiveInventoryFile.clear();
    ProductCaption = QStringLiteral("Tolvane");
    CurrentStaff.clear();
    AccessLevel = 0;
    PasswordsRequired = false;
    PasswordAccepted = false;
    UserList.clear();
    TenderNames = QStringList{
        QStringLiteral("Cash       "), QStringLiteral("Visa       "), QStringLiteral("Amex       "),
        QStringLiteral("Mastercard "), QStringLiteral("Discover   "), QStringLiteral("Gift Card  "),
        QStringLiteral("Debit Card "), QStringLiteral("Check      "), QStringLiteral("On Account "),
        QStringLiteral("Price Quote"), QStringLiteral("Layaway    ")};
    AccountTenderNames = TenderNames.mid(0, 8);
    TenderSlotNames.clear();
    RebuildFlags.fill(false);
    DialogText.clear();
    DialogFlag = false;
    SupplierList.clear();
    MonthNames = QStringList{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    DialogNumber = 0;
    PadText.clear();
    DayFirstDates = false;
    StoreName.clear();
    TaxRegistrationNumber.clear();
    QuebecFlag = false;
    MinimumCoin = 0;
    StaffIdRequired = false;
    TaxIncludedPrices = false;
    CashDiscountRate = 0;
    Charge2Name.clear();
    SaleTax1Name.clear();
    SaleTax2Name.clear();
    SaleTax1Rate = 0;
    SaleTax2Rate = 0;
    InventorySortOrder = 1;
    PosOnStartup = false;
    RegisterToolbarFlag = false;
    EpsonPoleDisplay = false;
    PinPadInitDue = false;
    ScaleInUse = false;
    ScalePort.clear();
    PinPadDownloadDue = false;
    BarcodePrinter.clear();
    BarcodePrinterPort.clear();
    DeletedRecordsHidden = true;
    InventorySortNames = QStringList{QStringLiteral("Item Name"),  QStringLiteral("Stock Code"),
                                     QStringLiteral("Supplier"),   QStringLiteral("Department"),
                                     QStringLiteral("Price"),      QStringLiteral("YTD Gross"),
                                     QStringLiteral("YTD Volume"), QStringLiteral("On Hand")};
    InventoryReportOptions = QStringLiteral(" ");
    ReportMonth = 0;
}

namespace
{
// The defaults hold from the first moment of the run.
const bool initialised = (resetProgramValues(), true);
} // namespace
