#pragma once
// Grid column layouts kept in the program's registry area, one text value
// per grid: the editing data grid's own layouts under "DataColumn
// properties" (DBBROWSER::SAVEDATACOLUMNPOSITIONSANDSIZES and its partners,
// whose bodies are here too) and the list windows' grid layouts under
// "TV30 DataColumn properties" (MYSAVECOLUMNS / MYGETCOLUMNS).
#include <QList>
#include <QString>
#include <QStringList>

#include "controls/dbbrowser.h"

class QTableView;

// The registry key the layouts live under (current user).
inline const QString GridLayoutKey = QStringLiteral("Software\\Tolvane");

// A layout text of the registry area; empty when none was written.
QString readGridLayout(const QString &section, const QString &key);
void writeGridLayout(const QString &section, const QString &key, const QString &text);

// The position (from 1) of the first row named exactly as the column; 1
// when none is.
int ASCANNAME(const QList<ColumnLayoutRow> &rows, const DATACOLUMN &column);

// The layout text of a DBBROWSER grid: name "{" width "}" per column.
QString joinDataColumnLayout(const QList<ColumnLayoutRow> &rows);
QList<ColumnLayoutRow> splitDataColumnLayout(const QString &text);

// Saves the open columns of a grid, in the order the user sees them, as
// name "," width (pixels) "," caption "|" each; the name is the model's
// GridModel::ColumnNameRole header data. Nothing is written when no column
// gives its name.
void MYSAVECOLUMNS(const QString &key, const QTableView &grid);
// Clears the layout saved under the key by MYSAVECOLUMNS: the next
// MYGETCOLUMNS gives no rows.
void clearGridColumns(const QString &key);
// The rows {name, width, caption} saved under the key; parts that do not
// split into exactly three pieces are dropped. Empty when nothing is stored.
QList<QStringList> MYGETCOLUMNS(const QString &key);
