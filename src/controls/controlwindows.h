#pragma once
// The window classes of the control library: the calendar dialog
// DLGPECALENDAR (opened with CalendarArgs) and the calculator pop-up
// POPUPCALC (opened with CalculatorArgs) that the edit fields open by name,
// and the touch-screen number pad NUMPAD (opened with NumPadArgs, made
// centred) that the register's operations open.

namespace controls
{

// Registers them with the window registry; the program does it once at start.
void registerControlWindows();

} // namespace controls
