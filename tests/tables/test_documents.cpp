// Document texts and lists: slip-printer header and footer, return address,
// client address block, printing a free text through the report work table,
// payment-method slots, the size/colour matrix and the supplier list.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QWidget>
#include <vector>

#include "common/globals.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/mkdbf.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// Text with the given numbers of blanks before and after it.
QString padded(int left, const QString &text, int right)
{
    return QString(left, u' ') + text + QString(right, u' ');
}

// Points the program's folder values at one temporary folder, so the functions under test find the
// files a test has put there. Tests change program values such as PrinterOutputMode, DayFirstDates
// and TenderNames without restoring them; the reset before and after each test keeps those changes
// from reaching the next one.
class DocumentsTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_documents"};
    ScriptedMessages messages;

    // Ends in a slash because file names are appended to it directly, as in folder() +
    // "CLIENT.DBF".
    QString folder() const { return QString::fromStdString(tmp.path()) + "/"; }
    void SetUp() override
    {
        // The reset comes first so that the values set below are the ones in force during the
        // test.
        resetProgramValues();
        DataFolder = folder();
        ProgramFolder = folder();
        SettingsFolder = folder();
        PrintFile = folder() + "PRNT.DBF";
    }
    void TearDown() override { resetProgramValues(); }
    // Takes raw bytes and not a QString, so that a test decides the encoding itself: "CAF\xC9"
    // puts the single byte C9 in the file.
    void writeFile(const char *name, const std::string &bytes)
    {
        testsupport::writeAll(tmp.file(name), bytes);
    }
};

// --- header and footer --------------------------------------------------------

struct SlipCase {
    const char *label;
    int mode;
    std::string file; // nothing written when empty
    QString expected;
};

// Mode 2 centres in 40 columns and mode 3 in 20; modes 1 and 4 give an empty text. The left margin
// is half the free width rounded down, and the right one takes the rest: "123 MAIN ST" has 11
// characters, so 40 columns leave 29 blanks, 14 before and 15 after. The line break stands before
// each line, not after it.
TEST_F(DocumentsTest, HeaderAndFooterAreCentredForTheSlipPrinters)
{
    const std::string twoLines = "MY STORE\r\n123 MAIN ST";
    // In the case cut before trimming, ten blanks and sixteen letters are cut to 20 characters,
    // which leaves ten letters, centred with 5 blanks on each side. Trimming first would have kept
    // all sixteen letters with 2 on each side. A file of blanks and line breaks alone gives
    // nothing, yet a closing line break after real text gives a full line of 20 blanks.
    const SlipCase cases[] = {
        {"40 columns", 2, twoLines,
         kCrLf + padded(16, "MY STORE", 16) + kCrLf + padded(14, "123 MAIN ST", 15)},
        {"20 columns", 3, twoLines,
         kCrLf + padded(6, "MY STORE", 6) + kCrLf + padded(4, "123 MAIN ST", 5)},
        {"full-page invoice", 1, twoLines, ""},
        {"printer off", 4, twoLines, ""},
        {"no file", 2, "", ""},
        {"blank file", 2, "   \r\n  \r\n", ""},
        {"lines trimmed before centring", 3, "   AB   \r\nCD  ",
         kCrLf + padded(9, "AB", 9) + kCrLf + padded(9, "CD", 9)},
        {"long line cut to the width", 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nX",
         kCrLf + "ABCDEFGHIJKLMNOPQRST" + kCrLf + padded(9, "X", 10)},
        // The last part is cut to the width before its blanks are trimmed.
        {"last line cut, then trimmed", 3, "A\r\n          ABCDEFGHIJKLMNOP",
         kCrLf + padded(9, "A", 10) + kCrLf + padded(5, "ABCDEFGHIJ", 5)},
        {"trailing line break gives a blank line", 3, "SHOP\r\n",
         kCrLf + padded(8, "SHOP", 8) + kCrLf + QString(20, u' ')},
        {"soft line break", 3, "SHOP\x8D\nSTREET",
         kCrLf + padded(8, "SHOP", 8) + kCrLf + padded(7, "STREET", 7)},
        {"Windows-1252 text", 3, "CAF\xC9", kCrLf + padded(8, QStringLiteral("CAFÉ"), 8)},
    };
    for (const char *name : {"HEADER.TXT", "FOOTER.TXT"}) {
        const bool header = std::string(name) == "HEADER.TXT";
        for (const SlipCase &c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.label);
            // Both files go before each case, or one left by the case before would be read in "no
            // file" and in the check of the other function. Removing a file that does not exist is
            // no error here.
            std::filesystem::remove(tmp.file("HEADER.TXT"));
            std::filesystem::remove(tmp.file("FOOTER.TXT"));
            // An empty string leaves the file absent, which is not the same as writing a file of
            // zero bytes.
            if (!c.file.empty())
                writeFile(name, c.file);
            PrinterOutputMode = c.mode;
            EXPECT_EQ(header ? INSERTHEADER() : INSERTFOOTER(), c.expected);
            // Each reads its own file only.
            EXPECT_EQ(header ? INSERTFOOTER() : INSERTHEADER(), QString());
        }
    }
    // A missing or blank file is an ordinary state: none of the cases may bring up a message.
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(DocumentsTest, HeaderReadsOnlyTheFirstThousandBytes)
{
    // 33 lines of 30 bytes, then a line that runs past byte 1000.
    std::string text;
    for (int i = 0; i < 33; ++i)
        text += std::string(28, 'X') + "\r\n";
    // The expected texts rest on this size: 990 bytes leave room for ten more, so of the sixteen
    // characters added next just "0123456789" is read, and 40 columns centre it with 15 blanks on
    // each side.
    ASSERT_EQ(text.size(), 990u);
    PrinterOutputMode = 2;

    writeFile("header.txt", text + "0123456789ABCDEF"); // found whatever the case of its name
    QString result = INSERTHEADER();
    EXPECT_TRUE(result.endsWith(kCrLf + padded(15, "0123456789", 15))) << result.toStdString();
    // One line break before each of the 33 full lines and one before the part line.
    EXPECT_EQ(result.count(kCrLf), 34);

    // A file of exactly 1000 bytes is read whole.
    writeFile("header.txt", text + "0123456789");
    // The same result as from the longer file shows that the cut falls after byte 1000 and not
    // before it.
    EXPECT_EQ(INSERTHEADER(), result);
}

// Unlike the header and footer, this text is neither trimmed nor centred: leading blanks and the
// closing line break come back unchanged.
TEST_F(DocumentsTest, ReturnAddressIsTheFileAsItStandsUpToFiveHundredBytes)
{
    EXPECT_EQ(RETURNADDRESS(), QString());
    writeFile("RETADDR.ADD", "  My Store\r\n  1 Main St\r\n");
    EXPECT_EQ(RETURNADDRESS(), QStringLiteral("  My Store\r\n  1 Main St\r\n"));
    // These are 501 bytes. The B is byte 500 and is still read; the C is dropped.
    writeFile("RETADDR.ADD", std::string(499, 'A') + "BC");
    EXPECT_EQ(RETURNADDRESS(), QString(499, u'A') + "B");
}

// --- client address -----------------------------------------------------------

struct AddressCase {
    const char *label;
    // Fields not named here stay blank in the appended record.
    std::vector<std::pair<const char *, QVariant>> fields;
    bool dayFirst;
    QString expected;
};

// Blank fields leave no line of their own, except that a record with nothing but a name gets one
// empty line after it. On the city line two blanks follow the city and the state whenever they are
// filled, even with nothing behind them: "Truro  " and "ON  ".
TEST_F(DocumentsTest, ClientAddressBlock)
{
    const QString file = folder() + "CLIENT.DBF";
    MKDBF(QStringLiteral("CLIENT"), file);
    const AddressCase cases[] = {
        {"name only", {{"FNAME", "Ann"}, {"LNAME", "Lee"}}, false, "Ann Lee\r\n\r\n"},
        {"everything",
         {{"FNAME", " Ann "},
          {"LNAME", "Lee"},
          {"COMPANY", "Lee Tools"},
          {"ADDR1", "1 Main St"},
          {"ADDR2", "Suite 2"},
          {"CITY", "Halifax"},
          {"STATE", "NS"},
          {"ZIP", "B3H 1A1"},
          {"COUNTRY", "Canada"},
          {"WORKPHONE", "555-0100"},
          {"HOMEPHONE", "555-0101"},
          {"FAX", "555-0102"},
          {"EMAIL", "ann@example.com"},
          {"LPURCHASE", QDate(2017, 3, 4)}},
         false,
         "Ann Lee\r\nLee Tools\r\n1 Main St\r\nSuite 2\r\nHalifax  NS  B3H 1A1\r\nCanada\r\n"
         "555-0100\r\n555-0101\r\n555-0102\r\nann@example.com\r\nLast Purchase: 03/04/2017\r\n"},
        {"no company or second line, day-first date",
         {{"FNAME", "Bo"},
          {"LNAME", "Ray"},
          {"ADDR1", "9 Elm"},
          {"STATE", "ON"},
          {"LPURCHASE", QDate(2017, 3, 4)}},
         true,
         "Bo Ray\r\n9 Elm\r\nON  \r\nLast Purchase: 04/03/2017\r\n"},
        {"city and phone only",
         {{"FNAME", "Cy"}, {"LNAME", "Do"}, {"CITY", "Truro"}, {"HOMEPHONE", "555"}},
         false,
         "Cy Do\r\nTruro  \r\n555\r\n"},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.label);
        DBSERVER clients(file, false);
        // Emptying the table first leaves the appended record as the only one, without values from
        // the case before.
        ASSERT_TRUE(clients.Zap());
        ASSERT_TRUE(clients.Append());
        for (const auto &[name, value] : c.fields)
            ASSERT_TRUE(clients.FieldPut(QString::fromLatin1(name), value));
        // Decides how 4 March 2017 is written: 03/04/2017 when false, 04/03/2017 when true.
        DayFirstDates = c.dayFirst;
        // A known text on the clipboard shows that the call itself put the address there.
        QGuiApplication::clipboard()->setText("before");
        EXPECT_EQ(CLIENTADDRESSTEXT(clients), c.expected);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.expected);

        // The client pick list's calls leave the clipboard alone.
        QGuiApplication::clipboard()->setText("before");
        EXPECT_EQ(CLIENTADDRESSTEXT(clients, true), c.expected);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }
}

// --- printing a free text -------------------------------------------------------

class PrintStringTest : public DocumentsTest, public PrintFilePreview
{
  protected:
    int previews = 0;
    QWidget *previewOwner = nullptr;
    // Starts with a text no call passes, so that a preview opened with an empty title can be told
    // from one never opened.
    QString previewTitle = "unset";
    QStringList printed; // the work table's lines when the preview opened
    // Makes the fixture itself the preview service, so PRINTSTRING calls preview() below instead
    // of opening a window. As the last field it is destroyed first, while the fields that
    // preview() writes still exist.
    ScopedService<PrintFilePreview> previewing{*this};

    // Copies the work table at the moment of the call, because the next PRINTSTRING replaces its
    // contents.
    bool preview(QWidget *owner, const QString &title) override
    {
        ++previews;
        previewOwner = owner;
        previewTitle = title;
        printed = lines();
        return true;
    }
    // Reads the table in record order. Trimming removes the blanks that fill a character field up
    // to its width, and leading ones too, so the tests compare the words of a line and not its
    // indentation.
    QStringList lines() const
    {
        QStringList out;
        DBSERVER table(PrintFile, false);
        // EXPECT and not ASSERT, since ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(table.Used());
        for (table.GoTop(); !table.EOF_(); table.Skip())
            out << table.FieldGet(QStringLiteral("LINE")).toString().trimmed();
        return out;
    }
};

TEST_F(PrintStringTest, TextsOfOneLineOrNoneAreNotPrinted)
{
    for (const QString &text : {QString(), QStringLiteral("   "), QStringLiteral("  ONE LINE  ")}) {
        SCOPED_TRACE(text.toStdString());
        // Without this the count below would include the messages of the texts before.
        messages.clear();
        PRINTSTRING(nullptr, text);
        EXPECT_EQ(previews, 0);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, QStringLiteral("EMPTY"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Sorry - it appears there is nothing to print."));
    }
}

TEST_F(PrintStringTest, LinesReplaceThePreviousContentsAndOpenThePreview)
{
    QWidget owner;
    PRINTSTRING(&owner, "OLD 1\r\nOLD 2\r\nOLD 3");
    PRINTSTRING(&owner, "\r\n  FIRST  \r\n\r\nSECOND\r\n");
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(previewOwner, &owner);
    EXPECT_EQ(previewTitle, QString());
    // Only blanks are trimmed from the text: its leading line break is a
    // line, its closing one starts none.
    EXPECT_EQ(printed, (QStringList{"", "FIRST", "", "SECOND"}));

    // So a line after a line break is two lines, and they are printed.
    PRINTSTRING(&owner, "\r\nONE");
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(previews, 3);
    // The call before left four lines in the table; exactly two now shows that none of them
    // remain.
    EXPECT_EQ(printed, (QStringList{"", "ONE"}));
}

// The word lengths run through 1 to 13 in mixed order (1, 8, 2, 9 and so on), so lines end at
// varied points. The 120 words with their blanks make 949 characters, which needs at least six
// lines of 160.
TEST_F(PrintStringTest, LongTextIsWrappedAtWordsWithoutLosingAny)
{
    QStringList words;
    for (int i = 0; i < 120; ++i)
        words << QString(1 + (i * 7) % 13, QChar(u'a' + i % 26));
    const QString paragraph = words.join(u' ');
    const QString longWord(400, u'Z');
    PRINTSTRING(nullptr, paragraph + kCrLf + longWord);

    ASSERT_EQ(previews, 1);
    // Guards the index arithmetic below, which takes the last three lines as the long word and the
    // rest as the paragraph.
    ASSERT_GE(printed.size(), 5);
    // The unbroken word is cut into whole lines of the field's width.
    EXPECT_EQ(printed.mid(printed.size() - 3),
              (QStringList{QString(160, u'Z'), QString(160, u'Z'), QString(80, u'Z')}));
    const QStringList wrapped = printed.mid(0, printed.size() - 3);
    for (const QString &line : wrapped) {
        EXPECT_LE(line.size(), 160);
        EXPECT_FALSE(line.startsWith(u' ') || line.endsWith(u' '));
    }
    // Each line is filled: the next word would not have fitted.
    for (qsizetype i = 0; i + 1 < wrapped.size(); ++i)
        EXPECT_GT(wrapped[i].size() + 1 + wrapped[i + 1].section(u' ', 0, 0).size(), 160);
    // Joining with one blank restores the paragraph only if each break replaced a single blank and
    // no word was lost, split or moved.
    EXPECT_EQ(wrapped.join(u' '), paragraph);
}

TEST_F(PrintStringTest, WorkFileThatCannotBeMadeIsReported)
{
    // The folder "missing" is never made, so the table cannot be created. The text has two lines,
    // which gets it past the check for nothing to print.
    PrintFile = folder() + "missing/PRNT.DBF";
    PRINTSTRING(nullptr, "ONE\r\nTWO");
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
    EXPECT_EQ(messages.last().text, "Cannot write to temporary file " + PrintFile);
}

// --- payment-method slots -------------------------------------------------------

struct SlotCase {
    const char *label;
    QStringList tenderNames;
    // The three slots after these are the same in each case and are added in the loop.
    QStringList firstEight;
};

// Slots go by position: a refused, blank or absent name becomes "Empty" and the names after it do
// not move up. Names past the eighth are dropped, as "Extra" is.
TEST_F(DocumentsTest, TenderSlotsTakeTheConfiguredNamesButNotTheAccountMethods)
{
    const QString e = QStringLiteral("Empty");
    // A name is refused when, trimmed, it is part of the text that lists the account methods. That
    // is why "t, Price", which spans two of them, gives "Empty". The trimming serves the
    // comparison only: "  Interac  " keeps its blanks.
    const SlotCase cases[] = {
        {"default names (no mop.cfg)",
         TenderNames,
         {"Cash       ", "Visa       ", "Amex       ", "Mastercard ", "Discover   ", "Gift Card  ",
          "Debit Card ", "Check      "}},
        {"names from mop.cfg, Account in slot 3",
         {"Cash", "Visa", "Account", "Cheque", "On Account", "Price Quote", "Layaway"},
         {"Cash", "Visa", e, "Cheque", e, e, e, e}},
        {"parts of the account text, blank and untrimmed names",
         {" Quote ", "Lay", "", "  Interac  ", "On", "t, Price", "M", "Gift", "Extra"},
         {e, e, e, "  Interac  ", e, e, "M", "Gift"}},
        {"no names", {}, {e, e, e, e, e, e, e, e}},
    };
    for (const SlotCase &c : cases) {
        SCOPED_TRACE(c.label);
        // The first case copied the default names when the array was built, so overwriting the
        // program value does not disturb it.
        TenderNames = c.tenderNames;
        // The leftover entry shows that MOPINIT replaces the list and does not add to it.
        TenderSlotNames = QStringList{"stale"};
        MOPINIT();
        const QStringList fixed{"On Account ", "Price Quote", "Layaway    "};
        EXPECT_EQ(TenderSlotNames, c.firstEight + fixed);
    }
}

// --- size/colour matrix ---------------------------------------------------------

struct MatrixCase {
    const char *label;
    QString memo;
    QList<QStringList> expected;
};

// Bars separate rows and commas separate cells. Each row is brought to four cells: "S,RED" is
// filled up with two empty texts, and "EXTRA" as a fifth cell is dropped. A memo with headings but
// no rows gives an empty list, without the heading row.
TEST_F(DocumentsTest, MatrixMemoGivesRowsOfFourTexts)
{
    const MatrixCase cases[] = {
        {"example",
         "SIZE,COLOUR,STYLE|S,RED,A,2|M,BLUE,A,1|",
         {{"SIZE", "COLOUR", "STYLE", ""}, {"S", "RED", "A", "2"}, {"M", "BLUE", "A", "1"}}},
        {"no trailing bar, blanks around cells",
         " SIZE , COLOUR ,STYLE | S , RED ,A, 2 ",
         {{"SIZE", "COLOUR", "STYLE", ""}, {"S", "RED", "A", "2"}}},
        {"heading already ends in a comma",
         "SIZE,COLOUR,STYLE,|S,RED,A,2",
         {{"SIZE", "COLOUR", "STYLE", ""}, {"S", "RED", "A", "2"}}},
        {"short and long rows",
         "SIZE,COLOUR,STYLE|S,RED|M,BLUE,A,1,EXTRA",
         {{"SIZE", "COLOUR", "STYLE", ""}, {"S", "RED", "", ""}, {"M", "BLUE", "A", "1"}}},
        // The heading row is a row like the others once its comma is added:
        // a fourth heading is its fourth cell.
        {"four headings",
         "SIZE,COLOUR,STYLE,FIT|S,RED,A,2",
         {{"SIZE", "COLOUR", "STYLE", "FIT"}, {"S", "RED", "A", "2"}}},
        {"headings only", "SIZE,COLOUR,STYLE|", {}},
        {"empty", "", {}},
    };
    for (const MatrixCase &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MATRIXREAD(c.memo), c.expected);
    }
}

// --- supplier list --------------------------------------------------------------

struct Supplier {
    QString company, first, last, number;
};

// The company name is listed if there is one, otherwise first and last name with a blank between,
// which "MARY " keeps although no last name follows. A name is skipped when one already listed
// begins with it, so record order matters: ACME after ACME TOOLS is left out, while BOLT WORKS
// after BOLT is added.
TEST_F(DocumentsTest, SupplierListIsUpperCasedSortedAndSkipsNamesAlreadyBegun)
{
    // Builds the table anew on each call, with the CLIENT layout under the supplier file's name.
    auto make = [&](const std::vector<Supplier> &rows) {
        MKDBF(QStringLiteral("CLIENT"), folder() + "SUPPLIER.DBF");
        DBSERVER table(folder() + "SUPPLIER.DBF", false);
        for (const Supplier &s : rows) {
            EXPECT_TRUE(table.Append());
            table.FieldPut(QStringLiteral("COMPANY"), s.company);
            table.FieldPut(QStringLiteral("FNAME"), s.first);
            table.FieldPut(QStringLiteral("LNAME"), s.last);
            table.FieldPut(QStringLiteral("CUSTNO"), s.number);
        }
        // The rows must be written out before GETSUPPLIERLIST, which takes no table, opens the
        // file for itself.
        table.Commit();
    };

    // Has to run before the first make(), while the folder holds no supplier table.
    EXPECT_EQ(GETSUPPLIERLIST(), QStringList{"EMPTY"}); // no supplier table

    make({{"Zenith Supply", "", "", ""},
          {"", " john ", "smith", " a-12 "},
          {"acme tools", "Ann", "Lee", ""},
          {"ACME", "", "", ""}, // begins ACME TOOLS, already listed
          {"", "", "", ""},     // no name at all
          {"Bolt", "", "", ""},
          {"bolt works", "", "", ""}, // a longer name after BOLT is added
          {"", "mary", "", ""}});
    EXPECT_EQ(GETSUPPLIERLIST(), (QStringList{"ACME TOOLS", "BOLT", "BOLT WORKS",
                                              "JOHN SMITH #A-12", "MARY ", "ZENITH SUPPLY"}));

    // A table whose only record has no name counts the same as no table.
    make({{"", "", "", ""}});
    EXPECT_EQ(GETSUPPLIERLIST(), QStringList{"EMPTY"});
}

} // namespace
