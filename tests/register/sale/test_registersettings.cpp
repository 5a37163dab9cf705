// The station's register settings as the register reads them when it
// opens, and its list of foreign currencies.
#include <gtest/gtest.h>

#include <QFile>

#include "common/inifile.h"
#include "register/sale/registersettings.h"
#include "support/test_station.h"

namespace
{

// The settings file of a station whose [POS] section starts empty.
class RegisterSettingsTest : public ::testing::Test
{
  protected:
    // The body runs after both members below are built, so `ini` is ready here. Only [POS] is
    // cleared, so the tests that need [FIRSTDATA] keys write them themselves.
    RegisterSettingsTest() { ini.DELETESECTION("POS"); }
    TestStation station{"tolvane_regsettings"};
    // Bound to the station's own settings, so `station` has to stay declared above it: members are
    // built in the order of declaration.
    INIFILESPEC &ini = station.settings();
    void set(const char *key, const QString &value) { ini.WRITESTRING("POS", key, value); }
};

TEST_F(RegisterSettingsTest, MissingKeysTakeTheirDefaults)
{
    const RegisterSettings s = readRegisterSettings(ini, "TILL1");
    EXPECT_EQ(s.randomWeightLayout, "UPC-12 With 4 Digit Price");
    EXPECT_EQ(s.printerOutputMode, 0);
    EXPECT_FALSE(s.saveWithoutPrinting);
    EXPECT_EQ(s.receiptPrinterPort, "LPT1:");
    EXPECT_TRUE(s.scaleSettings.isEmpty()) << "the scale settings are read only with a scale";
    EXPECT_TRUE(s.cashDrawerCodes.isEmpty()) << "an empty code list stays empty";
    // A missing "Item List Edit" is written back as TRUE; the list stays editable.
    EXPECT_TRUE(s.lineListEditable);
    // Reading has a side effect here: the default goes back into the settings file, so a later
    // read finds the key present.
    EXPECT_EQ(ini.GETSTRING("POS", "Item List Edit"), "TRUE");
}

TEST_F(RegisterSettingsTest, SwitchesAreOnOnlyForTrueInCapitals)
{
    // Each pass overwrites the same three keys and reads the settings anew. As "TRUE" comes first,
    // the later texts also show that a switch goes off again.
    for (const char *text : {"TRUE", "True", "true", "1", ""}) {
        SCOPED_TRACE(text);
        set("Fast Scan", text);
        set("Autosave", text);
        set("UsePole", text);
        const RegisterSettings s = readRegisterSettings(ini, "TILL1");
        const bool on = QString(text) == "TRUE";
        EXPECT_EQ(s.fastScan, on);
        EXPECT_EQ(s.autosave, on);
        EXPECT_EQ(s.usePole, on);
    }
}

TEST_F(RegisterSettingsTest, ValuesTurnIntoWhatTheRegisterUses)
{
    struct Case {
        const char *key;
        QString value;
        std::function<void(const RegisterSettings &)> check;
    };
    // The cases share one settings file and run in this order, so a key keeps its value until a
    // later case writes it again. "Printer Output" goes from 4 to 2, which must turn saving
    // without printing off again.
    const Case cases[] = {
        {"Printer Output", "4", [](const auto &s) { EXPECT_TRUE(s.saveWithoutPrinting); }},
        {"Printer Output", "2",
         [](const auto &s) {
             EXPECT_FALSE(s.saveWithoutPrinting);
             EXPECT_EQ(s.printerOutputMode, 2);
         }},
        {"POSPrinterPort",
         "Receipt printer,LPT2:", [](const auto &s) { EXPECT_EQ(s.receiptPrinterPort, "LPT2:"); }},
        {"POSPrinterPort", "usbpos",
         [](const auto &s) {
             // A bare name becomes a share on the station passed as the second argument, in
             // capitals: usbpos on TILL1 gives \\TILL1\USBPOS once the escapes are read. The cash
             // drawer gets the same path.
             EXPECT_EQ(s.receiptPrinterPort, "\\\\TILL1\\USBPOS");
             EXPECT_EQ(s.cashDrawerPort, "\\\\TILL1\\USBPOS");
         }},
        {"CashDrawerTrigger", " 27,112,0,50,250 ",
         [](const auto &s) {
             // The decimal codes become one character each: 27 is 1b, 112 is 70, 0 is 00, 50 is 32
             // and 250 is fa. The length 5 is needed because the zero byte would otherwise end the
             // literal after two characters.
             EXPECT_EQ(s.cashDrawerCodes, QString::fromLatin1("\x1b\x70\x00\x32\xfa", 5));
         }},
        {"Copies", "300", [](const auto &s) { EXPECT_EQ(s.defaultCopies, 255); }},
        {"Item List Edit", "FALSE", [](const auto &s) { EXPECT_FALSE(s.lineListEditable); }},
        {"RandomWeightType", "EAN-13 With 5 Digit Price",
         [](const auto &s) { EXPECT_EQ(s.randomWeightLayout, "EAN-13 With 5 Digit Price"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.toStdString());
        set(c.key, c.value);
        c.check(readRegisterSettings(ini, "TILL1"));
    }
}

TEST_F(RegisterSettingsTest, TheScaleAndTheGatewayAreReadOnlyWhenInUse)
{
    set("UseScale", "TRUE");
    RegisterSettings s = readRegisterSettings(ini, "TILL1");
    // No scale key has been set, so these four are the defaults, and the port is the first of
    // them.
    EXPECT_EQ(s.scaleSettings, QStringList({"COM1:", "SCALE1", "W", "Z"}));
    EXPECT_EQ(s.scalePort, "COM1:");

    ini.WRITESTRING("FIRSTDATA", "LynxMAC", " 001B44113AB7 ");
    // The address alone is not enough: the host stays empty until "Use TransNet" is on.
    EXPECT_TRUE(readRegisterSettings(ini, "TILL1").gatewayHost.isEmpty());
    set("Use TransNet", "TRUE");
    // The blanks are trimmed and the last six of the twelve characters, 113AB7, are put before the
    // domain suffix.
    EXPECT_EQ(readRegisterSettings(ini, "TILL1").gatewayHost,
              QString("113AB7") + kPinPadDomainSuffix);
    ini.WRITESTRING("FIRSTDATA", "LynxMAC", "192.168.1.20");
    // A dotted address is taken as it stands, without cutting or suffix.
    EXPECT_EQ(readRegisterSettings(ini, "TILL1").gatewayHost, "192.168.1.20");
    ini.WRITESTRING("FIRSTDATA", "HTTP", "TRUE");
    ini.WRITESTRING("FIRSTDATA", "HttpServer", "gateway.example");
    s = readRegisterSettings(ini, "TILL1");
    // With HTTP on, the named server wins although LynxMAC still holds an address. No port was
    // written, so it reads as empty.
    EXPECT_EQ(s.gatewayHost, "gateway.example");
    EXPECT_TRUE(s.gatewayPort.isEmpty());
}

TEST_F(RegisterSettingsTest, CurrencyFileGivesTheStationsCurrencies)
{
    const QString file = station.root() + "currency.001";
    // The file object is local to the lambda, so it is closed and its bytes are on file before the
    // reader opens it. A failed ASSERT leaves only the lambda, not the test.
    const auto write = [&](const QByteArray &text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    write("Euro,0.92,10.00\r\nPeso,17.5,0\r\n");
    CurrencyFile c = readCurrencyFile(file);
    EXPECT_EQ(c.currencies, QList<QStringList>({{"Euro", "0.92", "10.00"}, {"Peso", "17.5", "0"}}));
    // "Local" comes first, so a currency's name stands one place later here than its group does in
    // `currencies`.
    EXPECT_EQ(c.names, QStringList({"Local", "Euro", "Peso"}));

    // After an end of day every amount is empty; the last currency stays.
    write("Euro,0.92,\r\nPeso,17.5,\r\n");
    EXPECT_EQ(readCurrencyFile(file).currencies,
              QList<QStringList>({{"Euro", "0.92", ""}, {"Peso", "17.5", ""}}));
    write("Euro,0.92,10.00\r\nPeso,17.5\r\n"); // a trailing group of two is left out
    EXPECT_EQ(readCurrencyFile(file).names, QStringList({"Local", "Euro"}));
    write("Euro,0.92\r\n");
    c = readCurrencyFile(file);
    // The single group is incomplete, so nothing is left, and then "Local" is not listed either. A
    // missing file gives the same empty names.
    EXPECT_TRUE(c.currencies.isEmpty());
    EXPECT_TRUE(c.names.isEmpty());
    EXPECT_TRUE(readCurrencyFile(file + "-missing").names.isEmpty());
}

} // namespace
