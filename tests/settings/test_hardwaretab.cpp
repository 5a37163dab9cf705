// The Printer page: its settings and lists, the header and footer texts, the
// receipt and label printer tests; and the printer chooser the register's
// Printer Select opens.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/rawprint.h"
#include "common/registervalues.h"
#include "register/sale/salepads.h"
#include "settings/chooseprinter.h"
#include "settings/hardwaretab.h"
#include "settings_station.h"
#include "support/pseudo_terminal.h"
#include "support/recorded_raw_jobs.h"

namespace
{

// Fixture for the printer tests. Jobs sent through RawPrinter land in the recorder as pairs of
// printer name and text, so a test can compare a whole job exactly.
class PrinterPage : public SettingsStation
{
  protected:
    // Gives null when the window did not open or holds no page of that name and type, so callers
    // check the result before using it.
    HARDWARETAB *openPage()
    {
        if (!open())
            return nullptr;
        return qobject_cast<HARDWARETAB *>(window_->findChild<QWidget *>("HARDWARETAB"));
    }
    // The page is a child of the window and goes with it, so a page pointer from openPage() must
    // not be used after this call; what was saved is then read through ini().
    void closeWindow()
    {
        window_->close();
        delete window_;
    }
    QString ini(const char *section, const char *key)
    {
        return station.settings().GETSTRING(section, key);
    }
    void setIni(const char *section, const char *key, const QString &value)
    {
        station.settings().WRITESTRING(section, key, value);
    }
    // A missing or unreadable file gives the same empty array as an empty file. Where an empty
    // file is expected, its existence has to be checked separately.
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The ASSERT needs a void function and leaves only this helper, not the calling test. The
    // bytes are flushed and the file closed when the QFile goes out of scope.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    RecordedRawJobs jobs;
    // Declared after jobs because it refers to it: members are destroyed in reverse order, so the
    // replacement ends before the recorder is gone.
    ScopedService<RawPrinter> useJobs{jobs};
};

const QString CRLF = "\r\n";
// n equal signs, a line end and an empty line: rule(39) is 39 + 4 = 43 characters. The 40 column
// receipt uses 39 signs and the 20 column one 19, one less than the paper's width.
QString rule(int n)
{
    return QString(n, u'=') + CRLF + CRLF;
}
// The text is exactly 20 characters, so it fills a line of the narrow receipt without wrapping. An
// empty line follows each of the three.
QString testLines()
{
    return QString("RECEIPT PRINTER TEST\r\n\r\n").repeated(3);
}

} // namespace

TEST_F(PrinterPage, OutputListsAndLabelPrinterAreReadAndWritten)
{
    // A leading number is enough and its fraction is dropped: "1 x" is written back as 1, "2.5" as
    // 2. 0, 5, text without a number and a missing entry all end as 2.
    struct Case {
        const char *output; // stored "Printer Output", or none
        const char *written;
    };
    // The value is read as a number, as the register reads it.
    const Case cases[] = {{"0", "2"},   {"5", "2"},   {nullptr, "2"}, {"3", "3"},   {"1", "1"},
                          {"3.0", "3"}, {" 4 ", "4"}, {"1 x", "1"},   {"2.5", "2"}, {"abc", "2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output ? c.output : "none");
        if (c.output)
            setIni("POS", "Printer Output", c.output);
        else
            station.settings().DELETEENTRY("POS", "Printer Output");
        // A printer removed since, and a device name in small letters.
        setIni("POS", "POSPrinterPort", "Old Laser");
        setIni("POS", "POSInvoicePort", "lpt2:");
        setIni("LABEL", "Barcode Printer Port", "Kitchen");
        HARDWARETAB *page = openPage();
        ASSERT_NE(page, nullptr);
        // A stored name that is not among the printers must still be shown, letter for letter.
        // Opening and closing the page then leaves the three port entries as they were.
        EXPECT_EQ(page->list("POSPORT")->currentText(), "Old Laser");
        EXPECT_EQ(page->list("INVOICEPORT")->currentText(), "lpt2:");
        EXPECT_EQ(page->list("LABELPORT")->currentText(), "Kitchen");
        closeWindow();
        EXPECT_EQ(ini("POS", "Printer Output"), c.written);
        EXPECT_EQ(ini("POS", "POSPrinterPort"), "Old Laser");
        EXPECT_EQ(ini("POS", "POSInvoicePort"), "lpt2:");
        EXPECT_EQ(ini("LABEL", "Barcode Printer Port"), "Kitchen");
    }

    // A label printer button sets BarcodePrinter at the click.
    setIni("LABEL", "Barcode Printer", "Zebra");
    HARDWARETAB *page = openPage();
    EXPECT_TRUE(page->radio("RBZEBRA")->isChecked());
    QTest::mouseClick(page->radio("RBWASP"), Qt::LeftButton);
    EXPECT_EQ(BarcodePrinter, "Wasp");
    EXPECT_FALSE(page->radio("RBZEBRA")->isChecked());
    // These two are changed in the controls and looked for in the ini file only after the window
    // has closed. The check box is stored as the word FALSE.
    page->check("PE")->setChecked(false);
    page->edit("CUTTER")->setText("27,105");
    closeWindow();
    EXPECT_EQ(ini("LABEL", "Barcode Printer"), "Wasp");
    EXPECT_EQ(ini("POS", "PE"), "FALSE");
    EXPECT_EQ(ini("POS", "Cutter"), "27,105");
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(PrinterPage, WithoutPrintersEachListOffersNone)
{
    printers.names.clear();
    HARDWARETAB *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(messages.count(), 8u); // once for each list of the window's pages
    EXPECT_EQ(messages.last().title, "ERROR");
    QStringList entries;
    for (int i = 0; i < page->list("LABELPORT")->count(); ++i)
        entries << page->list("LABELPORT")->itemText(i);
    // The list still has an entry to choose, "None", and an empty one after it.
    EXPECT_EQ(entries, (QStringList{"None", ""}));
    // Entry 0 is "None", and that word itself is stored as the port, not an empty value.
    page->list("LABELPORT")->setCurrentIndex(0);
    messages.clear();
    closeWindow();
    EXPECT_EQ(ini("LABEL", "Barcode Printer Port"), "None");
}

TEST_F(PrinterPage, SaveTextReplacesBothFilesWhole)
{
    const QString header = DataFolder + "HEADER.TXT";
    const QString footer = DataFolder + "FOOTER.TXT";
    // No files: the boxes' first texts are saved.
    HARDWARETAB *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text("MLEHEADER")->toPlainText(), "Invoice Header");
    page->SAVEBUTTON();
    EXPECT_EQ(fileBytes(header), "Invoice Header");
    EXPECT_EQ(fileBytes(footer), "Invoice Footer");

    // A longer file shows its first 1000 bytes, and the save shortens it;
    // lines are kept with CR LF; an empty box gives an empty file.
    writeFile(header, "NORTHWIND\r\n" + QByteArray(990, 'x'));
    page = openPage();
    // The first 1000 bytes are 9 letters, CR LF and 989 x's; with the pair counted as one break
    // that is 9 + 1 + 989 = 999.
    EXPECT_EQ(page->text("MLEHEADER")->toPlainText().size(), 999); // CR LF shown as one break
    // Much shorter than the file on disk, so a save that wrote over the start without cutting the
    // rest would leave x's behind and fail the comparison below.
    page->text("MLEHEADER")->setPlainText("NORTHWIND GIFTS\n12 BAY ROAD");
    page->text("MLEFOOTER")->clear();
    page->SAVEBUTTON();
    EXPECT_EQ(fileBytes(header), "NORTHWIND GIFTS\r\n12 BAY ROAD");
    // Needed beside the next check, since fileBytes() also gives an empty result for a file that
    // is not there.
    EXPECT_TRUE(QFile::exists(footer));
    EXPECT_EQ(fileBytes(footer), "");
    EXPECT_EQ(messages.count(), 0u);

    // A read-only header keeps its text and says so; the footer is saved.
    QFile::setPermissions(header, QFileDevice::ReadOwner);
    page->text("MLEHEADER")->setPlainText("NEW HEADER");
    page->text("MLEFOOTER")->setPlainText("THANK YOU");
    page->SAVEBUTTON();
    // Write permission comes back before the first ASSERT, which could leave the test and the file
    // read-only.
    QFile::setPermissions(header, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, "The invoice header was not saved due to a file write error.");
    EXPECT_EQ(messages.last().title, "FILE ERROR");
    EXPECT_EQ(fileBytes(header), "NORTHWIND GIFTS\r\n12 BAY ROAD");
    // A failed header must not stop the footer, which is saved in the same call.
    EXPECT_EQ(fileBytes(footer), "THANK YOU");
}

TEST_F(PrinterPage, TheReceiptTestSendsExactlyThePagesCodes)
{
    struct Case {
        const char *name;
        const char *output; // the pressed output button
        const char *red, *black, *cutter;
        bool eject;
        QString expected;
    };
    const QString body40 = CRLF + CRLF + rule(39) + testLines() + rule(39);
    // A code is a list of decimal character numbers: "27,105" is sent as ESC and "i", between two
    // line ends. A cutter of one space counts as no cutter, so only the form feed follows. With
    // colours, red (ESC r) precedes each rule, and black (ESC s) precedes the text and ends the
    // job. The letters r and s are not hex digits, so "\x1br" is two characters.
    const Case cases[] = {
        {"40 columns", "PRINTSLIP1BUTTON", "", "", "", false, body40},
        {"20 columns", "PRINTSLIP2BUTTON", "", "", "", false,
         CRLF + CRLF + rule(19) + testLines() + rule(19)},
        {"eject", "PRINTSLIP1BUTTON", "", "", " ", true, body40 + "\f"},
        {"cutter", "PRINTSLIP1BUTTON", "", "", "27,105", false,
         body40 + CRLF + QChar(27) + QChar(105) + CRLF},
        {"red and black", "PRINTSLIP1BUTTON", "27,114", "27,115", "", false,
         QString("\x1br") + CRLF + CRLF + rule(39) + "\x1bs" + testLines() + "\x1br" + rule(39) +
             "\x1bs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        jobs.jobs.clear();
        HARDWARETAB *page = openPage();
        ASSERT_NE(page, nullptr);
        // The job follows what the controls hold at the click; the window is not closed first.
        // Every case sets all of them, empty codes included, so nothing carries over from the case
        // before.
        page->list("POSPORT")->setCurrentText("Front Desk");
        page->radio(c.output)->setChecked(true);
        page->edit("POS_RED")->setText(c.red);
        page->edit("POS_BLACK")->setText(c.black);
        page->edit("CUTTER")->setText(c.cutter);
        page->check("PE")->setChecked(c.eject);
        QTest::mouseClick(page->findChild<QPushButton *>("PRINTERTEST"), Qt::LeftButton);
        ASSERT_EQ(jobs.jobs.size(), 1u);
        EXPECT_EQ(jobs.jobs[0].first, "Front Desk");
        EXPECT_EQ(jobs.jobs[0].second, c.expected);
    }
    EXPECT_EQ(messages.count(), 0u);

    // "USBPOS:" prints on the shared "USBPOS"; a refused job says nothing.
    jobs.jobs.clear();
    // The recorder notes a refused job too, which is why one job is still expected below.
    jobs.accept = false;
    HARDWARETAB *page = openPage();
    page->list("POSPORT")->setCurrentText("USBPOS:");
    page->radio("PRINTSLIP2BUTTON")->setChecked(true);
    page->PRINTERTEST();
    ASSERT_EQ(jobs.jobs.size(), 1u);
    EXPECT_EQ(jobs.jobs[0].first, "USBPOS");
    // The 20 column button stands for output 3; output 2, stored in the next test, gives the 40
    // column receipt.
    EXPECT_EQ(PrinterOutputMode, 3);
    EXPECT_EQ(messages.count(), 0u);

    // Invoice or Printer Off: the first message, nothing sent.
    for (const char *output : {"PRINTINVOICESBUTTON", "PRINTNILBUTTON"}) {
        page->radio(output)->setChecked(true);
        page->PRINTERTEST();
    }
    // The one job is still the "USBPOS" one from above; each of the two outputs added a message
    // and no job.
    EXPECT_EQ(jobs.jobs.size(), 1u);
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.last().text, "For this test you must set the printer output to 40 Col "
                                    "Receipt ot 20 Col Receipt.");
    EXPECT_EQ(messages.last().title, "SORRY");
}

// Done through the station's real output: the receipt printer's port, mapped
// to a device in [Ports], receives the test receipt with its header.
TEST_F(PrinterPage, TheReceiptTestPrintsOnTheReceiptPrinter)
{
    testsupport::PseudoTerminal printer;
    ASSERT_TRUE(printer.valid());
    // Takes the recorder's place until the end of this test, so the bytes really go to the device.
    ScopedService<RawPrinter> realOutput(defaultService<RawPrinter>());
    // The key in [Ports] has no colon, while the port chosen on the page is "LPT3:".
    setIni("Ports", "LPT3", printer.device());
    writeFile(DataFolder + "HEADER.TXT", "NORTHWIND");
    setIni("POS", "POSPrinterPort", "LPT3:");
    setIni("POS", "Printer Output", "2");
    HARDWARETAB *page = openPage();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->findChild<QPushButton *>("PRINTERTEST"), Qt::LeftButton);
    // The header is centred in 40 columns: 40 - 9 = 31 spaces, 15 before it and the odd one after
    // it.
    const QByteArray expected = "\r\n\r\n" + QByteArray(15, ' ') + "NORTHWIND" +
                                QByteArray(16, ' ') + "\r\n\r\n" + rule(39).toLatin1() +
                                testLines().toLatin1() + rule(39).toLatin1();
    EXPECT_EQ(printer.received(), expected);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(PrinterPage, TheLabelTestSpeaksTheChosenPrintersLanguage)
{
    HARDWARETAB *page = openPage();
    ASSERT_NE(page, nullptr);
    page->list("LABELPORT")->setCurrentText("Kitchen");
    // With no label printer chosen there is no language to write in, so the test stops at the
    // message before any job.
    QTest::mouseClick(page->radio("RBLABELNONE"), Qt::LeftButton);
    page->LABELTEST();
    EXPECT_EQ(messages.last().text, "Please Choose A Label Printer.");
    EXPECT_TRUE(jobs.jobs.empty());

    const QString plain = QString("LABEL PRINTER TEST\r\n").repeated(3);
    const QString quoted = "\"LABEL PRINTER TEST\"";
    struct Case {
        const char *button;
        QString expected;
    };
    // The first printer gets commands: each text line is quoted and its second number grows by 30
    // (1, 31, 61). The other two get the bare lines.
    const Case cases[] = {
        {"RBZEBRA", "N\r\nA10,1,0,3,1,1,N," + quoted + "\r\nA10,31,0,3,1,1,N," + quoted +
                        "\r\nA10,61,0,3,1,1,N," + quoted + "\r\nP1\r\n"},
        {"RBWASP", plain},
        {"RBADVANTAGE", plain},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        jobs.jobs.clear();
        QTest::mouseClick(page->radio(c.button), Qt::LeftButton);
        page->LABELTEST();
        ASSERT_EQ(jobs.jobs.size(), 1u);
        EXPECT_EQ(jobs.jobs[0].first, "Kitchen");
        EXPECT_EQ(jobs.jobs[0].second, c.expected);
        EXPECT_EQ(BarcodePrinterPort, "Kitchen");
    }
    // The message about choosing a printer is still recorded and would spoil the count.
    messages.clear();
    // Unlike the receipt test, a refused label job is reported.
    jobs.accept = false;
    page->LABELTEST();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, "Printer error writing to label printer.");
}

TEST_F(PrinterPage, TheChooserHandsTheChoiceBackForTheRegister)
{
    struct Case {
        const char *name;
        // Runs while the chooser is open and has to end it, by a button or by reject().
        std::function<void(CHOOSEPRINTER &)> step;
        const char *written; // "POSPrinterPort" afterwards
    };
    // Only OK after a new choice changes the port. The Cancel case picks LPT3: first, so a value
    // stored already at the choice would show.
    const Case cases[] = {
        {"OK on LPT2:",
         [](CHOOSEPRINTER &d) {
             d.ODCPRINT_PORT()->setCurrentText("LPT2:");
             d.OKBUTTON();
         },
         "LPT2:"},
        {"Cancel",
         [](CHOOSEPRINTER &d) {
             d.ODCPRINT_PORT()->setCurrentText("LPT3:");
             d.CANCELBUTTON();
         },
         "Front Desk"},
        {"OK unchanged", [](CHOOSEPRINTER &d) { d.OKBUTTON(); }, "Front Desk"},
        {"close box", [](CHOOSEPRINTER &d) { d.reject(); }, "Front Desk"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setIni("POS", "POSPrinterPort", "Front Desk");
        ReceiptPrinterPort = "Front Desk";
        QString preset;
        // Queued before SELECTPRINTER() opens the dialog. The captured references stay valid
        // because the dialog is over before this pass of the loop ends.
        dialogs.then([&](QDialog *d) {
            auto *chooser = qobject_cast<CHOOSEPRINTER *>(d);
            EXPECT_NE(chooser, nullptr);
            // An ASSERT cannot be used in a lambda that returns a value, hence the check by hand.
            // The cast gives both returns the type int, which the deduced return type requires.
            if (!chooser)
                return int(QDialog::Rejected);
            EXPECT_EQ(d->windowTitle(), "SELECT A PRINTER");
            preset = chooser->ODCPRINT_PORT()->currentText();
            c.step(*chooser);
            return d->result();
        });
        POSPRINTEROUTPUT pad(nullptr);
        pad.SELECTPRINTER();
        // Also fails if no dialog was opened, as preset would still be empty.
        EXPECT_EQ(preset, "Front Desk");
        EXPECT_EQ(ini("POS", "POSPrinterPort"), c.written);
        // The running register and the ini file must agree, or the choice would differ after a
        // restart.
        EXPECT_EQ(ReceiptPrinterPort, c.written);
    }
}
