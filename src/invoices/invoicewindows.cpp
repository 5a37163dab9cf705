#include "invoices/invoicewindows.h"

void registerInvoiceWindows()
{
    // Each window of the folder is registered here as it is built.
}
