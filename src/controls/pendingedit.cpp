// The pending edit of a window: the control being typed into ends its
// editing as leaving it would, before a command, a save or a close.
#include "controls/pendingedit.h"

#include "common/bell.h"
#include "controls/datesle.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>

namespace controls
{

namespace
{

const char TakerName[] = "tolvane_pendingEditTaker";
const char GuardName[] = "tolvane_pendingEditOnClose";

class PendingEditTaker : public QObject
{
  public:
    PendingEditTaker(QWidget *control, std::function<bool()> take)
        : QObject(control), take(std::move(take))
    {
        setObjectName(QString::fromLatin1(TakerName));
    }
    std::function<bool()> take;
};

PendingEditTaker *takerOf(const QWidget *control)
{
    return control->findChild<PendingEditTaker *>(QString::fromLatin1(TakerName),
                                                  Qt::FindDirectChildrenOnly);
}

// The taker of the control or of the nearest widget around it within its
// window (a cell editor belongs to its grid).
PendingEditTaker *takerAround(QWidget *control)
{
    for (QWidget *w = control; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (PendingEditTaker *taker = takerOf(w))
            return taker;
    return nullptr;
}

// True when the window hid the control, or a part of the window around it,
// itself; a page its tab widget keeps behind another is not hidden so.
bool hiddenByWindow(const QWidget *control)
{
    for (const QWidget *w = control; w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return true;
    return false;
}

// Brings the page that holds `control` to the front of every tab widget
// around it, so that the focus can go to it.
void bringForward(QWidget *control)
{
    for (QWidget *w = control; w && !w->isWindow(); w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (!stack)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
}

bool takeLineEdit(QLineEdit *edit)
{
    if (edit->isReadOnly() || !edit->isEnabled())
        return true;
    if (holdsUnreadableDate(edit)) {
        refusePendingEdit(edit);
        return false;
    }
    if (!edit->hasAcceptableInput()) {
        // Left as it is, an edit its validator does not accept takes
        // nothing; one the user typed into says so.
        if (!edit->isModified())
            return true;
        refusePendingEdit(edit);
        return false;
    }
    emit edit->editingFinished();
    return true;
}

class CloseGuard : public QObject
{
  public:
    explicit CloseGuard(QWidget *window) : QObject(window)
    {
        setObjectName(QString::fromLatin1(GuardName));
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched == parent() &&
            !takePendingEdit(static_cast<QWidget *>(watched))) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void refusePendingEdit(QWidget *control)
{
    BEEP();
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

bool takePendingEditOf(QWidget *control)
{
    if (!control)
        return true;
    if (PendingEditTaker *taker = takerAround(control))
        return !taker->take || taker->take();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return !combo->lineEdit() || takeLineEdit(combo->lineEdit());
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return takeLineEdit(edit);
    return true;
}

bool takePendingEdit(QWidget *window)
{
    if (!window)
        return true;
    QPointer<QWidget> focus = window->focusWidget();
    if (focus && focus != window && !window->isAncestorOf(focus))
        focus = nullptr;
    PendingEditTaker *taken = focus ? takerAround(focus) : nullptr;
    if (focus && !takePendingEditOf(focus))
        return false;
    // Then whatever else is left open: a cell editor that was left without
    // its value taken, a memo changed without being left.
    QList<QPointer<PendingEditTaker>> takers;
    for (PendingEditTaker *taker :
         window->findChildren<PendingEditTaker *>(QString::fromLatin1(TakerName)))
        takers.append(taker);
    for (const QPointer<PendingEditTaker> &taker : std::as_const(takers)) {
        if (!taker || taker == taken || !taker->take)
            continue;
        if (!taker->take())
            return false;
    }
    // A date left with a text it cannot read (by a click elsewhere, a page
    // change) kept its text and beeped; it is still not taken, so nothing
    // that would give it up goes ahead. A dialog of its own the window
    // opened keeps its dates to itself.
    for (QLineEdit *date : window->findChildren<QLineEdit *>()) {
        if (holdsUnreadableDate(date) && date->window() == window->window() &&
            !hiddenByWindow(date)) {
            bringForward(date);
            refusePendingEdit(date);
            return false;
        }
    }
    return true;
}

void setPendingEditTaker(QWidget *control, std::function<bool()> take)
{
    if (!control)
        return;
    if (PendingEditTaker *taker = takerOf(control))
        taker->take = std::move(take);
    else
        new PendingEditTaker(control, std::move(take));
}

void keepPendingEditOnClose(QWidget *window)
{
    if (!window ||
        window->findChild<CloseGuard *>(QString::fromLatin1(GuardName), Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new CloseGuard(window));
}

} // namespace controls
