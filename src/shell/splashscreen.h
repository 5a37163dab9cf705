#pragma once
// The splash window shown over the main window for a few seconds at the end
// of start-up: a picture on a black window without a title bar, above every
// other window. It takes no input and destroys itself when its one-shot timer
// fires.
#include <QDialog>
#include <QPixmap>
#include <QTimer>

#include "controls/dialogresource.h"

class SPLASHSCREEN : public QDialog
{
    Q_OBJECT
  public:
    // How long the splash stays up after SHOW, in milliseconds.
    static constexpr int DisplayMilliseconds = 3000;

    // Builds the window from the compiled-in resource "SplashScreen". The
    // owner is the application object: the window has no parent widget.
    explicit SPLASHSCREEN(QObject *owner = nullptr);
    // Builds the window from a parsed resource (tests parse the resource file
    // themselves and build from it).
    explicit SPLASHSCREEN(const controls::DialogResource &resource, QObject *owner = nullptr);

    // Builds the controls, sets the caption, the name "SPLASHSCREEN", the
    // black background and the window kind (no title bar, above all others,
    // centred on the screen).
    void INIT(const controls::DialogResource &resource);
    // Shows the window above all others, starts the one-shot timer, lets the
    // waiting window events run so the main window and the splash are drawn,
    // then pauses the window thread for one second.
    void SHOW();
    // The timer has fired: the window destroys itself.
    Q_INVOKABLE void TIMER();

    // The picture the window shows: the product name in large white letters
    // on black, 234 by 170 pixels.
    static QPixmap splashPicture();

  protected:
    // The splash takes no input: no key (Escape included) closes it before
    // its time is up.
    void keyPressEvent(QKeyEvent *event) override;

  private:
    QTimer timer_;
};
