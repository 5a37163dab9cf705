// The client box of the register: the client block, the Client button's
// short label, the Discount caption and the ship-to box from the client
// record the register's client table stands on, and the bill-to text of the
// sale's documents.
#include "register/pos.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/registervalues.h"
#include "common/text.h"
#include "tables/dbserver.h"

namespace
{

// Returns the column without its surrounding blanks, so callers can use isEmpty() to recognise a
// column holding only padding.
QString field(const DBSERVER &table, const char *name)
{
    return trimBlanks(table.FieldGet(QString::fromLatin1(name)).toString());
}

// Lowers the whole text first, then raises a letter only at the start or right after white space:
// "MARY-ANN 3RD" becomes "Mary-ann 3rd".
QString properCase(const QString &text)
{
    QString result = text.toLower();
    bool start = true;
    for (QChar &c : result) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return result;
}

} // namespace

// With no client table it returns at once and leaves the controls and SaleClientName as they were.
// Otherwise it returns the full block, even when the box itself shows CASH SALE.
QString POS::DISPCLIENT()
{
    if (!OCLIENT)
        return QString();
    const DBSERVER &c = *OCLIENT;
    const QString name = properCase(field(c, "FNAME") + QLatin1Char(' ') + field(c, "LNAME"));
    QString phone = field(c, "WORKPHONE");
    if (phone.isEmpty())
        phone = field(c, "HOMEPHONE");
    if (phone.isEmpty())
        phone = field(c, "FAX");
    const QString crlf = QStringLiteral("\r\n");
    QString block = name;
    if (!phone.isEmpty())
        block += QStringLiteral("  Tel-") + phone;
    block += crlf;
    // Each blank part is counted here and made up with an empty line after the city line, so the
    // limit and points text starts on the same line for every client.
    int missing = 0;
    for (const char *part : {"COMPANY", "ADDR1", "ADDR2"}) {
        if (field(c, part).isEmpty())
            ++missing;
        else
            block += properCase(field(c, part)) + crlf;
    }
    block += properCase(field(c, "CITY")) + QLatin1Char(' ') + field(c, "STATE") +
             QLatin1Char(' ') + field(c, "ZIP") + QLatin1Char(' ') + field(c, "COUNTRY") + crlf;
    for (int i = 0; i < missing; ++i)
        block += crlf;
    const double credit = c.FieldGet(QStringLiteral("CREDIT")).toDouble();
    const double points = c.FieldGet(QStringLiteral("POINTS")).toDouble();
    // The limit is cut to whole units, so 250.75 shows as 250, while points keep two decimals.
    if (credit != 0)
        block += QStringLiteral(" Limit:") + QString::number(qint64(credit));
    if (points != 0)
        block += QStringLiteral(" Points:") + QString::number(points, 'f', 2);

    QString label = name + crlf;
    if (!field(c, "COMPANY").isEmpty())
        label += properCase(field(c, "COMPANY")) + crlf;
    label += properCase(field(c, "CITY") + QLatin1Char(' ') + field(c, "STATE"));

    const double discount = c.FieldGet(QStringLiteral("DISCOUNT")).toDouble();
    OCCDISCOUNTBUTTON->setText(discount > 0
                                   ? QString::number(discount, 'f', 2) + QStringLiteral(" %")
                                   : QStringLiteral("Discount"));
    QFont font = OCCCLIENTBUTTON->font();
    // Line breaks, limit and points count towards the 17 characters. A shorter block is treated as
    // no client.
    if (trimBlanks(block).size() > 17) {
        MLECLIENT(block);
        font.setPointSize(9);
        font.setBold(false);
        OCCCLIENTBUTTON->setText(label);
    } else {
        MLECLIENT(QStringLiteral("CASH SALE"));
        font.setPointSize(12);
        font.setBold(true);
        OCCCLIENTBUTTON->setText(QStringLiteral("Client"));
    }
    OCCCLIENTBUTTON->setFont(font);
    const QString shipTo = trimBlanks(c.FieldGet(QStringLiteral("SHIPTO")).toString());
    MLESHIPTO(shipTo.isEmpty() ? QStringLiteral("SAME") : shipTo);
    // "CASH SALE" has nine characters, so it falls under this limit and clears the name.
    if (trimBlanks(MLECLIENT()).size() > 10) {
        const QString company = field(c, "COMPANY");
        SaleClientName = company.isEmpty() ? name : properCase(company);
        // A company "Acme Tool Co" gives Acme_Tool_Co.
        SaleClientName.replace(QLatin1Char(' '), QLatin1Char('_'));
    } else {
        SaleClientName.clear();
    }
    return block;
}

// Unlike the client box, this keeps the letter case of the record and drops blank parts without
// making up their lines.
QString POS::GETBILLTO()
{
    if (trimBlanks(MLECLIENT()).isEmpty() || !OCLIENT)
        return QString();
    const DBSERVER &c = *OCLIENT;
    const QString crlf = QStringLiteral("\r\n");
    QString text = field(c, "FNAME") + QLatin1Char(' ') + field(c, "LNAME") + crlf;
    for (const char *part : {"COMPANY", "ADDR1", "ADDR2"})
        if (!field(c, part).isEmpty())
            text += field(c, part) + crlf;
    // City and state each bring their own trailing spaces, so a missing one leaves no gap: "Reno
    // NV  89501", or "NV  89501" without the city.
    if (!field(c, "CITY").isEmpty())
        text += field(c, "CITY") + QStringLiteral("  ");
    if (!field(c, "STATE").isEmpty())
        text += field(c, "STATE") + QStringLiteral("  ");
    text += field(c, "ZIP");
    if (!field(c, "COUNTRY").isEmpty())
        text += crlf + field(c, "COUNTRY");
    return text;
}
