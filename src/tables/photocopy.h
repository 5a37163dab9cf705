#pragma once
// Copying the current record of one table into another of a like layout.
class DBSERVER;

// Copies every field of the source's current record that the target has
// under the same name and type, into a new record of the target (`append`)
// or into its current record. FALSE when the tables share no such field, or
// when the append or the record lock fails; nothing is written then.
bool PHOTOCOPY(DBSERVER &source, DBSERVER &target, bool append = true);
