#pragma once
// The receipt and invoice header and footer texts, DataFolder +
// "HEADER.TXT" and "FOOTER.TXT": their one reader for the editors and their
// one writer, shared by the settings window's Printer page and the invoice
// header window. The files hold the text as typed, Windows-1252 bytes with
// CR LF line ends, at most 1000 characters.
#include <QString>

// The first 1000 bytes of the file as text with "\n" line ends; `found`
// tells whether the file exists.
QString readHeaderFooterText(const QString &path, bool *found = nullptr);

// The first 1000 bytes of the text file `name` of the data folder, as
// stored (CR LF kept); empty when it is not there.
QString dataFolderText(const QString &name);

// Writes both files, header first. Each is replaced only once its new text
// is written whole, so a file that cannot be written keeps its old text: a
// read-only one says "The invoice header was not saved due to a file write
// error." (or "footer"; "FILE ERROR"), any other failure gives the system's
// reason ("FILE ERROR CODE"). The open tables are committed before and
// after.
void SAVEHEADERFOOTER(const QString &header, const QString &footer);
