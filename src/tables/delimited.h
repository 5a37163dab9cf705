#pragma once
// The table layer's delimited-text append: a comma-separated text file read
// into a table, one record per line. The inventory's stock receiving and
// batch count read their data files through it, the supplier window its
// supplier import.
#include <QString>
#include <QStringList>

class DBSERVER;

// The values of one line: a value that begins with a double quote (blanks
// before it aside) runs to its closing quote, so commas inside it belong to
// it and a doubled quote stands for one quote; other values end at the next
// comma and lose their double quotes.
QStringList splitDelimitedLine(const QString &line);

// The values of one line as the append reads them (splitDelimitedLine).
QStringList delimitedValues(const QString &line);

// Appends every non-empty line of the text file `file` (Windows-1252) to
// `table`. Without `fields` the values fill the fields in field order; with
// them, value n goes into the field named n-th there. Text is trimmed and
// cut to its field's width, numbers are read as VAL reads them, logicals are
// true for T or Y, dates are YYYYMMDD; a line with fewer values leaves the
// rest of its record empty, values past the last field are ignored. False
// when the file cannot be read, a field is unknown or an append fails; the
// records appended by then stay. The locks the caller holds on `table` stay
// held.
bool appendDelimited(DBSERVER &table, const QString &file, const QStringList &fields = {});
