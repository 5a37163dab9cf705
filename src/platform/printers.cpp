#include "platform/printers.h"

#include <cups/cups.h>

namespace platform
{

namespace
{

class CupsPrinters : public PrinterList
{
  public:
    QStringList printers() override;
};

QStringList CupsPrinters::printers()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromUtf8(dests[i].name);
        if (dests[i].instance)
            name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
        names.append(name);
    }
    cupsFreeDests(count, dests);
    return names;
}

} // namespace

QStringList installedPrinters()
{
    return service<PrinterList>().printers();
}

} // namespace platform

template <> platform::PrinterList &defaultService<platform::PrinterList>()
{
    static platform::CupsPrinters cups;
    return cups;
}
