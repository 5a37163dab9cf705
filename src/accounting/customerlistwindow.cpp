/*
 * Drives the accounting link from one window: it tests the connection on opening, sends the
 * clients as qbXML requests and shows the last exchange. Each run opens its own conversation,
 * builds a request document, sends it and judges the outcome. The send helpers are handed
 * CLASTXMLREQUEST and CLASTXMLRESPONSE, which the two view buttons display and closing the window
 * empties. CQBCOUNTRY, read once at opening, decides the tax codes and the name of the region
 * element.
 */
#include "accounting/customerlistwindow.h"
#include "accounting/qbtransfer.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/dbserver.h"

#include <QCloseEvent>
#include <QPushButton>

CUSTOMERLISTWINDOW::CUSTOMERLISTWINDOW(QWidget *owner) : QWidget(owner, Qt::Window)
{
    // Qt deletes the window once its close is accepted, so it must be created with new and no
    // pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("CUSTOMERLISTWINDOW"), resource);
    controls::buildDialog(resource, this, this);
    // The help button, a flat "?", opens its topic by its own name.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_QBUPDATE"))) {
        help->setFlat(true);
        // Earlier connections of the click are dropped first; one left in place would run beside
        // the handler connected below.
        help->disconnect(this);
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &CUSTOMERLISTWINDOW::HB_QBUPDATE);
    }
    // Comes last because the connection test shows message boxes, which need the finished dialog
    // behind them.
    POSTINIT();
}

void CUSTOMERLISTWINDOW::POSTINIT()
{
    setAccountingLinkValues();
    // Without a settings file the country stays empty, and customerTaxCode then takes its last
    // branch, "Tax" or "Non".
    CQBCOUNTRY = SettingsIni
                     ? SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("QBVersion"))
                     : QString();
    const QString version = GETQBVER();
    // GETQBVER reports failure only through this word in its text, so its wording and this test
    // must change together. It has already shown the specific cause by now; the box below is the
    // general one.
    if (version.contains(QLatin1String("ERROR")))
        MSG_STOP(QStringLiteral("No connection to QuickBooks is available. Please check the setup "
                                "requirements and try again."),
                 QStringLiteral("Could Not Connect QuickBooks"));
    else
        MSG(version, QStringLiteral("SUCCESS"));
}

// Two levels can fail: the call itself, seen in the HRESULT, and the query, seen in the return
// code of the answer. Every path after a successful opening closes the conversation before it
// returns.
QString CUSTOMERLISTWINDOW::GETQBVER()
{
    QBWRAPPER conversation;
    if (!openConversation(conversation)) {
        DISPLAYMESSAGE(this, QStringLiteral("Could not make a connection with QuickBooks"));
        return QStringLiteral("ERROR");
    }
    XMLDOCUMENTRQ document;
    document.LDEBUG = true;
    document.STARTDOCUMENTRQ();
    document.ADDMSGRQ(QStringLiteral("stopOnError"));
    document.ADDQBTAGVALUE(QStringLiteral("HostQueryRq"));
    if (const std::int32_t hresult =
            sendRequest(conversation, document, CLASTXMLREQUEST, CLASTXMLRESPONSE);
        hresult != 0) {
        // The message shows all the digits, while the explanation is looked up by the last five
        // alone.
        const QString digits = hresultDigits(hresult);
        DISPLAYMESSAGE(this, QStringLiteral("An error has occurred communicating with "
                                            "QuickBooks.\r\nError: ") +
                                 digits + QStringLiteral("\r\r") + GETQBERROR(digits.right(5)));
        conversation.SBOCLOSECONNECTION();
        return QStringLiteral("ERROR");
    }
    const QString code = conversation.SBOGETRETURNCODE();
    if (code == QLatin1String("0")) {
        // The product and version are cut out of the stored response text, not asked of the
        // conversation.
        const QString product = GETRESPONSETAG(CLASTXMLRESPONSE, QStringLiteral("ProductName"));
        const QString major = GETRESPONSETAG(CLASTXMLRESPONSE, QStringLiteral("MajorVersion"));
        conversation.SBOCLOSECONNECTION();
        return QStringLiteral("Connected to ") + product + QStringLiteral(" Version ") + major;
    }
    if (code == QLatin1String("1"))
        DISPLAYMESSAGE(this, QStringLiteral("Host query error - no QuickBooks version information "
                                            "available. Please check the setup requirements and "
                                            "try again."));
    else
        DISPLAYMESSAGE(
            this, QStringLiteral("The QuickBooks connection could not be completed because: ") +
                      conversation.SBOGETRETURNMESSAGE());
    // Closed only after SBOGETRETURNMESSAGE has been read from the conversation for the message
    // above.
    conversation.SBOCLOSECONNECTION();
    return QStringLiteral("ERROR");
}

void CUSTOMERLISTWINDOW::VIEWREQUESTBUTTON()
{
    QBVIEWREQUEST(this, CLASTXMLREQUEST);
}

void CUSTOMERLISTWINDOW::VIEWRESPONSEBUTTON()
{
    QBVIEWRESPONSE(this, CLASTXMLRESPONSE);
}

// For "CA" each exemption counts by itself: the first alone gives "P", the second alone "G", both
// "E", none "S". Elsewhere, apart from "UK" and "AU", a single exemption still gives "Tax".
QString customerTaxCode(const QString &country, bool exempt1, bool exempt2)
{
    if (country == QLatin1String("UK") || country == QLatin1String("AU"))
        return {};
    if (country == QLatin1String("CA")) {
        if (exempt1 && exempt2)
            return QStringLiteral("E");
        if (exempt1)
            return QStringLiteral("P");
        if (exempt2)
            return QStringLiteral("G");
        return QStringLiteral("S");
    }
    // With neither sales tax named in the program's settings, every customer gets "Non", whatever
    // the exemptions say.
    if ((exempt1 && exempt2) || (SaleTax1Name.isEmpty() && SaleTax2Name.isEmpty()))
        return QStringLiteral("Non");
    return QStringLiteral("Tax");
}

bool CUSTOMERLISTWINDOW::PUTCLIENTS()
{
    DBSERVER clients(ProgramFolder + QStringLiteral("clients.dbf"), true);
    // Set before GoTop, so that it already applies when the first record is chosen.
    clients.SetDeleted(true);
    clients.GoTop();
    QBWRAPPER conversation;
    int added = 0;
    int existing = 0;
    bool result = true;
    // Reads whichever record is current, so the values change with each Skip.
    auto field = [&](const char *name) {
        return trimBlanks(clients.FieldGet(QString::fromLatin1(name)).toString());
    };
    if (!openConversation(conversation)) {
        showRequestProcessorError(conversation.GET_HRESULT());
    } else {
        const QString region = regionElement(CQBCOUNTRY);
        BusyPointer busy;
        // Used() keeps the loop from running on a table that did not open.
        while (clients.Used() && !clients.EOF_()) {
            const QString name = field("FNAME") + QStringLiteral(" ") + field("LNAME");
            // A new document for each client, so no element of the one before is carried along.
            XMLDOCUMENTRQ document;
            startRequest(document, QStringLiteral("CustomerAddRq"));
            document.ADDQBTAGACTION(QStringLiteral("CustomerAdd"));
            const QString bill = QStringLiteral("BillAddress");
            // qbXML expects the children of CustomerAdd in the order of its schema. Keep these
            // calls in sequence, and put a new field where the schema has it, not at the end.
            document.ADDQBTAGVALUE(QStringLiteral("Name"), name);
            document.ADDQBTAGVALUE(QStringLiteral("CompanyName"), field("COMPANY"));
            document.ADDQBTAGVALUE(QStringLiteral("FirstName"), field("FNAME"));
            document.ADDQBTAGVALUE(QStringLiteral("LastName"), field("LNAME"));
            document.ADDQBTAGVALUE(QStringLiteral("Addr1"), field("ADDR1"), bill);
            document.ADDQBTAGVALUE(QStringLiteral("Addr2"), field("ADDR2"), bill);
            document.ADDQBTAGVALUE(QStringLiteral("City"), field("CITY"), bill);
            document.ADDQBTAGVALUE(region, field("STATE"), bill);
            document.ADDQBTAGVALUE(QStringLiteral("PostalCode"), field("ZIP"), bill);
            document.ADDQBTAGVALUE(QStringLiteral("Country"), field("COUNTRY"), bill);
            document.ADDQBTAGVALUE(QStringLiteral("Phone"), field("WORKPHONE"));
            document.ADDQBTAGVALUE(QStringLiteral("AltPhone"), field("HOMEPHONE"));
            document.ADDQBTAGVALUE(QStringLiteral("Fax"), field("FAX"));
            document.ADDQBTAGVALUE(QStringLiteral("Email"), field("EMAIL"));
            const QString code =
                customerTaxCode(CQBCOUNTRY, clients.FieldGet(QStringLiteral("EXEMPTTAX1")).toBool(),
                                clients.FieldGet(QStringLiteral("EXEMPTTAX2")).toBool());
            // An empty code, as for "UK" and "AU", leaves out the whole SalesTaxCodeRef element.
            if (!code.isEmpty())
                document.ADDQBTAGVALUE(QStringLiteral("FullName"), code,
                                       QStringLiteral("SalesTaxCodeRef"));
            document.ADDQBTAGVALUE(QStringLiteral("AccountNumber"), field("ACCTNO"));
            // A credit of 250 goes out as "250.00"; zero or less sends no CreditLimit at all.
            const double credit = clients.FieldGet(QStringLiteral("CREDIT")).toDouble();
            // Written whole, however wide: a limit is never cut.
            if (credit > 0)
                document.ADDQBTAGVALUE(QStringLiteral("CreditLimit"),
                                       QString::number(credit, 'f', 2));
            // The request is sent while the arguments are evaluated; countRecordOutcome then keeps
            // the counts and says whether to go on. On false the run ends at this client, and
            // nothing here takes back those already added.
            if (!countRecordOutcome(sendRecordRequest(conversation, document, CLASTXMLREQUEST,
                                                      CLASTXMLRESPONSE, &busy),
                                    added, existing, QStringLiteral("Updating ") + name,
                                    conversation,
                                    QStringLiteral("DO you want to go on to the next one?"))) {
                result = false;
                break;
            }
            clients.Skip();
            showTransferProgress(QStringLiteral("Clients"), added, existing);
        }
        // Reached after a break too, so a stopped run also ends its conversation.
        conversation.SBOCLOSECONNECTION();
    }
    clients.Close();
    // Shown on every path, also after a stopped run or a failed opening, when the count is 0.
    MSG(QString::number(added) + QStringLiteral(" customers added to QuickBooks."),
        QStringLiteral("DONE"));
    return result;
}

void CUSTOMERLISTWINDOW::HB_QBUPDATE()
{
    TVHELP(this, QStringLiteral("QuickBooks Update"));
}

void CUSTOMERLISTWINDOW::CLOSEBUTTON()
{
    // The lower-case close() is Qt's and leads through closeEvent; the upper-case CLOSE() only
    // empties the two texts and leaves the window open.
    close();
}

void CUSTOMERLISTWINDOW::CLOSE()
{
    CLASTXMLREQUEST.clear();
    CLASTXMLRESPONSE.clear();
}

void CUSTOMERLISTWINDOW::closeEvent(QCloseEvent *event)
{
    // Runs for the button and the title bar alike, so the texts are emptied however the window is
    // closed. Accepting the event then lets Qt delete the window.
    CLOSE();
    event->accept();
}

void QBVIEWREQUEST(QWidget *owner, const QString &text)
{
    // Opened by its registered name, so registerAccountingWindows must have run before.
    controls::openWindow(QStringLiteral("VIEWXMLDIALOG"), owner, ViewXmlArgs{text});
}

void QBVIEWRESPONSE(QWidget *owner, const QString &text)
{
    // Requests and responses share one viewer; a change to QBVIEWREQUEST affects both.
    QBVIEWREQUEST(owner, text);
}
