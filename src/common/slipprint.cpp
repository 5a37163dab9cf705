/*
 * Builds each job as one string for TEXTPRINT, with a single file-wide flag carrying a failed cut
 * over to later ones.
 */
#include "common/slipprint.h"

#include "common/rawprint.h"
#include "common/registervalues.h"

namespace
{
// Set by a failed cut, cleared by resetPaperCutter.
bool cutterFailed = false;
}

bool PRINTNOW(const QString &text, const QString &printer, bool formFeed)
{
    QString job = text;
    if (formFeed)
        job += QStringLiteral("\f\r");
    return TEXTPRINT(printer, job);
}

void CUTTAPE()
{
    if (CutterCodes.isEmpty() || cutterFailed)
        return;
    if (!TEXTPRINT(ReceiptPrinterPort, QStringLiteral("\r\n").repeated(7) + CutterCodes))
        cutterFailed = true;
}

void resetPaperCutter()
{
    cutterFailed = false;
}
