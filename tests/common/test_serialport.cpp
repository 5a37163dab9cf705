// The serial port class on a pseudo-terminal made by the test: the line each
// preset sets, its rate and stop bits read back from the terminal (a
// pseudo-terminal takes no data-bit or parity setting); the held line settings and
// time-outs; reading and writing; a port that does not open; the bit
// functions.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <termios.h>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/serialport.h"
#include "support/pseudo_terminal.h"

namespace
{

class SerialPort : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(pty.valid());
        resetProgramValues();
        SettingsFolder = dir.path() + QLatin1Char('/');
        ini = std::make_unique<INIFILESPEC>(SettingsFolder + QStringLiteral("Tolvane40.ini"));
        ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("COM1"), pty.device());
        SettingsIni = ini.get();
    }
    void TearDown() override { resetProgramValues(); }

    // The line as the terminal holds it.
    termios line() const
    {
        termios t{};
        const int fd = ::open(pty.device().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ::tcgetattr(fd, &t);
        ::close(fd);
        return t;
    }

    QTemporaryDir dir;
    testsupport::PseudoTerminal pty;
    std::unique_ptr<INIFILESPEC> ini;
};

TEST_F(SerialPort, PresetsSetTheLine)
{
    struct Case {
        QString preset;
        speed_t speed;
        tcflag_t size;
        bool parity;
    };
    const Case cases[] = {
        {QStringLiteral("SCALE1"), B9600, CS7, true},
        {QStringLiteral("scale1"), B9600, CS8, false},
        {QStringLiteral("SCALE2"), B9600, CS8, false},
        {QStringLiteral(" "), B9600, CS8, false},
    };
    for (const Case &c : cases) {
        SERIAL port;
        // An empty port name is COM1.
        ASSERT_TRUE(port.OPEN(QString(), c.preset)) << port.ERRORDESC().toStdString();
        EXPECT_TRUE(port.ISOPEN());
        const termios t = line();
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.preset.toStdString();
        // A pseudo-terminal keeps 8 data bits without parity whatever it is
        // asked; the line as set is read from the object.
        EXPECT_FALSE(t.c_cflag & CSTOPB);
        EXPECT_EQ(port.BAUD(), 9600);
        EXPECT_EQ(port.BYTESIZE(), c.size == CS7 ? 7 : 8);
        EXPECT_EQ(port.PARITY(), c.parity ? 2 : 0);
        EXPECT_EQ(port.STOPBITS(), 0);
        EXPECT_EQ(port.READINTERVALTIMEOUT(), 4294967295u);
        EXPECT_EQ(port.READTIMEOUTMULTIPLIER(), 500u);
        EXPECT_EQ(port.READTIMEOUTCONSTANT(), 1000u);
        EXPECT_EQ(port.WRITETIMEOUTMULTIPLIER(), 0u);
        EXPECT_EQ(port.WRITETIMEOUTCONSTANT(), 1000u);
        EXPECT_TRUE(port.CLOSE());
        EXPECT_FALSE(port.ISOPEN());
    }
}

TEST_F(SerialPort, HeldSettingsReachTheLineOnlyThroughSetProtocol)
{
    SERIAL port;
    ASSERT_TRUE(port.OPEN(QStringLiteral("COM1:")));
    // Values outside the lists are ignored.
    EXPECT_EQ(port.BAUD(57600), 9600);
    EXPECT_EQ(port.BYTESIZE(6), 8);
    EXPECT_EQ(port.PARITY(5), 0);
    EXPECT_EQ(port.STOPBITS(3), 0);
    EXPECT_EQ(port.BAUD(19200), 19200);
    EXPECT_EQ(port.PARITY(1), 1);
    EXPECT_EQ(port.STOPBITS(2), 2);
    const termios before = line();
    EXPECT_EQ(cfgetospeed(&before), B9600) << "not applied before SETPROTOCOL";
    ASSERT_TRUE(port.SETPROTOCOL()) << port.ERRORDESC().toStdString();
    const termios t = line();
    EXPECT_EQ(cfgetospeed(&t), B19200);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_EQ(port.TRANSMITBUFFERSIZE(512), 512u);
    EXPECT_EQ(port.TRAMSMITBUFFERSIZE(), 512u);
    EXPECT_EQ(port.RECEIVEBUFFERSIZE(), 4096u);
    port.CLOSE();
}

TEST_F(SerialPort, ReadsAndWrites)
{
    SERIAL port;
    ASSERT_TRUE(port.OPEN(QStringLiteral("COM1:"), QStringLiteral("SCALE1")));
    EXPECT_EQ(port.WRITE(QStringLiteral("W\r")), 2);
    EXPECT_EQ(pty.received(), QByteArray("W\r"));
    EXPECT_EQ(port.READ(0), QString());
    EXPECT_EQ(port.RECEIVERPENDING(), 0);
    ASSERT_TRUE(pty.send("01.25LB"));
    // The bytes arrive; a read without a count takes one.
    for (int i = 0; i < 50 && port.RECEIVERPENDING() < 7; ++i)
        port.READ(0);
    EXPECT_EQ(port.RECEIVERPENDING(), 7);
    EXPECT_EQ(port.READ(), QStringLiteral("0"));
    EXPECT_EQ(port.READ(10), QStringLiteral("1.25LB"));
    // Held time-outs reach the port only through SETTIMEOUT: GETTIMEOUT
    // reads back the ones the port keeps to.
    port.READTIMEOUTCONSTANT(50);
    port.READTIMEOUTMULTIPLIER(0);
    ASSERT_TRUE(port.GETTIMEOUT());
    EXPECT_EQ(port.READTIMEOUTCONSTANT(), 1000u);
    EXPECT_EQ(port.READTIMEOUTMULTIPLIER(), 500u);
    // Nothing waiting: the read waits its time-out and gives what came.
    port.READTIMEOUTCONSTANT(50);
    port.READTIMEOUTMULTIPLIER(0);
    ASSERT_TRUE(port.SETTIMEOUT());
    EXPECT_EQ(port.READ(3), QString());
    // A port without a write time-out still waits its 1000 ms for a write.
    port.WRITETIMEOUTCONSTANT(0);
    ASSERT_TRUE(port.SETTIMEOUT());
    EXPECT_EQ(port.WRITE(QStringLiteral("Z")), 1);
    EXPECT_EQ(pty.received(), QByteArray("Z"));
    EXPECT_TRUE(port.CLOSE());
    EXPECT_FALSE(port.CLOSE());
    EXPECT_EQ(port.RECEIVERPENDING(), 0);
    EXPECT_FALSE(port.GETTIMEOUT());
    EXPECT_FALSE(port.SETTIMEOUT());
    // A closed port refuses reads and writes with their texts.
    EXPECT_EQ(port.READ(0), QString());
    EXPECT_EQ(port.READ(), QString());
    EXPECT_EQ(port.ERRORDESC(), QStringLiteral("ReadFile failed in Serial:ReadCommBlock(2)."));
    EXPECT_EQ(port.WRITE(QStringLiteral("X")), 0);
    EXPECT_EQ(port.ERRORDESC(), QStringLiteral("WriteFile failed in Serial:Write."));
}

TEST_F(SerialPort, APortThatDoesNotOpen)
{
    SERIAL port;
    EXPECT_FALSE(port.OPEN(QStringLiteral("LPT9:")));
    EXPECT_EQ(port.ERRORDESC(), QStringLiteral("CreateFile failed in Open."));
    EXPECT_EQ(port.ERRORCODE(), QStringLiteral("19"));
    ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("COM3"),
                     dir.path() + QStringLiteral("/missing"));
    EXPECT_FALSE(port.OPEN(QStringLiteral("COM3")));
    EXPECT_EQ(port.ERRORCODE(), QStringLiteral("2"));
    EXPECT_FALSE(port.ISOPEN());
    EXPECT_FALSE(port.GETPROTOCOL());
    EXPECT_FALSE(port.SETPROTOCOL());
    // The watch starts once.
    EXPECT_TRUE(port.DISABLEEVENTS());
    EXPECT_TRUE(port.ENABLEEVENTS(1));
    EXPECT_FALSE(port.ENABLEEVENTS(1));
    EXPECT_TRUE(port.DISABLEEVENTS());
}

TEST(SerialBits, SetAndTest)
{
    EXPECT_EQ(SETBIT(0, 3), 8u);
    EXPECT_EQ(TESTBIT(12, 2), 4u);
    EXPECT_EQ(TESTBIT(12, 0), 0u);
}

} // namespace
