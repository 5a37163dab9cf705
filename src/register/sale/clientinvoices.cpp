/*
 * Lists a client's QuickBooks invoices, shows the lines of the one picked, posts a payment on it
 * and writes that payment to the sales log. The constructor runs straight into the first query, so
 * the dialog can be closed before exec() is reached. Each query or payment opens a conversation of
 * its own, sends one request and checks both the transport result and the returned status. Line
 * queries and payments work from the values stored on the list row, not from its text. The last
 * request and response are kept for viewing until the dialog closes.
 */
#include "register/sale/clientinvoices.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/locks.h"
#include "tables/salevalues.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

namespace
{

// Data slots on each invoice row. The visible text is padded for reading and is never taken apart
// again, so number, transaction id and balance travel here.
enum RowData { RefNumberRole = Qt::UserRole, TxnIdRole, BalanceRole };

// Gives an empty text when there is no table, and otherwise the field without its surrounding
// blanks.
QString fieldText(DBSERVER *table, const char *name)
{
    return table ? trimBlanks(table->FieldGet(QString::fromLatin1(name)).toString()) : QString();
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// Amounts are compared as whole cents because doubles miss exact values: 0.29 * 100 comes out just
// under 29, which rounding turns into 29 where truncation would give 28.
qint64 cents(double value)
{
    return std::llround(value * 100.0);
}

void communicationError(QWidget *owner, const QBWRAPPER &conversation)
{
    DISPLAYMESSAGE(owner, QStringLiteral("An error has occurred communicating with QuickBooks.\r\n"
                                         "The request sent to QuickBooks was not processed "
                                         "correctly\r\nError: ") +
                              hresultDigits(conversation.GET_HRESULT()));
}

} // namespace

// Builds one line of the invoice list. The total is worked out here, so a subtotal of 100.00 and
// tax of 13.00 show 113.00, while the other values appear as received. Padding never cuts a value:
// one longer than its column pushes the rest of the line to the right.
QString clientInvoiceRow(const QString &number, const QString &date, const QString &due,
                         const QString &subtotal, const QString &tax, const QString &balance,
                         const QString &txnId)
{
    const QString total = twoDecimals(NUMERIC(tax) + NUMERIC(subtotal));
    const QString ten(10, QLatin1Char(' '));
    return number.leftJustified(18) + date + ten + due + ten + subtotal.leftJustified(15) +
           tax.leftJustified(15) + total.leftJustified(15) + balance.leftJustified(15) + txnId;
}

CLIENTINVOICES::CLIENTINVOICES(QWidget *owner, DBSERVER *clients) : QDialog(owner)
{
    setModal(true);
    // The pointer is kept, not a copy of the record. The name is read again at each invoice query,
    // so the table must outlive the dialog and stay on this client.
    OCLIENT = clients;
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("CLIENTINVOICES"), resource);
    controls::buildDialog(resource, this, this);
    // The column captions above the invoice list show whole.
    widenLabelsToCaptions(this);
    // The controls exist only after buildDialog has run, so they are looked up after it.
    list_ = findChild<QListWidget *>(QStringLiteral("INVOICELISTBOX"));
    amount_ = findChild<QLineEdit *>(QStringLiteral("SLEPAYMENT"));
    methods_ = findChild<QComboBox *>(QStringLiteral("TOTALSMOPCOMBOBOX"));
    lines_ = controls::namedControl<QTreeWidget>(this, "LISTVIEW1");
    if (list_)
        connect(list_, &QListWidget::currentRowChanged, this, &CLIENTINVOICES::LISTBOXSELECT);
    // Comes last because it fills these controls and runs the first query.
    POSTINIT();
}

// Sets the headings, title and payment methods, then asks for the invoices. The query has to be
// last: it may end in CLOSEBUTTON when the client has none.
void CLIENTINVOICES::POSTINIT()
{
    lines_->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"),
                             QStringLiteral("Qty"), QStringLiteral("Amount")});
    // Column widths follow the font: at an average character width of 6 pixels, the columns become
    // 96, 222, 48 and 60 pixels wide.
    const int width = lines_->fontMetrics().averageCharWidth();
    const int characters[] = {16, 37, 8, 10};
    for (int i = 0; i < 4; ++i)
        lines_->setColumnWidth(i, characters[i] * width);
    setWindowTitle((QStringLiteral("CLIENT ") + fieldText(OCLIENT, "FNAME") + QStringLiteral(" ") +
                    fieldText(OCLIENT, "LNAME") + QStringLiteral(" / ") +
                    fieldText(OCLIENT, "COMPANY"))
                       .toUpper());
    // The link values are set before the first query connects to QuickBooks.
    setAccountingLinkValues();
    // The dialog starts with only the invoices that still have a balance; SHOWALLBUTTON flips
    // this.
    LALLINVOICES = false;
    if (methods_) {
        methods_->clear();
        methods_->addItems(AccountTenderNames);
        methods_->setCurrentText(SplitTender);
    }
    MOPINIT();
    SHOWINVOICEBUTTON();
}

// Asks QuickBooks for the client's invoices and rebuilds the list. It runs at opening, when the
// filter is switched and after a payment request has gone through. Rows are collected first, so a
// query that fails returns before the list is touched. As it reads, it overwrites the current
// invoice fields with each record in turn, so a caller that still needs them must copy them
// beforehand.
void CLIENTINVOICES::SHOWINVOICEBUTTON()
{
    QStringList rows;
    QList<QStringList> kept;
    // First and last name joined by one blank are the key to the QuickBooks customer, here and in
    // the payment request, so both must match the name held there.
    CCUSTOMERID = fieldText(OCLIENT, "FNAME") + QStringLiteral(" ") + fieldText(OCLIENT, "LNAME");
    QBWRAPPER conversation;
    if (!conversation.SBOMAKECONNECTION(QBCompanyFile, QBAppCode, QBAppName)) {
        DISPLAYMESSAGE(this, QStringLiteral("Could not make a connection with QuickBooks"));
        if (amount_)
            amount_->setFocus();
        return;
    }
    BusyPointer busy;
    XMLDOCUMENTRQ document;
    startRequest(document, QStringLiteral("InvoiceQueryRq"));
    // This filter also takes in invoices of the jobs and sub-customers below the named customer.
    document.ADDQBTAGVALUE(QStringLiteral("FullNameWithChildren"), CCUSTOMERID,
                           QStringLiteral("EntityFilter"));
    if (sendRequest(conversation, document, CLASTXMLREQUEST, CLASTXMLRESPONSE) != 0) {
        communicationError(this, conversation);
        conversation.SBOCLOSECONNECTION();
        return;
    }
    const QString code = conversation.SBOGETRETURNCODE();
    if (code != QLatin1String("0")) {
        conversation.SBOCLOSECONNECTION();
        // The busy pointer ends before a message box waits for an answer.
        busy.done();
        // Status 1 means that nothing matched. The dialog then has no purpose and closes itself;
        // other codes are reported and leave it open.
        if (code == QLatin1String("1")) {
            MSG_STOP(QStringLiteral("No QuickBooks invoices were found for ") + CCUSTOMERID +
                         QStringLiteral("."),
                     QStringLiteral("NOT FOUND"));
            CLOSEBUTTON();
        } else {
            DISPLAYMESSAGE(this, QStringLiteral("The Invoice query to QuickBooks could not be "
                                                "completed sucessfull because: ") +
                                     conversation.SBOGETRETURNMESSAGE());
        }
        return;
    }
    XMLDOCUMENTRS reader;
    // The wanted fields are named before the response is parsed, and records are counted from 1.
    reader.PARSERESPONSEOPEN(QStringLiteral("InvoiceQueryRq"));
    for (const char *name : {"RefNumber", "TxnDate", "Subtotal", "SalesTaxTotal",
                             "BalanceRemaining", "DueDate", "TxnID"})
        reader.PARSERESPONSEADDFIELD(QString::fromLatin1(name));
    reader.PARSERESPONSEGO(conversation.CRESPONSEXML);
    for (qsizetype record = 1; record <= reader.PARSEGETNBRRECORDS(); ++record) {
        auto value = [&](const char *name) {
            return reader.PARSEFIELDGET(record, QString::fromLatin1(name));
        };
        CINVOICEDATEVALUE = value("TxnDate");
        CINVOICENBRVALUE = value("RefNumber");
        CDUEDATEVALUE = value("DueDate");
        CSUBTOTALVALUE = value("Subtotal");
        CTAXVALUE = value("SalesTaxTotal");
        CBALANCEVALUE = value("BalanceRemaining");
        CTXNIDVALUE = value("TxnID");
        // With the owing filter on, a balance of 0.00 is passed over and one of 25.00 is listed.
        if (!LALLINVOICES && NUMERIC(CBALANCEVALUE) == 0.0)
            continue;
        rows << clientInvoiceRow(CINVOICENBRVALUE, CINVOICEDATEVALUE, CDUEDATEVALUE, CSUBTOTALVALUE,
                                 CTAXVALUE, CBALANCEVALUE, CTXNIDVALUE);
        // Added in step with rows, so the same index finds the stored values when the items are
        // made.
        kept << QStringList{CINVOICENBRVALUE, CTXNIDVALUE, CBALANCEVALUE};
    }
    if (!LALLINVOICES && rows.isEmpty()) {
        busy.done();
        MSG_STOP(QStringLiteral("No invoices with a balance due found for ") + CCUSTOMERID +
                     QStringLiteral("."),
                 QStringLiteral("NOT FOUND"));
    } else if (list_) {
        // A change of current row during the rebuild would reach LISTBOXSELECT and could start a
        // line query on a half-filled list.
        const QSignalBlocker quiet(list_);
        list_->clear();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            auto *item = new QListWidgetItem(rows.at(i), list_);
            item->setData(RefNumberRole, kept.at(i).at(0));
            item->setData(TxnIdRole, kept.at(i).at(1));
            item->setData(BalanceRole, kept.at(i).at(2));
        }
    }
    conversation.SBOCLOSECONNECTION();
    if (amount_)
        amount_->setFocus();
}

// A row of -1 means that nothing is current; passing it on would bring up the request to select an
// invoice.
void CLIENTINVOICES::LISTBOXSELECT(int row)
{
    if (row >= 0)
        SHOWINVOICELINEITEMBUTTON();
}

// Fetches the selected invoice with its lines and makes it the current one. It also runs when a
// payment's refresh selects a row again, so it replaces the kept request and response then too.
void CLIENTINVOICES::SHOWINVOICELINEITEMBUTTON()
{
    QListWidgetItem *row = list_ ? list_->currentItem() : nullptr;
    if (!row) {
        DISPLAYMESSAGE(this, QStringLiteral("Please select an invoice first"));
        return;
    }
    // The values are copied from the row before the query begins.
    const QString number = row->data(RefNumberRole).toString();
    const QString txnId = row->data(TxnIdRole).toString();
    QBWRAPPER conversation;
    BusyPointer busy;
    if (!conversation.SBOMAKECONNECTION(QBCompanyFile, QBAppCode, QBAppName)) {
        DISPLAYMESSAGE(this, QStringLiteral("Could not make a connection with QuickBooks"));
        if (amount_)
            amount_->setFocus();
        return;
    }
    XMLDOCUMENTRQ document;
    startRequest(document, QStringLiteral("InvoiceQueryRq"));
    document.ADDQBTAGVALUE(QStringLiteral("RefNumber"), number);
    // Without this flag the answer would carry the invoice header but no lines.
    document.ADDQBTAGVALUE(QStringLiteral("IncludeLineItems"), QStringLiteral("1"));
    if (sendRequest(conversation, document, CLASTXMLREQUEST, CLASTXMLRESPONSE) != 0) {
        communicationError(this, conversation);
        conversation.SBOCLOSECONNECTION();
        return;
    }
    const QString code = conversation.SBOGETRETURNCODE();
    if (code != QLatin1String("0")) {
        DISPLAYMESSAGE(this, code == QLatin1String("1")
                                 ? QStringLiteral("No Invoices were returned from Quickbooks")
                                 : QStringLiteral("The Invoice query to QuickBooks could not be "
                                                  "completed sucessfully because: ") +
                                       conversation.SBOGETRETURNMESSAGE());
        conversation.SBOCLOSECONNECTION();
        return;
    }
    // The invoice's own id and balance come first, its lines after them, so
    // that each returned invoice keeps its own lines.
    XMLDOCUMENTRS reader;
    reader.PARSERESPONSEOPEN(QStringLiteral("InvoiceQueryRq"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("TxnID"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("BalanceRemaining"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("ItemRef"),
                                 QStringLiteral("InvoiceLineRet"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("Desc"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("Quantity"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("Amount"));
    reader.PARSERESPONSEGO(conversation.CRESPONSEXML);
    // Cleared only once a good answer is in, so a failed query leaves the earlier lines on view.
    lines_->clear();
    qsizetype record = 0;
    // Invoice numbers need not be unique in QuickBooks, so the transaction id decides which
    // returned invoice is meant. Records start at 1, which leaves 0 free to mean not found.
    for (qsizetype r = 1; r <= reader.PARSEGETNBRRECORDS() && record == 0; ++r)
        if (reader.PARSEFIELDGET(r, QStringLiteral("TxnID")) == txnId)
            record = r;
    CINVOICENBRVALUE = number;
    CTXNIDVALUE = txnId;
    // The row's balance stands in until the answer supplies a newer one.
    CBALANCEVALUE = row->data(BalanceRole).toString();
    if (record > 0) {
        CBALANCEVALUE = reader.PARSEFIELDGET(record, QStringLiteral("BalanceRemaining"));
        // Stored back on the row because PAYMENTBUTTON checks the amount against this value. The
        // row's visible text stays as it was.
        row->setData(BalanceRole, CBALANCEVALUE);
        for (qsizetype line = 1; line <= reader.PARSEGETSUBNBRRECORDS(record); ++line) {
            auto *item = new QTreeWidgetItem(lines_);
            item->setText(0, reader.PARSEFIELDGETSUB(record, line, QStringLiteral("FullName"),
                                                     QStringLiteral("ItemRef")));
            item->setText(1, reader.PARSEFIELDGETSUB(record, line, QStringLiteral("Desc")));
            item->setText(2, reader.PARSEFIELDGETSUB(record, line, QStringLiteral("Quantity")));
            item->setText(3, reader.PARSEFIELDGETSUB(record, line, QStringLiteral("Amount")));
        }
    }
    conversation.SBOCLOSECONNECTION();
    if (amount_)
        amount_->setFocus();
}

// Posts the typed amount to the highlighted invoice. The order is fixed: check the amount, send
// the payment, tell any error, refresh the list, and only then log and confirm a payment that
// QuickBooks accepted. A refusal at the checks sends nothing.
void CLIENTINVOICES::PAYMENTBUTTON()
{
    // The position is remembered so that the same place can be highlighted after the refresh,
    // which replaces the items and leaves this row pointer invalid.
    const int position = list_ ? list_->currentRow() : -1;
    QListWidgetItem *row = position >= 0 ? list_->item(position) : nullptr;
    if (!row) {
        MSG_STOP(QStringLiteral("Please click an invoice before applying a payment."),
                 QStringLiteral("NO INVOICE SELECTED"));
        return;
    }
    // The payment is always on the highlighted row's invoice.
    CINVOICENBRVALUE = row->data(RefNumberRole).toString();
    CTXNIDVALUE = row->data(TxnIdRole).toString();
    CBALANCEVALUE = row->data(BalanceRole).toString();
    const double value = NUMERIC(SLEPAYMENT());
    const QString amount = twoDecimals(value);
    // Zero, negative and sub-cent amounts end here without a message: 0.004 rounds to 0 cents.
    if (cents(value) < 1) {
        amount_->clear();
        return;
    }
    // Paying the exact balance is allowed: against 50.00, an entry of 50.00 compares 5000 with
    // 5000 and passes, while 50.01 gives 5001 and is refused.
    if (cents(value) > cents(NUMERIC(CBALANCEVALUE))) {
        MSG_STOP(QStringLiteral("Sorry - you cannot pay more on the invoice than is owing."),
                 QStringLiteral("OVERPAYMENT"));
        return;
    }
    QString method = trimBlanks(TOTALSMOPCOMBOBOX());
    // The full card name goes into the request, the confirmation and the log alike.
    if (method == QLatin1String("Amex"))
        method = QStringLiteral("American Express");

    // Two flags, because a request can arrive and still be refused. Then processed and failed are
    // both true: the list is refreshed, but nothing is logged.
    bool failed = false;
    bool processed = false;
    // Copied because the refresh below overwrites CINVOICENBRVALUE with every record it reads.
    const QString invoice = CINVOICENBRVALUE;
    {
        QBWRAPPER conversation;
        if (!conversation.SBOMAKECONNECTION(QBCompanyFile, QBAppCode, QBAppName)) {
            const QString digits = hresultDigits(conversation.GET_HRESULT());
            MSG_STOP(QStringLiteral("No payments on invoices were posted. QuickBooks has returned "
                                    "the following error message: \r\n\r\n") +
                         GETQBERROR(digits.right(5)),
                     QStringLiteral("ERROR #") + digits);
            return;
        }
        BusyPointer busy;
        XMLDOCUMENTRQ document;
        startRequest(document, QStringLiteral("ReceivePaymentAddRq"), QStringLiteral("1"),
                     QStringLiteral("continueOnError"));
        document.ADDQBTAGACTION(QStringLiteral("ReceivePaymentAdd"));
        document.ADDQBTAGVALUE(QStringLiteral("FullName"), CCUSTOMERID,
                               QStringLiteral("CustomerRef"));
        // QuickBooks expects dates as year, month and day joined by hyphens, whatever the screen
        // format.
        document.ADDQBTAGVALUE(QStringLiteral("TxnDate"),
                               service<Clock>().today().toString(QStringLiteral("yyyy-MM-dd")));
        // In this request the number is the payment's own reference; it is the transaction id
        // further down that ties the money to the invoice.
        document.ADDQBTAGVALUE(QStringLiteral("RefNumber"), CINVOICENBRVALUE);
        document.ADDQBTAGVALUE(QStringLiteral("TotalAmount"), amount);
        document.ADDQBTAGVALUE(QStringLiteral("FullName"), method,
                               QStringLiteral("PaymentMethodRef"));
        document.ADDQBTAGVALUE(QStringLiteral("Memo"), QStringLiteral("POS Payment"));
        document.ADDQBTAGVALUE(QStringLiteral("TxnID"), CTXNIDVALUE,
                               QStringLiteral("AppliedToTxnAdd"));
        // The applied amount equals the total, so no part of the payment is left as an open
        // credit: 40.00 received is 40.00 applied.
        document.ADDQBTAGVALUE(QStringLiteral("PaymentAmount"), amount,
                               QStringLiteral("AppliedToTxnAdd"));
        const std::int32_t hresult =
            sendRequest(conversation, document, CLASTXMLREQUEST, CLASTXMLRESPONSE);
        busy.done();
        if (hresult != 0) {
            const QString digits = hresultDigits(hresult);
            MSG_STOP(QStringLiteral("QuickBooks has returned the following error message: "
                                    "\r\n\r\n") +
                         GETQBERROR(digits.right(5)),
                     QStringLiteral("ERROR #") + digits);
            // The offer has to come before any further query, since the next request replaces the
            // text shown.
            if (MSG_YN(QStringLiteral("Would you like to see the last request sent to QuickBooks?"),
                       QStringLiteral("ERROR INFO")))
                VIEWREQUESTBUTTON();
            failed = true;
        } else {
            processed = true;
        }
        const QString code = conversation.SBOGETRETURNCODE();
        if (code != QLatin1String("0")) {
            MSG_STOP(QStringLiteral("Payment on Invoice number ") + CINVOICENBRVALUE +
                         QStringLiteral(" for ") + CCUSTOMERID +
                         QStringLiteral(" failed with a return code: ") + code +
                         QStringLiteral("\r\n") + conversation.SBOGETRETURNMESSAGE(),
                     QStringLiteral("QB ERROR MESSAGE"));
            if (MSG_YN(QStringLiteral("Would you like to see the last request sent to QuickBooks?"),
                       QStringLiteral("ERROR INFO")))
                VIEWREQUESTBUTTON();
            failed = true;
        }
        // The list is asked for again, in a conversation of its own while this
        // one is still open, only once the status has been told: its queries
        // would take the place of the payment's request in the one offered to
        // be seen, and of the paid invoice's number in the refusal.
        if (processed) {
            SHOWINVOICEBUTTON();
            // The refreshed list may be shorter: when the last of three owing invoices is paid
            // off, position 2 no longer exists among two rows and nothing is highlighted.
            // Otherwise selecting the row fetches its lines.
            if (list_ && position < list_->count())
                list_->setCurrentRow(position);
        }
        conversation.SBOCLOSECONNECTION();
    }
    // Reached with failed unset only when the request arrived and its status was 0.
    if (!failed) {
        // The row names the invoice the request paid: the refreshed list may
        // have put another invoice at the remembered place.
        const bool logged = logPayment(invoice, amount, method);
        MSG(QStringLiteral("The following payment was posted directly to QuickBooks: \r\n\r\n") +
                QStringLiteral("Client - ") + CCUSTOMERID + QStringLiteral("\r\nInvoice - ") +
                invoice + QStringLiteral("\r\nAmount - ") + amount +
                QStringLiteral("\r\nPaid By - ") + method +
                QStringLiteral("\r\n\r\nTo avoid duplication this payment will not be posted in "
                               "the POS History but will be recorded in the Itemized Sales Log."),
            QStringLiteral("QB PAYMENT MADE"));
        // The box above says the payment will be in the sales log: one the
        // log did not take (a table that would not open asks nothing) is
        // told, not left reported as recorded.
        if (!logged)
            MSG_STOP(QStringLiteral("The payment could not be recorded in the Itemized Sales "
                                    "Log. Please note it there by hand."),
                     QStringLiteral("FILE ERROR"));
    }
    amount_->clear();
    amount_->setFocus();
}

// Adds one line to the sales log for a payment QuickBooks has already taken. False means that it
// was not written, which the caller must report, since the payment itself stands.
bool CLIENTINVOICES::logPayment(const QString &invoice, const QString &amount,
                                const QString &method)
{
    DBSERVER log(tablePath(StoreTable::SalesLog), true);
    // The lock is tried only on a table that opened; everything below relies on holding it.
    if (!log.Used() || !FILELOCK(this, log, 15))
        return false;
    // Read once, so date and time belong to the same moment even around midnight.
    const QDateTime now = service<Clock>().now();
    const double value = amount.toDouble();
    const QString staff = CurrentStaff.isEmpty() ? QStringLiteral("STAFF") : CurrentStaff;
    // Invoice 1042 paid with 40.00 is logged under "QB-1042" as quantity 1 at 40.00, total 40.00.
    // The prefix and the PAYMENT status set the line apart from the register's own sales.
    const DBSERVER::FieldValues values = {
        {QStringLiteral("SALEDATE"), now.date()},
        {QStringLiteral("SALESTIME"), now.time().toString(QStringLiteral("HH:mm"))},
        {QStringLiteral("STAFF"), staff},
        {QStringLiteral("INVNO"), QStringLiteral("QB-") + trimBlanks(invoice)},
        {QStringLiteral("PROD"), QStringLiteral("PAYMENT ON QB INVOICE #") + invoice},
        {QStringLiteral("QTY"), 1.0},
        {QStringLiteral("PRICE"), value},
        {QStringLiteral("TOTAL"), value},
        {QStringLiteral("MOP"), method.toUpper()},
        {QStringLiteral("SALESTATUS"), QStringLiteral("PAYMENT")},
        {QStringLiteral("CLIENT"), CCUSTOMERID.toUpper()}};
    // The outcome is held while the record is committed and the lock released, so both happen
    // whether or not the write succeeded.
    const bool written = ADDREC(this, log, values, 10);
    log.Commit();
    log.Unlock();
    log.Close();
    return written;
}

// Switches between owing and all invoices. The flag turns before the query that reads it, and the
// button then names what the next press will show.
void CLIENTINVOICES::SHOWALLBUTTON()
{
    // The lines belong to a selection that the new list will not keep.
    lines_->clear();
    auto *button = findChild<QPushButton *>(QStringLiteral("SHOWALLBUTTON"));
    LALLINVOICES = !LALLINVOICES;
    if (button)
        button->setText(LALLINVOICES ? QStringLiteral("Show Owing") : QStringLiteral("Show All"));
    SHOWINVOICEBUTTON();
}

// Shows the latest request of any kind, so after a payment's refresh it is a query, not the
// payment.
void CLIENTINVOICES::VIEWREQUESTBUTTON()
{
    controls::openWindow(QStringLiteral("VIEWXMLDIALOG"), this, ViewXmlArgs{CLASTXMLREQUEST});
}

void CLIENTINVOICES::VIEWRESPONSEBUTTON()
{
    controls::openWindow(QStringLiteral("VIEWXMLDIALOG"), this, ViewXmlArgs{CLASTXMLRESPONSE});
}

void CLIENTINVOICES::HB_QBPAYMENT()
{
    TVHELP(this, QStringLiteral("QuickBooks Invoices"));
}

// Closes from the button, or from inside the first query when the client has no invoices. In that
// second case reject() comes before exec() and could not stop the dialog from being shown, so
// closed_ records it.
void CLIENTINVOICES::CLOSEBUTTON()
{
    closed_ = true;
    CLOSE();
    reject();
}

// Drops the kept request and response, which carry client and payment details. Calling it twice
// does no harm.
void CLIENTINVOICES::CLOSE()
{
    CLASTXMLREQUEST.clear();
    CLASTXMLRESPONSE.clear();
}

int CLIENTINVOICES::exec()
{
    // A dialog that closed itself while opening is not shown.
    if (closed_)
        return QDialog::Rejected;
    return QDialog::exec();
}

// The title bar's close box arrives here without passing through CLOSEBUTTON, so the texts are
// dropped here as well.
void CLIENTINVOICES::closeEvent(QCloseEvent *event)
{
    CLOSE();
    QDialog::closeEvent(event);
}

// Gives the stored invoice number of the highlighted row, not its visible text, and an empty text
// when none is highlighted.
QString CLIENTINVOICES::INVOICELISTBOX() const
{
    QListWidgetItem *row = list_ ? list_->currentItem() : nullptr;
    return row ? row->data(RefNumberRole).toString() : QString();
}

// Returns the amount exactly as typed; PAYMENTBUTTON does the conversion and the range checks.
QString CLIENTINVOICES::SLEPAYMENT() const
{
    return amount_ ? amount_->text() : QString();
}

QString CLIENTINVOICES::TOTALSMOPCOMBOBOX() const
{
    return methods_ ? methods_->currentText() : QString();
}
