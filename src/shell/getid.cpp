#include "shell/getid.h"

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/secretsettings.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "shell/splashscreen.h"
#include "tables/passwords.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QValidator>
#include <algorithm>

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
    // The prompt draws its caption itself, above the picture: a window
    // manager's title bar would add close, minimise and maximise boxes the
    // prompt does not have, and cut the caption to the room they leave. The
    // window is made as wide as the whole caption needs; the controls keep
    // their places from its right and lower edges.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *caption = new QLabel(windowTitle(), this);
    caption->setObjectName(QStringLiteral("CAPTION"));
    QFont bold = font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAutoFillBackground(true);
    QPalette colours = caption->palette();
    colours.setColor(QPalette::Window, QColor(0, 0, 128));
    colours.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(colours);
    const QFontMetrics captionMetrics(bold);
    const int bar = captionMetrics.height() + 8;
    const QSize body = size();
    const int wider =
        std::max(0, captionMetrics.horizontalAdvance(caption->text()) + 24 - body.width());
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control != caption)
            control->move(control->x() + wider, control->y() + bar);
    caption->setGeometry(0, 0, body.width() + wider, bar);
    setFixedSize(body.width() + wider, body.height() + bar);

    if (auto *picture = findChild<QLabel *>(QStringLiteral("SPLASH_BMP"))) {
        picture->setPixmap(SPLASHSCREEN::splashPicture());
        picture->setScaledContents(true);
        picture->setGeometry(0, bar, width(), body.height());
        picture->lower();
    }

    field_ = findChild<QLineEdit *>(QStringLiteral("ODCSLESTAFF_ID"));
    if (!field_) // a faulty resource still gives a prompt one can type in
        field_ = new QLineEdit(this);
    field_->setEchoMode(QLineEdit::Password);
    field_->raise();
    connect(field_, &QLineEdit::textChanged, this, &GETID::EDITCHANGE);

    okButton_ = findChild<QPushButton *>(QStringLiteral("OCCID_OKBUTTON"));
    if (!okButton_) {
        okButton_ = new QPushButton(QStringLiteral("&OK / Enter"), this);
        okButton_->setObjectName(QStringLiteral("OCCID_OKBUTTON"));
        okButton_->setDefault(true);
    }
    // The command runs the check (the button's own name names no operation).
    connect(okButton_, &QPushButton::clicked, this, &GETID::ID_OKBUTTON);
    okButton_->setVisible(false);

    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { TVHELP(this, helpContext()); });
    connect(this, &QDialog::finished, this, &GETID::CLOSE);

    POSTINIT();
}

void GETID::POSTINIT()
{
    WINCENTER(this);
    field_->setFocus();
    tries_ = 0;
}

void GETID::EDITCHANGE()
{
    okButton_->setEnabled(!field_->text().isEmpty());
}

void GETID::ID_OKBUTTON()
{
    PasswordAccepted = false;
    const QString entry = trimTrailingBlanks(field_->text()).toUpper();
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

    ++tries_;
    if (PasswordAccepted) {
        accept();
        return;
    }
    field_->setFocus();
    if (tries_ > SilentTries)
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
        okButton_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
