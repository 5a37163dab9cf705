#pragma once
// Keeps the register's small windows on the screen and their captions whole
// on any screen font. A window laid out in dialog units larger than a
// 1024 x 768 screen (with its frame), or than the screen it is on, is scaled
// down whole, its controls and their fonts alike. Captions: a label's, button's or edit's font is
// made smaller, half a point at a time (never below 6 points), until its text fits the room its
// control leaves for it. A button whose caption has blanks may take it on two lines, broken at the
// blank nearest its middle, before its font shrinks.
#include "controls/windowhelpers.h"

#include <QSize>

class QPushButton;
class QWidget;
class QString;

// Fits every label, push button and line edit on the window.
void fitCaptions(QWidget *window);
// Fits one control for the given text (an edit's widest expected value).
void fitCaption(QWidget *control, const QString &text);
// Keeps a button's caption whole whatever text it is given later: before
// the button draws a new caption, its font starts again from the one it
// has now and is made smaller until the caption fits. The caption itself
// is never changed (other code may read it back).
void keepCaptionFitted(QPushButton *button);
