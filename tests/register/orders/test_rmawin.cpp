// The return-authorisation window: a new return for a returned line, the
// numbers, stepping, deleting and discarding, the text OK hands back, the
// print-out, and the register's return that reaches it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "common/clock.h"
#include "controls/windowargs.h"
#include "register/orders/rmawin.h"
#include "register/register_station.h"
#include "support/manual_clock.h"
#include "support/record_bytes.h"
#include "support/recorded_previews.h"
#include "support/scoped_window.h"
#include "tables/clientserver.h"
#include "tables/documents.h"
#include "tables/rmaserver.h"

namespace
{

// Runs the return window against the station's own RMA.DBF and judges it mostly by what a second
// handle reads back from the file. The ReturnWindow fixture supplies one client and a fixed clock,
// make opens a window on kNone or kLine, and typeInto enters text and signals that the field was
// left. A window creates a return at once only when it gets both a line and a client; otherwise it
// browses. Deleted records stay in the file until a window closes, so the tests order the
// destruction of their windows with care.
const QList<std::pair<QString, QString>> kNone = {{"PROD", "NONE"},      {"PLU", "NONE"},
                                                  {"BSIZE", "NONE"},     {"QTY", "NONE"},
                                                  {"UNITPRICE", "NONE"}, {"SUPPLIER", "NONE"}};
// The texts are padded to 30, 16 and 6 characters, as fixed-width fields read, so checks on stored
// values trim them first. NONE marks a value the caller does not have: here the supplier, which
// ends up blank in the return.
const QList<std::pair<QString, QString>> kLine = {
    {"PROD", QString("CHEDDAR PER LB").leftJustified(30)},
    {"PLU", QString("10050").leftJustified(16)},
    {"BSIZE", QString(6, ' ')},
    {"QTY", "    1.00"},
    {"UNITPRICE", "    8.99"},
    {"SUPPLIER", "NONE"}};

// Types a value over the text of an edit (or a list's edit) as the user
// would, and leaves it.
void typeInto(RMAWIN &window, const char *field, const QString &text)
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(window.control(field));
    // A list control fails the first cast and leaves edit null, so its inner edit is taken
    // instead. A list that cannot be typed in has no inner edit, and the check below catches that
    // too.
    if (auto *list = qobject_cast<QComboBox *>(window.control(field)))
        edit = list->lineEdit();
    ASSERT_NE(edit, nullptr) << field;
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Simulated keys alone do not finish an edit: Qt sends this signal on Return or when focus
    // leaves, and neither happens here.
    emit edit->editingFinished();
}

// The base class has built the station's tables before this constructor runs, and the members
// below are destroyed before the base's owner_, the parent of the windows.
class ReturnWindow : public RegisterStation
{
  protected:
    ReturnWindow()
    {
        {
            // The inner scope ends this handle before the lasting one opens. No work phone is
            // entered, which makes a return fall back on the home phone.
            DBSERVER t(tablePath(StoreTable::Clients), true, false);
            EXPECT_TRUE(t.Append());
            t.FieldPut("FNAME", "Mary");
            t.FieldPut("LNAME", "Poppins");
            t.FieldPut("COMPANY", "Cherry Tree");
            t.FieldPut("HOMEPHONE", "555-0101");
            t.FieldPut("EMAIL", "mary@example.com");
            t.Commit();
            t.Unlock();
        }
        // Windows get this server as a raw pointer, so it has to outlive them; its current record,
        // set by GoTop, is the client a new return copies.
        clients = std::make_unique<CLIENTSERVER>(tablePath(StoreTable::Clients), true, false);
        clients->GoTop();
    }
    // The window has owner_ as its parent and the unique_ptr as its owner. That works because the
    // pointer goes first, and a destroyed widget takes itself off its parent's list.
    std::unique_ptr<RMAWIN> make(const QList<std::pair<QString, QString>> &values, bool client)
    {
        auto window = std::make_unique<RMAWIN>(&owner_, 0, clients.get(), values, client);
        EXPECT_TRUE(window->opened());
        return window;
    }
    // A fresh handle sees what has reached the file, not what the window merely shows. New returns
    // are appended, so the last record is the newest.
    static QVariant lastField(const char *field)
    {
        RMASERVER rma(ProgramFolder + "RMA.DBF", true, true);
        rma.GoBottom();
        return rma.FieldGet(QString::fromLatin1(field));
    }
    // Counts by stepping, which passes over deleted records; RecCount would include them until the
    // table is packed.
    static int undeleted()
    {
        RMASERVER rma(ProgramFolder + "RMA.DBF", true, true);
        int n = 0;
        for (rma.GoTop(); !rma.EOF_(); rma.Skip())
            ++n;
        return n;
    }

    ManualClock clock_{QDateTime(QDate(2024, 3, 1), QTime(10, 0))};
    ScopedService<Clock> useClock_{clock_};
    std::unique_ptr<CLIENTSERVER> clients;
};

} // namespace

TEST(ReturnTexts, WhatOkHandsBack)
{
    // A single number gives RMA and the number, whichever side it is from. Two equal numbers count
    // as one, so 17 and 17 give RMA 17; two different ones are both named, supplier first; none
    // gives an empty text.
    const struct {
        const char *store;
        const char *supplier;
        const char *text;
    } cases[] = {
        {"17", "", "RMA 17"},   {"", "A-55", "RMA A-55"},
        {"17", "17", "RMA 17"}, {"17", "A-55", "SUPPLIER RMA A-55 /  CUST RMA 17"},
        {"", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rmaReturnText(c.store, c.supplier), c.text) << c.store << "/" << c.supplier;
    EXPECT_EQ(RMAWIN::GETSETTLEMENTTYPE().join(','),
              "TO BE DETERMINED,CREDIT,REPAIR,EXCHANGE,REFUND");
}

TEST(ReturnTexts, ThePrintOut)
{
    // The values force the rules: a client first name without a last name, a supplier last name
    // without a first name, and notes of 30 + 1 + 30 = 61 characters whose only space is where the
    // line has to break.
    QHash<QString, QString> v{
        {"CUST_RMANO", "17"},  {"FNAME", "Mary"},
        {"LNAME", ""},         {"SUPPLIER", "<select supplier>"},
        {"SUPP_LNAME", "Lee"}, {"NOTES", QString(30, 'a') + " " + QString(30, 'b')}};
    const QString text = rmaPrintText(v, rmaHeaderText("MY STORE  \x8D\n" + QByteArray(60, 'x')));
    const QStringList lines = text.split("\r\n");
    EXPECT_EQ(lines.at(0), "");
    EXPECT_EQ(lines.at(1), "MY STORE");
    EXPECT_EQ(lines.at(2), QString(40, 'x')) << "a header line is cut to 40";
    EXPECT_EQ(lines.at(3), "RETURN MERCHANDISE AUTHORIZATION");
    EXPECT_TRUE(lines.contains("RMA #: 17"));
    EXPECT_FALSE(lines.contains("Mary ")) << "no last name: no name line";
    const qsizetype supplier = lines.indexOf("SUPPLIER");
    ASSERT_GT(supplier, 0);
    EXPECT_EQ(lines.at(supplier + 1), "");
    EXPECT_EQ(lines.at(supplier + 2), "<select supplier>");
    EXPECT_EQ(lines.at(supplier + 3), " Lee") << "the work table trims it to the last name";
    EXPECT_EQ(lines.mid(lines.indexOf("NOTES") + 2),
              QStringList({QString(30, 'a'), QString(30, 'b')}));
    EXPECT_TRUE(rmaPrintText({}, {}).startsWith("RETURN MERCHANDISE AUTHORIZATION\r\n\r\nCLIENT"));
}

TEST_F(ReturnWindow, AReturnedLineWithAClientMakesReturnOne)
{
    auto window = make(kLine, true);
    EXPECT_TRUE(window->LNEWRMA);
    EXPECT_EQ(window->windowTitle(), "RETURNED MERCHANDISE AUTHORIZATION");
    EXPECT_EQ(lastField("CUST_RMANO").toString().trimmed(), "1");
    EXPECT_EQ(lastField("FNAME").toString().trimmed(), "Mary");
    EXPECT_EQ(lastField("COMPANY").toString().trimmed(), "Cherry Tree");
    EXPECT_EQ(lastField("CUST_PHONE").toString().trimmed(), "555-0101") << "no work phone";
    EXPECT_EQ(lastField("CUST_EMAIL").toString().trimmed(), "mary@example.com");
    EXPECT_EQ(lastField("CUST_RDATE").toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(lastField("SET_DATE").toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(lastField("PLU").toString().trimmed(), "10050");
    EXPECT_DOUBLE_EQ(lastField("UNITPRICE").toDouble(), 8.99);
    EXPECT_EQ(lastField("SET_TYPE").toString().trimmed(), "CREDIT");
    EXPECT_EQ(lastField("SUPPLIER").toString().trimmed(), "") << "no supplier on the item";
    EXPECT_EQ(window->controlText("CUST_RMANO"), "1");
    typeInto(*window, "SUPP_RMANO", "A-55");
    window->OKBUTTON();
    EXPECT_EQ(DialogText, "SUPPLIER RMA A-55 /  CUST RMA 1");
    EXPECT_EQ(lastField("SUPP_RMANO").toString().trimmed(), "A-55") << "the typing was stored";
}

TEST_F(ReturnWindow, WithoutAClientTheWindowOnlyBrowses)
{
    const int before = undeleted();
    auto window = make(kLine, false);
    EXPECT_EQ(undeleted(), before) << "nothing created";
    EXPECT_EQ(window->ORMASERVER()->RecNo(), 1u);
    EXPECT_EQ(window->controlText("SET_TYPE"), "TO BE DETERMINED");
    EXPECT_EQ(window->controlText("SUPPLIER"), "<select supplier>");
    window->NEXTBUTTON();
    EXPECT_EQ(messages.last().title, "FILE BOTTOM");
    window->PREVIOUSBUTTON();
    EXPECT_EQ(messages.last().title, "FILE TOP");
}

TEST_F(ReturnWindow, OnAnEmptyTableTheFieldsShowNothing)
{
    {
        RMASERVER rma(ProgramFolder + "RMA.DBF", false, false);
        ASSERT_TRUE(rma.Zap());
    }
    auto window = make(kNone, false);
    // No record at all differs from a blank record: even the numeric fields show nothing rather
    // than a nought.
    for (const char *field : {"QTY", "UNITPRICE", "PROD", "CUST_RMANO"})
        EXPECT_EQ(window->controlText(QString::fromLatin1(field)), "") << field;
}

TEST_F(ReturnWindow, CloseDiscardsAnEmptyReturnAndPacksAndDeleteKeepsOne)
{
    const auto inFile = [] {
        RMASERVER rma(ProgramFolder + "RMA.DBF", true, true);
        return rma.RecCount();
    };
    // A new table holds one blank record.
    auto window = make(kNone, false);
    window->NEWBUTTON();
    EXPECT_EQ(window->controlText("CUST_RMANO"), "1");
    window->NEWBUTTON();
    EXPECT_EQ(window->controlText("CUST_RMANO"), "2") << "every New RMA takes a number";
    typeInto(*window, "SET_TYPE", "REFUND");
    window->LISTBOXSELECT("SET_TYPE");
    EXPECT_EQ(lastField("SET_TYPE").toString().trimmed(), "REFUND");
    // The stored REFUND does not save this return: a settlement type alone leaves it empty, and
    // Cancel deletes it.
    window->CANCELBUTTON();
    EXPECT_TRUE(window->LDELETEDREC) << "no name, item or supplier: discarded";
    EXPECT_TRUE(RebuildFlags[RebuildReturns]);
    EXPECT_TRUE(DialogText.isEmpty());
    // Destroying the window is what packs. The file held the blank record, return 1 and return 2,
    // and only return 2 was marked deleted, so two remain. Return 1, just as empty, stays because
    // it was not the one on show.
    window.reset();
    EXPECT_EQ(inFile(), 2u) << "the discarded return is packed away at Close";

    // The blank first record and return 1: deleting both leaves the window
    // on no return, as the file still holds them until Close packs it.
    auto again = make(kNone, false);
    again->DELETEBUTTON();
    EXPECT_EQ(again->controlText("CUST_RMANO"), "1") << "the next return is shown";
    again->DELETEBUTTON();
    EXPECT_EQ(undeleted(), 0);
    EXPECT_TRUE(again->controlText("CUST_RMANO").isEmpty());
    {
        // Another station has the table open: nothing is packed.
        RMASERVER other(ProgramFolder + "RMA.DBF", true, false);
        // While the other handle is open, the window cannot have the table for itself, so closing
        // it leaves both deleted records in place.
        again->CANCELBUTTON();
        again.reset();
        EXPECT_EQ(inFile(), 2u);
    }
    auto third = make(kNone, false);
    third->NEWBUTTON();
    third->DELETEBUTTON();
    third->CANCELBUTTON();
    third.reset();
    EXPECT_EQ(inFile(), 0u) << "alone on the table, Close packs it";

    // The only record in the file deleted: a blank one takes its place.
    auto last = make(kNone, false);
    last->NEWBUTTON();
    // The number comes from a counter, not from the records: the table was empty, yet after 1, 2
    // and 3 were given out the next is 4.
    EXPECT_EQ(last->controlText("CUST_RMANO"), "4");
    last->DELETEBUTTON();
    // The file held just this one record, so its deletion adds a blank one. In the second window
    // above the file held two, nothing was added, and the count fell to 0.
    EXPECT_EQ(undeleted(), 1);
    EXPECT_TRUE(last->controlText("CUST_RMANO").isEmpty());
    EXPECT_EQ(last->controlText("SET_TYPE"), "TO BE DETERMINED");
    EXPECT_EQ(last->controlText("SUPPLIER"), "<select supplier>");
}

TEST_F(ReturnWindow, ARefusedCounterLockGivesNumberNought)
{
    auto window = make(kNone, false);
    DBSERVER numbers(tablePath(StoreTable::Numbers));
    ASSERT_TRUE(numbers.GoTop() && numbers.RLock());
    // Queued before New, because the refused lock brings up a message and Cancel is the reply that
    // ends the attempt.
    messages.answer(MessageReply::Cancel);
    window->NEWBUTTON();
    numbers.Unlock();
    EXPECT_EQ(window->controlText("CUST_RMANO"), "0");
    EXPECT_EQ(lastField("CUST_RMANO").toString().trimmed(), "0");
}

TEST_F(ReturnWindow, TwentyColumnOutputRefusesThePrintOut)
{
    auto window = make(kNone, false);
    PrinterOutputMode = 3;
    EXPECT_FALSE(window->PRINTBUTTON());
    EXPECT_EQ(messages.last().text, "Cannot print RMA on a 20 column printer.");
    PrinterOutputMode = 1;
}

// The Print button puts the store's header text first, read as the store's
// files are written (Windows-1252): a curly apostrophe or a euro sign in
// HEADER.TXT comes out as itself. Each header line follows a line break, so
// the print-out opens with an empty line.
TEST_F(ReturnWindow, ThePrintOutHeadsWithTheStoresHeaderText)
{
    {
        QFile header(DataFolder + "HEADER.TXT");
        ASSERT_TRUE(header.open(QIODevice::WriteOnly));
        // The literal is split because a hex escape takes in all hex digits that follow: \x80
        // directly before 5 would be read as one escape. The s after \x92 is no hex digit and
        // needs no split.
        header.write("Joe\x92s Hardware\r\nGifts from \x80"
                     "5\r\n");
    }
    RecordedPreviews previews;
    ScopedService<PrintFilePreview> usePreviews(previews);
    auto window = make(kNone, false);
    window->NEWBUTTON();
    typeInto(*window, "LNAME", "Lee");
    EXPECT_TRUE(window->PRINTBUTTON());
    ASSERT_EQ(previews.shown.size(), 1);
    EXPECT_TRUE(previews.text(0).startsWith(QString::fromUtf8(
        "\nJoe\u2019s Hardware\nGifts from \u20ac5\nRETURN MERCHANDISE AUTHORIZATION\n")))
        << previews.text(0).toStdString();
}

TEST_F(ReturnWindow, TheRegistersReturnGetsTheNumberBelowTheItem)
{
    registerReturnWindows();
    setSetupField("FORCERMA", true);
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->CLGOTOP();
    pos->DISPCLIENT();
    // CASH SALE, the text that means no client, has 9 characters; more than 10 shows that a real
    // client is on the screen.
    ASSERT_GT(pos->MLECLIENT().trimmed().size(), 10);
    testsupport::ScopedWindow list = testsupport::ScopedWindow::with<ItemPickListArgs>(
        "INVENTORYPICKLIST",
        [](QWidget *owner, const ItemPickListArgs &) -> QWidget * { return new QDialog(owner); });
    // Scripted dialogs answer in the order queued: first the pick list, then the return window.
    // The list hands back the code and record number through globals and leaves the register's own
    // inventory on that record.
    dialogs.then([pos](QDialog *) {
        pos->OINVENTORY->Seek(QString("10050").leftJustified(16));
        EnteredCode = DialogText = "10050";
        DialogNumber = pos->OINVENTORY->RecNo();
        return int(QDialog::Accepted);
    });
    dialogs.then([](QDialog *dialog) {
        auto *rma = qobject_cast<RMAWIN *>(dialog);
        EXPECT_NE(rma, nullptr);
        if (rma)
            rma->OKBUTTON();
        return dialog->result();
    });
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    pos->POSRETURN();
    const QStringList lines = rows(*pos);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).startsWith("10050"));
    EXPECT_EQ(lines.at(1), "RMA 1");
}

TEST_F(ReturnWindow, TheWindowFitsTheScreenAndTheMenuOnlyBrowses)
{
    const int before = undeleted();
    auto window = make(kNone, true);
    EXPECT_FALSE(window->LNEWRMA);
    EXPECT_EQ(undeleted(), before) << "a client but no line: nothing created";
    EXPECT_LE(window->width(), 1024);
    EXPECT_LE(window->height(), 768);
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(child->geometry()) ||
                    child->objectName().isEmpty())
            << child->objectName().toStdString() << " " << child->geometry().right() << ","
            << child->geometry().bottom() << " in " << window->width() << "x" << window->height();
}

// The window shows the second return with a phone typed and the focus still
// in the field; the table moves, then the field is left. No other return
// changes, read back from the file byte for byte.
TEST_F(ReturnWindow, EveryWayTheTableMovesUnderTheWindowWritesOnlyTheReturnTypedOn)
{
    const QString file = ProgramFolder + "RMA.DBF";
    struct Case {
        const char *name;
        std::function<void(RMAWIN &)> move;
        QList<quint32> changed;
        const char *phone; // the second return's phone afterwards
    };
    // New stores the typed phone on return 2 and appends record 4. With notices suspended the
    // window is not told of the move, so the typing is dropped and no record changes, record 3
    // included. When another station changes a different field, both values survive; when it
    // deletes the return, the phone is still written to it.
    const Case cases[] = {
        {"New", [](RMAWIN &w) { w.NEWBUTTON(); }, {2, 4}, "555-9999"},
        {"a command with the notices suspended",
         [](RMAWIN &w) {
             w.ORMASERVER()->SuspendNotification();
             w.ORMASERVER()->GoTo(3);
             w.ORMASERVER()->ResetNotification();
         },
         {},
         "555-0002"},
        {"another station changes the return",
         [file](RMAWIN &) { changeElsewhere(file, 2, "SUPP_PHONE", QStringLiteral("555-7777")); },
         {2},
         "555-9999"},
        {"another station deletes the return",
         [file](RMAWIN &) { changeElsewhere(file, 2); },
         {2},
         "555-9999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            RMASERVER rma(file, false, false);
            ASSERT_TRUE(rma.Used()) << rma.Status().toStdString();
            rma.Zap();
            for (const char *phone : {"555-0001", "555-0002", "555-0003"})
                rma.AppendRecord({{QStringLiteral("CUST_PHONE"), QString::fromLatin1(phone)}});
            rma.Commit();
        }
        auto window = make(kNone, false);
        showActive(window.get());
        window->ORMASERVER()->GoTo(2);
        // Taken after the window has opened and moved, so that only the steps of the case count as
        // changes.
        const QList<QByteArray> before = recordBytes(file);
        auto *phone = qobject_cast<QLineEdit *>(window->control("CUST_PHONE"));
        ASSERT_NE(phone, nullptr);
        typeOver(phone, QStringLiteral("555-9999"));
        c.move(*window);
        leaveField();
        EXPECT_EQ(changedRecords(before, recordBytes(file)), c.changed);
        RMASERVER check(file, true, true);
        check.SetDeleted(false);
        check.GoTo(2);
        EXPECT_EQ(check.FieldGet("CUST_PHONE").toString().trimmed(), c.phone);
        // The case is picked out by the end of its name, so rewording that name also changes the
        // value expected here.
        EXPECT_EQ(check.FieldGet("SUPP_PHONE").toString().trimmed(),
                  QLatin1String(c.name).endsWith(QLatin1String("changes the return")) ? "555-7777"
                                                                                      : "");
        const DBSERVER &rma = *window->ORMASERVER();
        // The field must follow the record the server now stands on: after the move to record 3
        // that is 555-0003, and past the end it is empty.
        EXPECT_EQ(phone->text(),
                  rma.EOF_() ? QString() : rma.FieldGet("CUST_PHONE").toString().trimmed());
        window->close();
    }
}
