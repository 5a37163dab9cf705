#pragma once
// The register's pay-out, recall and picker dialogs in the window registry:
// the cash pay-out "PAYOUTWIN" and pay-in "PAYINWIN" and the recall strip
// "POSSALESRECALL", opened on the register without arguments; the item pick
// list "INVENTORYPICKLIST", the matrix variant picker "MATRIXPIK" and the
// serial-number picker "SERIALPIK", opened with RegisterItemArgs
// (register/sale/registerargs.h) on the caller's inventory. The register's own
// registration calls it.
void registerPickerDialogs();
