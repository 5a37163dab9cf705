// Register commands around the client's documents: the client's invoices,
// quotes and layaways, deleting old price quotes, the invoice header and
// footer, e-mailing the current invoice or quote; and the save of the sale
// on screen without printing. The cut-off date, header and address windows
// are opened by class name; one that is not in the program is said to be not
// available. The mail goes to the desktop's mail program (common/sendmail.h).
#include "register/sale/pos.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/sendmail.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/windows.h"
#include "reports/mygetdates.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{

QString saleClientEmail(const DBSERVER *clients)
{
    return clients ? trimBlanks(clients->FieldGet(QStringLiteral("EMAIL")).toString()) : QString();
}

} // namespace

void POS::CLIENTINVOICES()
{
    STATBAR(QStringLiteral("Getting invoices for this client..."));
    POSGETINVOICES(QStringLiteral("invoices"));
}

void POS::DISPLAYINVOICES()
{
    STATBAR(QStringLiteral("Getting invoices for this client..."));
    POSGETINVOICES(QStringLiteral("invoices"));
}

void POS::CLIENTQUOTES()
{
    STATBAR(QStringLiteral("Getting quotes for this client..."));
    POSGETINVOICES(QStringLiteral("quotes"));
}

void POS::CLIENTLAYAWAYS()
{
    STATBAR(QStringLiteral("Getting layaways for this client..."));
    POSGETINVOICES(QStringLiteral("layaways"));
}

void POS::POSQUOTEDELETE()
{
    if (!controls::windowAvailable(QStringLiteral("CUTOFFDATE"), QStringLiteral("Cut-Off Date")))
        return;
    ReportStartDate = QDate();
    controls::openWindow(QStringLiteral("CUTOFFDATE"), controls::ownerOf(this));
    const QDate cutOff = ReportStartDate;
    if (!cutOff.isValid()) {
        MSG_STOP(QStringLiteral("Sorry - no valid date range supplied."),
                 QStringLiteral("INVALID RANGE"));
        return;
    }
    if (!OINVOICE)
        return;
    DBSERVER &invoices = *OINVOICE;
    int deleted = 0;
    {
        BusyPointer busy;
        invoices.SuspendNotification();
        // An old quote: a quote dated on or before the cut-off (an empty
        // date counts as earlier).
        const auto oldQuote = [&invoices, &cutOff] {
            const QDate date = invoices.FieldGet(QStringLiteral("INV_DATE")).toDate();
            return invoices.FieldGet(QStringLiteral("DOCTYPE")).toInt() == 2 &&
                   !(date.isValid() && date > cutOff);
        };
        for (invoices.GoTop(); !invoices.EOF_(); invoices.Skip()) {
            if (!oldQuote() || !RECLOCK(this, invoices, 10))
                continue;
            // Read again under the lock: another station may have turned the
            // quote into an invoice or a layaway meanwhile.
            if (!oldQuote()) {
                invoices.Unlock();
                continue;
            }
            invoices.Delete();
            invoices.Commit();
            RebuildFlags[RebuildInvoices] = true;
            invoices.Unlock();
            ++deleted;
        }
        invoices.ResetNotification();
    }
    MSG(QString::number(deleted) + QStringLiteral(" old price quotes deleted."),
        QStringLiteral("DONE"));
}

void POS::INVOICEHEADER()
{
    if (AccessLevel < 3) {
        MSG_STOP(QStringLiteral("Sorry - you require access level 3 to change the invoice header "
                                "and footer."),
                 QStringLiteral("NO ACCESS"));
        return;
    }
    if (controls::windowAvailable(QStringLiteral("INVOICEHEADERWIN"),
                                  QStringLiteral("Invoice Header"))) {
        STATBAR(QStringLiteral("Changes here will affect all invoices and sales slips"));
        controls::openWindow(QStringLiteral("INVOICEHEADERWIN"), this);
    }
    ODCPLUNUM->setFocus();
}

void POS::EMAILINVOICE(const QString &attachment)
{
    ClientOnSale = trimBlanks(MLECLIENT()).size() > 9;
    QString address = ClientOnSale ? saleClientEmail(OCLIENT) : QString();
    if (!address.contains(QLatin1Char('@')) || !address.contains(QLatin1Char('.'))) {
        DialogText.clear();
        if (!controls::windowAvailable(QStringLiteral("EMAILADDR"), QStringLiteral("E-mail"))) {
            ODCPLUNUM->setFocus();
            return;
        }
        controls::openWindow(QStringLiteral("EMAILADDR"), this, address);
        if (DialogText.isEmpty()) {
            ODCPLUNUM->setFocus();
            return;
        }
        address = trimBlanks(DialogText);
        if (ClientOnSale && OCLIENT && RECLOCK(this, *OCLIENT, 10)) {
            OCLIENT->FieldPut(QStringLiteral("EMAIL"), address);
            OCLIENT->Commit();
            OCLIENT->Unlock();
        }
        DialogText.clear();
    }
    const QString subject = StoreName + (SaleTender.toUpper().contains(QLatin1String("QUOTE"))
                                             ? QStringLiteral(" PRICE QUOTE")
                                             : QStringLiteral(" INVOICE"));
    SENDMAILMAPI(subject, QString(), {attachment}, {address});
    ODCPLUNUM->setFocus();
}

void POS::POSSAVENOPRINT()
{
    if (LINEITEMS().trimmed().size() <= 50)
        return;
    SHOWSUBTOTAL();
    LINVOICE_PRINTED = true;
    LSAVENOPRINT = true;
    // The receipt is built and its copy kept; nothing goes to a printer.
    POSPRINT(QStringLiteral("SAVE ONLY"));
    POSSAVE();
}
