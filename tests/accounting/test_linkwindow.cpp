/*
 * Checks the link window itself: the host query its constructor runs, the boxes that report the
 * result, the viewer of the last request, and the sending of clients as new customers. A
 * ScriptedRequestProcessor has to exist before the window is built, because the constructor
 * already connects and uses up the first scripted answer. Answers for a transfer are queued after
 * that, in the order its requests will go out. The last test needs no window and goes through
 * customerTaxCode case by case.
 */
#include "qbtransfer_fixture.h"

#include "common/globals.h"
#include "common/inifile.h"
#include "common/qbconnection.h"
#include "controls/windows.h"
#include "support/scratch_folder.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/scripted_request_processor.h"
#include "support/test_station.h"
#include "tables/dbserver.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{

// %1 takes the status code and %2 the message, which lands inside an XML attribute and so has to
// be passed in already escaped.
const QString kHostAnswer =
    QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs>"
                   "<HostQueryRs requestID=\"1\" statusCode=\"%1\" statusSeverity=\"Info\" "
                   "statusMessage=\"%2\"><HostRet><ProductName>QuickBooks Pro 2019</ProductName>"
                   "<MajorVersion>29</MajorVersion></HostRet></HostQueryRs></QBXMLMsgsRs></QBXML>");

class LinkWindow : public TransferTest
{
  protected:
    void SetUp() override
    {
        // The base writes US as the edition, so it has to run first; in the other order its US
        // would overwrite the CA set here.
        TransferTest::SetUp();
        useEdition(QStringLiteral("CA"));
    }
};

} // namespace

// With no scripted processor in scope the constructor gets no connection and says so in two boxes,
// the failure first and the setup advice second. The settings are read all the same: company file,
// application name and country are filled, while the last request stays empty.
TEST_F(LinkWindow, WithoutARequestProcessorItSaysNoConnectionIsAvailable)
{
    CUSTOMERLISTWINDOW window;
    EXPECT_EQ(titles(), (QStringList{"Message", "Could Not Connect QuickBooks"}));
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("Could not make a connection with QuickBooks"));
    EXPECT_EQ(messages.boxes()[1].text,
              QStringLiteral("No connection to QuickBooks is available. Please check the setup "
                             "requirements and try again."));
    EXPECT_EQ(messages.boxes()[1].icon, MessageIcon::Stop);
    EXPECT_EQ(QBCompanyFile, QStringLiteral("C:\\Books\\shop.qbw"));
    EXPECT_EQ(QBAppName, QStringLiteral("Tolvane"));
    EXPECT_EQ(window.CQBCOUNTRY, QStringLiteral("CA"));
    EXPECT_TRUE(window.CLASTXMLREQUEST.isEmpty());
    auto *help = window.findChild<QPushButton *>(QStringLiteral("HB_QBUPDATE"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isFlat());
}

TEST_F(LinkWindow, TheHostQueryReportsTheProductOrWhyNot)
{
    struct Case {
        QString code, words, title, text;
    };
    // The code picks the box: 0 builds its text from ProductName and MajorVersion, 1 gives a fixed
    // text without the words, and 3140 shows the words with the escaped ampersand turned back into
    // a plain one.
    const Case cases[] = {
        {"0", "Status OK", "SUCCESS", "Connected to QuickBooks Pro 2019 Version 29"},
        {"1", "none", "Message",
         "Host query error - no QuickBooks version information available. Please check the setup "
         "requirements and try again."},
        {"3140", "A &amp; B refused", "Message",
         "The QuickBooks connection could not be completed because: A & B refused"},
    };
    for (const Case &c : cases) {
        // Declared before the window, so that it is there for the constructor's query and outlives
        // the window.
        ScriptedRequestProcessor processor;
        processor.respond(kHostAnswer.arg(c.code, c.words));
        messages.clear();
        CUSTOMERLISTWINDOW window;
        EXPECT_EQ(messages.boxes().front().title, c.title) << c.code.toStdString();
        EXPECT_EQ(messages.boxes().front().text, c.text);
        // Success shows one box; the other two codes bring a second one after it.
        EXPECT_EQ(messages.boxes().size(), c.code == "0" ? 1u : 2u);
        // The connection is closed before the constructor returns, after a refusal as well as
        // after a success.
        EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));
        EXPECT_EQ(processor.calls[1], QStringLiteral("OpenConnection(Tolvane|Tolvane)"));
        EXPECT_TRUE(window.CLASTXMLREQUEST.contains(
            QStringLiteral("\r\n       <HostQueryRq></HostQueryRq>\r\n")));
        EXPECT_EQ(processor.request(0), window.CLASTXMLREQUEST);
        EXPECT_EQ(window.CLASTXMLRESPONSE, kHostAnswer.arg(c.code, c.words));
    }
}

TEST_F(LinkWindow, AFailedRequestShowsItsCode)
{
    ScriptedRequestProcessor processor;
    // Here the call itself fails, so there is no answer to read a status from; the box shows the
    // call's result code in hexadecimal instead.
    processor.fail("ProcessRequest", static_cast<platform::HResult>(0x80040408u));
    CUSTOMERLISTWINDOW window;
    ASSERT_EQ(titles(), (QStringList{"Message", "Could Not Connect QuickBooks"}));
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("An error has occurred communicating with QuickBooks.\r\nError: "
                             "80040408\r\rCould not start QuickBooks."));
    EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));
}

TEST_F(LinkWindow, TheLastRequestIsShownAndForgottenOnClose)
{
    ScriptedRequestProcessor processor;
    processor.respond(kHostAnswer.arg("0", "Status OK"));
    // The fields are read after CLOSE, so the window must still exist then. The QPointer becomes
    // null if the window is destroyed some other way, and the delete at the end then does nothing.
    QPointer<CUSTOMERLISTWINDOW> window = new CUSTOMERLISTWINDOW;
    // Copied now because CLOSE empties the field.
    const QString request = window->CLASTXMLREQUEST;
    ScriptedDialogs dialogs;
    QString shown;
    bool whole = false;
    dialogs.then([&](QDialog *dialog) {
        auto *box = dialog->findChild<QPlainTextEdit *>(QStringLiteral("RICHEDIT1"));
        shown = box->toPlainText();
        // The text box stands whole inside the viewer, its lower edge too.
        whole = dialog->rect().contains(box->geometry());
        return 0;
    });
    window->VIEWREQUESTBUTTON();
    EXPECT_EQ(dialogs.shown(), QStringList{"VIEWXMLDIALOG"});
    EXPECT_TRUE(whole);
    // The text box does not keep the request's carriage returns, so line ends are taken out of
    // both sides before they are compared.
    EXPECT_EQ(shown.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')),
              QString(request).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    window->CLOSE();
    EXPECT_TRUE(window->CLASTXMLREQUEST.isEmpty());
    EXPECT_TRUE(window->CLASTXMLRESPONSE.isEmpty());
    delete window.data();
}

// Three records, one of them deleted, give two customer requests; with the host query that makes
// the three counted below. A first name and a last name are joined into one Name, and an exemption
// from the first tax alone gives the code P in the CA edition.
TEST_F(LinkWindow, ClientsGoAsNewCustomersOneRequestEach)
{
    {
        DBSERVER clients(ProgramFolder + QStringLiteral("clients.dbf"), true);
        const std::tuple<const char *, const char *, double, bool> rows[] = {
            {"Ann", "Smith & Co", 150000, false},
            {"Gone", "Away", 0, true},
            {"Bo", "Lee", 0, false}};
        for (const auto &[first, last, credit, deleted] : rows) {
            ASSERT_TRUE(clients.Append());
            clients.FieldPut(QStringLiteral("FNAME"), QString::fromLatin1(first));
            clients.FieldPut(QStringLiteral("LNAME"), QString::fromLatin1(last));
            clients.FieldPut(QStringLiteral("CREDIT"), credit);
            clients.FieldPut(QStringLiteral("EXEMPTTAX1"), true);
            if (deleted)
                clients.Delete();
            clients.Commit();
        }
        clients.Unlock();
    }
    const QString answer = QStringLiteral("<QBXML><QBXMLMsgsRs><CustomerAddRs requestID=\"1\" "
                                          "statusCode=\"%1\" statusMessage=\"words\"/>"
                                          "</QBXMLMsgsRs></QBXML>");
    {
        ScriptedRequestProcessor processor;
        processor.respond(kHostAnswer.arg("0", "Status OK"));
        CUSTOMERLISTWINDOW window;
        processor.respond(answer.arg("0"));
        // This refusal code is passed over in silence: Bo is not counted, no question is asked and
        // the run still returns true.
        processor.respond(answer.arg("3100"));
        messages.clear();
        EXPECT_TRUE(window.PUTCLIENTS());
        ASSERT_EQ(processor.requests.size(), 3u);
        const QString first = processor.request(1);
        for (const char *part : {"<Name>Ann Smith &amp; Co</Name>", "<State></State>",
                                 "<SalesTaxCodeRef>\r\n           <FullName>P</FullName>",
                                 "<CreditLimit>150000.00</CreditLimit>"})
            EXPECT_TRUE(first.contains(QString::fromLatin1(part))) << part;
        // Bo's credit is 0, and a zero limit is left out rather than sent as 0.00.
        EXPECT_FALSE(processor.request(2).contains(QStringLiteral("CreditLimit")));
        EXPECT_EQ(titles(), QStringList{"DONE"});
        EXPECT_EQ(messages.boxes()[0].text, QStringLiteral("1 customers added to QuickBooks."));
    }
    {
        // A refusal asks; Cancel stops the run.
        ScriptedRequestProcessor processor;
        // Ann is sent again although the first run added her, so an export does not mark the
        // clients it has sent.
        processor.respond(kHostAnswer.arg("0", "Status OK"));
        CUSTOMERLISTWINDOW window;
        processor.respond(answer.arg("3140"));
        messages.clear();
        messages.answer(MessageReply::Cancel);
        // Cancel makes the result false, but the closing DONE box is still shown.
        EXPECT_FALSE(window.PUTCLIENTS());
        EXPECT_EQ(titles(), (QStringList{"QB ERROR MESSAGE", "DONE"}));
        EXPECT_EQ(messages.boxes()[0].text,
                  QStringLiteral("Updating Ann Smith & Co failed with a return code: "
                                 "3140\r\nwords\r\n\r\nDO you want to go on to the next one?"));
    }
}

// In CA the two exemptions give four codes: first only P, second only G, both E, neither S. UK and
// AU have no code, and an empty country gives the same code as US.
TEST(CustomerTaxCode, ByCountryAndExemptions)
{
    // The function reads these global names, so they are set here and not left to whatever ran
    // before.
    SaleTax1Name = QStringLiteral("GST");
    SaleTax2Name.clear();
    const std::tuple<const char *, bool, bool, const char *> cases[] = {
        {"CA", true, false, "P"},  {"CA", false, true, "G"},   {"CA", true, true, "E"},
        {"CA", false, false, "S"}, {"UK", true, true, ""},     {"AU", false, false, ""},
        {"US", true, true, "Non"}, {"US", true, false, "Tax"}, {"", false, false, "Tax"}};
    for (const auto &[country, one, two, code] : cases)
        EXPECT_EQ(customerTaxCode(QString::fromLatin1(country), one, two),
                  QString::fromLatin1(code))
            << country << one << two;
    // With the first tax's name gone, a US customer without exemptions changes from Tax to Non.
    SaleTax1Name.clear();
    EXPECT_EQ(customerTaxCode(QStringLiteral("US"), false, false), QStringLiteral("Non"));
}
