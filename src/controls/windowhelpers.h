#pragma once
// The program-wide routines that work on windows: the screen's font size,
// centring a window, fitting it to the screen and the help window at a topic.
#include <QRect>
#include <QSize>
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The room a child window of `area` may take: the area less the child
// window's frame and title bar.
QSize childWindowRoom(QMdiArea *area);

// The child-window frame of the main window's client area that holds
// `widget` (nullptr for a widget of a window of its own).
QMdiSubWindow *childFrameOf(QWidget *widget);
// Where the window that holds `widget` stands on the screen: its child-window
// frame when it is a child of the client area, else its own window.
QRect screenFrame(QWidget *widget);

// The room a window may take: `largest` (a 1024 x 768 screen less the
// window's frame and title bar), bounded by the available area of the screen
// it is on (the primary screen when none) less the frame; for a child window
// of the main window's client area, bounded by that area too. Dialog resources
// are measured in the dialog font of the system they were drawn on; where
// this system's font is wider they come out larger, and such a window is
// scaled down to its room.
QSize windowRoom(const QWidget *window, QSize largest = QSize(1000, 708));
// Scales the window's direct controls (place, size and font, never below 6
// points) and the window itself down by one factor, if need be, to `room`.
void scaleWindowToFit(QWidget *window, const QSize &room);

// From now on, whenever `page` (a page of controls placed by a dialog
// resource) is made smaller than it is now, its direct controls shrink with
// it by one factor (place, size and font, never below 6 points), so that
// every control shows whole in a smaller window; made as large again, they
// stand as they do now.
void keepControlsInRoom(QWidget *page);

// The screen's horizontal resolution in dots per inch.
int MYGETSCREENFONTSIZE();

// The width a window of its own needs to show its whole title in its caption
// bar, beside the frame's icon and its minimise, maximise and close boxes: the
// title in the bold face of the program's default font, and eight lines of
// that face for the boxes and the frame around them (a window manager's
// caption font is seldom larger). Never wider than the screen's available
// area; none for a window without a caption bar.
int titleBarWidth(const QWidget *window);

// A label of `window` never cuts its caption: one whose caption the font
// makes wider than its place grows to the right.
void widenLabelsToCaptions(QWidget *window);

// Gives a dialog a caption bar with its title and close box only: no
// minimise or maximise boxes. (A dialog built from its resource keeps the
// size it is shown at: see the dialog builder.)
void keepTitleAndCloseBoxOnly(QWidget *dialog);

// Moves the window so that it is centred on the screen when it has no owner,
// otherwise on its owner, in both cases with the height reduced by 70 pixels.
// A window of its own stays on its screen: one wider or taller than its
// owner is moved in so that its left and top edges show.
void WINCENTER(QWidget *window);
// The hourglass pointer over one window (`window` may be null) from
// construction until the end of the scope, however that comes; the window's
// own pointer comes back afterwards.
class HourglassPointer
{
  public:
    explicit HourglassPointer(QWidget *window);
    ~HourglassPointer();
    HourglassPointer(const HourglassPointer &) = delete;
    HourglassPointer &operator=(const HourglassPointer &) = delete;

  private:
    QWidget *window_;
};

// Opens the help window (controls/helpviewer.h) of the window at the topic
// (a topic without a page opens the contents page). One help window per
// window is reused.
void TVHELP(QWidget *window, const QString &topic);
