#pragma once
// The receipt look-up "TRANSLOOKUP" ("TRANSACTION LOOKUP"): a modal window
// opened on one receipt copy of the folder "Reprint" under the program
// folder (one text file per sale, named after its sale number). It shows
// that receipt, pages to its neighbours in the folder with Next and
// Previous, and prints the text on display (edited or not) again on the
// slip printer.
//
// Paging follows the folder's ".txt" files sorted by name without regard to
// case, read once when the window opens. A file whose name holds "lastsale"
// is shown on its own, without paging. The window says so and closes before
// it is ever shown when the receipt cannot be paged from (not in the
// folder's listing, or the folder holds none) or, for a "lastsale" file,
// when it is missing; the registry's factory then gives no window.
//
// Each receipt is read (at most 10,000 characters) from the folder of the
// file the window was opened with, keeping only the characters CLEANSTR3
// keeps. Printing goes through the raw print service (common/rawprint.h) to
// the receipt printer, only while the station prints slip receipts.
//
// It is opened by name with ReceiptLookupArgs (controls/windowargs.h).
#include <QDialog>
#include <QString>
#include <QStringList>

#include "controls/windowargs.h"

class QPlainTextEdit;
class QPushButton;

// The ".txt" files of the folder, by name without regard to case (names
// that differ in case alone keep a fixed order): the order in which the
// store's Windows folders list them, where the folder listing of other
// systems has no order of its own and Next and Previous would jump about.
QStringList receiptFiles(const QString &folder);

class TRANSLOOKUP : public QDialog
{
    Q_OBJECT
  public:
    TRANSLOOKUP(QWidget *owner, const QString &file);

    // True when opening found nothing to show and the window has closed.
    bool isClosed() const { return closed_; }

    QPlainTextEdit *ODCMLESALESSLIP = nullptr;
    QPushButton *OCCNEXTBUTTON = nullptr;
    QPushButton *OCCPREVBUTTON = nullptr;
    QPushButton *OCCPRINTBUTTON = nullptr;
    QPushButton *OCCCLOSEBUTTON = nullptr;

    QString SFILENAME;    // the receipt shown: its name, then folder and name
    QString SFILEPATH;    // folder of the file opened with, ending in a separator
    QString STEMP;        // the text read, or the text to print
    QStringList AFILEDIR; // names of the receipt folder's files
    int NARRAYPOS = 0;    // 1-based row of the receipt shown; 0 without a listing
    int NARRAYLEN = 0;

    // The text on display, lines ending in CR LF.
    QString shownText() const;

  public slots:
    void POSTINIT(const QString &file);
    void SHOWRECEIPT();
    void NEXTBUTTON();
    void PREVBUTTON();
    void PRINTBUTTON();
    void CLOSEBUTTON();

  private:
    void showRow();
    void closeAtOnce();

    bool closed_ = false;
};
