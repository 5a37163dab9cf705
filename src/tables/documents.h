#pragma once
// The fixed texts of printed documents and a few shared lists: the receipt
// header and footer for the slip printers, the store's return address, a
// client's address block, the printing of a free text through the report
// work table, the payment-method slot names, an item's size/colour matrix and
// the supplier names for drop-down lists.
//
// The text files (HEADER.TXT, FOOTER.TXT, RETADDR.ADD) are Windows-1252 with
// CR LF line ends; a missing file gives the empty text and no message.
#include <QList>
#include <QString>
#include <QStringList>

#include "xbase/service.h"

class DBSERVER;
class QWidget;

// The receipt header (DataFolder + "HEADER.TXT", its first 1000 bytes) for
// the slip printers: each line trimmed and centred in 40 columns for
// PrinterOutputMode 2 or 20 columns for mode 3, each preceded by CR LF. Any
// other mode, a missing file or a blank one gives the empty text.
QString INSERTHEADER();
// The same for DataFolder + "FOOTER.TXT".
QString INSERTFOOTER();
// The first 500 bytes of DataFolder + "RETADDR.ADD" as they stand; the empty
// text when the file does not exist.
QString RETURNADDRESS();

// The address block of the current record of a client table: name line,
// company, address lines, city/state/zip line, country, phones, fax, e-mail
// and the last purchase date, ending with CR LF. The block is also put on
// the clipboard, except for the calls of the client pick list, which pass
// fromClientPickList.
QString CLIENTADDRESSTEXT(DBSERVER &clients, bool fromClientPickList = false);

// A memo's text cut into lines of at most `width` characters: at each line
// break of its own, and otherwise at the last blank that still fits; a word
// longer than the width is cut. The blanks a line is broken at start no
// line, nor does a closing line end. An empty text gives no lines.
QStringList wrapMemoLines(const QString &text, int width);

// Prints a free text: the text is trimmed, word-wrapped and written line by
// line into the report work table PrintFile (emptied first), and the report
// preview is opened for it. A text of one line or none is not printed; the
// user is told there is nothing to print.
void PRINTSTRING(QWidget *owner, const QString &text);

// The report preview of PrintFile with the ordinary report form, as a
// service (xbase/service.h): the report forms install theirs at start-up.
// The default shows nothing and returns false.
class PrintFilePreview
{
  public:
    virtual ~PrintFilePreview() = default;
    // Gets the owner window and the title (empty for PRINTSTRING); true when
    // the preview was shown.
    virtual bool preview(QWidget *owner, const QString &title) = 0;
};
template <> PrintFilePreview &defaultService<PrintFilePreview>();

// Fills TenderSlotNames: slots 1 to 8 with the configured TenderNames (or
// "Empty"), slot 9 "On Account ", slot 10 "Price Quote", slot 11 "Layaway    ".
void MOPINIT();

// The rows of an item's MATRIX memo ("SIZE,COLOUR,STYLE|S,RED,A,2|..."), each
// of exactly four texts: first the three headings and an empty text, then
// for each variant its three values and its quantity. A memo without a
// variant row gives no rows.
QList<QStringList> MATRIXREAD(const QString &memo);

// The supplier names of ProgramFolder + "SUPPLIER.DBF" in upper case, sorted:
// the company, or first and last name, followed by " #" and the customer
// number when there is one. A name that begins an entry already listed is
// left out. No usable name gives the single entry "EMPTY".
QStringList GETSUPPLIERLIST();
