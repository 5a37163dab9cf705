#pragma once
// The touch-screen number pad: large keys for the digits, a point, Clear
// Entry, Cancel and OK. It talks to its caller through PadText alone: the
// caller puts the starting value there, opens the pad by its class name
// "NUMPAD" without an owner window (controls::openWindow with NumPadArgs: the
// name of the operation that opens it and, when it re-captions the pad, its
// caption; made centred with WINCENTER and run modally) and reads PadText
// back.
//
// The pad checks nothing. A starting value whose number is 0 leaves the
// display empty; any other is shown and, left alone, comes back as it went
// in; OK on an empty display and Cancel both give exactly "0"; OK otherwise
// gives the typed text itself (trimmed), not a reformatted number.
#include "controls/dialogresource.h"

#include <QDialog>
#include <QString>

class QLineEdit;

class NUMPAD : public QDialog
{
    Q_OBJECT
  public:
    // `creator` is the upper-case name of the operation that opens the pad,
    // as "POS_FASTKEYS:USERPRESSED"; it chooses the caption. Built from the
    // compiled-in resource "NUMPAD" (a built-in copy of it when the resource
    // is missing), then POSTINIT.
    explicit NUMPAD(const QString &creator, QWidget *owner = nullptr);
    // The same from a parsed resource.
    NUMPAD(const controls::DialogResource &resource, const QString &creator,
           QWidget *owner = nullptr);

    // The resource the pad is built from: the compiled-in one, or the
    // built-in copy.
    static controls::DialogResource resource();

    // Fills the display from PadText and chooses the caption: "ENTER THE
    // PRICE EACH..." for a creator holding "FASTKEYS", else "ENTER LINE ITEM
    // DISCOUNT..." for one holding "DISCOUNT", else the pad's own.
    void POSTINIT();

    // The caption a caller gives the pad.
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // A text Clear Entry empties; nothing else uses it.
    QString CNUM;

  public slots:
    void PUSHBUTTON0() { appendKey(QLatin1Char('0')); }
    void PUSHBUTTON1() { appendKey(QLatin1Char('1')); }
    void PUSHBUTTON2() { appendKey(QLatin1Char('2')); }
    void PUSHBUTTON3() { appendKey(QLatin1Char('3')); }
    void PUSHBUTTON4() { appendKey(QLatin1Char('4')); }
    void PUSHBUTTON5() { appendKey(QLatin1Char('5')); }
    void PUSHBUTTON6() { appendKey(QLatin1Char('6')); }
    void PUSHBUTTON7() { appendKey(QLatin1Char('7')); }
    void PUSHBUTTON8() { appendKey(QLatin1Char('8')); }
    void PUSHBUTTON9() { appendKey(QLatin1Char('9')); }
    void PUSHBUTTONDOT() { appendKey(QLatin1Char('.')); }
    // Empties the display (and CNUM).
    void CLEARBUTTON();
    // PadText := "0"; the pad closes.
    void CANCELBUTTON();
    // PadText := the trimmed display text, "0" when that is empty; the pad
    // closes.
    void OKBUTTON();

  public:
    // Escape ends the pad as Cancel does, so PadText never keeps a stale value.
    void reject() override;

  protected:
    // Enter moves the focus to the next key, as Tab does.
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void INIT(const controls::DialogResource &resource);
    void appendKey(QChar c);

    QString creator_;
    QLineEdit *display_ = nullptr;
};
