#pragma once
// The busy pointer over all of the program's windows from construction
// until done() or the end of the scope, whichever comes first: long table
// work shows it, and it goes away however the work ends.
#include <QCursor>
#include <QGuiApplication>

class BusyPointer
{
  public:
    BusyPointer() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyPointer() { done(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
    void done()
    {
        if (active_) {
            active_ = false;
            QGuiApplication::restoreOverrideCursor();
        }
    }

  private:
    bool active_ = true;
};
