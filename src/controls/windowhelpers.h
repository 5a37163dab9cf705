#pragma once
// The program-wide routines that work on windows: the screen's font size,
// centring a window, fitting it to the screen and the help window at a topic.
#include <QSize>
#include <QString>

class QWidget;

// The room a window may take: `largest` (a 1024 x 768 screen less the
// window's frame and title bar), bounded by the available area of the screen
// it is on (the primary screen when none) less the frame. Dialog resources
// are measured in the dialog font of the system they were drawn on; where
// this system's font is wider they come out larger, and such a window is
// scaled down to its room.
QSize windowRoom(const QWidget *window, QSize largest = QSize(1000, 708));
// Scales the window's direct controls (place, size and font, never below 6
// points) and the window itself down by one factor, if need be, to `room`.
void scaleWindowToFit(QWidget *window, const QSize &room);

// The screen's horizontal resolution in dots per inch.
int MYGETSCREENFONTSIZE();

// Moves the window so that it is centred on the screen when it has no owner,
// otherwise on its owner, in both cases with the height reduced by 70 pixels.
void WINCENTER(QWidget *window);
// Opens the help window (controls/helpviewer.h) of the window at the topic
// (a topic without a page opens the contents page). One help window per
// window is reused.
void TVHELP(QWidget *window, const QString &topic);
