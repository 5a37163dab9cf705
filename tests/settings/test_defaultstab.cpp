// The POS page: the register options of the station settings file and the
// location's record, the station and tender rules, the card paths and their
// connection choice, the protected keys, the pin-pad commands and the card
// host dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/registervalues.h"
#include "common/secretsettings.h"
#include "controls/helpviewer.h"
#include "settings/cardhostaddress.h"
#include "settings/defaultstab.h"
#include "settings_station.h"
#include "support/named_child.h"
#include "support/scoped_env.h"
#include "support/scoped_window.h"

namespace
{

// Works like the hardware page's fixture, but its helpers take the section as well, because this
// page keeps its keys in several: STARTUP, POS, MERCURY and FIRSTDATA.
class PosPage : public SettingsStation
{
  protected:
    // Each call replaces the window, so tests that open the page twice must assign the result
    // again. Null means that the window or the page was not found.
    DEFAULTSTAB *openPage()
    {
        if (!open())
            return nullptr;
        return qobject_cast<DEFAULTSTAB *>(window_->findChild<QWidget *>("DEFAULTSTAB"));
    }
    // Closes the window as the main window does (no Save And Exit).
    void closeWindow()
    {
        // Even without Save And Exit the close writes the page's settings file keys. Deleting
        // through the QPointer leaves window_ null for the next open().
        window_->close();
        delete window_;
    }
    QString ini(const char *section, const char *key)
    {
        return station.settings().GETSTRING(section, key);
    }
    void setIni(const char *section, const char *key, const QString &value)
    {
        station.settings().WRITESTRING(section, key, value);
    }

    // Sends lookups of the user's configuration directory into the test station's own folder, so
    // nothing there depends on the account that runs the tests. station is a base member and so
    // already exists when this is initialised.
    ScopedEnv keyHome{"XDG_CONFIG_HOME", station.root() + "config"};
};

} // namespace

TEST_F(PosPage, TheStationNumberTakesThreeDigitsFromOneTo999)
{
    struct Case {
        const char *stored;  // StationCode when the page opens
        const char *atLoad;  // what the load leaves (and writes when it changed)
        const char *typed;   // typed before the close, or none
        const char *atClose; // StationCode and the key after the close
    };
    // Numbers are padded or cut to three digits: "7" gives "007" and so does "0007". Whatever is
    // no number from 1 to 999 gives "001"; "1000" is not brought down to "999", and "-5" does not
    // become "005".
    const Case cases[] = {
        {"", "001", nullptr, "001"},    {"7", "007", nullptr, "007"},
        {"abc", "001", nullptr, "001"}, {"001", "001", "7", "007"},
        {"001", "001", "0", "001"},     {"002", "002", "1000", "001"},
        {"002", "002", "-5", "001"},    {"002", "002", "abc", "001"},
        {"001", "001", "0007", "007"},  {"999", "999", nullptr, "999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + (c.typed ? c.typed : "-"));
        // The load works from this global and not from the key. The key gets "XYZ", a value the
        // page never produces here, so finding it afterwards proves that nothing was written.
        StationCode = c.stored;
        setIni("STARTUP", "POS Station", "XYZ");
        DEFAULTSTAB *page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(StationCode, c.atLoad);
        EXPECT_EQ(page->edit("STATION")->text(), c.atLoad);
        // A stored "7" is corrected to "007" and written at once, before any close; a stored "001"
        // needs no correction, so "XYZ" stays.
        EXPECT_EQ(ini("STARTUP", "POS Station"),
                  QString(c.stored) == c.atLoad ? QString("XYZ") : QString(c.atLoad));
        if (c.typed)
            page->edit("STATION")->setText(c.typed);
        // The marker is put back because the load may have replaced it; from here on only the
        // close can change the key.
        setIni("STARTUP", "POS Station", "XYZ");
        closeWindow();
        // The choice to write compares the text as typed, not the finished number. With "001"
        // loaded, typing "0" ends at "001" again, and yet the key is written.
        EXPECT_EQ(StationCode, c.atClose);
        // A number that equals the station's after trimming writes nothing.
        EXPECT_EQ(ini("STARTUP", "POS Station"),
                  c.typed && QString(c.typed) != c.atLoad ? QString(c.atClose) : QString("XYZ"));
    }
}

TEST_F(PosPage, SwitchesVersionsAndTenderAreWrittenAtEveryClose)
{
    // No version stored: none pressed, "US" written; a missing start-up switch
    // is written "FALSE"; a tender no longer in the list gives the first one.
    setIni("POS", "Default Tender", "Barter");
    setIni("POS", "Fast Scan", "TRUE");
    // Set to true so that the false expected after the close must come from the page: the missing
    // key leaves the box clear, and the close carries that into both the file and this global.
    PosOnStartup = true;
    DEFAULTSTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    for (const char *b : {"QBUSBUTTON", "QBCABUTTON", "QBUKBUTTON", "QBAUBUTTON"})
        EXPECT_FALSE(page->radio(b)->isChecked()) << b;
    EXPECT_FALSE(page->check("POS_START")->isChecked());
    EXPECT_TRUE(page->check("SCANMODE")->isChecked());
    // List entries are padded with blanks, so the text is trimmed for the comparison.
    EXPECT_EQ(page->combo("DEFMOP")->currentText().trimmed(), "Cash");
    page->check("FASTKEYS2")->setChecked(true);
    // The type is free text and need not match an entry. The outer blanks are dropped at the
    // close, the inner ones stay: "My Own Layout".
    page->combo("CBRWBTYPE")->setEditText("  My Own Layout ");
    closeWindow();
    EXPECT_EQ(ini("POS", "QBVersion"), "US");
    EXPECT_EQ(ini("STARTUP", "POS On Startup"), "FALSE");
    EXPECT_FALSE(PosOnStartup);
    EXPECT_EQ(ini("POS", "Fast Scan"), "TRUE");
    EXPECT_EQ(ini("POS", "Signature Line"), "FALSE");
    EXPECT_EQ(ini("POS", "Default Tender"), "Cash");
    EXPECT_EQ(ini("POS", "RandomWeightType"), "My Own Layout");
    EXPECT_EQ(ini("POS", "Hide Undefined Fastkeys"), "TRUE");
    EXPECT_TRUE(HideUndefinedFastKeys);

    // A stored tender matches its padded entry; the version buttons are one
    // choice of their own, apart from the country and connection choices.
    setIni("POS", "Default Tender", "Debit Card");
    setIni("POS", "QBVersion", "CA");
    setIni("MERCURY", "MercuryUSA", "TRUE");
    page = openPage();
    // The stored "Debit Card" has no padding while the entry has, so the match ignores trailing
    // blanks. The close trims again and the key keeps its short form.
    EXPECT_EQ(page->combo("DEFMOP")->currentText(), "Debit Card ");
    EXPECT_TRUE(page->radio("QBCABUTTON")->isChecked());
    // Clicks in two groups, then all groups are checked: UK replaces CA among the versions, while
    // RBUSA, pressed from MercuryUSA, stays down. If the buttons shared one group, the second
    // click would release the others.
    QTest::mouseClick(page->radio("QBUKBUTTON"), Qt::LeftButton);
    QTest::mouseClick(page->radio("RBIPSOCKET"), Qt::LeftButton);
    EXPECT_TRUE(page->radio("QBUKBUTTON")->isChecked());
    EXPECT_FALSE(page->radio("QBCABUTTON")->isChecked());
    EXPECT_TRUE(page->radio("RBUSA")->isChecked());
    EXPECT_TRUE(page->radio("RBIPSOCKET")->isChecked());
    closeWindow();
    EXPECT_EQ(ini("POS", "QBVersion"), "UK");
    EXPECT_EQ(ini("POS", "Default Tender"), "Debit Card");
    EXPECT_EQ(ini("MERCURY", "MercuryUSA"), "TRUE");
}

TEST_F(PosPage, BoundOptionsGoIntoTheLocationsRecord)
{
    DEFAULTSTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    // These controls are bound to fields of the record, so they are worked as a user would, with
    // clicks and with Enter after the typed number; typeInto relies on Enter to store the text.
    QTest::mouseClick(page->check("STAFFDISC"), Qt::LeftButton);
    QTest::mouseClick(page->check("YNSAVESALE"), Qt::LeftButton);
    typeInto(page->edit("DISC4CASH"), "2.5");
    // Uses the window's own save instead of closeWindow. setupField then opens the table afresh,
    // so it sees what reached the file and not what the page still holds. The discount must arrive
    // in the global as well.
    window_->SETUPCLOSE();
    EXPECT_TRUE(setupField("STAFFDISC").toBool());
    EXPECT_TRUE(setupField("YNSAVESALE").toBool());
    EXPECT_DOUBLE_EQ(setupField("DISC4CASH").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(CashDiscountRate, 2.5);
    EXPECT_EQ(ini("POS", "Confirm Save"), "TRUE");
}

TEST_F(PosPage, TheConnectionChoiceAndTheCardPaths)
{
    struct Case {
        const char *ipSockets;
        const char *http;
        bool socketShown;
    };
    // Sockets win when both keys are TRUE, and HTTP is shown when neither is. The first case
    // therefore stores nothing and still ends with HTTP TRUE and IPSockets FALSE.
    const Case cases[] = {
        {"", "", false}, {"TRUE", "TRUE", true}, {"FALSE", "TRUE", false}, {"TRUE", "", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ipSockets) + "/" + c.http);
        setIni("FIRSTDATA", "IPSockets", c.ipSockets);
        setIni("FIRSTDATA", "HTTP", c.http);
        setIni("POS", "Use TransNet", "FALSE");
        DEFAULTSTAB *page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->radio("RBIPSOCKET")->isChecked(), c.socketShown);
        EXPECT_EQ(page->radio("RBHTTP")->isChecked(), !c.socketShown);
        // With nothing stored the page shows HTTP but leaves the fields of both connections
        // enabled. SLELYNXMAC is disabled only when HTTP was really stored and sockets were not.
        const bool neither = QString(c.ipSockets) != "TRUE" && QString(c.http) != "TRUE";
        EXPECT_EQ(page->edit("SLESTORENAME")->isEnabled(), !c.socketShown);
        EXPECT_EQ(page->edit("SLELYNXMAC")->isEnabled(), c.socketShown || neither);
        EXPECT_FALSE(page->button("PBINITHOST")->isEnabled()); // Precidia off
        closeWindow();
        // After a close exactly one of the two keys is TRUE, so a pair such as TRUE/TRUE does not
        // survive.
        EXPECT_EQ(ini("FIRSTDATA", "IPSockets"), c.socketShown ? "TRUE" : "FALSE");
        EXPECT_EQ(ini("FIRSTDATA", "HTTP"), c.socketShown ? "FALSE" : "TRUE");
    }

    // Two paths stored on show both until one is ticked; Precidia enables the
    // pin-pad buttons, HTTPS then disables them again.
    setIni("POS", "Use XCharge", "TRUE");
    setIni("POS", "Use MPS", "TRUE");
    // The last case left IPSockets at TRUE, so both connection keys are now on and the socket
    // choice is shown. That is why ticking CBTRANSNET alone enables the pin-pad buttons below.
    setIni("FIRSTDATA", "HTTP", "TRUE");
    DEFAULTSTAB *page = openPage();
    EXPECT_TRUE(page->check("XCHARGE")->isChecked());
    EXPECT_TRUE(page->check("CBUSEMERCURY")->isChecked());
    // Ticking one path clears the other two, even though both were on when the page opened.
    QTest::mouseClick(page->check("CBTRANSNET"), Qt::LeftButton);
    EXPECT_FALSE(page->check("XCHARGE")->isChecked());
    EXPECT_FALSE(page->check("CBUSEMERCURY")->isChecked());
    EXPECT_TRUE(page->button("PBRESETPAD")->isEnabled());
    QTest::mouseClick(page->radio("RBHTTP"), Qt::LeftButton);
    EXPECT_FALSE(page->button("PBRESETPAD")->isEnabled());
    QTest::mouseClick(page->radio("RBIPSOCKET"), Qt::LeftButton);
    EXPECT_TRUE(page->button("PBRESETPAD")->isEnabled());
    // The pin-pad buttons need CBTRANSNET and the socket choice together. Sockets are still chosen
    // here, so losing the path is enough to disable them.
    QTest::mouseClick(page->check("CBUSEMERCURY"), Qt::LeftButton);
    EXPECT_FALSE(page->check("CBTRANSNET")->isChecked());
    EXPECT_FALSE(page->button("PBRESETPAD")->isEnabled());
    // The card controls' Help button has no action: no help opens.
    QTest::mouseClick(page->button("PBHELP"), Qt::LeftButton);
    // The viewer is looked for below owner_, the parent given to the settings window, and the
    // search covers all levels under it.
    EXPECT_EQ(owner_.findChild<controls::HelpViewer *>(), nullptr);
    closeWindow();
    EXPECT_EQ(ini("POS", "Use MPS"), "TRUE");
    EXPECT_EQ(ini("POS", "Use TransNet"), "FALSE");
    EXPECT_EQ(ini("POS", "Use XCharge"), "FALSE");
}

TEST_F(PosPage, ServerPortAndPadPort)
{
    struct Case {
        const char *storedPort, *shownPort, *storedPad, *writtenPad;
    };
    // An empty server port becomes 9998, but "0" is a stored value and stays. A pad port must be
    // an entry of the list: "Kitchen" is one because it is a print queue, while "COM12:" selects
    // nothing and the close overwrites it with an empty value.
    const Case cases[] = {
        {"", "9998", "COM3:", "COM3:"},
        {"0", "0", "Kitchen", "Kitchen"},
        {"4000", "4000", "COM12:", ""}, // no entry of the list
        {"4000", "4000", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.storedPad);
        setIni("FIRSTDATA", "ServerPort", c.storedPort);
        setIni("MERCURY", "PADPORT", c.storedPad);
        DEFAULTSTAB *page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->edit("SLESERVERPORT")->text(), c.shownPort);
        // The written value serves for the display too, since the page stores exactly what the
        // list shows.
        EXPECT_EQ(page->combo("PADPORT")->currentText(), c.writtenPad);
        closeWindow();
        EXPECT_EQ(ini("FIRSTDATA", "ServerPort"), c.shownPort);
        EXPECT_EQ(ini("MERCURY", "PADPORT"), c.writtenPad);
    }
    DEFAULTSTAB *page = openPage();
    // The order matters as well as the entries: the station's print queues come first, as
    // TwoPrinters gives them, then the fixed ports, with COM0: after COM9:.
    const QStringList expected = {
        "Front Desk", "Kitchen", "USBPOS:", "USBPOLE:", "LPT1:", "LPT2:", "LPT3:", "COM1:", "COM2:",
        "COM3:",      "COM4:",   "COM5:",   "COM6:",    "COM7:", "COM8:", "COM9:", "COM0:"};
    QStringList entries;
    for (int i = 0; i < page->combo("PADPORT")->count(); ++i)
        entries << page->combo("PADPORT")->itemText(i);
    EXPECT_EQ(entries, expected);
}

// "Debit ID" and "PassPhrase" are kept sealed: shown in clear (masked),
// sealed again only when something else is typed in their place.
TEST_F(PosPage, ProtectedKeysGoOnlyThroughTheSecretStore)
{
    setIni("POS", "Debit ID", "None"); // as start-up writes it, in clear
    ASSERT_TRUE(writeSecret(station.settings(), "FIRSTDATA", "PassPhrase", "lane-secret"));
    // A value sealed for another key, copied here, cannot be opened.
    ASSERT_TRUE(writeSecret(station.settings(), "POS", "Other", "foreign"));
    // The sealed text itself is kept, to be put under a key it was not sealed for.
    const QString foreign = ini("POS", "Other");

    DEFAULTSTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->edit("DEBIT_ID")->text(), "None");
    EXPECT_EQ(page->edit("DEBIT_ID")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page->edit("SLECLIENTMAC")->text(), "lane-secret");
    EXPECT_FALSE(ini("POS", "Debit ID").contains("None")); // sealed at the read
    // Emptying the field is an edit, so the close seals an empty value. Reading it back gives
    // nothing, yet the key itself is not blank.
    page->edit("DEBIT_ID")->clear();
    closeWindow();
    EXPECT_TRUE(readSecret(station.settings(), "POS", "Debit ID").isEmpty());
    EXPECT_FALSE(ini("POS", "Debit ID").trimmed().isEmpty()); // an empty secret, sealed
    // The pass phrase was shown but not touched, and it must still open after the close.
    EXPECT_EQ(readSecret(station.settings(), "FIRSTDATA", "PassPhrase"), "lane-secret");

    setIni("FIRSTDATA", "PassPhrase", foreign);
    page = openPage();
    // An empty field here means that the stored text could not be opened, not that there is no
    // secret. The close must therefore not take it for a cleared field, or it would destroy the
    // stored text.
    EXPECT_TRUE(page->edit("SLECLIENTMAC")->text().isEmpty());
    closeWindow();
    EXPECT_EQ(ini("FIRSTDATA", "PassPhrase"), foreign) << "kept, not sealed empty";
    page = openPage();
    // A real edit does replace the text that could not be opened, and the new value is sealed for
    // this key.
    page->edit("SLECLIENTMAC")->setText("new phrase");
    closeWindow();
    EXPECT_EQ(readSecret(station.settings(), "FIRSTDATA", "PassPhrase"), "new phrase");
    EXPECT_FALSE(ini("FIRSTDATA", "PassPhrase").contains("new phrase"));
}

// The pin-pad commands send what the page shows, saved or not.
TEST_F(PosPage, PinPadCommandsSendThePagesValues)
{
    ASSERT_TRUE(writeSecret(station.settings(), "FIRSTDATA", "PassPhrase", "old phrase"));
    // Both settings are needed to enable the two buttons. A disabled button ignores the click, and
    // sent would stay empty.
    setIni("POS", "Use TransNet", "TRUE");
    setIni("FIRSTDATA", "IPSockets", "TRUE");
    std::vector<PinPadArgs> sent;
    // Stands in for the pin-pad window: it keeps the arguments of each opening and returns null,
    // so no window appears. It holds a reference to sent, which must therefore be declared first
    // and outlive it.
    auto pinPad = testsupport::ScopedWindow::with<PinPadArgs>(
        "PINPADBUTTON", [&](QWidget *owner, const PinPadArgs &args) -> QWidget * {
            EXPECT_NE(qobject_cast<DEFAULTSTAB *>(owner), nullptr);
            sent.push_back(args);
            return nullptr;
        });
    DEFAULTSTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    page->edit("SLECLIENTMAC")->setText("unsaved phrase");
    page->edit("SLELYNXMAC")->setText("192.168.1.20");
    page->edit("SLESERVERPORT")->setText("4100");
    QTest::mouseClick(page->button("PBINITHOST"), Qt::LeftButton);
    QTest::mouseClick(page->button("PBRESETPAD"), Qt::LeftButton);
    // Stops the test here when a click sent nothing, because both entries are read by index below.
    // The order is that of the clicks: initialise without reset, then reset.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].reset);
    EXPECT_TRUE(sent[1].reset);
    EXPECT_EQ(sent[0].passPhrase, "unsaved phrase");
    EXPECT_EQ(sent[0].laneId, "192.168.1.20");
    EXPECT_EQ(sent[0].port, "4100");
    // The commands used the unsaved phrase without storing it; the secret store still gives the
    // old one.
    EXPECT_EQ(readSecret(station.settings(), "FIRSTDATA", "PassPhrase"), "old phrase");

    // The replies are used up in order: the first call gets No and leaves the flag false, the
    // second gets Yes and sets it.
    messages.answer({MessageReply::No, MessageReply::Yes});
    page->PBEMVRELOADPAD();
    EXPECT_FALSE(PinPadReloadRequested);
    page->PBEMVRELOADPAD();
    EXPECT_TRUE(PinPadReloadRequested);
    EXPECT_EQ(messages.last().title, "PINPAD SETUP");
}

TEST_F(PosPage, TheCardHostDialogsWriteTheirOwnSection)
{
    struct Case {
        const char *button;
        const char *caption;
        const char *section;
        const char *other;
    };
    // Each dialog is paired with the other one's section, so that a write into the wrong section
    // shows up.
    const Case cases[] = {{"SERVERBUTTON", "CREDIT / DEBIT CARD HOST", "MERCURY", "MERCURYGIFT"},
                          {"GIFTSERVER", "GIFT CARD HOST", "MERCURYGIFT", "MERCURY"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        setIni(c.other, "HOST_IP", "untouched");
        setIni(c.section, "IPPORT", "9000");
        DEFAULTSTAB *page = openPage();
        ASSERT_NE(page, nullptr);
        // Cancel after editing writes nothing.
        const QString before = ini(c.section, "HOST_IP");
        // The handler has to be queued before the click, as it runs while the dialog is open and
        // its return value is the dialog's result. One handler serves one dialog, so the second
        // opening needs its own.
        dialogs.then([&](QDialog *d) {
            auto *host = qobject_cast<CARDHOSTADDRESS *>(d);
            EXPECT_NE(host, nullptr);
            EXPECT_EQ(d->windowTitle(), c.caption);
            EXPECT_EQ(testsupport::namedChild<QLineEdit>(host, "SLEIPPORT")->text(), "9000");
            testsupport::namedChild<QLineEdit>(host, "SLEHOSTIP")->setText("cancelled.example");
            host->CANCELBUTTON();
            return d->result();
        });
        QTest::mouseClick(page->button(c.button), Qt::LeftButton);
        EXPECT_EQ(ini(c.section, "HOST_IP"), before);
        dialogs.then([](QDialog *d) {
            auto *host = qobject_cast<CARDHOSTADDRESS *>(d);
            // The blanks around the name are dropped when saving. The port is not edited and must
            // come through unchanged, and the cleared device field is written as an empty value.
            testsupport::namedChild<QLineEdit>(host, "SLEHOSTIP")->setText("  host.example  ");
            testsupport::namedChild<QLineEdit>(host, "SLESECUREDEVICE")->clear();
            host->SAVEBUTTON();
            return d->result();
        });
        QTest::mouseClick(page->button(c.button), Qt::LeftButton);
        EXPECT_EQ(ini(c.section, "HOST_IP"), "host.example");
        EXPECT_EQ(ini(c.section, "IPPORT"), "9000");
        EXPECT_EQ(ini(c.section, "SECUREDEVICE"), "");
        EXPECT_EQ(ini(c.other, "HOST_IP"), "untouched");
        // The settings window's save writes none of these keys.
        setIni(c.section, "HOST_IP", "changed elsewhere");
        // The key was changed behind the open window. If the page kept the dialog's values and
        // wrote them again at its own save, "host.example" would return here.
        window_->SETUPCLOSE();
        EXPECT_EQ(ini(c.section, "HOST_IP"), "changed elsewhere");
    }
}

// The host read follows the extra value, the section written the caption:
// on a new station the fields are blank and Save writes the keys empty.
TEST_F(PosPage, TheCardHostDialogReadsByItsExtraValueAndWritesByItsCaption)
{
    struct Case {
        const char *extra;
        const char *caption;
        const char *shown;   // the port the dialog shows
        const char *written; // the section Save writes
    };
    // An empty extra value reads MERCURY; a filled one reads MERCURYGIFT and, in capitals, becomes
    // the caption. Saving goes to MERCURYGIFT only for the gift caption. "spare host" thus shows
    // 7000 from MERCURYGIFT, and Save puts that 7000 into MERCURY.
    const Case cases[] = {{"", "CREDIT / DEBIT CARD HOST", "", "MERCURY"},
                          {"gift card host", "GIFT CARD HOST", "7000", "MERCURYGIFT"},
                          {"spare host", "SPARE HOST", "7000", "MERCURY"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        // Both sections are emptied for each case, or keys written by an earlier one would satisfy
        // the key check. The port goes in afterwards, and only into MERCURYGIFT, so a shown 7000
        // tells which section was read.
        for (const char *section : {"MERCURY", "MERCURYGIFT"})
            station.settings().WRITESECTION(section, {});
        setIni("MERCURYGIFT", "IPPORT", "7000");
        QString shown;
        dialogs.then([&](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), c.caption);
            shown = testsupport::namedChild<QLineEdit>(d, "SLEIPPORT")->text();
            EXPECT_EQ(testsupport::namedChild<QLineEdit>(d, "SLEHOSTIP")->text().trimmed(), "");
            qobject_cast<CARDHOSTADDRESS *>(d)->SAVEBUTTON();
            return d->result();
        });
        // Opened directly, without the settings window. The handler has run by the time this
        // returns, so shown is filled for the check that follows.
        controls::openWindow(QStringLiteral("CARDHOSTADDRESS"), &owner_,
                             CardHostArgs{QString::fromLatin1(c.extra)});
        EXPECT_EQ(shown.trimmed(), c.shown);
        QStringList keys;
        for (const auto &[key, value] : station.settings().GETSECTION(c.written))
            keys << key;
        // Sorted because the check is about which keys exist, not their order in the file. All
        // three must be there even when their values are empty.
        keys.sort();
        EXPECT_EQ(keys, (QStringList{"HOST_IP", "IPPORT", "SECUREDEVICE"}));
        EXPECT_EQ(ini(c.written, "HOST_IP"), "");
        EXPECT_EQ(ini(c.written, "IPPORT"), c.shown);
    }
}
