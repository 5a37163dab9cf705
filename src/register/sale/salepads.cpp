// The credits pad, the receipt output pad, the gift-certificate dialog and
// the product-notes dialog, and the register's Printer Output command
// (POSOUTPUT). The Credits command and the lines of its credits are in
// poscredits.cpp.
#include "register/sale/salepads.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "register/sale/registerpad.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"

namespace
{

// The dialog's push buttons in bold; none takes Enter but the default one.
void boldButtons(QDialog *dialog, const char *defaultButton)
{
    // Auto-default is switched off on every button, since Qt otherwise lets an auto-default button
    // that has the focus take Enter. The named button becomes the default afterwards.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        button->setAutoDefault(false);
    }
    controls::namedControl<QPushButton>(dialog, defaultButton)->setDefault(true);
}

} // namespace

// --- the credits pad ---

POSCREDITMENU::POSCREDITMENU(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSCREDITMENU"));
    buildPad(this, QStringLiteral("POSCreditMenu"));
    routeHelp(this, "HB_POSCREDITMENU", &POSCREDITMENU::HB_POSCREDITMENU);
    giftCardButton_ = controls::namedControl<QPushButton>(this, "GCBALANCEBUTTON");
    // Runs after the lookup above, because POSTINIT uses giftCardButton_.
    POSTINIT();
}

void POSCREDITMENU::POSTINIT()
{
    placePad(this);
    // The balance inquiry needs one of the two card paths; with neither UseXCharge nor UseMps the
    // button stays grey, and GCBALANCEBUTTON tests that state again.
    giftCardButton_->setEnabled(UseXCharge || UseMps);
}

// The pad's answer is a word left in the global DialogText, which must be set before accept() ends
// the dialog. The words are compared as text by the reader, so their spelling is part of the
// interface.
void POSCREDITMENU::choose(const QString &word)
{
    DialogText = word;
    accept();
}

void POSCREDITMENU::HB_POSCREDITMENU()
{
    TVHELP(this, QStringLiteral("POS Customer Credits"));
}

void POSCREDITMENU::COUPON()
{
    choose(QStringLiteral("Credit / Coupon"));
}

void POSCREDITMENU::ITEMRETURN()
{
    choose(QStringLiteral("Item Return"));
}

void POSCREDITMENU::GIFTCERT()
{
    choose(QStringLiteral("Gift Cert"));
}

void POSCREDITMENU::BOTTLERET()
{
    choose(QStringLiteral("Bottle"));
}

void POSCREDITMENU::TRADEIN()
{
    choose(QStringLiteral("Trade In"));
}

void POSCREDITMENU::GCBALANCEBUTTON()
{
    // A click reaches a disabled button only through a direct call.
    if (giftCardButton_->isEnabled())
        choose(QStringLiteral("GCBALANCE"));
}

void POSCREDITMENU::EXITBUTTON()
{
    // Leaves DialogText untouched, so a caller that wants to recognise an exit has to clear it
    // before opening the pad.
    reject();
}

// --- the receipt output pad ---

POSPRINTEROUTPUT::POSPRINTEROUTPUT(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSPRINTEROUTPUT"));
    buildPad(this, QStringLiteral("POSPrinterOutput"));
    routeHelp(this, "HB_POSPRINTEROUTPUT", &POSPRINTEROUTPUT::HB_POSPRINTEROUTPUT);
    POSTINIT();
}

void POSPRINTEROUTPUT::POSTINIT()
{
    placePad(this);
}

// Hands the word to POS::POSOUTPUT, which compares it exactly and turns it into a
// PrinterOutputMode.
void POSPRINTEROUTPUT::choose(const QString &word)
{
    DialogText = word;
    accept();
}

void POSPRINTEROUTPUT::HB_POSPRINTEROUTPUT()
{
    TVHELP(this, QStringLiteral("POS Print Options"));
}

void POSPRINTEROUTPUT::INVOICEOUTPUT()
{
    choose(QStringLiteral("Invoices"));
}

void POSPRINTEROUTPUT::FORTYCOL()
{
    choose(QStringLiteral("40 Column"));
}

void POSPRINTEROUTPUT::TWENTYCOL()
{
    choose(QStringLiteral("20 Column"));
}

void POSPRINTEROUTPUT::NONE()
{
    choose(QStringLiteral("None"));
}

void POSPRINTEROUTPUT::HEADER()
{
    choose(QStringLiteral("Invoice Header"));
}

// Unlike the other buttons this one does its work here, while the pad is open: it lets the user
// pick a printer, stores the port and then closes the pad with reject().
void POSPRINTEROUTPUT::SELECTPRINTER()
{
    const QString section = QStringLiteral("POS");
    const QString key = QStringLiteral("POSPrinterPort");
    // DialogText carries the port both ways: it goes in as the stored port and comes back as the
    // choice. Without a settings file the stored port counts as empty.
    DialogText = SettingsIni ? SettingsIni->GETSTRING(section, key) : QString();
    // Kept apart because the printer dialog may overwrite DialogText, and the comparison below
    // needs the earlier value.
    const QString stored = DialogText;
    if (controls::windowAvailable(QStringLiteral("CHOOSEPRINTER"),
                                  QStringLiteral("Printer Select")))
        controls::openWindow(QStringLiteral("CHOOSEPRINTER"), nullptr);
    else
        DialogText.clear(); // as when the choice is cancelled
    // An empty text means no choice and an equal one no change; in both cases neither the file nor
    // the running setting is touched.
    if (!DialogText.isEmpty() && DialogText != stored) {
        if (SettingsIni)
            SettingsIni->WRITESTRING(section, key, DialogText);
        // Updates the value in memory as well, so the new port holds at once and also when there
        // is no settings file to write to.
        ReceiptPrinterPort = DialogText;
    }
    reject();
}

void POSPRINTEROUTPUT::EXITBUTTON()
{
    reject();
}

// Opens the output pad and carries out the word it leaves in DialogText.
void POS::POSOUTPUT()
{
    SLECHANGE(QString());
    // Cleared first because the pad's exit button does not write to DialogText; a word left from
    // an earlier dialog would otherwise be taken for a choice.
    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("POSPRINTEROUTPUT"),
                                  QStringLiteral("Printer Output"))) {
        // The register's buttons are off only while the pad is open, and both calls sit inside the
        // test so that they stay paired.
        BUTTONSOFF();
        controls::openWindow(QStringLiteral("POSPRINTEROUTPUT"), this);
        BUTTONSON();
    }
    // Copied because DialogText is shared by other dialogs and is cleared below while the word is
    // still being worked on.
    const QString word = DialogText;
    if (!word.isEmpty()) {
        LSAVENOPRINT = false;
        const QString title = QStringLiteral("PRINT OPTION");
        if (word == QLatin1String("Invoices")) {
            MSG_INFO(QStringLiteral("Full page invoice output is selected."), title);
            PrinterOutputMode = 1;
        } else if (word == QLatin1String("40 Column")) {
            MSG_INFO(QStringLiteral("40 column slip printer output is selected."), title);
            PrinterOutputMode = 2;
        } else if (word == QLatin1String("20 Column")) {
            MSG_INFO(QStringLiteral("20 column slip printer output is selected."), title);
            PrinterOutputMode = 3;
        } else if (word == QLatin1String("None")) {
            MSG_INFO(QStringLiteral("Printer output has been turned off."), title);
            LSAVENOPRINT = true;
            PrinterOutputMode = 4;
        } else if (word == QLatin1String("Invoice Header")) {
            // Emptied before the call so that INVOICEHEADER does not start with the pad's own word
            // in the shared text.
            DialogText.clear();
            INVOICEHEADER();
        }
    }
    DialogText.clear();
    // The register may have been closed in the meantime, and the focus returns to the item number
    // only if it is still open.
    if (!isClosed())
        ODCPLUNUM->setFocus();
}

// --- the gift certificate ---

GIFTCERTWIN::GIFTCERTWIN(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GIFTCERTWIN"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("GiftCertWin"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral(" GIFT CERTIFICATES"));
    // A title bar without a system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    GIFTCERTNUM = controls::namedControl<QLineEdit>(this, "GIFTCERTNUM");
    GIFTCERTVALUE = controls::namedControl<QLineEdit>(this, "GIFTCERTVALUE");
    okButton_ = controls::namedControl<QPushButton>(this, "OKBUTTON");
    // textEdited fires for the user's typing but not for setText, so the "0.00" that POSTINIT
    // writes does not enable OK.
    connect(GIFTCERTNUM, &QLineEdit::textEdited, this, &GIFTCERTWIN::EDITCHANGE);
    connect(GIFTCERTVALUE, &QLineEdit::textEdited, this, &GIFTCERTWIN::EDITCHANGE);
    routeHelp(this, "HB_GIFTCERT", &GIFTCERTWIN::HB_GIFTCERT);
    boldButtons(this, "OKBUTTON");
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    // Needs okButton_ and both fields, so it follows the lookups.
    POSTINIT();
    WINCENTER(this);
}

void GIFTCERTWIN::POSTINIT()
{
    // OK stays disabled until EDITCHANGE reports the first edit in either field.
    okButton_->setEnabled(false);
    GIFTCERTVALUE->setText(QStringLiteral("0.00"));
    GIFTCERTNUM->setFocus();
}

void GIFTCERTWIN::EDITCHANGE()
{
    okButton_->setEnabled(true);
}

void GIFTCERTWIN::OKBUTTON()
{
    // Guards against a direct call of the slot while the button is disabled.
    if (!okButton_->isEnabled())
        return;
    const double value = NUMERIC(GIFTCERTVALUE->text());
    // Rounds to whole cents and always writes two decimals: 12.346 becomes "12.35" and 5 becomes
    // "5.00".
    const QString price = QString::number(std::round(value * 100) / 100, 'f', 2);
    // The price text has ten places: a larger value is no certificate.
    if (value < 0.01 || price.size() > 10) {
        CANCELBUTTON();
        return;
    }
    QString serial = trimBlanks(GIFTCERTNUM->text());
    // A certificate without a number still gets a full description, "GIFT CERTIFICATE REDEEM".
    if (serial.isEmpty())
        serial = QStringLiteral("REDEEM");
    // The results travel in the shared line texts and must be in place before accept() closes the
    // dialog.
    LinePriceText = price;
    LineDescription = QStringLiteral("GIFT CERTIFICATE ") + serial;
    accept();
}

void GIFTCERTWIN::CANCELBUTTON()
{
    // A zero quantity with empty description and price leaves no certificate behind in the shared
    // line texts. OKBUTTON comes here too when it turns a value down.
    LineQtyText = QStringLiteral("0.00");
    LineDescription.clear();
    LinePriceText.clear();
    reject();
}

void GIFTCERTWIN::HB_GIFTCERT()
{
    TVHELP(this, QStringLiteral("POS Gift Certificate Tendered"));
}

// --- the product notes ---

POSPRODUCTNOTES::POSPRODUCTNOTES(QWidget *owner, INVENTORYSERVER *inventory)
    : QDialog(owner), inventory_(inventory)
{
    // The inventory table is the caller's; the dialog only keeps the pointer and works on the
    // record the table stands on. A null pointer is allowed and gives an empty field and no
    // saving.
    setObjectName(QStringLiteral("POSPRODUCTNOTES"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POSProductNotes"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral(" PRODUCT NOTES"));
    SLENOTES = controls::namedControl<QPlainTextEdit>(this, "SLENOTES");
    SLENOTES->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SLENOTES->setTabChangesFocus(true);
    routeHelp(this, "HB_NOTES", &POSPRODUCTNOTES::HB_NOTES);
    // Enter in the notes starts a new line; only Save is the default.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    controls::namedControl<QPushButton>(this, "NOTESOKBUTTON")->setDefault(true);
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    // Fills the field, so it has to follow the lookup of SLENOTES.
    POSTINIT();
    WINCENTER(this);
}

void POSPRODUCTNOTES::POSTINIT()
{
    // The memo keeps Windows line ends; the field shows plain ones.
    const QString notes =
        inventory_ ? inventory_->FieldGet(QStringLiteral("NOTES")).toString() : QString();
    if (!notes.isEmpty())
        SLENOTES->setPlainText(
            trimBlanks(notes).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Puts the cursor at the top, so that long notes open at their first line.
    SLENOTES->moveCursor(QTextCursor::Start);
    SLENOTES->setFocus();
}

void POSPRODUCTNOTES::NOTESOKBUTTON()
{
    // The tests run from left to right: the table must exist, the access level must be 3 or 4, and
    // only then is the record lock tried. If one fails, nothing is written and the dialog still
    // closes through accept().
    if (inventory_ && (AccessLevel == 3 || AccessLevel == 4) && RECLOCK(this, *inventory_, 10)) {
        QString text = trimBlanks(SLENOTES->toPlainText());
        // Reverses the conversion made in POSTINIT: the field holds plain line feeds, so "A" and
        // "B" on two lines are stored with a carriage return and line feed between them.
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        inventory_->FieldPut(QStringLiteral("NOTES"), text);
        // The change is committed while the record is still locked, so the lock covers the whole
        // write.
        inventory_->Commit();
        inventory_->Unlock();
    }
    accept();
}

void POSPRODUCTNOTES::NOTESCANCELBUTTON()
{
    reject();
}

void POSPRODUCTNOTES::HB_NOTES()
{
    TVHELP(this, QStringLiteral("Inventory Notes"));
}

// Registers this module's four dialogs; registerRegisterWindows calls it. POSOUTPUT opens its pad
// through the name given here and does nothing with the pad if that name is unavailable.
void registerSalePads()
{
    controls::registerWindow(QStringLiteral("POSCREDITMENU"),
                             [](QWidget *owner) -> QWidget * { return new POSCREDITMENU(owner); });
    controls::registerWindow(QStringLiteral("POSPRINTEROUTPUT"), [](QWidget *owner) -> QWidget * {
        return new POSPRINTEROUTPUT(owner);
    });
    controls::registerWindow(QStringLiteral("GIFTCERTWIN"),
                             [](QWidget *owner) -> QWidget * { return new GIFTCERTWIN(owner); });
    // The notes need an inventory table, so they are opened with RegisterItemArgs; the other three
    // take only an owner.
    controls::registerWindowWith<RegisterItemArgs>(
        QStringLiteral("POSPRODUCTNOTES"),
        [](QWidget *owner, const RegisterItemArgs &args) -> QWidget * {
            return new POSPRODUCTNOTES(owner, args.inventory);
        });
}
