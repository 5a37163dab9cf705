// The station's port table: port names to devices, and raw writes to a
// device (a pseudo-terminal made by the test).
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/portmap.h"
#include "support/pseudo_terminal.h"

namespace
{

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
        ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("LCLD9"), pole.device());
        ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("LPT1"),
                         dir.path() + QStringLiteral("/no-such-printer"));
        SettingsIni = ini.get();
    }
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

TEST_F(PortMap, WritesGoToTheDeviceAndNeverMakeOne)
{
    EXPECT_TRUE(writePortDevice(QStringLiteral("\\\\.\\LCLD9\\"), QByteArray("\x1f\x14HELLO")));
    EXPECT_EQ(pole.received(), QByteArray("\x1f\x14HELLO"));

    QString error;
    EXPECT_FALSE(writePortDevice(QStringLiteral("LPT1:"), QByteArray("X"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/no-such-printer")))
        << "a missing device is not made as a plain file";
    EXPECT_FALSE(writePortDevice(QStringLiteral("LPT2:"), QByteArray("X"), &error));
    EXPECT_EQ(error, QStringLiteral("No device is set for port LPT2:."));
}

} // namespace
