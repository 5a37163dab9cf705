// Bitmap push buttons and the edit-field button.
#include "controls/bitmapbuttons.h"

#include "controls/rightsle.h"

#include <QMouseEvent>
#include <QPainter>

QPixmap loadBitmapResource(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    return QPixmap(QStringLiteral(":/bitmaps/") + trimmed.toUpper() + QStringLiteral(".xpm"));
}

QPixmap loadImageResource(const QString &name)
{
    const QPixmap bitmap = loadBitmapResource(name);
    // A blank name stops here too, before the icon search. Below, the first extension that loads
    // wins, so a .png hides an .ico of the same name.
    if (!bitmap.isNull() || name.trimmed().isEmpty())
        return bitmap;
    const QString base = QStringLiteral(":/icons/") + name.trimmed().toUpper();
    for (const char *ext : {".png", ".ico", ".xpm"}) {
        const QPixmap icon(base + QLatin1String(ext));
        if (!icon.isNull())
            return icon;
    }
    return {};
}

WMBITMAPFROMDISK::WMBITMAPFROMDISK(const QString &fileName) : QPixmap(fileName) {}

// --- WMNEWBITMAPBUTTON ---

WMNEWBITMAPBUTTON::WMNEWBITMAPBUTTON(QWidget *owner) : QPushButton(owner) {}

QPixmap WMNEWBITMAPBUTTON::ASSIGNBITMAP(const QString &name)
{
    if (name.trimmed().isEmpty())
        return {};
    // Only the resource lookup changes the name to upper case; a file name keeps its case. A
    // failed load still reaches the other overload, which clears caption and icon.
    const QPixmap bitmap = useResource_ ? loadBitmapResource(name)
                                        : WMBITMAPFROMDISK(name.trimmed() + QStringLiteral(".bmp"));
    return ASSIGNBITMAP(bitmap);
}

QPixmap WMNEWBITMAPBUTTON::ASSIGNBITMAP(const QPixmap &bitmap)
{
    setText(QString());
    setIcon(QIcon(bitmap));
    if (!bitmap.isNull())
        setIconSize(bitmap.size());
    return bitmap;
}

QIcon WMNEWBITMAPBUTTON::ASSIGNICON(const QString &name)
{
    const QString base = QStringLiteral(":/icons/") + name.trimmed().toUpper();
    QIcon icon;
    for (const char *ext : {".png", ".ico", ".xpm"}) {
        const QPixmap pm(base + QLatin1String(ext));
        if (!pm.isNull()) {
            icon = QIcon(pm);
            break;
        }
    }
    // Unlike ASSIGNBITMAP, a failed load leaves the caption and the old icon in place.
    if (!icon.isNull()) {
        setText(QString());
        setIcon(icon);
    }
    return icon;
}

// --- SLEBUTTON ---

namespace
{

// The click of an edit-field button: true when the release completes a press
// that began on the button, after the field has been signalled.
bool signalFieldOnRelease(QEvent *e, bool &pressed, RIGHTSLE *field)
{
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        // Only remembered, not consumed: the button itself must still see the press to show as
        // down.
        pressed = true;
        return false;
    }
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && pressed) {
        pressed = false;
        // The callers' QPointer gives null once the field is destroyed; the click is consumed all
        // the same. The flag is set first, so it already stands when the field handles the double
        // click.
        if (field) {
            field->setLSENDFROMBUTTON(true);
            field->postDoubleClick();
        }
        return true;
    }
    return false;
}

} // namespace

SLEBUTTON::SLEBUTTON(QWidget *owner, int id, const QPoint &origin, const QSize &size,
                     RIGHTSLE *field)
    : WMNEWBITMAPBUTTON(owner), field_(field), id_(id)
{
    move(origin);
    resize(size);
    setFocusPolicy(Qt::NoFocus);
}

bool SLEBUTTON::DISPATCH(QEvent *e)
{
    if (signalFieldOnRelease(e, pressed_, field_)) {
        setDown(false); // the release does not reach the button's own handling
        return true;
    }
    return false;
}

bool SLEBUTTON::event(QEvent *e)
{
    if (DISPATCH(e))
        return true;
    return WMNEWBITMAPBUTTON::event(e);
}

// --- WMBITMAPBUTTON ---

WMBITMAPBUTTON::WMBITMAPBUTTON(QWidget *owner) : QPushButton(owner) {}

// Without LTWOSTATE, LDOWN simply follows the mouse. With it, LINSTATE marks a press that has just
// put the button down, so that its own release does not lift it. First click: the press sets both
// flags, the release clears only LINSTATE and the button stays down. Second click: the press finds
// LDOWN set and changes nothing, the release finds LINSTATE clear and lifts the button.
void WMBITMAPBUTTON::SETSTATE(bool pressed)
{
    if (!LTWOSTATE) {
        LDOWN = pressed;
    } else if (pressed) {
        if (!LDOWN) {
            LDOWN = true;
            LINSTATE = true;
        }
    } else if (LINSTATE) {
        LINSTATE = false;
    } else {
        LDOWN = false;
    }
    update();
}

// Tracks the picture only: the result is false in every case, so QPushButton still handles the
// mouse and emits clicked().
bool WMBITMAPBUTTON::DISPATCH(QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            SETSTATE(true);
        return false;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            SETSTATE(false);
        return false;
    default:
        return false;
    }
}

bool WMBITMAPBUTTON::event(QEvent *e)
{
    // DISPATCH is virtual, so SLEBUTTONOLD's version runs from here and that class needs no
    // event() of its own.
    if (DISPATCH(e))
        return true;
    return QPushButton::event(e);
}

// QPushButton's painting is not called, so no frame, caption or icon is drawn.
void WMBITMAPBUTTON::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap &bitmap = LDOWN ? HBITMAPDOWN : HBITMAPUP;
    if (!bitmap.isNull())
        painter.drawPixmap(QPoint(0, 0), bitmap);
}

// --- SLEBUTTONOLD ---

SLEBUTTONOLD::SLEBUTTONOLD(QWidget *owner, int id, const QPoint &origin, const QSize &size,
                           RIGHTSLE *field)
    : WMBITMAPBUTTON(owner), field_(field), id_(id)
{
    move(origin);
    resize(size);
    setFocusPolicy(Qt::NoFocus);
}

bool SLEBUTTONOLD::DISPATCH(QEvent *e)
{
    // Called before the type check because it also records the press. A press comes back
    // unconsumed and goes on to the base DISPATCH below, which updates LDOWN.
    const bool consumed = signalFieldOnRelease(e, pressed_, field_);
    if (e->type() == QEvent::MouseButtonRelease && consumed) {
        // The release the field takes never reaches the button's own
        // handling, which would bring it up: it comes up here, not stuck down.
        SETSTATE(false);
        // SETSTATE changes only this class's flags; Qt keeps its own down state, which is cleared
        // separately.
        setDown(false);
        return true;
    }
    return WMBITMAPBUTTON::DISPATCH(e);
}
