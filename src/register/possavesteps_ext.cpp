// The steps of the save that record the sale beyond the inventory, the
// sales log and the drawer: the staff member's sales, the client's history,
// numbers and points, the sale's document and the foreign-currency takings.
// Each is called by POSSAVE at its place in the road, inside its own
// pending-sale step; as they stand they record nothing.
#include "register/pos.h"

void POS::STAFFSALES() {}

void POS::CLIENTHISTORY() {}

void POS::CLIENTACCOUNTNUM() {}

void POS::INVOICE(const QString &, const QString &, double, double) {}

void POS::REWARDPOINTS() {}

void POS::CURRENCYTAKINGS() {}
