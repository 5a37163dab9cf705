#pragma once
// The register's window classes in the window registry (controls/windows.h):
// the register window "POS", its options pad "POSPOPMENU", the sale-date
// dialog "CHANGEDATE", the receipt look-up "TRANSLOOKUP" and the customer
// display window "POSCUSTDISPLAY", and the dialogs around a sale
// (register/sale/itemdialogregistry.h). main() registers them through the
// program's wiring.
void registerRegisterWindows();
