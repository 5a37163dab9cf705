#include "shell/login.h"

#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "controls/windowhelpers.h"
#include "shell/getid.h"

namespace
{

constexpr int LoginAttempts = 3;

void run(const std::function<void()> &step)
{
    if (step)
        step();
}

} // namespace

void runLogin(const LoginSteps &steps)
{
    if (!PasswordsRequired) {
        MSG_STOP(QStringLiteral("The password security system has not been turned on."),
                 QStringLiteral("NO PASSWORD NECESSARY"));
        return;
    }
    if (UserList.isEmpty()) {
        // Nobody could sign in: passwords are dropped for this run only, the
        // setup record keeps asking for them.
        MSG_INFO(
            QStringLiteral(
                R"(The password requirement was turned on but there are no names in the user list. Passwords have been temporarily turned off to prevent accidental lockouts. Users can be added at Tools\Setup\Users.)"),
            QStringLiteral("FREE ACCESS"));
        PasswordsRequired = false;
        return;
    }

    PasswordAccepted = false;
    bool signedIn = false;
    for (int attempt = 1; attempt <= LoginAttempts; ++attempt) {
        run(steps.PASSWORD);
        if (PasswordAccepted) {
            run(steps.SETMENU);
            signedIn = true;
            break;
        }
        if (attempt < LoginAttempts && !MSG_OC(QStringLiteral("Sorry - Do you want to try again?"),
                                               QStringLiteral("INVALID PASSWORD")))
            break;
    }

    if (!signedIn) {
        AccessLevel = 0;
        MSG_STOP(QStringLiteral("Sorry - the program will be shut down."),
                 QStringLiteral("NO VALID PASSWORD"));
        run(steps.FILEEXIT);
        return;
    }
    run(steps.showNormal);
}

void showPasswordPrompt(QWidget *owner)
{
    GETID prompt(owner);
    WINCENTER(&prompt);
    runModal(&prompt);
}

void showAccessLevel()
{
    if (PasswordsRequired)
        MSG(QStringLiteral("Your access level is ") + QString::number(AccessLevel) +
                QStringLiteral("."),
            QStringLiteral("SYSTEM ACCESS"));
    else
        MSG(QStringLiteral("Your access level is unrestricted because the password requirement "
                           "is turned off."),
            QStringLiteral("SYSTEM ACCESS"));
}
