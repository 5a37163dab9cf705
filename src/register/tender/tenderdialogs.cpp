/*
 * Builds the three small modal dialogs of the payment step from their dialog resources and hands
 * their results back through shared values, not through members. Each constructor first builds the
 * controls, then looks them up, and calls POSTINIT last to fill them. OK or a command button
 * stores its answer in DialogText, and in DialogAmount for the split payment, before accepting,
 * and the opener reads it once the window has closed. The output and gift-receipt buttons of the
 * options pad instead change shared settings at once, so those changes stay even when the pad is
 * left with Close.
 */
#include "register/tender/tenderdialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "tables/salevalues.h"

namespace
{

// The buttons a help name would otherwise bind to its control name: the
// window's own help topics are opened by its handlers.
void takeHelpButton(QWidget *window, const char *name)
{
    // Cuts every connection from the button to the window, so it must run before the constructor
    // connects the help handler; afterwards it would remove that one too.
    if (auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name)))
        button->disconnect(window);
}

// Sets a pad button's caption, broken over two lines at its middle blank
// when it does not fit across the button.
void setCaption(QPushButton *button, const QString &caption)
{
    QString text = caption;
    // The width is measured in the button's current font, so font and size must be settled before
    // a caption is set.
    if (button->fontMetrics().horizontalAdvance(caption) > button->width() - 8) {
        const qsizetype middle = caption.size() / 2;
        qsizetype at = -1;
        // Finds the blank nearest the middle; on a tie the first one wins. "Print Gift Receipt"
        // has 18 characters, so the middle is 9; the blanks at 5 and 10 lie 4 and 1 away, and the
        // break falls at 10, after "Gift". A caption without a blank stays on one line.
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption.at(i) == QLatin1Char(' ') &&
                (at < 0 || qAbs(i - middle) < qAbs(at - middle)))
                at = i;
        }
        if (at >= 0)
            text[at] = QLatin1Char('\n');
    }
    button->setText(text);
}

} // namespace

// --- the split payment ---

SPLITTENDERWIN::SPLITTENDERWIN(QWidget *owner, const QString &amount) : QDialog(owner)
{
    setObjectName(QStringLiteral("SPLITTENDERWIN"));
    setModal(true);
    controls::buildDialog(QStringLiteral("SPLITTENDERWIN"), this, this);
    takeHelpButton(this, "HB_SPLITDIALOG");
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_SPLITDIALOG")))
        connect(help, &QPushButton::clicked, this, [this] { HB_SPLITDIALOG(); });
    ODCTOTALS2TENDERED = controls::namedControl<QLineEdit>(this, "TOTALS2TENDERED");
    // A drop-down list (the resource makes it one that takes no typing) of the
    // account tender names: the account, quote and layaway names can never be
    // the second method.
    ODCTOTALSMOP2COMBOBOX = controls::namedControl<QComboBox>(this, "TOTALSMOP2COMBOBOX");
    ODCTOTALSMOP2COMBOBOX->addItems(AccountTenderNames);
    // Leaves OK as the only auto-default button, so that Enter in the amount field does not land
    // on Cancel or the method button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(b->objectName() == QLatin1String("OKBUTTON"));
    POSTINIT(amount);
}

QString SPLITTENDERWIN::TOTALS2TENDERED() const
{
    return ODCTOTALS2TENDERED->text();
}
void SPLITTENDERWIN::TOTALS2TENDERED(const QString &value)
{
    ODCTOTALS2TENDERED->setText(value);
}
QString SPLITTENDERWIN::TOTALSMOP2COMBOBOX() const
{
    return ODCTOTALSMOP2COMBOBOX->currentText();
}
void SPLITTENDERWIN::TOTALSMOP2COMBOBOX(const QString &value)
{
    // The list's entry of that name (the built-in names carry blanks); a
    // name the list does not hold changes nothing.
    const QString wanted = trimBlanks(value);
    for (int i = 0; i < ODCTOTALSMOP2COMBOBOX->count(); ++i) {
        if (trimBlanks(ODCTOTALSMOP2COMBOBOX->itemText(i)).compare(wanted, Qt::CaseInsensitive) ==
            0) {
            ODCTOTALSMOP2COMBOBOX->setCurrentIndex(i);
            return;
        }
    }
}

void SPLITTENDERWIN::POSTINIT(const QString &amount)
{
    // Needs the list filled already, since the writer can only select an entry that exists.
    TOTALSMOP2COMBOBOX(QStringLiteral("Cash"));
    TOTALS2TENDERED(amount.isEmpty() ? QStringLiteral("0.00") : amount);
    ODCTOTALS2TENDERED->setFocus();
}

// SPLITBUTTON copies both values into the payment window's second amount and method and then
// recalculates.
void SPLITTENDERWIN::OKBUTTON()
{
    DialogAmount = VAL(TOTALS2TENDERED());
    DialogText = trimBlanks(TOTALSMOP2COMBOBOX());
    accept();
}

// Leaves DialogAmount and DialogText alone. SPLITBUTTON sets them to 0 and empty before opening,
// so a cancel hands back a zero amount and no method.
void SPLITTENDERWIN::CANCELBUTTON()
{
    reject();
}

void SPLITTENDERWIN::PAIDBYBUTTON()
{
    SPLITMOPSELECTDN();
}

void SPLITTENDERWIN::SPLITMOPSELECTDN()
{
    const int count = int(AccountTenderNames.size());
    if (count > 0) {
        // The index counts from 1 and wraps; any value out of range also restarts at 1. With three
        // names, 0 gives 1, 1 gives 2, 2 gives 3 and 3 gives 1. The step starts from this shared
        // index, not from the entry the list shows.
        SplitTenderIndex =
            SplitTenderIndex >= 1 && SplitTenderIndex < count ? SplitTenderIndex + 1 : 1;
        TOTALSMOP2COMBOBOX(AccountTenderNames.at(SplitTenderIndex - 1));
    }
    ODCTOTALS2TENDERED->setFocus();
}

void SPLITTENDERWIN::HB_SPLITDIALOG()
{
    TVHELP(this, QStringLiteral("POS Split Payment"));
}

// --- the more-options pad ---

MORESALETOTALS::MORESALETOTALS(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MORESALETOTALS"));
    setModal(true);
    controls::buildDialog(QStringLiteral("MORESALETOTALS"), this, this);
    takeHelpButton(this, "HB_MOREBUTTON");
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_MOREBUTTON")))
        connect(help, &QPushButton::clicked, this, [this] { HB_MOREBUTTON(); });
    // Bold goes on before POSTINIT, because setCaption measures the captions in this font to
    // decide on a line break.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        QFont font = b->font();
        font.setBold(true);
        b->setFont(font);
        b->setAutoDefault(false);
    }
    OCCPREVIEWBUTTON = controls::namedControl<QPushButton>(this, "PREVIEWBUTTON");
    OCCOUTPUTBUTTON = controls::namedControl<QPushButton>(this, "OUTPUTBUTTON");
    OCCGIFTRECEIPTBUTTON = controls::namedControl<QPushButton>(this, "GIFTRECEIPTBUTTON");
    POSTINIT();
}

void MORESALETOTALS::POSTINIT()
{
    if (PrinterOutputMode == 4)
        OCCPREVIEWBUTTON->setEnabled(false);
    // In mode 1, the full-page invoice, the caption names what a press changes to, not what is
    // set; the last branch does the same for mode 2. Mode 4 shows its own state.
    if (PrinterOutputMode == 1)
        setCaption(OCCOUTPUTBUTTON, QStringLiteral("Print Receipts"));
    else if (PrinterOutputMode == 4)
        setCaption(OCCOUTPUTBUTTON, QStringLiteral("Printer Off"));
    else
        setCaption(OCCOUTPUTBUTTON, QStringLiteral("Print Invoices"));
    setCaption(OCCGIFTRECEIPTBUTTON, GiftReceiptWanted ? QStringLiteral("Print Gift Receipt")
                                                       : QStringLiteral("No Gift Receipt"));
    // An empty word tells TOTALSMOREBUTTON that no command was chosen, so a word left from earlier
    // must not survive here.
    DialogText.clear();
    DialogNumber = 0;
}

// TOTALSMOREBUTTON compares the word exactly and runs the command only after the pad has closed,
// so a word changed here must be changed there as well.
void MORESALETOTALS::command(const QString &word)
{
    DialogText = word;
    accept();
}

void MORESALETOTALS::SAVESALE()
{
    command(QStringLiteral("Save"));
}
void MORESALETOTALS::PREVIEWBUTTON()
{
    command(QStringLiteral("Preview"));
}
void MORESALETOTALS::RECALCBUTTON()
{
    command(QStringLiteral("Recalc"));
}
void MORESALETOTALS::EMAILBUTTON()
{
    command(QStringLiteral("Email"));
}
void MORESALETOTALS::CLOSEBUTTON()
{
    reject();
}

// Modes 4 and 1 go to 2, any other goes to 1; no press leads back to 4. The printer port moves
// along: leaving mode 1 reads the receipt port from the settings, or keeps the current one when no
// settings are loaded, and entering mode 1 takes the invoice port.
void MORESALETOTALS::OUTPUTBUTTON()
{
    if (PrinterOutputMode == 4) {
        PrinterOutputMode = 2;
        setCaption(OCCOUTPUTBUTTON, QStringLiteral("Print Invoices"));
    } else if (PrinterOutputMode == 1) {
        if (SettingsIni)
            ReceiptPrinterPort =
                SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("POSPrinterPort"));
        PrinterOutputMode = 2;
        setCaption(OCCOUTPUTBUTTON, QStringLiteral("Print Invoices"));
    } else {
        ReceiptPrinterPort = InvoicePrinterPort;
        PrinterOutputMode = 1;
        setCaption(OCCOUTPUTBUTTON, QStringLiteral("Print Receipts"));
    }
}

void MORESALETOTALS::GIFTRECEIPTBUTTON()
{
    GiftReceiptWanted = !GiftReceiptWanted;
    setCaption(OCCGIFTRECEIPTBUTTON, GiftReceiptWanted ? QStringLiteral("Print Gift Receipt")
                                                       : QStringLiteral("No Gift Receipt"));
}

void MORESALETOTALS::HB_MOREBUTTON()
{
    TVHELP(this, QStringLiteral("POS Sale Totals Advanced Options"));
}

// --- the e-mail address prompt ---

EMAILADDR::EMAILADDR(QWidget *owner, const QString &address) : QDialog(owner)
{
    setObjectName(QStringLiteral("EMAILADDR"));
    setModal(true);
    controls::buildDialog(QStringLiteral("EMAILADDR"), this, this);
    ODCSLEEMAILADDR = controls::namedControl<QLineEdit>(this, "SLEEMAILADDR");
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(b->objectName() == QLatin1String("OKBUTTON"));
    POSTINIT(address);
}

void EMAILADDR::POSTINIT(const QString &address)
{
    if (!address.isEmpty())
        ODCSLEEMAILADDR->setText(trimBlanks(address));
    ODCSLEEMAILADDR->setFocus();
}

void EMAILADDR::OKBUTTON()
{
    const QString address = trimBlanks(ODCSLEEMAILADDR->text());
    if (address.contains(QLatin1Char('@')) && address.contains(QLatin1Char('.'))) {
        DialogText = address;
        accept();
        return;
    }
    MSG_STOP(address + QStringLiteral("\r\r") + QStringLiteral("THAT EMAIL ADDRESS IS INVALID."),
             QStringLiteral("SORRY"));
    ODCSLEEMAILADDR->setFocus();
}

void EMAILADDR::CANCELBUTTON()
{
    // Emptied so that no earlier text can be taken for an address after a cancel.
    DialogText.clear();
    reject();
}
