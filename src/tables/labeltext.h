#pragma once
// The texts of labels: item label templates filled for the label printer,
// the command texts of shipping labels, and the rows of the label file.
//
// Label printers take their own command languages (EPL2 on Zebra and Eltron
// printers, the text-command set of Wasp and Advantage printers). A value
// put into a command line never adds a command of its own: carriage returns
// and line feeds (and the soft carriage return, which is sent as one) are
// taken out of every value, and where a value is written between double
// quotes (Zebra, Wasp) an embedded quote is escaped as the language asks:
// \" in EPL2 (a backslash doubled), \["] in the Wasp language. Advantage
// templates take their values unquoted, as stored templates expect.
#include <QDate>
#include <QString>
#include <QStringList>

class DBSERVER;

// The printer type of [LABEL] "Barcode Printer", as the label routines
// tell the types apart (upper-cased, by containment).
enum class LabelPrinter {
    Advantage, // contains "ADVANTAGE"
    Zebra,     // contains "ZEBRA"
    Wasp,      // contains "WASP"
    Other,     // anything else, "None" included
};
// Item labels test Advantage first, then Zebra and Wasp.
LabelPrinter templatePrinter(const QString &barcodePrinter);

// One label's item values: a record of the label spool table, or an
// inventory item (with its regular price).
struct LabelItem {
    QString plu;
    QString prod;
    QString bsize;
    QString dept;
    QString category;
    double unitPrice = 0;
    QString supplier;
    double pkg = 0;
    double bastock = 0;
    double rop = 0;
    double roq = 0;
};
// The current record of `table`, the price read from `priceField`
// ("UNITPRICE" in the spool table, "UNITPRICE1" in the inventory).
LabelItem labelItemFrom(const DBSERVER &table, const QString &priceField);

// A label template file: its first 10000 characters, outer blanks removed;
// empty when the file cannot be read.
QString readLabelTemplate(const QString &path);
// A template's path names a two-across template ("SPLIT" in any case).
bool isSplitTemplate(const QString &path);

// The label text of one item from a template, ready for the printer:
// upper case, the placeholders "<<ITEMLOOKUPCODE>>", "<<DESCRIPTION>>",
// "<<PRICE>>", "<<SIZE>>", "<<DEPARTMENT>>", "<<SUPPLIER>>" and "<<DATE>>"
// (any case) replaced by the item's values, trimmed and ended by CR LF on
// Advantage printers, then LF; soft carriage returns (141) become 13.
// Placeholders are found in the template only, never inside an inserted
// value. A printer of another type gets the template unchanged when
// `otherAsRead` is set (plus LF), otherwise nothing. Empty when the text
// holds nothing but blanks and line breaks.
QString fillLabelTemplate(const QString &labelTemplate, const LabelItem &item,
                          const QString &barcodePrinter, bool split, const QDate &today,
                          bool otherAsRead = false);

// A shipping label's address.
struct ShipAddress {
    QString fname, lname, title, company, addr1, addr2, city, state, zip, country;
};
ShipAddress shipAddressFrom(const DBSERVER &table);

// The address text of a printer label (each part followed by CR LF): the
// ship-to text when it has 10 characters or more, otherwise built from the
// address, with the Zebra label's 28-character lines when `zebra` is set.
QString shipAddressText(const ShipAddress &address, const QString &shipTo, bool zebra);
// The address text of the report label: parts followed by CR alone, the
// country last without a line end; a ship-to text that is not empty as is.
QString shipReportAddressText(const ShipAddress &address, const QString &shipTo);
// The address lines of a printer label: split at line breaks, wrapped at
// 200, trimmed, empty lines dropped.
QStringList shipAddressLines(const QString &addressText);
// The EPL2 command text of a Zebra shipping label; empty without lines.
QString zebraShipLabelText(const QStringList &lines);
// The command text of a Wasp or Advantage shipping label; empty without
// lines.
QString waspShipLabelText(const QStringList &lines);

// The label file: its header and one row of it (CR LF ended).
QString labelExportHeader();
QString labelExportRow(const LabelItem &item);
