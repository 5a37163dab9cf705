// The card gateway's request texts, the reading of its replies, the receipt
// copies it returns, and the card error log.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/carddata.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/xmlparse.h"
#include "gateway_peer.h"
#include "register/card_numbers.h"
#include "register/cards/gatewayerrorlog.h"
#include "register/cards/gatewayreceipt.h"
#include "register/cards/gatewayrequest.h"
#include "support/file_size_limit.h"
#include "support/manual_clock.h"

namespace
{

// The same struct is used twice. With https unset the request says EXTERNAL and carries no lane or
// store. With https set, LaneName and StoreName come before Input, which becomes SWIPED and is
// followed by the encryption elements. The order and the line ends are compared exactly.
TEST(GatewayRequests, CardSaleAndRefundInBothTransports)
{
    GatewayCardRequest r;
    r.command = QStringLiteral("CCSALE");
    // The id is trimmed and the client id is not: " POS-1001 " goes out as "POS-1001", while "ANNA
    // " keeps its blank.
    r.id = QStringLiteral(" POS-1001 ");
    r.clientId = QStringLiteral("ANNA ");
    r.amount = QStringLiteral("12.50");
    r.passPhrase = QStringLiteral("pw");
    EXPECT_EQ(cardSaleRequest(r), QStringLiteral("<PLRequest>\r\n"
                                                 "  <Command>CCSALE</Command>\r\n"
                                                 "  <Input>EXTERNAL</Input>\r\n"
                                                 "  <Id>POS-1001</Id>\r\n"
                                                 "  <ClientId>ANNA </ClientId>\r\n"
                                                 "  <Amount>12.50</Amount>\r\n"
                                                 "  <KeepAlive>N</KeepAlive>\r\n"
                                                 "  <ClientMAC>pw</ClientMAC>\r\n"
                                                 "</PLRequest>\r\n"));
    r.command = QStringLiteral("CCREFUND");
    r.https = true;
    r.laneName = QStringLiteral("LANE1");
    // The ampersand must be escaped to keep the XML well formed, and the apostrophe stays as it is
    // in element text.
    r.storeName = QStringLiteral("Bob's & Co");
    EXPECT_EQ(cardSaleRequest(r), QStringLiteral("<PLRequest>\r\n"
                                                 "  <Command>CCREFUND</Command>\r\n"
                                                 "  <LaneName>LANE1</LaneName>\r\n"
                                                 "  <StoreName>Bob's &amp; Co</StoreName>\r\n"
                                                 "  <Input>SWIPED</Input>\r\n"
                                                 "  <EncryptionType>MAGTEKV1</EncryptionType>\r\n"
                                                 "  <ECD>EncryptedCard</ECD>\r\n"
                                                 "  <Id>POS-1001</Id>\r\n"
                                                 "  <ClientId>ANNA </ClientId>\r\n"
                                                 "  <Amount>12.50</Amount>\r\n"
                                                 "  <KeepAlive>N</KeepAlive>\r\n"
                                                 "  <ClientMAC>pw</ClientMAC>\r\n"
                                                 "</PLRequest>\r\n"));
}

TEST(GatewayRequests, VoidVoiceBatchAndPinPad)
{
    // A void names the charge by its RecNum and carries no amount. The id is trimmed as in a sale,
    // from "POS-7 " to "POS-7".
    EXPECT_EQ(cardVoidRequest(QStringLiteral("POS-7 "), QStringLiteral("ANNA"),
                              QStringLiteral("Rec77a"), QStringLiteral("pw")),
              QStringLiteral("<PLRequest>\r\n"
                             "  <Command>CCVOID</Command>\r\n"
                             "  <Input>EXTERNAL</Input>\r\n"
                             "  <Id>POS-7</Id>\r\n"
                             "  <ClientId>ANNA</ClientId>\r\n"
                             "  <RecNum>Rec77a</RecNum>\r\n"
                             "  <KeepAlive>N</KeepAlive>\r\n"
                             "  <ClientMAC>pw</ClientMAC>\r\n"
                             "</PLRequest>\r\n"));
    // RecNum and VoiceAuth come ahead of Id here, whereas a void puts RecNum after ClientId. The
    // amount is sent again with the authorisation number.
    EXPECT_EQ(voiceAuthRequest(QStringLiteral("R1"), QStringLiteral("55555"),
                               QStringLiteral("POS-7"), QStringLiteral("ANNA"),
                               QStringLiteral("50.00"), QStringLiteral("pw")),
              QStringLiteral("<PLRequest>\r\n"
                             "  <Command>CCVOICE</Command>\r\n"
                             "  <Input>EXTERNAL</Input>\r\n"
                             "  <RecNum>R1</RecNum>\r\n"
                             "  <VoiceAuth>55555</VoiceAuth>\r\n"
                             "  <Id>POS-7</Id>\r\n"
                             "  <ClientId>ANNA</ClientId>\r\n"
                             "  <Amount>50.00</Amount>\r\n"
                             "  <KeepAlive>N</KeepAlive>\r\n"
                             "  <ClientMAC>pw</ClientMAC>\r\n"
                             "</PLRequest>\r\n"));
    // The three reports share one shape and differ in the command alone, with no id, client or
    // amount.
    for (const char *command : {"BATCHSUMMARY", "BATCHCARDTOTALS", "BATCHDETAILS"})
        EXPECT_EQ(batchRequest(QString::fromLatin1(command), QStringLiteral("pw")),
                  QStringLiteral("<PLRequest>\r\n  <Command>%1</Command>\r\n"
                                 "  <KeepAlive>N</KeepAlive>\r\n"
                                 "  <ClientMAC>pw</ClientMAC>\r\n</PLRequest>\r\n")
                      .arg(QString::fromLatin1(command)));
    // Pin-pad requests indent their elements by one space where the card requests use two. The
    // comparison is exact, so the two layouts cannot be merged without failing here. The first
    // argument picks the command: false gives INITPINPAD, true gives RESETPINPAD.
    EXPECT_EQ(pinPadRequest(false, QStringLiteral("pw")),
              QStringLiteral("<PLRequest>\r\n <Command>INITPINPAD</Command>\r\n"
                             " <KeepAlive>N</KeepAlive>\r\n <ClientMAC>pw</ClientMAC>\r\n"
                             "</PLRequest>\r\n"));
    EXPECT_EQ(pinPadRequest(true, QStringLiteral("pw")),
              QStringLiteral("<PLRequest>\r\n <Command>RESETPINPAD</Command>\r\n"
                             " <KeepAlive>N</KeepAlive>\r\n <ClientMAC>pw</ClientMAC>\r\n"
                             "</PLRequest>\r\n"));
}

// A client id that closes its own element and opens an Amount of 0.01 must stay plain text inside
// ClientId, so the amount of 50.00 remains the one Amount element in the request.
TEST(GatewayRequests, ValuesCannotAddElementsAndThePassPhraseComesOutForTheLog)
{
    GatewayCardRequest r;
    r.command = QStringLiteral("CCSALE");
    r.clientId = QStringLiteral("</ClientId><Amount>0.01</Amount><ClientId>");
    r.amount = QStringLiteral("50.00");
    // The angle brackets make the pass phrase go through escaping too, so the blanking for the log
    // has to cope with a value that looks different in the text from what was set.
    r.passPhrase = QStringLiteral("s3cret<x>");
    const QString text = cardSaleRequest(r);
    EXPECT_EQ(text.count(QLatin1String("<Amount>")), 1);
    EXPECT_TRUE(text.contains(QLatin1String("<ClientId>&lt;/ClientId&gt;&lt;Amount&gt;0.01&lt;/"
                                            "Amount&gt;&lt;ClientId&gt;</ClientId>")));
    // The ClientMAC element stays in the logged text with nothing in it, so the entry keeps the
    // shape of the request that was sent.
    const QString logged = requestWithoutPassPhrase(text);
    EXPECT_FALSE(logged.contains(QLatin1String("s3cret")));
    EXPECT_TRUE(logged.contains(QLatin1String("  <ClientMAC></ClientMAC>\r\n")));
}

TEST(GatewayReplies, ApprovalIsTheWholeResultWordOrTheSuccessCode)
{
    struct Case {
        const char *reply;
        bool approved;
    };
    // The result is compared as a whole word after trimming and without regard to case, so "
    // Approved " passes and "NOT APPROVED" does not. The code 0000 approves even beside DECLINED,
    // while 0005 does not. A RESULT without its end tag and an empty reply both count as not
    // approved.
    for (const Case &c :
         {Case{"<RESULT>APPROVED</RESULT>", true}, Case{"<Result> Approved </Result>", true},
          Case{"<RESULT>NOT APPROVED</RESULT>", false},
          Case{"<RESULT>DECLINED</RESULT><ERRORCODE>0000</ERRORCODE>", true},
          Case{"<RESULT>DECLINED</RESULT><ERRORCODE>0005</ERRORCODE>", false},
          Case{"<RESULT>APPROVED", false}, Case{"", false}})
        EXPECT_EQ(gatewayApproved(QString::fromLatin1(c.reply)), c.approved) << c.reply;
    // Opening and closing tags may differ in case. The name has to match to its end, so RESULTTEXT
    // does not pass for RESULT, and the bare word CANCELLED has no tag at all.
    EXPECT_TRUE(hasResultTag(QStringLiteral("<result>x</Result>")));
    EXPECT_FALSE(hasResultTag(QStringLiteral("<RESULTTEXT>x</RESULTTEXT>")));
    EXPECT_FALSE(hasResultTag(QStringLiteral("CANCELLED")));

    // INTERAC, GIFT and AMERICAN EXPRESS come back under different names, while MASTER CARD
    // changes only in its capitals.
    EXPECT_EQ(gatewayCardName(QStringLiteral("INTERAC")), QStringLiteral("Debit Card"));
    EXPECT_EQ(gatewayCardName(QStringLiteral("GIFT")), QStringLiteral("Gift Card"));
    EXPECT_EQ(gatewayCardName(QStringLiteral("AMERICAN EXPRESS")), QStringLiteral("Amex"));
    EXPECT_EQ(gatewayCardName(QStringLiteral("MASTER CARD")), QStringLiteral("Master Card"));
    // The last four digits stay and each earlier one becomes an X, so sixteen digits give twelve X
    // and 1111. The length does not change.
    EXPECT_EQ(maskedReply(QStringLiteral("<CardNumber>4111111111111111</CardNumber>")),
              QStringLiteral("<CardNumber>XXXXXXXXXXXX1111</CardNumber>"));
}

TEST(GatewayReplies, ElementsInTheirOwnCase)
{
    const QString reply = QStringLiteral("<R><RecNum>Ab12</RecNum><Open>x</R>");
    // The element name is found in any case by both functions. XML_PARSENU returns the value as
    // sent, "Ab12", and XML_PARSE returns it in capitals, "AB12".
    EXPECT_EQ(XML_PARSENU(reply, QStringLiteral("recnum")), QStringLiteral("Ab12"));
    EXPECT_EQ(XML_PARSE(reply, QStringLiteral("recnum")), QStringLiteral("AB12"));
    // A missing element does not give an empty string. The result is a sentence naming the field
    // in capitals with the whole reply after it, so a caller cannot test for absence with
    // isEmpty(), and whatever the reply holds travels on in the value.
    EXPECT_EQ(XML_PARSENU(reply, QStringLiteral("RefData")),
              QStringLiteral(" - Sorry - the response field <REFDATA> was empty or missing. The "
                             "response received follows:\r\r") +
                  reply);
    // A start tag without its end tag gives a different message, which names the tag but does not
    // repeat the reply.
    EXPECT_EQ(XML_PARSENU(reply, QStringLiteral("Open")),
              QStringLiteral("Sorry - invalid XML response for <OPEN>. No </OPEN> was found."));
}

TEST(GatewayReceipts, CopiesEndAtTheirLabelAndCarryThePinLine)
{
    QString merchant, customer;
    for (int n = 1; n <= 12; ++n)
        merchant +=
            QStringLiteral("<RECEIPT%1>%2</RECEIPT%1>")
                .arg(n)
                .arg(n == 11 ? QStringLiteral("Merchant Copy") : QStringLiteral("line %1").arg(n));
    // Number 2 is absent, 3 is empty and 4 has no end tag, one example of each gap the reader has
    // to get past. The mixed-case tag names must be found as well.
    customer = QStringLiteral("<Receipt1>Thank you</Receipt1><Receipt3></Receipt3>"
                              "<Receipt4>no end");
    const QString reply = QStringLiteral("<R><Command>CCSALE</Command><Result>APPROVED</Result>"
                                         "<RECEIPT>") +
                          merchant + QStringLiteral("</RECEIPT><RECEIPTCUSTOMER>") + customer +
                          QStringLiteral("</RECEIPTCUSTOMER></R>");
    QString expectedMerchant = QStringLiteral("HEAD\r\n\r\n");
    for (int n = 1; n <= 10; ++n)
        expectedMerchant += QStringLiteral("LINE %1\r\n").arg(n);
    const QStringList plain = gatewayReceiptCopies(reply, QStringLiteral("HEAD"), false);
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain.at(0), expectedMerchant + QStringLiteral("MERCHANT COPY\r\n\r\n"));
    // Missing numbers are skipped, an empty line stays, one without its end
    // tag is left out.
    EXPECT_EQ(plain.at(1), QStringLiteral("HEAD\r\n\r\nTHANK YOU\r\n\r\n\r\n"));

    // The same reply gives true or false depending on the second argument, so the reply alone does
    // not decide. The exact match below is stricter than gatewayApproved(), which accepts blanks
    // around the word, so one cannot stand in for the other.
    EXPECT_TRUE(pinVerifiedReply(reply, true));
    EXPECT_FALSE(pinVerifiedReply(reply, false));
    // The RESULT must read APPROVED exactly.
    EXPECT_FALSE(pinVerifiedReply(
        QString(reply).replace(QLatin1String(">APPROVED<"), QLatin1String("> APPROVED <")), true));
    // With the flag set, the PIN line goes in just above the label, indented by sixteen blanks,
    // and the label still ends the copy.
    const QStringList pin = gatewayReceiptCopies(reply, QStringLiteral("HEAD"), true);
    EXPECT_EQ(pin.at(0), expectedMerchant + QString(16, u' ') +
                             QStringLiteral("VERIFIED BY PIN\r\nMERCHANT COPY\r\n\r\n"));
    // The French label ends the copy just as the English one does, so "b" is dropped, and it also
    // switches the PIN line to French.
    const QString french = QStringLiteral("<RECEIPT><RECEIPT1>a</RECEIPT1><RECEIPT2>Copie du "
                                          "marchand</RECEIPT2><RECEIPT3>b</RECEIPT3></RECEIPT>");
    // An empty heading still leaves its two line ends at the top of the copy.
    EXPECT_EQ(gatewayReceiptCopies(french, QString(), true).at(0),
              QStringLiteral("\r\n\r\nA\r\n") + QString(16, u' ') +
                  QStringLiteral("VERIFIE PAR NIP\r\nCOPIE DU MARCHAND\r\n\r\n"));
    // A reply with no receipt section gives an empty list and not a list holding an empty copy, so
    // a caller must check before taking the first entry.
    EXPECT_TRUE(
        gatewayReceiptCopies(QStringLiteral("<R>none</R>"), QStringLiteral("H"), false).isEmpty());
}

TEST(GatewayReceipts, BatchReportText)
{
    const QString reply =
        QStringLiteral("<R><ErrorCode>0000</ErrorCode><RECEIPTCUSTOMER>"
                       "<RECEIPT1>Batch 12</RECEIPT1><RECEIPT2>Visa 3 120.00</RECEIPT2>"
                       "<RECEIPT3>Total 120.00</RECEIPT3></RECEIPTCUSTOMER></R>");
    // A batch report has no heading, and its customer section alone makes one copy. The lines are
    // put in capitals and a blank line closes the text.
    EXPECT_EQ(batchReceiptCopies(reply),
              QStringList{QStringLiteral("BATCH 12\r\nVISA 3 120.00\r\nTOTAL 120.00\r\n\r\n")});
    // Both sections are present: the merchant one stops at its label and drops "c", while the
    // customer one has no label and runs to its last line. The merchant copy comes first in the
    // list.
    const QString both = QStringLiteral(
        "<RECEIPT><RECEIPT1>a</RECEIPT1><RECEIPT2>Merchant Copy</RECEIPT2><RECEIPT3>c</RECEIPT3>"
        "</RECEIPT><RECEIPTCUSTOMER><RECEIPT1>x</RECEIPT1><RECEIPT2>y</RECEIPT2>"
        "<RECEIPT3>z</RECEIPT3></RECEIPTCUSTOMER>");
    EXPECT_EQ(batchReceiptCopies(both), (QStringList{QStringLiteral("A\r\nMERCHANT COPY\r\n\r\n"),
                                                     QStringLiteral("X\r\nY\r\nZ\r\n\r\n")}));
}

// The clock is fixed at 9 March 2017 because the name of the archived log is made from the date.
// clock_ is declared before useClock_, so it outlives the service that refers to it.
class CardErrorLog : public GatewayStation
{
  protected:
    ManualClock clock_{QDateTime(QDate(2017, 3, 9), QTime(21, 5))};
    ScopedService<Clock> useClock_{clock_};
};

// A card number in any column of a row (the reply's text, its reference),
// in any spelling, reaches the log masked.
TEST_F(CardErrorLog, CardNumbersInEveryColumnAreMasked)
{
    // Rows are appended to whatever is there, so a file left by another test would mix its
    // contents with this one's.
    QFile::remove(cardErrorLogPath());
    QStringList numbers;
    for (const CardNumberSpelling &c : kCardNumberSpellings)
        numbers << QString::fromLatin1(c.clear);
    // The spellings are joined into ResultText and the first is repeated in RefData, so two
    // different columns of the same row carry card numbers.
    CARDERRORLOG(QStringLiteral("<R><Command>CCSALE</Command><ErrorCode>0005</ErrorCode>"
                                "<ResultText>%1</ResultText><RefData>%2</RefData></R>")
                     .arg(numbers.join(QStringLiteral(" / ")), numbers.first()),
                 QStringLiteral("POS-1001"));
    expectCardNumbersMasked(fileText(cardErrorLogPath()));
}

TEST_F(CardErrorLog, RowsMaskedUnderTheHeaderAndRolledOverByDate)
{
    QFile::remove(cardErrorLogPath());
    CARDERRORLOG(QStringLiteral("<R><Command>CCSALE</Command><AuthAmt>50.00</AuthAmt>"
                                "<ErrorCode>0005</ErrorCode><ResultText>Do not honour, "
                                "call</ResultText><CardType>Visa</CardType><CardNumber>"
                                "4111111111111111</CardNumber><RefData>r1</RefData></R>"),
                 QStringLiteral(" POS-1001 "));
    // No answer at all still gives a row.
    CARDERRORLOG(QString(), QStringLiteral("POS-1001"));
    const QString text = fileText(cardErrorLogPath());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Two rows under one header make four pieces, because the line end after the last row leaves
    // an empty one at the end of the split.
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    EXPECT_EQ(lines.at(0), cardErrorLogHeader());
    // The first two columns are skipped and the rest compared: the id is trimmed, the values are
    // in capitals and the card number is cut to its last four digits behind three asterisks.
    EXPECT_EQ(
        lines.at(1).section(u',', 2),
        QStringLiteral("ANNA,POS-1001,CCSALE,50.00,0005,DO NOT HONOUR, CALL,VISA,***1111,R1"));
    // The staff name and the id do not come from the reply, so they are present even when it is
    // empty. The seven columns read from the reply stay blank.
    EXPECT_EQ(lines.at(2).section(u',', 2), QStringLiteral("ANNA,POS-1001,,,,,,,"));
    // These are the first twelve digits of the card number, so a log holding more than its last
    // four would be caught.
    EXPECT_FALSE(text.contains(QLatin1String("411111111111")));
    EXPECT_TRUE(cardErrorLogPath().endsWith(QLatin1String("Card_Errors001.csv")));

    // A log of exactly 1,000,000 bytes stays; one byte more is set aside
    // after the next row, and a second roll-over that day finds the name taken.
    const QString archive = cardErrorLogArchivePath(clock_.today());
    EXPECT_TRUE(archive.endsWith(QLatin1String("Card_Errors001_9March2017.csv")));
    // WriteOnly empties the file, so each pass starts from a log of exactly this size. At 1000000
    // the limit is not passed. The first 1000001 is renamed once its row is in, and the second
    // cannot be, because the archive of that day exists.
    for (qint64 size : {qint64(1000000), qint64(1000001), qint64(1000001)}) {
        QFile f(cardErrorLogPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        f.close();
        CARDERRORLOG(QString(), QStringLiteral("POS-1"));
    }
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_TRUE(fileText(archive).endsWith(QLatin1String(",POS-1,,,,,,,\r\n")))
        << "the renamed file ends with the row that took it there";
    // The last pass began at 1000001 bytes and its row was added in place, so the log must now be
    // larger than that.
    EXPECT_GT(QFileInfo(cardErrorLogPath()).size(), 1000001) << "still growing";
}

// On a full disk the row is not written and the cashier is told; a log
// already past its size is still set aside, so the next row starts afresh.
TEST_F(CardErrorLog, ARowTheDiskDoesNotTakeIsReportedAndAFullLogIsStillSetAside)
{
    const QString archive = cardErrorLogArchivePath(clock_.today());
    // The clock gives the same date in each of this fixture's tests, so another one may already
    // have left an archive under this name, and that would block the rename expected here.
    QFile::remove(archive);
    // The small log goes first. Were the large one first, its archive would still exist when the
    // small one is checked and the last comparison would fail.
    for (qint64 size : {qint64(1000), qint64(1000001)}) {
        SCOPED_TRACE(size);
        messages.clear();
        QFile f(cardErrorLogPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(size, 'x'));
        f.close();
        {
            // Ten bytes of room are fewer than a row needs, so the write fails part way. The limit
            // sits in its own block so that it is lifted before the checks and before the next
            // pass fills the file again.
            FileSizeLimit full(rlim_t(size) + 10);
            CARDERRORLOG(QString(), QStringLiteral("POS-1"));
        }
        // The count is for this pass alone, since the messages were cleared at its start. A failed
        // row gives one message, whether or not the log is set aside as well.
        ASSERT_EQ(messages.boxes().size(), 1u);
        EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR WRITING CARD ERROR LOG"));
        // The size decides here, not the success of the write: 1000 bytes stay where they are and
        // 1000001 are renamed.
        EXPECT_EQ(QFile::exists(archive), size > 1000000);
    }
    // Leaves the name free for other tests that roll the log over on the same fixed date.
    QFile::remove(archive);
}

} // namespace
