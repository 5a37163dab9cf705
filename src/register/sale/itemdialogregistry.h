#pragma once
// The register's dialogs around a sale in the window registry
// (controls/windows.h): the item-detail dialog "POSITEMDETAIL" (with the
// scale) and the non-stock item dialog "POS_NSI", both opened with
// RegisterItemArgs (register/sale/registerargs.h); the supervisor prompt
// "GETVOID_ID" and the payment-method list "POS_MOP", opened without
// arguments. registerRegisterWindows() registers them.
void registerSaleItemDialogs();
