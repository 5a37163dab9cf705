#pragma once
// Small shared routines over the store's tables: the next purchase-order
// and return numbers, the list of users who may sign in, and the program folder as the
// current folder.
#include <QString>

class DBSERVER;
class QWidget;

// Takes the next number from LAST_PO of the counter record in the program
// folder's NUMBERS.DBF under the record lock (RECLOCK, 10 seconds, prompts
// owned by `owner`) and returns the new order's file name, "PO1001.POS" for
// number 1001 at location POS. When the lock is refused or the new number
// cannot be stored, the counter is left alone and the result is empty: the
// caller gives up making the order. A number that cannot be stored is told
// in a stop message ("PURCHASE ORDER NUMBER"); a refused lock was told by
// the lock's own question.
QString GETNEXTPO(QWidget *owner);
// Takes the next return number from LAST_RMA of the same counter record,
// read and stored under its record lock (RECLOCK, 10 seconds, prompts owned
// by `owner`, none for no owner) and committed before the lock goes: the
// number, or 0 when the lock was refused or the number could not be stored.
int GETNEXTRMA(QWidget *owner);
// Rebuilds UserList from the open user table, in the order of its index
// on USERNAM (the program folder's USERS.CDX is added to `users`): one row
// per record with both a name and a password, both in capitals, and PRV as
// the level. With nobody in the list, PasswordsRequired is switched off.
// The table is left at its end.
void FILLUSERLIST(DBSERVER &users);
// Makes ProgramFolder the current folder again, so that files named without
// a folder are created and found there.
void SETDRIVE();
