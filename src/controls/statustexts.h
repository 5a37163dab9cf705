#pragma once
// The status texts of the controls: while a control has the keyboard focus,
// its status text (the resource's "status", the widget's status tip) shows
// on the program's status line (common/statusline.h), in any window, also in
// a dialog or page that has no status bar of its own. A control without a
// text of its own shows that of the nearest control holding it (a combo
// box's line edit shows the combo box's). Moving the focus to a control
// without a text clears a text a control put there; other texts on the
// status line are left alone.
class QWidget;
class QString;

namespace controls
{

// Starts following the focus (once; later calls do nothing).
void showStatusTextsOnFocus();

// The status text of the menu entry under the pointer shows on the program's
// status line also for the menu of a window of its own (the drawer history,
// the sales log) that has no status bar: there it would otherwise go
// nowhere. A menu whose window, or a window around it, has a status bar
// keeps showing its texts there (the main window's own menu and the menus of
// the windows in its client area). Installed once; later calls do nothing.
void showMenuStatusTexts();

// The status text a control shows while it has the focus; empty when none.
QString statusTextOf(const QWidget *control);

} // namespace controls
