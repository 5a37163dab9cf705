#pragma once
// The register's dialogs around a sale in the window registry: the
// alternate taxes "POSTAXES", the exchange rates "POS_CURRENCY", the
// customer order "BODIALOG", the More Options pad "POSMOREMENU", the notes
// "POSNOTES" and the slip preview "SLIPPRINT". The register's own
// registration calls it.
void registerSaleDialogs();
