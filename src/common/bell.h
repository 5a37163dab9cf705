#pragma once
// The beep that refuses a keystroke or an entry: a date that cannot be read,
// a number too long for its field, a character a picture does not take. It
// is a service (xbase/service.h): the window system's form sounds the
// standard beep (controls/widgetservices.h); the default is silent, and
// tests count the beeps.
#include "xbase/service.h"

class Bell
{
  public:
    virtual ~Bell() = default;
    virtual void ring() = 0;
};

template <> Bell &defaultService<Bell>();

// Sounds the beep.
inline void BEEP()
{
    service<Bell>().ring();
}
