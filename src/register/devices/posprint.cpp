// The sale's printed documents on the register: the print-out of a finished
// sale (POSPRINT, which the payment path runs before the sale is saved), its
// body for the receipt printers, the slip printer's job, the gift receipt and
// the packing slip, the full-page invoice with its e-mail, the cash drawer,
// the shipping label and the client record print. The text itself is built
// from values in tables/receiptbody.h; this file collects the values from
// the register.
#include "register/sale/pos.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <cmath>

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/serialport.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "reports/labels.h"
#include "reports/posinvoice.h"
#include "tables/codes.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/receiptbody.h"
#include "tables/salevalues.h"
#include "xbase/codepage.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// A null table gives an empty text, so client fields can be read with no client record open;
// POSPRINT and PACKINGSLIPBODY pass OCLIENT without testing it first.
QString fieldText(const DBSERVER *table, const char *field)
{
    return table ? table->FieldGet(QString::fromLatin1(field)).toString() : QString();
}

// Each word with its first letter capital and the rest small.
QString wordsCapitalised(const QString &text)
{
    // Everything is lowered first, and a capital is given only at the start or after a space:
    // "MARY O'NEIL" becomes "Mary O'neil", and "3RD AVENUE" becomes "3rd Avenue", since the digit
    // already ends the word's start.
    QString result = text.toLower();
    bool start = true;
    for (QChar &c : result) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return result;
}

// Looks at both tenders, so a sale split between a card and cash still counts as cash when the
// drawer is set to open for cash only.
bool cashInTender()
{
    return (SaleTender + SplitTender).toUpper().contains(QLatin1String("CASH"));
}

} // namespace

DocumentTotals POS::documentTotals() const
{
    DocumentTotals t;
    t.rows = LINEITEMS();
    t.taxIncludedPrices = TaxIncludedPrices;
    t.quebec = QuebecFlag;
    t.subtotal = SaleSubtotal;
    t.cashDiscount = NCASHDISCOUNT;
    t.discountPercent = NAMT_DISCOUNT;
    t.chargeRate = NCHARGE2;
    t.chargeOn = SaleChargeOn;
    t.charge = NAMTCHRG2;
    t.chargeName = Charge2Name;
    t.tax1On = SaleTax1On;
    t.tax2On = SaleTax2On;
    t.tax1 = NCALCTAX1;
    t.tax2 = NCALCTAX2;
    t.tax1Name = SaleTax1Name;
    t.tax2Name = SaleTax2Name;
    t.tender = SaleTender;
    t.secondTender = SplitTender;
    t.secondAmount = SplitAmount;
    t.amountDue = SaleTotal;
    t.amountDueRounded = SaleRounded;
    t.minimumCoin = MinimumCoin;
    t.amountTendered = TotalTendered;
    t.foreignCurrency = ForeignCurrency;
    t.foreignAmount = SaleCurrencyAmount;
    t.foreignChangeText = ForeignCurrency.isEmpty() ? QString() : trimLeadingBlanks(SaleChangeText);
    t.changeInForeign = ChangeInForeign;
    // The points line needs a client on the sale with a last name.
    const bool clientShown = trimBlanks(MLECLIENT()).size() > 9;
    if (clientShown && OCLIENT && !trimBlanks(fieldText(OCLIENT, "LNAME")).isEmpty() && LDP_ON &&
        LDP_PRINT) {
        // With LDP_USENOW the threshold is taken off the stored balance; otherwise this sale's
        // points are added, on the subtotal after cash discount. A balance of 120, a subtotal of
        // 50, a discount of 5 and a factor of 2 give 120 + 45 * 2 = 210.
        const double balance = OCLIENT->FieldGet(QStringLiteral("POINTS")).toDouble();
        const double points = LDP_USENOW ? balance - double(NDP_THRESHOLD)
                                         : balance + (SaleSubtotal - NCASHDISCOUNT) * NDP_FACTOR;
        t.showPoints = true;
        t.points = std::min(points, 9999999.99);
    }
    return t;
}

// Builds SINVBODY for an ordinary receipt or invoice. False means the cashier declined at the
// credit limit question; SINVBODY is then left as it was and POSPRINT stops.
bool POS::INVOICEBODY(const QString &billTo)
{
    ClientOnSale = trimBlanks(MLECLIENT()).size() > 9;
    if (ClientOnSale && OCLIENT && SaleTender.toUpper().contains(QLatin1String("ON ACCOUNT"))) {
        const double limit = OCLIENT->FieldGet(QStringLiteral("CREDIT")).toDouble();
        if (limit > 0 && OINVOICE) {
            // Only the part of the sale not covered by the second tender goes on the account. With
            // a limit of 500, 450 from GETCREDIT, a total of 100 and a split of 20, headroom is
            // 500 - (450 + 80) = -30, and the question names 30.00. A limit of zero or less skips
            // the check.
            const double headroom =
                limit - (GETCREDIT(*OINVOICE, trimBlanks(fieldText(OCLIENT, "ACCTNO"))) +
                         (SaleTotal - SplitAmount));
            if (headroom < 0 &&
                !MSG_YN(QStringLiteral("Sorry - this transaction puts the client ") +
                            QString::number(std::fabs(headroom), 'f', 2) +
                            QStringLiteral(" over their credit limit. Do you want to proceed "
                                           "(Y/N)?"),
                        QStringLiteral("CREDIT LIMIT EXCEEDED")))
                return false;
        }
    }
    QString phone;
    // The first number that is not blank wins, in the order work, home, fax. EXT is added after
    // two blanks whichever of them was found; with none found phone stays empty and EXT is left
    // out.
    if (OCLIENT) {
        for (const char *field : {"WORKPHONE", "HOMEPHONE", "FAX"}) {
            phone = trimBlanks(fieldText(OCLIENT, field));
            if (!phone.isEmpty())
                break;
        }
        if (!phone.isEmpty())
            phone += QStringLiteral("  ") + trimBlanks(fieldText(OCLIENT, "EXT"));
    }
    ReceiptBody b;
    // Columns per line by printer mode: 40 in mode 2, 20 in mode 3 and 84 otherwise, which
    // includes the full-page invoice of mode 1.
    b.width = PrinterOutputMode == 2 ? 40 : PrinterOutputMode == 3 ? 20 : 84;
    b.date = FORMDATE(DPLDATE, true).toUpper();
    b.time = service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm"));
    b.location = activeInventoryLocation();
    b.saleNumber = trimBlanks(OCCINVNOBUTTON->text());
    b.staff = trimBlanks(OCCSTAFFBUTTON->text());
    b.printClient = LCL_ON_TAPE;
    b.billTo = billTo;
    b.phone = phone;
    b.shipWeights = ShipWeights;
    b.totals = documentTotals();
    SINVBODY = receiptBodyText(b);
    return true;
}

SaleDocument POS::saleDocument() const
{
    SaleDocument d;
    d.mode = PrinterOutputMode;
    d.date = FORMDATE(DPLDATE, true).toUpper();
    d.time = service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm"));
    d.location = activeInventoryLocation();
    d.saleNumber = trimBlanks(OCCINVNOBUTTON->text());
    d.staff = trimBlanks(OCCSTAFFBUTTON->text());
    const QString rows = LINEITEMS();
    // Splitting an empty text would give a list of one empty row, so a sale without items gets an
    // empty list instead.
    d.rows = rows.isEmpty() ? QStringList() : rows.split(kCrLf);
    return d;
}

bool POS::GIFTRECEIPTBODY()
{
    if (PrinterOutputMode == 3) {
        MSG_STOP(QStringLiteral("Cannot print a gift receipt on a 20 column printer."),
                 QStringLiteral("SORRY"));
        return false;
    }
    SINVBODY = giftReceiptBodyText(saleDocument());
    return true;
}

bool POS::PACKINGSLIPBODY(const QString &billTo)
{
    if (PrinterOutputMode == 3) {
        MSG_STOP(QStringLiteral("Cannot print a packing slip on a 20 column printer."),
                 QStringLiteral("SORRY"));
        return false;
    }
    SaleDocument d = saleDocument();
    ClientOnSale = trimBlanks(MLECLIENT()).size() > 9;
    d.clientOnSale = ClientOnSale;
    // The values print as stored; a field of blanks counts as empty.
    const auto stored = [this](const char *field) {
        const QString value = fieldText(OCLIENT, field);
        return trimBlanks(value).isEmpty() ? QString() : value;
    };
    // CUSTNO is read whether or not a client is named on the sale, while the phone needs
    // ClientOnSale; the home number stands in only for a blank work number.
    d.customerNumber = stored("CUSTNO");
    if (ClientOnSale) {
        d.phone = stored("WORKPHONE");
        if (d.phone.isEmpty())
            d.phone = stored("HOMEPHONE");
    }
    d.shipTo = SaleShipTo;
    d.billTo = billTo;
    SINVBODY = packingSlipBodyText(d);
    return true;
}

// Sends one finished slip to the receipt printer, as many times as SaleCopies asks. The result is
// true only when every copy was taken; a missing port or a nearly empty text returns false before
// anything is sent.
bool POS::SLIPPRNT(const QString &text)
{
    if (ReceiptPrinterPort.isEmpty()) {
        MSG_STOP(QStringLiteral("Sorry - no port or driver has been identified for the slip "
                                "printer. Please go to the Setup screen and select one."),
                 QStringLiteral("INVALID PRINTER"));
        return false;
    }
    if (trimTrailingBlanks(text).size() <= 10)
        return false;
    if (DrawerPopOn && SCASHDRAWER.isEmpty())
        MSG_STOP(QStringLiteral("The cash drawer has been set up to open but no trigger command "
                                "was supplied."),
                 QStringLiteral("MISSING SETUP INFO"));
    STATBAR(QStringLiteral("Printing receipt..."));
    const QString job = slipJobText(SP_SLIP, text, LPE, CutterCodes);
    // A copy count outside 1 to 10 falls back to one: 3 prints three copies, while 0 and 11 print
    // one each.
    const int copies = SaleCopies < 1 || SaleCopies > 10 ? 1 : SaleCopies;
    bool printed = true;
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1)
            service<Clock>().wait(3);
        // Every copy is sent, whatever became of the one before.
        printed = TEXTPRINT(ReceiptPrinterPort, job) && printed;
    }
    // A receipt the printer did not take would otherwise count as printed
    // (the sale is saved as printed): the cashier is told, once a sale.
    if (!printed)
        tellPrintFailure(QStringLiteral("The receipt could not be printed on ") +
                         ReceiptPrinterPort +
                         QStringLiteral(". Check that the printer is on and that its port is set "
                                        "up in this station's settings."));
    return printed;
}

// Shows at most one message until printFailureTold_ is reset, which POSPRINT does when it starts
// on a receipt or invoice.
void POS::tellPrintFailure(const QString &text)
{
    if (printFailureTold_)
        return;
    printFailureTold_ = true;
    MSG_STOP(text, QStringLiteral("PRINTER ERROR"));
}

// Sends the drawer trigger by itself, over a serial port or as a printer job. Missing settings
// bring a message, while a serial port that does not open gives only the false result, so a caller
// tells the cases apart by testing the two settings.
bool POS::POPCASH()
{
    if (SCASHDRAWER.isEmpty()) {
        MSG(QStringLiteral("No cash drawer trigger command has been entered in the setup window."),
            QStringLiteral("MISSING INFO"));
        return false;
    }
    if (CashDrawerPort.isEmpty()) {
        MSG(QStringLiteral("No cash drawer connection port has been entered in the setup "
                           "window."),
            QStringLiteral("MISSING INFO"));
        return false;
    }
    // Only the port name in capitals is a serial port; "com1" names a printer.
    for (int n = 1; n <= 5; ++n) {
        if (!CashDrawerPort.contains(QStringLiteral("COM") + QString::number(n)))
            continue;
        SERIAL line;
        // A drawer whose port does not open is passed over here; the
        // caller learns it from the result.
        if (!line.OPEN(CashDrawerPort))
            return false;
        line.BAUD(9600);
        line.BYTESIZE(8);
        line.PARITY(0);
        line.STOPBITS(1);
        const int written = line.WRITE(SCASHDRAWER);
        line.CLOSE();
        return written > 0;
    }
    return TEXTPRINT(CashDrawerPort, SCASHDRAWER);
}

void POS::GIFTRECEIPT()
{
    if (!LINEITEMS().isEmpty())
        POSPRINT(QStringLiteral("GIFT RECEIPT"));
}

void POS::PACKINGSLIP()
{
    if (!LINEITEMS().isEmpty())
        POSPRINT(QStringLiteral("PACKING SLIP"));
}

// Keeps one text file per sale number; Truncate means that a second print of the same sale
// replaces the first copy.
void POS::writeReprintCopy(const QString &number, const QString &text)
{
    const QString folder = QDir(ProgramFolder).filePath(QStringLiteral("Reprint"));
    // Start-up makes the folder; one removed since would lose every copy.
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(number + QStringLiteral(".txt")));
    // A copy that cannot be written is not reported: the receipt is out.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::fromStdString(xbase::utf8ToCp1252(CLEANSTR3(text).toStdString())));
}

// Common route of the receipt, the invoice, the gift receipt and the packing slip. The last two
// take the envelope branch, "SAVE ONLY" builds the receipt text without sending it, and any other
// kind is the receipt or invoice itself. The text is left in SINVBODY, and an early return also
// skips a waiting gift receipt.
void POS::POSPRINT(const QString &kind)
{
    const bool saveOnly = kind == QLatin1String("SAVE ONLY");
    const bool envelope =
        kind == QLatin1String("PACKING SLIP") || kind == QLatin1String("GIFT RECEIPT");
    // A follow-up slip must not clear the flag, or one printer failure would be announced again
    // for the gift receipt of the same sale.
    if (!envelope)
        printFailureTold_ = false;
    const QString tender = trimBlanks(SaleTender).toUpper();
    ClientOnSale = trimBlanks(MLECLIENT()).size() > 9;
    if (trimBlanks(MLECLIENT()).size() < 10 && tender.contains(QLatin1String("ON ACCOUNT"))) {
        MSG_STOP(QStringLiteral("You cannot print an On Account sale without entering a client "
                                "name."),
                 QStringLiteral("SORRY"));
        return;
    }
    // Mode 1 is the full-page invoice, 2 the 40 column and 3 the 20 column receipt printer; other
    // modes print nothing here and go on to the gift receipt test.
    const int mode = PrinterOutputMode;
    if (mode >= 1 && mode <= 3) {
        STATBAR(QStringLiteral("Preparing..."));
        const QString date = dateToText(DPLDATE);
        const QString number = trimBlanks(OCCINVNOBUTTON->text());
        const QString custno = trimBlanks(fieldText(OCLIENT, "CUSTNO"));
        const QString name =
            wordsCapitalised(trimBlanks(fieldText(OCLIENT, "FNAME")) + QLatin1Char(' ') +
                             trimBlanks(fieldText(OCLIENT, "LNAME")));
        const QString staff = trimBlanks(OCCSTAFFBUTTON->text());
        const QString shipTo = trimBlanks(MLESHIPTO());
        // Ship-to text of ten characters or fewer counts as no address, and SaleShipTo is then
        // emptied so that an earlier one cannot print on this sale.
        SaleShipTo = shipTo.size() > 10 ? shipTo : QString();
        QString billTo;
        // GETBILLTO is asked only with a client on the sale, for the full page or for a 40 column
        // tape set to show the client; in mode 3 billTo stays empty.
        if (ClientOnSale && (mode == 1 || (mode == 2 && LCL_ON_TAPE)))
            billTo = GETBILLTO();

        if (envelope) {
            QString head = INSERTHEADER();
            if (!SPOS_RED.isEmpty())
                head = kCrLf + SPOS_RED + head + QChar(13);
            if (!SPOS_BLACK.isEmpty())
                head += kCrLf + SPOS_BLACK;
            if (kind == QLatin1String("PACKING SLIP")) {
                if (!PACKINGSLIPBODY(billTo))
                    return;
            } else {
                // The gift receipt is being made now, so the request is cleared; left set, the end
                // of this method would start a second one.
                GiftReceiptWanted = false;
                if (!GIFTRECEIPTBODY())
                    return;
            }
            if (mode == 1) {
                PRINTINVOICE(date, number, custno, staff, billTo, SINVBODY);
            } else {
                SINVBODY = head + SINVBODY;
                SLIPPRNT(SINVBODY);
            }
        } else {
            if (!INVOICEBODY(billTo))
                return;
            ReceiptBlocks blocks;
            blocks.mode = mode;
            blocks.tender = SaleTender;
            blocks.taxRegistration = TaxRegistrationNumber;
            blocks.signatureLine = LSIG_LINE;
            blocks.amountDue = SaleTotal;
            blocks.cardNumberText = SaleCardAccount;
            blocks.useXCharge = UseXCharge;
            blocks.clientName = name;
            // INVOICEBODY replaces SINVBODY, so these blocks and the tape footer can only be
            // appended after it, in the order in which they print.
            SINVBODY += receiptBlocksText(blocks);
            if (mode != 1)
                SINVBODY += receiptFooterText(mode == 2 ? 40 : 20, INSERTFOOTER());
            // The full page carries no drawer trigger, so POPCASH sends it separately. It stands
            // after the first conditions of the && chain so that the drawer is fired only when
            // they hold; the two setting tests behind it keep missing set-up from being told
            // twice.
            if (mode == 1 && !saveOnly) {
                // A drawer whose set-up is missing has said so; one whose
                // port did not take its trigger is told here (once a sale,
                // as a refused receipt is): the sale would otherwise go on
                // as though the drawer had opened.
                if (OutputChoice != 2 && DrawerPopOn && (!DrawerCashOnly || cashInTender()) &&
                    !POPCASH() && !SCASHDRAWER.isEmpty() && !CashDrawerPort.isEmpty())
                    tellPrintFailure(QStringLiteral("The cash drawer did not open: check the "
                                                    "drawer's port in this station's settings."));
                PRINTINVOICE(date, number, custno, staff, billTo, SINVBODY);
            } else {
                QString header = INSERTHEADER();
                // Called late in both branches: it wraps whatever header holds at that moment, a
                // drawer trigger included, and the preview text is composed before it, so the
                // colour codes do not show on the screen.
                const auto colourCodes = [&] {
                    if (!SPOS_RED.isEmpty())
                        header = kCrLf + SPOS_RED + header + QChar(13);
                    if (!SPOS_BLACK.isEmpty())
                        header += kCrLf + SPOS_BLACK;
                };
                if (OutputChoice == 1 || saveOnly) {
                    // On the tape path the trigger travels at the front of the receipt job, ahead
                    // of the header, so the drawer is opened without POPCASH. As part of the text
                    // it goes with each copy SLIPPRNT sends.
                    if (DrawerPopOn) {
                        if (SCASHDRAWER.isEmpty())
                            MSG_STOP(QStringLiteral("The cash drawer has been set up to open but "
                                                    "no trigger command was supplied."),
                                     QStringLiteral("MISSING SETUP INFO"));
                        else if (!DrawerCashOnly || cashInTender())
                            header = SCASHDRAWER + kCrLf + header;
                    }
                    colourCodes();
                    SINVBODY = header + SINVBODY;
                    if (!saveOnly)
                        SLIPPRNT(SINVBODY);
                } else {
                    STATBAR(QStringLiteral("Print preview..."));
                    const QString previewed = header + SINVBODY;
                    SLIPPREVIEW(previewed);
                    // OK in the preview has set OutputChoice to 1 by now. Without that nothing is
                    // sent, and the plain previewed text is what SINVBODY and the reprint copy
                    // keep.
                    if (OutputChoice == 1) {
                        colourCodes();
                        SINVBODY = header + SINVBODY;
                        SLIPPRNT(SINVBODY);
                    } else {
                        SINVBODY = previewed;
                    }
                }
                if (mode != 1)
                    writeReprintCopy(number, SINVBODY);
            }
            // Tested after the preview, so a slip printed from there counts as printed as well,
            // while a cancelled preview leaves LINVOICE_PRINTED alone.
            if (OutputChoice == 1)
                LINVOICE_PRINTED = true;
        }
    }
    if (GiftReceiptWanted) {
        // Cleared before the nested POSPRINT: in a mode outside 1 to 3 that run reaches this same
        // test, and with the flag still set the calls would never end.
        GiftReceiptWanted = false;
        GIFTRECEIPT();
    }
}

void POS::POSPRINTCLIENT()
{
    // A last name, a company or a first address line is enough to print; a record with none of the
    // three counts as empty.
    if (!OCLIENT || (trimBlanks(fieldText(OCLIENT, "LNAME")).isEmpty() &&
                     trimBlanks(fieldText(OCLIENT, "COMPANY")).isEmpty() &&
                     trimBlanks(fieldText(OCLIENT, "ADDR1")).isEmpty())) {
        MSG(QStringLiteral("This client record is empty. Please find the client you want or fill "
                           "in the info on the screen."),
            QStringLiteral("OOPS"));
    } else if (controls::windowAvailable(QStringLiteral("CLIENTPRINTREC"),
                                         QStringLiteral("Client record print"))) {
        controls::openWindow(QStringLiteral("CLIENTPRINTREC"), this, TableWindowArgs{OCLIENT});
    }
    ODCPLUNUM->setFocus();
}

void POS::PRINTINVOICE(const QString &date, const QString &number, const QString &customerNumber,
                       const QString &staff, const QString &billTo, const QString &body)
{
    const POSINVOICE invoice(this, OCLIENT, date, number, customerNumber, staff, billTo, body);
    if (EmailAfterPrint) {
        // The request holds for one invoice: it is cleared before the PDF is looked at, so a
        // failed PDF does not leave it standing for the next sale.
        EmailAfterPrint = false;
        // Without its PDF (the report writer has said why) nothing is mailed.
        if (!invoice.pdfFile().isEmpty())
            EMAILINVOICE(invoice.pdfFile());
    }
    ODCPLUNUM->setFocus();
}

void POS::POSENVELOPE()
{
    if (MLECLIENT().size() < 10 || !OCLIENT)
        MSG(QStringLiteral("Cannot print an envelope because there's no client on the screen. "
                           "Please find the client you want or add a new one."),
            QStringLiteral("OOPS"));
    else
        controls::openWindow(QStringLiteral("ONEENV"), this, TableWindowArgs{OCLIENT});
    ODCPLUNUM->setFocus();
}

void POS::SHIPLABEL(const QString &shipTo)
{
    if (SettingsIni) {
        BarcodePrinter =
            SettingsIni->GETSTRING(QStringLiteral("LABEL"), QStringLiteral("Barcode Printer"));
        BarcodePrinterPort =
            SettingsIni->GETSTRING(QStringLiteral("LABEL"), QStringLiteral("Barcode Printer Port"));
    }
    // A given address goes into the screen's box first and is then read back, so the label takes
    // what the box holds. A box of ten characters or fewer leaves SaleShipTo unchanged.
    if (!shipTo.isEmpty())
        MLESHIPTO(shipTo);
    const QString box = trimBlanks(MLESHIPTO());
    if (box.size() > 10)
        SaleShipTo = box;
    if (MLECLIENT().size() < 10 || !OCLIENT) {
        MSG(QStringLiteral("Cannot print a shipping label because there's no client on the "
                           "screen. Please find the client you want or add a new one."),
            QStringLiteral("OOPS"));
    } else {
        printShipLabel(this, *OCLIENT, SaleShipTo);
    }
    ODCPLUNUM->setFocus();
}
