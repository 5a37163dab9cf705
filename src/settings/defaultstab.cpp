#include "settings/defaultstab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/secretsettings.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/pathfields.h"
#include "controls/windowargs.h"
#include "controls/windows.h"

namespace
{

// Check boxes kept in the station settings file: control, section, key.
struct SwitchKey {
    const char *control;
    const char *section;
    const char *key;
};
const SwitchKey Switches[] = {
    {"CL_ON_TAPE", "POS", "Print Client"},
    {"SIG_LINE", "POS", "Signature Line"},
    {"DISPLAYMARGIN", "POS", "Display Margin"},
    {"CBITEMLISTEDIT", "POS", "Item List Edit"},
    {"SCANMODE", "POS", "Fast Scan"},
    {"AUTOSAVE", "POS", "Autosave"},
    {"AUTOPRINTSLIP", "POS", "Auto Print Slip"},
    {"YNSAVESALE", "POS", "Confirm Save"},
    {"KITDETAIL", "POS", "Print Kit Detail"},
    {"FASTKEYS", "POS", "FastKeys"},
    {"FASTKEYS2", "POS", "Hide Undefined Fastkeys"},
    {"XCHARGE", "POS", "Use XCharge"},
    {"CBUSEMERCURY", "POS", "Use MPS"},
    {"CBTRANSNET", "POS", "Use TransNet"},
};
// Radio buttons kept as switches.
const SwitchKey Radios[] = {
    {"RBUSA", "MERCURY", "MercuryUSA"},
    {"RBCANADA", "MERCURY", "MercuryCanada"},
    {"RBIPSOCKET", "FIRSTDATA", "IPSockets"},
    {"RBHTTP", "FIRSTDATA", "HTTP"},
};
// Texts kept in the station settings file (the secrets apart).
const SwitchKey Texts[] = {
    {"VERIFYPATH", "POS", "ICVerify Path"},       {"MERCHANT_ID", "POS", "Merchant ID"},
    {"QBPATH", "POS", "QuickBooks Path"},         {"CBRWBTYPE", "POS", "RandomWeightType"},
    {"SLEMERCHANT_ID", "MERCURY", "MERCHANT_ID"}, {"SLETERMINALID", "MERCURY", "TERMINAL_ID"},
    {"SLEPADTYPE", "MERCURY", "PADTYPE"},         {"HTTPSERVER", "FIRSTDATA", "HttpServer"},
    {"SLELYNXMAC", "FIRSTDATA", "LynxMAC"},       {"SLESERVERPORT", "FIRSTDATA", "ServerPort"},
    {"SLESTORENAME", "FIRSTDATA", "StoreName"},   {"SLELANENAME", "FIRSTDATA", "LaneName"},
};
// The SETUP fields bound to boxes of the page.
const char *const BoundChecks[] = {"STAFFDISC", "OPTIONAL", "CARRYCSZ",
                                   "UPCWEIGHT", "FORCERMA", "YNSAVESALE"};
// The accounting versions, button and key text.
const std::pair<const char *, const char *> Versions[] = {
    {"QBCABUTTON", "CA"}, {"QBUKBUTTON", "UK"}, {"QBAUBUTTON", "AU"}, {"QBUSBUTTON", "US"}};

QString iniText(const char *section, const char *key)
{
    return SettingsIni
               ? SettingsIni->GETSTRING(QString::fromLatin1(section), QString::fromLatin1(key))
               : QString();
}
void writeIni(const char *section, const char *key, const QString &text)
{
    if (SettingsIni)
        SettingsIni->WRITESTRING(QString::fromLatin1(section), QString::fromLatin1(key), text);
}
QString switchText(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// The file filter of a file-name field.
void setFileFilter(QWidget *page, const char *name, const QString &pattern,
                   const QString &description)
{
    auto *field = controls::namedControl<PBFILESLE>(page, name);
    if (!pattern.isEmpty()) {
        field->FILTER(QStringList{pattern});
        field->FILTERDESCRIPTION(QStringList{description});
    }
}

} // namespace

QString stationNumber(const QString &entry)
{
    const QString text = entry.trimmed();
    const double value = NUMERIC(text);
    if (!(value > 0 && value < 1000))
        return QStringLiteral("001");
    if (text.size() > 3)
        return QString::number(qint64(value)).rightJustified(3, u'0');
    return text.rightJustified(3, u'0');
}

DEFAULTSTAB::DEFAULTSTAB(QWidget *owner) : SETUPPAGE(owner, QStringLiteral("DEFAULTSTAB"))
{
    for (const char *name : BoundChecks)
        bindCheck(QString::fromLatin1(name));
    bindEdit(QStringLiteral("DISC4CASH"), 2);
    helpButton("HB_DEFAULTSTAB", QStringLiteral("Setup Point Of Sale"));
    setFileFilter(this, "QBPATH", QStringLiteral("*.QBW"),
                  QStringLiteral("QuickBooks Company Files"));
    for (const char *name : {"DEBIT_ID", "SLECLIENTMAC"})
        edit(name)->setEchoMode(QLineEdit::Password);
    combo("DEFMOP")->addItems(TenderNames);
    QComboBox *types = combo("CBRWBTYPE");
    QStringList sorted = BARCODETYPELIST();
    sorted.sort();
    types->addItems(sorted);
    combo("PADPORT")->addItems(SELECTPORT());
    for (QRadioButton *button : findChildren<QRadioButton *>()) {
        button->setAutoExclusive(false);
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
    }
    for (const char *name : {"XCHARGE", "CBUSEMERCURY", "CBTRANSNET"}) {
        QCheckBox *box = check(name);
        connect(box, &QAbstractButton::clicked, this, [this, box] { BUTTONCLICK(box); });
    }
}

QStringList DEFAULTSTAB::BARCODETYPELIST()
{
    return {
        QStringLiteral("UPC-12 With 4 Digit Price"), QStringLiteral("UPC-12 With 5 Digit Price"),
        QStringLiteral("EAN-13 With 5 Digit Price"), QStringLiteral("EAN-13 With 6 Digit Price")};
}

QStringList DEFAULTSTAB::SELECTPORT()
{
    QString all = GETALLPRINTERS();
    if (all.trimmed().isEmpty())
        all = QStringLiteral("None|");
    return FT_PARSE(all, QStringLiteral("|"));
}

QCheckBox *DEFAULTSTAB::check(const char *name) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(name));
}
QRadioButton *DEFAULTSTAB::radio(const char *name) const
{
    return findChild<QRadioButton *>(QString::fromLatin1(name));
}
QLineEdit *DEFAULTSTAB::edit(const char *name) const
{
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}
QComboBox *DEFAULTSTAB::combo(const char *name) const
{
    return findChild<QComboBox *>(QString::fromLatin1(name));
}
QPushButton *DEFAULTSTAB::button(const char *name) const
{
    return findChild<QPushButton *>(QString::fromLatin1(name));
}

void DEFAULTSTAB::POSTINIT()
{
    check("POS_START")->setChecked(PosOnStartup);
    edit("SLESERVERPORT")->setText(QStringLiteral("9998"));
    for (const auto &[name, code] : Versions)
        radio(name)->setChecked(false);
    const QString version = iniText("POS", "QBVersion").trimmed();
    if (!version.isEmpty()) {
        const char *chosen = "QBUSBUTTON";
        for (const auto &[name, code] : Versions)
            if (version == QLatin1String(code))
                chosen = name;
        radio(chosen)->setChecked(true);
    }
    check("POS_START")->setChecked(iniText("STARTUP", "POS On Startup") == QLatin1String("TRUE"));
    for (const SwitchKey &s : Switches)
        check(s.control)->setChecked(iniText(s.section, s.key) == QLatin1String("TRUE"));
    for (const SwitchKey &s : Radios)
        radio(s.control)->setChecked(iniText(s.section, s.key) == QLatin1String("TRUE"));
    for (const SwitchKey &s : Texts) {
        const QString text = iniText(s.section, s.key);
        if (QLineEdit *field = edit(s.control))
            field->setText(text.trimmed());
        else if (QComboBox *box = combo(s.control))
            box->setEditText(text.trimmed());
    }
    if (SettingsIni) {
        debitIdLoaded_ =
            readSecret(*SettingsIni, QStringLiteral("POS"), QStringLiteral("Debit ID"));
        passPhraseLoaded_ =
            readSecret(*SettingsIni, QStringLiteral("FIRSTDATA"), QStringLiteral("PassPhrase"));
    }
    edit("DEBIT_ID")->setText(debitIdLoaded_);
    edit("SLECLIENTMAC")->setText(passPhraseLoaded_);
    // The pin pad's port: a stored port that is no entry shows none.
    QComboBox *pad = combo("PADPORT");
    const QString padPort = iniText("MERCURY", "PADPORT").trimmed();
    pad->setCurrentIndex(padPort.isEmpty() ? -1 : pad->findText(padPort));
    // The connection: HTTPS unless the socket path is stored.
    const bool socket = iniText("FIRSTDATA", "IPSockets") == QLatin1String("TRUE");
    const bool http = iniText("FIRSTDATA", "HTTP") == QLatin1String("TRUE");
    radio("RBHTTP")->setChecked(true);
    radio("RBIPSOCKET")->setChecked(false);
    if (socket || http)
        chooseConnection(socket);
    if (edit("SLESERVERPORT")->text().trimmed().isEmpty())
        edit("SLESERVERPORT")->setText(QStringLiteral("9998"));
    if (!check("CBTRANSNET")->isChecked())
        for (const char *name : {"PBINITHOST", "PBRESETPAD"})
            button(name)->setEnabled(false);
    // The default tender: the stored name matched against the padded entries.
    QComboBox *tender = combo("DEFMOP");
    QString stored = iniText("POS", "Default Tender").trimmed();
    if (stored.isEmpty())
        stored = QStringLiteral("Cash");
    tender->setCurrentIndex(-1);
    for (int i = 0; i < tender->count(); ++i)
        if (tender->itemText(i).trimmed() == stored) {
            tender->setCurrentIndex(i);
            break;
        }
    loadStation();
    if (tender->currentIndex() < 0 && tender->count() > 0)
        tender->setCurrentIndex(0);
}

void DEFAULTSTAB::loadStation()
{
    if (StationCode.isEmpty()) {
        StationCode = QStringLiteral("001");
        writeIni("STARTUP", "POS Station", StationCode);
    } else {
        const QString candidate = stationNumber(StationCode);
        if (candidate != StationCode) {
            StationCode = candidate;
            writeIni("STARTUP", "POS Station", StationCode);
        }
    }
    edit("STATION")->setText(StationCode);
}

void DEFAULTSTAB::saveStation()
{
    const QString text = edit("STATION")->text().trimmed();
    if (text == StationCode)
        return;
    StationCode = stationNumber(text);
    writeIni("STARTUP", "POS Station", StationCode);
}

void DEFAULTSTAB::chooseConnection(bool socket)
{
    radio("RBIPSOCKET")->setChecked(socket);
    radio("RBHTTP")->setChecked(!socket);
    for (const char *name : {"SLESTORENAME", "SLELANENAME", "HTTPSERVER"})
        edit(name)->setEnabled(!socket);
    for (const char *name : {"SLELYNXMAC", "SLESERVERPORT"})
        edit(name)->setEnabled(socket);
    for (const char *name : {"PBINITHOST", "PBRESETPAD"})
        button(name)->setEnabled(socket);
}

void DEFAULTSTAB::BUTTONCLICK(QWidget *control)
{
    const QString name = control->objectName();
    for (const auto &[version, code] : Versions)
        if (name == QLatin1String(version))
            for (const auto &[other, otherCode] : Versions)
                radio(other)->setChecked(other == version);
    if (name == QLatin1String("RBUSA") || name == QLatin1String("RBCANADA")) {
        radio("RBUSA")->setChecked(name == QLatin1String("RBUSA"));
        radio("RBCANADA")->setChecked(name == QLatin1String("RBCANADA"));
    }
    if (name == QLatin1String("RBIPSOCKET") || name == QLatin1String("RBHTTP"))
        chooseConnection(name == QLatin1String("RBIPSOCKET"));
    const char *paths[] = {"XCHARGE", "CBUSEMERCURY", "CBTRANSNET"};
    for (const char *path : paths) {
        if (name != QLatin1String(path) || !check(path)->isChecked())
            continue;
        for (const char *other : paths)
            if (other != path)
                check(other)->setChecked(false);
        const bool gateway = name == QLatin1String("CBTRANSNET");
        for (const char *b : {"PBINITHOST", "PBRESETPAD"})
            button(b)->setEnabled(gateway);
    }
}

void DEFAULTSTAB::CLOSE()
{
    SETUPPAGE::CLOSE();
    PosOnStartup = check("POS_START")->isChecked();
    writeIni("STARTUP", "POS On Startup", switchText(PosOnStartup));
    for (const SwitchKey &s : Switches)
        writeIni(s.section, s.key, switchText(check(s.control)->isChecked()));
    for (const SwitchKey &s : Radios)
        writeIni(s.section, s.key, switchText(radio(s.control)->isChecked()));
    for (const SwitchKey &s : Texts) {
        const QString text =
            edit(s.control) ? edit(s.control)->text() : combo(s.control)->currentText();
        writeIni(s.section, s.key, text.trimmed());
    }
    writeIni("POS", "Default Tender", combo("DEFMOP")->currentText().trimmed());
    writeIni("MERCURY", "PADPORT",
             combo("PADPORT")->currentIndex() < 0 ? QString()
                                                  : combo("PADPORT")->currentText().trimmed());
    // A secret is sealed again only when something else stands in its field:
    // one this user cannot open shows empty and stays as it is.
    if (SettingsIni) {
        if (edit("DEBIT_ID")->text() != debitIdLoaded_)
            writeSecret(*SettingsIni, QStringLiteral("POS"), QStringLiteral("Debit ID"),
                        edit("DEBIT_ID")->text().trimmed());
        if (edit("SLECLIENTMAC")->text() != passPhraseLoaded_)
            writeSecret(*SettingsIni, QStringLiteral("FIRSTDATA"), QStringLiteral("PassPhrase"),
                        edit("SLECLIENTMAC")->text().trimmed());
    }
    HideUndefinedFastKeys = check("FASTKEYS2")->isChecked();
    QString version = QStringLiteral("US");
    for (const auto &[name, code] : Versions)
        if (radio(name)->isChecked()) {
            version = QString::fromLatin1(code);
            break;
        }
    writeIni("POS", "QBVersion", version);
    saveStation();
}

void DEFAULTSTAB::SERVERBUTTON()
{
    if (controls::windowAvailable(QStringLiteral("CARDHOSTADDRESS"),
                                  QStringLiteral("Credit / Debit Server")))
        controls::openWindow(QStringLiteral("CARDHOSTADDRESS"), this, CardHostArgs{});
}

void DEFAULTSTAB::GIFTSERVER()
{
    if (controls::windowAvailable(QStringLiteral("CARDHOSTADDRESS"),
                                  QStringLiteral("Gift Card Server")))
        controls::openWindow(QStringLiteral("CARDHOSTADDRESS"), this,
                             CardHostArgs{QStringLiteral("GIFT CARD HOST")});
}

void DEFAULTSTAB::PBEMVRELOADPAD()
{
    if (MSG_YN(QStringLiteral("Do you want the pinpad parameters reloaded the next time you open "
                              "the point of sale screen?"),
               QStringLiteral("PINPAD SETUP")))
        PinPadReloadRequested = true;
}

void DEFAULTSTAB::PBINITHOST()
{
    pinPadCommand(false);
}

void DEFAULTSTAB::PBRESETPAD()
{
    pinPadCommand(true);
}

void DEFAULTSTAB::pinPadCommand(bool reset)
{
    if (!controls::windowAvailable(QStringLiteral("PINPADBUTTON"),
                                   reset ? QStringLiteral("Reset Pin Pad")
                                         : QStringLiteral("Sync Pin Pad Keys")))
        return;
    controls::openWindow(QStringLiteral("PINPADBUTTON"), this,
                         PinPadArgs{reset, edit("SLECLIENTMAC")->text(), edit("SLELYNXMAC")->text(),
                                    edit("SLESERVERPORT")->text()});
}
