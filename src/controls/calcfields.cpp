#include "controls/calcfields.h"

#include "controls/numberentry.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace
{

bool isLeftRelease(QEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease &&
           static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
}

bool numberFieldOpen(const RIGHTSLE &field)
{
    const FIELDSPEC *spec = field.fieldSpec();
    return spec && (spec->type == 'N' || spec->type == 'n') && !field.isReadOnly();
}

} // namespace

// --- the context menu ---

CALCSLECONTEXTMENU::CALCSLECONTEXTMENU(QWidget *owner, std::function<void(int)> command)
    : QMenu(owner)
{
    setObjectName(QStringLiteral("CalcSLEContextMenu"));
    file_ = addMenu(QStringLiteral("&File"));
    calculator_ = file_->addAction(QStringLiteral("&Calculator"));
    calculator_->setObjectName(QStringLiteral("FILE_CALCULATOR"));
    calculator_->setData(FILE_CALCULATOR);
    calculator_->setStatusTip(QStringLiteral("Popup Calculator"));
    connect(calculator_, &QAction::triggered, this,
            [command = std::move(command)] { command(FILE_CALCULATOR); });
}

// --- CALCSLE ---

CALCSLE::CALCSLE(QWidget *owner) : RIGHTSLE(owner)
{
    INIT();
}

CALCSLE::CALCSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : RIGHTSLE(owner, id, origin, size)
{
    INIT();
}

void CALCSLE::INIT()
{
    menu_ = new CALCSLECONTEXTMENU(this, [this](int id) { COMMAND(id); });
}

bool CALCSLE::calculatorOn() const
{
    return numberFieldOpen(*this);
}

bool CALCSLE::DISPATCH(QEvent *event)
{
    if (!calculatorOn())
        return RIGHTSLE::DISPATCH(event);
    if (isLeftRelease(event)) {
        setLALLSELECTED(false);
        return RIGHTSLE::DISPATCH(event);
    }
    if (event->type() == QEvent::MouseButtonDblClick && hasOperation(SYMCALCMETHOD)) {
        runOperation(SYMCALCMETHOD);
        return true;
    }
    return RIGHTSLE::DISPATCH(event);
}

bool CALCSLE::COMMAND(int id)
{
    if (id == CALCSLECONTEXTMENU::FILE_CALCULATOR && calculatorOn() &&
        hasOperation(SYMCALCMETHOD)) {
        runOperation(SYMCALCMETHOD);
        return true;
    }
    return RIGHTSLE::COMMAND(id);
}

void CALCSLE::contextMenuEvent(QContextMenuEvent *event)
{
    menu_->fileMenu()->popup(event->globalPos());
    event->accept();
}

PBCALCSLE::PBCALCSLE(QWidget *owner) : CALCSLE(owner)
{
    ASSIGNIMAGE(QStringLiteral("rsle_calcup"));
}

PBCALCSLE::PBCALCSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : CALCSLE(owner, id, origin, size)
{
    ASSIGNIMAGE(QStringLiteral("rsle_calcup"));
}

// --- INLINECALCSLE ---

INLINECALCSLE::INLINECALCSLE(QWidget *owner)
    : RIGHTSLE(owner), engine_(controls::CalcEngine::HostKind::Field, *this)
{
    INIT();
}

INLINECALCSLE::INLINECALCSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : RIGHTSLE(owner, id, origin, size), engine_(controls::CalcEngine::HostKind::Field, *this)
{
    INIT();
}

void INLINECALCSLE::INIT()
{
    menu_ = new CALCSLECONTEXTMENU(this, [this](int id) { COMMAND(id); });
    LENTERDONE = false;
    LKEYSEEN = false;
    PROCESSENTERKEY(true);
    SYMCALCMETHOD = QStringLiteral("SHOWCALC");
    // A double-click and the calculator push button open the pop-up
    // calculator: a calendar has no business on a number field.
    SYMMETHOD = QStringLiteral("SHOWCALC");
    INITCALC();
}

bool INLINECALCSLE::calculatorOn() const
{
    return numberFieldOpen(*this);
}

bool INLINECALCSLE::DISPATCH(QEvent *event)
{
    if (!calculatorOn())
        return RIGHTSLE::DISPATCH(event);
    if (isLeftRelease(event)) {
        setLALLSELECTED(false);
        return RIGHTSLE::DISPATCH(event);
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (hasOperation(SYMMETHOD)) {
            runOperation(SYMMETHOD);
            return true;
        }
        return RIGHTSLE::DISPATCH(event);
    }
    if (event->type() != QEvent::KeyPress)
        return RIGHTSLE::DISPATCH(event);

    auto *key = static_cast<QKeyEvent *>(event);
    const bool backspace = key->key() == Qt::Key_Backspace;
    const QString typed = key->text();
    // Typed characters only: a key with printable text, or Backspace. Enter,
    // Tab, Escape and the Ctrl keys (the clipboard's) are keys on this
    // platform, not typed characters, and keep the base field's handling.
    const bool character =
        backspace || (typed.size() == 1 && typed[0].unicode() >= 32 && typed[0].unicode() != 127 &&
                      !(key->modifiers() & Qt::ControlModifier));
    if (!character)
        return RIGHTSLE::DISPATCH(event);

    if (hasSelectedText())
        engine_.LTYPING = false;
    AUTOCLEAR();
    const QChar c = backspace ? QLatin1Char('\b') : typed[0];
    if (backspace || QStringLiteral("0123456789.").contains(c)) {
        DOOPERATION(QString(c));
        return RIGHTSLE::DISPATCH(event);
    }
    if (QStringLiteral("cC+*-/=^").contains(c))
        DOOPERATION(QString(c));
    // Everything else ("%", letters, the minus sign as a sign) is ignored.
    return true;
}

int INLINECALCSLE::PROCESSENTER()
{
    if (!LENTERDONE && LKEYSEEN && engine_.NENTRYSTAGE == 2) {
        DOOPERATION(QStringLiteral("="));
        LENTERDONE = true;
        return 1;
    }
    LENTERDONE = false;
    return RIGHTSLE::PROCESSENTER();
}

void INLINECALCSLE::FOCUSCHANGE(QFocusEvent *event)
{
    RIGHTSLE::FOCUSCHANGE(event);
    LENTERDONE = false;
    if (FOCUSSELECT == 0)
        engine_.LTYPING = false;
    LKEYSEEN = false;
}

bool INLINECALCSLE::COMMAND(int id)
{
    if (id == CALCSLECONTEXTMENU::FILE_CALCULATOR && calculatorOn() &&
        hasOperation(SYMCALCMETHOD)) {
        runOperation(SYMCALCMETHOD);
        return true;
    }
    return RIGHTSLE::COMMAND(id);
}

void INLINECALCSLE::contextMenuEvent(QContextMenuEvent *event)
{
    menu_->fileMenu()->popup(event->globalPos());
    event->accept();
}

QString INLINECALCSLE::displayText() const
{
    return text();
}

void INLINECALCSLE::setDisplayText(const QString &text)
{
    setText(text);
}

void INLINECALCSLE::showResult(const QString &result)
{
    if (engine_.LCALCERROR) {
        // An error shows as "Error" (under the picture it would read as a
        // zero), and the field keeps its value: an error is no number.
        setText(result);
        return;
    }
    const QString formatted = SETFIELD(result, 1);
    setVALUE(readNumberText(result));
    setText(formatted);
    setModified(true);
    setVALUECHANGED(true);
}

double INLINECALCSLE::readNumber(const QString &text) const
{
    // The field's own text as a number: separators and other marks dropped.
    // It is read this way rather than under the wide picture of digits alone
    // "999999999999999999.999999", so that a negative number the field's
    // picture shows in parentheses keeps its sign.
    return readNumberText(text);
}

void INLINECALCSLE::initStep()
{
    LKEYSEEN = false;
    // No fixed-decimals or scientific-notation setting to turn off: the
    // program's number texts name their decimals.
}

void INLINECALCSLE::clearStep()
{
    setVALUE(0.0);
}

void INLINECALCSLE::caretBeforeDecimals()
{
    const qsizetype point = text().indexOf(decimalSeparator());
    setCursorPosition(static_cast<int>(point >= 0 ? point : text().size()));
}

void INLINECALCSLE::afterOperation(const QString &code)
{
    if (code != QLatin1String("="))
        LENTERDONE = false;
    if (code == QLatin1String("+") || code == QLatin1String("/") || code == QLatin1String("-") ||
        code == QLatin1String("*") || code == QLatin1String("=") || code == QLatin1String("C"))
        caretBeforeDecimals();
    LKEYSEEN = true;
}

PBINLINECALCSLE::PBINLINECALCSLE(QWidget *owner) : INLINECALCSLE(owner)
{
    ASSIGNIMAGE(QStringLiteral("rsle_Calcup"));
}

PBINLINECALCSLE::PBINLINECALCSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : INLINECALCSLE(owner, id, origin, size)
{
    ASSIGNIMAGE(QStringLiteral("rsle_Calcup"));
}
