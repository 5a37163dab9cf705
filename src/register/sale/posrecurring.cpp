// "Recurring Charges": the client on screen when that client's charge is
// due, or else the first due client, is shown and its billed item goes on
// the sale as an ordinary item row marked as the sale's recurring charge
// ("A" in column 73). Saving the sale advances the client's billing dates.
#include "register/sale/pos.h"

#include <QLineEdit>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/recurring.h"

namespace
{

QString billItem(const DBSERVER &clients)
{
    return trimBlanks(clients.FieldGet(QStringLiteral("BILLITEM")).toString());
}

// Suspends the table's notices for a scan and goes back to the first record.
struct ClientScan {
    explicit ClientScan(DBSERVER &table) : clients(table) { clients.SuspendNotification(); }
    ~ClientScan() { clients.ResetNotification(); }
    DBSERVER &clients;
    BusyPointer busy;
};

} // namespace

void POS::RECURRENT()
{
    if (AccessLevel < 2) {
        SORRY();
        return;
    }
    const QDate today = service<Clock>().today();
    QString code;
    bool search = true;
    if (trimBlanks(MLECLIENT()).size() > 15) {
        const QDate next = OCLIENT->FieldGet(QStringLiteral("NEXTBILL")).toDate();
        if (OCLIENT->FieldGet(QStringLiteral("NOWACTIVE")).toBool() &&
            (!next.isValid() || next <= today) && !billItem(*OCLIENT).isEmpty()) {
            code = billItem(*OCLIENT);
            search = false;
        } else {
            if (!MSG_YN(QStringLiteral("This client has no recurrent charges that are billable "
                                       "now. Do you want to search for clients with recurring "
                                       "charges now due? "),
                        QStringLiteral("OPTION"))) {
                ODCPLUNUM->setFocus();
                return;
            }
            CUSTCLEAR();
        }
    }
    if (search) {
        int withCharge = 0;
        int billable = 0;
        {
            ClientScan scan(*OCLIENT);
            for (OCLIENT->GoTop(); !OCLIENT->EOF_(); OCLIENT->Skip()) {
                if (hasRecurringCharge(*OCLIENT)) {
                    ++withCharge;
                    if (billableOn(*OCLIENT, today))
                        ++billable;
                }
            }
            OCLIENT->GoTop();
        }
        if (billable == 0) {
            MSG(QStringLiteral("There are ") + QString::number(withCharge) +
                    QStringLiteral(" clients with recurrent charges due to be billed at this "
                                   "time."),
                QStringLiteral("NONE FOUND"));
            ODCPLUNUM->setFocus();
            return;
        }
        if (!MSG_YN(QStringLiteral("There are ") + QString::number(billable) +
                    QStringLiteral(" clients with recurrent charges that are billable at this "
                                   "time.\r\rDo you want to get the next one?"))) {
            ODCPLUNUM->setFocus();
            return;
        }
        ClientScan scan(*OCLIENT);
        for (OCLIENT->GoTop(); !OCLIENT->EOF_(); OCLIENT->Skip()) {
            if (billableOn(*OCLIENT, today)) {
                code = billItem(*OCLIENT);
                break;
            }
        }
    }
    if (code.isEmpty()) {
        EnteredCode.clear();
        ODCPLUNUM->setFocus();
        return;
    }
    DISPCLIENT();
    EnteredCode = code;
    OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
    // The stock-code order holds its codes in capitals: a code set up in
    // small letters is sought in capitals, or its item would not be found.
    if (!OINVENTORY->Seek(code.toUpper().leftJustified(16)) || !OINVENTORY->Found()) {
        MSG_STOP(QStringLiteral("Stock code ") + code + QStringLiteral(" not found."),
                 QStringLiteral("SORRY"));
        EnteredCode.clear();
        ODCPLUNUM->setFocus();
        return;
    }

    // The item's rows are marked as the sale's recurring charge, which bars
    // a further one.
    billingRecurring_ = true;
    ADDITEM(QStringLiteral("PURCHASE"));
    billingRecurring_ = false;
    EnteredCode.clear();
    ODCPLUNUM->setFocus();
}
