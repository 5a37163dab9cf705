// The vendor transfers of the link window: the package's vendors that no
// supplier has by company name are appended to the supplier table, and
// every supplier goes to the package as a new vendor.
#include "accounting/customerlistwindow.h"
#include "accounting/qbtransfer.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "common/text.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

// Works in two stages: the vendor query is sent and its whole answer parsed, then each vendor is
// looked up in supplier.dbf and appended if the lookup fails. When openImport returns false the
// method ends before the table is opened, so that return has no table to close.
void CUSTOMERLISTWINDOW::GETSUPPLIERS()
{
    int added = 0;
    int existing = 0;
    QBWRAPPER conversation;
    if (!openImport(this, conversation, QStringLiteral("VendorQueryRq"), CLASTXMLREQUEST,
                    CLASTXMLRESPONSE, QStringLiteral("0 new suppliers copied from QuickBooks. "),
                    QStringLiteral("No vendors were returned from Quickbooks"),
                    QStringLiteral("The vendor query to QuickBooks could not be completed "
                                   "sucessfull because: ")))
        return;

    DBSERVER suppliers(ProgramFolder + QStringLiteral("supplier.dbf"), true);
    suppliers.SetIndex(ProgramFolder + QStringLiteral("SUPPLIER.CDX"));
    // The Seek in the loop searches the order chosen here with an upper-case company name. Under
    // an order keyed on something else it would miss suppliers already present and append them a
    // second time.
    suppliers.SetOrder(2);
    suppliers.GoTop();

    // The element that holds the state or province depends on the country setting. The same
    // variable is used to add the field and later to read it, so both name the same element.
    const QString region = regionElement(CQBCOUNTRY);
    const QString address = QStringLiteral("VendorAddress");
    XMLDOCUMENTRS reader;
    // The loop also reads Sublevel, FirstName, LastName and CompanyName, which are not added
    // below, so it relies on openNameListReader for them.
    openNameListReader(reader, conversation, QStringLiteral("VendorQueryRq"));
    for (const QString &name :
         {QStringLiteral("Addr1"), QStringLiteral("Addr2"), QStringLiteral("Addr3"),
          QStringLiteral("City"), region, QStringLiteral("PostalCode"), QStringLiteral("Country")})
        reader.PARSERESPONSEADDFIELD(name, address);
    for (const char *name : {"Phone", "AltPhone", "Fax", "Email"})
        reader.PARSERESPONSEADDFIELD(QString::fromLatin1(name));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("VendorTypeRef"));
    for (const char *name : {"CreditLimit", "Notes", "AccountNumber", "VendorTaxIdent"})
        reader.PARSERESPONSEADDFIELD(QString::fromLatin1(name));
    // A field the loop is to read has to be added before this call, under the same name and parent
    // that the loop uses.
    reader.PARSERESPONSEGO(conversation.CRESPONSEXML);
    const qsizetype count = reader.PARSEGETNBRRECORDS();

    BusyPointer busy;
    // The reader numbers its records from 1, so the loop includes count itself; an answer without
    // records leaves both counters at 0.
    for (qsizetype record = 1; record <= count; ++record) {
        // Reads from the loop's current record. The parent tells apart elements by where they
        // stand: City is asked for inside VendorAddress, while Phone has no parent.
        const auto value = [&](const QString &field, const QString &parent = QString()) {
            return reader.PARSEFIELDGET(record, field, parent);
        };
        if (value(QStringLiteral("Sublevel")).isEmpty()) {
            CFIRSTNAMEVALUE = value(QStringLiteral("FirstName"));
            CLASTNAMEVALUE = value(QStringLiteral("LastName"));
            // Any supplier whose company name begins with the vendor's is
            // taken for it.
            if (suppliers.Seek(value(QStringLiteral("CompanyName")).toUpper())) {
                // A supplier that is found is only counted; its fields are not brought up to date
                // from the vendor.
                ++existing;
            } else {
                // Three address lines have to fit into two fields. With Addr3 empty, Addr1 and
                // Addr2 are kept; otherwise the last two are. "Dock Office", "5 Mill Road", "Unit
                // 2" gives ADDR1 "5 Mill Road" and ADDR2 "Unit 2".
                const bool twoLines = value(QStringLiteral("Addr3"), address).isEmpty();
                const DBSERVER::FieldValues fields = {
                    {QStringLiteral("FNAME"), CFIRSTNAMEVALUE},
                    {QStringLiteral("LNAME"), CLASTNAMEVALUE},
                    {QStringLiteral("COMPANY"), value(QStringLiteral("CompanyName"))},
                    {QStringLiteral("ADDR1"),
                     value(twoLines ? QStringLiteral("Addr1") : QStringLiteral("Addr2"), address)},
                    {QStringLiteral("ADDR2"),
                     value(twoLines ? QStringLiteral("Addr2") : QStringLiteral("Addr3"), address)},
                    {QStringLiteral("CITY"), value(QStringLiteral("City"), address)},
                    {QStringLiteral("STATE"), value(region, address)},
                    {QStringLiteral("ZIP"), value(QStringLiteral("PostalCode"), address)},
                    {QStringLiteral("COUNTRY"), value(QStringLiteral("Country"), address)},
                    {QStringLiteral("WORKPHONE"), value(QStringLiteral("Phone"))},
                    {QStringLiteral("HOMEPHONE"), value(QStringLiteral("AltPhone"))},
                    {QStringLiteral("FAX"), value(QStringLiteral("Fax"))},
                    {QStringLiteral("EMAIL"), value(QStringLiteral("Email"))},
                    {QStringLiteral("CLIENTTYPE"),
                     value(QStringLiteral("FullName"), QStringLiteral("VendorTypeRef"))},
                    {QStringLiteral("CREDIT"), wholeAmount(value(QStringLiteral("CreditLimit")))},
                    {QStringLiteral("ACCTNO"), value(QStringLiteral("AccountNumber"))},
                    {QStringLiteral("NOTES"), value(QStringLiteral("Notes"))},
                };
                // This loop raises the added count nowhere else, so the progress line and the
                // closing message depend on this call to do it.
                appendImported(this, suppliers, fields, added);
            }
        } else {
            // A vendor with a sublevel is reported and passed over: it is counted neither as added
            // nor as existing, and the loop goes on.
            MSG(QStringLiteral("ParseFieldGet failed in vendor list"),
                QStringLiteral("LIST ERROR"));
        }
        // "Checking QuickBooks Vendors - " with the two counts.
        showTransferProgress(QStringLiteral("Vendors"), added, existing);
    }
    // Pointer, connection and table are all released before the message, so none of them is held
    // while it is on screen.
    busy.done();
    conversation.SBOCLOSECONNECTION();
    suppliers.Commit();
    suppliers.Close();
    MSG(QString::number(added) + QStringLiteral(" new suppliers copied from QuickBooks. "),
        QStringLiteral("DONE"));
}

// Sends one add request per supplier within a single conversation. The result is false only when
// countRecordOutcome ends the loop; a conversation that cannot be opened shows its own error and
// returns true.
bool CUSTOMERLISTWINDOW::PUTSUPPLIERS()
{
    DBSERVER suppliers(ProgramFolder + QStringLiteral("supplier.dbf"), true);
    // As in xBase, this makes record moves pass over records marked as deleted. It comes before
    // GoTop so that the first supplier sent is a live one too.
    suppliers.SetDeleted(true);
    suppliers.GoTop();
    QBWRAPPER conversation;
    int added = 0;
    int existing = 0;
    bool result = true;
    if (!openConversation(conversation)) {
        showRequestProcessorError(conversation.GET_HRESULT());
        suppliers.Close();
        return result;
    }
    // Reads the table's current record, so the same call gives another supplier's value after each
    // Skip.
    const auto field = [&](const char *name) {
        return trimBlanks(suppliers.FieldGet(QString::fromLatin1(name)).toString());
    };
    const QString region = regionElement(CQBCOUNTRY);
    const QString address = QStringLiteral("VendorAddress");
    BusyPointer busy;
    while (suppliers.Used() && !suppliers.EOF_()) {
        const QString contact = field("FNAME") + QStringLiteral(" ") + field("LNAME");
        const QString company = field("COMPANY");
        // A fresh document for each supplier keeps the fields of the previous one out of the
        // request.
        XMLDOCUMENTRQ document;
        startRequest(document, QStringLiteral("VendorAddRq"));
        document.ADDQBTAGACTION(QStringLiteral("VendorAdd"));
        // A supplier without a company goes under the contact's name: FNAME "Ann" and LNAME "Lee"
        // with an empty COMPANY give the Name "Ann Lee".
        document.ADDQBTAGVALUE(QStringLiteral("Name"), company.isEmpty() ? contact : company);
        document.ADDQBTAGVALUE(QStringLiteral("IsActive"), QStringLiteral("true"));
        document.ADDQBTAGVALUE(QStringLiteral("CompanyName"), company);
        document.ADDQBTAGVALUE(QStringLiteral("FirstName"), field("FNAME"));
        document.ADDQBTAGVALUE(QStringLiteral("LastName"), field("LNAME"));
        document.ADDQBTAGVALUE(QStringLiteral("Addr1"), field("ADDR1"), address);
        document.ADDQBTAGVALUE(QStringLiteral("Addr2"), field("ADDR2"), address);
        document.ADDQBTAGVALUE(QStringLiteral("City"), field("CITY"), address);
        document.ADDQBTAGVALUE(region, field("STATE"), address);
        document.ADDQBTAGVALUE(QStringLiteral("PostalCode"), field("ZIP"), address);
        document.ADDQBTAGVALUE(QStringLiteral("Country"), field("COUNTRY"), address);
        document.ADDQBTAGVALUE(QStringLiteral("Phone"), field("WORKPHONE"));
        // HOMEPHONE pairs with AltPhone here and in GETSUPPLIERS; a change to one direction has to
        // be made in the other.
        document.ADDQBTAGVALUE(QStringLiteral("AltPhone"), field("HOMEPHONE"));
        document.ADDQBTAGVALUE(QStringLiteral("Fax"), field("FAX"));
        document.ADDQBTAGVALUE(QStringLiteral("Email"), field("EMAIL"));
        document.ADDQBTAGVALUE(QStringLiteral("Contact"), contact);
        if (!countRecordOutcome(
                sendRecordRequest(conversation, document, CLASTXMLREQUEST, CLASTXMLRESPONSE, &busy),
                added, existing, QStringLiteral("Updating ") + contact, conversation,
                QStringLiteral("Do you want to go on to the next one?"))) {
            result = false;
            break;
        }
        showTransferProgress(QStringLiteral("Vendors"), added, existing);
        suppliers.Skip();
    }
    // The loop's early end comes here as well, so a run that was stopped still reports how many
    // suppliers were added before it.
    busy.done();
    conversation.SBOCLOSECONNECTION();
    MSG(QString::number(added) + QStringLiteral(" suppliers added."), QStringLiteral("DONE"));
    suppliers.Close();
    return result;
}
