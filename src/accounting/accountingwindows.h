#pragma once
// Registers the window and dialog classes of the accounting folder in the window
// registry (controls/windows.h) under their class names, so that any folder
// opens them by name. The accounting link: the link window and the requests that carry clients,
// suppliers, items, invoices, takings and bills to the accounting package. Called once when the
// program starts (app/wiring.h).
void registerAccountingWindows();
