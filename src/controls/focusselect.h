#pragma once
// The focus-selection mode of a single-line edit, as its dialog resource
// gives it ("focusselect"): what is selected when the edit receives the
// focus. 0 the whole text, 1 the text without its trailing blanks, 2 the
// caret at the start, 3 the caret behind the text. The selection is made
// after the window system's own focus handling, so a click into the edit
// does not undo it. RIGHTSLE and its date fields place the caret by their
// own mode (FOCUSSELECT) and take none of this.
class QLineEdit;

namespace controls
{

// Gives the edit its mode (-1 takes it away).
void setFocusSelection(QLineEdit *edit, int mode);
// The mode the edit has; -1 when it has none.
int focusSelectionOf(const QLineEdit *edit);
// Makes the selection of the mode now (after pending events).
void selectOnFocus(QLineEdit *edit, int mode);

} // namespace controls
