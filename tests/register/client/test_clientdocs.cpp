// The client's documents at the register: which documents the window lists
// and what its caption and the client's balance say, the reprint, the
// deletion, and the retrieval of a document onto the sale.
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include "client_station.h"
#include "common/registervalues.h"
#include "register/client/clientdocs.h"
#include "register/client/clientnew.h"
#include "reports/rpreport.h"
#include "support/named_child.h"
#include "support/record_bytes.h"
#include "tables/salevalues.h"

namespace
{

// The documents window's list, as the window builds it.
POS_INVOICEWIN_DATABROWSER *documentList(const QObject *window)
{
    return testsupport::namedChild<POS_INVOICEWIN_DATABROWSER>(window,
                                                               "POS_INVOICEWIN_DATABROWSER");
}

// Builds on the station fixture's queued dialog handlers: each test says what happens in the
// window before the call that opens it.
class ClientDocuments : public ClientStation
{
  protected:
    // Opens the documents of `kind` for the client on the register; `work`
    // runs on the window when it opens.
    void openDocuments(POS &pos, const QString &kind, std::function<void(POS_INVOICEWIN &)> work)
    {
        // Queued before the look-up, since the window opens and closes inside POSGETINVOICES.
        // `work` is copied into the handler, which runs after this statement has ended.
        dialogs.then([work](QDialog *d) {
            auto *window = qobject_cast<POS_INVOICEWIN *>(d);
            EXPECT_NE(window, nullptr);
            if (window && work)
                work(*window);
            return d->result();
        });
        pos.POSGETINVOICES(kind);
    }
};

const QString kCrLf = QStringLiteral("\r\n");

// A sale line is 17 + 56 + 11 = 84 characters: code, text, then the amount set to the right. For
// 9.99 the point falls on position 81, counted from 0. Padding does not cut, so a longer code or
// text would push the amount out of its columns.
QString saleLine(const QString &code, const QString &text, double total)
{
    return code.leftJustified(17) + text.leftJustified(56) +
           QString::number(total, 'f', 2).rightJustified(11);
}

TEST_F(ClientDocuments, TheCaptionShowsTheKindTheClientAndWhatIsOwed)
{
    // `amount` carries the sign that the caption turns into a word: -25.5 shows as "CREDIT:
    // 25.50".
    struct Case {
        const char *kind;
        QList<double> balances;
        QString caption;
        double amount;
        bool payment;
        QString retrieve;
    };
    // The kind is matched whatever its case, and a kind that names neither invoices nor quotes
    // opens the layaways. Balances are added up, so 20 and -20 give "OWING: 0.00"; quotes show no
    // amount and take no payments.
    const Case cases[] = {
        {"Invoices",
         {100, 50},
         "OWING: 150.00 / INVOICES FOR ACME HARDWARE / PRESS ALT-F1 FOR "
         "HELP, F6 TO SELECT",
         150,
         true,
         "F5  &Copy"},
        {"invoices",
         {20, -20},
         "OWING: 0.00 / INVOICES FOR ACME HARDWARE / PRESS ALT-F1 FOR "
         "HELP, F6 TO SELECT",
         0,
         true,
         "F5  &Copy"},
        {"INVOICES",
         {-25.5},
         "CREDIT: 25.50 / INVOICES FOR ACME HARDWARE / PRESS ALT-F1 FOR "
         "HELP, F6 TO SELECT",
         -25.5,
         true,
         "F5  &Copy"},
        {"Quotes",
         {10},
         "QUOTES FOR ACME HARDWARE / PRESS ALT-F1 FOR HELP, F6 TO SELECT",
         0,
         false,
         "Retrieve"},
        {"the others",
         {30, 12.25},
         "OWING: 42.25 / LAYAWAYS FOR ACME HARDWARE / PRESS ALT-F1 "
         "FOR HELP, F6 TO SELECT",
         42.25,
         true,
         "F5  &Complete"},
    };
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const quint32 client = clientOnRegister(*pos, "AB1", "Acme Hardware");
    // Another account that begins with this one's number, and documents of
    // the other kinds, are never listed.
    addDocument("AB12", 1, 900, 999, 999);
    addDocument("AB12", 2, 901, 999, 999);
    addDocument("AB12", 3, 902, 999, 999);
    // Counts down over all the cases, so no two documents of AB1 share a number and the one added
    // last has the lowest.
    int number = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString upper = QString::fromLatin1(c.kind).toUpper();
        // Mirrors the choice expected of the window: 1 for invoices, 2 for quotes, 3 for
        // everything else.
        const int type = upper.contains("INVOICE") ? 1 : upper.contains("QUOTE") ? 2 : 3;
        // The first document in number order names the company; the later
        // ones do not.
        DBSERVER docs(tablePath(StoreTable::Invoices), true, false);
        // Clears out the previous case's documents so that the sums and row counts belong to this
        // case alone. The account is compared whole, which leaves the AB12 documents in place as
        // the ones that must not be listed.
        for (docs.GoTop(); !docs.EOF_(); docs.Skip())
            if (docs.FieldGet("ACCTNO").toString().trimmed() == "AB1" && docs.RLock()) {
                docs.Delete();
                docs.Commit();
                docs.Unlock();
            }
        docs.Close();
        // The company goes on the last document added. With balances 100 and 50 the numbers are
        // 100 and 99, and 99 is the one that carries "Acme Hardware".
        for (int i = 0; i < c.balances.size(); ++i)
            addDocument("AB1", type, number--, 200, c.balances[i], {},
                        {{"COMPANY", i == c.balances.size() - 1 ? "Acme Hardware" : ""}});
        // Starts at a value no case expects, so the 0 of the quotes proves that the window wrote
        // it.
        DialogAmount = 99;
        openDocuments(*pos, c.kind, [&](POS_INVOICEWIN &w) {
            EXPECT_EQ(w.windowTitle(), c.caption);
            EXPECT_EQ(w.NDOCTYPE, type);
            EXPECT_EQ(w.listed().size(), c.balances.size());
            EXPECT_TRUE(w.inListView());
            EXPECT_EQ(documentList(&w)->rowCount(), c.balances.size());
            EXPECT_EQ(w.button("PAYMENTBUTTON")->isEnabled(), c.payment);
            EXPECT_EQ(w.button("REFUNDBUTTON")->isEnabled(), c.payment);
            EXPECT_EQ(w.button("RETRIEVEBUTTON")->text(), c.retrieve);
            EXPECT_TRUE(w.button("RETRIEVEBUTTON")->isEnabled());
            EXPECT_DOUBLE_EQ(DialogAmount, c.amount);
            // No maximise box; each heading stands clear inside its column.
            EXPECT_TRUE(w.windowFlags().testFlag(Qt::CustomizeWindowHint));
            EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            QHeaderView *headings = documentList(&w)->horizontalHeader();
            for (int column = 0; column < documentList(&w)->columnCount(); ++column) {
                const QString heading = documentList(&w)->horizontalHeaderItem(column)->text();
                // The column must be wider than its heading by more than 8 pixels, measured in the
                // heading's own font.
                EXPECT_GT(headings->sectionSize(column),
                          QFontMetrics(headings->font()).horizontalAdvance(heading) + 8)
                    << heading.toStdString();
            }
            w.CLOSEBUTTON();
        });
        // Opening the invoices also stores their sum in the client's record, a credit as a
        // negative balance.
        if (type == 1) {
            EXPECT_DOUBLE_EQ(field(StoreTable::Clients, client, "BALANCE").toDouble(), c.amount);
        }
        // Closing without choosing a document leaves no number or text behind for the register to
        // act on.
        EXPECT_EQ(DialogNumber, 0);
        EXPECT_TRUE(DialogText.isEmpty());
        // Closing leaves the table whole, newest first.
        EXPECT_FALSE(pos->OINVOICE->ISFILTERSET());
        EXPECT_EQ(pos->OINVOICE->OrderName(pos->OINVOICE->OrderNumber()), "INV_DATE");
    }
    EXPECT_TRUE(messages.boxes().empty());
}

// Walks through the three refusals in turn: no client on the screen, a client without an account
// number, and an account without documents of the kind asked for. Each gives one message and opens
// no window, so no dialog handler is queued.
TEST_F(ClientDocuments, ALookUpNeedsAClientItsAccountAndItsDocuments)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The placeholder for no customer is recognised in any case and with blanks around it.
    pos->MLECLIENT("  cash sale ");
    pos->POSGETINVOICES("Quotes");
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, "Cannot look up Quotes because no customer is on the screen.");
    EXPECT_EQ(messages.last().title, "OOPS");

    const quint32 client = clientOnRegister(*pos, "");
    pos->CLIENTLAYAWAYS();
    EXPECT_EQ(messages.last().text, "Cannot look up layaways because there is no account number.");
    EXPECT_EQ(messages.last().title, "MISSING INFO");

    ASSERT_TRUE(pos->OCLIENT->RLock());
    pos->OCLIENT->FieldPut("ACCTNO", "ZZ9");
    // A balance that no document accounts for, so that a look-up which finds nothing can be seen
    // to leave it alone.
    pos->OCLIENT->FieldPut("BALANCE", 77.0);
    pos->OCLIENT->Commit();
    pos->OCLIENT->Unlock();
    // The account does have a document, but a layaway (type 3) does not count when invoices are
    // asked for.
    addDocument("ZZ9", 3, 5, 10, 10);
    pos->DISPLAYINVOICES();
    EXPECT_EQ(messages.last().text, "There are no Invoices on file for this client.");
    EXPECT_EQ(messages.last().title, "NOT FOUND");
    EXPECT_DOUBLE_EQ(field(StoreTable::Clients, client, "BALANCE").toDouble(), 77);
    EXPECT_EQ(messages.count(), 3u);
}

TEST_F(ClientDocuments, FromTheClientWindowRetrieveIsOffAndTheWindowSitsAtItsOwner)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    addDocument("AB1", 3, 7, 100, 60);
    // The window works on this table handle, not on the register's, so the handle must stay open
    // until openWindow returns.
    DBSERVER invoices(tablePath(StoreTable::Invoices), true, false);
    invoices.SetIndex(tableIndexPath(StoreTable::Invoices));
    QWidget page;
    page.move(40, 30);
    dialogs.then([&](QDialog *d) {
        auto *w = qobject_cast<POS_INVOICEWIN *>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        EXPECT_FALSE(w->button("RETRIEVEBUTTON")->isEnabled());
        // The window's corner lies on the page's top left corner in screen coordinates, wherever
        // the page was moved.
        EXPECT_EQ(w->pos(), page.mapToGlobal(QPoint(0, 0)));
        // A layaway payment here does not clear the register's client.
        DialogFlag = true;
        w->CLOSEBUTTON();
        return w->result();
    });
    // The account comes padded with blanks and must still find the documents of "AB1".
    controls::openWindow("POS_INVOICEWIN", &page,
                         ClientDocumentsArgs{&invoices, "AB1  ", 3, nullptr, true});
    EXPECT_NE(pos->MLECLIENT(), "CASH SALE");

    // From the register, the payment's flag clears the client afterwards.
    openDocuments(*pos, "Layaways", [](POS_INVOICEWIN &w) {
        // The same flag as above, but now the register opened the window and reads the flag once
        // it has closed.
        DialogFlag = true;
        w.CLOSEBUTTON();
    });
    EXPECT_EQ(pos->MLECLIENT(), "CASH SALE");
    // The register takes the flag down after acting on it; left up, it would clear the client
    // again after the next look-up.
    EXPECT_FALSE(DialogFlag);
}

// A document without a ship-to (its field all blanks) prints "SAME" there,
// as its sale did.
TEST_F(ClientDocuments, TheReprintPrintsTheStoredDocumentWithItsShipTo)
{
    // The reprint is laid out from the report forms, so they must be in the program folder before
    // anything is printed.
    ASSERT_TRUE(installReportForms(ProgramFolder));
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    const struct {
        const char *shipTo;
        const char *printed;
    } cases[] = {
        {"Dock 7, 9 Quay Road, Portsmouth", "9 Quay Road"},
        {"", "SAME"},
    };
    // Runs parallel to `cases`: the document at index i was stored with the ship-to of case i and
    // has the number 4321 + i.
    QList<quint32> documents;
    for (const auto &c : cases)
        documents << addDocument(
            "AB1", 1, 4321 + int(documents.size()), 9.99, 9.99,
            saleLine("1001", "COFFEE BEANS 1LB", 9.99),
            {{"SHIPTO", c.shipTo}, {"BILLTO", "Ann Archer\r\n1 Elm St"}, {"SALESPER", "MARY"}});
    // With this choice the print ends up as a PDF file in the folder below, where its text can be
    // read back.
    OutputChoice = 3;
    SaleClientName = "Ann_Archer";
    const QString folder = ProgramFolder + "EMAILED-INVOICES/";
    for (qsizetype i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(cases[i].printed);
        // Emptied for each round, so that the single file expected afterwards is the one just
        // printed.
        QDir(folder).removeRecursively();
        openDocuments(*pos, "Invoices", [&](POS_INVOICEWIN &w) {
            // Both documents are in the list, so the table is put on the wanted one before the
            // detail page opens.
            w.OINVOICE->GoTo(documents[i]);
            w.DETAILBUTTON();
            // The window fits a 1024 x 768 screen with its frame.
            EXPECT_LE(w.width(), 1000);
            EXPECT_LE(w.height(), 708);
            EXPECT_EQ(w.windowTitle(), "INVOICE");
            EXPECT_FALSE(w.inListView());
            EXPECT_EQ(w.box("INV_NO")->text(), QString::number(4321 + i));
            w.PRINTBUTTON();
            w.CLOSEBUTTON();
        });
        // The reprint borrows the sale's ship-to; it must be empty again or the next sale would
        // print this document's address.
        EXPECT_TRUE(SaleShipTo.isEmpty());
        EXPECT_EQ(OutputChoice, 3);
        const QStringList pdfs = QDir(folder).entryList({"*.pdf"}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1);
        QProcess tool;
        // "-layout" keeps the columns as printed and the final "-" sends the text to standard
        // output. If the tool cannot start, the text stays empty and the checks below fail.
        tool.start("pdftotext", {"-layout", folder + pdfs.first(), "-"});
        tool.waitForFinished(30000);
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        EXPECT_TRUE(text.contains("COFFEE BEANS 1LB")) << text.toStdString();
        // Looks for one part of the address, so the check does not depend on how the form breaks
        // the address into lines.
        EXPECT_TRUE(text.contains(cases[i].printed)) << text.toStdString();
    }
}

TEST_F(ClientDocuments, DeletingADocumentNeedsLevelThreeAndAYes)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    const quint32 first = addDocument("AB1", 2, 1, 10, 0);
    const quint32 second = addDocument("AB1", 2, 2, 20, 0);
    // Taken down first so that the check after the window closes shows that the deletion raised
    // it.
    RebuildFlags[RebuildInvoices] = false;
    openDocuments(*pos, "Quotes", [&](POS_INVOICEWIN &w) {
        // Below level 3 the command stops at its message, so no answer is queued for this call.
        AccessLevel = 2;
        w.INVOICEDELETE();
        EXPECT_EQ(messages.last().title, "LEVEL 2 USER");
        AccessLevel = 3;
        // The answer must be queued before the command, which asks its question while it runs.
        messages.answer(MessageReply::No);
        w.INVOICEDELETE();
        EXPECT_FALSE(deleted(StoreTable::Invoices, first));
        messages.answer(MessageReply::Yes);
        w.INVOICEDELETE();
        EXPECT_TRUE(deleted(StoreTable::Invoices, first));
        // After the deletion the table moves on to the next document, and the list has dropped the
        // deleted one.
        EXPECT_EQ(w.OINVOICE->RecNo(), second);
        EXPECT_EQ(documentList(&w)->rowCount(), 1);
        w.CLOSEBUTTON();
    });
    EXPECT_TRUE(RebuildFlags[RebuildInvoices]);
    // The flags are shared by the whole program, so the one raised here is lowered for the tests
    // that follow.
    RebuildFlags[RebuildInvoices] = false;
}

TEST_F(ClientDocuments, RetrievedLinesAndTheLayawaysCreditLine)
{
    // Six stored lines, of which three survive: the two sale lines and the note that begins at
    // position 17. Text that first begins at 25 or 40, as payments do, is left out, and so is the
    // empty line. "EXTRA" stands past the 84 characters of a line and is cut off.
    const QString lines = saleLine("1001", "COFFEE BEANS 1LB", 9.99) + kCrLf + QString(17, ' ') +
                          "A NOTE LINE" + kCrLf + QString(25, ' ') + "HIDDEN" + kCrLf + kCrLf +
                          QString(40, ' ') + "PAYMENT 5.00" + kCrLf +
                          saleLine("1002", "TEA BOX", 4.25) + "EXTRA";
    // Every line kept ends in a line break, the last one too, although the stored text had none
    // there.
    EXPECT_EQ(retrievedLines(lines), saleLine("1001", "COFFEE BEANS 1LB", 9.99) + kCrLf +
                                         QString(17, ' ') + "A NOTE LINE" + kCrLf +
                                         saleLine("1002", "TEA BOX", 4.25) + kCrLf);
    // The credit has the layout of a sale line, 84 characters with the point on position 81, so it
    // lines up with the sale's amounts. "-150.00" is seven characters and fills positions 77 to
    // 83.
    const QString credit = layawayCreditLine(150);
    EXPECT_EQ(credit.size(), 84);
    EXPECT_EQ(credit.mid(17, 26), "CREDIT FOR LAYAWAY PAID   ");
    EXPECT_EQ(credit.mid(77), "-150.00");
    EXPECT_EQ(credit.indexOf('.'), 81);
    // The sign becomes the word and the figure is shown without it; exactly zero still reads as
    // owing.
    EXPECT_EQ(documentsOwingPrefix(-25.5), "CREDIT: 25.50 / ");
    EXPECT_EQ(documentsOwingPrefix(0), "OWING: 0.00 / ");
}

TEST_F(ClientDocuments, RetrievalPutsTheDocumentsLinesAfterTheSale)
{
    const QString coffee = saleLine("1001", "COFFEE BEANS 1LB", 9.99);
    const QString note = QString(17, ' ') + "GIFT WRAP PLEASE";
    // Begins at position 40, behind blanks, which marks it as a payment and not as goods or a
    // note.
    const QString payment =
        QString(40, ' ') + "11/02/2026 CASH PAYMENT" + QString(10, ' ') + "50.00";
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const quint32 client = clientOnRegister(*pos);
    const quint32 quote = addDocument("AB1", 2, 11, 9.99, 0, coffee + kCrLf + note);
    // The amounts are total and balance, and their difference is what was paid: 200 - 50 = 150
    // here, 0 for the next one, and 5 for the last, which holds no goods.
    const quint32 layaway = addDocument("AB1", 3, 12, 200, 50, coffee + kCrLf + payment);
    const quint32 unpaid = addDocument("AB1", 3, 13, 9.99, 9.99, coffee);
    const quint32 onlyPaid = addDocument("AB1", 3, 14, 9.99, 4.99, payment);

    scan(*pos, "1002");
    scan(*pos, "1002");
    const QStringList before = rows(*pos);
    ASSERT_EQ(before.size(), 2);
    // A quote twice: its lines twice, after the two lines there.
    for (int time = 0; time < 2; ++time)
        openDocuments(*pos, "Quotes", [&](POS_INVOICEWIN &w) {
            // The retrieval is made from the detail page, so the document is opened there first.
            w.DETAILBUTTON();
            w.RETRIEVEBUTTON();
            EXPECT_EQ(messages.last().title, "RETRIEVE A QUOTE");
        });
    QStringList now = rows(*pos);
    ASSERT_EQ(now.size(), 6);
    EXPECT_EQ(now.mid(0, 2), before);
    EXPECT_EQ(now.mid(2), (QStringList{coffee, note, coffee, note}));
    // A quote can be retrieved again and again because it keeps its type, unlike a layaway.
    EXPECT_EQ(field(StoreTable::Invoices, quote, "DOCTYPE").toInt(), 2);

    // Only payment lines: nothing to retrieve, the layaway stays.
    pos->LINEITEMS(QString());
    // The rows follow the document numbers 12, 13 and 14, so row 0 is `layaway`, row 1 `unpaid`
    // and row 2 `onlyPaid`.
    auto retrieveLayaway = [&](int row) {
        openDocuments(*pos, "Layaways", [&](POS_INVOICEWIN &w) {
            documentList(&w)->setCurrentCell(row, 0);
            w.DETAILBUTTON();
            w.RETRIEVEBUTTON();
        });
    };
    // Although 5.00 was paid on it, no credit line is added either: without goods to retrieve the
    // whole command stops.
    retrieveLayaway(2);
    EXPECT_EQ(messages.last().title, "EMPTY");
    EXPECT_EQ(messages.last().text, "Sorry - Nothing to retrieve.");
    EXPECT_EQ(field(StoreTable::Invoices, onlyPaid, "DOCTYPE").toInt(), 3);
    EXPECT_TRUE(pos->LINEITEMS().isEmpty());

    // 200.00 with 50.00 owing: the 150.00 paid is a credit line; the
    // layaway is completed at once and leaves the file with the sale.
    retrieveLayaway(0);
    EXPECT_EQ(messages.last().title, "COMPLETE A LAYAWAY");
    now = rows(*pos);
    ASSERT_EQ(now.size(), 2);
    // The stored payment line stays behind; what was paid comes over as the one credit line
    // instead.
    EXPECT_EQ(now[0], coffee);
    EXPECT_EQ(now[1], layawayCreditLine(150));
    // Type 4 marks a completed layaway. It stays in the file until the sale is saved, so that
    // clearing the sale can still undo it.
    EXPECT_EQ(field(StoreTable::Invoices, layaway, "DOCTYPE").toInt(), 4);
    EXPECT_FALSE(deleted(StoreTable::Invoices, layaway));
    // Cleared instead of saved: a layaway again.
    pos->RESETDEFAULTS();
    EXPECT_EQ(field(StoreTable::Invoices, layaway, "DOCTYPE").toInt(), 3);
    EXPECT_FALSE(deleted(StoreTable::Invoices, layaway));

    // Nothing paid: no credit line; saved, the layaway is gone.
    showClient(*pos, client);
    // Starts from an empty sale, so the rows checked next come from this retrieval alone.
    pos->LINEITEMS(QString());
    retrieveLayaway(1);
    EXPECT_EQ(rows(*pos), QStringList{coffee});
    EXPECT_EQ(field(StoreTable::Invoices, unpaid, "DOCTYPE").toInt(), 4);
    // The tender is given padded to 11 characters, as are the other tenders set in these tests.
    SaleTender = "Cash       ";
    pos->LINVOICE_PRINTED = true;
    pos->POSSAVE();
    EXPECT_TRUE(deleted(StoreTable::Invoices, unpaid));
    // The saved sale's layaways are no longer held: when the number stands
    // for a completed document again (here another station recalls it),
    // clearing the next sale leaves that document as it is.
    {
        DBSERVER other(tablePath(StoreTable::Invoices), true, false);
        // Lets this handle reach records marked as deleted; the layaway has to be reached before
        // it can be recalled.
        other.SetDeleted(false);
        ASSERT_TRUE(other.GoTo(unpaid));
        ASSERT_TRUE(other.RLock());
        ASSERT_TRUE(other.Recall());
        other.Commit();
        other.Unlock();
    }
    pos->RESETDEFAULTS();
    EXPECT_FALSE(deleted(StoreTable::Invoices, unpaid));
    // Had the register still held the number, clearing the sale would have turned type 4 back into
    // 3.
    EXPECT_EQ(field(StoreTable::Invoices, unpaid, "DOCTYPE").toInt(), 4);
}

// What is typed into the detail boxes goes into the document they show: a
// command that moved the table elsewhere meanwhile leaves every document as
// it was, and the boxes then show the document the table is on.
TEST_F(ClientDocuments, TypingGoesOnlyIntoTheDocumentShown)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    const quint32 first = addDocument("AB1", 1, 20, 50, 50);
    const quint32 second = addDocument("AB1", 1, 21, 60, 60);
    const QString file = tablePath(StoreTable::Invoices);
    // With the table moved nothing may be written; with the table in place the same typing must
    // reach the first document.
    for (const bool moved : {true, false}) {
        SCOPED_TRACE(moved ? "table moved" : "table stays");
        // A copy of every record's bytes, so that a write to any document shows up, not just one
        // to the two used here.
        const QList<QByteArray> before = recordBytes(file);
        openDocuments(*pos, "Invoices", [&](POS_INVOICEWIN &w) {
            w.OINVOICE->GoTo(first);
            w.DETAILBUTTON();
            w.showDocument();
            QLineEdit *company = w.box("COMPANY");
            company->setText("Typed Company");
            // Setting text from code clears the box's modified mark, which typing would have set,
            // so it is set by hand. The notes need the same below.
            company->setModified(true);
            testsupport::namedChild<QPlainTextEdit>(&w, "NOTES")->setPlainText("typed note");
            testsupport::namedChild<QPlainTextEdit>(&w, "NOTES")->document()->setModified(true);
            if (moved) {
                // With notification suspended the window does not hear of the move: the boxes go
                // on showing the first document while the table already stands on the second.
                w.OINVOICE->SuspendNotification();
                w.OINVOICE->GoTo(second);
                w.OINVOICE->ResetNotification();
            }
            // Stands in for the user leaving the box, which is when the window decides whether to
            // write.
            emit company->editingFinished();
            if (moved) {
                // The box now shows the second document, which has no company.
                EXPECT_EQ(company->text(), "");
            }
            w.CLOSEBUTTON();
        });
        const QList<quint32> changed = changedRecords(before, recordBytes(file));
        // Exactly the first document when the table stayed, and not a single record when it moved.
        EXPECT_EQ(changed, moved ? QList<quint32>{} : QList<quint32>{first});
        if (!moved) {
            EXPECT_EQ(field(StoreTable::Invoices, first, "COMPANY").toString().trimmed(),
                      "Typed Company");
            EXPECT_EQ(field(StoreTable::Invoices, first, "NOTES").toString(), "typed note");
        }
    }
}

// What is being typed into a box is written when the window closes without
// the box being left: by its close box or by Escape.
TEST_F(ClientDocuments, ABoxBeingTypedIsWrittenWhenTheWindowCloses)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    const quint32 first = addDocument("AB1", 1, 20, 50, 50);
    for (const char *typed : {"BOX CO", "ESC CO"}) {
        SCOPED_TRACE(typed);
        // The typed text also chooses the way out: "ESC CO" leaves by Escape, "BOX CO" by closing
        // the window.
        const bool escape = QByteArray(typed).startsWith("ESC");
        openDocuments(*pos, "Invoices", [&](POS_INVOICEWIN &w) {
            // The window must be on the screen, or the check that it has gone would hold from the
            // start.
            w.show();
            w.OINVOICE->GoTo(first);
            w.DETAILBUTTON();
            QLineEdit *company = w.box("COMPANY");
            company->setFocus();
            // Selecting the old text makes the typing replace it; in the second round the box
            // already holds "BOX CO" from the first.
            company->selectAll();
            QTest::keyClicks(company, QString::fromLatin1(typed));
            if (escape)
                QTest::keyClick(company, Qt::Key_Escape);
            else
                w.close();
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(field(StoreTable::Invoices, first, "COMPANY").toString().trimmed(),
                  QString::fromLatin1(typed));
    }
}

TEST_F(ClientDocuments, ALayawayCompletedElsewhereIsDoneAgainOnlyOnYes)
{
    const QString coffee = saleLine("1001", "COFFEE BEANS 1LB", 9.99);
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    const quint32 layaway = addDocument("AB1", 3, 12, 9.99, 9.99, coffee);
    // No comes first and must add nothing to the sale; Yes then repeats the retrieval.
    for (const MessageReply reply : {MessageReply::No, MessageReply::Yes}) {
        openDocuments(*pos, "Layaways", [&](POS_INVOICEWIN &w) {
            w.DETAILBUTTON();
            // Plays the other station: the layaway is already on the detail page when its type is
            // changed through a second handle. The retrieval must therefore look at the stored
            // type and not at what it showed.
            DBSERVER other(tablePath(StoreTable::Invoices), true, false);
            other.GoTo(layaway);
            ASSERT_TRUE(other.RLock());
            other.FieldPut("DOCTYPE", 4);
            other.Commit();
            other.Unlock();
            messages.answer(reply);
            w.RETRIEVEBUTTON();
            // After No the question is the last message; after Yes the completion message follows
            // it.
            EXPECT_EQ(messages.last().title,
                      reply == MessageReply::No ? "ALREADY DONE!" : "COMPLETE A LAYAWAY");
            if (reply == MessageReply::No) {
                EXPECT_TRUE(w.isVisible() || w.result() == 0);
                w.CLOSEBUTTON();
                // Back as a layaway for the second round.
                other.GoTo(layaway);
                ASSERT_TRUE(other.RLock());
                other.FieldPut("DOCTYPE", 3);
                other.Commit();
                other.Unlock();
            }
        });
    }
    // A single line for two rounds: the refused one left the sale empty.
    EXPECT_EQ(rows(*pos), QStringList{coffee});
}

// Register A has a client's layaways listed; register B retrieves one and
// holds it until its sale is saved; A then retrieves it again and clears
// its screen: the layaway stays completed, and B's save takes it out of
// the file.
TEST_F(ClientDocuments, ALayawayRetrievedAgainElsewhereAndClearedStaysCompleted)
{
    const QString coffee = saleLine("1001", "COFFEE BEANS 1LB", 9.99);
    POS *b = open();
    ASSERT_NE(b, nullptr);
    const quint32 client = clientOnRegister(*b);
    const quint32 layaway = addDocument("AB1", 3, 12, 9.99, 9.99, coffee);
    QWidget shell;
    // A second register window in the same program, on the same tables but with its own sale and
    // its own list of held layaways.
    auto a = std::make_unique<POS>(&shell);
    ASSERT_FALSE(a->isClosed());
    showClient(*a, client);

    openDocuments(*a, "Layaways", [&](POS_INVOICEWIN &listed) {
        listed.DETAILBUTTON();
        // Opened inside the first window's handler, so A's list was read before B completed the
        // layaway.
        openDocuments(*b, "Layaways", [](POS_INVOICEWIN &w) {
            w.DETAILBUTTON();
            w.RETRIEVEBUTTON();
        });
        ASSERT_EQ(rows(*b), QStringList{coffee});
        EXPECT_EQ(field(StoreTable::Invoices, layaway, "DOCTYPE").toInt(), 4);
        // Queued after B is done, so the answer is there for A's question.
        messages.answer(MessageReply::Yes);
        listed.RETRIEVEBUTTON();
        // The question is the last message but one, since the completion message comes after it.
        EXPECT_EQ(messages.boxes().at(messages.count() - 2).title, "ALREADY DONE!");
    });
    EXPECT_EQ(rows(*a), QStringList{coffee});
    // A did not turn this layaway from type 3 into 4, so clearing A's sale has nothing to undo; B
    // still holds it.
    a->RESETDEFAULTS();
    EXPECT_EQ(field(StoreTable::Invoices, layaway, "DOCTYPE").toInt(), 4);
    EXPECT_FALSE(deleted(StoreTable::Invoices, layaway));
    // A is closed first, so the deletion seen at the end comes from B's save.
    a.reset();

    showClient(*b, client);
    SaleTender = "Cash       ";
    b->LINVOICE_PRINTED = true;
    b->POSSAVE();
    EXPECT_TRUE(deleted(StoreTable::Invoices, layaway));
}

} // namespace

namespace
{

// A client added at the register buys on layaway; the layaway is found
// under the client's layaways and completed on the register.
TEST_F(ClientDocuments, ANewClientsLayawayIsFoundAndCompletedOnTheRegister)
{
    // The whole path in one run: add a client, sell on layaway with a deposit, find the layaway
    // through the client, complete it and save the second sale.
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->OCCSTAFFBUTTON->setText("Mary");
    dialogs.then([](QDialog *d) {
        auto *dialog = qobject_cast<POSCLIENTNEW *>(d);
        dialog->box("FNAME")->setText("Ann");
        dialog->box("LNAME")->setText("Archer");
        dialog->box("ADDR1")->setText("1 Elm St");
        dialog->box("CITY")->setText("Springfield");
        dialog->OKBUTTON();
        return d->result();
    });
    pos->NEWCLIENT();
    // Saving the dialog puts the new client on the register, which the layaway needs.
    ASSERT_TRUE(pos->MLECLIENT().startsWith("Ann Archer"));
    scan(*pos, "1001");
    // Read before the save, because the save begins a new sale.
    const double total = SaleTotal;
    SaleTender = "Layaway    ";
    // The deposit of 5.00 in cash is the split part of the tender, so the layaway is stored owing
    // the total less 5.
    SplitTender = "Cash       ";
    SplitAmount = 5;
    pos->LINVOICE_PRINTED = true;
    pos->POSSAVE();
    EXPECT_EQ(pos->MLECLIENT(), "CASH SALE") << "a new sale begins";

    // The first order finds clients by last name in capitals, hence "ARCHER" for the name typed as
    // "Archer".
    pos->OCLIENT->SetOrder(1);
    ASSERT_TRUE(pos->OCLIENT->Seek("ARCHER"));
    pos->DISPCLIENT();
    quint32 layaway = 0;
    dialogs.then([&](QDialog *d) {
        auto *w = qobject_cast<POS_INVOICEWIN *>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        EXPECT_EQ(w->listed().size(), 1);
        // Noted while the window is open, to look the record up after the last save.
        layaway = w->OINVOICE->RecNo();
        EXPECT_TRUE(w->windowTitle().startsWith("OWING: " + QString::number(total - 5, 'f', 2)))
            << w->windowTitle().toStdString();
        w->DETAILBUTTON();
        w->RETRIEVEBUTTON();
        return w->result();
    });
    pos->CLIENTLAYAWAYS();
    const QStringList now = rows(*pos);
    ASSERT_EQ(now.size(), 2);
    EXPECT_TRUE(now[0].startsWith("1001"));
    // The deposit comes back as a credit of 5.00 beneath the goods, leaving the rest to be paid in
    // this sale.
    EXPECT_EQ(now[1], layawayCreditLine(5));
    EXPECT_EQ(messages.last().title, "COMPLETE A LAYAWAY");
    SaleTender = "Cash       ";
    // The split amount is still the first sale's deposit and would otherwise be counted again.
    SplitAmount = 0;
    pos->LINVOICE_PRINTED = true;
    pos->POSSAVE();
    EXPECT_TRUE(deleted(StoreTable::Invoices, layaway));
}

} // namespace
