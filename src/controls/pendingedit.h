#pragma once
// What is being typed is kept, whatever ends the editing. A bound control
// takes what was typed when it is left: a line edit when it emits
// editingFinished, a memo when it loses the focus, a grid's cell editor when
// it closes. A key, a tool bar button, a menu command or closing the window
// leaves no control, so before any of them acts the window takes its
// pending edit (takePendingEdit):
//  - the control that has the window's focus ends its editing as leaving it
//    would: a control with a taker of its own (a memo, a grid with an open
//    cell editor: setPendingEditTaker) runs it; a line edit (an editable
//    combo box's too) emits editingFinished, which its binding follows;
//  - then every other taker of the window runs (a cell editor left open).
// A control refuses a text it cannot take: a line edit whose validator
// finds what was typed unacceptable, a cell editor whose text is no value
// of its field. The take then beeps, gives that control the focus with its
// text kept and answers false, and the caller goes no further: no command
// runs, nothing is saved, the window stays open. A date edit (and a plain
// edit bound to a date field, controls/datesle.h) refuses a typed date it
// cannot read, also when it was left with it (a click elsewhere, a page
// change): the take brings its page forward and gives it the focus.
//
// Where it is taken: runCommand (controls/commands.h) before every command
// of a menu, tool bar or key; a push button of a dialog resource before its
// operation, but a Cancel button's, which takes nothing
// (controls/dialogbuilder.h); the close of every window the
// window registry makes that is no dialog, and of every tabbed table window
// (keepPendingEditOnClose). A dialog that saves when it is closed or
// cancelled by Escape takes it in its own close.
#include <QWidget>

#include <functional>

namespace controls
{

// Takes what is being typed in `window` (see above); false when a control
// refused it.
bool takePendingEdit(QWidget *window);

// Ends the editing of one control as leaving it would; false when it
// refused what it holds.
bool takePendingEditOf(QWidget *control);

// The way `control` takes what is typed into it when it is not left: `take`
// stores it (or closes the cell editor) and answers false when it refused
// it. One taker per control; a later one replaces it.
void setPendingEditTaker(QWidget *control, std::function<bool()> take);

// From now on a close of `window` first takes its pending edit, and is
// refused (the window stays open) when a control refused it. Once per
// window; later calls do nothing.
void keepPendingEditOnClose(QWidget *window);

// The refusal of a control: the beep, and the focus back in the control.
void refusePendingEdit(QWidget *control);

} // namespace controls
