#pragma once
// The busy pointer over all of the program's windows from construction
// until done() or the end of the scope, whichever comes first: long table
// work shows it, and it goes away however the work ends. The pointer itself
// is a service (xbase/service.h); the program installs the window system's
// at start (controls/widgetservices.h), the default shows nothing.
#include "xbase/service.h"

class BusyIndicator
{
  public:
    virtual ~BusyIndicator() = default;
    // Calls nest: the pointer shows from the first show() to the last hide().
    virtual void show() = 0;
    virtual void hide() = 0;
};

template <> BusyIndicator &defaultService<BusyIndicator>();

class BusyPointer
{
  public:
    BusyPointer() { service<BusyIndicator>().show(); }
    ~BusyPointer() { done(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
    void done()
    {
        if (active_) {
            active_ = false;
            service<BusyIndicator>().hide();
        }
    }

  private:
    bool active_ = true;
};
