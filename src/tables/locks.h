#pragma once
// Record and file locks with timed retry, appends, and the list of the
// tables the program has open.
class DBSERVER;

// Every open server registers itself, so that a busy table can make the
// program close all of its tables.
void registerOpenServer(DBSERVER *server);
void unregisterOpenServer(DBSERVER *server);
// Closes every table the program has open.
void CLOSEALLTABLES();
