#pragma once
// The one window registry. Every window and dialog class registers under its
// class name once, when the program starts (each folder's registration,
// called from app/main.cpp); any folder opens any window by that name with
// typed arguments, so folders never link each other's window code and
// windows of different folders can open each other without cycles. A class
// registered again replaces the one before it (the replaced factory comes
// back). Names are matched without regard to case.
//
// A window that takes arguments names one argument type (a struct in
// controls/windowargs.h when several folders open it); it is opened with a
// value of exactly that type. One without arguments is opened with none.
#include <QHash>
#include <QString>
#include <any>
#include <functional>
#include <type_traits>

class QWidget;

namespace controls
{

// Makes the window with its owner and arguments. A factory may return null
// when the window cannot open (it has said why, or there was nothing to do).
using WindowFactory = std::function<QWidget *(QWidget *owner, const std::any &arguments)>;

// Registers (or, with an empty factory, removes) the class `className`;
// returns the factory it replaced.
WindowFactory registerWindow(const QString &className, WindowFactory factory);

// A class without arguments.
WindowFactory registerWindow(const QString &className,
                             std::function<QWidget *(QWidget *owner)> factory);

// A class opened with arguments of type Args.
template <class Args>
WindowFactory registerWindowWith(const QString &className,
                                 std::function<QWidget *(QWidget *owner, const Args &)> factory);

bool hasWindow(const QString &className);

// True when the class is registered; otherwise says plainly, in one box
// titled "NOT AVAILABLE", that the window (called by `name`, as users know
// it) is not available in this version yet, and gives false. Commands whose
// window may not be built yet ask this first, so that they never do nothing:
// a command that would change tables on the way to the window (a transfer
// relieving stock before the FTP window sends it) changes nothing when the
// window cannot open.
bool windowAvailable(const QString &className, const QString &name);

// Makes a window of the class, not shown yet; null when the class is not
// registered, the arguments are not of its type, or the factory gave none.
// A window that is no dialog takes its pending edit before it closes
// (controls/pendingedit.h).
QWidget *makeWindow(const QString &className, QWidget *owner, const std::any &arguments = {});

// What opening a window did.
struct Opened {
    bool registered = false;   // a class of that name exists
    QWidget *window = nullptr; // the window shown (null for a dialog, which is gone)
    int result = 0;            // a dialog's result (QDialog::Accepted or Rejected)
};

// Makes the window and opens it: a dialog (QDialog) runs modally through
// runModal and is deleted, any other window is shown and deleted when it
// closes.
Opened openWindow(const QString &className, QWidget *owner, const std::any &arguments = {});

// Every registration at once, keyed by the class name in capitals: the
// table the functions above read and change. A copy taken before a piece of
// work and put back after it undoes what that work registered or removed as
// a whole.
using WindowClasses = QHash<QString, WindowFactory>;
WindowClasses &windowClasses();

namespace windows_detail
{
// Reports a window opened with arguments of the wrong type (a fault of the
// calling code, never of the user's data).
void wrongArguments(const QString &className);

template <class Args>
WindowFactory typed(const QString &className,
                    std::function<QWidget *(QWidget *owner, const Args &)> factory)
{
    if (!factory)
        return {};
    return [className, factory = std::move(factory)](QWidget *owner,
                                                     const std::any &arguments) -> QWidget * {
        const Args *args = std::any_cast<Args>(&arguments);
        if (!args) {
            wrongArguments(className);
            return nullptr;
        }
        return factory(owner, *args);
    };
}
} // namespace windows_detail

template <class Args>
WindowFactory registerWindowWith(const QString &className,
                                 std::function<QWidget *(QWidget *owner, const Args &)> factory)
{
    return registerWindow(className, windows_detail::typed<Args>(className, std::move(factory)));
}

} // namespace controls
