#pragma once
// The program-wide routines that work on windows: the screen's font size,
// centring a window, the help window at a topic and the start of the
// register window.
#include <QString>
#include <functional>

class QWidget;

// The screen's horizontal resolution in dots per inch.
int MYGETSCREENFONTSIZE();

// Moves the window so that it is centred on the screen when it has no owner,
// otherwise on its owner, in both cases with the height reduced by 70 pixels.
void WINCENTER(QWidget *window);
// Opens the help window (controls/helpviewer.h) of the window at the topic
// (a topic without a page opens the contents page). One help window per
// window is reused.
void TVHELP(QWidget *window, const QString &topic);

// Opens the register window owned by the window, centred, with the register
// toolbar flag set; with [POS] "Scan Window" "TRUE" the item pick list opens
// at once.
void POSLAUNCH(QWidget *owner);

// What POSLAUNCH needs of the register window, which the register registers
// when the program starts: making the window with its owner (its own start
// runs in there) and its item entry without arguments (POS::POSADDITEM).
struct RegisterWindowLauncher {
    std::function<QWidget *(QWidget *owner)> create;
    std::function<void(QWidget *window)> addItem;
};
void setRegisterWindowLauncher(RegisterWindowLauncher launcher);
