#pragma once
// Helpers that read the store's tables to answer a money or code question:
// what a client owes on invoices, and the next free numeric stock code.
#include <QString>

class DBSERVER;
class QObject;

// The sum of BALANCE over the invoices on account (DOCTYPE 1; quotes and
// layaways are left out) whose ACCTNO equals `account`, trailing blanks not
// counting. The server's filter is cleared afterwards and it stands on its
// first record; its former position is not restored.
double GETCREDIT(DBSERVER &invoices, const QString &account);

// The lowest code from "100" upward, counting 101, 102, ..., that is not a
// stock code of the inventory, looked up in its second order (PLU). Past
// 999,999,999 it says so (title "SORRY") and gives "0". The server is left
// in the station's inventory order (InventorySortOrder) on the record it
// stood on. `window` is the calling window; it is not used.
QString NEWSTOCKCODE(QObject *window, DBSERVER &inventory);
