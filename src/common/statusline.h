#pragma once
// The status line of the whole program: progress and status texts of long
// work ("Updating setup file structure.", "Restoring inventory...") shown in
// the main window's status bar. It is a service (xbase/service.h): the main
// window installs itself while it lives; the default shows nothing, so work
// done before the main window exists, or without one, goes on silently.
#include "xbase/service.h"

#include <QString>

class StatusLine
{
  public:
    virtual ~StatusLine() = default;
    virtual void show(const QString &text) = 0;
    // Shows a text that stays until another replaces it (a control's status
    // text while the control has the focus).
    virtual void hold(const QString &text) { show(text); }
};

template <> StatusLine &defaultService<StatusLine>();

// Shows the text on the program's status line.
inline void STATBAR(const QString &text)
{
    service<StatusLine>().show(text);
}
