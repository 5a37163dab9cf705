// The receipt look-up over a Reprint folder: the folder's receipts in name
// order without regard to case, paging to both ends, the receipts it cannot
// page from, what is shown of a receipt, and printing it again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "controls/windows.h"
#include "register/sale/registerwindows.h"
#include "register/saleslog/receiptlookup.h"
#include "register_station.h"
#include "support/recorded_raw_jobs.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"

namespace
{

// Opens the look-up window on files written into a temporary program folder and checks the text it
// shows, the message boxes it raises and the print jobs it sends. The fixture sets the global
// folder, port and printer settings that the window works from, so each test writes its receipts
// first and opens the window afterwards. Message boxes and dialogs are scripted, which lets a test
// count them and read their wording. The last test runs on a register station instead and reaches
// the same window through the register's own button.
class ReceiptLookup : public ::testing::Test
{
  protected:
    ReceiptLookup()
    {
        registerRegisterWindows();
        // Has to be set before reprint() is called, since that path is built from it; names are
        // appended directly, so the trailing slash is needed.
        ProgramFolder = QString::fromStdString(home_.path()) + QLatin1Char('/');
        QDir().mkpath(reprint());
        // Mode 2 lets the reprint through; the printing test switches to 1 and 4 to see it
        // refused.
        PrinterOutputMode = 2;
        ReceiptPrinterPort = QStringLiteral("RECEIPTS");
        // With no cutter codes a print job ends with the receipt's own text.
        CutterCodes.clear();
    }
    ~ReceiptLookup() override
    {
        // These globals outlive the fixture, so they are put back for the next test.
        ProgramFolder.clear();
        resetRegisterValues();
        PrinterOutputMode = 0;
    }

    static QString reprint() { return ProgramFolder + QStringLiteral("Reprint/"); }
    static void write(const QString &path, const QByteArray &text)
    {
        // Opening for writing replaces an existing file, and the file is closed when the function
        // returns, so a window opened next reads the whole text. A failed assertion leaves only
        // this function, not the test that called it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A receipt whose first line names it.
    static void receipt(const QString &name)
    {
        write(reprint() + name, "RECEIPT " + name.toLatin1() + "\r\nTOTAL 1.00\r\n");
    }
    static QString firstLine(const TRANSLOOKUP &window)
    {
        // The text box gives lines ending in a bare newline even when the file has CR LF, so
        // cutting at the newline leaves no stray carriage return.
        return window.ODCMLESALESSLIP->toPlainText().section(QLatin1Char('\n'), 0, 0);
    }

    testsupport::TempFolder home_{"tolvane_reprint"};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
};

TEST_F(ReceiptLookup, PagesThroughTheFolderByNameWithoutRegardToCase)
{
    // Written out of order and in mixed case: a case-sensitive sort would put A77.txt and B2.TXT
    // ahead of a5.txt.
    for (const char *name : {"a5.txt", "1010.txt", "B2.TXT", "A77.txt", "1002.txt"})
        receipt(name);
    write(reprint() + "notes.dat", "not a receipt");
    EXPECT_EQ(receiptFiles(reprint()),
              QStringList({"1002.txt", "1010.txt", "a5.txt", "A77.txt", "B2.TXT"}));

    TRANSLOOKUP window(nullptr, reprint() + "a5.txt");
    ASSERT_FALSE(window.isClosed());
    EXPECT_EQ(window.windowTitle(), "TRANSACTION LOOKUP");
    // The position counts from 1: a5.txt is the third of the five names.
    EXPECT_EQ(window.NARRAYPOS, 3);
    EXPECT_EQ(window.NARRAYLEN, 5);
    EXPECT_EQ(firstLine(window), "RECEIPT a5.txt");

    // The position runs 3, 4, 5, 5, 4, 3, 2, 1, 1: a step past either end keeps the receipt on
    // screen.
    const std::pair<void (TRANSLOOKUP::*)(), const char *> steps[] = {
        {&TRANSLOOKUP::NEXTBUTTON, "RECEIPT A77.txt"},
        {&TRANSLOOKUP::NEXTBUTTON, "RECEIPT B2.TXT"},
        {&TRANSLOOKUP::NEXTBUTTON, "RECEIPT B2.TXT"},
        {&TRANSLOOKUP::PREVBUTTON, "RECEIPT A77.txt"},
        {&TRANSLOOKUP::PREVBUTTON, "RECEIPT a5.txt"},
        {&TRANSLOOKUP::PREVBUTTON, "RECEIPT 1010.txt"},
        {&TRANSLOOKUP::PREVBUTTON, "RECEIPT 1002.txt"},
        {&TRANSLOOKUP::PREVBUTTON, "RECEIPT 1002.txt"},
    };
    for (const auto &[step, shown] : steps) {
        (window.*step)();
        EXPECT_EQ(firstLine(window), shown);
    }
    // Only the two steps past an end raise a box, the bottom one first.
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.boxes().at(0).title, "BOTTOM");
    EXPECT_EQ(messages.boxes().at(0).text, "BOTTOM OF THE LIST REACHED");
    EXPECT_EQ(messages.boxes().at(1).title, "TOP");
    EXPECT_EQ(messages.boxes().at(1).text, "TOP OF THE LIST REACHED");

    // A receipt gone since the window opened.
    QFile::remove(reprint() + "1010.txt");
    // The window is at position 1, so this goes to 1010.txt. The names are those listed at
    // opening: a fresh listing would have gone on to a5.txt.
    window.NEXTBUTTON();
    EXPECT_EQ(window.ODCMLESALESSLIP->toPlainText(), "RECEIPT NOT FOUND");
}

TEST_F(ReceiptLookup, AReceiptItCannotPageFromClosesTheWindowAtOnce)
{
    struct Case {
        const char *name;
        QStringList files; // in the Reprint folder
        QString opened;    // the file the window is opened on
        const char *title;
        const char *text;
    };
    const QString elsewhere = QString::fromStdString(home_.path()) + "/1001.txt";
    // A name missing from the Reprint folder gets the same message as an empty folder; only
    // lastsale.txt has its own wording.
    const Case cases[] = {
        {"empty folder", {}, reprint() + "1001.txt", "FOLDER EMPTY", "SORRY - NO RECEIPTS FOUND."},
        {"not in the folder",
         {"1002.txt"},
         reprint() + "1001.txt",
         "FOLDER EMPTY",
         "SORRY - NO RECEIPTS FOUND."},
        {"another folder", {"1002.txt"}, elsewhere, "FOLDER EMPTY", "SORRY - NO RECEIPTS FOUND."},
        {"lastsale missing",
         {"1002.txt"},
         reprint() + "lastsale.txt",
         "FOLDER EMPTY",
         "SORRY - THAT RECEIPT WAS NOT FOUND."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Receipts of the case before must not count; the removal takes the folder itself too, so
        // it is made again.
        QDir(reprint()).removeRecursively();
        QDir().mkpath(reprint());
        for (const QString &file : c.files)
            receipt(file);
        messages.clear();
        // Opened by its registered name, so that the check below can tell that no dialog was run;
        // the registered flag rules out that the name was simply unknown.
        const controls::Opened opened =
            controls::openWindow("TRANSLOOKUP", nullptr, ReceiptLookupArgs{c.opened});
        EXPECT_TRUE(opened.registered);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << "the window never shows";
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_EQ(messages.last().text, c.text);
    }
}

TEST_F(ReceiptLookup, ALastSaleReceiptIsShownOnItsOwnAndFilesElsewhereAreReadThere)
{
    receipt("1002.txt");
    receipt("1003.txt");
    write(reprint() + "lastsale.txt", "LAST SALE\r\n");
    TRANSLOOKUP last(nullptr, reprint() + "lastsale.txt");
    ASSERT_FALSE(last.isClosed());
    EXPECT_EQ(last.ODCMLESALESSLIP->toPlainText(), "LAST SALE\n");
    // Both directions end at once, although the folder holds two other receipts.
    last.NEXTBUTTON();
    last.PREVBUTTON();
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.boxes().at(0).title, "BOTTOM");
    EXPECT_EQ(messages.boxes().at(1).title, "TOP");

    // A file picked in another folder pages by the Reprint folder's names
    // but reads them from its own folder.
    const QString other = QString::fromStdString(home_.path()) + "/copies/";
    QDir().mkpath(other);
    write(other + "1002.txt", "COPY OF 1002\r\n");
    TRANSLOOKUP copy(nullptr, other + "1002.txt");
    ASSERT_FALSE(copy.isClosed());
    EXPECT_EQ(copy.ODCMLESALESSLIP->toPlainText(), "COPY OF 1002\n");
    // The name after 1002.txt in the Reprint folder is 1003.txt, but it is looked for in the
    // copies folder, which has no such file.
    copy.NEXTBUTTON();
    EXPECT_EQ(copy.ODCMLESALESSLIP->toPlainText(), "RECEIPT NOT FOUND");
}

TEST_F(ReceiptLookup, ShowsTheKeptCharactersOfTheFirstTenThousand)
{
    // The nine characters lost are the two leading spaces, the escape, the comma, the colon, the
    // two apostrophes and the two \xe9 bytes. The \x21 after the escape is an exclamation mark and
    // stays, as does the line break.
    QByteArray text = "  CAFE\x1b\x21 ITEM, 2: 'A' \xe9t\xe9\r\n";
    text += QByteArray(20000, 'X');
    write(reprint() + "1001.txt", text);
    TRANSLOOKUP window(nullptr, reprint() + "1001.txt");
    ASSERT_FALSE(window.isClosed());
    const QString shown = window.shownText();
    // The order matters for the length: dropping before cutting would leave 10,000 characters
    // instead of 9,991.
    EXPECT_TRUE(shown.startsWith("CAFE! ITEM 2 A t\r\nXXX")) << shown.left(30).toStdString();
    // Cut at 10,000 characters, then the nine it does not keep dropped.
    EXPECT_EQ(shown.size(), 10000 - 9);
}

TEST_F(ReceiptLookup, PrintsTheTextShownToTheReceiptPrinterOnSlipStationsOnly)
{
    receipt("1001.txt");
    RecordedRawJobs printer;
    // Puts the recorder in the printer's place for this scope; declared after the recorder, it is
    // destroyed before it.
    ScopedService<RawPrinter> usePrinter(printer);
    TRANSLOOKUP window(nullptr, reprint() + "1001.txt");
    ASSERT_FALSE(window.isClosed());

    // As shown, then as the cashier edited it; with a cutter, three line
    // breaks and the cutter codes follow.
    window.PRINTBUTTON();
    window.ODCMLESALESSLIP->setPlainText("  EDITED RECEIPT 1001\nTOTAL 1.00  \n");
    // Set with the window already open: the codes are read at each print.
    CutterCodes = QStringLiteral("\x1bi");
    window.PRINTBUTTON();
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs.at(0).first, "RECEIPTS");
    EXPECT_EQ(printer.jobs.at(0).second, "RECEIPT 1001.txt\r\nTOTAL 1.00\r\n");
    // Leading spaces are trimmed and trailing ones kept. The first of the four line breaks is the
    // text's own, the other three come with the cutter codes.
    EXPECT_EQ(printer.jobs.at(1).second,
              "EDITED RECEIPT 1001\r\nTOTAL 1.00  \r\n\r\n\r\n\r\n\x1bi");

    // 25 characters or fewer: nothing.
    window.ODCMLESALESSLIP->setPlainText(QString(25, 'A'));
    window.PRINTBUTTON();
    // The job count is still two and no box appears, so a text this short is passed over silently.
    EXPECT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(messages.count(), 0u);

    // Full-page invoices or printing off: refused.
    window.SHOWRECEIPT();
    for (int mode : {1, 4}) {
        PrinterOutputMode = mode;
        messages.clear();
        window.PRINTBUTTON();
        EXPECT_EQ(printer.jobs.size(), 2u);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, "SORRY");
        EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
        EXPECT_EQ(messages.last().text, "THE PRINTER OUTPUT IS SET TO FULL PAGE INVOICES. THIS "
                                        "REPRINT OPTION IS FOR SALES SLIPS ONLY.");
    }
}

TEST_F(ReceiptLookup, TheRealPrinterLayerSendsTheReprintToThePortsDeviceSilently)
{
    receipt("1001.txt");
    // An ordinary file stands in for the port's device, so the bytes sent can be read back.
    const QString device = ProgramFolder + QStringLiteral("lpt1");
    write(device, QByteArray());
    const QString keptSettings = SettingsFolder;
    SettingsFolder = ProgramFolder;
    INIFILESPEC ini(ProgramFolder + QStringLiteral("Tolvane40.ini"));
    // The table's key has no colon, while the receipt port set below is written as LPT1: with one.
    ini.WRITESTRING(QStringLiteral("Ports"), QStringLiteral("LPT1"), device);
    INIFILESPEC *kept = SettingsIni;
    SettingsIni = &ini;
    ReceiptPrinterPort = QStringLiteral("LPT1:");
    TRANSLOOKUP window(nullptr, reprint() + "1001.txt");
    window.PRINTBUTTON();
    // A port the table does not know takes nothing and says nothing here.
    ReceiptPrinterPort = QStringLiteral("LPT2:");
    window.PRINTBUTTON();
    // The global points at a local object, so it must be put back before the test returns, and
    // ahead of the assertion below, which can return early.
    SettingsIni = kept;
    SettingsFolder = keptSettings;
    QFile printed(device);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    // Exactly one copy: the print to LPT2: did not end up in this file either.
    EXPECT_EQ(printed.readAll(), QByteArray("RECEIPT 1001.txt\r\nTOTAL 1.00\r\n"));
    EXPECT_EQ(messages.count(), 0u);
}

using RegisterReprint = RegisterStation;

TEST_F(RegisterReprint, TheInvButtonOpensThePickedReceiptAndStartsANewSaleUnderTheNextNumber)
{
    registerRegisterWindows();
    // Set before the register opens: the sale on screen then takes 1001 and the one after it 1002.
    setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    const QString folder = ProgramFolder + "Reprint/";
    QDir().mkpath(folder);
    QFile file(folder + "0999.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RECEIPT 999\r\n");
    // The file object lives until the test ends, so without this the text could still sit in its
    // buffer when the window reads the file.
    file.close();
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    ASSERT_EQ(rows(*pos).size(), 1);

    // Nothing picked: the sale stays, and the program folder is the
    // current folder again.
    const QString before = QDir::currentPath();
    // Moves away first, so that the check below proves the button set the current folder.
    QDir::setCurrent(QDir::tempPath());
    ChooserSeen seen;
    // An empty path plays a chooser closed without a pick; the title and folder it was given are
    // kept in seen.
    dialogs.then(choosePath(QString(), &seen));
    pos->INVNOBUTTON();
    EXPECT_EQ(QDir(QDir::currentPath()), QDir(ProgramFolder));
    QDir::setCurrent(before);
    EXPECT_EQ(seen.title, "DOUBLE-CLICK ON TRANSACTION NUMBER");
    EXPECT_EQ(QDir(seen.folder), QDir(folder));
    EXPECT_EQ(rows(*pos).size(), 1);

    // Both steps are queued before the button is pressed, because its call runs the chooser and
    // then the look-up window before it returns.
    dialogs.then(choosePath(folder + "0999.txt"));
    dialogs.then([](QDialog *d) {
        auto *window = qobject_cast<TRANSLOOKUP *>(d);
        // An ASSERT returns without a value and would not compile in a function returning int,
        // hence the check and the separate test for null.
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_EQ(window->ODCMLESALESSLIP->toPlainText(), "RECEIPT 999\n");
        }
        return int(QDialog::Accepted);
    });
    pos->INVNOBUTTON();
    EXPECT_TRUE(rows(*pos).isEmpty()) << "the sale on screen is cleared";
    // The new sale takes the next number, on the screen and in the table.
    EXPECT_EQ(SaleNumber, 1002);
    EXPECT_EQ(firstRecordField(StoreTable::Numbers, "LASTINVNO").toDouble(), 1002);
    EXPECT_EQ(pos->OCCINVNOBUTTON->text(), "1002");
}

} // namespace
