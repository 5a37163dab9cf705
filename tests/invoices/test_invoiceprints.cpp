// The invoice window's print-outs over a real invoice table: the current and
// the flagged invoices as full-page invoices, account statements with their
// late charges, and the receivables by invoice and by client.
#include "invoices_fixture.h"

#include <QAction>
#include <QFile>
#include <QPrinter>

#include "common/dates.h"
#include "common/globals.h"
#include "common/registervalues.h"
#include "controls/datesle.h"
#include "invoices/invoicepages.h"
#include "invoices/invoiceprints.h"
#include "reports/preports.h"
#include "reports/printouts.h"
#include "reports/rpreport.h"
#include "support/named_child.h"
#include "support/pdf_file_printer.h"
#include "support/printed_pages.h"
#include "support/scripted_dates.h"
#include "support/temp_files.h"
#include "support/window_commands.h"
#include "tables/salevalues.h"

namespace
{

// What one preview showed: what it printed, and the work table's lines
// (trailing blanks removed).
struct Shown {
    int count = 0;
    testsupport::PrintedPages printed;
    QStringList lines;
    QList<QStringList> all; // the lines of each preview, in order
    QStringList numbers;    // the invoice number each preview printed
};

// The form a preview printed, by what only it prints: the invoice's "Sold
// by", the statement's title, the wide text report's landscape page.
QString formPrinted(const testsupport::PrintedPages &printed)
{
    if (printed.landscape)
        return QStringLiteral("preportl.rpt");
    if (printed.contains(QStringLiteral("Sold by")))
        return QStringLiteral("POSINVCE.RPT");
    if (printed.contains(QStringLiteral("STATEMENT")))
        return QStringLiteral("STAT.RPT");
    return {};
}

QString trimmedRight(QString line);

// The lines a wide report prints above the first of the work table's
// `lines`: its heading, blank lines left out.
QStringList headingPrinted(const testsupport::PrintedPages &printed, const QStringList &lines)
{
    QStringList heading;
    for (const QString &line : printed.pages.value(0)) {
        const QString shown = trimmedRight(line);
        if (!shown.trimmed().isEmpty() && lines.contains(shown))
            break;
        heading << shown;
    }
    return heading;
}

QString trimmedRight(QString line)
{
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

// Lines as one text, for readable differences.
std::string joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

QString blank(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A statement line with no payment: its columns as they stand.
QString statementRow(const char *number, const char *date, const char *total, const char *charge,
                     const char *balance)
{
    return QString(number) + blank(7) + date + blank(1) + total + blank(2) + "  /  /    " +
           blank(2) + "     0.00" + blank(2) + charge + blank(1) + balance;
}

class InvoicePrintsTest : public InvoicesTest
{
  protected:
    void SetUp() override
    {
        InvoicesTest::SetUp();
        ASSERT_TRUE(installReportForms(ProgramFolder));
    }
    void TearDown() override
    {
        InvoicesTest::TearDown();
        WideReportForm = false;
    }

    // Writes fields of the document with record number `recno`.
    static void set(quint32 recno, const DBSERVER::FieldValues &values)
    {
        DBSERVER t(tablePath(StoreTable::Invoices), false);
        ASSERT_TRUE(t.GoTo(recno));
        for (const auto &[name, value] : values)
            ASSERT_TRUE(t.FieldPut(name, value)) << name.toStdString();
        t.Commit();
    }
    // The date dialog answered with a range, or cancelled for a null one.
    void range(const QDate &from, const QDate &to) { answerDates(dialogs, from, to); }
    // Queues a step that reads one preview and closes it.
    void preview(Shown &seen)
    {
        dialogs.then([&seen](QDialog *d) {
            ++seen.count;
            seen.printed = testsupport::printedPages(d);
            seen.numbers << seen.printed.after(QStringLiteral("Invoice #"));
            seen.lines.clear();
            DBSERVER t(PrintFile, true, true);
            for (t.GoTop(); !t.EOF_(); t.Skip())
                seen.lines << trimmedRight(t.FieldGet(QStringLiteral("LINE")).toString());
            seen.all << seen.lines;
            d->reject();
            return int(QDialog::Rejected);
        });
    }
    // The statement command with its two answers, and the previews it is
    // to show read into `seen`.
    void statements(const QDate &from, const QDate &to, bool flagged, Shown *seen = nullptr,
                    int previews = 1)
    {
        range(from, to);
        for (int i = 0; seen && i < previews; ++i)
            preview(*seen);
        messages.answer(flagged ? MessageReply::Yes : MessageReply::No);
        window->INVOICESTATEMENTS();
    }
    int boxesTitled(const QString &title) const
    {
        int n = 0;
        for (const MessageRequest &box : messages.boxes())
            n += box.title == title;
        return n;
    }

    ScriptedDialogs dialogs;
};

// --- full-page invoices ------------------------------------------------------------

TEST_F(InvoicePrintsTest, CurrentAndFlaggedInvoicesPrintFullPage)
{
    fill({
        {"Ann", "Abbot", "", "A1", 101, QDate(2017, 3, 1), 50, 50, 1, true},
        {"Bea", "Baker", "", "B1", 102, QDate(2017, 3, 2), 60, 60},
        {"Cy", "Cole", "", "C1", 103, QDate(2017, 3, 3), 70, 70, 1, true},
    });
    set(1, {{"BILLTO", "ANN ABBOT\r\n1 ELM ST"}, {"CUSTNO", "C-1"}, {"SALESPER", "MAY"}});
    set(2, {{"BILLTO", "BEA BAKER"}, {"SHIPTO", "DOCK 4"}});
    // A station whose receipts go to the 40-column printer.
    PrinterOutputMode = 2;
    SaleShipTo = QStringLiteral("LEFT OVER");
    open();

    // Yes previews the current invoice; its empty ship-to is "SAME".
    ASSERT_TRUE(goToNumber(101));
    Shown seen;
    preview(seen);
    messages.answer(MessageReply::Yes);
    window->menuItem(6601)->trigger();
    EXPECT_EQ(messages.last().text, QStringLiteral("Do you want to preview the invoice?"));
    EXPECT_EQ(messages.last().title, QStringLiteral("OPTION"));
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(formPrinted(seen.printed), QStringLiteral("POSINVCE.RPT"));
    EXPECT_EQ(seen.printed.after("Invoice #"), QStringLiteral("POS-101"));
    EXPECT_EQ(seen.printed.after("Date"), QStringLiteral("03/01/2017"));
    EXPECT_EQ(seen.printed.after("Client #"), QStringLiteral("C-1"));
    EXPECT_EQ(seen.printed.after("Sold by"), QStringLiteral("MAY"));
    // The bill-to address beside the ship-to, which is "SAME".
    EXPECT_EQ(seen.printed.rowsBelow("Bill To", 2),
              (QList<QStringList>{{"ANN ABBOT", "SAME"}, {"1 ELM ST"}}));
    // The invoice's body as its lines print it.
    EXPECT_TRUE(seen.printed.contains(QStringLiteral("SALE LINES")))
        << seen.printed.text().toStdString();
    EXPECT_TRUE(SaleShipTo.isEmpty());
    EXPECT_EQ(PrinterOutputMode, 2);

    // The flagged ones then preview as well, each once; nothing is asked,
    // the flags stay and the window stays on its invoice.
    ASSERT_TRUE(goToNumber(102));
    Shown flagged;
    preview(flagged);
    preview(flagged);
    window->menuItem(6602)->trigger();
    EXPECT_EQ(flagged.numbers, QStringList({"POS-101", "POS-103"}));
    EXPECT_EQ(number(), 102);
    EXPECT_TRUE(stored(1, "PRTFLAG").toBool());
    EXPECT_TRUE(stored(3, "PRTFLAG").toBool());
    EXPECT_EQ(OutputChoice, 2);
    EXPECT_TRUE(SaleShipTo.isEmpty());

    // The detail page's Print: No prints the full page, not a receipt; the
    // ship-to stands as stored.
    testsupport::TempFolder folder;
    PdfFilePrinter toFile;
    toFile.file = QString::fromStdString(folder.path()) + QStringLiteral("/printed.pdf");
    {
        ScopedService<ReportPrinterSetup> setup(toFile);
        messages.answer(MessageReply::No);
        testsupport::onlyChild<DETAILTAB>(window)->PRINTBUTTON();
    }
    EXPECT_TRUE(QFile::exists(toFile.file));
    EXPECT_EQ(OutputChoice, 1);
    EXPECT_TRUE(SaleShipTo.isEmpty());

    // No flagged invoice: nothing printed, nothing said.
    window->TOOLSUNMARK();
    const std::size_t before = messages.count();
    window->PRINTMARKEDINVOICES();
    EXPECT_EQ(messages.count(), before);
}

// --- statements --------------------------------------------------------------------

TEST_F(InvoicePrintsTest, StatementOfTheCurrentAccount)
{
    terms(2.0, 30);
    const QDate from(2017, 1, 1);
    fill({
        {"Ann", "Abbot", "", "A1", 1, today().addDays(-45), 500, 500},        // 5.00
        {"Ann", "Abbot", "", "A1", 2, today().addDays(-10), 40, 0, 1, true},  // listed at 0
        {"Ann", "Abbot", "", "A1", 3, QDate(2016, 6, 1), 90, 90, 1, true},    // outside
        {"Bob", "Brown", "", "B1", 4, today().addDays(-60), 80, 80, 1, true}, // other account
        {"Ann", "Abbot", "", "A1", 5, today().addDays(-50), 30, 30, 2, true}, // a quote
    });
    set(1, {{"BILLTO", "  ANN ABBOT\r\n1 ELM ST  "}});
    set(2, {{"PENALTY", 9.0}, {"BILLTO", "ANN ABBOT\r\n2 OAK AVE"}});
    QFile header(DataFolder + QStringLiteral("HEADER.TXT"));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write("OUR SHOP\r\n9 MILL RD\r\n");
    header.close();
    open();
    ASSERT_TRUE(goToNumber(2));

    // Run twice on one day: the same charges, recomputed, not added to.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Shown seen;
        statements(from, today(), false, &seen);
        ASSERT_EQ(seen.count, 1) << boxTexts(messages);
        EXPECT_EQ(formPrinted(seen.printed), QStringLiteral("STAT.RPT"));
        EXPECT_EQ(seen.printed.after("Date"), QStringLiteral("03/20/2017"));
        EXPECT_EQ(seen.printed.after("Last Invoice #"), QStringLiteral("2"));
        EXPECT_EQ(seen.printed.after("Account #"), QStringLiteral("A1"));
        EXPECT_EQ(seen.printed.rowsBelow("Statement For", 2),
                  (QList<QStringList>{{"ANN ABBOT"}, {"2 OAK AVE"}}));
        // The store's name and address at the head, beside the title and date.
        const QList<QStringList> head = seen.printed.cells.value(0).mid(0, 3);
        ASSERT_EQ(head.size(), 3);
        EXPECT_EQ(head[0].value(0), QStringLiteral("OUR SHOP"));
        EXPECT_EQ(head[1].value(0), QStringLiteral("9 MILL RD"));
        EXPECT_FALSE(head[2].contains(QStringLiteral("9 MILL RD")));
        EXPECT_EQ(
            joined(seen.lines),
            joined({
                "",
                statementRow("        1", "02/03/2017", "   500.00", "     5.00", "    500.00"),
                statementRow("        2", "03/10/2017", "    40.00", "     0.00", "      0.00"),
                blank(24) + "   ========= " + blank(22) + "   ========  =========",
                blank(24) + "      540.00" + blank(24) + "      5.00" + "     500.00",
                blank(61) + " ===================",
                blank(62) + "TOTAL DUE    505.00",
            }));
        EXPECT_DOUBLE_EQ(stored(1, "PENALTY").toDouble(), 5.0);
        EXPECT_DOUBLE_EQ(stored(2, "PENALTY").toDouble(), 0);
    }
    // Every flag of the account's invoices is cleared, in the range or not;
    // another account's and the quote's stay.
    EXPECT_FALSE(stored(2, "PRTFLAG").toBool());
    EXPECT_FALSE(stored(3, "PRTFLAG").toBool());
    EXPECT_TRUE(stored(4, "PRTFLAG").toBool());
    EXPECT_TRUE(stored(5, "PRTFLAG").toBool());
    EXPECT_FALSE(window->LCALCPENALTY);
    EXPECT_EQ(number(), 2);
    EXPECT_FALSE(QFile::exists(PrintFile));
}

TEST_F(InvoicePrintsTest, StatementRefusalsAndMismatchedNames)
{
    terms(0, 0);
    fill({
        {"", "", "", "A1", 1, QDate(2017, 2, 1), 10, 10},          // blank names
        {"ann", "abbot ", "", "A1", 2, QDate(2017, 2, 2), 20, 20}, // the reference
        {"Bob", "Abbot", "", "A1", 3, QDate(2017, 2, 3), 30, 30},  // a mismatch
        {"Cy", "Cole", "", "", 4, QDate(2017, 2, 4), 40, 40},      // no account
        {"Dee", "Dunn", "", "D1", 5, QDate(2016, 2, 4), 50, 50, 1, true},
    });
    open();

    // Cancel and a reversed range do nothing.
    ASSERT_TRUE(goToNumber(2));
    range({}, {});
    window->INVOICESTATEMENTS();
    EXPECT_EQ(messages.count(), 0u);
    // A reversed range, and a start with an end the dialog could not read
    // (an empty date comes first), are refused with a message; an
    // unreadable start is refused without one.
    const struct {
        QString from, to;
        bool said;
    } refused[] = {
        {dateToText(today()), dateToText(QDate(2017, 1, 1)), true},
        {dateToText(QDate(2017, 1, 1)), QStringLiteral("99/99/9999"), true},
        {QStringLiteral("99/99/9999"), dateToText(today()), false},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE((c.from + QStringLiteral(" - ") + c.to).toStdString());
        messages.clear();
        dialogs.then([&c](QDialog *d) {
            auto *dates = qobject_cast<MYGETDATES *>(d);
            EXPECT_NE(dates, nullptr);
            if (!dates)
                return int(QDialog::Rejected);
            testsupport::namedChild<DATESLE>(dates, "SLESTARTDATE")->setText(c.from);
            testsupport::namedChild<DATESLE>(dates, "SLEENDDATE")->setText(c.to);
            dates->OKBUTTON();
            return int(QDialog::Accepted);
        });
        window->INVOICESTATEMENTS();
        ASSERT_EQ(messages.count(), c.said ? 1u : 0u) << boxTexts(messages);
        if (c.said) {
            EXPECT_EQ(messages.last().text,
                      QStringLiteral("Sorry - no valid date range supplied."));
            EXPECT_EQ(messages.last().title, QStringLiteral("INVALID DATE RANGE"));
        }
    }

    // The blank-named first invoice gives way to the next as the reference;
    // Cancel leaves the mismatched one out, OK lists it.
    for (const bool include : {false, true}) {
        SCOPED_TRACE(include);
        messages.clear();
        Shown seen;
        range(QDate(2017, 1, 1), today());
        messages.answer({MessageReply::No, include ? MessageReply::Ok : MessageReply::Cancel});
        preview(seen);
        window->INVOICESTATEMENTS();
        ASSERT_EQ(messages.count(), 2u) << boxTexts(messages);
        EXPECT_EQ(messages.last().title, QStringLiteral("WARNING - ACCOUNT NUMBER A1        "));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("These two invoices have the same account number but the names "
                                 "do not match:\r\rINVOICE #2 - NAME: ANN ABBOT\rINVOICE #3 - "
                                 "NAME: BOB ABBOT\r\rYOUR OPTIONS ARE:\r\r> CLICK OK TO IGNORE "
                                 "THE MISMATCH AND INCLUDE INVOICE #3\r> CLICK CANCEL TO SKIP "
                                 "INVOICE #3"));
        EXPECT_EQ(seen.lines.size(), include ? 8 : 7);
        EXPECT_EQ(seen.lines[4 + include].mid(24, 12), include ? "       60.00" : "       30.00");
        EXPECT_EQ(seen.printed.rowsBelow("Statement For", 1), QList<QStringList>{{"EMPTY"}});
    }

    // No account, and an account with nothing in the range (its flag is
    // cleared all the same): the no-statement message.
    const struct {
        int invoice;
        const char *text;
    } nothing[] = {
        {4, "Account no.  contains no invoices that qualify for statements. Possibly there no "
            "invoices within the given dates."},
        {5, "Account no. D1 contains no invoices that qualify for statements. Possibly there no "
            "invoices within the given dates."},
    };
    for (const auto &c : nothing) {
        ASSERT_TRUE(goToNumber(c.invoice));
        statements(QDate(2017, 1, 1), today(), false);
        EXPECT_EQ(messages.last().text, QString::fromLatin1(c.text));
        EXPECT_EQ(messages.last().title, QStringLiteral("NO STATEMENT TO PRINT"));
    }
    EXPECT_FALSE(stored(5, "PRTFLAG").toBool());
}

TEST_F(InvoicePrintsTest, FlaggedStatementsTakeEachAccountOnce)
{
    terms(2.0, 30);
    fill({
        {"Ann", "Abbot", "", "A1", 1, today().addDays(-45), 500, 500, 1, true},
        {"Bob", "Brown", "", "B1", 2, today().addDays(-45), 100, 100, 1, true},
        {"Ann", "Abbot", "", "A1", 3, today().addDays(-5), 20, 20, 1, true},
        {"Cy", "Cole", "", "", 4, today().addDays(-5), 40, 40, 1, true}, // no account
        {"Ann", "Abbot", "", "A1", 5, today().addDays(-3), 30, 30, 1, true},
        {"Dee", "Dunn", "", "D1", 6, today().addDays(-3), 30, 30},
    });
    set(1, {{"PENALTY", 7.0}});
    open();
    window->VIEWMARKED();

    // Three flagged invoices of one account, one of another, one without
    // an account: two statements, the no-statement message once, the end.
    Shown seen;
    statements(QDate(2017, 1, 1), today(), true, &seen, 2);
    ASSERT_EQ(seen.all.size(), 2) << boxTexts(messages);
    EXPECT_EQ(seen.all[0].size(), 8); // Abbot first, in last-name order
    EXPECT_EQ(seen.all[1].size(), 6);
    EXPECT_EQ(boxesTitled(QStringLiteral("NO STATEMENT TO PRINT")), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("End of invoice file reached."));
    EXPECT_EQ(messages.last().title, QStringLiteral("DONE"));
    EXPECT_DOUBLE_EQ(stored(1, "PENALTY").toDouble(), 5.0);
    EXPECT_TRUE(stored(4, "PRTFLAG").toBool());

    // None flagged: only the end.
    window->VIEWALL();
    window->TOOLSUNMARK();
    messages.clear();
    statements(QDate(2017, 1, 1), today(), true);
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.last().text, QStringLiteral("End of invoice file reached."));

    // Without SETUP.DBF the stored charges stay and are listed; the table's
    // message comes once for the whole run.
    window->TOOLSMARKALL();
    {
        DBSERVER t(tablePath(StoreTable::Invoices), true);
        t.GoTo(1);
        ASSERT_TRUE(t.RLock());
        t.FieldPut("PENALTY", 7.0);
        t.Commit();
        t.Unlock();
    }
    ASSERT_TRUE(QFile::remove(tablePath(StoreTable::Setup)));
    messages.clear();
    Shown kept;
    statements(QDate(2017, 1, 1), today(), true, &kept, 3);
    EXPECT_EQ(kept.count, 3);
    EXPECT_EQ(boxesTitled(QStringLiteral("NOT FOUND")), 1) << boxTexts(messages);
    EXPECT_DOUBLE_EQ(stored(1, "PENALTY").toDouble(), 7.0);
    EXPECT_EQ(kept.all[0][1].mid(61, 9), QStringLiteral("     7.00"));
}

TEST_F(InvoicePrintsTest, LateChargesOfTheStatement)
{
    struct Case {
        double rate;
        int grace;
        double balance;
        QDate invoiceDate, lastPaid;
        double charge;
    };
    const Case cases[] = {
        {2.0, 30, 500, today().addDays(-45), {}, 5.00},
        {1.5, 0, 200, today().addDays(-31), {}, 3.00},
        {2.0, 30, 500, today().addDays(-30), {}, 0},                       // days = grace
        {2.0, 30, 1.00, today().addDays(-400), {}, 0},                     // balance 1.00
        {2.0, 30, 500, today().addDays(-400), today().addDays(-45), 5.00}, // from LASTPAID
        {2.0, 30, 500, today().addDays(5), {}, 0},                         // in the future
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.charge);
        terms(c.rate, c.grace);
        fill({{"Ann", "Abbot", "", "A1", 1, c.invoiceDate, 500, c.balance}});
        set(1, {{"LASTPAID", c.lastPaid}, {"PENALTY", 9.99}});
        open();
        Shown seen;
        statements(QDate(2015, 1, 1), today().addDays(10), false, &seen);
        EXPECT_DOUBLE_EQ(stored(1, "PENALTY").toDouble(), c.charge);
        ASSERT_EQ(seen.lines.size(), 6);
        EXPECT_EQ(seen.lines[1].mid(61, 9), invoiceReportNumber(c.charge, 9));
        delete window.data();
    }
}

TEST_F(InvoicePrintsTest, StatementTotalsAndHeaderText)
{
    // A credit: the balance sum with "CR", the credit after the charges.
    EXPECT_EQ(
        statementTotalLines(4000, 500, -2000),
        QStringList({blank(24) + "   ========= " + blank(22) + "   ========  =========",
                     blank(24) + "       40.00" + blank(24) + "      5.00" + "      20.00CR",
                     blank(61) + " ===================", blank(61) + "CREDIT AMT     15.00"}));
    // Amounts past their width are written in full.
    const QStringList wide = statementTotalLines(123456789012, 0, 123456789012);
    EXPECT_EQ(wide[1], blank(24) + "1234567890.12" + blank(24) + "      0.00" + "1234567890.12");
    EXPECT_EQ(wide[3], blank(62) + "TOTAL DUE1234567890.12");

    using Split = QPair<QString, QString>;
    EXPECT_EQ(PRINTSTATEMENT::splitHeader("SHOP\r\nSTREET\r\n"), Split("SHOP", "STREET\r\n"));
    EXPECT_EQ(PRINTSTATEMENT::splitHeader("SHOP ONLY"), Split("", "SHOP ONLY"));
    EXPECT_EQ(PRINTSTATEMENT::splitHeader(""), Split("", ""));
}

// --- receivables -------------------------------------------------------------------

TEST_F(InvoicePrintsTest, ReceivablesByInvoice)
{
    fill({
        {"Ann", "Abbot", "Acme Tools", "A1", 1, QDate(2017, 1, 5), 100, 40, 1, true},
        {"Bob", "Brown", "", "B1", 2, QDate(2017, 2, 1), 50, -20},
        {"", "", "", "C1", 3, QDate(2017, 2, 2), 30, 30},
        {"Dee", "Dunn", "", "D1", 4, QDate(2017, 2, 3), 70, 0, 1, true},
        {"Eve", "Eames", "", "E1", 5, QDate(2017, 2, 4), 90, 90, 2},
    });
    set(1, {{"PENALTY", 1.25}, {"LASTPAID", QDate(2017, 2, 10)}, {"LASTAMT", 60.0}});
    open();
    ASSERT_TRUE(goToNumber(4));
    window->NINVOICEORDER = 5;
    window->OINVOICE()->SetOrder(5);

    Shown seen;
    preview(seen);
    testsupport::menuCommand(window, "PRINTRECEIVABLES")->trigger();
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(formPrinted(seen.printed), QStringLiteral("preportl.rpt"));
    const QStringList title = headingPrinted(seen.printed, seen.lines);
    ASSERT_EQ(title.size(), 5) << title.join(u'|').toStdString();
    EXPECT_EQ(title[0], QStringLiteral("ACCOUNTS RECEIVABLE BY INVOICE AS OF MARCH 20, 2017 - "
                                       "INCLUDES ALL INVOICES WITH A NON-ZERO BALANCE"));
    EXPECT_EQ(title[4], QString(130, QLatin1Char('-')));
    // In last-name order; the zero balance and the quote are not listed.
    const auto row = [](const char *name, const char *number, const char *date, const char *total,
                        const char *balance, const char *paid, const char *amount,
                        const char *charge) {
        return QString(name).leftJustified(30) + blank(2) + QString(number).rightJustified(8) +
               blank(6) + date + blank(2) + QString(total).rightJustified(12) + blank(3) +
               QString(balance).rightJustified(12) + blank(3) + paid + blank(2) +
               QString(amount).rightJustified(10) + blank(2) + QString(charge).rightJustified(9);
    };
    const char *none = "  /  /    ";
    EXPECT_EQ(
        joined(seen.lines),
        joined({
            "",
            row("", "3", "02/02/2017", "30.00", "30.00", none, "0.00", "0.00"),
            row("Acme Tools", "1", "01/05/2017", "100.00", "40.00", "02/10/2017", "60.00", "1.25"),
            row("Bob Brown", "2", "02/01/2017", "50.00", "-20.00", none, "0.00", "0.00"),
            blank(58) + " -----------    -----------                          ----------",
            blank(58) + "      180.00" + blank(3) + "       50.00" + blank(24) + "        1.25",
        }));
    EXPECT_FALSE(WideReportForm);
    EXPECT_EQ(number(), 4);
    EXPECT_EQ(window->OINVOICE()->OrderNumber(), 1);

    // The flagged view: only its invoices.
    window->VIEWMARKED();
    preview(seen);
    window->PRINTRECEIVABLES();
    EXPECT_EQ(seen.lines.size(), 4);
    EXPECT_TRUE(seen.lines[1].startsWith(QStringLiteral("Acme Tools")));
}

TEST_F(InvoicePrintsTest, ReceivablesByClient)
{
    // Two people whose names agree in their first 60 characters.
    const char *longLast = "Longfellow-Smyth";
    const char *longFirst = "Bartholomews";
    fill({
        {"Ann", "Abbot", "", "A1", 1, QDate(2017, 1, 5), 100, 40},
        {"Ann", "Abbot", "", "A1", 2, QDate(2017, 1, 6), 100, 60},
        {"Ann", "Abbot", "", "A2", 3, QDate(2017, 1, 7), 100, 10}, // another account
        {"Bea", "Baker", "", "B1", 4, QDate(2017, 1, 5), 100, 25},
        {"Bob", "Baker", "", "B2", 5, QDate(2017, 1, 5), 100, 15},
        {"Bea", "Baker", "", "B1", 6, QDate(2017, 1, 5), 100, 5}, // after Bob: a new line
        {"Cy", "Cole", "", "C1", 7, QDate(2017, 1, 5), 100, 30},
        {"Cy", "Cole", "", "C1", 8, QDate(2017, 1, 5), 100, -30}, // adds up to zero
        {longFirst, longLast, "International Widget Holding A", "L1", 9, QDate(2017, 1, 5), 100,
         20},
        {longFirst, longLast, "International Widget Holding B", "L1", 10, QDate(2017, 1, 5), 100,
         20},
    });
    set(2, {{"PENALTY", 2.5}});
    open();

    // Baker's invoices are read in record order within the last name.
    Shown seen;
    preview(seen);
    testsupport::menuCommand(window, "PRINTCLIENTDUE")->trigger();
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(formPrinted(seen.printed), QStringLiteral("preportl.rpt"));
    const QStringList title = headingPrinted(seen.printed, seen.lines);
    ASSERT_EQ(title.size(), 4) << title.join(u'|').toStdString();
    EXPECT_EQ(title[0], QStringLiteral("ACCOUNTS RECEIVABLE BY CLIENT MARCH 20, 2017 - INCLUDES "
                                       "ALL CLIENTS WITH A NON-ZERO BALANCE"));
    const auto line = [](const QString &name, const char *account, const char *balance,
                         const char *charges) {
        return name.leftJustified(60) + blank(3) + QString(account).leftJustified(10) + blank(3) +
               QString(balance).rightJustified(12) + blank(5) + QString(charges).rightJustified(12);
    };
    EXPECT_EQ(joined(seen.lines),
              joined({
                  "",
                  line("ABBOT ANN - ", "A1", "100.00", "2.50"),
                  line("ABBOT ANN - ", "A2", "10.00", "0.00"),
                  line("BAKER BEA - ", "B1", "25.00", "0.00"),
                  line("BAKER BOB - ", "B2", "15.00", "0.00"),
                  line("BAKER BEA - ", "B1", "5.00", "0.00"),
                  line("LONGFELLOW-SMYTH BARTHOLOMEWS - INTERNATIONAL WIDGET HOLDING", "L1",
                       "40.00", "0.00"),
                  blank(76) + " -----------", // its trailing blank read off
                  blank(76) + "      195.00",
              }));
    EXPECT_FALSE(WideReportForm);

    // Only zero balances: both reports say so and print nothing.
    delete window.data();
    fill({{"Ann", "Abbot", "", "A1", 1, QDate(2017, 1, 5), 100, 0}});
    open();
    for (const char *command : {"PRINTRECEIVABLES", "PRINTCLIENTDUE"}) {
        SCOPED_TRACE(command);
        messages.clear();
        testsupport::menuCommand(window, command)->trigger();
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("No receivables found in the invoice file."));
        EXPECT_EQ(messages.last().title, QStringLiteral("EMPTY REPORT"));
    }
}

TEST(InvoiceReportLines, ClientNamesAreCutAtSixtyAndNumbersNeverStarred)
{
    EXPECT_EQ(invoiceReportNumber(12345678.9, 9), QStringLiteral("12345678.90"));
    EXPECT_EQ(invoiceReportNumber(-0.001, 9), QStringLiteral("     0.00"));
    EXPECT_EQ(invoiceReportCents(-2050, 8), QStringLiteral("  -20.50"));
    EXPECT_EQ(invoiceReportCents(5, 6), QStringLiteral("  0.05"));
}

} // namespace
