#pragma once
// POSINVOICE: the full-page document of a sale, or of a stored invoice,
// quote or layaway, through the report form POSINVCE.RPT; all its work is
// done when it is constructed. The body (84-column lines) goes line by line
// into the report work table, the header and footer texts (HEADER.TXT and
// FOOTER.TXT of the data folder), the document's number, date, client number,
// staff, bill-to ("Cash" without one) and ship-to (ShipToText, "SAME" when a
// bill-to stands alone) into the form's variables. By OutputChoice: 2
// previews, 3 exports a PDF for mailing (pdfFile(); PrinterOutputMode goes
// back to the station's setting), anything else prints SaleCopies copies
// (1 to 10). With the 40-column receipt printer (PrinterOutputMode 2) the
// document is printed as text on the receipt printer instead.
#include <QString>

#include "reports/preports.h"

class DBSERVER;
class QWidget;

class POSINVOICE : public MYPRINTER
{
  public:
    // `record` is the table standing on the document's client (a sale) or
    // on the stored document itself (DOCTYPE 3 prints as a layaway).
    POSINVOICE(QWidget *owner, DBSERVER *record, const QString &date, const QString &number,
               const QString &customerNumber, const QString &staff, const QString &billTo,
               const QString &body);
    // The PDF written for e-mail; empty when none was.
    const QString &pdfFile() const { return pdfFile_; }

    // The PDF's name in the folder "EMAILED-INVOICES": the client's file
    // name, "_" and the digits of the transaction number, ".pdf"; characters
    // no file name may hold become "_".
    static QString emailFileName(const QString &clientFileName, const QString &transaction);
    // The receipt printer's text of a stored document (mode 2).
    static QString receiptCopyText(const QString &header, int docType, const QString &number,
                                   const QString &date, const QString &soldTo, const QString &staff,
                                   const QString &body, const QString &footer);

  private:
    QString pdfFile_;
};
