/*
 * Keeps a table of window factories keyed by upper-cased class name and makes windows from it on
 * request. Registration fills the table, so a class must be registered before it is asked for.
 * openWindow checks the table, lets makeWindow call the factory, then either runs a dialog to its
 * end or shows the window and hands it back. A factory that gives null ends the opening quietly,
 * with the class still reported as registered.
 */
#include "controls/windows.h"

#include "common/messages.h"
#include "common/modal.h"
#include "controls/pendingedit.h"

#include <QDebug>
#include <QDialog>
#include <QHash>
#include <QWidget>

namespace controls
{

WindowClasses &windowClasses()
{
    // Built on the first call, so a registration made early in the program's start finds the table
    // ready.
    static WindowClasses classes;
    return classes;
}

void windows_detail::wrongArguments(const QString &className)
{
    qWarning("window %s opened with arguments of another type", qPrintable(className));
}

WindowFactory registerWindow(const QString &className, WindowFactory factory)
{
    const QString key = className.toUpper();
    // Taking the old entry out first serves both cases: an empty factory leaves the class removed,
    // and an unknown name gives back an empty factory.
    WindowFactory previous = windowClasses().take(key);
    if (factory)
        windowClasses().insert(key, std::move(factory));
    return previous;
}

WindowFactory registerWindow(const QString &className,
                             std::function<QWidget *(QWidget *owner)> factory)
{
    // The wrapper below would count as a factory even around an empty function, so removal is
    // passed on here.
    if (!factory)
        return registerWindow(className, WindowFactory{});
    return registerWindow(className,
                          [className, factory = std::move(factory)](
                              QWidget *owner, const std::any &arguments) -> QWidget * {
                              if (arguments.has_value()) {
                                  windows_detail::wrongArguments(className);
                                  return nullptr;
                              }
                              return factory(owner);
                          });
}

bool hasWindow(const QString &className)
{
    return windowClasses().contains(className.toUpper());
}

bool windowAvailable(const QString &className, const QString &name)
{
    if (hasWindow(className))
        return true;
    MSG(QStringLiteral("The ") + name +
            QStringLiteral(" window is not available in this version yet."),
        QStringLiteral("NOT AVAILABLE"));
    return false;
}

QWidget *makeWindow(const QString &className, QWidget *owner, const std::any &arguments)
{
    const auto found = windowClasses().constFind(className.toUpper());
    if (found == windowClasses().constEnd())
        return nullptr;
    // The factory may replace the class while it runs; call a copy.
    const WindowFactory factory = *found;
    QWidget *made = factory(owner, arguments);
    // A window keeps what is being typed when it closes; a dialog's close
    // is its Cancel, and a dialog that saves takes it itself.
    if (made && !qobject_cast<QDialog *>(made))
        keepPendingEditOnClose(made);
    return made;
}

Opened openWindow(const QString &className, QWidget *owner, const std::any &arguments)
{
    Opened opened;
    opened.registered = hasWindow(className);
    if (!opened.registered)
        return opened;
    QWidget *made = makeWindow(className, owner, arguments);
    if (!made)
        return opened;
    // The dialog has finished when runModal returns, so its result is read before it is deleted
    // and opened.window stays null.
    if (auto *dialog = qobject_cast<QDialog *>(made)) {
        opened.result = runModal(dialog);
        delete dialog;
        return opened;
    }
    made->setAttribute(Qt::WA_DeleteOnClose);
    made->show();
    opened.window = made;
    return opened;
}

} // namespace controls
