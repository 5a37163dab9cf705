#pragma once
// The table set at start-up: every table and folder the program expects is
// made when missing (existing tables are never emptied or rewritten), new
// tables get their default records, three tables have their structure
// checked (a mismatch raises its RebuildFlags entry), and the location's
// setup record is loaded into the program-wide values.
//
// Runs at every start, once ProgramFolder, DataFolder, LocationCode,
// StationCode and SettingsIni are set, and again whenever another inventory
// is selected or created.
#include <QString>
#include <functional>

class QWidget;

struct MKFILESHOOKS {
    // The first user's password, in the form in which the user table keeps
    // every password. Asked for only when the user table is made; no password
    // is built in, so without an answer (or an empty one) the first user has
    // none and cannot sign in until one is set.
    std::function<QString()> initialPassword;
};

// `owner` (a window, or null at start-up) owns the append and lock prompts.
void MKFILES(QWidget *owner, const MKFILESHOOKS &hooks = {});

// The Quebec test of a setup record's STATE: true when the state, trimmed
// and in capitals, is a part of "QUEBEC,PQ,QUÉBEC,QC"; an empty state is no
// match.
bool isQuebecState(const QString &state);
