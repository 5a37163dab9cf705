#pragma once
// Number fields with a calculator, on top of the edit field RIGHTSLE:
//
//  - CALCSLE: its context menu and a double-click open the pop-up
//    calculator on the field's value; PBCALCSLE adds the calculator push
//    button beside it.
//  - INLINECALCSLE: calculates in place. Its own text is the calculator's
//    display: "+", "-", "*", "/", "^" and "=" work on it, "c" or "C" clears,
//    and the first Enter after an operator completes the calculation into
//    the field's value (the next Enter leaves the field). Its context menu
//    opens the pop-up calculator too; PBINLINECALCSLE adds the push button.
//
// The calculator handling applies only to a field with a field
// field description of type 'N' that is not read-only; any other field behaves
// exactly as RIGHTSLE.
#include "controls/calcengine.h"
#include "controls/rightsle.h"

#include <QMenu>

class QAction;

// The context menu of the calculator fields: a "&File" entry holding
// "&Calculator" (command FILE_CALCULATOR, status text "Popup Calculator").
// Right-clicking the field shows the entries of "&File"; choosing
// "&Calculator" sends the command to the field.
class CALCSLECONTEXTMENU : public QMenu
{
    Q_OBJECT
  public:
    static constexpr int FILE_CALCULATOR = 22568;

    // `command` receives the command id of the chosen entry.
    CALCSLECONTEXTMENU(QWidget *owner, std::function<void(int)> command);

    QMenu *fileMenu() const { return file_; }

  private:
    QMenu *file_ = nullptr;
    QAction *calculator_ = nullptr;
};

class CALCSLE : public RIGHTSLE
{
    Q_OBJECT
  public:
    explicit CALCSLE(QWidget *owner = nullptr);
    CALCSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);

    // Left-button release ends the whole-text selection state; a
    // double-click (and the push button) runs the operation named by
    // SYMCALCMETHOD (the pop-up calculator).
    bool DISPATCH(QEvent *event) override;
    // A menu command: FILE_CALCULATOR acts as the double-click does. True
    // when handled.
    bool COMMAND(int id);

    // True when the calculator handling applies: a field description of
    // type 'N' and not read-only.
    bool calculatorOn() const;

  protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void INIT();

    CALCSLECONTEXTMENU *menu_ = nullptr;
};

class PBCALCSLE : public CALCSLE
{
    Q_OBJECT
  public:
    explicit PBCALCSLE(QWidget *owner = nullptr);
    PBCALCSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);
};

class INLINECALCSLE : public RIGHTSLE, private controls::CalcEngine::Host
{
    Q_OBJECT
  public:
    explicit INLINECALCSLE(QWidget *owner = nullptr);
    INLINECALCSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);

    // True when the last Enter was taken as "="; the next Enter then goes to
    // the base field.
    bool LENTERDONE = false;
    // True once a keystroke has gone through DOOPERATION since the field last
    // gained or lost the focus or was initialised.
    bool LKEYSEEN = false;

    // Typed characters: digits, point and backspace edit the number; the
    // operator keys, "=", "^" and "c"/"C" calculate; every other character
    // is ignored. A double-click (and the push button) runs the operation
    // named by SYMMETHOD, which this field sets to the pop-up calculator.
    bool DISPATCH(QEvent *event) override;
    // The first Enter after an operator completes the calculation (1); any
    // other goes to the base field's Enter handling.
    int PROCESSENTER() override;
    // Gaining or losing the focus: with focus-selection mode 0 the next key
    // starts a new number. The calculation itself carries on.
    void FOCUSCHANGE(QFocusEvent *event) override;
    // A menu command: FILE_CALCULATOR opens the pop-up calculator (the
    // operation named by SYMCALCMETHOD). True when handled.
    bool COMMAND(int id);

    bool calculatorOn() const;

    // The engine operations on the field's text.
    void DOOPERATION(const QString &code) { engine_.DOOPERATION(code); }
    void AUTOCLEAR() { engine_.AUTOCLEAR(); }
    void INITCALC() { engine_.INITCALC(); }
    void BCLEAR() { engine_.BCLEAR(); }

  protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void INIT();
    void caretBeforeDecimals();

    // controls::CalcEngine::Host
    QString displayText() const override;
    void setDisplayText(const QString &text) override;
    void showResult(const QString &text) override;
    double readNumber(const QString &text) const override;
    void initStep() override;
    void clearStep() override;
    void afterOperation(const QString &code) override;

    controls::CalcEngine engine_;
    CALCSLECONTEXTMENU *menu_ = nullptr;
};

class PBINLINECALCSLE : public INLINECALCSLE
{
    Q_OBJECT
  public:
    explicit PBINLINECALCSLE(QWidget *owner = nullptr);
    PBINLINECALCSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);
};
