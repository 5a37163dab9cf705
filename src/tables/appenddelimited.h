#pragma once
// The table layer's delimited-text append: one reader of comma-separated
// text for every import that appends lines to a table (the inventory's
// receiving and counts, the client import).
//
// A line's values are separated by the delimiter (a comma unless told
// otherwise). A value that begins with a double quote (blanks before it
// allowed) runs to its closing quote, so it may hold delimiters, and a
// doubled quote inside it stands for one; anything between the closing
// quote and the next delimiter belongs to it too, without quotes. A quote
// that is never closed is text: that value ends at the next delimiter like
// any other. Other values end at the next delimiter and lose their double
// quotes. Lines end with CR LF, LF or CR. A file that starts with the UTF-8
// byte-order mark is UTF-8; one without is UTF-8 when the whole of it is
// valid UTF-8 and holds a character beyond ASCII; any other is read as the
// tables store text (Windows-1252), byte for byte. A character the tables
// cannot hold is stored as "?"; control characters inside a value (0 to 31
// and 127) become blanks. UTF-16 and UTF-32 files and binary files are not
// read.
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

#include "tables/dbserver.h"

// The values of one line.
QStringList delimitedValues(const QString &line, QChar delimiter = QLatin1Char(','));

// Appends one record to `table` for every non-empty line of `file`. Its
// values fill `fields` in order, or the table's fields in field order when
// no names are given; values past the last field are not read, fields past
// the last value stay empty. Text is trimmed, numbers read as VAL reads
// them, logicals true for T or Y, dates as YYYYMMDD. A null delimiter is the
// comma. The records go into the table in runs of many lines, each run as
// one change. False when the file cannot be read or is not text (nothing
// is appended then), a named field is unknown or an append fails; the runs
// appended by then stay. The locks the caller holds on `table` stay held.
bool APPENDDELIMITED(DBSERVER &table, const QString &file, QChar delimiter = QChar(),
                     const QStringList &fields = {});

// The values of one line's record, by field name, before it is appended:
// the caller may add values for other fields.
using DelimitedRecord = std::function<void(DBSERVER::FieldValues &values)>;
// As above, `prepare` called for each record before it is appended.
bool APPENDDELIMITED(DBSERVER &table, const QString &file, QChar delimiter,
                     const QStringList &fields, const DelimitedRecord &prepare);
