#include "controls/commands.h"

#include "common/modal.h"

#include <QDialog>
#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>
#include <QWidget>

namespace controls
{

namespace
{
QHash<QString, WindowFactory> &classes()
{
    static QHash<QString, WindowFactory> c;
    return c;
}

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

void registerWindowClass(const QString &name, WindowFactory factory)
{
    if (factory)
        classes().insert(name.toUpper(), std::move(factory));
    else
        classes().remove(name.toUpper());
}

bool hasWindowClass(const QString &name)
{
    return classes().contains(name.toUpper());
}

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
    if (hasOperation(window, operation))
        return invoke(window, operation);
    QWidget *owner = ownerOf(window);
    if (hasOperation(owner, operation))
        return invoke(owner, operation);
    const auto found = classes().constFind(operation.toUpper());
    if (found == classes().constEnd())
        return false;
    QWidget *made = (*found)(window);
    if (!made)
        return true;
    if (auto *dialog = qobject_cast<QDialog *>(made)) {
        runModal(dialog);
        delete dialog;
    } else {
        made->setAttribute(Qt::WA_DeleteOnClose);
        made->show();
    }
    return true;
}

} // namespace controls
