#pragma once
// The arithmetic shared by the pop-up calculator and the calculating number
// field: a pocket calculator working left to right with one pending
// operator. The engine never keeps the number being typed: every operation
// reads its operand from the host's display text at that moment and writes
// its result back into the display as text.
//
// Operation codes: "C"/"c" clear, "S" square root, "I" reciprocal, "^" power,
// "%" percent, "*", "+", "/", "-" and "=" complete the pending operation;
// any other code (a digit, ".", backspace, the empty text) calculates
// nothing and only runs the host's steps after an operation.
#include <QString>

namespace controls
{

class CalcEngine
{
  public:
    // Which host carries the engine: the hosts differ in a few fixed points
    // (the start of LTYPING, what happens while the error is set and how a
    // result of "=" reaches the display).
    enum class HostKind { PopUp, Field };

    // What the engine needs of its host.
    class Host
    {
      public:
        virtual ~Host() = default;
        // The display text as it stands now.
        virtual QString displayText() const = 0;
        virtual void setDisplayText(const QString &text) = 0;
        // The result of "=" as the engine wrote it; the pop-up shows it as it
        // is, the field formats it into its own text and value.
        virtual void showResult(const QString &text) { setDisplayText(text); }
        // The number a display text holds (the last step of STRINGTOFLOAT).
        virtual double readNumber(const QString &text) const;
        // The host's own steps of INITCALC and BCLEAR, and after every
        // operation (given its code).
        virtual void initStep() {}
        virtual void clearStep() {}
        virtual void afterOperation(const QString &code) { (void)code; }
    };

    // Results whose size is above this show "Error".
    static constexpr double Limit = 999999999999999.0;

    CalcEngine(HostKind kind, Host &host);
    CalcEngine(const CalcEngine &) = delete;
    CalcEngine &operator=(const CalcEngine &) = delete;

    // Carries out one operation code, then the host's after-operation steps.
    void DOOPERATION(const QString &code);
    // Called before a typed key reaches the display: when no number is being
    // typed the display is emptied, a new number starts and the error clears.
    void AUTOCLEAR();
    // Every engine field to its starting value, then the host's start step.
    void INITCALC();
    // INITCALC, LTYPING off, then the host's clear step.
    void BCLEAR();
    // dividend / divisor; a divisor of 0 sets the error and gives 0.
    double MYDIV(double dividend, double divisor);
    // The display text of a number: plain decimals filling 18 characters,
    // trailing zeros dropped (a whole number keeps its point: "5."); "Error"
    // when the error is set or the number is beyond the limit.
    QString FLOATTOSTRING(double value);
    // The number a display text holds; 0 while the error is set.
    double STRINGTOFLOAT(const QString &text);

    // Engine fields.
    double NOPERAND1 = 0;
    double NOPERAND2 = 0;
    double NANSWER = 0;
    QString CPENDINGOP = QStringLiteral("+");
    bool LTYPING = false;
    int NENTRYSTAGE = 1;
    bool LCALCERROR = false;

  private:
    double pendingResult();
    double shownValue();
    void show(double value);

    HostKind kind_;
    Host &host_;
};

} // namespace controls
