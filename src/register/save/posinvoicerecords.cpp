// The save's document step: a sale on account, a price quote or a layaway
// filed in the invoice table with its client, number, date, amounts, tax
// and charge settings, and its full-page document body (the sale's rows and
// the totals block) as notes. An account sale that would take the client
// past its credit limit is filed only when the cashier agrees.
#include "register/sale/pos.h"

#include <QLineEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

bool POS::INVOICE(const QString &kind, const QString &accountNumber, double tax1, double tax2)
{
    if (!OINVOICE) {
        OINVOICE = new DBSERVER(tablePath(StoreTable::Invoices), true, false);
        if (!OINVOICE->Used()) {
            // The sale's account, quote or layaway document is missing: said,
            // so that the money it stands for is not lost without a word.
            MSG(QStringLiteral("The invoice table cannot be opened: the document of sale # ") +
                    QString::number(qint64(SaleNumber)) +
                    QStringLiteral(" was not filed.\r\n\r\nServer Status: ") + OINVOICE->Status(),
                QStringLiteral("FILE ERROR"));
            delete OINVOICE;
            OINVOICE = nullptr;
            return false;
        }
    }
    DBSERVER &invoices = *OINVOICE;
    const QString billTo = GETBILLTO();
    const int keptMode = PrinterOutputMode;
    PrinterOutputMode = 1;

    // The full-page body of the sale; an account sale past the client's
    // credit limit is built, and filed, only on Yes.
    bool filed = true;
    if (INVOICEBODY(billTo)) {
        const bool quote = kind.toUpper() == QLatin1String("QUOTE");
        const bool layaway = kind.toUpper() == QLatin1String("LAYAWAY");
        // The invoice is appended holding its values, never blank first.
        DBSERVER::FieldValues invoice;
        auto put = [&invoice](const QString &field, const QVariant &value) {
            invoice.append({field, value});
        };
        put(QStringLiteral("ACCTNO"), accountNumber);
        put(QStringLiteral("INV_NO"),
            SaleRecalled ? VAL(trimBlanks(OCCINVNOBUTTON->text())) : SaleNumber);
        put(QStringLiteral("INV_DATE"), DPLDATE);
        if (LDISCOUNT)
            put(QStringLiteral("DISCOUNTED"), NAMT_DISCOUNT);
        put(QStringLiteral("NOTES"), SINVBODY);
        put(QStringLiteral("TOTAL"), SaleTotal);
        put(QStringLiteral("CHRGTAX"), SaleTax1On || SaleTax2On);
        put(QStringLiteral("CHRG2"), SaleChargeOn);
        put(QStringLiteral("RTAX1"), tax1);
        put(QStringLiteral("RTAX2"), tax2);
        put(QStringLiteral("RCH2"), NCHARGE2);
        put(QStringLiteral("CHG2TAXED"), LCHG2TAXED);
        put(QStringLiteral("SALESPER"), CurrentStaff);
        put(QStringLiteral("BILLTO"), billTo);
        if (!SaleShipTo.isEmpty())
            put(QStringLiteral("SHIPTO"), SaleShipTo);
        put(QStringLiteral("DOCTYPE"), quote ? 2 : layaway ? 3 : 1);
        put(QStringLiteral("BALANCE"), quote ? 0.0 : SaleTotal - SplitAmount);
        if (!quote && SplitAmount != 0) {
            put(QStringLiteral("LASTPAID"), DPLDATE);
            put(QStringLiteral("LASTAMT"), SplitAmount);
        }
        if (OCLIENT)
            for (const char *field : {"FNAME", "LNAME", "COMPANY"})
                put(QString::fromLatin1(field), OCLIENT->FieldGet(QString::fromLatin1(field)));
        saveStepUnit(invoices, QStringLiteral("DOCUMENT"));
        filed = ADDREC(this, invoices, invoice, 10) && RECLOCK(this, invoices, 10);
        if (filed) {
            invoices.Commit();
            invoices.Unlock();
        }
    }
    PrinterOutputMode = keptMode;
    ODCPLUNUM->setFocus();
    return filed;
}
