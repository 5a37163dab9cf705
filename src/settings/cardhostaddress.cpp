/*
 * Edits the address, port and secure device of a card host, for either the ordinary or the gift
 * card host. The constructor builds the controls and has POSTINIT fill them from the settings
 * file; SAVEBUTTON writes them back to the section that section() derives from the window title,
 * so the title is part of the dialog's state and must not be changed freely.
 */
#include "settings/cardhostaddress.h"

#include <QLabel>
#include <QLineEdit>

#include "common/globals.h"
#include "common/inifile.h"
#include "controls/dialogbuilder.h"

CARDHOSTADDRESS::CARDHOSTADDRESS(QWidget *owner, const QString &extra) : QDialog(owner)
{
    setObjectName(QStringLiteral("CARDHOSTADDRESS"));
    // Has to run before the lookups below, which find the controls it creates.
    controls::buildDialog(QStringLiteral("CARDHOSTADDRESS"), this, this);
    setWindowTitle(QStringLiteral("CREDIT / DEBIT CARD HOST"));
    host_ = controls::namedControl<QLineEdit>(this, "SLEHOSTIP");
    port_ = controls::namedControl<QLineEdit>(this, "SLEIPPORT");
    device_ = controls::namedControl<QLineEdit>(this, "SLESECUREDEVICE");
    POSTINIT(extra);
}

void CARDHOSTADDRESS::POSTINIT(const QString &extra)
{
    if (!extra.isEmpty()) {
        // Upper case matters, since section() searches for "GIFT" exactly: "Gift Card Host"
        // becomes "GIFT CARD HOST" and so leads to MERCURYGIFT.
        setWindowTitle(extra.toUpper());
        controls::namedControl<QLabel>(this, "ADDRESSTEXT")
            ->setText(QStringLiteral("Gift Card Host Address"));
    }
    // The extra value picks the gift card host's keys; Save picks its
    // section by the caption.
    const QString s = extra.isEmpty() ? QStringLiteral("MERCURY") : QStringLiteral("MERCURYGIFT");
    auto read = [&s](const char *key) {
        return SettingsIni ? SettingsIni->GETSTRING(s, QString::fromLatin1(key)) : QString();
    };
    port_->setText(read("IPPORT"));
    host_->setText(read("HOST_IP"));
    device_->setText(read("SECUREDEVICE"));
}

QString CARDHOSTADDRESS::section() const
{
    return windowTitle().contains(QLatin1String("GIFT")) ? QStringLiteral("MERCURYGIFT")
                                                         : QStringLiteral("MERCURY");
}

void CARDHOSTADDRESS::SAVEBUTTON()
{
    if (SettingsIni) {
        const QString s = section();
        SettingsIni->WRITESTRING(s, QStringLiteral("HOST_IP"), host_->text().trimmed());
        SettingsIni->WRITESTRING(s, QStringLiteral("IPPORT"), port_->text().trimmed());
        SettingsIni->WRITESTRING(s, QStringLiteral("SECUREDEVICE"), device_->text().trimmed());
    }
    accept();
}

void CARDHOSTADDRESS::CANCELBUTTON()
{
    reject();
}
