// The cash drawer pad and the register's drawer operations: the pad's
// dispatch, the open drawer's totals text, the float, and printing the
// totals by the receipt output mode.
#include "register/drawer/drawerpad.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerpad.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/drawertext.h"

// buildPad has to come first, since POSTINIT looks up the buttons it makes.
POSDRAWERMENU::POSDRAWERMENU(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSDRAWERMENU"));
    buildPad(this, QStringLiteral("POSDRAWERMENU"));
    // Help opens the pad's own topic.
    routeHelp(this, "HB_POSDRAWERMENU", &POSDRAWERMENU::HB_POSDRAWERMENU);
    POSTINIT();
}

void POSDRAWERMENU::POSTINIT()
{
    placePad(this);
    // Below level 2 the buttons that set, show, print or save the drawer's totals are greyed out;
    // a pad that lacks one of them is accepted.
    if (AccessLevel < 2)
        for (const char *name : {"OPENINGBALANCE", "PRINTBALANCE", "CURRENTBALANCE", "SAVETOTALS"})
            if (auto *button = findChild<QPushButton *>(QString::fromLatin1(name)))
                button->setEnabled(false);
    // Only a setting that begins with FALSE in capitals disables the button; a missing setting or
    // no settings file leaves it enabled.
    const QString pop =
        SettingsIni ? SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("FKeyPop"))
                    : QString();
    if (pop.startsWith(QLatin1String("FALSE")))
        if (auto *button = findChild<QPushButton *>(QStringLiteral("OPENDRAWER")))
            button->setEnabled(false);
}

// The pad answers through DialogText, which POS::POSDRAWERMENU clears before opening it and reads
// afterwards. When the level is too low the pad still closes as accepted, but the word stays unset
// and the register does nothing.
void POSDRAWERMENU::choose(const QString &word, bool needsLevel)
{
    if (!needsLevel || AccessLevel > 1)
        DialogText = word;
    done(QDialog::Accepted);
}

void POSDRAWERMENU::HB_POSDRAWERMENU()
{
    TVHELP(this, QStringLiteral("POS Drawer Menu"));
}

void POSDRAWERMENU::OPENINGBALANCE()
{
    choose(QStringLiteral("Opening Balance"));
}

void POSDRAWERMENU::CURRENTBALANCE()
{
    choose(QStringLiteral("Current Balance"), true);
}

void POSDRAWERMENU::PRINTBALANCE()
{
    choose(QStringLiteral("Print Balance"), true);
}

void POSDRAWERMENU::SAVETOTALS()
{
    // The word differs from the button's name: the register's dispatch matches the text "Clear" to
    // reach SAVEPOSTOTALS.
    choose(QStringLiteral("Clear"), true);
}

void POSDRAWERMENU::CASHPAYOUTBUTTON()
{
    choose(QStringLiteral("Cash Payout"));
}

void POSDRAWERMENU::CASHPAYINBUTTON()
{
    choose(QStringLiteral("Cash Pay In"));
}

void POSDRAWERMENU::OPENDRAWER()
{
    choose(QStringLiteral("Pop Drawer"));
}

void POSDRAWERMENU::EXITBUTTON()
{
    done(QDialog::Rejected);
}

// --- the register's side -------------------------------------------------------

namespace
{

// The float is kept as text in the settings; the result is empty when there is no settings file.
QString openingBalance()
{
    return SettingsIni
               ? SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("Opening Balance"))
               : QString();
}

// A pay-out or pay-in command of the register, or its dialog by name; said
// plainly when neither is built.
void runPayCommand(POS *pos, const char *operation, const char *window, const char *name)
{
    if (!controls::runCommand(pos, QString::fromLatin1(operation)))
        controls::windowAvailable(QString::fromLatin1(window), QString::fromLatin1(name));
}

} // namespace

// Collects the station's settings and hands them with the open totals table to drawerTotalsText,
// where print tells a text for the printer from one for the screen. Without the table the fixed
// text kNoDrawerTotals comes back, so callers still have something to show.
QString POS::GETPOSTOTALS(bool print)
{
    if (!OEXITTOTALS)
        return QString::fromLatin1(kNoDrawerTotals);
    DrawerTextContext context;
    context.stationCode = StationCode;
    context.drawerFloat = NUMERIC(openingBalance());
    context.tax1Name = SaleTax1Name;
    context.tax2Name = SaleTax2Name;
    context.chargeName = Charge2Name;
    context.tenderNames = drawerTenderNames();
    context.currencies = CurrencyList;
    context.printerMode = PrinterOutputMode;
    context.cutterCode = CutterCodes;
    context.dateText = dateToText(service<Clock>().today());
    context.timeText = AMPMTIME();
    return drawerTotalsText(*OEXITTOTALS, context, print);
}

void POS::POSRECEIPTS()
{
    STATBAR(QStringLiteral("Current state of the drawer totals..."));
    QString text;
    {
        // The inner block ends the busy pointer before the message opens, so the cashier does not
        // face a waiting pointer while reading it.
        BusyPointer busy;
        text = GETPOSTOTALS(false);
    }
    MSG(text, QStringLiteral("CURRENT POS TOTALS"));
    if (OEXITTOTALS) {
        OEXITTOTALS->ENABLENOTIFICATION();
        OEXITTOTALS->GoTop();
    }
}

bool POS::printDrawerText(const QString &text, bool cut)
{
    // Modes 1 and 4 hand the text to PRINTSTRING and report true at once; the other modes send it
    // straight to the receipt printer and report whether it was taken.
    if (PrinterOutputMode == 1 || PrinterOutputMode == 4) {
        PRINTSTRING(this, text);
        return true;
    }
    if (!PRINTNOW(text, ReceiptPrinterPort, LPE)) {
        // End of Day clears the totals once they are printed: totals the
        // printer did not take would otherwise be gone without a copy.
        if (MSG_YN(QStringLiteral("Nothing was printed: the receipt printer ") +
                       ReceiptPrinterPort +
                       QStringLiteral(" did not take the cash drawer totals.\r\rDo you want to "
                                      "see them in the print preview, to print them on another "
                                      "printer or save them as a PDF?"),
                   QStringLiteral("PRINTER ERROR")))
            PRINTSTRING(this, text);
        // False even when the user went on to the preview, since nothing here tells whether a copy
        // was made there; a caller that clears the totals has to take this as not printed.
        return false;
    }
    if (cut)
        CUTTAPE();
    return true;
}

void POS::POSDRAWERMENU()
{
    // Cleared so that leaving by Exit, which sets no word, cannot repeat an earlier choice.
    DialogText.clear();
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("POSDRAWERMENU"), this);
    BUTTONSON();
    // A copy is matched, because the branches empty DialogText, which the dialogs they open may
    // use as well.
    const QString word = DialogText;
    const auto is = [&](const char *w) { return word.startsWith(QLatin1String(w)); };
    if (is("Pop Drawer")) {
        DialogText.clear();
        if (DrawerPadPopAllowed)
            POPCASH();
    } else if (is("Cash Payout")) {
        DialogText.clear();
        runPayCommand(this, "PAYOUTDIALOG", "PAYOUTWIN", "Pay Out");
    } else if (is("Cash Pay In")) {
        DialogText.clear();
        runPayCommand(this, "PAYINDIALOG", "PAYINWIN", "Pay In");
    } else if (is("Opening Balance")) {
        DialogText.clear();
        DRAWEROPENINGBALANCE();
    } else if (is("Current Balance")) {
        MSG(GETPOSTOTALS(false), QStringLiteral("CURRENT POS TOTALS"));
        DialogText.clear();
    } else if (is("Clear")) {
        DialogText.clear();
        SAVEPOSTOTALS(false);
    } else if (is("Print Balance")) {
        DialogText.clear();
        // The totals are composed for print, and the tape is cut only after the receipt printer
        // has taken them.
        printDrawerText(GETPOSTOTALS(true), true);
    }
    DialogText.clear();
    if (ODCPLUNUM)
        ODCPLUNUM->setFocus();
}

void POS::DRAWEROPENINGBALANCE()
{
    const QString old = openingBalance();
    // The number pad exchanges its amount through PadText, which starts at the stored float, or at
    // 0.00 when there is none.
    PadText = old.isEmpty() ? QStringLiteral("0.00") : old;
    BUTTONSOFF();
    const bool entered =
        controls::openWindow(
            QStringLiteral("NUMPAD"), nullptr,
            controls::NumPadArgs{QStringLiteral("POS:DRAWEROPENINGBALANCE"),
                                 QStringLiteral("ENTER THE OPENING BALANCE (FLOAT)...")})
            .result == QDialog::Accepted;
    BUTTONSON();
    // Cancel keeps the float: the pad's "0" is no float entered.
    if (!entered) {
        PadText.clear();
        if (ODCPLUNUM)
            ODCPLUNUM->setFocus();
        return;
    }
    // Two decimals are forced, so an entry of 150.5 is shown and stored as 150.50; the blanks
    // added by the padding are trimmed off again.
    PadText = QString::number(VAL(PadText), 'f', 2).rightJustified(10).trimmed();
    MSG(QStringLiteral("THE DRAWER OPENING BALANCE WILL BE  ") + PadText +
            QStringLiteral("  EACH DAY UNTIL IT IS CHANGED."),
        QStringLiteral("NOTICE..."));
    // An unchanged float is not written again: with 150.50 stored, entering 150.5 leaves the
    // settings alone.
    if (SettingsIni && !old.startsWith(PadText))
        SettingsIni->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Opening Balance"), PadText);
    // Emptied so that the float is not left behind for the next use of PadText.
    PadText.clear();
    if (ODCPLUNUM)
        ODCPLUNUM->setFocus();
}
