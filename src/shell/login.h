#pragma once
// The login of the main window: up to three showings of the staff ID prompt,
// the shutdown when none of them signs anybody in, and the message that
// tells the current access level. The main window hands its own operations
// in as steps, so the sequence runs the same from any window (and in tests).
#include <functional>

class QWidget;

// The main window's operations the login runs. An empty step is skipped.
struct LoginSteps {
    std::function<void()> PASSWORD;   // one showing of the prompt (showPasswordPrompt)
    std::function<void()> SETMENU;    // enables the commands by AccessLevel
    std::function<void()> FILEEXIT;   // closes the main window, ending the program
    std::function<void()> showNormal; // shows the main window in its restored state
};

// The login sequence. With passwords not required it only says so; with an
// empty user list it turns passwords off for the run. Otherwise it shows the
// prompt up to three times, asking after the first and second failure
// whether to try again. A sign-in runs SETMENU and then showNormal; no
// sign-in sets AccessLevel to 0, says the program will shut down and runs
// FILEEXIT.
void runLogin(const LoginSteps &steps);

// One showing of the staff ID prompt over the owner, centred on it; returns
// when the prompt has closed. The outcome is in PasswordAccepted,
// AccessLevel and CurrentStaff.
void showPasswordPrompt(QWidget *owner);

// Tells the current access level, or that access is unrestricted while
// passwords are not required.
void showAccessLevel();
