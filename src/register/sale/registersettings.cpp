/*
 * Turns a station's INI entries into one RegisterSettings value, and a short currency text file
 * into a list of three-part currencies with their names. A small reader over the INI file supplies
 * texts, switches and printer code lists; defaults and corrections are applied as the values come
 * in. The receipt printer port passes through several steps whose order matters, and the last of
 * them can also replace the cash drawer port. Reading the settings can write to the INI file as
 * well.
 */
#include "register/sale/registersettings.h"

#include <QFile>

#include "common/inifile.h"
#include "common/secretsettings.h"
#include "common/text.h"
#include "platform/paths.h"
#include "xbase/codepage.h"

namespace
{

// Keeps a reference to the caller's INI file, not a copy, so it must not outlive that object.
class Reader
{
  public:
    explicit Reader(INIFILESPEC &ini) : ini_(ini) {}
    QString text(const char *section, const char *key) const
    {
        return ini_.GETSTRING(QString::fromLatin1(section), QString::fromLatin1(key));
    }
    QString pos(const char *key) const { return text("POS", key); }
    bool on(const char *section, const char *key) const
    {
        // The comparison is exact: "True", "1" or an empty entry all count as off.
        return text(section, key) == QLatin1String("TRUE");
    }
    bool posOn(const char *key) const { return on("POS", key); }
    // A code list becomes the characters of its codes; an empty one stays empty.
    QString codes(const char *key) const
    {
        const QString list = pos(key);
        return list.isEmpty() ? QString() : MAKEPSTRING(list.trimmed());
    }

  private:
    INIFILESPEC &ini_;
};

} // namespace

// Not a pure read: an empty "Item List Edit" entry is written back as "TRUE".
RegisterSettings readRegisterSettings(INIFILESPEC &ini, const QString &computerName)
{
    const Reader read(ini);
    RegisterSettings s;
    s.randomWeightLayout = read.pos("RandomWeightType");
    if (s.randomWeightLayout.isEmpty())
        s.randomWeightLayout = QStringLiteral("UPC-12 With 4 Digit Price");
    s.printClient = read.posOn("Print Client");
    s.printerOutputMode = int(VAL(read.pos("Printer Output")));
    s.saveWithoutPrinting = s.printerOutputMode == 4;
    s.useScale = read.posOn("UseScale");
    if (s.useScale) {
        QString scale = read.pos("Scale Settings");
        if (scale.isEmpty())
            scale = QStringLiteral("COM1:,SCALE1,W,Z");
        s.scaleSettings = FT_PARSE(scale, QStringLiteral(","));
        // value(0) gives an empty port, rather than failing, should the list have no parts.
        s.scalePort = s.scaleSettings.value(0);
    }
    s.drawerCashOnly = read.posOn("CDCashOnly");
    s.localChange = read.posOn("Local Change");
    s.autosave = read.posOn("Autosave");
    s.fastScan = read.posOn("Fast Scan");
    s.useXCharge = read.posOn("Use XCharge");
    s.useMps = read.posOn("Use MPS");
    s.mercuryCanada = read.on("MERCURY", "MercuryCanada");
    s.useTransNet = read.posOn("Use TransNet");
    s.autoPrintSlip = read.posOn("Auto Print Slip");
    s.defaultTender = read.pos("Default Tender");
    s.defaultSplitTender = read.pos("Default Split Tender");
    s.showMargin = read.posOn("Display Margin");
    // Kept within 0 to 255: an entry of 300 becomes 255, and -2 becomes 0.
    s.defaultCopies = qBound(0, int(VAL(read.pos("Copies"))), 255);
    s.slipCodes = read.codes("POSPrinterINI");
    s.hideUndefinedFastKeys = read.posOn("Hide Undefined Fastkeys");
    if (s.useTransNet) {
        s.gatewayPassPhrase =
            readSecret(ini, QStringLiteral("FIRSTDATA"), QStringLiteral("PassPhrase"));
        s.gatewayUseHttp = read.on("FIRSTDATA", "HTTP");
        // The two connection kinds fill different fields: lane and store names are set only for
        // HTTP, the port only without it.
        if (s.gatewayUseHttp) {
            s.gatewayHost = read.text("FIRSTDATA", "HttpServer");
            s.gatewayLaneName = read.text("FIRSTDATA", "LaneName");
            s.gatewayStoreName = read.text("FIRSTDATA", "StoreName");
        } else {
            s.gatewayPort = read.text("FIRSTDATA", "ServerPort");
            s.gatewayHost = gatewayHostOf(read.text("FIRSTDATA", "LynxMAC"));
        }
    }
    s.receiptPrinterPort = read.pos("POSPrinterPort");
    s.drawerPadPopAllowed = read.posOn("FKeyPop");
    s.kitDetail = read.posOn("Print Kit Detail");
    s.fastKeys = read.posOn("FastKeys");
    const QString itemListEdit = read.pos("Item List Edit");
    if (itemListEdit.isEmpty())
        ini.WRITESTRING(QStringLiteral("POS"), QStringLiteral("Item List Edit"),
                        QStringLiteral("TRUE"));
    // Unlike the other switches, this one is on unless the entry is exactly "FALSE".
    s.lineListEditable = itemListEdit != QLatin1String("FALSE");
    // A printer named before its port ("Receipt printer,LPT2:") prints on that port.
    const qsizetype comma = s.receiptPrinterPort.indexOf(QLatin1Char(','));
    // Only the first comma counts. A name with nothing after its comma leaves the port empty, so
    // this must come before the default port is filled in below.
    if (comma >= 0)
        s.receiptPrinterPort = s.receiptPrinterPort.mid(comma + 1);
    s.cutterCodes = read.codes("Cutter");
    s.redCodes = read.codes("RedPrint");
    s.blackCodes = read.codes("BlackPrint");
    s.extraCopy = read.posOn("ExtraCopy");
    s.drawerPopOn = read.posOn("CashDrawerPop");
    s.cashDrawerPort = read.pos("CashDrawerPort");
    s.cashDrawerCodes = read.codes("CashDrawerTrigger");
    s.usePole = read.posOn("UsePole");
    s.polePort = read.pos("PolePort");
    s.poleMessage = read.pos("PoleMsg");
    s.pole2Message = read.pos("Pole2Msg");
    s.pageEject = read.posOn("PE");
    s.pinPadType = read.pos("PinPad");
    s.signatureLine = read.posOn("Signature Line");
    if (s.receiptPrinterPort.isEmpty())
        s.receiptPrinterPort = QStringLiteral("LPT1:");
    // Printer and drawer then share one port: with computer name REG1 both become \\REG1\USBPOS.
    // This has to follow the reading of CashDrawerPort, which would otherwise overwrite the shared
    // port.
    if (s.receiptPrinterPort.toUpper().contains(QLatin1String("USBPOS"))) {
        s.receiptPrinterPort = QStringLiteral("\\\\") + computerName + QStringLiteral("\\USBPOS");
        s.cashDrawerPort = s.receiptPrinterPort;
    }
    return s;
}

QString gatewayHostOf(const QString &lynxMac)
{
    // Text with exactly three dots is taken as a complete host and returned untrimmed. Anything
    // else gives its last six characters, or all of them if shorter, plus the domain suffix.
    if (lynxMac.count(QLatin1Char('.')) == 3)
        return lynxMac;
    return lynxMac.trimmed().right(6) + QLatin1String(kPinPadDomainSuffix);
}

CurrencyFile readCurrencyFile(const QString &path)
{
    CurrencyFile result;
    const QString found = platform::findFile(path);
    if (found.isEmpty())
        return result;
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // Only the first 250 bytes are read; currencies beyond them are dropped.
    const QByteArray bytes = file.read(250);
    file.close();
    QString text = QString::fromStdString(
                       xbase::cp1252ToUtf8(std::string_view(bytes.constData(), bytes.size())))
                       .trimmed();
    text.replace(QLatin1String("\r\n"), QLatin1String(","));
    // The trimmed text ends with a comma only when the last currency's
    // amount collected is empty (as after an end of day): that currency
    // keeps its place with an empty amount.
    const bool lastAmountEmpty = text.endsWith(QLatin1Char(','));
    if (lastAmountEmpty)
        text.chop(1);
    QStringList parts = FT_PARSE(text, QStringLiteral(","));
    // "A,1,5,B,2," loses its last comma and splits into five parts; 5 % 3 is 2, so an empty part
    // completes B. This must precede the size check, or a lone "A,1," would be rejected.
    if (lastAmountEmpty && parts.size() % 3 == 2)
        parts.append(QString());
    if (parts.size() <= 2)
        return result;
    // An incomplete group at the end is ignored.
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
        result.currencies.append({parts.at(i), parts.at(i + 1), parts.at(i + 2)});
    // "Local" comes first, so the name at position n + 1 belongs to currency n. With no currencies
    // the names stay empty too.
    result.names.append(QStringLiteral("Local"));
    for (const QStringList &currency : std::as_const(result.currencies))
        result.names.append(currency.first());
    return result;
}
