// The main window's login, password prompt and access-level message.
#include "shell/login.h"
#include "shell/shellwindow.h"

void STANDARDSHELLWINDOW::LOGIN()
{
    // The steps capture this, so they must not be called after the window is gone.
    LoginSteps steps;
    steps.PASSWORD = [this] { PASSWORD(); };
    steps.SETMENU = [this] { SETMENU(); };
    steps.FILEEXIT = [this] { FILEEXIT(); };
    // showRestored clears only the minimized state, so a maximized window stays maximized;
    // QWidget::showNormal would clear that too.
    steps.showNormal = [this] { showRestored(); };
    runLogin(steps);
}

void STANDARDSHELLWINDOW::PASSWORD()
{
    showPasswordPrompt(this);
}

void STANDARDSHELLWINDOW::ACCESSSHOWLEVEL()
{
    showAccessLevel();
}
