#pragma once
// The width of the screen's full-screen client area, which decides how
// business windows are shown and how the register arranges itself. A
// service (xbase/service.h): the default reads the available area of the
// screen the window is on (the primary screen when it has none); tests put in
// a screen of their own width.
#include "xbase/service.h"

class QWidget;

class ScreenArea
{
  public:
    virtual ~ScreenArea() = default;
    virtual int clientWidth(const QWidget *window) = 0;
};
template <> ScreenArea &defaultService<ScreenArea>();
