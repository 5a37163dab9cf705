// The receipt printing of a finished sale on a register station: the raw
// job the receipt printer gets (header, drawer code, body, footer, feed and
// cutter) recorded byte for byte, the reprint copy, copies, a printer that
// refuses, the save without printing, gift receipts, the 20-column slip, the
// drawer on a serial port, and the e-mailed full-page invoice.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "common/clock.h"
#include "common/rawprint.h"
#include "controls/commands.h"
#include "controls/windowargs.h"
#include "register_station.h"
#include "reports/rpreport.h"
#include "support/manual_clock.h"
#include "support/pseudo_terminal.h"
#include "support/recorded_mail.h"
#include "support/scoped_window.h"
#include "tables/reindex.h"
#include "tables/saleslog.h"
#include "tables/salevalues.h"

namespace
{

// Takes the place of the real printer: a job is kept as a pair of port name and bytes before the
// answer is given, so a refused job is counted too. Tests set accept to false to act out a printer
// that refuses.
class RecordedJobs : public RawPrinter
{
  public:
    bool print(const QString &printer, const QString &text) override
    {
        jobs.push_back({printer, rawBytes(text)});
        return accept;
    }
    std::vector<std::pair<QString, QByteArray>> jobs;
    bool accept = true;
};

// The settings are written in the constructor, before a test calls open() or teaSale(), and a test
// that needs other values overwrites them before that call. The clock and the printer are declared
// ahead of the ScopedService members that refer to them; members are destroyed in reverse order,
// so the services are withdrawn while both objects still exist.
class ReceiptPrinting : public RegisterStation
{
  protected:
    ReceiptPrinting()
    {
        INIFILESPEC &ini = station().settings();
        ini.WRITESTRING("POS", "Printer Output", "2");
        ini.WRITESTRING("POS", "POSPrinterPort", "LPT1:");
        ini.WRITESTRING("POS", "PE", "FALSE");
        // Control codes are given as decimal character numbers parted by commas: 27,105 reaches
        // the printer as ESC and the letter i, and the drawer trigger 7 as the single byte 07.
        ini.WRITESTRING("POS", "Cutter", "27,105");
        ini.WRITESTRING("POS", "CashDrawerPop", "TRUE");
        ini.WRITESTRING("POS", "CashDrawerTrigger", "7");
        ini.WRITESTRING("POS", "Copies", "1");
        // The next sale takes the number after this one, which is why the receipts say SALE
        // #POS-1001 and the reprint copy is 1001.txt.
        setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
        writeData("HEADER.TXT", "MY STORE\r\n1 MAIN ST");
        writeData("FOOTER.TXT", "THANK YOU");
    }
    static void writeData(const char *name, const QByteArray &text)
    {
        QFile file(DataFolder + QString::fromLatin1(name));
        // ASSERT_TRUE leaves the enclosing function with a plain return, so it has to stand in a
        // void helper and could not be used in the constructor itself.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Appends the client John Smith of 12 Main St, with the further fields
    // given, to the clients table.
    static void addJohnSmith(std::initializer_list<std::pair<const char *, QVariant>> more = {})
    {
        // The last argument is false here, where a record is added and written; the tests that
        // just read a table pass true.
        DBSERVER clients(tablePath(StoreTable::Clients), true, false);
        ASSERT_TRUE(clients.Append());
        clients.FieldPut("FNAME", "JOHN");
        clients.FieldPut("LNAME", "SMITH");
        clients.FieldPut("ADDR1", "12 MAIN ST");
        for (const auto &[name, value] : more)
            clients.FieldPut(name, value);
        clients.Commit();
        clients.Unlock();
        // The index follows the writing of the fields, because its keys are taken from the field
        // values; done earlier it would not know this client's name.
        CLIENTREINDEX(clients, tableIndexPath(StoreTable::Clients));
    }
    // The register with one tea box on the sale, paid 5.00 cash.
    POS *teaSale()
    {
        // The register may fail to open. The null pointer is handed on, and the callers stop on it
        // with ASSERT_NE before using the register.
        POS *pos = open();
        if (!pos)
            return nullptr;
        scan(*pos, "1002");
        pos->SHOWSUBTOTAL();
        // Tender names are padded with blanks to eleven characters, as are "On Account " and "Visa
        // " further down.
        SaleTender = QStringLiteral("Cash       ");
        // The tea box costs 4.25, so 5.00 in cash leaves the 0.75 of change that the expected
        // receipt shows.
        TotalTendered = 5;
        // The choice made in the payment window: 1 prints, 2 asks for the preview, 3 mails the
        // invoice and 5 saves without printing.
        OutputChoice = 1;
        return pos;
    }
    QByteArray reprintCopy(const QString &number) const
    {
        QFile file(ProgramFolder + QStringLiteral("Reprint/") + number + QStringLiteral(".txt"));
        // A file that is not there reads as an empty array, so the tests that expect no copy check
        // for isEmpty().
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ManualClock clock{QDateTime(QDate(2017, 5, 1), QTime(9, 0))};
    ScopedService<Clock> useClock{clock};
    RecordedJobs printer;
    ScopedService<RawPrinter> usePrinter{printer};
};

// The 40-column receipt up to its footer, without feed and cutter, so that it serves both the
// printed job and the reprint copy. A line break stands before each line, not after it. Centred
// text gets its odd blank on the right: MY STORE has 16 blanks on both sides, while the nine
// characters of 1 MAIN ST have 15 before and 16 after.
const QByteArray kTeaReceipt = "\x07\r\n"
                               "\r\n                MY STORE                "
                               "\r\n               1 MAIN ST                "
                               "\r\n"
                               "\r\n          MAY 1, 2017   09:00           "
                               "\r\n      SALE #POS-1001     S/P-Staff      "
                               "\r\n----------------------------------------"
                               "\r\n1002 TEA BOX                            "
                               "\r\n              1.00 @ 4.25TB         4.25"
                               "\r\n"
                               "\r\n                   SUBTOTAL         4.25"
                               "\r\n                             -----------"
                               "\r\n                 TOTAL SALE         4.25"
                               "\r\n                  PAID CASH         5.00"
                               "\r\n                     CHANGE         0.75"
                               "\r\n----------------------------------------"
                               "\r\n               THANK YOU                ";

// Derives the expected reprint copy from the printed text. The text must begin with the drawer
// code, since the first byte is dropped unseen. "MAY 1, 2017   09:00" becomes "MAY 1 2017   0900",
// and the blanks that pad the last footer line go, while those at the ends of earlier lines stay.
QByteArray cleanCopy(QByteArray text)
{
    text.remove(0, 1);
    text.replace(",", "");
    text.replace(":", "");
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

TEST_F(ReceiptPrinting, AFortyColumnReceiptIsOneRawJobAndItsCopyIsKept)
{
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    pos->POSPRINT();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs.at(0).first, "LPT1:");
    // After the footer come three feed lines with a dot each, then the cutter code 27,105 as ESC i
    // on a line of its own.
    EXPECT_EQ(printer.jobs.at(0).second, kTeaReceipt + "\r\n.\r\n.\r\n.\r\n\x1bi\r\n");
    EXPECT_TRUE(pos->LINVOICE_PRINTED);
    // The copy for reprint: the receipt without its control characters and
    // the punctuation the copy does not keep.
    EXPECT_EQ(reprintCopy("1001"), cleanCopy(kTeaReceipt));
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(ReceiptPrinting, InkCodesWrapTheHeaderAndAPreviewThatIsNotThereKeepsTheText)
{
    // The codes are set before the register opens. 27,114,1 is sent as ESC, r and the byte 01, and
    // 27,64 as ESC @.
    station().settings().WRITESTRING("POS", "RedPrint", "27,114,1");
    station().settings().WRITESTRING("POS", "BlackPrint", "27,114,0");
    station().settings().WRITESTRING("POS", "POSPrinterINI", "27,64");
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    pos->POSPRINT();
    ASSERT_EQ(printer.jobs.size(), 1u);
    // The order matters: the printer's start code comes first on its own line, then the red code,
    // and the drawer code follows it directly. The next ink code comes after the last header line,
    // so the red covers the header alone.
    EXPECT_TRUE(printer.jobs.at(0).second.startsWith(
        "\x1b@\r\n\x1br\x01\x07\r\n\r\n                MY STORE                "
        "\r\n               1 MAIN ST                \r\r\n\x1br\x00\r\n\r\n"))
        << printer.jobs.at(0).second.toStdString();

    // Preview first: the preview is not in this version, so nothing is
    // printed and the text as it would have been previewed is kept.
    printer.jobs.clear();
    // The first print has set this flag. It is cleared here so that the check at the end can show
    // that the preview does not set it again.
    pos->LINVOICE_PRINTED = false;
    OutputChoice = 2;
    pos->POSPRINT();
    EXPECT_TRUE(printer.jobs.empty());
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "NOT AVAILABLE");
    // One line break fewer than in the copy of a printed receipt: the text for the preview has
    // neither the drawer code nor the line break that follows it, nor the ink codes.
    EXPECT_TRUE(reprintCopy("1001").startsWith("\r\n                MY STORE"));
    EXPECT_FALSE(pos->LINVOICE_PRINTED);
}

TEST_F(ReceiptPrinting, AnAccountSalePastTheCreditLimitPrintsOnlyOnYes)
{
    // The limit of 3.00 against a sale of 4.25 gives the 1.25 named in the question. The client is
    // in the table before the register opens, and CLGOTOP then brings the record onto the sale.
    addJohnSmith({{"CREDIT", 3.0}});
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    pos->CLGOTOP();
    SaleTender = QStringLiteral("On Account ");
    // Nothing is paid down, so the whole 4.25 is charged to the account; the 5.00 of teaSale()
    // would otherwise still stand.
    TotalTendered = 0;
    const QString question = "Sorry - this transaction puts the client 1.25 over their credit "
                             "limit. Do you want to proceed (Y/N)?";
    messages.answer(MessageReply::No);
    pos->POSPRINT();
    EXPECT_TRUE(printer.jobs.empty());
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "CREDIT LIMIT EXCEEDED");
    EXPECT_EQ(messages.last().text, question);
    // A No ends the print before the reprint copy is written, not just before the job is sent.
    EXPECT_TRUE(reprintCopy("1001").isEmpty());

    messages.answer(MessageReply::Yes);
    pos->POSPRINT();
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QByteArray job = printer.jobs.at(0).second;
    EXPECT_TRUE(job.contains("\r\n         CHARGED ON ACCOUNT         4.25\r\n"))
        << job.toStdString();
    // An account sale gets a signature line under the totals, which the cash receipt lacks. The
    // name is stored as JOHN SMITH and printed as John Smith.
    EXPECT_TRUE(job.contains("\r\n*\r\n ______________________________________\r\n Signature "
                             "John Smith\r\n"))
        << job.toStdString();
}

TEST_F(ReceiptPrinting, TheSlipPrinterRefusesShortTextsAndAMissingPrinter)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // Ten characters or fewer once trailing blanks go: nothing, not even
    // the drawer warning.
    pos->SCASHDRAWER.clear();
    // The fifteen characters shrink to ten once the trailing blanks go, which is still too short;
    // the eleven characters of 0123456789A are the shortest text that prints.
    EXPECT_FALSE(pos->SLIPPRNT(QStringLiteral("0123456789     ")));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(messages.count(), 0u);
    // With the drawer on and no trigger: the warning, and the slip prints.
    EXPECT_TRUE(pos->SLIPPRNT(QStringLiteral("0123456789A")));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "MISSING SETUP INFO");
    EXPECT_EQ(printer.jobs.size(), 1u);
    // Without a port name the slip is refused: the call returns false and the count of jobs stays
    // at one. The message is read with last() because the recorder still holds the drawer warning.
    ReceiptPrinterPort.clear();
    EXPECT_FALSE(pos->SLIPPRNT(QStringLiteral("0123456789A")));
    EXPECT_EQ(messages.last().title, "INVALID PRINTER");
    EXPECT_EQ(printer.jobs.size(), 1u);
}

TEST_F(ReceiptPrinting, CopiesAreSeparateJobsThreeSecondsApart)
{
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    SaleCopies = 3;
    const double start = clock.elapsed();
    pos->POSPRINT();
    EXPECT_EQ(printer.jobs.size(), 3u);
    // Three copies have two pauses of three seconds between them, 6.0 in all, and none after the
    // last. The manual clock counts the pauses, so they can be checked exactly.
    EXPECT_EQ(clock.elapsed() - start, 6.0);
    printer.jobs.clear();
    // A count as high as 11 is not taken at its word: one receipt is printed instead of eleven.
    SaleCopies = 11;
    pos->POSPRINT();
    EXPECT_EQ(printer.jobs.size(), 1u);
}

TEST_F(ReceiptPrinting, APrinterThatRefusesIsToldOnce)
{
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    printer.accept = false;
    // The copies count for both documents. One copy with a gift receipt makes two jobs, so two
    // copies make four, and a refusal does not stop the remaining ones.
    SaleCopies = 2;
    GiftReceiptWanted = true;
    pos->POSPRINT();
    // Receipt twice and the gift receipt: every job was tried.
    EXPECT_EQ(printer.jobs.size(), 4u);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "PRINTER ERROR");
    EXPECT_EQ(messages.last().text, "The receipt could not be printed on LPT1:. Check that the "
                                    "printer is on and that its port is set up in this "
                                    "station's settings.");
    // The request is dropped although the printing failed, so it cannot carry over to the next
    // sale.
    EXPECT_FALSE(GiftReceiptWanted);
}

// A save that follows the print: the sale is in its pending-sale file
// before the receipt goes to the printer, and the save takes the file over.
TEST_F(ReceiptPrinting, ASaleSavedAfterItsReceiptIsPendingBeforeTheReceiptPrints)
{
    station().settings().WRITESTRING("POS", "Autosave", "TRUE");
    // A printer that looks at the disk at the moment a job arrives. It loads the pending-sale file
    // of the current sale and notes one answer for each job: true if the file is there and holds
    // the single row of article 1002. The && keeps the rows from being looked at when the load has
    // failed.
    struct Checked : RawPrinter {
        bool print(const QString &, const QString &) override
        {
            PendingSale pending;
            pendingAtPrint.append(pending.load(PendingSale::fileFor(StationCode, SaleNumber)) &&
                                  pending.data().rows.size() == 1 &&
                                  pending.data().rows.first().startsWith("1002"));
            return true;
        }
        QList<bool> pendingAtPrint;
    } checked;
    // Put in place over the fixture's recording printer, so printer.jobs gets nothing in this
    // test. The local printer is declared first and therefore outlives its registration.
    ScopedService<RawPrinter> useChecked(checked);
    // A bare dialog stands in for the payment window; what the cashier does in it is played by the
    // handler given to dialogs.then in the loop.
    testsupport::ScopedWindow payment(
        "POSTOTAL", [](QWidget *owner) -> QWidget * { return new QDialog(owner); });
    struct Case {
        const char *name;
        const char *tender;
        int logged; // sales-log records afterwards
    };
    // The sales log is not emptied between the cases, so their order matters: the cash sale leaves
    // one record, and the quote, which is not saved, must leave the count at that one.
    const Case cases[] = {
        {"a cash sale", "Cash       ", 1},
        // Refused by the save whatever is answered: no file before the print.
        {"a quote without a client", "Quote", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        checked.pendingAtPrint.clear();
        POS *pos = teaSale();
        ASSERT_NE(pos, nullptr);
        SaleTender = QString::fromLatin1(c.tender);
        // The handler has to be queued before POSTOTALDIALOG opens the window. It picks printing
        // and accepts, so print and save both run within that one call.
        dialogs.then([](QDialog *) {
            OutputChoice = 1; // print
            return int(QDialog::Accepted);
        });
        messages.clear();
        pos->POSTOTALDIALOG();
        const bool saved = QString::fromLatin1(c.tender).startsWith("Cash");
        // The comparison with a list of one element also checks that there was exactly one job.
        // For the quote that element is false: the receipt still prints, but without a pending
        // file.
        EXPECT_EQ(checked.pendingAtPrint, QList<bool>{saved});
        EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
        int logged = 0;
        // The log is read from the table after the sale is done. Records with a blank PLU are
        // passed over in the count.
        SLOG log(tablePath(StoreTable::SalesLog), true, true);
        for (log.GoTop(); !log.EOF_(); log.Skip())
            logged += log.PLU().trimmed().isEmpty() ? 0 : 1;
        EXPECT_EQ(logged, c.logged);
    }
}

TEST_F(ReceiptPrinting, SaveOnlyKeepsTheCopyWithoutPrinting)
{
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    OutputChoice = 5;
    pos->POSPRINT(QStringLiteral("SAVE ONLY"));
    EXPECT_TRUE(printer.jobs.empty());
    // The copy equals the one a printed receipt leaves, yet the sale does not count as printed,
    // because LINVOICE_PRINTED stays false.
    EXPECT_EQ(reprintCopy("1001"), cleanCopy(kTeaReceipt));
    EXPECT_FALSE(pos->LINVOICE_PRINTED);
}

TEST_F(ReceiptPrinting, NoOutputModeDropsARequestedGiftReceipt)
{
    PrinterOutputMode = 4;
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    // Set a second time after the register is open, so that mode 4 holds at the print whatever
    // opening did to the value; the settings of the fixture name mode 2.
    PrinterOutputMode = 4;
    GiftReceiptWanted = true;
    pos->POSPRINT();
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_FALSE(GiftReceiptWanted);
    // This mode leaves no reprint copy either, unlike the save without printing, which does.
    EXPECT_TRUE(reprintCopy("1001").isEmpty());
}

TEST_F(ReceiptPrinting, AGiftReceiptFollowsTheReceipt)
{
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    GiftReceiptWanted = true;
    pos->POSPRINT();
    ASSERT_EQ(printer.jobs.size(), 2u);
    const QByteArray gift = printer.jobs.at(1).second;
    // The heading carries the sale number without the salesperson, and an article shows quantity
    // and code on one line with its name on the next. With no price column, 4.25 must not turn up
    // anywhere, be it as price, subtotal or total.
    EXPECT_TRUE(gift.startsWith("\r\n                MY STORE                "
                                "\r\n               1 MAIN ST                "
                                "\r\n"
                                "\r\n          MAY 1, 2017   09:00           "
                                "\r\n             SALE #POS-1001             "
                                "\r\n"
                                "\r\n              GIFT RECEIPT              "
                                "\r\n"
                                "\r\n----------------------------------------"
                                "\r\n1.00 - 1002            "
                                "\r\nTEA BOX "))
        << gift.toStdString();
    EXPECT_FALSE(gift.contains("4.25"));
    EXPECT_FALSE(gift.contains('\x07')) << "no drawer code on a gift receipt";
}

TEST_F(ReceiptPrinting, PackingSlipAndGiftReceiptCommandsPrintTheSaleOnScreen)
{
    struct Case {
        const char *operation;
        const char *heading; // the document's own heading line, centred
    };
    // The temporary list lives until the loop ends, so the reference to its elements stays valid
    // in the body.
    for (const Case &c :
         {Case{"PACKINGSLIP", "\r\n             DELIVERY SLIP              \r\n"},
          Case{"GIFTRECEIPT", "\r\n              GIFT RECEIPT              \r\n"}}) {
        SCOPED_TRACE(c.operation);
        POS *pos = open();
        ASSERT_NE(pos, nullptr);
        printer.jobs.clear();
        // An empty sale: nothing.
        ASSERT_TRUE(controls::runCommand(pos, QString::fromLatin1(c.operation)));
        // The command was found and ran, as runCommand returned true, but with no article on the
        // sale it sends no job. The same open sale then gets its article, so the job counted below
        // comes from the second run.
        EXPECT_TRUE(printer.jobs.empty());
        scan(*pos, "1002");
        // Where the register has a menu entry for the operation, the entry itself is triggered,
        // which tests its connection as well; otherwise the command is run by its name.
        if (QAction *command = pos->menuCommand(QString::fromLatin1(c.operation)))
            command->trigger(); // Packing Slip is on the register's menu (F8)
        else
            ASSERT_TRUE(controls::runCommand(pos, QString::fromLatin1(c.operation)));
        ASSERT_EQ(printer.jobs.size(), 1u);
        const QByteArray job = printer.jobs.at(0).second;
        EXPECT_TRUE(job.startsWith("\r\n                MY STORE                ")) << job.data();
        EXPECT_TRUE(job.contains(c.heading));
        EXPECT_FALSE(job.contains('\x07')) << "no drawer code";
        EXPECT_FALSE(job.contains("THANK YOU")) << "no footer";
        // These papers are printed from a sale that is still on the screen, so they must not leave
        // a file that could pass for its receipt.
        EXPECT_TRUE(reprintCopy("1001").isEmpty()) << "no reprint copy";
        EXPECT_EQ(messages.count(), 0u) << boxTexts(messages);
    }
}

TEST_F(ReceiptPrinting, APackingSlipLeavesOutTheClientsBlankFields)
{
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    addJohnSmith();
    // The stored fields are padded with blanks: a field of blanks is an
    // empty one, and a blank work phone gives way to the home phone.
    struct Case {
        const char *workPhone, *homePhone, *customerNumber;
        const char *phoneLine;    // the line that begins "TEL ", or nothing
        const char *customerLine; // the customer number line, or nothing
    };
    // The first client has just a home phone, so 555-0100 is printed; the second has both and the
    // work phone 555-0199 wins; the third has neither, and both the TEL line and the customer
    // number line are left out.
    for (const Case &c :
         {Case{"", "555-0100", "", "TEL 555-0100", ""},
          Case{"555-0199", "555-0100", "C42", "TEL 555-0199", "CUSTOMER NUMBER C42"},
          Case{"", "", "", "", ""}}) {
        SCOPED_TRACE(c.homePhone);
        {
            // The client is changed through a table object of its own. The record is locked before
            // the fields are written, and the block closes the table before CLGOTOP fetches the
            // client again; without that call the slip would show the fields of the previous case.
            DBSERVER clients(tablePath(StoreTable::Clients), true, false);
            clients.GoTop();
            ASSERT_TRUE(clients.RLock());
            clients.FieldPut("WORKPHONE", c.workPhone);
            clients.FieldPut("HOMEPHONE", c.homePhone);
            clients.FieldPut("CUSTNO", c.customerNumber);
            clients.Commit();
            clients.Unlock();
        }
        pos->CLGOTOP();
        printer.jobs.clear();
        pos->menuCommand("PACKINGSLIP")->trigger();
        ASSERT_EQ(printer.jobs.size(), 1u);
        const QByteArray job = printer.jobs.at(0).second;
        // An empty expected text means that the line must be absent altogether, label included,
        // not that it is printed without a value.
        if (*c.phoneLine)
            EXPECT_TRUE(job.contains(QByteArray("\r\n") + c.phoneLine)) << job.data();
        else
            EXPECT_FALSE(job.contains("\r\nTEL ")) << job.data();
        if (*c.customerLine)
            EXPECT_TRUE(job.contains(c.customerLine)) << job.data();
        else
            EXPECT_FALSE(job.contains("CUSTOMER NUMBER")) << job.data();
    }
}

TEST_F(ReceiptPrinting, TwentyColumnsOnAccountAndCards)
{
    station().settings().WRITESTRING("POS", "Printer Output", "3");
    station().settings().WRITESTRING("POS", "Signature Line", "TRUE");
    station().settings().WRITESTRING("POS", "CDCashOnly", "TRUE");
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    SaleTender = QStringLiteral("Visa       ");
    SaleCardAccount = QStringLiteral("XXXXXXXXXXXX1234");
    pos->POSPRINT();
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QByteArray job = printer.jobs.at(0).second;
    // Both lines fill the 20 columns exactly: TOTAL takes 5, the amount 4, and 11 blanks lie
    // between. The tender line shows the 5.00 tendered, not the 4.25 due.
    EXPECT_TRUE(job.contains("\r\nTOTAL           4.25\r\nVISA            5.00\r\n"));
    EXPECT_FALSE(job.contains("CARD")) << "no card slip on 20 columns";
    EXPECT_FALSE(job.contains('\x07')) << "the drawer opens for cash only when asked";

    // An account sale needs a client.
    printer.jobs.clear();
    SaleTender = QStringLiteral("On Account ");
    pos->POSPRINT();
    EXPECT_TRUE(printer.jobs.empty());
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "SORRY");
    EXPECT_EQ(messages.last().text,
              "You cannot print an On Account sale without entering a client name.");
}

TEST_F(ReceiptPrinting, TheDrawerOpensOnASerialPort)
{
    testsupport::PseudoTerminal drawer;
    ASSERT_TRUE(drawer.valid());
    // The Ports section maps a port name to the device that is opened, which lets the pseudo
    // terminal play COM2.
    station().settings().WRITESTRING("Ports", "COM2", drawer.device());
    station().settings().WRITESTRING("POS", "CashDrawerPort", "COM2:");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_TRUE(pos->POPCASH());
    // Reading takes the bytes out of the terminal, so the later check for an empty array covers
    // just what was sent since this one.
    EXPECT_EQ(drawer.received(), QByteArray("\x07"));
    // A port that goes nowhere: false and no box.
    CashDrawerPort = QStringLiteral("COM4:");
    station().settings().WRITESTRING("Ports", "COM4", ProgramFolder + "missing");
    EXPECT_FALSE(pos->POPCASH());
    EXPECT_EQ(messages.count(), 0u);
    // The serial names count in capitals only: in lower case it is a printer's.
    CashDrawerPort = QStringLiteral("com2:");
    pos->POPCASH();
    EXPECT_EQ(drawer.received(), QByteArray()) << "nothing more on the serial line";
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs.at(0), std::make_pair(QStringLiteral("com2:"), QByteArray("\x07")));
}

TEST_F(ReceiptPrinting, TheFullPageInvoiceIsMailedAsAPdf)
{
    station().settings().WRITESTRING("POS", "Printer Output", "1");
    station().settings().WRITESTRING("POS", "CashDrawerPort", "LPT2:");
    // The invoice is laid out by a report form read from the program folder, so the forms must be
    // there before the print.
    ASSERT_TRUE(installReportForms(ProgramFolder));
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    OutputChoice = 3;
    SaleClientName = QStringLiteral("North_Road_Garden");
    // The file name joins the client's name and the number without its prefix: POS-1234 gives
    // North_Road_Garden_1234.pdf.
    SaleTransactionNo = QStringLiteral("POS-1234");
    pos->POSPRINT();
    // The drawer opens through its own port.
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs.at(0), std::make_pair(QStringLiteral("LPT2:"), QByteArray("\x07")));
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_TRUE(QFile::exists(ProgramFolder + "EMAILED-INVOICES/North_Road_Garden_1234.pdf"));
    EXPECT_EQ(PrinterOutputMode, 1);
    EXPECT_EQ(SaleShipTo, QString());
    // The form read the wide body line by line from the work table.
    DBSERVER work(PrintFile, true, true);
    work.GoTop();
    // The first record of the work table is the first article row as the register shows it.
    // Trimming both sides leaves the padding of the field out of the comparison.
    EXPECT_EQ(work.FieldGet("LINE").toString().trimmed(), rows(*pos).at(0).trimmed());
    QStringList lines;
    for (; !work.EOF_(); work.Skip())
        lines << work.FieldGet("LINE").toString().trimmed();
    EXPECT_TRUE(lines.contains("INVOICE TOTAL         4.25")) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("CHANGE         0.75")) << lines.join('|').toStdString();
}

TEST_F(ReceiptPrinting, AnInvoiceWhosePdfCannotBeMadeIsNotMailed)
{
    station().settings().WRITESTRING("POS", "Printer Output", "1");
    ASSERT_TRUE(installReportForms(ProgramFolder));
    // Taking away the invoice form makes the report fail, while the other forms stay in place.
    ASSERT_TRUE(QFile::remove(ProgramFolder + "POSINVCE.RPT"));
    // With the drawer on, its code would be a raw job, as in the test before; switched off, the
    // list of jobs must stay empty.
    station().settings().WRITESTRING("POS", "CashDrawerPop", "FALSE");
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    RecordedMail mail;
    OutputChoice = 3;
    EmailAfterPrint = true;
    pos->LINVOICE_PRINTED = false;
    pos->POSPRINT();
    // The report writer says why; nothing is mailed and the sale's document
    // is not taken as printed.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "REPORT ERROR");
    EXPECT_TRUE(mail.sent().isEmpty());
    EXPECT_FALSE(EmailAfterPrint);
    EXPECT_FALSE(pos->LINVOICE_PRINTED);
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(ReceiptPrinting, TheShippingLabelOfTheClientOnTheSale)
{
    INIFILESPEC &ini = station().settings();
    // The printer's name decides the command language: the Zebra gets N, A and P1 lines, the Wasp
    // further down CLS, TEXT and PRINT. The port comes from its own setting, so labels do not go
    // to the receipt printer's LPT1:.
    ini.WRITESTRING("LABEL", "Barcode Printer", "Zebra LP2844");
    ini.WRITESTRING("LABEL", "Barcode Printer Port", "LABELPRN");
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    // No client on the screen: nothing printed.
    pos->menuCommand("SHIPLABEL")->trigger();
    EXPECT_TRUE(printer.jobs.empty());
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "OOPS");
    EXPECT_EQ(messages.last().text, "Cannot print a shipping label because there's no client "
                                    "on the screen. Please find the client you want or add a "
                                    "new one.");
    addJohnSmith({{"CITY", "SPRINGFIELD"}, {"STATE", "IL"}, {"ZIP", "62701"}});
    pos->CLGOTOP();

    // The menu command (Shift+F11): the client's address on the Zebra
    // printer the settings name now.
    pos->menuCommand("SHIPLABEL")->trigger();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs.at(0).first, "LABELPRN");
    // City and state share a line and the ZIP code has its own. The first number of the A commands
    // falls from 420 to 150 as the address goes on.
    EXPECT_EQ(printer.jobs.at(0).second, "N\r\nA420,20,1,3,1,1,N,\"SHIP TO:\"\r\n"
                                         "A300,20,1,3,2,2,N,\"JOHN SMITH\"\r\n"
                                         "A250,20,1,3,2,2,N,\"12 MAIN ST\"\r\n"
                                         "A200,20,1,3,2,2,N,\"SPRINGFIELD IL\"\r\n"
                                         "A150,20,1,3,2,2,N,\"62701\"\r\nP1\r\n");

    // A ship-to text given goes into the ship-to box and is the address;
    // the printer type is read again at every label.
    ini.WRITESTRING("LABEL", "Barcode Printer", "Wasp");
    // The text is split at its line breaks, one TEXT command for each line, and it takes
    // precedence over John Smith, who is still the client on the sale.
    pos->SHIPLABEL(QStringLiteral("ANN SMITH\r\n4 HIGH ST"));
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs.at(1).second, "CLS\r\nTEXT 30,40,\"4\",0,1,1,\"SHIP TO:\"\r\n"
                                         "TEXT 30,150,\"2\",0,2,2,\"ANN SMITH\"\r\n"
                                         "TEXT 30,220,\"2\",0,2,2,\"4 HIGH ST\"\r\n"
                                         "PRINT 1\r\n");
    EXPECT_EQ(SaleShipTo, "ANN SMITH\r\n4 HIGH ST");
    EXPECT_TRUE(pos->MLESHIPTO().contains("4 HIGH ST"));
    EXPECT_EQ(messages.count(), 1u);
}

TEST_F(ReceiptPrinting, TheEnvelopeOfTheClientOnTheSale)
{
    POS *pos = teaSale();
    ASSERT_NE(pos, nullptr);
    QString printed;
    // The envelope window is replaced by a function that notes the last name in the record it is
    // handed and returns no window. The name shows both that the envelope was asked for and that
    // the table stood on the right client.
    auto envelope = testsupport::ScopedWindow::with<TableWindowArgs>(
        "ONEENV", [&](QWidget *, const TableWindowArgs &args) -> QWidget * {
            printed = args.table->FieldGet("LNAME").toString().trimmed();
            return nullptr;
        });
    // No client on the screen: nothing printed.
    pos->menuCommand("POSENVELOPE")->trigger();
    EXPECT_TRUE(printed.isEmpty());
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "OOPS");
    EXPECT_EQ(messages.last().text, "Cannot print an envelope because there's no client on the "
                                    "screen. Please find the client you want or add a new one.");
    addJohnSmith();
    pos->CLGOTOP();
    pos->menuCommand("POSENVELOPE")->trigger();
    EXPECT_EQ(printed, "SMITH");
    EXPECT_EQ(messages.count(), 1u);
    // Nine characters in the client box are no client.
    printed.clear();
    // The box is not empty, but nine characters are too few to count as a client, so the same
    // refusal comes a second time and the message count rises to two.
    pos->MLECLIENT(QStringLiteral("123456789"));
    pos->POSENVELOPE();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(messages.count(), 2u);
}

} // namespace
