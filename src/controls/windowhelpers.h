#pragma once
// The program-wide routines that work on windows: the screen's font size,
// centring a window and the help window at a topic.
#include <QString>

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
