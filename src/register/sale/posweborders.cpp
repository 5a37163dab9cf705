// "Process Web Orders": the next open order of a month's web-order table
// becomes the sale on the register screen. The order's customer is found
// among the clients (last name, first name and zip) or added as an online
// client; its items and shipping charge become sale rows as the web store
// gave them, its taxes and payment method those of the sale. The order is
// marked complete when its sale is logged.
//
// An order whose item list cannot be read whole (an element opened and not
// closed, an amount too large for a sale row) is named by its record number
// and passed over, left open: no part of it is put on the sale and no client
// is added for it.
#include "register/sale/pos.h"

#include <QLineEdit>

#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/myopendialog.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/weborders.h"

namespace
{

QString text(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QString::fromLatin1(field)).toString();
}

double number(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QString::fromLatin1(field)).toDouble();
}

// The client of the order: the first client with the order's last name
// whose first name and zip match too.
bool findOrderClient(DBSERVER &clients, const QString &first, const QString &last,
                     const QString &zip)
{
    clients.SetOrder(1);
    const QString lastUpper = last.toUpper();
    if (lastUpper.isEmpty() || !clients.Seek(lastUpper) || !clients.Found())
        return false;
    const auto matches = [&] {
        return trimBlanks(text(clients, "FNAME")).toUpper() == first.toUpper() &&
               trimBlanks(text(clients, "ZIP")).toUpper() == zip;
    };
    if (matches())
        return true;
    for (clients.Skip(); !clients.EOF_(); clients.Skip()) {
        if (trimBlanks(text(clients, "LNAME")).toUpper() != lastUpper)
            return false;
        if (matches())
            return true;
    }
    return false;
}

} // namespace

void POS::WEBORDERS()
{
    if (!LINEITEMS().isEmpty()) {
        if (!LWEBWARNING) {
            if (!MSG_YN(QStringLiteral("Do you want to skip the current transaction and get the "
                                       "next online order? "),
                        QStringLiteral("SALE IN PROGRESS"))) {
                NWEBREC = 1;
                ODCPLUNUM->setFocus();
                return;
            }
            LWEBWARNING = true;
        }
        LSKIPORDER = true;
        RESETDEFAULTS();
        LSKIPORDER = false;
        MLECLIENT(QString());
        MLESHIPTO(QString());
    }
    LWEBORDER = false;
    NDONEWEBORDER = 0;

    if (CORDERSFILE.isEmpty()) {
        LWEBWARNING = false;
        // The order tables: e_commerce\*_orders.dbf in the program folder.
        const QString chosen =
            openWithMyOpenDialog(this, ProgramFolder + QStringLiteral("e_commerce"),
                                 ProgramFolder + QStringLiteral("e_commerce\\*_orders.dbf"),
                                 QStringLiteral("SELECT AN ORDER FILE"), true);
        SETDRIVE();
        // Kept as chosen: here two names may differ in case alone, so the
        // path in capitals could name another table. Messages show it in
        // capitals.
        CORDERSFILE = chosen;
        NWEBREC = 1;
        if (chosen.isEmpty()) {
            ODCPLUNUM->setFocus();
            return;
        }
    }

    const auto endOfTable = [this] {
        if (OORDERS) {
            OORDERS->Close();
            delete OORDERS;
            OORDERS = nullptr;
        }
        LWEBORDER = false;
        MSG(QStringLiteral("There are no more orders to process in file ") + CORDERSFILE.toUpper(),
            QStringLiteral("END OF FILE REACHED"));
        CORDERSFILE.clear();
        NWEBREC = 1;
        LWEBWARNING = false;
        ODCPLUNUM->setFocus();
    };

    delete OORDERS;
    OORDERS = new DBSERVER(CORDERSFILE, true, false);
    if (!OORDERS->Used()) {
        // Another program may hold the table: say so and let the next
        // command choose a table again.
        MSG(QStringLiteral("The order file ") + CORDERSFILE.toUpper() +
                QStringLiteral(" cannot be opened.\r\n\r\nServer Status: ") + OORDERS->Status(),
            QStringLiteral("FILE ERROR"));
        delete OORDERS;
        OORDERS = nullptr;
        CORDERSFILE.clear();
        NWEBREC = 1;
        LWEBWARNING = false;
        ODCPLUNUM->setFocus();
        return;
    }

    DBSERVER &orders = *OORDERS;
    const quint32 count = orders.RecCount();
    WebOrderRows items;
    quint32 found = 0;
    for (quint32 recno = quint32(std::max<qint64>(NWEBREC, 1)); recno <= count; ++recno) {
        if (!orders.GoTo(recno) || (DeletedRecordsHidden && orders.Deleted()))
            continue;
        if (orders.FieldGet(QStringLiteral("COMPLETE")).toBool() ||
            trimBlanks(text(orders, "LNAME")).isEmpty())
            continue;
        NWEBREC = qint64(recno) + 1;
        QString lineCode = QStringLiteral("  ");
        const bool tax1 = number(orders, "TAX1TOTAL") != 0;
        const bool tax2 = number(orders, "TAX2TOTAL") != 0;
        if (tax1 && tax2)
            lineCode = QStringLiteral("TB");
        else if (tax1)
            lineCode = QStringLiteral("T1");
        else if (tax2)
            lineCode = QStringLiteral("T2");
        items = webOrderRows(text(orders, "XMLLIST"), lineCode);
        const double shipPrice = number(orders, "SHIPPRICE");
        // An order whose amounts would not show whole in the sale's columns
        // (or whose item list cannot be read) would be rung up for a wrong
        // amount: it is left open and named instead.
        if (items.problem.isEmpty() && shipPrice > 0 && !webShippingFits(shipPrice)) {
            MSG(QStringLiteral("Web order record ") + QString::number(recno) +
                    QStringLiteral(" in ") + CORDERSFILE.toUpper() +
                    QStringLiteral(" was not loaded: its shipping price is too large for a sale "
                                   "line. The order stays open."),
                QStringLiteral("WEB ORDER NOT LOADED"));
            continue;
        }
        if (!items.problem.isEmpty()) {
            MSG(QStringLiteral("Web order record ") + QString::number(recno) +
                    QStringLiteral(" in ") + CORDERSFILE.toUpper() +
                    QStringLiteral(" was not loaded: its item list holds ") + items.problem +
                    QStringLiteral(". The order stays open."),
                QStringLiteral("WEB ORDER NOT LOADED"));
            continue;
        }
        found = recno;
        break;
    }
    if (found == 0) {
        endOfTable();
        return;
    }
    LWEBORDER = true;

    const QString first = trimBlanks(text(orders, "FNAME"));
    const QString last = trimBlanks(text(orders, "LNAME"));
    const QString zip = trimBlanks(text(orders, "ZIP")).toUpper();
    bool clientShown = findOrderClient(*OCLIENT, first, last, zip);
    // A new client is appended holding the order's details, never blank
    // first.
    DBSERVER::FieldValues client;
    if (!clientShown) {
        for (const char *field : {"FNAME", "LNAME", "COMPANY", "ADDR1", "ADDR2", "CITY", "STATE",
                                  "ZIP", "COUNTRY", "SHIPTO", "HOMEPHONE", "EMAIL"}) {
            const QString name = QString::fromLatin1(field);
            client.append({name, orders.FieldGet(name)});
        }
        client.append({QStringLiteral("CLIENTTYPE"), QStringLiteral("ONLINE")});
    }
    if (!clientShown && ADDREC(this, *OCLIENT, client, 10)) {
        OCLIENT->Unlock();
        OCLIENT->Commit();
        OCLIENT->GoTo(OCLIENT->RecNo());
        clientShown = true;
    }
    if (clientShown)
        DISPCLIENT();
    else
        CUSTCLEAR(); // the table stands on an unrelated client: show none

    if (number(orders, "TAX1TOTAL") != 0) {
        SaleTax1Name = trimBlanks(text(orders, "TAX1NAME"));
        SaleTax1Rate = number(orders, "TAX1RATE");
    }
    if (number(orders, "TAX2TOTAL") != 0) {
        SaleTax2Name = trimBlanks(text(orders, "TAX2NAME"));
        SaleTax2Rate = number(orders, "TAX2RATE");
    }

    QString list = LINEITEMS();
    for (const QString &row : std::as_const(items.rows)) {
        if (trimBlanks(list).isEmpty())
            list = row;
        else
            list += QStringLiteral("\r\n") + row;
    }
    const QString paidBy = properCase(trimBlanks(text(orders, "PAIDBY")));
    if (!paidBy.isEmpty())
        SaleTender = paidBy;
    const double shipping = number(orders, "SHIPPRICE");
    if (shipping > 0)
        list += QStringLiteral("\r\n") + webShippingRow(shipping);
    LINEITEMS(list);
    SHOWSUBTOTAL();

    NDONEWEBORDER = found;
    OORDERS->Close();
    delete OORDERS;
    OORDERS = nullptr;
    ODCPLUNUM->setFocus();
}
