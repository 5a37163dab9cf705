#pragma once
// The clipboard that text is copied to (an address block, a list), as a
// service (xbase/service.h): the program installs the window system's
// clipboard at start (controls/widgetservices.h).
#include "xbase/service.h"

#include <QString>

class Clipboard
{
  public:
    virtual ~Clipboard() = default;
    // Puts the text on the clipboard in place of whatever was there.
    virtual void setText(const QString &text) = 0;
};

// The default keeps nothing: without a window system there is no clipboard.
template <> Clipboard &defaultService<Clipboard>();
