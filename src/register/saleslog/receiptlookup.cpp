/*
 * Lets the cashier choose a stored receipt copy, read it, page through its neighbours and print it
 * again. POSREPRINT() gets the path and opens the window, whose constructor sets up the controls
 * and hands the path to POSTINIT(). That either fixes the place in the folder's listing and shows
 * the receipt, or closes the window at once. Paging moves NARRAYPOS, and SHOWRECEIPT() reads
 * whatever SFILENAME then names. Printing takes its text from the edit control, so changes typed
 * there are printed but not written to the file.
 */
#include "register/saleslog/receiptlookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "common/filechooser.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/fixedfont.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "tables/counters.h"

namespace
{

// The most of a receipt file that is read.
constexpr qint64 kLongestReceipt = 10000;

const QString kEol = QStringLiteral("\r\n");

} // namespace

QStringList receiptFiles(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int caseFree = a.compare(b, Qt::CaseInsensitive);
        // Names equal but for case are ordered by a second, exact comparison: std::sort is not
        // stable and could otherwise leave them in either order.
        return caseFree != 0 ? caseFree < 0 : a < b;
    });
    return names;
}

TRANSLOOKUP::TRANSLOOKUP(QWidget *owner, const QString &file) : QDialog(owner)
{
    setObjectName(QStringLiteral("TRANSLOOKUP"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("TRANSLOOKUP"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("TRANSACTION LOOKUP"));

    ODCMLESALESSLIP = controls::namedControl<QPlainTextEdit>(this, "MLESALESSLIP");
    OCCNEXTBUTTON = controls::namedControl<QPushButton>(this, "NEXTBUTTON");
    OCCPREVBUTTON = controls::namedControl<QPushButton>(this, "PREVBUTTON");
    OCCPRINTBUTTON = controls::namedControl<QPushButton>(this, "PRINTBUTTON");
    OCCCLOSEBUTTON = controls::namedControl<QPushButton>(this, "CLOSEBUTTON");

    // A fixed-pitch font without wrapping keeps the slip's columns aligned and its lines whole.
    ODCMLESALESSLIP->setFont(controls::fixedPitchFont(ODCMLESALESSLIP->font()));
    ODCMLESALESSLIP->setLineWrapMode(QPlainTextEdit::NoWrap);
    ODCMLESALESSLIP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Enter starts a new line in the text; no button takes it.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);

    // This comes last because it writes into the edit control and may already close the window.
    POSTINIT(file);
}

void TRANSLOOKUP::closeAtOnce()
{
    // done() in the constructor cannot stop a caller from showing the window later, so the flag
    // tells the caller that there is nothing to show.
    closed_ = true;
    done(QDialog::Rejected);
}

void TRANSLOOKUP::POSTINIT(const QString &file)
{
    SFILENAME = EXTRACTFILENAME(file);
    SFILEPATH = EXTRACTFILEPATH(file);
    // In this branch NARRAYPOS and NARRAYLEN both stay 0, so Next and Previous only show their
    // end-of-list messages and never index the empty list.
    if (SFILENAME.contains(QLatin1String("lastsale"))) {
        if (!QFileInfo::exists(file)) {
            MSG(QStringLiteral("SORRY - THAT RECEIPT WAS NOT FOUND."),
                QStringLiteral("FOLDER EMPTY"));
            closeAtOnce();
            return;
        }
    } else {
        AFILEDIR = receiptFiles(ProgramFolder + QStringLiteral("Reprint/"));
        NARRAYLEN = int(AFILEDIR.size());
        // indexOf() gives -1 for a name not listed, which becomes 0 and fails the test below; the
        // third file has index 2 and becomes row 3.
        NARRAYPOS = int(AFILEDIR.indexOf(SFILENAME)) + 1;
        if (NARRAYLEN < 1 || NARRAYPOS < 1) {
            MSG(QStringLiteral("SORRY - NO RECEIPTS FOUND."), QStringLiteral("FOLDER EMPTY"));
            closeAtOnce();
            return;
        }
    }
    // The folder is put in front only now, since the search above needs the bare name.
    SFILENAME = SFILEPATH + SFILENAME;
    SHOWRECEIPT();
}

void TRANSLOOKUP::SHOWRECEIPT()
{
    QFile file(SFILENAME);
    // A file that is gone by now only changes the text shown; the position stays, so paging can go
    // on past it.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        ODCMLESALESSLIP->setPlainText(QStringLiteral("RECEIPT NOT FOUND"));
        return;
    }
    STEMP = CLEANSTR3(QString::fromLatin1(file.read(kLongestReceipt)));
    file.close();
    QString shown = STEMP;
    // The pairs must go first: replacing single CRs before them would turn each CR LF into two
    // line breaks.
    shown.replace(kEol, QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ODCMLESALESSLIP->setPlainText(shown);
}

QString TRANSLOOKUP::shownText() const
{
    QString text = ODCMLESALESSLIP->toPlainText();
    text.replace(QLatin1Char('\n'), kEol);
    return text;
}

void TRANSLOOKUP::showRow()
{
    // Rows count from 1 and the list from 0. Both paging slots check their end before they move,
    // which keeps the index valid.
    SFILENAME = SFILEPATH + AFILEDIR.at(NARRAYPOS - 1);
    SHOWRECEIPT();
}

void TRANSLOOKUP::NEXTBUTTON()
{
    if (NARRAYPOS == NARRAYLEN) {
        MSG(QStringLiteral("BOTTOM OF THE LIST REACHED"), QStringLiteral("BOTTOM"));
        return;
    }
    ++NARRAYPOS;
    showRow();
}

void TRANSLOOKUP::PREVBUTTON()
{
    if (NARRAYPOS < 2) {
        MSG(QStringLiteral("TOP OF THE LIST REACHED"), QStringLiteral("TOP"));
        return;
    }
    --NARRAYPOS;
    showRow();
}

void TRANSLOOKUP::PRINTBUTTON()
{
    const QString text = shownText();
    // Very short text is ignored without a message; this also keeps the 17 characters of "RECEIPT
    // NOT FOUND" from being printed.
    if (text.size() <= 25)
        return;
    if (PrinterOutputMode == 2 || PrinterOutputMode == 3) {
        STEMP = trimBlanks(text);
        // The codes are added after the trimming, which therefore cannot touch them or the line
        // feeds before them.
        if (!CutterCodes.isEmpty())
            STEMP += kEol + kEol + kEol + CutterCodes;
        // A job the printer refuses is not reported here.
        TEXTPRINT(ReceiptPrinterPort, STEMP);
        return;
    }
    MSG_STOP(QStringLiteral("THE PRINTER OUTPUT IS SET TO FULL PAGE INVOICES. THIS REPRINT OPTION "
                            "IS FOR SALES SLIPS ONLY."),
             QStringLiteral("SORRY"));
}

void TRANSLOOKUP::CLOSEBUTTON()
{
    done(QDialog::Accepted);
}

void POS::INVNOBUTTON()
{
    POSREPRINT();
    ODCPLUNUM->setFocus();
}

void POS::POSREPRINT()
{
    const QString chosen =
        chooseFileToOpen(this, QStringLiteral("DOUBLE-CLICK ON TRANSACTION NUMBER"),
                         ProgramFolder + QStringLiteral("Reprint/"), QStringLiteral("*.txt"));
    SETDRIVE();
    // Cancelling the file chooser leaves the sale on screen as it is; beyond this point it is
    // cleared, whether or not the chosen file exists.
    if (chosen.isEmpty())
        return;
    if (QFileInfo::exists(chosen))
        controls::openWindow(QStringLiteral("TRANSLOOKUP"), this, ReceiptLookupArgs{chosen});
    // The sale on screen is cleared and a new one starts under the next number.
    RESETDEFAULTS();
    ODCPLUNUM->setFocus();
}
