// The Hardware page: its settings as a new station has them and as stored,
// the command set and scale setting, and the drawer and pole display tests
// on devices mapped in [Ports].
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/rawprint.h"
#include "common/registervalues.h"
#include "settings/addontab.h"
#include "settings_station.h"
#include "support/pseudo_terminal.h"
#include "support/recorded_raw_jobs.h"

namespace
{

// Seed the settings file before openPage and read it back after closeWindow: the page fills its
// controls when the window opens and stores them when it closes. The test buttons are the
// exception, as they act at once on what the page shows.
class HardwarePage : public SettingsStation
{
  protected:
    // Gives null when the window was not made or holds no such page, since qobject_cast passes a
    // null through. open() deletes the previous window first, so a page pointer kept from an
    // earlier call is dead after this one.
    ADDONTAB *openPage()
    {
        if (!open())
            return nullptr;
        return qobject_cast<ADDONTAB *>(window_->findChild<QWidget *>("ADDONTAB"));
    }
    // The settings are expected in the file once close() has run. window_ is a QPointer and turns
    // null at the delete, so the later deletes in open() and in the base destructor do nothing.
    void closeWindow()
    {
        window_->close();
        delete window_;
    }
    QString ini(const char *key) { return station.settings().GETSTRING("POS", key); }
    void setIni(const char *key, const QString &value)
    {
        station.settings().WRITESTRING("POS", key, value);
    }
    // Must stay above useJobs, which is built from it. Members are destroyed in reverse order, so
    // the recorder outlives its registration.
    RecordedRawJobs jobs;
    ScopedService<RawPrinter> useJobs{jobs};
};

} // namespace

// "Scale Settings" and "Pole Display" are left out of the seeding, so the values expected for them
// are the ones the page falls back to and then writes.
TEST_F(HardwarePage, ANewStationOpensWithItsDefaultsAndWritesTheScaleSetting)
{
    // The keys of this page that start-up writes into a new settings file.
    for (const auto &[key, value] : {std::pair{"CashDrawerTrigger", "07"},
                                     {"CashDrawerPort", "LPT1:"},
                                     {"CashDrawerPop", "FALSE"},
                                     {"UsePole", "FALSE"},
                                     {"PolePort", "COM1:"},
                                     {"PoleMsg", ""},
                                     {"Pole2Msg", ""},
                                     {"PadPort", "COM1:"},
                                     {"PinPad", "NONE"}})
        setIni(key, value);
    ADDONTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->edit("CASHDRAWER")->text(), "07");
    EXPECT_EQ(page->list("CASHPORT")->currentText(), "LPT1:");
    EXPECT_EQ(page->list("POLEPORT")->currentText(), "COM1:");
    EXPECT_EQ(page->list("PADPORT")->currentText(), "COM1:");
    EXPECT_TRUE(page->radio("RBPINPADNONE")->isChecked());
    EXPECT_EQ(page->list("SCALEPORT")->currentText(), "COM1:");
    EXPECT_TRUE(page->radio("SCALESETUP1")->isChecked());
    EXPECT_EQ(page->edit("SCALECMD_W")->text(), "W");
    EXPECT_EQ(page->edit("SCALECMD_Z")->text(), "Z");
    for (QCheckBox *box : page->findChildren<QCheckBox *>())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    // A blank "Pole Display" presses Logic Controls, as start-up drives it.
    EXPECT_TRUE(page->radio("RBLOGICPOLE")->isChecked());
    // Checked while the window is still open: the global already holds port, setup, weight command
    // and zero command in this order. The close joins the same four with commas into one key.
    EXPECT_EQ(ScaleSettings, (QStringList{"COM1:", "SCALE1", "W", "Z"}));
    closeWindow();
    EXPECT_EQ(ini("Scale Settings"), "COM1:,SCALE1,W,Z");
    EXPECT_EQ(ini("Pole Display"), "Logic_Controls");
    EXPECT_EQ(ini("UsePole"), "FALSE");
    EXPECT_EQ(ini("PolePort"), "COM1:");
}

TEST_F(HardwarePage, StoredValuesOpenAsTheyAreAndAreWrittenBack)
{
    struct Case {
        const char *pole;       // "Pole Display"
        int pressed;            // 1 Epson, 2 Logic Controls, 0 neither
        const char *firstLabel; // the scrolling message's caption
        const char *written;    // "Pole Display" after the close
    };
    // "Logic" and "Other" show that two unlisted names fare differently. "Logic" presses neither
    // button, and with none pressed the key keeps its text; "Other" presses Epson, so the close
    // replaces it with "Epson".
    const Case cases[] = {
        {"Epson", 1, "Idle Message 1 (20 Max)", "Epson"},
        {"Logic_Controls", 2, "Scrolling Idle Message (45 Characters Max.)", "Logic_Controls"},
        {"Logic", 0, "Idle Message 1 (20 Max)", "Logic"},
        {"Other", 1, "Idle Message 1 (20 Max)", "Epson"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pole);
        setIni("Pole Display", c.pole);
        // This spelling presses none of the three pin-pad buttons. The close must then leave the
        // key as it is instead of writing a default over it.
        setIni("PinPad", "usa");
        // A blank trigger is shown as 27,112,0,50,250, and the close stores that sequence although
        // nobody typed it.
        setIni("CashDrawerTrigger", " ");
        setIni("Scale Settings", "COM2:,SCALE2,P,Q");
        setIni("UsePole", "FALSE");
        ADDONTAB *page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->radio("RBEPSONPOLE")->isChecked(), c.pressed == 1);
        EXPECT_EQ(page->radio("RBLOGICPOLE")->isChecked(), c.pressed == 2);
        // The caption follows the pressed button: only Logic Controls gives the 45 character text,
        // while neither button pressed gives the same 20 character caption as Epson.
        EXPECT_EQ(page->label("FIXEDTEXT5")->text(), c.firstLabel);
        for (const char *b : {"RBPINPADNONE", "RBPINPADUSA", "RBPINPADCANADA"})
            EXPECT_FALSE(page->radio(b)->isChecked()) << b;
        EXPECT_EQ(page->edit("CASHDRAWER")->text(), "27,112,0,50,250");
        EXPECT_EQ(page->list("SCALEPORT")->currentText(), "COM2:");
        EXPECT_TRUE(page->radio("SCALESETUP2")->isChecked());
        EXPECT_EQ(page->edit("SCALECMD_W")->text(), "P");
        // An empty field and one holding a space both count as blank. The commands P and Q
        // therefore become W and Z, while the port and setup survive: COM2:,SCALE2,P,Q is stored
        // as COM2:,SCALE2,W,Z.
        page->edit("SCALECMD_W")->clear();
        page->edit("SCALECMD_Z")->setText(" ");
        page->edit("POLEMSG")->setText("WELCOME");
        closeWindow();
        EXPECT_EQ(ini("Pole Display"), c.written);
        EXPECT_EQ(ini("PinPad"), "usa");
        EXPECT_EQ(ini("CashDrawerTrigger"), "27,112,0,50,250");
        EXPECT_EQ(ini("Scale Settings"), "COM2:,SCALE2,W,Z");
        EXPECT_EQ(ini("PoleMsg"), "WELCOME"); // written with the display off
    }

    // A command set button takes effect at the click.
    ADDONTAB *page = openPage();
    // Set by hand so that the first click has something to change, whatever the load left here. No
    // close follows, so the flag can only come from the clicks.
    EpsonPoleDisplay = true;
    QTest::mouseClick(page->radio("RBLOGICPOLE"), Qt::LeftButton);
    EXPECT_FALSE(EpsonPoleDisplay);
    QTest::mouseClick(page->radio("RBEPSONPOLE"), Qt::LeftButton);
    EXPECT_TRUE(EpsonPoleDisplay);
    EXPECT_FALSE(page->radio("RBLOGICPOLE")->isChecked());
    EXPECT_EQ(page->label("FIXEDTEXT6")->text(), "Idle Message 2 (20 Max.)");
}

TEST_F(HardwarePage, TheDrawerTestSendsTheTriggerToTheDrawerPort)
{
    testsupport::PseudoTerminal drawer;
    ASSERT_TRUE(drawer.valid());
    // The [Ports] key has no colon, while the list entry "COM1:" has one. Only COM1 is mapped
    // here; the cases on COM6: and LPT1: expect a spooled job under the port's own name instead.
    station.settings().WRITESTRING("Ports", "COM1", drawer.device());
    struct Case {
        const char *trigger;
        const char *port;
        QByteArray onDrawer;
        const char *spooled; // printer of the spooled job, if any
        const char *message;
    };
    // The trigger is a list of decimal byte values: 27,112,0,50,250 becomes 1b 70 00 32 fa. Its
    // length is given explicitly because the zero byte would otherwise end the literal after two
    // bytes. "07" and "7," both give the single byte 07, so a leading zero or a trailing comma
    // adds nothing.
    const Case cases[] = {
        {"27,112,0,50,250", "COM1:", QByteArray("\x1bp\0\x32\xfa", 5), nullptr, nullptr},
        {"07", "COM1:", "\x07", nullptr, nullptr},
        {"7,", "COM1:", "\x07", nullptr, nullptr},
        {"7", "COM6:", {}, "COM6:", nullptr},
        {"7", "LPT1:", {}, "LPT1:", nullptr},
        {" ",
         "COM1:",
         {},
         nullptr,
         "No cash drawer trigger command has been entered in the setup window."},
        {"7",
         "",
         {},
         nullptr,
         "No cash drawer connection port has been entered in the setup window."},
    };
    ADDONTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " on " + c.port);
        // Jobs and messages pile up over the loop, so both are emptied to make the counts below
        // belong to one case.
        jobs.jobs.clear();
        messages.clear();
        page->edit("CASHDRAWER")->setText(c.trigger);
        // The empty port means no selection, which index -1 gives; there is no blank entry to
        // choose by its text.
        if (*c.port)
            page->list("CASHPORT")->setCurrentText(c.port);
        else
            page->list("CASHPORT")->setCurrentIndex(-1);
        page->TESTDRAWER();
        // Holds in the refused cases too: the global follows the list even when the trigger is
        // blank or no port is chosen.
        EXPECT_EQ(CashDrawerPort, c.port);
        EXPECT_EQ(drawer.received(), c.onDrawer);
        EXPECT_EQ(jobs.jobs.size(), c.spooled ? 1u : 0u);
        // A failed size check does not stop the test, so the list is tested again before its first
        // job is read.
        if (c.spooled && !jobs.jobs.empty()) {
            EXPECT_EQ(jobs.jobs[0].first, c.spooled);
            EXPECT_EQ(jobs.jobs[0].second, "\x07");
        }
        EXPECT_EQ(messages.count(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(messages.last().text, c.message);
            EXPECT_EQ(messages.last().title, "MISSING INFO");
        }
    }
}

TEST_F(HardwarePage, ThePoleTestWritesTheScreenOfItsCommandSet)
{
    testsupport::PseudoTerminal pole;
    ASSERT_TRUE(pole.valid());
    station.settings().WRITESTRING("Ports", "COM2", pole.device());
    const QString message45 = QString("WELCOME TO NORTHWIND GIFTS - OPEN SEVEN DAYS!");
    // The text must fill the scrolling message exactly. Its first 20 characters, "WELCOME TO
    // NORTHWIND", are what the Epson case expects to be left of it.
    ASSERT_EQ(message45.size(), 45);
    struct Case {
        const char *name;
        const char *button;
        QString scrolling, fixed;
        QByteArray expected;
    };
    const QByteArray blanks(20, ' ');
    // Epson sends the scrolling text first, then 1f 24 01 02 and the fixed text. Logic Controls
    // sends 20 blanks, the fixed text, 05, the scrolling text and a carriage return. Blank texts
    // are replaced: the station line stands in for Epson's first and Logic Controls' fixed text,
    // TOLVANE or TOLVANE POINT OF SALE for the other.
    const Case cases[] = {
        {"Epson, blank", "RBEPSONPOLE", "", "",
         "\x1b\x40\x1f\x03POS STATION 001\x1f\x24\x01\x02TOLVANE"},
        {"Logic, blank", "RBLOGICPOLE", " ", "",
         "\x1f\x14" + blanks + "POS STATION 001\x05TOLVANE POINT OF SALE\r"},
        {"Logic, fixed only", "RBLOGICPOLE", "", "HELLO",
         "\x1f\x14" + blanks + "HELLO\x05TOLVANE POINT OF SALE\r"},
        {"Logic, scrolling only", "RBLOGICPOLE", message45, "",
         "\x1f\x14" + blanks + "POS STATION 001\x05" + message45.toLatin1() + "\r"},
        {"Epson, 45 characters", "RBEPSONPOLE", message45, "HELLO",
         "\x1b\x40\x1f\x03" + message45.left(20).toLatin1() + "\x1f\x24\x01\x02HELLO"},
    };
    // The replacement line carries this code, giving "POS STATION 001".
    StationCode = "001";
    ADDONTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    page->list("POLEPORT")->setCurrentText("COM2:");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(page->radio(c.button), Qt::LeftButton);
        page->edit("POLEMSG")->setText(c.scrolling);
        page->edit("POLE2MSG")->setText(c.fixed);
        page->POLETEST();
        EXPECT_EQ(pole.received(), c.expected);
    }
    EXPECT_EQ(messages.count(), 0u);

    // A port that does not open, the display device unmapped, no port.
    page->list("POLEPORT")->setCurrentText("COM7:");
    page->POLETEST();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "SERIAL PORT ERROR");
    // Only the start is compared, because the text after the blank line is the reason for the
    // failure and may differ between systems.
    EXPECT_TRUE(messages.last().text.startsWith("Error writing to pole display on COM7:\r\n\r\n"));
    // The display device says why it did not open before the test names
    // the entry.
    messages.clear();
    page->list("POLEPORT")->setCurrentText("USBPOLE:");
    page->POLETEST();
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_TRUE(messages.boxes()[0].text.startsWith("Error #"));
    EXPECT_TRUE(messages.boxes()[0].text.contains(" creating output file: "));
    EXPECT_EQ(messages.last().title, "USB PORT ERROR");
    EXPECT_EQ(messages.last().text, "Error writing to USB pole display. USBPOLE:");
    // Mapped, the display device takes the screen whatever entry the list
    // shows, and nothing is said.
    testsupport::PseudoTerminal usb;
    ASSERT_TRUE(usb.valid());
    // LCLD9 is the [Ports] key of the display device. It is written while the page is open, so the
    // test looks the mapping up when it runs. The texts and the Epson choice are still those of
    // the last case.
    station.settings().WRITESTRING("Ports", "LCLD9", usb.device());
    messages.clear();
    page->list("POLEPORT")->setCurrentText("LPT1:");
    page->POLETEST();
    EXPECT_EQ(usb.received(),
              "\x1b\x40\x1f\x03" + message45.left(20).toLatin1() + "\x1f\x24\x01\x02HELLO");
    EXPECT_EQ(messages.count(), 0u);
    // The mapped device does not help here: without any selected entry the test stops at the
    // message.
    page->list("POLEPORT")->setCurrentIndex(-1);
    page->POLETEST();
    EXPECT_EQ(messages.last().title, "ERROR");
    EXPECT_EQ(messages.last().text, "No connection port for the pole display has been selected.");
}
