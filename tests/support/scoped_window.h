#pragma once
// A window class replaced for the life of the object: the factory given is
// registered under the class name, and the one it replaced (or none) comes
// back when the object goes.
#include "controls/windows.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

namespace testsupport
{

class ScopedWindow
{
  public:
    ScopedWindow(const QString &className, controls::WindowFactory factory)
        : name_(className), previous_(controls::registerWindow(className, std::move(factory))),
          active_(true)
    {
    }
    ScopedWindow(const QString &className, std::function<QWidget *(QWidget *owner)> factory)
        : name_(className), previous_(controls::registerWindow(className, std::move(factory))),
          active_(true)
    {
    }
    template <class Args>
    static ScopedWindow with(const QString &className,
                             std::function<QWidget *(QWidget *owner, const Args &)> factory)
    {
        return ScopedWindow(className,
                            controls::windows_detail::typed<Args>(className, std::move(factory)));
    }
    ~ScopedWindow()
    {
        if (active_)
            controls::registerWindow(name_, std::move(previous_));
    }
    ScopedWindow(ScopedWindow &&other) noexcept
        : name_(std::move(other.name_)), previous_(std::move(other.previous_)),
          active_(other.active_)
    {
        other.active_ = false;
    }
    ScopedWindow(const ScopedWindow &) = delete;
    ScopedWindow &operator=(const ScopedWindow &) = delete;

  private:
    QString name_;
    controls::WindowFactory previous_;
    bool active_ = false;
};

} // namespace testsupport
