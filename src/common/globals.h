#pragma once
// The program-wide values: one of each for the whole process, set at start-up
// and read everywhere. They keep the names the rest of the program knows them
// by.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

class INIFILESPEC;

// The station settings file ("Tolvane40.ini" in the settings folder).
extern INIFILESPEC *SettingsIni;

// Folders. ProgramFolder holds the shared master tables; DataFolder the
// active location's inventory; SettingsFolder the station's own files;
// WorkFolder the station's scratch and report work tables. Each ends with a
// path separator.
extern QString ProgramFolder;
extern QString DataFolder;
extern QString SettingsFolder;
extern QString WorkFolder;
extern QString ProgramDrive;
extern QString PrintFile;

extern QString StationCode; // "001" unless the settings say otherwise
extern QString LocationCode;
extern QString ActiveInventoryFile;
extern QStringList LocationList; // store location names, read again after it is emptied
extern QString ProductCaption;   // "Tolvane"

// The signed-in user.
extern QString CurrentStaff;
extern int AccessLevel; // 0-4
extern bool PasswordsRequired;
extern bool PasswordAccepted;
// The users who may sign in, in user-name order: {name, password value, level}.
struct UserRow {
    QString name;
    QString password;
    int level = 0;
};
extern QList<UserRow> UserList;

// Payment-method names, each padded to 11 characters.
extern QStringList TenderNames;
extern QStringList AccountTenderNames;
extern QStringList TenderSlotNames;

// One needs-rebuild flag per table group.
enum RebuildGroup {
    RebuildInventory,
    RebuildInvoices,
    RebuildSetup,
    RebuildClients,
    RebuildReturns,
    RebuildBackOrders,
    RebuildSuppliers,
    RebuildSalesLog,
    RebuildDrawerTotals,
    RebuildGroupCount
};
extern std::array<bool, RebuildGroupCount> RebuildFlags;

// Exchange values between a caller and the dialog or window it opens.
extern QString DialogText;
extern double DialogNumber;
extern QString PadText;
extern bool DialogFlag; // the new-item dialog appended an item
// The supplier names offered by the supplier entry dialogs: filled from
// GETSUPPLIERLIST when the inventory or purchase-order window opens, grown
// by the names typed there.
extern QStringList SupplierList;
// The twelve English month names, January first (the month pickers).
extern QStringList MonthNames;

// Values of the location's setup record and the station settings.
extern bool DayFirstDates; // UK_DATE: dates shown day first
extern QString StoreName;
extern QString TaxRegistrationNumber;
extern bool QuebecFlag;
extern double MinimumCoin;
extern bool StaffIdRequired;
extern bool TaxIncludedPrices;
extern double CashDiscountRate;
extern QString Charge2Name;
extern QString SaleTax1Name;
extern QString SaleTax2Name;
extern double SaleTax1Rate;    // percent
extern double SaleTax2Rate;    // percent
extern int InventorySortOrder; // the inventory's order at this station, 1 and up
extern bool PosOnStartup;
extern bool RegisterToolbarFlag;
extern bool EpsonPoleDisplay;
extern bool PinPadInitDue;
extern bool ScaleInUse;
extern QString ScalePort;
extern bool PinPadDownloadDue;     // the card terminal's parameters are due this run
extern QString BarcodePrinter;     // [LABEL] "Barcode Printer", "None" when unset
extern QString BarcodePrinterPort; // [LABEL] "Barcode Printer Port", "None" when unset
extern int PrinterOutputMode; // receipts: 1 full page, 2 40-column slip, 3 20-column slip, 4 off
extern bool DeletedRecordsHidden; // deleted records are passed over by moves (on from start-up)

// The inventory reports' choices: the eight sort names the count report's
// options offer ("Item Name", "Stock Code", "Supplier", "Department",
// "Price", "YTD Gross", "YTD Volume", "On Hand"), the options dialog's last
// answer (" " until it is answered with OK) and the sales reports' month
// (-1 after Cancel, 0 the year to date, 1-12 a month).
extern QStringList InventorySortNames;
extern QString InventoryReportOptions;
extern int ReportMonth;

// The location code of an inventory file: the three characters in front of
// the first "INV." of its name, in capitals ("POS" for .../POSINV.DBF).
// Empty when the name holds no "INV." with three characters before it.
QString inventoryFileLocation(const QString &inventoryFile);
// The same for ActiveInventoryFile: the location a report heading names.
QString activeInventoryLocation();

// Puts every value back to its start-of-run default (tests use it between cases).
void resetProgramValues();
