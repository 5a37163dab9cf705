#pragma once
// Registers the purchase-order window "POWIN" and its dialogs by class name
// (part of registerPurchasingWindows).
void registerPurchaseOrderWindows();
