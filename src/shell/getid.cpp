#include "shell/getid.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/secretsettings.h"
#include "common/text.h"
#include "controls/capitalsvalidator.h"
#include "controls/dialogbuilder.h"
#include "shell/passwords.h"
#include "shell/splashscreen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QValidator>

namespace
{

// A code of the station settings, in capitals without trailing blanks; empty
// (matching nothing) when it is not set or cannot be read.
QString stationCode(const QString &key)
{
    if (!SettingsIni)
        return QString();
    return trimTrailingBlanks(readSecret(*SettingsIni, QStringLiteral("POS"), key)).toUpper();
}

bool traineeModeOn()
{
    return SettingsIni &&
           SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("Trainee Mode")) ==
               QLatin1String("TRUE");
}

controls::DialogResource promptResource()
{
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("GETID"), resource);
    return resource;
}

} // namespace

GETID::GETID(QWidget *owner) : QDialog(owner)
{
    INIT(promptResource());
}

GETID::GETID(const controls::DialogResource &resource, QWidget *owner) : QDialog(owner)
{
    INIT(resource);
}

void GETID::INIT(const controls::DialogResource &resource)
{
    setModal(true);
    controls::buildDialog(resource, this, this);
    setObjectName(QStringLiteral("GETID"));
    // A title bar without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    if (auto *picture = findChild<QLabel *>(QStringLiteral("SPLASH_BMP"))) {
        picture->setPixmap(SPLASHSCREEN::splashPicture());
        picture->setScaledContents(true);
        picture->setGeometry(rect());
        picture->lower();
    }

    m_field = findChild<QLineEdit *>(QStringLiteral("ODCSLESTAFF_ID"));
    if (!m_field) // a faulty resource still gives a prompt one can type in
        m_field = new QLineEdit(this);
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setMaxLength(MaximumLength);
    m_field->setValidator(new CapitalsValidator(m_field));
    m_field->raise();
    connect(m_field, &QLineEdit::textChanged, this, &GETID::EDITCHANGE);

    m_okButton = findChild<QPushButton *>(QStringLiteral("OCCID_OKBUTTON"));
    if (!m_okButton) {
        m_okButton = new QPushButton(QStringLiteral("&OK / Enter"), this);
        m_okButton->setDefault(true);
    }
    // The command runs the check (the button's own name names no operation).
    connect(m_okButton, &QPushButton::clicked, this, &GETID::ID_OKBUTTON);
    m_okButton->setVisible(false);

    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { TVHELP(this, helpContext()); });
    connect(this, &QDialog::finished, this, &GETID::CLOSE);

    POSTINIT();
}

void GETID::POSTINIT()
{
    WINCENTER(this);
    m_field->setFocus();
    m_tries = 0;
}

void GETID::EDITCHANGE()
{
    m_okButton->setEnabled(!m_field->text().isEmpty());
}

void GETID::ID_OKBUTTON()
{
    PasswordAccepted = false;
    const QString entry = trimTrailingBlanks(m_field->text()).toUpper();
    const QString overrideCode = stationCode(QStringLiteral("Override Code"));
    const QString traineeCode = stationCode(QStringLiteral("Trainee Code"));

    if (!overrideCode.isEmpty() && entry == overrideCode) {
        AccessLevel = 4;
        CurrentStaff = QStringLiteral("OVERRIDE");
        PasswordAccepted = true;
    } else if (!traineeCode.isEmpty() && entry == traineeCode) {
        // With trainee mode off the code fails and is not looked for among
        // the users.
        if (traineeModeOn()) {
            CurrentStaff = traineeName();
            AccessLevel = 0;
            PasswordAccepted = true;
        }
    } else if (!entry.isEmpty()) {
        // The list holds one-way values: the entry's value is made once (it
        // is slow on purpose) and compared with each row in list order.
        const QString value = passwordValue(entry, ProgramFolder);
        if (!value.isEmpty()) {
            for (const UserRow &row : std::as_const(UserList)) {
                if (trimTrailingBlanks(row.password).toUpper() == value) {
                    CurrentStaff = row.name.trimmed().toUpper();
                    AccessLevel = row.level;
                    PasswordAccepted = true;
                    break;
                }
            }
        }
    }

    ++m_tries;
    if (PasswordAccepted) {
        accept();
        return;
    }
    m_field->setFocus();
    if (m_tries > SilentTries)
        MSG_STOP(QStringLiteral("Sorry - too many invalid passwords. Please call the  system "
                                "administrator."),
                 QStringLiteral("SECURITY ALERT"));
}

void GETID::CANCELBUTTON()
{
    PasswordAccepted = false;
    QDialog::reject();
}

void GETID::reject()
{
    CANCELBUTTON();
}

void GETID::CLOSE()
{
    if (QWidget *owner = parentWidget())
        owner->show();
}

void GETID::keyPressEvent(QKeyEvent *event)
{
    // The OK command is hidden, and a dialog presses only a visible default
    // button on Enter: Enter runs it here (nothing while it is disabled).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_okButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
