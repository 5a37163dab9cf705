#pragma once
// The printers installed on this computer, as the print system (CUPS) lists
// them.
#include <QStringList>
#include <functional>

namespace platform
{

// The name of every printer queue, in the order the print system gives
// them; a queue instance is written "queue/instance". Empty when there is
// none or the print system cannot be reached.
QStringList installedPrinters();

// Replaces the source of installedPrinters() (tests list made-up printers);
// an empty function puts the print system back.
using PrinterLister = std::function<QStringList()>;
void setPrinterLister(PrinterLister lister);

} // namespace platform
