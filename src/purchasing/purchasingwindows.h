#pragma once
// Registers the window and dialog classes of the purchasing folder in the window
// registry (controls/windows.h) under their class names, so that any folder
// opens them by name. Purchasing: the purchase-order window and its generator, receiving, and the
// supplier window. Called once when the program starts (app/wiring.h).
void registerPurchasingWindows();
