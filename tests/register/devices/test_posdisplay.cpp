// The customer display against pseudo-terminals made by the test: the
// serial display on COM1 and the USB display, each mapped to its own
// terminal through the station's port table. What reaches the display is
// read back byte for byte.
#include <gtest/gtest.h>

#include "common/clock.h"
#include "register_station.h"
#include "support/manual_clock.h"
#include "support/pseudo_terminal.h"

namespace
{

using testsupport::PseudoTerminal;

// The two control characters that clear the display in its plain code set. With EpsonPoleDisplay
// on, the register sends the bytes 1B 40 in their place.
const QString kClear = QString(QChar(31)) + QChar(20);

// Both displays have a terminal of their own, so a test can also show that the other one received
// nothing. Settings have to be written before the register is opened.
class CustomerDisplay : public RegisterStation
{
  protected:
    CustomerDisplay()
    {
        // Port names are mapped to the terminals' device paths: COM1 to the serial one and LCLD9
        // to the one for the USB display.
        station().settings().WRITESTRING("Ports", "COM1", serial.device());
        station().settings().WRITESTRING("Ports", "LCLD9", usb.device());
        usePole("COM1:");
    }
    // Checked here because an ASSERT cannot be used in a constructor. Without both terminals no
    // test body runs.
    void SetUp() override { ASSERT_TRUE(serial.valid() && usb.valid()); }

    void usePole(const QString &port, const QString &message = "WELCOME TO OUR STORE",
                 const QString &second = "THANK YOU")
    {
        // Writes only the settings. A register that is already open is not told of them, so tests
        // call this first and open afterwards.
        INIFILESPEC &ini = station().settings();
        ini.WRITESTRING("POS", "UsePole", "TRUE");
        ini.WRITESTRING("POS", "PolePort", port);
        ini.WRITESTRING("POS", "PoleMsg", message);
        ini.WRITESTRING("POS", "Pole2Msg", second);
    }
    // Opens the register and forgets the greeting of its first sale.
    POS *openQuiet()
    {
        POS *pos = open();
        // Reading takes the waiting bytes out of the terminal, so the next read returns only what
        // the test itself has sent.
        serial.received();
        usb.received();
        return pos;
    }

    // Built before the service that refers to it. Its time moves only by what the program waits,
    // so the pauses between tries cost no real time.
    ManualClock clock;
    ScopedService<Clock> useClock{clock};
    PseudoTerminal serial;
    PseudoTerminal usb;
};

QByteArray bytes(const QString &text)
{
    // One byte for each character. The control characters have codes below 32 and pass through
    // unchanged.
    return text.toLatin1();
}

TEST_F(CustomerDisplay, TextsReachTheDisplayInItsOwnCodeSet)
{
    struct Case {
        bool epson;
        QString text;
        QByteArray sent;
    };
    // The plain display gets its text as it is. For the other, the clear pair becomes 1B 40 and
    // character 5 becomes 1F 24 01 02, while letters and line breaks stay. In the byte strings a
    // hex escape ends at the first letter that is no hex digit, here the V and the H.
    const Case cases[] = {
        {false, kClear + "VOID SALE", bytes(kClear + "VOID SALE")},
        {true, kClear + "VOID SALE", QByteArray("\x1b\x40VOID SALE")},
        {true, QString(QChar(5)) + "HELLO\r", QByteArray("\x1f\x24\x01\x02HELLO\r")},
        {true, "TOTAL\r\n12.50", QByteArray("TOTAL\r\n12.50")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Set before the register is opened, in every round, since the flag is global and the
        // round before may have left it on.
        EpsonPoleDisplay = c.epson;
        POS *pos = openQuiet();
        ASSERT_NE(pos, nullptr);
        pos->POLEDISPLAY(c.text);
        EXPECT_EQ(serial.received(), c.sent);
        // The text must go to the configured port alone.
        EXPECT_TRUE(usb.received().isEmpty());
    }
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(CustomerDisplay, TheGreetingFitsEachDisplay)
{
    // Longer than the plain display takes, 56 and 28 characters, so that the cuts to 45 and 19
    // show.
    const QString message = QString("SALE ON ALL COFFEE THIS WEEK ONLY AT OUR STORE - COME IN");
    const QString second = "MAIN STREET STORE NUMBER ONE";
    usePole("COM1:", message, second);

    EpsonPoleDisplay = false;
    POS *pos = openQuiet();
    ASSERT_NE(pos, nullptr);
    pos->POLEMESSAGE();
    // The second text is sent first, behind 20 blanks, and ends as MAIN STREET STORE N. The
    // message follows after character 5 and is closed by a carriage return.
    EXPECT_EQ(serial.received(), bytes(kClear + QString(20, ' ') + second.left(19) + QChar(5) +
                                       message.left(45) + "\r"));

    EpsonPoleDisplay = true;
    pos = openQuiet();
    pos->POLEMESSAGE();
    // This code set gets both texts whole, the message first and a line break between them. The
    // display is cleared twice before that.
    EXPECT_EQ(serial.received(),
              QByteArray("\x1b\x40\x1b\x40") + bytes(message) + "\r\n" + bytes(second));
}

TEST_F(CustomerDisplay, WithoutASecondLineTheGreetingNamesTheStation)
{
    usePole("COM1:", "HELLO", "");
    StationCode = "001";
    // Opened without openQuiet, because the greeting sent on opening is the very thing to be read.
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->SPOLE2MSG, "  POS STATION 001");
    EXPECT_EQ(serial.received(),
              bytes(kClear + QString(20, ' ') + "  POS STATION 001" + QChar(5) + "HELLO\r"));
}

TEST_F(CustomerDisplay, APortNamedWithoutCapitalComGoesToTheUsbDisplay)
{
    // Capital letters decide: only a name with COM in capitals is taken as a serial port, so this
    // one reaches the USB terminal although COM1 is mapped.
    usePole("com1:");
    POS *pos = openQuiet();
    ASSERT_NE(pos, nullptr);
    pos->POLEDISPLAY(kClear + "TOTAL");
    EXPECT_EQ(usb.received(), bytes(kClear + "TOTAL"));
    EXPECT_TRUE(serial.received().isEmpty());
}

// A dead display is tried four times a second apart. The USB display's
// device output says at each try why the device did not open; after the
// fourth the display is reported and switched off.
TEST_F(CustomerDisplay, ADisplayThatKeepsFailingIsReportedAndSwitchedOff)
{
    struct Case {
        // The port as set up, the boxes shown during the tries, and the title and text of the
        // final report.
        QString port;
        QStringList tries; // the boxes of the four tries
        QString title;
        QString text;
    };
    const QString usbTry = "Error #2 creating output file: No such file or directory";
    // A serial port fails silently until the report, which gives the reason at its end. The USB
    // display shows a box at each try. The port set as usb is named USB in the report.
    const Case cases[] = {
        {"COM7:",
         {},
         "SERIAL PORT ERROR",
         "Error writing to pole display on COM7: which will now be disabled to prevent more "
         "errors. Try restarting the computer to correct the problem.\r\n\r\nCreateFile failed "
         "in Open."},
        {"usb",
         {usbTry, usbTry, usbTry, usbTry},
         "USB PORT ERROR",
         "Error writing to pole display on USB which will now be disabled to prevent more "
         "errors. Try restarting the computer to correct the problem."},
    };
    // Both paths lie in the test's own folder and are never created, so opening them fails in the
    // same way on each run.
    station().settings().WRITESTRING("Ports", "COM7", station().root() + "no-such-tty");
    station().settings().WRITESTRING("Ports", "LCLD9", station().root() + "no-such-display");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        usePole(c.port);
        // The first sale's greeting already meets the dead display.
        const double waitedBefore = clock.waited();
        POS *pos = open();
        ASSERT_NE(pos, nullptr);
        // One box for COM7 and five for usb. An ASSERT, since the loop below reads the boxes by
        // position.
        ASSERT_EQ(messages.count(), std::size_t(c.tries.size() + 1));
        for (qsizetype i = 0; i < c.tries.size(); ++i) {
            EXPECT_EQ(messages.boxes().at(std::size_t(i)).text, c.tries.at(i));
            EXPECT_EQ(messages.boxes().at(std::size_t(i)).icon, MessageIcon::Stop);
        }
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_EQ(messages.last().text, c.text);
        // Four tries have three pauses between them, counted by the manual clock; there is no wait
        // after the last one.
        EXPECT_EQ(clock.waited() - waitedBefore, 3) << "four tries, a second apart";
        EXPECT_FALSE(pos->LPOLEDISPLAY);
        // Later texts are dropped silently until the register opens again.
        const std::size_t shown = messages.count();
        pos->POLEDISPLAY(kClear + "TOTAL");
        pos->POLEMESSAGE();
        EXPECT_EQ(messages.count(), shown);
        // The next port's boxes are counted from zero again.
        messages.clear();
    }
}

TEST_F(CustomerDisplay, WithTheDisplayOffNothingIsSent)
{
    station().settings().WRITESTRING("POS", "UsePole", "FALSE");
    for (const QString port : {"COM1:", "usb"}) {
        station().settings().WRITESTRING("POS", "PolePort", port);
        POS *pos = open();
        ASSERT_NE(pos, nullptr);
        pos->POLEDISPLAY(kClear + "TOTAL");
        // Closing normally sends a greeting too, so this step is covered by the checks below as
        // well.
        pos->CLOSE();
    }
    // Read once after both rounds: a byte sent in either of them would still be waiting here.
    EXPECT_TRUE(serial.received().isEmpty());
    EXPECT_TRUE(usb.received().isEmpty());
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(CustomerDisplay, ClosingTheRegisterGreetsOnTheDisplay)
{
    // The opening greeting has the same bytes as the closing one, so it must be read away first or
    // the check could not tell them apart.
    POS *pos = openQuiet();
    ASSERT_NE(pos, nullptr);
    pos->CLOSE();
    EXPECT_EQ(serial.received(),
              bytes(kClear + QString(20, ' ') + "THANK YOU" + QChar(5) + "WELCOME TO OUR STORE\r"));
}

} // namespace
