#pragma once
// Registers the window and dialog classes of the invoices folder in the window
// registry (controls/windows.h) under their class names, so that any folder
// opens them by name. The invoices on account: the invoice window and its pages, payments, late
// charges, and the invoice print-outs and statements. Called once when the program starts
// (app/wiring.h).
void registerInvoiceWindows();
