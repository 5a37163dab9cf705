#pragma once
// The printers installed on this computer, as the print system (CUPS) lists
// them.
#include <QStringList>

#include "xbase/service.h"

namespace platform
{

// The name of every printer queue, in the order the print system gives
// them; a queue instance is written "queue/instance". Empty when there is
// none or the print system cannot be reached.
QStringList installedPrinters();

// The source of installedPrinters(): a service (xbase/service.h) whose
// default asks the print system; tests list made-up printers.
class PrinterList
{
  public:
    virtual ~PrinterList() = default;
    virtual QStringList printers() = 0;
};

} // namespace platform

template <> platform::PrinterList &defaultService<platform::PrinterList>();
