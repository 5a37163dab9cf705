#include "common/rawprint.h"

#include "common/messages.h"

namespace
{

class NoRawPrinter : public RawPrinter
{
  public:
    bool print(const QString &, const QString &) override
    {
        MSG(QStringLiteral("Printing to the receipt printer is not available in this version yet."),
            QStringLiteral("NOT AVAILABLE"));
        return false;
    }
};

} // namespace

template <> RawPrinter &defaultService<RawPrinter>()
{
    static NoRawPrinter none;
    return none;
}

bool TEXTPRINT(const QString &printer, const QString &text)
{
    return service<RawPrinter>().print(printer, text);
}
