#pragma once
// Keeps the captions of the register's small windows whole on any screen
// font: a label's, button's or edit's font is made smaller, half a point at
// a time (never below 6 points), until its text fits the room its control
// leaves for it. A button whose caption has blanks may take it on two
// lines, broken at the blank nearest its middle, before its font shrinks.
class QWidget;
class QString;

// Fits every label, push button and line edit on the window.
void fitCaptions(QWidget *window);
// Fits one control for the given text (an edit's widest expected value).
void fitCaption(QWidget *control, const QString &text);
