#include "controls/commands.h"

#include "controls/pendingedit.h"
#include "controls/windows.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QWidget>

namespace controls
{

namespace
{

int operationIndex(const QObject *target, const QString &operation)
{
    if (!target || operation.isEmpty())
        return -1;
    const QByteArray signature =
        QMetaObject::normalizedSignature((operation + QStringLiteral("()")).toLatin1());
    return target->metaObject()->indexOfMethod(signature.constData());
}

bool invoke(QObject *target, const QString &operation)
{
    const int index = operationIndex(target, operation);
    if (index < 0)
        return false;
    return target->metaObject()->method(index).invoke(target, Qt::DirectConnection);
}
} // namespace

QWidget *ownerOf(QWidget *window)
{
    if (!window)
        return nullptr;
    // A window inside the main window's client area sits in a frame of the
    // area; either way its parent belongs to the owning window.
    QWidget *parent = window->parentWidget();
    return parent ? parent->window() : nullptr;
}

bool hasOperation(const QObject *target, const QString &operation)
{
    const int index = operationIndex(target, operation);
    if (index < 0)
        return false;
    const QMetaMethod method = target->metaObject()->method(index);
    return method.methodType() == QMetaMethod::Slot || method.methodType() == QMetaMethod::Method;
}

bool runCommand(QWidget *window, const QString &operation)
{
    // What is being typed is taken first; a value refused stops the command.
    if (!takePendingEdit(window))
        return true;
    if (hasOperation(window, operation))
        return invoke(window, operation);
    QWidget *owner = ownerOf(window);
    if (hasOperation(owner, operation))
        return invoke(owner, operation);
    return openWindow(operation, window).registered;
}

} // namespace controls
