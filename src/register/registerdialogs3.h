#pragma once
// The register's dialogs around a sale in the window registry, third share:
// the cash pay-out "PAYOUTWIN" and pay-in "PAYINWIN" and the recall strip
// "POSSALESRECALL", opened on the register without arguments; the item pick
// list "INVENTORYPICKLIST", the matrix variant picker "MATRIXPIK" and the
// serial-number picker "SERIALPIK", opened with RegisterItemArgs
// (register/registerargs.h) on the caller's inventory. The register's own
// registration calls it.
void registerRegisterDialogs3();
