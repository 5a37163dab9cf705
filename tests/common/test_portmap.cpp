// The station's port table: port names to the devices of this machine (a
// pseudo-terminal made by the test).
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/portmap.h"
#include "support/pseudo_terminal.h"

namespace
{

// Gives the test a station file whose "Ports" section names a live pseudo-terminal.
class PortMap : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(pole.valid());
        resetProgramValues();
        SettingsFolder = dir.path() + QLatin1Char('/');
        ini = std::make_unique<INIFILESPEC>(SettingsFolder + QStringLiteral("Tolvane40.ini"));
        // The terminal's device name is known only at run time, so the table entry is written
        // here.
        ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("LCLD9"), pole.device());
        SettingsIni = ini.get();
    }
    // Runs before the members are destroyed, so the reset happens while the object behind
    // SettingsIni still exists.
    void TearDown() override { resetProgramValues(); }

    QTemporaryDir dir;
    testsupport::PseudoTerminal pole;
    std::unique_ptr<INIFILESPEC> ini;
};

TEST_F(PortMap, NamesMapThroughTheStationsTable)
{
    struct Case {
        QString name, key, device;
    };
    // The key is the name in capitals without device prefix, closing backslash, colon and blanks.
    // A COM port missing from the table falls back to the serial device one number lower, COM12 to
    // ttyS11; LPT2 has no device.
    const Case cases[] = {
        {QStringLiteral("\\\\.\\LCLD9\\"), QStringLiteral("LCLD9"), pole.device()},
        {QStringLiteral("lcld9"), QStringLiteral("LCLD9"), pole.device()},
        {QStringLiteral("\\\\.\\COM12"), QStringLiteral("COM12"), QStringLiteral("/dev/ttyS11")},
        {QStringLiteral(" COM1: "), QStringLiteral("COM1"), QStringLiteral("/dev/ttyS0")},
        {QStringLiteral("LPT2:"), QStringLiteral("LPT2"), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(portKey(c.name), c.key) << c.name.toStdString();
        EXPECT_EQ(portDevice(c.name), c.device) << c.name.toStdString();
    }
}

} // namespace
