#include "settings/hardwaretab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "settings/printerlists.h"
#include "tables/documents.h"
#include "tables/headerfooter.h"

namespace
{

const QString CRLF = QStringLiteral("\r\n");

// The label printer buttons and the printer each stands for, in the order
// the close writes them.
const std::pair<const char *, const char *> LabelPrinters[] = {{"RBZEBRA", "Zebra"},
                                                               {"RBWASP", "Wasp"},
                                                               {"RBLABELNONE", "None"},
                                                               {"RBADVANTAGE", "Advantage"}};
// The output buttons by "Printer Output" value 1 to 4.
const char *const OutputButtons[] = {"PRINTINVOICESBUTTON", "PRINTSLIP1BUTTON", "PRINTSLIP2BUTTON",
                                     "PRINTNILBUTTON"};
// Settings texts of the page: control, key of section POS.
const std::pair<const char *, const char *> Texts[] = {{"SLECOPIES", "Copies"},
                                                       {"P_SLIP", "POSPrinterINI"},
                                                       {"CUTTER", "Cutter"},
                                                       {"POS_RED", "RedPrint"},
                                                       {"POS_BLACK", "BlackPrint"}};

QString iniText(const QString &section, const QString &key)
{
    return SettingsIni ? SettingsIni->GETSTRING(section, key) : QString();
}
void writeIni(const QString &section, const QString &key, const QString &text)
{
    if (SettingsIni)
        SettingsIni->WRITESTRING(section, key, text);
}

// The bytes of a code list that holds more than blanks; nothing otherwise.
QString codes(const QLineEdit *box)
{
    const QString list = box->text().trimmed();
    return list.isEmpty() ? QString() : MAKEPSTRING(list);
}

// Keeps a multi-line box to its 1000 characters.
QString paragraphs(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\r"));
}

} // namespace

HARDWARETAB::HARDWARETAB(QWidget *owner) : SETUPPAGE(owner, QStringLiteral("HARDWARETAB"))
{
    setWindowTitle(QStringLiteral(" Printer Output "));
    helpButton("HB_HARDWARETAB", QStringLiteral("Setup Slip Printer"));
    for (const char *name : {"INVOICEPORT", "POSPORT", "LABELPORT"})
        list(name)->addItems(SELECTPORT());
    for (const char *name : {"P_SLIP", "CUTTER", "POS_RED", "POS_BLACK", "SLECOPIES"})
        moveWithKeys(edit(name));
    text("MLEHEADER")->setLineWrapMode(QPlainTextEdit::NoWrap);
    text("MLEFOOTER")->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Each box takes the 1000 bytes its file holds (a line end is CR LF).
    for (const char *name : {"MLEHEADER", "MLEFOOTER"})
        text(name)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (const auto &[name, value] : LabelPrinters) {
        QRadioButton *button = radio(name);
        button->setAutoExclusive(false);
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
    }
    for (const char *name : OutputButtons) {
        QRadioButton *button = radio(name);
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
    }
}

QComboBox *HARDWARETAB::list(const char *name) const
{
    return controls::namedControl<QComboBox>(const_cast<HARDWARETAB *>(this), name);
}
QLineEdit *HARDWARETAB::edit(const char *name) const
{
    return controls::namedControl<QLineEdit>(const_cast<HARDWARETAB *>(this), name);
}
QCheckBox *HARDWARETAB::check(const char *name) const
{
    return controls::namedControl<QCheckBox>(const_cast<HARDWARETAB *>(this), name);
}
QRadioButton *HARDWARETAB::radio(const char *name) const
{
    return controls::namedControl<QRadioButton>(const_cast<HARDWARETAB *>(this), name);
}
QPlainTextEdit *HARDWARETAB::text(const char *name) const
{
    return controls::namedControl<QPlainTextEdit>(const_cast<HARDWARETAB *>(this), name);
}

QStringList HARDWARETAB::SELECTPORT()
{
    APRINTERS = printerEntries(true);
    return APRINTERS;
}

void HARDWARETAB::POSTINIT()
{
    const QString pos = QStringLiteral("POS");
    const QString label = QStringLiteral("LABEL");
    // Read as a number, as the register reads it; anything but 1 to 4 is
    // the 40-column receipt.
    const double output = VAL(iniText(pos, QStringLiteral("Printer Output")));
    int chosen = 1;
    for (int value = 1; value <= 4; ++value)
        if (output == value)
            chosen = value - 1;
    radio(OutputButtons[chosen])->setChecked(true);
    for (const auto &[name, key] : Texts)
        edit(name)->setText(iniText(pos, QString::fromLatin1(key)));
    showStoredEntry(list("POSPORT"), iniText(pos, QStringLiteral("POSPrinterPort")));
    showStoredEntry(list("INVOICEPORT"), iniText(pos, QStringLiteral("POSInvoicePort")));
    showStoredEntry(list("LABELPORT"), iniText(label, QStringLiteral("Barcode Printer Port")));
    check("CC_COPY")->setChecked(iniText(pos, QStringLiteral("ExtraCopy")) ==
                                 QLatin1String("TRUE"));
    check("PE")->setChecked(iniText(pos, QStringLiteral("PE")) == QLatin1String("TRUE"));
    const QString printer = iniText(label, QStringLiteral("Barcode Printer"));
    for (const auto &[name, value] : LabelPrinters)
        radio(name)->setChecked(printer == QLatin1String(value));
    SHEADERFILE = DataFolder + QStringLiteral("HEADER.TXT");
    SFOOTERFILE = DataFolder + QStringLiteral("FOOTER.TXT");
    bool found = false;
    QString header = readHeaderFooterText(SHEADERFILE, &found);
    if (found)
        text("MLEHEADER")->setPlainText(header);
    const QString footer = readHeaderFooterText(SFOOTERFILE, &found);
    if (found)
        text("MLEFOOTER")->setPlainText(footer);
}

void HARDWARETAB::BUTTONCLICK(QWidget *control)
{
    for (const char *name : OutputButtons)
        if (control == radio(name))
            for (const char *other : OutputButtons)
                radio(other)->setChecked(other == name);
    for (const auto &[name, value] : LabelPrinters) {
        if (control != radio(name))
            continue;
        BarcodePrinter = QString::fromLatin1(value);
        for (const auto &[other, otherValue] : LabelPrinters)
            radio(other)->setChecked(other == name);
    }
}

void HARDWARETAB::SAVEBUTTON()
{
    SAVEHEADERFOOTER(text("MLEHEADER")->toPlainText(), text("MLEFOOTER")->toPlainText());
}

void HARDWARETAB::CLOSE()
{
    SETUPPAGE::CLOSE();
    const QString pos = QStringLiteral("POS");
    writeIni(pos, QStringLiteral("Copies"), edit("SLECOPIES")->text());
    writeIni(pos, QStringLiteral("POSPrinterINI"), edit("P_SLIP")->text());
    writeIni(pos, QStringLiteral("POSPrinterPort"), chosenEntry(list("POSPORT")));
    writeIni(pos, QStringLiteral("POSInvoicePort"), chosenEntry(list("INVOICEPORT")));
    writeIni(pos, QStringLiteral("Cutter"), edit("CUTTER")->text());
    writeIni(pos, QStringLiteral("RedPrint"), edit("POS_RED")->text());
    writeIni(pos, QStringLiteral("BlackPrint"), edit("POS_BLACK")->text());
    writeIni(pos, QStringLiteral("ExtraCopy"),
             check("CC_COPY")->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    writeIni(pos, QStringLiteral("PE"),
             check("PE")->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    int output = 4;
    for (int i = 0; i < 3; ++i)
        if (radio(OutputButtons[i])->isChecked()) {
            output = i + 1;
            break;
        }
    writeIni(pos, QStringLiteral("Printer Output"), QString::number(output));
    for (const auto &[name, value] : LabelPrinters)
        if (radio(name)->isChecked())
            writeIni(QStringLiteral("LABEL"), QStringLiteral("Barcode Printer"),
                     QString::fromLatin1(value));
    writeIni(QStringLiteral("LABEL"), QStringLiteral("Barcode Printer Port"),
             chosenEntry(list("LABELPORT")));
}

QString HARDWARETAB::receiptTestText() const
{
    const QString rule(PrinterOutputMode == 2 ? 39 : 19, u'=');
    const QString red = codes(edit("POS_RED"));
    const QString black = codes(edit("POS_BLACK"));
    QString out = codes(edit("P_SLIP")) + red;
    const QString header = INSERTHEADER();
    if (!header.isEmpty())
        out += CRLF + header;
    out += CRLF + CRLF + rule + CRLF + CRLF + black;
    for (int i = 0; i < 3; ++i)
        out += QStringLiteral("RECEIPT PRINTER TEST") + CRLF + CRLF;
    out += red + rule + CRLF + CRLF;
    const QString footer = INSERTFOOTER();
    if (!footer.isEmpty())
        out += CRLF + footer;
    out += black;
    const bool eject = check("PE")->isChecked();
    if (!edit("CUTTER")->text().trimmed().isEmpty())
        out += CRLF + codes(edit("CUTTER")) + (eject ? QStringLiteral("\f") : CRLF);
    else if (eject)
        out += QStringLiteral("\f");
    return out;
}

void HARDWARETAB::PRINTERTEST()
{
    QString printer = list("POSPORT")->currentText().trimmed();
    if (printer.contains(QLatin1String("USBPOS")))
        printer = QStringLiteral("USBPOS");
    const bool forty = radio("PRINTSLIP1BUTTON")->isChecked();
    if (!forty && !radio("PRINTSLIP2BUTTON")->isChecked()) {
        MSG_STOP(
            QStringLiteral("For this test you must set the printer output to 40 Col Receipt ot "
                           "20 Col Receipt."),
            QStringLiteral("SORRY"));
        return;
    }
    PrinterOutputMode = forty ? 2 : 3;
    if (printer.isEmpty()) {
        MSG_STOP(QStringLiteral("You must select a port from the Slip Printer Port pick list."),
                 QStringLiteral("SORRY"));
        return;
    }
    TEXTPRINT(printer, receiptTestText());
}

void HARDWARETAB::LABELTEST()
{
    if (BarcodePrinter == QLatin1String("None")) {
        MSG_STOP(QStringLiteral("Please Choose A Label Printer."), QStringLiteral("SORRY"));
        return;
    }
    BarcodePrinterPort = list("LABELPORT")->currentText().trimmed();
    const QString line = QStringLiteral("LABEL PRINTER TEST");
    QString out = line + CRLF + line + CRLF + line + CRLF;
    if (BarcodePrinter.toUpper().contains(QLatin1String("ZEBRA"))) {
        const QString quoted = QLatin1Char('"') + line + QLatin1Char('"');
        out = QStringLiteral("N") + CRLF + QStringLiteral("A10,1,0,3,1,1,N,") + quoted + CRLF +
              QStringLiteral("A10,31,0,3,1,1,N,") + quoted + CRLF +
              QStringLiteral("A10,61,0,3,1,1,N,") + quoted + CRLF + QStringLiteral("P1") + CRLF;
    }
    if (!TEXTPRINT(BarcodePrinterPort, out))
        MSG_STOP(QStringLiteral("Printer error writing to label printer."));
}

void HARDWARETAB::PRINTERHELP()
{
    MSG(paragraphs({
            QStringLiteral("To set up a POS printer please do the following:"),
            QStringLiteral("IN WINDOWS:"),
            QStringLiteral(" - Install the right print driver for your receipt printer or invoice "
                           "printer. Make sure it can print a test page from the print driver's "
                           "Printer Properties window."),
            QStringLiteral("ON THIS SETUP TAB:"),
            QStringLiteral(
                "- Select the invoice printer name on the pulldown list if you are going "
                "to be printing full page invoices. This should be a regular inkjet or "
                "laser printer."),
            QStringLiteral(
                "- Select the receipt printer name on the pulldown list if you are going "
                "to be printing receipts on paper tape."),
            QStringLiteral("- Select the default printer output (invoices or receipts)."),
            QStringLiteral(
                "- If your receipt printer has an automatic knife enter the Cutter Command "
                "(27,105 for Epson style or 27,100,48 for Star style or 27,100,2,27,105 "
                "for AST double-sided printers.)."),
            QStringLiteral("- Select the Page Eject checkbox if the receipt printer does not feed "
                           "enough paper. Another method is to add some blank lines at the end of "
                           "the Footer Text on the lower right. "),
            QStringLiteral("- Enter the Default Invoice Or Sales Slip Copies (usually 1) . "),
            QStringLiteral("- Enter the header and footer text that you wish to appear on your "
                           "receipts and invoices. When you are done be sure to press Save Text."),
        }),
        QStringLiteral("POS PRINTER HELP"));
}

void HARDWARETAB::LABELHELP()
{
    MSG(paragraphs({
            QStringLiteral("To set up a label printer please do the following:"),
            QStringLiteral("IN WINDOWS:"),
            QStringLiteral(" - Install the right print driver for your label printer. Make sure it "
                           "can print a test label from the print driver's Printer Properties "
                           "window."),
            QStringLiteral("ON THIS SETUP TAB:"),
            QStringLiteral(
                "- Select the radio button that matches the command language your label "
                "printer understands (Wasp Printer Language 2, Zebra Printer Language 2, "
                "or Cognitive Advantage label script."),
            QStringLiteral("- Select the label printer's name on the pulldown list."),
        }),
        QStringLiteral("LABEL PRINTER HELP"));
}
