#pragma once
// The pop-up calculator: a small modal window with a keypad, a display, a
// memory register, QUIT and SAVE/EXIT. A caller creates it with its own
// window and the text of the number it wants to work on, runs it modally
// (runModal) and then reads SEXPORT: empty means no result (QUIT, Escape,
// the close box, or an empty display at SAVE/EXIT); otherwise it is the
// display text exactly as it stood at SAVE/EXIT ("5." for a whole number,
// a recalled memory with its leading blanks, or "Error").
//
// The keyboard goes to the display: digits, point, comma and backspace edit
// the number; "+", "-", "*", "/" and "=" or Enter calculate; "c" or "C"
// clears; Escape quits. The power, percent, root, reciprocal, sign and
// memory keys are reached by their buttons only.
#include "controls/calcengine.h"
#include "controls/dialogresource.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QVariant>

class QLabel;

// The display of the pop-up calculator: it tells the calculator about every
// character typed into it and lets only the number's characters in.
class CALCSINGLELINEEDIT : public QLineEdit
{
    Q_OBJECT
  public:
    explicit CALCSINGLELINEEDIT(QWidget *parent = nullptr);

  signals:
    // Backspace, a digit, "." or ",": announced before the edit inserts it.
    void entryCharacter(QChar c);
    // One of "cC+*-/=", or '\r' for Enter: announced instead of inserting it.
    void operationCharacter(QChar c);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class POPUPCALC : public QDialog, private controls::CalcEngine::Host
{
    Q_OBJECT
    Q_PROPERTY(QString SEXPORT READ sexport)
  public:
    // The window from the compiled-in resource "_POPUPCALC" (a built-in copy
    // of it when the resource is missing), then POSTINIT. The start value is
    // normally a text; an empty or blank text, the number 0 or no value
    // counts as empty.
    POPUPCALC(QWidget *owner, const QVariant &startValue);
    // The same from a parsed resource.
    POPUPCALC(const controls::DialogResource &resource, QWidget *owner, const QVariant &startValue);

    // The resource the window is built from: the compiled-in one, or the
    // built-in copy.
    static controls::DialogResource resource();

    // Memory at 0, the engine started ("0.0" shown), then the start value
    // shown as the calculator writes it (12.50 shows as 12.5). A start value
    // that is not a text shows "Error".
    void POSTINIT(QWidget *owner, const QVariant &startValue);

    // The result handed back: empty unless SAVE/EXIT filled it.
    QString SEXPORT;
    QString sexport() const { return SEXPORT; }
    // The memory register.
    double NMEMORYVALUE = 0;

    // The engine operations on this window's display.
    void DOOPERATION(const QString &code) { engine_.DOOPERATION(code); }
    void AUTOCLEAR() { engine_.AUTOCLEAR(); }
    void INITCALC() { engine_.INITCALC(); }

  public slots:
    // Keys.
    void B0() { digitKey(QLatin1Char('0')); }
    void B1() { digitKey(QLatin1Char('1')); }
    void B2() { digitKey(QLatin1Char('2')); }
    void B3() { digitKey(QLatin1Char('3')); }
    void B4() { digitKey(QLatin1Char('4')); }
    void B5() { digitKey(QLatin1Char('5')); }
    void B6() { digitKey(QLatin1Char('6')); }
    void B7() { digitKey(QLatin1Char('7')); }
    void B8() { digitKey(QLatin1Char('8')); }
    void B9() { digitKey(QLatin1Char('9')); }
    void BDOT();
    void BPLUSMINUS();
    void BCLEARENTRY();
    void BCLEAR() { engine_.BCLEAR(); }
    void BPLUS() { DOOPERATION(QStringLiteral("+")); }
    void BMINUS() { DOOPERATION(QStringLiteral("-")); }
    void BTIMES() { DOOPERATION(QStringLiteral("*")); }
    void BDIVIDE() { DOOPERATION(QStringLiteral("/")); }
    void BPOWER() { DOOPERATION(QStringLiteral("^")); }
    void BPERCENT() { DOOPERATION(QStringLiteral("%")); }
    void BEQUALS() { DOOPERATION(QStringLiteral("=")); }
    void BSQUAREROOT() { DOOPERATION(QStringLiteral("S")); }
    void BINVERT() { DOOPERATION(QStringLiteral("I")); }
    // Memory register.
    void BMEMPLUS();
    void BMEMMINUS();
    void BMEMTIMES();
    void BMEMRECALL();
    void BMEMCLEAR();
    // The display's text rules, after every change of its text.
    void EDITCHANGE();
    // Completes a waiting operation, hands the display text back in SEXPORT
    // and ends the dialog with 1.
    void SAVEEXITBUTTON();
    // Ends the dialog with 0; SEXPORT stays empty.
    void QUITBUTTON();

  private:
    void INIT(const controls::DialogResource &resource, QWidget *owner, const QVariant &startValue);
    void digitKey(QChar digit);
    void memoryChanged();
    void focusDisplay();

    // controls::CalcEngine::Host
    QString displayText() const override;
    void setDisplayText(const QString &text) override;
    void initStep() override;
    void clearStep() override;
    void afterOperation(const QString &code) override;

    controls::CalcEngine engine_;
    CALCSINGLELINEEDIT *display_ = nullptr;
    QLabel *memoryLabel_ = nullptr;
};
