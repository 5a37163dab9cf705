// The integrated card path's texts: the TStream requests of every family in
// the US and Canadian variants, the card request log with its card data
// masked and its roll-over, and the EMV receipt copies.
#include <QFile>
#include <QFileInfo>

#include "register/card_control.h"
#include "register/card_numbers.h"
#include "register/cards/datacaplog.h"
#include "register/cards/datacapreceipt.h"
#include "register/cards/tstream.h"

namespace
{

// Ends each row with CR LF, the last one too, so {"a", "b"} gives "a", CR LF, "b", CR LF. The
// expected requests are compared byte for byte, indentation included.
QString lines(std::initializer_list<const char *> rows)
{
    QString text;
    for (const char *row : rows)
        text += QString::fromLatin1(row) + QStringLiteral("\r\n");
    return text;
}

// Starts each test with a fresh transaction table that holds one invoice of 25.00. The tests then
// write only the values they are about, and MERCXML builds its text from the table and the
// station's settings.
class DatacapRequests : public CardControlStation
{
  protected:
    DatacapRequests()
    {
        // The table has to be made before the writes that fill it.
        MERCURYDATA("MakeArray");
        write("UserTrace", "POS-1001");
        write("InvoiceNo", "1001");
        write("RefNo", "1001");
        write("Duplicate", "None");
        write("PartialAuth", "Allow");
        write("Amount", "25.00");
    }
};

TEST_F(DatacapRequests, EmvSaleAndReturnInTheUsAndCanadianVariants)
{
    // MERCXML without an argument takes its code from the table, so the code is written first.
    write("TranCode", "EMVSale");
    // The fixture's ampersand in the merchant number comes out escaped. The purchase sits in an
    // Amount container, and the account names the secure device instead of a card number.
    EXPECT_EQ(MERCXML(), lines({"<?xml version='1.0'?>",
                                "<TStream>",
                                "   <Transaction>",
                                "      <HostOrIP>10.0.0.5</HostOrIP>",
                                "      <IpPort>9000</IpPort>",
                                "      <ComPort>9</ComPort>",
                                "      <MerchantID>M&amp;S-42</MerchantID>",
                                "      <OperatorID>ANNA</OperatorID>",
                                "      <LaneID>T1</LaneID>",
                                "      <TerminalID>T1</TerminalID>",
                                "      <TranCode>EMVSale</TranCode>",
                                "      <SecureDevice>EMV_VX805_MERCURY</SecureDevice>",
                                "      <InvoiceNo>1001</InvoiceNo>",
                                "      <RefNo>1001</RefNo>",
                                "      <Memo>Tolvane POS DSIEMV-US</Memo>",
                                "      <Frequency>OneTime</Frequency>",
                                "      <RecordNo>RecordNumberRequested</RecordNo>",
                                "      <SequenceNo>0010010010</SequenceNo>",
                                "      <PartialAuth>Allow</PartialAuth>",
                                "      <Account>",
                                "         <AcctNo>SecureDevice</AcctNo>",
                                "      </Account>",
                                "      <Amount>",
                                "         <Purchase>25.00</Purchase>",
                                "      </Amount>",
                                "   </Transaction>",
                                "</TStream>"}));

    // The flag is a global read when the text is built, so the same table now gives the other
    // variant.
    MercuryCanada = true;
    write("TranCode", "EMVReturn");
    // Written to show that the Canadian request leaves it out. It stays in the table, and the
    // voice authorisation further down does carry it.
    write("CVVData", "123");
    EXPECT_EQ(MERCXML(), lines({"<?xml version='1.0'?>",
                                "<TStream>",
                                "   <Transaction>",
                                "      <HostOrIP>10.0.0.5</HostOrIP>",
                                "      <IpPort>9000</IpPort>",
                                "      <ComPort>9</ComPort>",
                                "      <MerchantID>M&amp;S-42</MerchantID>",
                                "      <TerminalID>T1</TerminalID>",
                                "      <LaneID>T1</LaneID>",
                                "      <OperatorID>ANNA</OperatorID>",
                                "      <UserTrace>POS-1001</UserTrace>",
                                "      <MerchantLanguage>English</MerchantLanguage>",
                                "      <Memo>Tolvane POS EMV</Memo>",
                                "      <TranCode>EMVReturn</TranCode>",
                                "      <PadType>VX805</PadType>",
                                "      <InvoiceNo>1001</InvoiceNo>",
                                "      <Amount>",
                                "         <Purchase>25.00</Purchase>",
                                "      </Amount>",
                                "      <Duplicate>None</Duplicate>",
                                "      <PartialAuth>Allow</PartialAuth>",
                                "      <RefNo>1001</RefNo>",
                                "      <SequenceNo>0010010010</SequenceNo>",
                                "   </Transaction>",
                                "</TStream>"}))
        << "the Canadian request has no secure device, account or CVV";

    // A US voice authorisation carries the number the cashier was given, a
    // prepaid EMV request none of the recurring-payment lines.
    MercuryCanada = false;
    // The code, the number and the type are all read by the one MERCXML call that follows, so the
    // order of these writes does not matter.
    write("TranCode", "EMVVoiceAuth");
    write("R_AuthCode", "VA123");
    write("TranType", "PrePaid");
    const QString voice = MERCXML();
    // The number stored as R_AuthCode is sent under the name AuthCode, straight after the CVV. The
    // two lines are checked as one piece to fix their order as well.
    EXPECT_TRUE(
        voice.contains("      <CVVData>123</CVVData>\r\n      <AuthCode>VA123</AuthCode>\r\n"));
    // PartialAuth is absent even though the table still holds Allow: for a prepaid type the line
    // is dropped whatever its value.
    for (const char *absent : {"<Frequency>", "<RecordNo>", "<SequenceNo>", "<PartialAuth>"})
        EXPECT_FALSE(voice.contains(QString::fromLatin1(absent))) << absent;
}

TEST_F(DatacapRequests, PadDownloadAndResetInBothVariants)
{
    // The code is given as an argument here, and the stored TranCode is not needed. These requests
    // use an Admin element in place of Transaction, with everything indented one level deeper than
    // in a sale.
    const QString usDownload = MERCXML("EMVParamDownload");
    // The user trace of the download is a fixed text, not the POS-1001 that the fixture put in the
    // table.
    EXPECT_EQ(
        usDownload,
        lines({"<?xml version='1.0'?>", "   <TStream>", "      <Admin>",
               "         <HostOrIP>10.0.0.5</HostOrIP>", "         <IpPort>9000</IpPort>",
               "         <ComPort>9</ComPort>", "         <MerchantID>M&amp;S-42</MerchantID>",
               "         <OperatorID>ANNA</OperatorID>", "         <UserTrace>DevInt</UserTrace>",
               "         <TranCode>EMVParamDownload</TranCode>",
               "         <SecureDevice>EMV_VX805_MERCURY</SecureDevice>",
               "         <SequenceNo>0010010010</SequenceNo>", "      </Admin>", "   </TStream>"}));
    // The reset does take the trace from the table. Unlike the download it names the terminal,
    // twice under two element names, and leaves the operator out.
    EXPECT_EQ(
        MERCXML("EMVPadReset"),
        lines({"<?xml version='1.0'?>", "   <TStream>", "      <Admin>",
               "         <HostOrIP>10.0.0.5</HostOrIP>", "         <IpPort>9000</IpPort>",
               "         <ComPort>9</ComPort>", "         <MerchantID>M&amp;S-42</MerchantID>",
               "         <TerminalID>T1</TerminalID>",
               "         <SecureDevice>EMV_VX805_MERCURY</SecureDevice>",
               "         <TerminalName>T1</TerminalName>",
               "         <UserTrace>POS-1001</UserTrace>",
               "         <TranCode>EMVPadReset</TranCode>",
               "         <SequenceNo>0010010010</SequenceNo>", "      </Admin>", "   </TStream>"}));
    MercuryCanada = true;
    // The Canadian download has two UserTrace elements, the fixed one before the code and the
    // table's one after it. The pad type takes the place of the secure device, so a comparison by
    // element name alone would not tell the two traces apart.
    EXPECT_EQ(
        MERCXML("EMVParamDownload"),
        lines({"<?xml version='1.0'?>", "   <TStream>", "      <Admin>",
               "         <HostOrIP>10.0.0.5</HostOrIP>", "         <IpPort>9000</IpPort>",
               "         <ComPort>9</ComPort>", "         <MerchantID>M&amp;S-42</MerchantID>",
               "         <OperatorID>ANNA</OperatorID>", "         <UserTrace>DevInt</UserTrace>",
               "         <TranCode>EMVParamDownload</TranCode>",
               "         <UserTrace>POS-1001</UserTrace>",
               "         <MerchantLanguage>English</MerchantLanguage>",
               "         <PadType>VX805</PadType>", "         <SequenceNo>0010010010</SequenceNo>",
               "      </Admin>", "   </TStream>"}));
    // The Canadian reset adds the operator, the language, the invoice and the reference to what
    // the US one sends, and has a pad type where the US one has a secure device and a terminal
    // name.
    EXPECT_EQ(
        MERCXML("EMVPadReset"),
        lines({"<?xml version='1.0'?>", "   <TStream>", "      <Admin>",
               "         <HostOrIP>10.0.0.5</HostOrIP>", "         <IpPort>9000</IpPort>",
               "         <ComPort>9</ComPort>", "         <MerchantID>M&amp;S-42</MerchantID>",
               "         <TerminalID>T1</TerminalID>", "         <OperatorID>ANNA</OperatorID>",
               "         <MerchantLanguage>English</MerchantLanguage>",
               "         <PadType>VX805</PadType>", "         <InvoiceNo>1001</InvoiceNo>",
               "         <RefNo>1001</RefNo>", "         <UserTrace>POS-1001</UserTrace>",
               "         <TranCode>EMVPadReset</TranCode>",
               "         <SequenceNo>0010010010</SequenceNo>", "      </Admin>", "   </TStream>"}));
}

TEST_F(DatacapRequests, VoidsSendTheChargesReplyValuesBackAsTheyCame)
{
    // The names that begin with R_ hold what the processor replied to the charge. A void sends
    // them back under the plain names, so RefNo is Ref55 here and not the 1001 that the fixture
    // stored.
    write("TranCode", "VoidSaleByRecordNo");
    write("R_RefNo", "Ref55");
    write("R_AmtAuthorized", "25.00");
    write("R_AuthCode", "A1B2");
    // The ampersand is there on purpose: it goes out as it came, while the one in the merchant
    // number is escaped. The processor gets back exactly the text it gave.
    write("R_ProcessData", "|00|4100&x");
    write("R_RecordNo", "Rec+77/x");
    const QString credit = lines({"<?xml version='1.0'?>",
                                  "<TStream>",
                                  "   <Transaction>",
                                  "      <HostOrIP>10.0.0.5</HostOrIP>",
                                  "      <IpPort>9000</IpPort>",
                                  "      <ComPort>9</ComPort>",
                                  "      <MerchantID>M&amp;S-42</MerchantID>",
                                  "      <OperatorID>ANNA</OperatorID>",
                                  "      <TerminalID>T1</TerminalID>",
                                  "      <LaneID>T1</LaneID>",
                                  "      <TranType>Credit</TranType>",
                                  "      <TranCode>VoidSaleByRecordNo</TranCode>",
                                  "      <SecureDevice>EMV_VX805_MERCURY</SecureDevice>",
                                  "      <Memo>Tolvane POS DSIEMV-US</Memo>",
                                  "      <InvoiceNo>1001</InvoiceNo>",
                                  "      <RefNo>Ref55</RefNo>",
                                  "      <SequenceNo>0010010010</SequenceNo>",
                                  "      <Amount>",
                                  "         <Purchase>25.00</Purchase>",
                                  "      </Amount>",
                                  "      <AuthCode>A1B2</AuthCode>",
                                  "      <ProcessData>|00|4100&x</ProcessData>",
                                  "      <Frequency>OneTime</Frequency>",
                                  "      <RecordNo>Rec+77/x</RecordNo>",
                                  "   </Transaction>",
                                  "</TStream>"});
    EXPECT_EQ(MERCXML(), credit);
    // The voids are the same on a Canadian station.
    MercuryCanada = true;
    // Nothing was written in between, so the flag is the only difference between the two calls.
    EXPECT_EQ(MERCXML(), credit);
    MercuryCanada = false;

    // Which optional parts a void carries for its type and code. Each flag says whether the
    // element is present; processData also stands for the Frequency line, which comes and goes
    // with it.
    struct Case {
        const char *tranType, *tranCode;
        bool account, recordNo, processData, giftMemo;
    };
    // Only credit voids send the process data, and only the code by record number sends the record
    // number. That return still names an account, unlike the sale voided by record number above.
    // The oddly spelt prepaid type shows that the type is matched in any case, and it alone brings
    // the gift device and its memo.
    for (const Case &c : {Case{"Debit", "EMVVoidSale", true, false, false, false},
                          Case{"Credit", "VoidSale", true, false, true, false},
                          Case{"Credit", "VoidReturnByRecordNo", true, true, true, false},
                          Case{"pREPAId", "VoidSale", true, false, false, true}}) {
        // Names the code in a failure, as the checks below are the same for each case.
        SCOPED_TRACE(c.tranCode);
        write("TranType", c.tranType);
        write("TranCode", c.tranCode);
        const QString text = MERCXML();
        EXPECT_EQ(text.contains("<Account>"), c.account);
        EXPECT_EQ(text.contains("<RecordNo>"), c.recordNo);
        EXPECT_EQ(text.contains("<ProcessData>"), c.processData);
        EXPECT_EQ(text.contains("<Frequency>"), c.processData);
        EXPECT_TRUE(text.contains("<AuthCode>A1B2</AuthCode>"));
        // Memo and device are looked for as two neighbouring lines, which checks their order too.
        EXPECT_EQ(text.contains("<Memo>Tolvane POS DSIPDCX</Memo>\r\n      "
                                "<SecureDevice>GIFT_DEV</SecureDevice>"),
                  c.giftMemo);
    }
}

TEST_F(DatacapRequests, GiftIssueReloadBalanceAndRedemption)
{
    write("TranType", "PrePaid");
    // The full issue request, from which the reload and the balance below are derived. It has its
    // own host, port, memo and device, different from those of the card requests. The opening
    // Transaction tag is indented by four blanks and the closing one by three, and the comparison
    // holds both to that.
    const QString issue = lines({"<?xml version='1.0'?>",
                                 "<TStream>",
                                 "    <Transaction>",
                                 "      <HostOrIP>10.0.0.6</HostOrIP>",
                                 "      <IpPort>9100</IpPort>",
                                 "      <ComPort>9</ComPort>",
                                 "      <MerchantID>M&amp;S-42</MerchantID>",
                                 "      <OperatorID>ANNA</OperatorID>",
                                 "      <TerminalID>T1</TerminalID>",
                                 "      <LaneID>T1</LaneID>",
                                 "      <TranType>PrePaid</TranType>",
                                 "      <TranCode>Issue</TranCode>",
                                 "      <InvoiceNo>1001</InvoiceNo>",
                                 "      <RefNo>1001</RefNo>",
                                 "      <Memo>Tolvane POS DSIPDCX</Memo>",
                                 "      <SecureDevice>GIFT_DEV</SecureDevice>",
                                 "      <Account>",
                                 "         <AcctNo>SecureDevice</AcctNo>",
                                 "      </Account>",
                                 "      <Amount>",
                                 "         <Purchase>25.00</Purchase>",
                                 "      </Amount>",
                                 "   </Transaction>",
                                 "</TStream>"});
    // The flag ends as true, so the gift requests below are built as on a Canadian station.
    for (const bool canada : {false, true}) {
        MercuryCanada = canada;
        EXPECT_EQ(MERCXML("GiftIssue"), issue) << "the gift requests have one variant";
    }
    // A copy with one element changed: if the reload differed from the issue anywhere else, the
    // comparison would fail.
    QString reload = issue;
    reload.replace("<TranCode>Issue</TranCode>", "<TranCode>Reload</TranCode>");
    EXPECT_EQ(MERCXML("GiftReload"), reload);

    // The balance: no amount container, a zero purchase; a pad type of none
    // (any case, blanks around it) has the card number keyed.
    write("PadType", " none ");
    // Three replacements turn the issue into the balance. The table still holds an amount of
    // 25.00, so the zero purchase shows that the amount is not used.
    QString balance = issue;
    balance.replace("<TranCode>Issue</TranCode>", "<TranCode>Balance</TranCode>");
    balance.replace("<AcctNo>SecureDevice</AcctNo>", "<AcctNo>Prompt</AcctNo>");
    // The container goes with its purchase, and the new line moves out to the indentation that the
    // container had.
    balance.replace("      <Amount>\r\n         <Purchase>25.00</Purchase>\r\n      </Amount>\r\n",
                    "      <Purchase>0.00</Purchase>\r\n");
    EXPECT_EQ(MERCXML("GiftBalance"), balance);
    // The approval line of this void holds the word AuthCode itself, since no approval was written
    // to the table in this test.
    EXPECT_TRUE(
        MERCXML("VoidIssue")
            .contains("<TranCode>VoidIssue</TranCode>\r\n      <AuthCode>AuthCode</AuthCode>\r\n"));

    // This redemption has its purchase straight after the code, without a container, and the
    // invoice follows it.
    const QString redeem = MERCXML("NoNSFSale");
    EXPECT_TRUE(redeem.contains("      <TranCode>NoNSFSale</TranCode>\r\n      "
                                "<Purchase>25.00</Purchase>\r\n      <InvoiceNo>1001</InvoiceNo>"));
    EXPECT_FALSE(redeem.contains("<Amount>"));
    // The gift card's refund puts the amount back on the card.
    EXPECT_TRUE(MERCXML("Return").contains("<TranCode>Return</TranCode>"));
    // The same code for a credit type gives an empty text, so Return belongs to the gift cards
    // alone.
    write("TranType", "Credit");
    EXPECT_TRUE(MERCXML("Return").isEmpty());
}

TEST_F(DatacapRequests, CodesOutsideTheFamiliesGiveNothingAndValuesAreEscaped)
{
    // Codes are matched with their case, unlike the transaction type: emvsale is not EMVSale. The
    // result is an empty text, not a request with an unknown code.
    EXPECT_TRUE(MERCXML("emvsale").isEmpty());
    EXPECT_TRUE(MERCXML("Refund").isEmpty());
    write("TranCode", "EMVVoidSale");
    EXPECT_TRUE(MERCXML(" ").contains("<TranCode>EMVVoidSale</TranCode>"))
        << "a blank code takes the stored one";
    // The ampersand and both angle brackets are replaced, so a value can't close or open an
    // element.
    write("OperatorID", "Bob & <Sue>");
    EXPECT_TRUE(MERCXML().contains("<OperatorID>Bob &amp; &lt;Sue&gt;</OperatorID>"));
    // A name missing from the table is reported and written as a blank.
    CardTransactionData.removeAt(AARRAYSCAN(CardTransactionData, "MerchantID") - 1);
    // AARRAYSCAN counts from one and removeAt from zero, which is why one was taken off above.
    // With the row gone the element is still written, holding a single blank.
    EXPECT_TRUE(MERCXML().contains("<MerchantID> </MerchantID>"));
    // The missing name is given in capitals in the message.
    EXPECT_EQ(messages.last().text, "ERROR READING MERCHANTID\r");
}

// --- the card request log ---

QByteArray fileBytes(const QString &path)
{
    // Opened without text mode, so the line ends come back as they were written. A file that can't
    // be opened gives an empty array.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(DatacapRequests, TheLogKeepsEachExchangeWithCardDataMasked)
{
    const QString log = SettingsFolder + "cards.TXT";
    // Lower case on purpose: the log entry below has the name in capitals.
    CurrentStaff = "anna";
    // One number is plain and one has dashes, under element names of different case. The word
    // Prompt is no card number and has to come through unchanged.
    CARDLOG("<AcctNo>4111111111111111</AcctNo><CVVData>123</CVVData>",
            "<ACCTNO>4111-1111-1111-1111</ACCTNO><TextResponse>AP</TextResponse>"
            "<AcctNo>Prompt</AcctNo>");
    // The whole file is compared, since this is its first entry. Of 16 digits the first 12 become
    // X and the last four stay, with the dashes kept in place. The CVV element stays but loses its
    // whole value.
    EXPECT_EQ(fileBytes(log), QByteArray("\r\n") + QByteArray(50, '-') +
                                  "\r\n\r\nREQUEST BY : ANNA\r\n\r\n"
                                  "<AcctNo>XXXXXXXXXXXX1111</AcctNo><CVVData></CVVData>\r\n\r\n" +
                                  QByteArray(20, '-') +
                                  "\r\n\r\nRESPONSE:  \r\n\r\n"
                                  "<ACCTNO>XXXX-XXXX-XXXX-1111</ACCTNO><TextResponse>AP"
                                  "</TextResponse><AcctNo>Prompt</AcctNo>");
    CurrentStaff.clear();
    CARDLOG("second", "reply");
    // With no one signed on, the label is still written with nothing after it. The entry is added
    // after the first one, hence the search instead of a comparison of the whole file.
    EXPECT_TRUE(fileBytes(log).contains("REQUEST BY : \r\n\r\nsecond"));

    // The table dump leaves the security value out and masks the numbers.
    QList<CardDataRow> rows{{"AcctNo", "5454545454545454"},
                            {"CVVData", "999"},
                            {"R_AcctNo", "5454545454545454"},
                            {"Amount", "12.00"}};
    // The dump takes any list of rows, so it can be tried with values that never were in the
    // transaction table.
    CHECKARRAY(rows);
    // The dump is an ordinary log entry: its request half is a rule of 33 dashes and the heading,
    // and its response half has one line for each row, in the order of the rows. The security row
    // keeps its name and loses its value. Amount passes through unmasked.
    EXPECT_TRUE(fileBytes(log).endsWith(QByteArray(33, '-') + "\r\nMercuryData Array\r\n\r\n\r\n" +
                                        QByteArray(20, '-') +
                                        "\r\n\r\nRESPONSE:  \r\n\r\nAcctNo - XXXXXXXXXXXX5454\r\n"
                                        "CVVData - \r\nR_AcctNo - XXXXXXXXXXXX5454\r\n"
                                        "Amount - 12.00\r\n"));
}

// Card numbers in any element of a request or reply (track data, reply
// texts), in any spelling, reach the log masked.
TEST_F(DatacapRequests, TheLogMasksCardNumbersInEveryElement)
{
    // The same set of spellings goes into both halves of the entry, because the request and the
    // reply each have to be masked. The track data stands in an element that is not one of the
    // card number names.
    CARDLOG("<Track2>;4111111111111111=2512101?</Track2>" + cardNumberElements(),
            "<TextResponse>" + cardNumberElements() + "</TextResponse>");
    const QString text = QString::fromLatin1(fileBytes(SettingsFolder + "cards.TXT"));
    // The number is found inside the longer text: the marks around it stay, and only the 12 digits
    // before its last four are covered.
    EXPECT_TRUE(text.contains("<Track2>;XXXXXXXXXXXX1111=2512101?</Track2>"));
    // Checks the other spellings, which cardNumberElements put into the entry, against the whole
    // log.
    expectCardNumbersMasked(text);
}

TEST_F(DatacapRequests, TheLogRollsOverAboveItsLimitOnceADay)
{
    const QString log = SettingsFolder + "cards.TXT";
    // The name of the rolled log holds the station's date, so the archive is looked for under this
    // one day.
    const QString rolled = SettingsFolder + "Cards Ending 9-March-2017.txt";
    // The day has no leading zero and the month is written out.
    EXPECT_EQ(cardRequestLogArchiveName(QDate(2017, 3, 9)), "Cards Ending 9-March-2017.txt");
    // Measured from the entry itself, so that the file can be filled to the exact byte.
    const qsizetype entry = cardRequestLogEntry("q", "r").size();
    // Replaces the log with one of the given size; the old content is lost through Truncate. The
    // assertion inside leaves only the lambda, which is possible because it returns nothing.
    auto fill = [&log](qint64 size) {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(size, 'x'));
    };
    // Exactly at the limit after the entry: it stays.
    fill(kCardRequestLogLimit - entry);
    CARDLOG("q", "r");
    // The fill was the limit less one entry, so this entry brings the log to the limit exactly.
    // The limit itself does not count as over.
    EXPECT_EQ(QFileInfo(log).size(), kCardRequestLogLimit);
    EXPECT_FALSE(QFileInfo::exists(rolled));
    // One byte more: the entry is the last of the rolled log.
    CARDLOG("q", "r");
    // The size is checked after the entry is written. The log passes the limit with the entry in
    // it, is renamed as a whole, and no new log exists until the next entry comes.
    EXPECT_FALSE(QFileInfo::exists(log));
    EXPECT_TRUE(fileBytes(rolled).endsWith("RESPONSE:  \r\n\r\nr"));
    CARDLOG("next", "r");
    // The new log begins with the line end and the dashes that open an entry, with nothing carried
    // over from the old one.
    EXPECT_TRUE(fileBytes(log).startsWith("\r\n---"));
    // A second roll-over on the same day keeps the log growing.
    fill(kCardRequestLogLimit + 1);
    // The archive name of this day is already taken by the first roll-over, so the log stays where
    // it is.
    CARDLOG("q", "r");
    EXPECT_TRUE(QFileInfo::exists(log));
    // The entry was added on top of the filled size, so nothing was cut to keep the log within its
    // limit.
    EXPECT_GT(QFileInfo(log).size(), kCardRequestLogLimit + 1);
}

// --- the EMV receipt copies ---

TEST_F(DatacapRequests, ReceiptCopiesPrintTheNumberedLinesTwice)
{
    // One reply's print data, the receipt body it should give and the value that emvReceiptBody
    // should leave in its looping argument.
    struct Case {
        const char *printData;
        const char *body; // empty: nothing printed
        int looping;
    };
    // Line names match in any case and the text comes out in capitals. In the first case the
    // leading dot becomes a blank, the 50 digits after it stay and XYZ is cut off. An empty LINE3
    // or a missing one ends the receipt, so D is not printed. A LINE2 without its closing tag is
    // passed over: C still prints and looping is 1. An unclosed LINE1 with nothing after it prints
    // nothing, and looping stays 0.
    const Case cases[] = {
        {"<line1>Visa sale</line1><LINE2>.12345678901234567890123456789012345678901234567890XYZ"
         "</LINE2><LINE3>total</LINE3>",
         "VISA SALE\r\n 12345678901234567890123456789012345678901234567890\r\nTOTAL\r\n", 0},
        {"<LINE1>A</LINE1><LINE2>B</LINE2><LINE3></LINE3><LINE4>D</LINE4>", "A\r\nB\r\n", 0},
        {"<LINE1>A</LINE1><LINE2>B</LINE2><LINE4>D</LINE4>", "A\r\nB\r\n", 0},
        {"<LINE1>A</LINE1><LINE2>B<LINE3>C</LINE3>", "A\r\nC\r\n", 1},
        {"<LINE1>A", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.printData);
        // Starts at a value that no case expects, so a call that leaves it untouched fails the
        // check.
        int looping = -1;
        const QString reply = QStringLiteral("<RStream><PrintData>") +
                              QString::fromLatin1(c.printData) +
                              QStringLiteral("</PrintData></RStream>");
        const QString body = emvReceiptBody(reply, QString(), &looping);
        // Only the spaces around the body go: its line ends stay, and it
        // gets one more.
        EXPECT_EQ(body, c.body[0] ? QStringLiteral("\r\n\r\n") + QString::fromLatin1(c.body) +
                                        QStringLiteral("\r\n")
                                  : QString());
        // Checked for the empty bodies too: the value has to be set even when nothing is printed.
        EXPECT_EQ(looping, c.looping);
    }
    EXPECT_TRUE(emvReceiptBody("<PRINTDATA><LINE1>A</LINE1>", QString()).isEmpty())
        << "no closing tag";

    // The receipt is printed from this global reply, not from an argument, so it has to be set
    // before the call.
    EmvReceiptReply = "<PRINTDATA><LINE1>APPROVED</LINE1><LINE2>THANK YOU</LINE2></PRINTDATA>";
    EMVMERCRECEIPT();
    // The jobs alternate: a copy, its cut, the next copy, its cut. The assertion also guards the
    // indexes below.
    ASSERT_EQ(jobs.jobs.size(), 4u) << "two copies, each cut";
    EXPECT_EQ(jobs.jobs[0].printer, "LPT1:");
    // The body ends with its own line end and one more. The copy's title is centred on 40 columns:
    // 13 blanks, 13 letters and blanks of its own, then 14 blanks.
    EXPECT_EQ(jobs.jobs[0].text, "\r\n\r\nAPPROVED\r\nTHANK YOU\r\n\r\n\n\r" + QString(13, ' ') +
                                     "CUSTOMER COPY" + QString(14, ' '));
    EXPECT_TRUE(jobs.jobs[1].text.endsWith(CutterCodes));
    EXPECT_TRUE(jobs.jobs[2].text.endsWith("MERCHANT COPY" + QString(14, ' ')));
    // With the reply emptied a further call prints nothing, so the count stays at four.
    EmvReceiptReply.clear();
    EMVMERCRECEIPT();
    EXPECT_EQ(jobs.jobs.size(), 4u);
}

} // namespace
