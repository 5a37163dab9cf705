#pragma once
// A window's controls and pages found the way the program builds them: by
// object name and class, or as the one child of a class. A missing control
// fails the test that asked for it.
#include <QList>
#include <QObject>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport
{

template <class T> T *namedChild(const QObject *parent, const char *name)
{
    T *child = parent ? parent->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!child)
        ADD_FAILURE() << "no control named " << name;
    return child;
}

// The one child of `parent` of class T (a window's page of that class); none
// or more than one fails the test that asked for it.
template <class T> T *onlyChild(const QObject *parent)
{
    const QList<T *> children = parent ? parent->findChildren<T *>() : QList<T *>();
    if (children.size() != 1) {
        ADD_FAILURE() << children.size() << " children of the class asked for";
        return nullptr;
    }
    return children.first();
}

} // namespace testsupport
