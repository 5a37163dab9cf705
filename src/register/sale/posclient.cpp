// The client box: the client of the sale is the record the register's
// client table stands on. Its text goes into the hidden client box (the
// register's signal that a client is on the sale), its ship-to into the
// ship-to box, its short label onto the Client button and its discount onto
// the Discount button; the client menu moves through the table, deletes the
// shown client and copies its address.
#include "register/sale/pos.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/locks.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");
const QString kCashSale = QStringLiteral("CASH SALE");

QString field(const DBSERVER &clients, const char *name)
{
    return trimBlanks(clients.FieldGet(QString::fromLatin1(name)).toString());
}

double number(const DBSERVER &clients, const char *name)
{
    return clients.FieldGet(QString::fromLatin1(name)).toDouble();
}

// The client block of the box: the name and phone, the company and address
// lines that are there, the city line, an empty line for each that is not
// (so that the limit and points stand on line 6), and the limit and points.
QString clientBlock(const DBSERVER &clients)
{
    QString block =
        properCase(field(clients, "FNAME") + QLatin1Char(' ') + field(clients, "LNAME"));
    for (const char *phone : {"WORKPHONE", "HOMEPHONE", "FAX"}) {
        const QString text = field(clients, phone);
        if (!text.isEmpty()) {
            block += QStringLiteral("  Tel-") + text;
            break;
        }
    }
    block += kCrLf;
    int missing = 0;
    for (const char *line : {"COMPANY", "ADDR1", "ADDR2"}) {
        const QString text = field(clients, line);
        if (text.isEmpty())
            ++missing;
        else
            block += properCase(text) + kCrLf;
    }
    block += properCase(field(clients, "CITY")) + QLatin1Char(' ') + field(clients, "STATE") +
             QLatin1Char(' ') + field(clients, "ZIP") + QLatin1Char(' ') +
             field(clients, "COUNTRY") + kCrLf;
    block += kCrLf.repeated(missing);
    const double limit = number(clients, "CREDIT");
    const double points = number(clients, "POINTS");
    if (limit != 0)
        block += QStringLiteral(" Limit:") + QString::number(ROUND(limit, 0), 'f', 0);
    if (points != 0)
        block += QStringLiteral(" Points:") + QString::number(ROUND(points, 2), 'f', 2);
    return block;
}

// The Client button's label of a shown client: name, company, city and
// state.
QString shortLabel(const DBSERVER &clients)
{
    QString label =
        properCase(field(clients, "FNAME") + QLatin1Char(' ') + field(clients, "LNAME")) + kCrLf;
    const QString company = field(clients, "COMPANY");
    if (!company.isEmpty())
        label += properCase(company) + kCrLf;
    return label + properCase(field(clients, "CITY") + QLatin1Char(' ') + field(clients, "STATE"));
}

} // namespace

void POS::showClientCaption(const QString &label)
{
    // The large face is the one the button was built with (fitted to the
    // screen); the small one is three quarters of it, smaller still when a
    // long name would not fit the button.
    if (!clientCaptionFontKnown_) {
        clientCaptionFont_ = OCCCLIENTBUTTON->font();
        clientCaptionFontKnown_ = true;
    }
    if (label.isEmpty()) {
        OCCCLIENTBUTTON->setFont(clientCaptionFont_);
        OCCCLIENTBUTTON->setText(QStringLiteral("Client"));
        return;
    }
    QStringList lines = label.split(kCrLf);
    QFont font = clientCaptionFont_;
    font.setBold(false);
    font.setPointSizeF(clientCaptionFont_.pointSizeF() * 9 / 12);
    const QSizeF room(OCCCLIENTBUTTON->width() - 10, OCCCLIENTBUTTON->height() - 4);
    while (font.pointSizeF() > 6) {
        const QFontMetricsF metrics(font);
        double widest = 0;
        for (const QString &line : std::as_const(lines))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest <= room.width() && metrics.lineSpacing() * lines.size() <= room.height())
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    OCCCLIENTBUTTON->setFont(font);
    // A line still too long at the smallest face ends in "..." rather than
    // being cut off by the button's edge. A button shows "&" as a key mark;
    // a company name keeps its own.
    const QFontMetricsF metrics(font);
    for (QString &line : lines) {
        line = metrics.elidedText(line, Qt::ElideRight, room.width());
        line.replace(QLatin1Char('&'), QStringLiteral("&&"));
    }
    OCCCLIENTBUTTON->setText(lines.join(QLatin1Char('\n')));
}

QString POS::DISPCLIENT()
{
    if (!OCLIENT)
        return QString();
    const QString block = clientBlock(*OCLIENT);
    const double discount = number(*OCLIENT, "DISCOUNT");
    OCCDISCOUNTBUTTON->setText(discount > 0
                                   ? QString::number(discount, 'f', 2) + QStringLiteral(" %")
                                   : QStringLiteral("Discount"));
    // The blanks are trimmed off the block's ends only, so the line ends of
    // its empty lines count: a record with at most a first name of three
    // letters (and the blank record past the end of the table) shows no
    // client, while a client with a short name and no address stays on the
    // sale. Decided: counting without the line ends would take such real
    // clients off the sale, their price level and account with them.
    if (trimBlanks(block).size() > 17) {
        MLECLIENT(block);
        showClientCaption(shortLabel(*OCLIENT));
    } else {
        MLECLIENT(kCashSale);
        showClientCaption(QString());
    }
    const QString shipTo = field(*OCLIENT, "SHIPTO");
    MLESHIPTO(shipTo.isEmpty() ? QStringLiteral("SAME") : shipTo);
    if (trimBlanks(MLECLIENT()).size() > 10) {
        const QString company = field(*OCLIENT, "COMPANY");
        SaleClientName =
            (company.isEmpty() ? properCase(field(*OCLIENT, "FNAME") + QLatin1Char(' ') +
                                            field(*OCLIENT, "LNAME"))
                               : properCase(company))
                .replace(QLatin1Char(' '), QLatin1Char('_'));
    } else {
        SaleClientName.clear();
    }
    return block;
}

void POS::CUSTCLEAR()
{
    MLECLIENT(kCashSale);
    MLESHIPTO(QStringLiteral("SAME"));
    showClientCaption(QString());
    ClientOnSale = false;
    if (OCLIENT)
        OCLIENT->GoTop();
    ODCPLUNUM->setFocus();
}

// The moves show the client they reach and recompute the sale, so that its
// discount and the client's signal apply at once.
void POS::CLGOTOP()
{
    OCLIENT->GoTop();
    DISPCLIENT();
    SHOWSUBTOTAL();
    ODCPLUNUM->setFocus();
}

void POS::CLGOBOTTOM()
{
    OCLIENT->GoBottom();
    DISPCLIENT();
    SHOWSUBTOTAL();
    ODCPLUNUM->setFocus();
}

void POS::CLSKIPPREVIOUS()
{
    if (!OCLIENT->BOF_())
        OCLIENT->Skip(-1);
    DISPCLIENT();
    SHOWSUBTOTAL();
    ODCPLUNUM->setFocus();
}

void POS::CLSKIPNEXT()
{
    if (!OCLIENT->EOF_())
        OCLIENT->Skip(1);
    else
        MSG(QStringLiteral("This is the last client on the list."), QStringLiteral("BOTTOM"));
    DISPCLIENT();
    SHOWSUBTOTAL();
    ODCPLUNUM->setFocus();
}

void POS::CLIENTDELETE()
{
    if (AccessLevel < 3) {
        SORRY();
        ODCPLUNUM->setFocus();
        return;
    }
    if (trimBlanks(MLECLIENT()) != kCashSale && RECLOCK(this, *OCLIENT, 10)) {
        if (MSG_YN(QStringLiteral("Permanently delete this client record?"),
                   QStringLiteral("CONFIRM DELETION"))) {
            OCLIENT->Delete();
            OCLIENT->Commit();
            RebuildFlags[RebuildClients] = true;
            CUSTCLEAR();
        }
        OCLIENT->Unlock();
    }
    ODCPLUNUM->setFocus();
}

QString POS::GETBILLTO()
{
    if (trimBlanks(MLECLIENT()).isEmpty() || !OCLIENT)
        return QString();
    QString text = field(*OCLIENT, "FNAME") + QLatin1Char(' ') + field(*OCLIENT, "LNAME") + kCrLf;
    for (const char *line : {"COMPANY", "ADDR1", "ADDR2"}) {
        const QString value = field(*OCLIENT, line);
        if (!value.isEmpty())
            text += value + kCrLf;
    }
    const QString city = field(*OCLIENT, "CITY");
    const QString state = field(*OCLIENT, "STATE");
    const QString zip = field(*OCLIENT, "ZIP");
    if (!city.isEmpty())
        text += city + QStringLiteral("  ");
    if (!state.isEmpty())
        text += state + QStringLiteral("  ");
    if (!zip.isEmpty())
        text += zip;
    const QString country = field(*OCLIENT, "COUNTRY");
    if (!country.isEmpty())
        text += kCrLf + country;
    return text;
}

void POS::CLIENTPICKLIST()
{
    DialogText.clear();
    DialogNumber = 0;
    // A client is on the screen when the client box holds more than
    // "CASH SALE".
    const quint32 start = OCLIENT && MLECLIENT().size() > 15 ? OCLIENT->RecNo() : 0;
    if (controls::windowAvailable(QStringLiteral("CLIENTPICKLIST"),
                                  QStringLiteral("Find Client"))) {
        BUTTONSOFF();
        controls::openWindow(QStringLiteral("CLIENTPICKLIST"), this,
                             ClientPickListArgs{OCLIENT, false, start});
        BUTTONSON();
    }
    if (DialogNumber != 0 && OCLIENT) {
        OCLIENT->GoTo(quint32(DialogNumber));
        DISPCLIENT();
    }
    const QString request = DialogText;
    DialogText.clear();
    DialogNumber = 0;
    // The documents are looked up under the picker's own word for them.
    if (!request.isEmpty() && QStringLiteral("INVOICESQUOTESLAYAWAYS").contains(request))
        POSGETINVOICES(request);
    else if (request == QLatin1String("EDIT") &&
             !controls::runCommand(this, QStringLiteral("POSCLIENTEDIT")))
        controls::windowAvailable(QStringLiteral("POSCLIENTEDIT"), QStringLiteral("Edit Client"));
    ODCPLUNUM->setFocus();
}

void POS::CLIENTCOPYTOCLIPBOARD()
{
    if (OCLIENT)
        CLIENTADDRESSTEXT(*OCLIENT);
    ODCPLUNUM->setFocus();
}
