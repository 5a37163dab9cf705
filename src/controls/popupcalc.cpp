/*
 * Builds the modal calculator window and ties its display, keypad and memory register to an engine
 * that does the arithmetic. Typed characters arrive through the display's two signals and most
 * buttons through slots that end in DOOPERATION; the engine works back on the window through the
 * overridden Host methods. The display text is the state they share: a number is read from it when
 * needed, and changes to it pass through EDITCHANGE. INIT has to create display_ and memoryLabel_
 * before POSTINIT starts the engine, because the other methods use both without a null check.
 */
#include "controls/popupcalc.h"

#include "controls/dialogbuilder.h"
#include "controls/rightsle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace
{

const QColor Background(190, 220, 190);

// Only the calculator's display and its keys are looked up by name.
const char *const KeyNames[] = {
    "BMEMRECALL",  "BMEMPLUS",    "BMEMMINUS", "BMEMTIMES", "BMEMCLEAR", "BPOWER", "BPERCENT",
    "BPLUSMINUS",  "BSQUAREROOT", "BINVERT",   "B7",        "B8",        "B9",     "BTIMES",
    "BCLEARENTRY", "B4",          "B5",        "B6",        "BDIVIDE",   "BCLEAR", "B1",
    "B2",          "B3",          "BMINUS",    "BEQUALS",   "B0",        "BDOT",   "BPLUS",
};

// True for BDOT and for "B" plus one digit: "B7" is flat, "BPLUS" is not. The size test comes
// first, so the index 1 is never out of range.
bool isFlatKey(const QString &name)
{
    return name == QLatin1String("BDOT") ||
           (name.size() == 2 && name[0] == QLatin1Char('B') && name[1].isDigit());
}

} // namespace

CALCSINGLELINEEDIT::CALCSINGLELINEEDIT(QWidget *parent) : QLineEdit(parent) {}

// An entry character is announced before the base class inserts it, so AUTOCLEAR still works on
// the old text. An operation character never reaches the base class and so never appears in the
// display.
void CALCSINGLELINEEDIT::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter means "=" and goes no further (no default button).
        emit operationCharacter(QLatin1Char('\r'));
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace) {
        emit entryCharacter(QLatin1Char('\b'));
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    // Escape is named separately because its event can carry a one-character text. The size test
    // also guards the text[0] below.
    if (key == Qt::Key_Escape || text.size() != 1) {
        // Keys without a character (arrows, Home, Delete) and Escape, which
        // the dialog takes as its cancel command.
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = text[0];
    if (QStringLiteral("0123456789.,").contains(c)) {
        emit entryCharacter(c);
        QLineEdit::keyPressEvent(event);
    } else if (QStringLiteral("cC+*-/=").contains(c)) {
        emit operationCharacter(c);
        event->accept();
    } else {
        // Letters, "^", "%", blanks and the other characters are dropped.
        event->accept();
    }
}

// The engine receives this window as its host before a display exists. It is started only in
// POSTINIT, which INIT calls last.
POPUPCALC::POPUPCALC(QWidget *owner, const QVariant &startValue)
    : QDialog(owner), engine_(controls::CalcEngine::HostKind::PopUp, *this)
{
    INIT(resource(), owner, startValue);
}

POPUPCALC::POPUPCALC(const controls::DialogResource &resource, QWidget *owner,
                     const QVariant &startValue)
    : QDialog(owner), engine_(controls::CalcEngine::HostKind::PopUp, *this)
{
    INIT(resource, owner, startValue);
}

controls::DialogResource POPUPCALC::resource()
{
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("_POPUPCALC"), resource);
    return resource;
}

void POPUPCALC::INIT(const controls::DialogResource &resource, QWidget *owner,
                     const QVariant &startValue)
{
    setModal(true);
    setObjectName(QStringLiteral("POPUPCALC"));
    // The builder joins a button to the slot of the same name, so a key's slot must not be renamed
    // apart from the resource.
    controls::buildDialog(resource, this, this);
    setWindowTitle(QStringLiteral("Calculator"));
    if (!resource.size.isEmpty())
        setFixedSize(size());

    // The display is the calculator's own edit, in the place the resource
    // gives it.
    display_ = new CALCSINGLELINEEDIT(this);
    // The new edit has no object name yet, so this search can only find the resource's own
    // control. Geometry and font are copied before that control is deleted, and only then is the
    // name handed on.
    if (auto *placed = findChild<QLineEdit *>(QStringLiteral("DISPLAYZ"))) {
        display_->setGeometry(placed->geometry());
        display_->setFont(placed->font());
        delete placed;
    }
    display_->setObjectName(QStringLiteral("DISPLAYZ"));
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // textChanged also fires for setText, so texts written by the engine or the keys pass the same
    // rules as typed ones.
    connect(display_, &QLineEdit::textChanged, this, &POPUPCALC::EDITCHANGE);
    connect(display_, &CALCSINGLELINEEDIT::entryCharacter, this, [this](QChar) { AUTOCLEAR(); });
    connect(display_, &CALCSINGLELINEEDIT::operationCharacter, this, [this](QChar c) {
        DOOPERATION(c == QLatin1Char('\r') ? QStringLiteral("=") : QString(c));
    });

    // The window opens at its template's place, 60 by 43 dialog units from
    // the top left of the owner window's client area, unless the caller
    // moves it before showing it.
    if (owner) {
        // Only the top left corner is used, hence the rectangle without a size. The units follow
        // the dialog's font.
        const QRect place = controls::DialogUnits::of(font()).toPixels(QRect(60, 43, 0, 0));
        move(owner->window()->mapToGlobal(QPoint(0, 0)) + place.topLeft());
    }

    memoryLabel_ = findChild<QLabel *>(QStringLiteral("MEMTEXT"));
    // With this fallback the memory methods can use memoryLabel_ without a null check.
    if (!memoryLabel_)
        memoryLabel_ = new QLabel(QStringLiteral("Memory Contents"), this);
    memoryLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    for (const char *name : KeyNames) {
        auto *key = findChild<QPushButton *>(QLatin1String(name));
        if (!key)
            continue;
        key->setFlat(isFlatKey(QLatin1String(name)));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one instead of meaning "=".
        key->setAutoDefault(false);
    }
    for (const char *name : {"QUITBUTTON", "SAVEEXITBUTTON"}) {
        if (auto *button = findChild<QPushButton *>(QLatin1String(name)))
            button->setAutoDefault(false);
    }

    POSTINIT(owner, startValue);
}

void POPUPCALC::POSTINIT(QWidget *owner, const QVariant &startValue)
{
    (void)owner;
    NMEMORYVALUE = 0;
    // Starting the engine writes "0.0" to the display, so it must come before the start value is
    // shown.
    INITCALC();

    bool empty = !startValue.isValid() || startValue.isNull();
    const bool isText = startValue.typeId() == QMetaType::QString;
    if (!empty && isText)
        empty = startValue.toString().trimmed().isEmpty();
    else if (!empty) {
        bool numeric = false;
        const double number = startValue.toDouble(&numeric);
        // The number 0 counts as empty, but the text "0" does not: it is converted and shown. The
        // number 12 is not empty either and goes to the error branch below.
        empty = numeric && number == 0;
    }
    if (!empty) {
        if (isText) {
            setDisplayText(engine_.FLOATTOSTRING(engine_.STRINGTOFLOAT(startValue.toString())));
        } else {
            engine_.LCALCERROR = true;
            setDisplayText(engine_.FLOATTOSTRING(0));
        }
    }

    QPalette colours = palette();
    colours.setColor(QPalette::Window, Background);
    setPalette(colours);
    setAutoFillBackground(true);
    // The program's number texts name their decimals and are never written
    // in scientific notation: there is no fixed-decimals setting to save here
    // and put back when the window closes.
}

QString POPUPCALC::displayText() const
{
    return display_->text();
}

void POPUPCALC::setDisplayText(const QString &text)
{
    display_->setText(text);
}

void POPUPCALC::initStep()
{
    setDisplayText(QStringLiteral("0.0"));
    SEXPORT.clear();
}

void POPUPCALC::clearStep()
{
    display_->setFocus();
}

void POPUPCALC::afterOperation(const QString &)
{
    focusDisplay();
}

void POPUPCALC::focusDisplay()
{
    display_->setFocus();
    display_->setCursorPosition(static_cast<int>(display_->text().size()));
}

// The digit is added at the end of the text wherever the caret stands, after AUTOCLEAR has dealt
// with the old text.
void POPUPCALC::digitKey(QChar digit)
{
    AUTOCLEAR();
    setDisplayText(displayText() + digit);
    DOOPERATION(QString());
}

// The key ignores a second point, while a typed one makes EDITCHANGE drop the first: "1.5" stays
// "1.5" here, but typing a point after it gives "15.".
void POPUPCALC::BDOT()
{
    AUTOCLEAR();
    if (!displayText().contains(QLatin1Char('.')))
        setDisplayText(displayText() + QLatin1Char('.'));
    DOOPERATION(QStringLiteral("."));
}

// Works on the text alone, so "12" becomes "-12" and then "12" again without a conversion.
void POPUPCALC::BPLUSMINUS()
{
    const QString text = displayText();
    if (text.isEmpty())
        return;
    setDisplayText(text.startsWith(QLatin1Char('-')) ? text.mid(1) : QLatin1Char('-') + text);
    DOOPERATION(QString());
}

void POPUPCALC::BCLEARENTRY()
{
    setDisplayText(QStringLiteral("0.0"));
    engine_.LTYPING = false;
    display_->setFocus();
}

void POPUPCALC::memoryChanged()
{
    if (NMEMORYVALUE == 0) {
        BMEMCLEAR();
        return;
    }
    // With 12.5 in memory, ten blanks and "12.5" make 14 characters, and right(18) keeps them all.
    // A ten-character number makes 20 and loses two blanks.
    const QString text = QString(10, QLatin1Char(' ')) + engine_.FLOATTOSTRING(NMEMORYVALUE);
    memoryLabel_->setText(QStringLiteral("M=") + text.right(18));
    DOOPERATION(QString());
}

void POPUPCALC::BMEMPLUS()
{
    NMEMORYVALUE += engine_.STRINGTOFLOAT(displayText());
    memoryChanged();
}

void POPUPCALC::BMEMMINUS()
{
    NMEMORYVALUE -= engine_.STRINGTOFLOAT(displayText());
    memoryChanged();
}

void POPUPCALC::BMEMTIMES()
{
    NMEMORYVALUE *= engine_.STRINGTOFLOAT(displayText());
    memoryChanged();
}

void POPUPCALC::BMEMRECALL()
{
    // mid(2) cuts off the "M=" that memoryChanged writes, so the two must change together.
    if (NMEMORYVALUE != 0)
        setDisplayText(memoryLabel_->text().mid(2));
    DOOPERATION(QString());
}

void POPUPCALC::BMEMCLEAR()
{
    NMEMORYVALUE = 0;
    memoryLabel_->clear();
    DOOPERATION(QString());
}

// Each rewrite here fires textChanged and enters this method again, until no rule applies: "0005"
// becomes "005", then "05".
void POPUPCALC::EDITCHANGE()
{
    QString text = displayText();
    const qsizetype first = text.indexOf(QLatin1Char('.'));
    if (first >= 0 && text.indexOf(QLatin1Char('.'), first + 1) >= 0) {
        // A second point removes the first; the caret lands after the
        // character that followed it.
        setDisplayText(first == 0 ? text.mid(1) : text.left(first) + text.mid(first + 1));
        display_->setCursorPosition(static_cast<int>(first + 1));
        // The nested call may have changed the text further: "0.0." becomes "00." and, inside that
        // call, "0.".
        text = displayText();
    }
    if (text.startsWith(QLatin1Char('.'))) {
        setDisplayText(QLatin1Char('0') + text);
        DOOPERATION(QString());
    } else if (text.startsWith(QLatin1String("00"))) {
        setDisplayText(text.mid(1));
    }
}

void POPUPCALC::SAVEEXITBUTTON()
{
    // The waiting operation is finished before the text is read: 5 + 3 hands back the result, not
    // the 3 still displayed.
    if (engine_.NENTRYSTAGE == 2)
        DOOPERATION(QStringLiteral("="));
    SEXPORT = displayText();
    done(1);
}

void POPUPCALC::QUITBUTTON()
{
    done(0);
}
