// Stock transfers from the inventory window: the transfer window (F7) with
// its list, the local and the internet transfer, and taking a received
// transfer in (F6). A second location NTH lives under the program folder;
// the FTP window is a scripted stand-in.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/invtransfer.h"
#include "invtools_fixture.h"
#include "platform/paths.h"
#include "support/scoped_window.h"
#include "tables/catalogue.h"
#include "tables/mkdbf.h"
#include "xbase/dbf.h"

namespace
{

struct Line {
    QString plu;
    double quantity;
    bool operator==(const Line &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Line &l)
{
    return out << l.plu.toStdString() << " " << l.quantity;
}

// The lines of a transfer table not deleted, in record order.
std::vector<Line> linesOf(const QString &file)
{
    DBSERVER t(file, true, true);
    t.SetDeleted(true);
    std::vector<Line> lines;
    for (t.GoTop(); !t.EOF_(); t.Skip())
        lines.push_back({t.FieldGet("PLU").toString().trimmed(), t.FieldGet("ONHAND").toDouble()});
    return lines;
}

class TransferTest : public InventoryToolsTest
{
  protected:
    // What the FTP window does on a receive: the sent transfer files land in
    // `folder`, which it hands back as received.
    static void receiveInto(const QString &sent, const QString &folder)
    {
        for (const char *name : {"POSTRANS.DBF", "POSTRANS.FPT"}) {
            QFile::remove(folder + "/" + name);
            EXPECT_TRUE(QFile::copy(sent + name, folder + "/" + name));
        }
        DialogNumber = 1;
        DialogText = folder;
    }
    void SetUp() override
    {
        InventoryToolsTest::SetUp();
        addItems(
            {{"A1", "Anvil", "TOOLS", 10}, {"nut1", "Nut", "HARDWARE", 5}, {"C3", "Chain", "", 2}},
            true);
        put(2, "UNITPRICE1", 0.25);
        put(2, "NOTES", QStringLiteral("sold by the piece"));
        // The second location holds only the anvil.
        QDir().mkpath(ProgramFolder + "NTH");
        MKDBF("INV", nthFile());
        DBSERVER nth(nthFile(), false);
        nth.Append();
        nth.FieldPut("PLU", "A1");
        nth.FieldPut("PROD", "Anvil");
        nth.FieldPut("ONHAND", 1.0);
        nth.Commit();
        INVENTORYREINDEX(nth, nthFile());
    }
    QString nthFile() const { return ProgramFolder + "NTH/NTHINV.DBF"; }
    QString listFile() const { return platform::findFile(tablePath(StoreTable::Transfers)); }
    // Field `name` of the item `code` at the second location.
    QVariant nth(const QString &code, const char *name) const
    {
        DBSERVER t(nthFile(), true, true);
        for (t.GoTop(); !t.EOF_(); t.Skip())
            if (t.FieldGet("PLU").toString().trimmed() == code)
                return t.FieldGet(QString::fromLatin1(name));
        return {};
    }
    // Runs the transfer window from F7 with `steps`.
    void transferWindow(const std::function<void(MANUALTRANSFER *)> &steps)
    {
        dialogs.then([steps](QDialog *d) {
            auto *w = qobject_cast<MANUALTRANSFER *>(d);
            EXPECT_NE(w, nullptr);
            if (w)
                steps(w);
            return d->result();
        });
        window->INVENTORYTRANSFERS();
    }
    static void add(MANUALTRANSFER *w, const char *code, const char *quantity)
    {
        w->edit("STOCKCODE")->setText(QString::fromLatin1(code));
        w->edit("QTYTRANS")->setText(QString::fromLatin1(quantity));
        w->ADDBUTTON();
    }
    static void send(MANUALTRANSFER *w, const char *destination, bool internet = false)
    {
        w->DESTCOMBOBOX()->setCurrentText(QString::fromLatin1(destination));
        (internet ? w->RBREMOTE() : w->RBLOCAL())->setChecked(true);
        w->SENDBUTTON();
    }
};

} // namespace

TEST_F(TransferTest, ALocalTransferMovesTheListIntoTheSecondLocation)
{
    open();
    QStringList said;
    transferWindow([&](MANUALTRANSFER *w) {
        EXPECT_TRUE(w->RBLOCAL()->isChecked());
        add(w, "A1", "4");
        add(w, "nut1", ""); // an empty quantity is one
        messages.answer(MessageReply::Yes);
        add(w, "C3", "5"); // more than there is: asked, and added
        said << messages.last().title + ": " + messages.last().text;
        EXPECT_EQ(linesOf(listFile()), (std::vector<Line>{{"A1", 4}, {"nut1", 1}, {"C3", 5}}));
        messages.answer(MessageReply::Yes);
        send(w, "NTH");
        said << messages.last().title + ": " + messages.last().text;
    });
    EXPECT_EQ(said.value(0), "NOT ENOUGH STOCK: You are transferring 5.00 but you only have "
                             "2.00. Do you want to proceed anyway?");
    EXPECT_EQ(said.value(1), "DONE: 3 items have been transferred to inventory NTH. Do you want "
                             "to clear the transfers from this table?");
    EXPECT_EQ(column("ONHAND"), (QVariantList{6.0, 4.0, -3.0}));
    EXPECT_DOUBLE_EQ(nth("A1", "ONHAND").toDouble(), 5);
    // Items the destination lacked are made from the line, memos included.
    EXPECT_DOUBLE_EQ(nth("nut1", "ONHAND").toDouble(), 1);
    EXPECT_EQ(nth("nut1", "PROD").toString().trimmed(), "Nut");
    EXPECT_DOUBLE_EQ(nth("nut1", "UNITPRICE1").toDouble(), 0.25);
    EXPECT_EQ(nth("nut1", "NOTES").toString(), "sold by the piece");
    EXPECT_DOUBLE_EQ(nth("C3", "ONHAND").toDouble(), 5);
    // Cleared: the window closed and opens again on an empty list.
    EXPECT_TRUE(linesOf(listFile()).empty());
    transferWindow([](MANUALTRANSFER *w) {
        w->OTRANSFERSERVER()->GoTop();
        EXPECT_TRUE(w->OTRANSFERSERVER()->EOF_());
        w->QUITBUTTON();
    });
}

// A refused destination, a negative line and a source item in use: neither
// side changes, and Yes keeps only the line whose lock was refused.
TEST_F(TransferTest, ALocalTransferChangesNeitherSideOfARefusedLine)
{
    open();
    const QString name = ProgramFolder + "ZZZ/ZZZINV.DBF";
    QStringList said;
    transferWindow([&](MANUALTRANSFER *w) {
        add(w, "A1", "-3"); // no stock question; never sent
        add(w, "C3", "1");
        EXPECT_EQ(linesOf(listFile()), (std::vector<Line>{{"A1", -3}, {"C3", 1}}));
        for (const char *refused : {"../x", "N/T", "N.T", "NT", "pos", "ZZZ"}) {
            messages.clear();
            send(w, refused);
            said << messages.last().title + ": " + messages.last().text;
        }
        DBSERVER other(ActiveInventoryFile, true, false);
        other.GoTo(3);
        ASSERT_TRUE(other.RLock());
        messages.clear();
        messages.answer({MessageReply::Cancel, MessageReply::Yes});
        send(w, "NTH");
        said << messages.last().title + ": " + messages.last().text;
        EXPECT_EQ(messages.boxes().front().title, "RECORD BUSY");
    });
    const QString bad = "OOPS!: Sorry - the destination must be a location code of three "
                        "characters without blanks, \"/\", \"\\\", \":\" or \".\".";
    EXPECT_EQ(said, (QStringList{bad, bad, bad, bad,
                                 "OOPS!: Sorry - source and destination location cannot be the "
                                 "same on local transfers.",
                                 "FILE ERROR: Inventory file " + name + " not found.",
                                 "DONE: 0 items have been transferred to inventory NTH. Do you "
                                 "want to clear the transfers from this table?"}));
    EXPECT_EQ(column("ONHAND"), (QVariantList{10.0, 5.0, 2.0}));
    EXPECT_DOUBLE_EQ(nth("A1", "ONHAND").toDouble(), 1);
    EXPECT_FALSE(nth("C3", "PLU").isValid());
    EXPECT_EQ(linesOf(listFile()), (std::vector<Line>{{"C3", 1}}));
}

TEST_F(TransferTest, TheListIsKeptSortedPrintedAndEmptied)
{
    open();
    StoreName = "NORTH ROAD";
    transferWindow([&](MANUALTRANSFER *w) {
        add(w, "nut1", "2");
        add(w, "A1", "0.5");
        add(w, "C3", "1");
        // In Stock: a typed code, else the current line's.
        w->edit("STOCKCODE")->setText("a1");
        w->ONHANDBUTTON();
        EXPECT_EQ(messages.last().text, "Item: Anvil\r\r10.00 available for transfer.");
        w->edit("STOCKCODE")->clear();
        w->OTRANSFERSERVER()->GoTop(); // "Anvil" sorts before "Chain" and "Nut"
        w->OTRANSFERSERVER()->Skip(2);
        w->ONHANDBUTTON();
        EXPECT_EQ(messages.last().text, "Item: Nut\r\r5.00 available for transfer.");
        w->edit("STOCKCODE")->setText("Q9");
        w->ONHANDBUTTON();
        EXPECT_EQ(messages.last().title, "NOT FOUND");
        add(w, "Q9", "1");
        EXPECT_EQ(messages.last().text, "Sorry - stock code Q9 was not located in the inventory.");

        w->SORTBUTTON(); // stock-code order
        w->DESTCOMBOBOX()->setCurrentText("nth");
        w->PRINTBUTTON();
        DBSERVER printed(PrintFile, true, true);
        QStringList lines;
        for (printed.GoTop(); !printed.EOF_(); printed.Skip())
            lines << printed.FieldGet(1).toString().trimmed();
        auto line = [](const char *quantity, const char *prod, const char *plu) {
            return QString::fromLatin1(quantity) + "  " +
                   QString::fromLatin1(prod).leftJustified(30) + "  " + plu;
        };
        EXPECT_EQ(lines, (QStringList{"NORTH ROAD", "AUDIT TRAIL OF STOCK TRANSFERS MARCH 9, 2026",
                                      "FROM POS TO NTH", "", line("0.50", "Anvil", "A1"),
                                      line("1.00", "Chain", "C3"), line("2.00", "Nut", "nut1")}));

        // Delete Item takes the current line; the next one becomes current.
        w->OTRANSFERSERVER()->GoTop();
        w->DELETEBUTTON();
        EXPECT_EQ(w->OTRANSFERSERVER()->FieldGet("PLU").toString().trimmed(), "C3");
        // Delete All is refused while another station has the list open.
        {
            DBSERVER other(listFile(), true, false);
            messages.answer(MessageReply::Yes);
            w->CLEARBUTTON();
            EXPECT_EQ(messages.last().text, "Failed to lock the transfer file for deletion. Does "
                                            "another user or process have access?");
        }
        EXPECT_EQ(linesOf(listFile()).size(), 2u);
        messages.answer(MessageReply::Yes);
        w->CLEARBUTTON();
        EXPECT_TRUE(linesOf(listFile()).empty());
        add(w, "A1", "1");
        w->OTRANSFERSERVER()->GoTop();
        EXPECT_EQ(w->OTRANSFERSERVER()->FieldGet("PLU").toString().trimmed(), "A1");
        w->OTRANSFERSERVER()->GoTop();
        w->DELETEBUTTON();
        messages.clear();
        w->PRINTBUTTON();
        EXPECT_EQ(messages.last().title + ": " + messages.last().text,
                  "NOTHING TO PRINT: Sorry - the transfer list is empty.");
        w->QUITBUTTON();
    });
    // Close packed the deleted line out of the file.
    DBSERVER list(listFile(), true, true);
    EXPECT_EQ(list.RecCount(), 0u);
}

// Find puts the code the find dialog chose into the stock code field; a
// transfer that ended before moving anything leaves the fields as they were,
// and one that ran empties them.
TEST_F(TransferTest, TheEntryFieldsStayUntilATransferRuns)
{
    testsupport::ScopedWindow find = testsupport::ScopedWindow::with<TableWindowArgs>(
        "INVENTORYFIND", [](QWidget *, const TableWindowArgs &) -> QWidget * {
            DialogText = QStringLiteral("C3").leftJustified(16);
            DialogNumber = 3;
            return nullptr;
        });
    testsupport::ScopedWindow ftp = testsupport::ScopedWindow::with<FtpWindowArgs>(
        "FTPWIN", [](QWidget *, const FtpWindowArgs &) -> QWidget * { return nullptr; });
    open();
    const struct {
        const char *name;
        const char *destination;
        bool internet;
        MessageReply answer; // to the relief or the clearing question
        const char *left;    // the stock code field afterwards
    } cases[] = {
        {"to its own location", "POS", false, MessageReply::Ok, "C3              "},
        {"to a location not here", "ZZZ", false, MessageReply::Ok, "C3              "},
        {"relief declined", "NTH", true, MessageReply::No, "C3              "},
        {"moved, the list kept", "NTH", false, MessageReply::No, ""},
    };
    transferWindow([&](MANUALTRANSFER *w) {
        add(w, "A1", "1");
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            w->FINDBUTTON();
            EXPECT_EQ(w->edit("STOCKCODE")->text(), "C3              ");
            EXPECT_TRUE(DialogText.isEmpty());
            w->edit("QTYTRANS")->setText("2");
            if (c.answer != MessageReply::Ok)
                messages.answer(c.answer);
            send(w, c.destination, c.internet);
            EXPECT_EQ(w->edit("STOCKCODE")->text(), QString::fromLatin1(c.left));
            EXPECT_EQ(w->edit("QTYTRANS")->text(), *c.left ? "2" : "");
        }
        w->QUITBUTTON();
    });
    EXPECT_EQ(column("ONHAND"), (QVariantList{9.0, 5.0, 2.0}));
}

// Close leaves deleted lines in a list another station has open.
TEST_F(TransferTest, CloseLeavesAListInUseElsewhereUnpacked)
{
    open();
    std::unique_ptr<DBSERVER> other;
    transferWindow([&](MANUALTRANSFER *w) {
        add(w, "A1", "1");
        add(w, "C3", "1");
        w->OTRANSFERSERVER()->GoTop();
        w->DELETEBUTTON();
        other = std::make_unique<DBSERVER>(listFile(), true, false);
        w->QUITBUTTON();
    });
    EXPECT_EQ(other->RecCount(), 2u);
    other.reset();
    EXPECT_EQ(linesOf(listFile()), (std::vector<Line>{{"C3", 1}}));
}

TEST_F(TransferTest, AnInternetTransferOffersACopyOfTheRelievedLines)
{
    open();
    // Without an FTP window nothing is relieved.
    transferWindow([&](MANUALTRANSFER *w) {
        add(w, "A1", "4");
        add(w, "C3", "1");
        messages.clear();
        send(w, "NTH", true);
        ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
        EXPECT_EQ(messages.last().title, "NOT AVAILABLE");
        w->QUITBUTTON();
    });
    EXPECT_EQ(column("ONHAND"), (QVariantList{10.0, 5.0, 2.0}));

    std::vector<Line> offered;
    QString mode, text;
    bool memoOffered = false;
    testsupport::ScopedWindow ftp = testsupport::ScopedWindow::with<FtpWindowArgs>(
        "FTPWIN", [&](QWidget *, const FtpWindowArgs &args) -> QWidget * {
            mode = args.mode;
            text = DialogText;
            offered = linesOf(args.mode);
            memoOffered = QFile::exists(DataFolder + "NTHTRANS.FPT");
            return nullptr;
        });
    DBSERVER other(ActiveInventoryFile, true, false);
    other.GoTo(3);
    ASSERT_TRUE(other.RLock());
    transferWindow([&](MANUALTRANSFER *w) {
        messages.clear();
        messages.answer({MessageReply::Yes, MessageReply::Cancel});
        send(w, "NTH", true);
        EXPECT_EQ(messages.boxes().front().text,
                  "Ready to subtract the transferred items from the POS inventory. This process "
                  "is not reversible unless you restore the inventory from a backup. Do you want "
                  "to proceed? ");
    });
    other.Unlock();
    EXPECT_EQ(mode, DataFolder + "NTHTRANS.DBF");
    EXPECT_EQ(text, mode);
    EXPECT_EQ(offered, (std::vector<Line>{{"A1", 4}}));
    EXPECT_TRUE(memoOffered);
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(column("ONHAND"), (QVariantList{6.0, 5.0, 2.0}));
    // The copies are gone; the list stays as it was.
    EXPECT_FALSE(QFile::exists(DataFolder + "NTHTRANS.DBF"));
    EXPECT_FALSE(QFile::exists(DataFolder + "NTHTRANS.FPT"));
    EXPECT_EQ(linesOf(listFile()), (std::vector<Line>{{"A1", 4}, {"C3", 1}}));

    // To its own code the list itself is offered.
    transferWindow([&](MANUALTRANSFER *w) {
        messages.answer(MessageReply::Yes);
        send(w, "POS", true);
        EXPECT_EQ(mode, listFile());
    });
    EXPECT_EQ(column("ONHAND"), (QVariantList{2.0, 5.0, 1.0}));
}

// The copy under the destination's name is made before any stock moves:
// one that cannot be made is reported, nothing is relieved and the window
// closes as after a transfer.
TEST_F(TransferTest, AnInternetTransferWhoseCopyFailsMovesNoStock)
{
    testsupport::ScopedWindow ftp = testsupport::ScopedWindow::with<FtpWindowArgs>(
        "FTPWIN", [](QWidget *, const FtpWindowArgs &) -> QWidget * {
            ADD_FAILURE() << "nothing to offer";
            return nullptr;
        });
    // A folder where the copy would go.
    QDir().mkpath(DataFolder + "NTHTRANS.DBF");
    open();
    bool closed = false;
    transferWindow([&](MANUALTRANSFER *w) {
        add(w, "A1", "4");
        messages.clear();
        send(w, "NTH", true);
        closed = w->OTRANSFERSERVER() == nullptr;
    });
    ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.last().title, "FILE ERROR");
    EXPECT_TRUE(messages.last().text.startsWith("Failed to copy \r"))
        << messages.last().text.toStdString();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(column("ONHAND"), (QVariantList{10.0, 5.0, 2.0}));
    EXPECT_EQ(linesOf(listFile()), (std::vector<Line>{{"A1", 4}}));
}

TEST_F(TransferTest, ReceivingAddsTheDownloadedLinesEachTime)
{
    // The sender's list: a new item in small letters, a line locked here,
    // and lines that are never applied.
    const QString sent = station.root() + "sent/";
    QDir().mkpath(sent);
    MKDBF("TRANSFER", sent + "POSTRANS.DBF");
    {
        DBSERVER t(sent + "POSTRANS.DBF", false);
        struct Row {
            const char *plu, *prod;
            double quantity;
        };
        for (const Row &r : {Row{"A1", "Anvil (north)", 2.5}, Row{"w9", "Widget", 1.25},
                             Row{"C3", "Chain", 4}, Row{"", "Blank", 5}, Row{"A1", "Anvil", 0}}) {
            t.Append();
            t.FieldPut("PLU", r.plu);
            t.FieldPut("PROD", r.prod);
            t.FieldPut("ONHAND", r.quantity);
            t.FieldPut("UNITPRICE1", 3.0);
            t.FieldPut("NOTES", "from the north");
        }
        t.Commit();
    }
    open();
    messages.clear();
    window->INTERNETTRANSFERIN(); // no FTP window yet
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "NOT AVAILABLE");

    const QString folder = QDir(transferInFolder()).absolutePath();
    testsupport::ScopedWindow ftp = testsupport::ScopedWindow::with<FtpWindowArgs>(
        "FTPWIN", [&](QWidget *, const FtpWindowArgs &args) -> QWidget * {
            EXPECT_EQ(args.mode, "TRANS_IN");
            EXPECT_EQ(DialogNumber, 0);
            receiveInto(sent, folder);
            return nullptr;
        });
    DBSERVER other(ActiveInventoryFile, true, false);
    other.GoTo(3);
    ASSERT_TRUE(other.RLock());
    // A register holds the anvil and sells three of it before it lets go:
    // the received quantity is added to what it left.
    DBSERVER register_(ActiveInventoryFile, true, false);
    register_.GoTo(1);
    ASSERT_TRUE(register_.RLock());
    messages.clear();
    messages.answer(MessageReply::Yes);
    messages.answer(MessageReply::Retry, [&] {
        register_.FieldPut("ONHAND", 7.0);
        register_.Commit();
        register_.Unlock();
    });
    messages.answer(MessageReply::Cancel);
    window->INTERNETTRANSFERIN();
    other.Unlock();
    ASSERT_GE(messages.boxes().size(), 2u);
    const auto &boxes = messages.boxes();
    EXPECT_EQ(boxes[boxes.size() - 2].text, "2 records were updated from the transfer files "
                                            "representing 3.75 pieces of inventory");
    EXPECT_EQ(messages.last().title + ": " + messages.last().text,
              "NOT UPDATED: These items were in use and were not updated: C3");
    EXPECT_EQ(column("ONHAND"), (QVariantList{9.5, 5.0, 2.0, 1.25}));
    EXPECT_EQ(codes().last(), "Widget");
    EXPECT_DOUBLE_EQ(get(4, "UNITPRICE1").toDouble(), 3);
    EXPECT_EQ(get(4, "NOTES").toString(), "from the north");
    EXPECT_EQ(get(1, "PROD").toString().trimmed(), "Anvil"); // only the quantity changes
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(DialogNumber, 0);

    // Nothing records which transfers were taken in: the same download again
    // adds its quantities again, and the widget it made is not made twice.
    messages.clear();
    messages.answer(MessageReply::Yes);
    window->INTERNETTRANSFERIN();
    EXPECT_EQ(messages.last().text, "3 records were updated from the transfer files "
                                    "representing 7.75 pieces of inventory");
    EXPECT_EQ(column("ONHAND"), (QVariantList{12.0, 5.0, 6.0, 2.5}));
}

TEST_F(TransferTest, ReceivingATransferAfterAnotherBuildsItsOwnIndex)
{
    // Each download replaces the table and memo of the one before in the
    // receiving folder; the index the earlier receive built stays there.
    const QString sent = station.root() + "sent/";
    QDir().mkpath(sent);
    const QString folder = QDir(transferInFolder()).absolutePath();
    auto sendLines = [&](const std::vector<Line> &lines) {
        for (const char *name : {"POSTRANS.DBF", "POSTRANS.FPT"})
            QFile::remove(sent + name);
        MKDBF("TRANSFER", sent + "POSTRANS.DBF");
        {
            DBSERVER t(sent + "POSTRANS.DBF", false);
            for (const Line &l : lines) {
                t.Append();
                t.FieldPut("PLU", l.plu);
                t.FieldPut("PROD", l.plu);
                t.FieldPut("ONHAND", l.quantity);
            }
            t.Commit();
        }
        // A quantity wider than the field goes in as its digits alone.
        xbase::Table raw;
        ASSERT_TRUE(raw.open((sent + "POSTRANS.DBF").toStdString(), {.exclusive = true}).ok());
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].quantity > 1e9) {
                ASSERT_TRUE(raw.goTo(uint32_t(i + 1)).ok());
                ASSERT_TRUE(raw.putRaw("ONHAND",
                                       QByteArray::number(lines[i].quantity, 'f', 0).toStdString())
                                .ok());
            }
        ASSERT_TRUE(raw.commit().ok());
    };
    testsupport::ScopedWindow ftp = testsupport::ScopedWindow::with<FtpWindowArgs>(
        "FTPWIN", [&](QWidget *, const FtpWindowArgs &) -> QWidget * {
            receiveInto(sent, folder);
            return nullptr;
        });
    open();
    const struct {
        std::vector<Line> lines;
        const char *report;
        const char *refused;
    } cases[] = {
        {{{"A1", 1}}, "1 records were updated from the transfer files representing 1.00", ""},
        {{{"C3", 2}, {"nut1", 3}, {"A1", 4}},
         "3 records were updated from the transfer files representing 9.00",
         ""},
        {{}, "0 records were updated from the transfer files representing 0.00", ""},
        {{{"Z9", 1}}, "1 records were updated from the transfer files representing 1.00", ""},
        // A quantity (as another program may store it) that the on-hand
        // field cannot hold, for an item here and for a new one.
        {{{"A1", 6666666666.0}, {"NEW", 6666666666.0}, {"C3", 1}},
         "1 records were updated from the transfer files representing 1.00",
         "These items were in use and were not updated: A1, NEW"},
    };
    for (const auto &c : cases) {
        sendLines(c.lines);
        messages.clear();
        messages.answer(MessageReply::Yes);
        window->INTERNETTRANSFERIN();
        ASSERT_GE(messages.boxes().size(), 2u);
        const bool refused = *c.refused != 0;
        const MessageRequest &report =
            messages.boxes()[messages.boxes().size() - (refused ? 2 : 1)];
        EXPECT_EQ(report.text, QString::fromLatin1(c.report) + " pieces of inventory")
            << report.title.toStdString();
        if (refused) {
            EXPECT_EQ(messages.last().text, QString::fromLatin1(c.refused));
        }
    }
    EXPECT_EQ(column("ONHAND"), (QVariantList{15.0, 8.0, 5.0, 1.0}));
    EXPECT_EQ(codes().size(), 4) << "no item made for the quantity refused";
}
