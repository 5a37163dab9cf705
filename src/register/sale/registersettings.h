#pragma once
// The station's register settings: what the register reads from the
// station settings file ([POS], and [MERCURY] and [FIRSTDATA] for the card
// paths) every time its window opens, and the station's list of foreign
// currencies. Reading never fails: a missing key reads as empty text and
// takes its default; a switch is on only when its text is exactly "TRUE".
#include <QList>
#include <QString>
#include <QStringList>

class INIFILESPEC;

// The suffix that turns a pin pad's hardware address into its host name on
// the store's network.
inline constexpr const char *kPinPadDomainSuffix = ".local";

struct RegisterSettings {
    QString randomWeightLayout = QStringLiteral("UPC-12 With 4 Digit Price");
    bool printClient = false;         // LCL_ON_TAPE
    int printerOutputMode = 0;        // PrinterOutputMode
    bool saveWithoutPrinting = false; // LSAVENOPRINT: "Printer Output" is 4
    bool useScale = false;
    QStringList scaleSettings; // port, line preset, weigh command, zero command
    QString scalePort;
    bool drawerCashOnly = false;
    bool localChange = false;
    bool autosave = false; // LAUTOSAVE
    bool fastScan = false; // LSCANMODE
    bool useXCharge = false;
    bool useMps = false;
    bool mercuryCanada = false;
    bool useTransNet = false;
    bool autoPrintSlip = false;
    QString defaultTender;
    QString defaultSplitTender;
    bool showMargin = false; // LSHOWMARGIN
    int defaultCopies = 0;   // 0 to 255
    QString slipCodes;       // SP_SLIP
    bool hideUndefinedFastKeys = false;
    QString gatewayPassPhrase;
    bool gatewayUseHttp = false;
    QString gatewayHost;
    QString gatewayLaneName;
    QString gatewayStoreName;
    QString gatewayPort;
    QString receiptPrinterPort;
    bool drawerPadPopAllowed = false;
    bool kitDetail = false; // LKITDETAIL
    bool fastKeys = false;  // LFASTKEYS
    bool lineListEditable = true;
    QString cutterCodes;
    QString redCodes;   // SPOS_RED
    QString blackCodes; // SPOS_BLACK
    bool extraCopy = false;
    bool drawerPopOn = false;
    QString cashDrawerPort;
    QString cashDrawerCodes; // SCASHDRAWER
    bool usePole = false;    // LPOLEDISPLAY
    QString polePort;        // SPOLEPORT
    QString poleMessage;     // SPOLEMSG
    QString pole2Message;    // SPOLE2MSG
    bool pageEject = false;  // LPE
    QString pinPadType;
    bool signatureLine = false; // LSIG_LINE
};

// Reads the settings in their order. A missing "Item List Edit" key is
// written back as "TRUE". `computerName` names this computer for a
// "USBPOS" receipt printer (the shared printer of that name on it).
RegisterSettings readRegisterSettings(INIFILESPEC &ini, const QString &computerName);

// The gateway host of a [FIRSTDATA] "LynxMAC" text: a dotted four-part
// address as it is; anything else its last six characters after trimming,
// followed by kPinPadDomainSuffix.
QString gatewayHostOf(const QString &lynxMac);

// The station's currency file ("currency." + station code in the data
// folder): comma-separated name, rate and amount collected per currency.
struct CurrencyFile {
    QList<QStringList> currencies; // {name, rate, amount collected} in file order
    QStringList names;             // "Local" and the names; empty without currencies
};
// At most the first 250 characters of the file are read; a trailing group
// of fewer than three values is left out; a file of two values or fewer, or
// one that cannot be read, gives no currencies.
CurrencyFile readCurrencyFile(const QString &path);
