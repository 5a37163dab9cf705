// The card transaction data, the card paths' tag reader and the masked form
// of card numbers.
#include "common/carddata.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/registervalues.h"
#include "common/xmlparse.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"

#include <gtest/gtest.h>

namespace
{

// CardTransactionData is one global table, so whatever a test leaves in it would reach the next.
// Both constructor and destructor empty it, and a test that wants rows must first call MERCURYDATA
// with "MakeArray"; "Read" and "Write" then address those rows by name. The message recorder
// catches the boxes that failed reads raise.
class CardData : public ::testing::Test
{
  protected:
    CardData() { CardTransactionData.clear(); }
    ~CardData() override { CardTransactionData.clear(); }
    TestStation station{"tolvane_carddata"};
    ScriptedMessages messages;
};

TEST_F(CardData, BuiltFromTheSettingsWithItsPlaceholders)
{
    INIFILESPEC &ini = station.settings();
    ini.WRITESTRING(QStringLiteral("MERCURY"), QStringLiteral("HOST_IP"),
                    QStringLiteral("10.0.0.1"));
    ini.WRITESTRING(QStringLiteral("MERCURYGIFT"), QStringLiteral("IPPORT"),
                    QStringLiteral("9100"));
    // The port row keeps just the number of the setting: "COM3:" is read back below as "3".
    ini.WRITESTRING(QStringLiteral("MERCURY"), QStringLiteral("PADPORT"), QStringLiteral("COM3:"));
    // The operator row comes from this global and not from the settings, so it too is set before
    // the table is built.
    CurrentStaff = QStringLiteral("ANNA");

    MERCURYDATA(QStringLiteral("MakeArray"));
    // The fatal form stops the test here on a wrong size, since first() and last() may not be
    // called on an empty list.
    ASSERT_EQ(CardTransactionData.size(), 36);
    EXPECT_EQ(CardTransactionData.first().name, QStringLiteral("HostIP"));
    EXPECT_EQ(CardTransactionData.last().name, QStringLiteral("R_RefNo"));
    struct Row {
        const char *name;
        const char *value;
    };
    for (const Row &r :
         {Row{"HostIP", "10.0.0.1"}, Row{"GiftIpPort", "9100"}, Row{"TerminalID", "001"},
          Row{"COMPort", "3"}, Row{"TranType", "Credit"}, Row{"TranCode", "TranCode"},
          Row{"AcctNo", "SecureDevice"}, Row{"Sequence", "0010010010"}, Row{"OperatorID", "ANNA"},
          Row{"Language", "English"}, Row{"CVVData", ""}, Row{"R_Balance", ""}})
        EXPECT_EQ(MERCURYDATA(QStringLiteral("Read"), QString::fromLatin1(r.name)),
                  QString::fromLatin1(r.value))
            << r.name;

    // A terminal id of its own; a build forgets what was written.
    ini.WRITESTRING(QStringLiteral("MERCURY"), QStringLiteral("TERMINAL_ID"), QStringLiteral("T9"));
    // The written value is read back first, so that the blank after the next build shows a loss
    // and not a write that never happened.
    MERCURYDATA(QStringLiteral("Write"), QStringLiteral("R_AuthCode"), QStringLiteral("A1"));
    EXPECT_EQ(MERCURYDATA(QStringLiteral("Read"), QStringLiteral("R_AuthCode")),
              QStringLiteral("A1"));
    MERCURYDATA(QStringLiteral("MakeArray"));
    EXPECT_EQ(MERCURYDATA(QStringLiteral("Read"), QStringLiteral("R_AuthCode")), QString());
    // Without this setting the same row held "001"; the rebuild picks up the new value.
    EXPECT_EQ(MERCURYDATA(QStringLiteral("Read"), QStringLiteral("TerminalID")),
              QStringLiteral("T9"));
    // Reading a known row raises no box, even where the row is blank as R_AuthCode is after the
    // rebuild.
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(CardData, NamesAreExactAndTheTableNeverGrows)
{
    MERCURYDATA(QStringLiteral("MakeArray"));
    // Positions count from 1 and 0 means not found, so the first of 36 rows is 1 and the last is
    // 36. A caller must take one off before indexing the list.
    EXPECT_EQ(AARRAYSCAN(CardTransactionData, QStringLiteral("HostIP")), 1);
    EXPECT_EQ(AARRAYSCAN(CardTransactionData, QStringLiteral("R_RefNo")), 36);
    EXPECT_EQ(AARRAYSCAN(CardTransactionData, QStringLiteral("hostip")), 0);
    EXPECT_EQ(AARRAYSCAN({}, QStringLiteral("HostIP")), 0);

    // Writing to an unknown name is dropped without a row being added and without a box; the count
    // of one further down belongs to the failed read alone.
    MERCURYDATA(QStringLiteral("Write"), QStringLiteral("NoSuchRow"), QStringLiteral("x"));
    EXPECT_EQ(CardTransactionData.size(), 36);
    // An unknown action gives an empty text and no box, although the row exists.
    EXPECT_EQ(MERCURYDATA(QStringLiteral("Other"), QStringLiteral("HostIP")), QString());

    // A failed read returns a single blank, which tells it apart from a row that is empty. The box
    // names the row in capitals whatever the caller wrote: "hostIp" becomes HOSTIP.
    EXPECT_EQ(MERCURYDATA(QStringLiteral("Read"), QStringLiteral("hostIp")), QStringLiteral(" "));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("ERROR READING HOSTIP\r"));
    EXPECT_EQ(messages.last().title, QStringLiteral("SYSTEM ERROR"));

    // With no table built, even a valid row name fails in the same way and adds a second box.
    CardTransactionData.clear();
    EXPECT_EQ(MERCURYDATA(QStringLiteral("Read"), QStringLiteral("R_AuthCode")),
              QStringLiteral(" "));
    EXPECT_EQ(messages.count(), 2u);
}

TEST(XmlParse, FirstElementInCapitalsAsItStands)
{
    struct Case {
        const char *text;
        const char *name;
        const char *result;
    };
    // An empty element and an absent one both give "N/A", so a caller cannot tell them apart. In
    // the RESULTTEXT row the search for TEXT stops inside the longer tag, and the value then runs
    // from GOOD to the first </TEXT>. With the PL: prefix the start matches but the end tag does
    // not, which gives the error text.
    const Case cases[] = {
        {"<r><Result>Success</Result></r>", "RESULT", "SUCCESS"},
        {"<RESULT> ok \r\n</RESULT>", "result", " OK \r\n"},
        {"<A>1</A><A>2</A>", "A", "1"},
        {"<RESULT></RESULT>", "RESULT", "N/A"},
        {"<OTHER>1</OTHER>", "RESULT", "N/A"},
        {"", "RESULT", "N/A"},
        {"<RESULT>SUCCESS", "RESULT", "Invalid XML response for <RESULT>. No </RESULT> was found."},
        // The start tag is found by its name and ">" alone.
        {"<RESULTTEXT>GOOD</RESULTTEXT><TEXT>x</TEXT>", "TEXT", "GOOD</RESULTTEXT><TEXT>X"},
        {"<PL:RESULT>1</PL:RESULT>", "RESULT",
         "Invalid XML response for <RESULT>. No </RESULT> was found."},
        {"<RESULT>&amp;</RESULT>", "RESULT", "&AMP;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XML_PARSE(QString::fromLatin1(c.text), QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.result))
            << c.text;
}

TEST(CardNumbers, MaskedButTheLastFourDigits)
{
    // Digits before the last four become X while blanks stay in place. Masking a number twice
    // changes nothing, and a text of just four digits has nothing to hide.
    EXPECT_EQ(maskCardNumber(QStringLiteral("4111111111111111")),
              QStringLiteral("XXXXXXXXXXXX1111"));
    EXPECT_EQ(maskCardNumber(QStringLiteral("4111 1111 1111 1234")),
              QStringLiteral("XXXX XXXX XXXX 1234"));
    EXPECT_EQ(maskCardNumber(QStringLiteral("XXXXXXXXXXXX1111")),
              QStringLiteral("XXXXXXXXXXXX1111"));
    EXPECT_EQ(maskCardNumber(QStringLiteral("1234")), QStringLiteral("1234"));
}

// Every run of 13 to 19 digits written out in a text is a card number to
// mask, in groups or not, whatever its check digit; shorter and longer runs
// stay as they are.
TEST(CardNumbers, EveryRunOf13To19DigitsInATextIsMasked)
{
    struct Case {
        const char *text;
        const char *masked;
    };
    // The last four are counted in digits, not groups: 98431 ends a 15-digit number and becomes
    // X8431. Five groups of four make 20 digits, one too many, so the match ends after 16 and 1225
    // stays. "12 4111..." makes 18 digits and is masked as one, while the word "then" breaks such
    // a run. The date has 10 digits before its colon, too few to match.
    const Case cases[] = {
        {"card 5500000000000004 amount 12.50 <n>12345",
         "card XXXXXXXXXXXX0004 amount 12.50 <n>12345"},
        {"id 1234567890123", "id XXXXXXXXX0123"},         // no valid check digit
        {"123456789012", "123456789012"},                 // 12 digits
        {"12345678901234567890", "12345678901234567890"}, // 20 digits run together
        {"4111 1111 1111 1111", "XXXX XXXX XXXX 1111"},
        {"4111-1111-1111-1111", "XXXX-XXXX-XXXX-1111"},
        {"3714 496353 98431", "XXXX XXXXXX X8431"},
        {";4111111111111111=2512101?", ";XXXXXXXXXXXX1111=2512101?"}, // track data
        {"%B4111111111111111^DOE/J^2512", "%BXXXXXXXXXXXX1111^DOE/J^2512"},
        {"4111 1111 1111 1111 1225", "XXXX XXXX XXXX 1111 1225"}, // a group runs on
        {"no 12 then 4111111111111111", "no 12 then XXXXXXXXXXXX1111"},
        {"12 4111111111111111", "XX XXXXXXXXXXXX1111"}, // masked together
        {"4111  1111 - 1111 1111", "XXXX  XXXX - XXXX 1111"},
        {"2026-12-27 14:05", "2026-12-27 14:05"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(maskCardNumbersIn(QString::fromLatin1(c.text)), QString::fromLatin1(c.masked))
            << c.text;
}

} // namespace
