// The customer import of the link window: the accounting package's
// top-level customers that no client has by first and last name are
// appended to the clients table.
#include "accounting/customerlistwindow.h"
#include "accounting/qbtransfer.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{

// Only blanks at the front go; trailing ones stay. A text of nothing but blanks comes back empty,
// because the loop then stops at its end.
QString trimLeading(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == QLatin1Char(' '))
        ++first;
    return text.mid(first);
}

// Puts a stored name in the form the client search compares: upper case and without surrounding
// blanks, so padding in a field cannot hide a match.
QString trimmedUpper(const QVariant &value)
{
    return value.toString().trimmed().toUpper();
}

bool exemptTaxCode(const QString &code)
{
    // "NON" counts anywhere in the code but "E" only as the whole code, since that letter occurs
    // in ordinary codes too. So "Non" is exempt, while "Tax" and an empty code are not.
    const QString upper = code.toUpper();
    return upper.contains(QLatin1String("NON")) || upper == QLatin1String("E");
}

// The layout is fixed at five lines. Empty parts keep their line breaks and punctuation, so a
// customer without a shipping address still gets three line breaks, a comma with three blanks and
// a last line break, not an empty text.
QString shipToText(const QString &addr1, const QString &addr2, const QString &addr3,
                   const QString &city, const QString &region, const QString &postalCode,
                   const QString &country)
{
    const QString lineBreak = QStringLiteral("\r\n");
    return addr1 + lineBreak + trimLeading(addr2) + lineBreak + trimLeading(addr3) + lineBreak +
           city + QStringLiteral(", ") + region + QStringLiteral("  ") + postalCode + lineBreak +
           country;
}

} // namespace

void CUSTOMERLISTWINDOW::GETCUSTOMERSBUTTON()
{
    int added = 0;
    int existing = 0;
    QBWRAPPER conversation;
    // A false result leaves before the clients table is opened, so there is no table to close on
    // that path.
    if (!openImport(this, conversation, QStringLiteral("CustomerQueryRq"), CLASTXMLREQUEST,
                    CLASTXMLRESPONSE, QStringLiteral("0 new clients copied from QuickBooks. "),
                    QStringLiteral("No customers were returned from Quickbooks"),
                    QStringLiteral("The customer query to QuickBooks could not be completed "
                                   "because: ")))
        return;

    DBSERVER clients(ProgramFolder + QStringLiteral("clients.dbf"), true);
    clients.SetIndex(ProgramFolder + QStringLiteral("CLIENTS.CDX"));
    // The search below seeks by upper-case last name and walks on through equal ones, so it
    // depends on this order being keyed that way.
    clients.SetOrder(1);
    clients.GoTop();
    // Names are compared as the table holds them: a name longer than its
    // field is stored cut, and must still be found by the next run.
    const int firstWidth = clients.FieldLen(clients.FieldPos(QStringLiteral("FNAME")));
    const int lastWidth = clients.FieldLen(clients.FieldPos(QStringLiteral("LNAME")));

    // The region's element name depends on the country setting. It is taken once, so that the
    // fields added and the values read use the same name.
    const QString region = regionElement(CQBCOUNTRY);
    const QString bill = QStringLiteral("BillAddress");
    const QString ship = QStringLiteral("ShipAddress");
    XMLDOCUMENTRS reader;
    // Sublevel, FirstName, LastName and CompanyName are read in the loop but not added here, so
    // they have to come from this call.
    openNameListReader(reader, conversation, QStringLiteral("CustomerQueryRq"));
    // Both addresses use the same element names, so each field is added together with its parent.
    // A value must later be asked for with that same pair, as with the two FullName fields below.
    for (const QString &parent : {bill, ship})
        for (const QString &name : {QStringLiteral("Addr1"), QStringLiteral("Addr2"),
                                    QStringLiteral("Addr3"), QStringLiteral("City"), region,
                                    QStringLiteral("PostalCode"), QStringLiteral("Country")})
            reader.PARSERESPONSEADDFIELD(name, parent);
    for (const char *name : {"Phone", "AltPhone", "Fax", "Email"})
        reader.PARSERESPONSEADDFIELD(QString::fromLatin1(name));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("CustomerTypeRef"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("SalesTaxCodeRef"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("CreditLimit"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("AccountNumber"));
    // Parsing comes after the last field has been added, and the record count is taken from its
    // result.
    reader.PARSERESPONSEGO(conversation.CRESPONSEXML);
    const qsizetype count = reader.PARSEGETNBRRECORDS();

    BusyPointer busy;
    // Records are numbered from 1, so the last one is count itself.
    for (qsizetype record = 1; record <= count; ++record) {
        const auto value = [&](const QString &field, const QString &parent = QString()) {
            return reader.PARSEFIELDGET(record, field, parent);
        };
        // Only top-level customers are taken; a record at a deeper level adds to neither count.
        if (value(QStringLiteral("Sublevel")) == QLatin1String("0")) {
            CFIRSTNAMEVALUE = value(QStringLiteral("FirstName"));
            CLASTNAMEVALUE = value(QStringLiteral("LastName"));
            // The names are cut before they are upper-cased, because upper-casing can lengthen a
            // text ("ß" becomes "SS") and the cut would then fall elsewhere.
            const QString first = CFIRSTNAMEVALUE.left(firstWidth).toUpper();
            const QString last = CLASTNAMEVALUE.left(lastWidth).toUpper();
            // The seek lands on the first client whose last name begins with
            // the one sought; the clients that follow with exactly that last
            // name are tried in turn.
            bool match = false;
            if (clients.Seek(last)) {
                match = trimmedUpper(clients.FieldGet(QStringLiteral("FNAME"))) == first;
                // The record the seek found has been tested already, so the walk starts by
                // skipping it. The skip also runs after a hit, which leaves the table beyond the
                // matching client; only the flag may be used afterwards, not the position.
                for (clients.Skip();
                     !match && !clients.EOF_() &&
                     trimmedUpper(clients.FieldGet(QStringLiteral("LNAME"))) == last;
                     clients.Skip())
                    match = trimmedUpper(clients.FieldGet(QStringLiteral("FNAME"))) == first;
            }
            if (match) {
                ++existing;
            } else {
                const bool exempt = exemptTaxCode(
                    value(QStringLiteral("FullName"), QStringLiteral("SalesTaxCodeRef")));
                // The client has two address lines and the package three. With "Acme", "12 Main
                // St" and "Unit 5", the last two are stored and "Acme" is dropped; with the third
                // line empty, the first two are stored as they are.
                const bool twoLines = value(QStringLiteral("Addr3"), bill).isEmpty();
                const DBSERVER::FieldValues fields = {
                    {QStringLiteral("FNAME"), CFIRSTNAMEVALUE},
                    {QStringLiteral("LNAME"), CLASTNAMEVALUE},
                    {QStringLiteral("COMPANY"), value(QStringLiteral("CompanyName"))},
                    {QStringLiteral("ADDR1"),
                     value(twoLines ? QStringLiteral("Addr1") : QStringLiteral("Addr2"), bill)},
                    {QStringLiteral("ADDR2"),
                     value(twoLines ? QStringLiteral("Addr2") : QStringLiteral("Addr3"), bill)},
                    {QStringLiteral("CITY"), value(QStringLiteral("City"), bill)},
                    {QStringLiteral("STATE"), value(region, bill)},
                    {QStringLiteral("ZIP"), value(QStringLiteral("PostalCode"), bill)},
                    {QStringLiteral("COUNTRY"), value(QStringLiteral("Country"), bill)},
                    {QStringLiteral("SHIPTO"),
                     shipToText(
                         value(QStringLiteral("Addr1"), ship), value(QStringLiteral("Addr2"), ship),
                         value(QStringLiteral("Addr3"), ship), value(QStringLiteral("City"), ship),
                         value(region, ship), value(QStringLiteral("PostalCode"), ship),
                         value(QStringLiteral("Country"), ship))},
                    {QStringLiteral("WORKPHONE"), value(QStringLiteral("Phone"))},
                    {QStringLiteral("HOMEPHONE"), value(QStringLiteral("AltPhone"))},
                    {QStringLiteral("FAX"), value(QStringLiteral("Fax"))},
                    {QStringLiteral("EMAIL"), value(QStringLiteral("Email"))},
                    {QStringLiteral("EXEMPTTAX1"), exempt},
                    {QStringLiteral("EXEMPTTAX2"), exempt},
                    {QStringLiteral("CLIENTTYPE"),
                     value(QStringLiteral("FullName"), QStringLiteral("CustomerTypeRef"))},
                    {QStringLiteral("CREDIT"), wholeAmount(value(QStringLiteral("CreditLimit")))},
                    {QStringLiteral("ACCTNO"), value(QStringLiteral("AccountNumber"))},
                };
                // This function never raises added itself; it hands the counter over here and
                // shows it in the progress line and the final message.
                appendImported(this, clients, fields, added);
            }
        }
        // "Checking QuickBooks Clients - " with the two counts.
        showTransferProgress(QStringLiteral("Clients"), added, existing);
    }
    // The busy pointer, the connection and the table are all finished with before the message, so
    // none of them is held while it is on screen.
    busy.done();
    conversation.SBOCLOSECONNECTION();
    clients.Commit();
    clients.Close();
    MSG(QString::number(added) + QStringLiteral(" new clients copied from QuickBooks. "),
        QStringLiteral("DONE"));
}
