// The link window's invoice transfer: every open invoice on account goes to
// the accounting package as an invoice of its own, its lines read from the
// invoice's sale text, and what the client has paid on it follows as a
// received payment applied to the new invoice. An invoice the package
// accepted leaves the store's invoice file (deleted under its record lock,
// dropped at the next rebuild); later payments are taken at the register
// against the package's invoice.
#include "accounting/customerlistwindow.h"
#include "accounting/qbtransfer.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "common/statusline.h"
#include "common/text.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/locks.h"
#include "tables/saleline.h"

namespace
{

// A request that goes on past a refused part, opened with its aggregate.
XMLDOCUMENTRQ newDocument(const QString &request, const QString &aggregate)
{
    XMLDOCUMENTRQ document;
    startRequest(document, request, QStringLiteral("1"), QStringLiteral("continueOnError"));
    document.ADDQBTAGACTION(aggregate);
    return document;
}

QString qbDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The number in columns from..to (1-based) of a sale row, written without
// leading blanks with as many decimals as it was written with; "0" when the
// columns are blank.
QString columnNumber(const QString &line, int from, int to)
{
    const QString text = line.mid(from - 1, to - from + 1).trimmed();
    if (text.isEmpty())
        return QStringLiteral("0");
    const QString digits = NUMSTRING(text);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(digits.size() - point - 1);
    return QString::number(NUMERIC(text), 'f', decimals);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// One invoice line made from a row of the sale text: the item sent (empty:
// none), the description and, for a priced row, quantity and rate.
struct InvoiceLine {
    QString item;
    QString description;
    QString quantity;
    QString rate;
};

std::optional<InvoiceLine> invoiceLineOf(const QString &row)
{
    // Columns past the row's end read as blanks.
    const QString line = row.leftJustified(kSaleLineWidth, QLatin1Char(' '));
    if (row.contains(QLatin1String("DISCOUNT")))
        return InvoiceLine{QStringLiteral("DISC"),
                           QStringLiteral("SUBTOTAL DISCOUNT"),
                           {},
                           columnNumber(line, 76, 84)};
    if (line.at(81) == u'.') {
        if (line.at(69) != u'.' || !isDigit(line.at(82)) || !isDigit(line.at(83)))
            return std::nullopt;
        InvoiceLine out{line.mid(0, 16).trimmed(), line.mid(17, 37).trimmed(),
                        columnNumber(line, 56, 63), columnNumber(line, 65, 72)};
        if (out.item.isEmpty() && out.description.size() < 2)
            return std::nullopt;
        return out;
    }
    return InvoiceLine{{}, row.trimmed(), {}, {}};
}

QString listed(const QList<QStringList> &rows)
{
    QString out;
    for (const QStringList &row : rows)
        out += QStringLiteral("\r\nInvoice ") + row.value(0) + QStringLiteral("  ") +
               row.value(1).trimmed() + QStringLiteral("  ") + row.value(2);
    return out;
}

} // namespace

int CUSTOMERLISTWINDOW::PUTINVOICES()
{
    if (!MSG_OC(QStringLiteral("This will transfer all invoices with a balance due to QuickBooks. "
                               "They will no longer be in the ") +
                    ProductCaption +
                    QStringLiteral(" invoice file but you can still make payments on them from "
                                   "the POS screen.\r\n\r\nPlease note that the client and "
                                   "inventory lists in QuickBooks must be dated. If an invoice "
                                   "contains an item or a client that is not listed in "
                                   "QuickBooks it will generate an error message."),
                QStringLiteral("CAUTION")))
        return 0;

    QBWRAPPER conversation;
    if (!openConversation(conversation)) {
        showRequestProcessorError(conversation.GET_HRESULT());
        return 0;
    }

    DBSERVER clients(ProgramFolder + QStringLiteral("clients.dbf"), true);
    clients.SetDeleted(true);
    clients.SetIndex(ProgramFolder + QStringLiteral("CLIENTS.CDX"));
    clients.SetOrder(QStringLiteral("ACCTNO"));
    DBSERVER invoices(ProgramFolder + QStringLiteral("invoices.dbf"), true);
    invoices.SetDeleted(true);
    invoices.GoTop();

    const QString region = regionElement(CQBCOUNTRY);
    auto clientField = [&](const char *name) {
        return trimBlanks(clients.FieldGet(QString::fromLatin1(name)).toString());
    };
    BusyPointer busy;
    int accepted = 0;
    QList<QStringList> payments;
    // Accepted by the package but still in the invoice file (its record could
    // not be locked): number, customer, total.
    QList<QStringList> leftInFile;
    // Payments the package did not take (number, customer, amount): their
    // invoices have left the invoice file, so what was paid on them would be
    // on record nowhere. The end names them to be entered by hand.
    QList<QStringList> notPosted;

    for (; invoices.Used() && !invoices.EOF_(); invoices.Skip()) {
        const double balance = invoices.FieldGet(QStringLiteral("BALANCE")).toDouble();
        const double total = invoices.FieldGet(QStringLiteral("TOTAL")).toDouble();
        if (!(balance > 0) || invoices.FieldGet(QStringLiteral("DOCTYPE")).toDouble() != 1)
            continue;
        const QString account = invoices.FieldGet(QStringLiteral("ACCTNO")).toString();
        if (!clients.Seek(account.toUpper())) {
            MSG_STOP(QStringLiteral("No customer with account number ") + account.trimmed() +
                         QStringLiteral(" was found in ") + ProductCaption +
                         QStringLiteral(" to match this invoice. You must create a client with "
                                        "account number ") +
                         account.trimmed() +
                         QStringLiteral(". For now this invoice will be skipped."),
                     QStringLiteral("SORRY"));
            continue;
        }
        const QString number =
            QString::number(qint64(invoices.FieldGet(QStringLiteral("INV_NO")).toDouble()));
        const QString customer = clientField("FNAME") + QStringLiteral(" ") + clientField("LNAME");
        const QString company = clientField("COMPANY");
        STATBAR(QStringLiteral("Checking Invoice For ") + (company.isEmpty() ? customer : company));

        const QDate stored = invoices.FieldGet(QStringLiteral("INV_DATE")).toDate();
        const QString date = qbDate(stored.isValid() ? stored : service<Clock>().today());

        XMLDOCUMENTRQ document =
            newDocument(QStringLiteral("InvoiceAddRq"), QStringLiteral("InvoiceAdd"));
        if (!customer.trimmed().isEmpty())
            document.ADDQBTAGVALUE(QStringLiteral("FullName"), customer,
                                   QStringLiteral("CustomerRef"));
        document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("Accounts Receivable"),
                               QStringLiteral("ARAccountRef"));
        document.ADDQBTAGVALUE(QStringLiteral("TxnDate"), date);
        document.ADDQBTAGVALUE(QStringLiteral("RefNumber"), number);
        const QString bill = QStringLiteral("BillAddress");
        const std::pair<const char *, QString> address[] = {{"COMPANY", QStringLiteral("Addr1")},
                                                            {"ADDR1", QStringLiteral("Addr2")},
                                                            {"ADDR2", QStringLiteral("Addr3")},
                                                            {"CITY", QStringLiteral("City")},
                                                            {"STATE", region},
                                                            {"ZIP", QStringLiteral("PostalCode")},
                                                            {"COUNTRY", QStringLiteral("Country")}};
        for (const auto &[fieldName, element] : address) {
            const QString value = clientField(fieldName);
            if (!value.isEmpty())
                document.ADDQBTAGVALUE(element, value, bill);
        }
        document.ADDQBTAGVALUE(QStringLiteral("IsToBePrinted"), QStringLiteral("true"));
        bool firstLine = true;
        const QStringList rows =
            wrapMemoLines(invoices.FieldGet(QStringLiteral("NOTES")).toString(), kSaleLineWidth);
        for (const QString &row : rows) {
            const std::optional<InvoiceLine> line = invoiceLineOf(row);
            if (!line)
                continue;
            document.ADDQBTAGACTION(QStringLiteral("InvoiceLineAdd"), !firstLine);
            firstLine = false;
            if (!line->item.isEmpty())
                document.ADDQBTAGVALUE(QStringLiteral("FullName"), line->item,
                                       QStringLiteral("ItemRef"));
            document.ADDQBTAGVALUE(QStringLiteral("Desc"), line->description);
            if (!line->quantity.isEmpty())
                document.ADDQBTAGVALUE(QStringLiteral("Quantity"), line->quantity);
            if (!line->rate.isEmpty())
                document.ADDQBTAGVALUE(QStringLiteral("Rate"), line->rate);
        }
        const RecordOutcome outcome =
            sendRecordRequest(conversation, document, CLASTXMLREQUEST, CLASTXMLRESPONSE, &busy);
        if (outcome == RecordOutcome::Failed)
            break;
        if (outcome == RecordOutcome::Accepted) {
            ++accepted;
            // Deleted under its own lock, where the invoice is read again:
            // what the client has paid is what it holds now, a payment a
            // register took while the package was adding it included. One
            // another station holds stays, and is named at the end so it is
            // not sent a second time.
            double paidAmount = total - balance;
            if (RECLOCK(this, invoices)) {
                paidAmount = invoices.FieldGet(QStringLiteral("TOTAL")).toDouble() -
                             invoices.FieldGet(QStringLiteral("BALANCE")).toDouble();
                invoices.Delete();
                invoices.Commit();
                invoices.Unlock(invoices.RecNo());
                RebuildFlags[RebuildInvoices] = true;
            } else {
                leftInFile.append({number, customer, moneyText(total)});
            }
            const QString paid = moneyText(ROUND(paidAmount, 2));
            if (ROUND(paidAmount, 2) > 0) {
                const QString id = GETRESPONSETAG(CLASTXMLRESPONSE, QStringLiteral("TxnID"));
                if (id.contains(QLatin1String("Not Found"))) {
                    MSG_OC(QStringLiteral("Invoice ") + number + QStringLiteral(" for ") +
                               customer +
                               QStringLiteral(" was not given a transaction ID by QuickBooks. No "
                                              "payment on the invoice will be entered."),
                           id.toUpper());
                    notPosted.append({number, customer, paid});
                } else {
                    payments.append({number, customer, id, paid, date});
                }
            }
        } else if (!askToGoOn(QStringLiteral("Invoice number ") + number + QStringLiteral(" for ") +
                                  customer,
                              conversation,
                              QStringLiteral("Do you want to go on to the next one?"))) {
            break;
        }
    }
    invoices.Commit();
    invoices.Close();
    clients.Close();
    conversation.SBOCLOSECONNECTION();

    if (!payments.isEmpty()) {
        for (const QStringList &row : INVOICEPAYMENT(payments))
            notPosted.append({row.value(0), row.value(1), row.value(3)});
    }
    busy.done();
    QString text = QString::number(accepted) + QStringLiteral(" invoices added to QuickBooks.");
    if (!leftInFile.isEmpty())
        text += QStringLiteral("\r\n\r\nAdded to QuickBooks but still in the invoice file (delete "
                               "them by hand, do not send them again):") +
                listed(leftInFile);
    if (!notPosted.isEmpty())
        text += QStringLiteral("\r\n\r\nPayments not posted to QuickBooks (enter them there by "
                               "hand):") +
                listed(notPosted);
    MSG(text, QStringLiteral("DONE"));
    return accepted;
}

QList<QStringList> CUSTOMERLISTWINDOW::INVOICEPAYMENT(const QList<QStringList> &payments)
{
    QBWRAPPER conversation;
    if (!openConversation(conversation)) {
        showRequestProcessorError(conversation.GET_HRESULT(),
                                  QStringLiteral("No payments on invoices were posted. "));
        return payments;
    }
    BusyPointer busy;
    QList<QStringList> notPosted;
    for (qsizetype i = 0; i < payments.size(); ++i) {
        const QStringList &row = payments[i];
        XMLDOCUMENTRQ document =
            newDocument(QStringLiteral("ReceivePaymentAddRq"), QStringLiteral("ReceivePaymentAdd"));
        const QString applied = QStringLiteral("AppliedToTxnAdd");
        document.ADDQBTAGVALUE(QStringLiteral("FullName"), row.value(1),
                               QStringLiteral("CustomerRef"));
        document.ADDQBTAGVALUE(QStringLiteral("TxnDate"), row.value(4));
        document.ADDQBTAGVALUE(QStringLiteral("RefNumber"), row.value(0));
        document.ADDQBTAGVALUE(QStringLiteral("TotalAmount"), row.value(3));
        document.ADDQBTAGVALUE(QStringLiteral("Memo"), QStringLiteral("POS Payment"));
        document.ADDQBTAGVALUE(QStringLiteral("TxnID"), row.value(2), applied);
        document.ADDQBTAGVALUE(QStringLiteral("PaymentAmount"), row.value(3), applied);
        const RecordOutcome outcome =
            sendRecordRequest(conversation, document, CLASTXMLREQUEST, CLASTXMLRESPONSE, &busy);
        if (outcome == RecordOutcome::Failed) {
            notPosted += payments.mid(i);
            break;
        }
        if (outcome == RecordOutcome::Accepted)
            continue;
        notPosted.append(row);
        const QString text =
            QStringLiteral("Payment on Invoice number ") + row.value(0) + QStringLiteral(" for ") +
            row.value(1) + QStringLiteral(" failed with a return code: ") +
            conversation.CRETURNCODE + QStringLiteral("\r\n") + conversation.CRETURNMESSAGE;
        if (i + 1 == payments.size()) {
            MSG_STOP(text, QStringLiteral("QB ERROR MESSAGE"));
        } else if (!MSG_OC(text + QStringLiteral("\r\n\r\nDo you want to keep going?"),
                           QStringLiteral("QB ERROR MESSAGE"))) {
            notPosted += payments.mid(i + 1);
            break;
        }
    }
    conversation.SBOCLOSECONNECTION();
    return notPosted;
}

void CUSTOMERLISTWINDOW::UPDATEINVOICES()
{
    int count = 0;
    if (PUTCLIENTS()) {
        // The item transfer reports its own end and gives no result, so the
        // invoices follow it whatever it met.
        PUTINVENTORY();
        count = PUTINVOICES();
    }
    MSG(QString::number(count) + QStringLiteral(" invoices added to QuickBooks."),
        QStringLiteral("DONE"));
}
