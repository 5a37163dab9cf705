#pragma once
// The item sheet: a printed summary of one inventory item (its heading, the
// classification, stock, sales, price, margin, price-break, ordering and
// cost lines, then its supplier list, size/colour matrix, kit contents,
// serial numbers and notes), written into the report work table and printed
// through the text report form. The inventory browser and the inventory
// window both print it for their current record.
#include <QString>
#include <QStringList>

class DBSERVER;
class QWidget;

// The sheet's title: the description and the size, trimmed, and the stock
// code as stored, two blanks between them.
QString ITEMSHEETTITLE(const DBSERVER &inventory);
// The lines of the sheet for the current record, in print order, as they
// go into the work table.
QStringList ITEMSHEETLINES(const DBSERVER &inventory);
// Cuts a block of text into print lines: hard line breaks end a line, a
// longer line wraps at its last blank within `width` characters (or at
// `width` when it has none); empty lines and lines of blanks are dropped.
QStringList cutBlockLines(const QString &text, int width = 95);
// Writes the sheet of the current record into the work table, prints it
// with `owner` as the owner of the preview and removes the work table
// afterwards. A line that cannot be stored is reported ("File access error
// creating report  - " and the work file, title "FILE ERROR") and nothing
// is printed. The table's record position is not changed.
void PRINTITEMSHEET(QWidget *owner, DBSERVER &inventory);
// The same print of any item lines under `title`.
void printItemLines(QWidget *owner, const QStringList &lines, const QString &title);
