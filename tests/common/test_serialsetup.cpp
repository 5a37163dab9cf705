// Serial-port set-up against pseudo-terminals made by the test. The line a
// port was given is read off the terminal's master side while the port still
// holds it. A Linux pseudo-terminal keeps 8 data bits and no parity whatever
// it is asked, so a parity or 7-bit line shows there as a line the device
// refuses.
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/serialsetup.h"
#include "support/scripted_messages.h"

namespace
{

// One pseudo-terminal pair: the program opens the slave as its port.
class PseudoTerminal
{
  public:
    PseudoTerminal()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            slave_ = QString::fromLocal8Bit(::ptsname(master_));
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool valid() const { return !slave_.isEmpty(); }
    // Closes the master side: the slave is hung up, as a port whose device
    // went away while it was open.
    void hangUp()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }
    const QString &slave() const { return slave_; }
    // The slave's line as the terminal holds it now.
    termios line() const
    {
        termios t{};
        ::tcgetattr(master_, &t);
        return t;
    }

  private:
    int master_ = -1;
    QString slave_;
};

struct Line {
    speed_t speed;
    tcflag_t size;
    bool parity;
    bool twoStops;
};

Line lineOf(const termios &t)
{
    return {::cfgetospeed(&t), t.c_cflag & CSIZE, (t.c_cflag & PARENB) != 0,
            (t.c_cflag & CSTOPB) != 0};
}

// The fixture reads the line each port set-up gives the device, just before
// the port is closed.
class SerialSetup : public ::testing::Test, public SerialLineCheck
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(com1.valid() && com2.valid());
        resetProgramValues();
        SettingsFolder = dir.path() + QLatin1Char('/');
        ini = std::make_unique<INIFILESPEC>(SettingsFolder + QStringLiteral("Tolvane40.ini"));
        ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("COM1"), com1.slave());
        ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("COM2"), com2.slave());
        ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("COM7"),
                         dir.path() + QStringLiteral("/no-such-tty"));
        SettingsIni = ini.get();
        installService<SerialLineCheck>(this);
    }
    void TearDown() override
    {
        installService<SerialLineCheck>(nullptr);
        resetProgramValues();
    }
    void lineSet(const QString &device) override
    {
        checkedDevice = device;
        if (onLineSet)
            onLineSet(device);
        if (device == com1.slave())
            seen = lineOf(com1.line());
        else if (device == com2.slave())
            seen = lineOf(com2.line());
    }

    // The port can be had again: nothing was left holding it.
    static bool opensAgain(const QString &device)
    {
        QSerialPort port;
        port.setPortName(device);
        return port.open(QIODevice::ReadWrite);
    }

    QTemporaryDir dir;
    PseudoTerminal com1;
    PseudoTerminal com2;
    std::unique_ptr<INIFILESPEC> ini;
    QString checkedDevice;
    // What a test does while the set-up holds the port, if anything.
    std::function<void(const QString &)> onLineSet;
    std::optional<Line> seen;
};

TEST_F(SerialSetup, MapsPortNamesToDevicesOnly)
{
    ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("COM4"),
                     QStringLiteral("relative/tty"));
    struct Case {
        QString name, device;
    };
    const Case cases[] = {
        {QStringLiteral("COM2:"), com2.slave()},
        {QStringLiteral("com2"), com2.slave()},
        {QStringLiteral("COM3:"), QStringLiteral("/dev/ttyS2")},
        {QStringLiteral("COM10"), QStringLiteral("/dev/ttyS9")},
        // A device must be named by its full path in the table.
        {QStringLiteral("COM4:"), QString()},
        {QStringLiteral("COM0:"), QString()},
        {QStringLiteral("LPT1:"), QString()},
        {QStringLiteral("/dev/sda"), QString()},
        {QStringLiteral("..\\..\\etc\\passwd"), QString()},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(serialPortDevice(c.name), c.device) << c.name.toStdString();
}

TEST_F(SerialSetup, SetsThePortUpFromTheSettingsText)
{
    struct Case {
        const char *settings;
        const PseudoTerminal *port;
        Line line;
    };
    const Case cases[] = {
        {"COM2:,19200,None,8,2", &com2, {B19200, CS8, false, true}},
        {"COM2:,110,None,8,0", &com2, {B110, CS8, false, false}},
        // Blanks round a field go, as the list splitter trims them.
        {"COM2: , 4800 , None , 8 , 2", &com2, {B4800, CS8, false, true}},
        // Values the port does not take leave those of the open; the parity
        // word is matched exactly.
        {"COM2:,12345,even,9,5", &com2, {B9600, CS8, false, false}},
        {"COM2:,abc,EVEN,x,-1", &com2, {B9600, CS8, false, false}},
        // Not five fields: COM1 with the standard line.
        {"COM2:,19200,None,8", &com1, {B9600, CS8, false, false}},
        {"COM2:,19200,None,8,2,9", &com1, {B9600, CS8, false, false}},
        {"", &com1, {B9600, CS8, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        seen.reset();
        ScriptedMessages messages;
        EXPECT_TRUE(SERIALINIT(QString::fromUtf8(c.settings)));
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.settings));
        EXPECT_EQ(messages.last().title, QStringLiteral("MESSAGE"));
        EXPECT_EQ(checkedDevice, c.port->slave());
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->speed, c.line.speed);
        EXPECT_EQ(seen->size, c.line.size);
        EXPECT_EQ(seen->parity, c.line.parity);
        EXPECT_EQ(seen->twoStops, c.line.twoStops);
        EXPECT_TRUE(opensAgain(c.port->slave()));
    }
}

TEST_F(SerialSetup, ReportsPortsThatDoNotOpenOrRefuseTheLine)
{
    struct Case {
        const char *settings;
        const char *box; // the stop box after the settings text
    };
    const Case cases[] = {
        {"COM7:,9600,None,8,0", "Cannot open port COM7:"},
        {"LPT1:,9600,None,8,0", "Cannot open port LPT1:"},
        {"COM2:,9600,None,8,1", "SetCommState failed in SetProtocol."},
        // Parity and 7 data bits reach the device, which refuses them.
        {"COM2:,9600,Even,8,0", "SetCommState failed in SetProtocol."},
        {"COM2:,9600,None,7,0", "SetCommState failed in SetProtocol."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        seen.reset();
        ScriptedMessages messages;
        EXPECT_FALSE(SERIALINIT(QString::fromUtf8(c.settings)));
        ASSERT_EQ(messages.count(), 2u);
        const MessageRequest &box = messages.boxes()[1];
        EXPECT_EQ(box.icon, MessageIcon::Stop);
        EXPECT_EQ(box.title, QStringLiteral("SERIAL PORT ERROR"));
        EXPECT_EQ(box.text, QString::fromUtf8(c.box));
        EXPECT_FALSE(seen.has_value());
        EXPECT_TRUE(opensAgain(com2.slave()));
    }
}

TEST_F(SerialSetup, DefaultPortThatDoesNotOpen)
{
    ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("COM1"),
                     dir.path() + QStringLiteral("/no-such-tty"));
    ScriptedMessages messages;
    EXPECT_FALSE(SERIALINIT(QStringLiteral("COM2:,9600")));
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Cannot open port COM1."));
    EXPECT_EQ(messages.last().title, QStringLiteral("SERIAL PORT ERROR"));
}

TEST_F(SerialSetup, ScalePortFollowsTheTextOnlyWhileTheScaleIsInUse)
{
    ScalePort = QStringLiteral("COM1:");
    {
        ScriptedMessages messages;
        EXPECT_TRUE(SERIALINIT(QStringLiteral("COM2:,9600,None,8,0")));
    }
    EXPECT_EQ(ScalePort, QStringLiteral("COM1:"));

    ScaleInUse = true;
    {
        ScriptedMessages messages;
        EXPECT_TRUE(SERIALINIT(QStringLiteral("COM2:,9600,None,8,0")));
    }
    EXPECT_EQ(ScalePort, QStringLiteral("COM2:"));
    // The port of the text becomes the scale's even when it does not open.
    {
        ScriptedMessages messages;
        EXPECT_FALSE(SERIALINIT(QStringLiteral("COM7:,9600,None,8,0")));
    }
    EXPECT_EQ(ScalePort, QStringLiteral("COM7:"));
}

TEST_F(SerialSetup, PortCheckTakesTheStandardLineAndLetsThePortGo)
{
    ScriptedMessages messages;
    EXPECT_TRUE(SERIALPORTINIT(QStringLiteral("com2:")));
    EXPECT_EQ(messages.count(), 0u);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->speed, speed_t(B9600));
    EXPECT_EQ(seen->size, tcflag_t(CS8));
    EXPECT_FALSE(seen->parity);
    EXPECT_FALSE(seen->twoStops);
    EXPECT_TRUE(opensAgain(com2.slave()));
}

TEST_F(SerialSetup, PortCheckReportsAPortThatDoesNotOpen)
{
    struct Case {
        const char *name;
        bool holdCom2;
    };
    const Case cases[] = {{"COM7:", false}, {"COM2:", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSerialPort holder;
        if (c.holdCom2) {
            holder.setPortName(com2.slave());
            ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
        }
        ScriptedMessages messages;
        EXPECT_FALSE(SERIALPORTINIT(QString::fromUtf8(c.name)));
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().icon, MessageIcon::Information);
        EXPECT_EQ(messages.last().title, QStringLiteral("COMM ERROR"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Failed to open port ") + QString::fromUtf8(c.name) +
                      QStringLiteral(". Try restarting the computer to correct the problem."));
    }
}

TEST_F(SerialSetup, CloseWithNoPortOpenSucceedsQuietly)
{
    ScriptedMessages messages;
    EXPECT_TRUE(SERIALCLOSE());
    EXPECT_EQ(messages.count(), 0u);
}

// The close of the port a set-up holds, called while the set-up holds it:
// a port that went away refuses it and says so.
TEST_F(SerialSetup, CloseReportsAPortThatWentAway)
{
    struct Case {
        const char *name;
        bool hangUp;
        bool closed;
    };
    const Case cases[] = {{"port still there", false, true}, {"port gone", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal com3;
        ASSERT_TRUE(com3.valid());
        ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("COM3"), com3.slave());
        std::optional<bool> closed;
        onLineSet = [&](const QString &) {
            if (c.hangUp)
                com3.hangUp();
            closed = SERIALCLOSE();
        };
        ScriptedMessages messages;
        SERIALPORTINIT(QStringLiteral("COM3:"));
        ASSERT_TRUE(closed.has_value());
        EXPECT_EQ(*closed, c.closed);
        if (c.closed) {
            EXPECT_EQ(messages.count(), 0u);
            EXPECT_TRUE(opensAgain(com3.slave()));
        } else {
            ASSERT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
            EXPECT_EQ(messages.last().title, QStringLiteral("SERIAL PORT ERROR"));
            EXPECT_EQ(messages.last().text, QStringLiteral("Failed to close a serial port."));
        }
        // Once the set-up has returned there is nothing left to close.
        EXPECT_TRUE(SERIALCLOSE());
    }
}

} // namespace
