#pragma once
// Raw print jobs: a finished text (receipt, drawer kick, label commands)
// sent unchanged, as one job, to a printer named as the station's settings
// name it. Every raw job goes through one service (xbase/service.h), so the
// printer layer can be installed at start and tests can record the jobs.
//
// This version has no raw printer layer yet: the default service sends
// nothing and says so, plainly, in a box titled "NOT AVAILABLE".
#include "xbase/service.h"

#include <QString>

class RawPrinter
{
  public:
    virtual ~RawPrinter() = default;
    // Sends `text` as one raw job to the printer `printer`; true when every
    // character was written. Shows no message of its own.
    virtual bool print(const QString &printer, const QString &text) = 0;
};

// The default: no raw printing in this version; it tells the user so and
// gives false.
template <> RawPrinter &defaultService<RawPrinter>();

// One raw job (document "PrinterSpooler Document") to the named printer
// through the installed service; true when every character was written.
bool TEXTPRINT(const QString &printer, const QString &text);
