/*
 * Carries the register's hardware settings between section POS of the settings file and the
 * controls of one settings page, and tries out two of the devices. POSTINIT turns the stored texts
 * into pressed buttons, list entries and field texts; CLOSE builds the texts of the same keys back
 * from the controls. TESTDRAWER and POLETEST read the controls directly, so a test needs no saving
 * first. The radio buttons share one click handler, BUTTONCLICK, which keeps their groups apart,
 * while showCommandSet keeps the pole display's buttons and message labels in step.
 */
#include "settings/addontab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/serialport.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "settings/printerlists.h"

namespace
{

const QString Pos = QStringLiteral("POS");

// Without a settings file the result is an empty text, so POSTINIT's defaults for blank keys apply
// then too.
QString iniText(const char *key)
{
    return SettingsIni ? SettingsIni->GETSTRING(Pos, QString::fromLatin1(key)) : QString();
}
void writeIni(const char *key, const QString &text)
{
    if (SettingsIni)
        SettingsIni->WRITESTRING(Pos, QString::fromLatin1(key), text);
}
// These are the words POSTINIT compares with, letter case included: TRUE ticks a box, while an
// empty text or "true" leaves it clear.
QString switchText(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Pairs a pin pad button with the word stored for it. Loading, clicking and saving all walk this
// table, so a further pad needs a row here and a button of that name on the page.
const std::pair<const char *, const char *> PinPads[] = {
    {"RBPINPADNONE", "NONE"}, {"RBPINPADUSA", "USA"}, {"RBPINPADCANADA", "CANADA"}};

// Sends the bytes once through the serial port at 9600 8N1; the number of
// bytes written, -1 when the port did not open.
int writeSerial(const QString &port, const QString &bytes, QString *error = nullptr)
{
    SERIAL serial;
    if (!serial.OPEN(port)) {
        if (error)
            *error = serial.ERRORDESC();
        return -1;
    }
    const int written = serial.WRITE(bytes);
    // Taken before CLOSE, while the text still concerns the write. It is handed over after a
    // successful write as well, so callers must judge success by the count.
    if (error)
        *error = serial.ERRORDESC();
    serial.CLOSE();
    return written;
}

} // namespace

ADDONTAB::ADDONTAB(QWidget *owner) : SETUPPAGE(owner, QStringLiteral("ADDONTAB"))
{
    setWindowTitle(QString());
    helpButton("HB_ADDONTAB", QStringLiteral("Setup Hardware"));
    for (const char *name : {"CASHPORT", "POLEPORT", "PADPORT", "SCALEPORT"})
        list(name)->addItems(SELECTPORT());
    // Qt would treat auto-exclusive buttons under one parent as a single group and would refuse to
    // release the pressed one, which showCommandSet(0) has to do. BUTTONCLICK does the grouping
    // instead. It hangs on clicked, which setChecked does not emit, so loading the page does not
    // run it.
    for (QRadioButton *button : findChildren<QRadioButton *>()) {
        button->setAutoExclusive(false);
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
    }
}

// The cast lets const methods such as poleTestScreen look up controls; the other lookups below do
// the same.
QComboBox *ADDONTAB::list(const char *name) const
{
    return controls::namedControl<QComboBox>(const_cast<ADDONTAB *>(this), name);
}
QLineEdit *ADDONTAB::edit(const char *name) const
{
    return controls::namedControl<QLineEdit>(const_cast<ADDONTAB *>(this), name);
}
QCheckBox *ADDONTAB::check(const char *name) const
{
    return controls::namedControl<QCheckBox>(const_cast<ADDONTAB *>(this), name);
}
QRadioButton *ADDONTAB::radio(const char *name) const
{
    return controls::namedControl<QRadioButton>(const_cast<ADDONTAB *>(this), name);
}
QLabel *ADDONTAB::label(const char *name) const
{
    return controls::namedControl<QLabel>(const_cast<ADDONTAB *>(this), name);
}

QStringList ADDONTAB::SELECTPORT()
{
    return printerEntries(true);
}

void ADDONTAB::POSTINIT()
{
    ScaleSettings.clear();
    check("CDTRIGGER")->setChecked(iniText("CashDrawerPop") == QLatin1String("TRUE"));
    showStoredEntry(list("CASHPORT"), iniText("CashDrawerPort"));
    // The default code list lands in the field itself, so CLOSE stores it even if the user never
    // touched it.
    const QString trigger = iniText("CashDrawerTrigger");
    edit("CASHDRAWER")
        ->setText(trigger.trimmed().isEmpty() ? QStringLiteral("27,112,0,50,250") : trigger);
    check("DRAWERF10")->setChecked(iniText("FKeyPop") == QLatin1String("TRUE"));
    // The command set: a blank key presses "Logic Controls", the set the
    // start-up drives the display with when the key is missing.
    const QString pole = iniText("Pole Display").trimmed();
    // The order of the tests matters. Exact names come first; then a mere fragment of the two
    // names, such as "Logic", presses neither button, and any other text, such as "XYZ", presses
    // Epson.
    if (pole.isEmpty() || pole == QLatin1String("Logic_Controls"))
        showCommandSet(2);
    else if (pole == QLatin1String("Epson"))
        showCommandSet(1);
    else if (QStringLiteral("Epson Logic_Controls").contains(pole))
        showCommandSet(0);
    else
        showCommandSet(1);
    check("POLE")->setChecked(iniText("UsePole") == QLatin1String("TRUE"));
    showStoredEntry(list("POLEPORT"), iniText("PolePort"));
    edit("POLEMSG")->setText(iniText("PoleMsg"));
    edit("POLE2MSG")->setText(iniText("Pole2Msg"));
    showStoredEntry(list("PADPORT"), iniText("PadPort"));
    check("USESCALE")->setChecked(iniText("UseScale") == QLatin1String("TRUE"));
    check("CDCASHONLY")->setChecked(iniText("CDCashOnly") == QLatin1String("TRUE"));
    const QString pad = iniText("PinPad");
    // A stored word that is not in the table leaves all the pin pad buttons released.
    for (const auto &[name, value] : PinPads)
        radio(name)->setChecked(pad == QLatin1String(value));
    QString scale = iniText("Scale Settings");
    if (scale.trimmed().isEmpty())
        scale = QStringLiteral("COM1:,SCALE1,W,Z");
    // The text holds port, preset, weigh command and zero command, in that order:
    // "COM1:,SCALE1,W,Z" gives "COM1:" at 0 and "Z" at 3. value() yields an empty text for a part
    // that is absent, so a short setting shows blank fields.
    ScaleSettings = FT_PARSE(scale, QStringLiteral(","));
    showStoredEntry(list("SCALEPORT"), ScaleSettings.value(0));
    radio("SCALESETUP1")->setChecked(ScaleSettings.value(1) == QLatin1String("SCALE1"));
    radio("SCALESETUP2")->setChecked(ScaleSettings.value(1) == QLatin1String("SCALE2"));
    edit("SCALECMD_W")->setText(ScaleSettings.value(2).trimmed());
    edit("SCALECMD_Z")->setText(ScaleSettings.value(3).trimmed());
}

// Relabels the two message fields as well, because their meaning changes with the set: under 2 the
// first message scrolls and the second stands still. EpsonPoleDisplay is left to BUTTONCLICK.
void ADDONTAB::showCommandSet(int set)
{
    radio("RBEPSONPOLE")->setChecked(set == 1);
    radio("RBLOGICPOLE")->setChecked(set == 2);
    label("FIXEDTEXT5")
        ->setText(set == 2 ? QStringLiteral("Scrolling Idle Message (45 Characters Max.)")
                           : QStringLiteral("Idle Message 1 (20 Max)"));
    label("FIXEDTEXT6")
        ->setText(set == 2 ? QStringLiteral("Fixed Idle Message (19 Characters Max.)")
                           : QStringLiteral("Idle Message 2 (20 Max.)"));
}

// Qt has already toggled the button when this runs, so a second click on a pressed one would
// release it; setting the whole group again presses it back.
void ADDONTAB::BUTTONCLICK(QWidget *control)
{
    for (const auto &[name, value] : PinPads)
        if (control == radio(name))
            for (const auto &[other, otherValue] : PinPads)
                radio(other)->setChecked(other == name);
    if (control == radio("SCALESETUP1") || control == radio("SCALESETUP2")) {
        radio("SCALESETUP1")->setChecked(control == radio("SCALESETUP1"));
        radio("SCALESETUP2")->setChecked(control == radio("SCALESETUP2"));
    }
    if (control == radio("RBLOGICPOLE")) {
        showCommandSet(2);
        EpsonPoleDisplay = false;
    } else if (control == radio("RBEPSONPOLE")) {
        showCommandSet(1);
        EpsonPoleDisplay = true;
    }
}

void ADDONTAB::CLOSE()
{
    SETUPPAGE::CLOSE();
    writeIni("CashDrawerPop", switchText(check("CDTRIGGER")->isChecked()));
    writeIni("CashDrawerPort", chosenEntry(list("CASHPORT")));
    writeIni("CashDrawerTrigger", edit("CASHDRAWER")->text());
    writeIni("UsePole", switchText(check("POLE")->isChecked()));
    writeIni("UseScale", switchText(check("USESCALE")->isChecked()));
    writeIni("PolePort", chosenEntry(list("POLEPORT")));
    writeIni("PoleMsg", edit("POLEMSG")->text());
    writeIni("Pole2Msg", edit("POLE2MSG")->text());
    writeIni("PadPort", chosenEntry(list("PADPORT")));
    writeIni("FKeyPop", switchText(check("DRAWERF10")->isChecked()));
    writeIni("CDCashOnly", switchText(check("CDCASHONLY")->isChecked()));
    // With no button pressed nothing is written, and the stored word stays as it was. The pole
    // display's command set below follows the same rule.
    for (const auto &[name, value] : PinPads)
        if (radio(name)->isChecked())
            writeIni("PinPad", QString::fromLatin1(value));
    if (radio("RBLOGICPOLE")->isChecked())
        writeIni("Pole Display", QStringLiteral("Logic_Controls"));
    else if (radio("RBEPSONPOLE")->isChecked())
        writeIni("Pole Display", QStringLiteral("Epson"));
    auto command = [this](const char *name, const char *otherwise) {
        const QString text = edit(name)->text();
        return text.trimmed().isEmpty() ? QString::fromLatin1(otherwise) : text;
    };
    // Must keep the order of parts that POSTINIT splits. A chosen port "com2:" with the second
    // preset and blank commands gives "COM2:,SCALE2,W,Z"; with neither preset pressed, SCALE1 is
    // stored.
    const QString scale = chosenEntry(list("SCALEPORT")).trimmed().toUpper() +
                          (radio("SCALESETUP2")->isChecked() ? QStringLiteral(",SCALE2,")
                                                             : QStringLiteral(",SCALE1,")) +
                          command("SCALECMD_W", "W") + QLatin1Char(',') +
                          command("SCALECMD_Z", "Z");
    writeIni("Scale Settings", scale.trimmed());
}

void ADDONTAB::TESTDRAWER()
{
    // Assigned ahead of the checks, so the global follows the list even when the test stops for
    // want of a trigger.
    CashDrawerPort = chosenEntry(list("CASHPORT")).trimmed();
    const QString trigger = edit("CASHDRAWER")->text().trimmed();
    const QString bytes = trigger.isEmpty() ? QString() : MAKEPSTRING(trigger);
    if (bytes.isEmpty()) {
        MSG(QStringLiteral("No cash drawer trigger command has been entered in the setup window."),
            QStringLiteral("MISSING INFO"));
        return;
    }
    if (CashDrawerPort.isEmpty()) {
        MSG(QStringLiteral("No cash drawer connection port has been entered in the setup window."),
            QStringLiteral("MISSING INFO"));
        return;
    }
    // Looks for the name anywhere in the entry, so "COM1:" with its colon counts as serial too.
    // Entries without a match go to TEXTPRINT.
    for (const char *serial : {"COM1", "COM2", "COM3", "COM4", "COM5"})
        if (CashDrawerPort.contains(QLatin1String(serial))) {
            writeSerial(CashDrawerPort, bytes);
            return;
        }
    TEXTPRINT(CashDrawerPort, bytes);
}

QString ADDONTAB::poleTestScreen() const
{
    // Cuts typed text to the display's limit, so 25 characters in a 20-character box lose the last
    // 5; the fallback for a blank field is passed uncut.
    auto box = [this](const char *name, int length, const QString &otherwise) {
        const QString text = edit(name)->text();
        return text.trimmed().isEmpty() ? otherwise : text.left(length);
    };
    const QString station = QStringLiteral("POS STATION ") + StationCode;
    if (radio("RBEPSONPOLE")->isChecked())
        return QStringLiteral("\x1b\x40\x1f\x03") + box("POLEMSG", 20, station) +
               QStringLiteral("\x1f\x24\x01\x02") + box("POLE2MSG", 20, QStringLiteral("TOLVANE"));
    // Also serves when neither set is pressed. The fixed second message goes out first, and the
    // scrolling first message follows between characters 5 and 13.
    return QStringLiteral("\x1f\x14") + QString(20, u' ') + box("POLE2MSG", 19, station) +
           QChar(5) + box("POLEMSG", 45, QStringLiteral("TOLVANE POINT OF SALE")) + QChar(13);
}

void ADDONTAB::POLETEST()
{
    const QString screen = poleTestScreen();
    const QString port = chosenEntry(list("POLEPORT")).trimmed();
    if (port.isEmpty()) {
        MSG_STOP(QStringLiteral("No connection port for the pole display has been selected."),
                 QStringLiteral("ERROR"));
        return;
    }
    if (port.contains(QLatin1String("COM"))) {
        QString error;
        // Catches both -1, the port did not open, and 0, nothing was written.
        if (writeSerial(port, screen, &error) < 1)
            MSG(QStringLiteral("Error writing to pole display on ") + port.toUpper() +
                    QStringLiteral("\r\n\r\n") + error,
                QStringLiteral("SERIAL PORT ERROR"));
        return;
    }
    // The device path is fixed here; the chosen entry appears only in the message.
    if (!PRINTIT2(QStringLiteral("\\\\.\\LCLD9\\"), screen))
        MSG(QStringLiteral("Error writing to USB pole display. ") + port.toUpper(),
            QStringLiteral("USB PORT ERROR"));
}
