/*
 * Turns the lines of an open purchase order into supplier totals and sends each confirmed total to
 * QuickBooks as a bill. BILLPAYMENT walks the order's table, collects one SupplierRow per
 * supplier, then opens a QB_PO_BILL dialog for each row. The dialog copies its row into editable
 * fields, and OKBUTTON hands their text to PAYSUPPLIER, which builds the request and sends it
 * through the shared steps of qbtransfer. The table is read and written only during the walk; from
 * then on the figures travel as text, so an edit in a dialog does not reach the order.
 */
#include "accounting/qbpobill.h"

#include "accounting/customerlistwindow.h"
#include "accounting/qbtransfer.h"
#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "common/text.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace
{

// The walk in BILLPAYMENT relies on this order to bring a supplier's lines together; in an order
// with another leading key one supplier would be split into several rows and several bills.
constexpr int kSupplierOrder = 4; // UPPER(SUPPLIER)+UPPER(PLU)
constexpr int kDueDays = 30;
constexpr double kLockSeconds = 10;

// Gives the year-month-day form that qbXML uses for dates, which need not be the form the dialog
// shows.
QString qbDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Trimming and upper-casing make "Acme " and "ACME" one supplier, in step with the upper-cased key
// of the supplier order. An empty result means that the line has no supplier.
QString supplierOf(const DBSERVER &line)
{
    return trimBlanks(line.FieldGet(QStringLiteral("SUPPLIER")).toString()).toUpper();
}

// One supplier's share of the order, kept in memory so that the summary and the dialogs can be
// shown after the table has been put back.
struct SupplierRow {
    QString name;
    QString poNumber;
    // Held as text so that the summary and the bill dialog show the same figure.
    QString total;
    int items = 0;
};

// Two decimals as the supplier row shows them; a total that rounds to
// nothing is "0.00", never "-0.00".
QString totalText(double total)
{
    // A total of -0.004 becomes round(-0.4), which is negative zero; it compares equal to 0.0, so
    // the next line puts a plain zero in its place.
    const double rounded = std::round(total * 100.0) / 100.0;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 2);
}

} // namespace

QB_PO_BILL::QB_PO_BILL(QWidget *owner, const SupplierBillArgs &args) : QDialog(owner), args_(args)
{
    setModal(true);
    setObjectName(QStringLiteral("QB_PO_BILL"));
    // The controls exist only once the dialog is built, so the lookups below must follow it.
    controls::buildDialog(QStringLiteral("QB_PO_BILL"), this, this);
    vendor_ = controls::namedControl<QComboBox>(this, "COMBOBOXSUPPLIER");
    poNumber_ = controls::namedControl<QLineEdit>(this, "SLEPONUMBER");
    amount_ = controls::namedControl<QLineEdit>(this, "SLEAMOUNT");
    dueDate_ = controls::namedControl<DATESLE>(this, "SLEDUEDATE");
    if (vendor_) {
        // The insert policy governs entries the user types in; addItems keeps the order it is
        // given, hence the separate sort of a copy.
        vendor_->setInsertPolicy(QComboBox::InsertAlphabetically);
        QStringList names = args_.suppliers;
        names.sort();
        vendor_->addItems(names);
    }
    // The help button opens its topic by its own name.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_QB_PAY_SUPPLIER"))) {
        // Drops what is already connected to the click, so that the button opens only the topic
        // named in HB_QB_PAY_SUPPLIER.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &QB_PO_BILL::HB_QB_PAY_SUPPLIER);
    }
    POSTINIT();
}

// Fills the fields from the row, whose places are fixed: 0 vendor, 1 order number, 2 total.
// QStringList::value gives an empty string for a place the row lacks, so a short row leaves that
// field blank. On 15 January the due date is set to 14 February.
void QB_PO_BILL::POSTINIT()
{
    LTROUBLESHOOT = false;
    const QString at0 = args_.row.value(0);
    if (vendor_)
        vendor_->setCurrentText(at0);
    if (poNumber_)
        poNumber_->setText(args_.row.value(1));
    if (amount_)
        amount_->setText(args_.row.value(2));
    dueDate_->TEXTVALUE(dateToText(service<Clock>().today().addDays(kDueDays)));
}

void QB_PO_BILL::OKBUTTON()
{
    const QString vendor = vendor_ ? trimBlanks(vendor_->currentText()) : QString();
    const QString amount = amount_ ? trimBlanks(amount_->text()) : QString();
    const QString number = poNumber_ ? trimBlanks(poNumber_->text()) : QString();
    QString due = trimBlanks(dueDate_->TEXTVALUE());
    // A cleared date field shows only its separators: that is no date given.
    if (due == trimBlanks(DATESLENOPB::blankDateText()))
        due.clear();
    // A control that was not found reads as empty above, so it stops the bill just as a blank
    // field does. The dialog stays open with what was typed.
    if (vendor.isEmpty() || amount.isEmpty() || number.isEmpty() || due.isEmpty()) {
        MSG_STOP(QStringLiteral("Missing info - fill in all fields please."),
                 QStringLiteral("INCOMPLETE"));
        return;
    }
    PAYSUPPLIER(vendor, amount, number, due);
    CANCELBUTTON();
}

// OKBUTTON ends here too, so the dialog's result code is Rejected after a sent bill as well and
// cannot tell sending from cancelling.
void QB_PO_BILL::CANCELBUTTON()
{
    reject();
}

void QB_PO_BILL::HB_QB_PAY_SUPPLIER()
{
    TVHELP(this, QStringLiteral("QuickBooks PO Bills"));
}

// Only flips the switch; PAYSUPPLIER reads it after its next send.
void QB_PO_BILL::VIEWXMLBUTTON()
{
    if (LTROUBLESHOOT) {
        LTROUBLESHOOT = false;
        MSG(QStringLiteral("The QuickBooks request and response diagnostics have been turned off."),
            QStringLiteral("QB-XML DISPLAY OFF"));
        return;
    }
    LTROUBLESHOOT = true;
    MSG(QStringLiteral("For troubleshooting diagnostics only ") + ProductCaption +
            QStringLiteral(" will display the QuickBooks request and response in sequence after "
                           "you submit the payment to QuickBooks. Click this button again to "
                           "turn off the diagnostic display."),
        QStringLiteral("QB-XML DISPLAY ON"));
}

bool QB_PO_BILL::PAYSUPPLIER(const QString &vendor, const QString &amount, const QString &poNumber,
                             const QString &dueDate)
{
    QBWRAPPER conversation;
    // Comes before openConversation, which takes its connection values from program-wide
    // variables.
    setAccountingLinkValues();
    bool added = false;
    // Emptied first, so that the diagnostic display cannot show an earlier exchange when the
    // connection fails.
    CLASTXMLREQUEST.clear();
    CLASTXMLRESPONSE.clear();
    if (!openConversation(conversation)) {
        showRequestProcessorError(conversation.GET_HRESULT());
    } else {
        // Lives only in this branch, so it is gone before the diagnostic and closing boxes appear.
        BusyPointer busy;
        // Read once, so that the transaction date and a due date falling back to today are the
        // same day.
        const QDate today = service<Clock>().today();
        QDate due = textToDate(dueDate);
        if (!due.isValid())
            due = today;
        XMLDOCUMENTRQ document;
        startRequest(document, QStringLiteral("BillAddRq"));
        document.ADDQBTAGACTION(QStringLiteral("BillAdd"));
        // qbXML expects elements in the order of its schema, so these calls cannot be rearranged
        // freely. The account names here and in the expense line are fixed text and must match
        // accounts in the company file.
        document.ADDQBTAGVALUE(QStringLiteral("FullName"), vendor, QStringLiteral("VendorRef"));
        document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("Accounts Payable"),
                               QStringLiteral("APAccountRef"));
        document.ADDQBTAGVALUE(QStringLiteral("TxnDate"), qbDate(today));
        document.ADDQBTAGVALUE(QStringLiteral("DueDate"), qbDate(due));
        document.ADDQBTAGVALUE(QStringLiteral("Memo"), poNumber);
        // The expense line stands inside the bill.
        document.ADDQBTAGACTION(QStringLiteral("ExpenseLineAdd"), false);
        document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("Cost Of Goods Sold"),
                               QStringLiteral("AccountRef"));
        document.ADDQBTAGVALUE(QStringLiteral("Amount"), amount);
        document.ADDQBTAGVALUE(QStringLiteral("Memo"), poNumber);
        const RecordOutcome outcome =
            sendRecordRequest(conversation, document, CLASTXMLREQUEST, CLASTXMLRESPONSE, &busy);
        if (outcome == RecordOutcome::Accepted) {
            added = true;
        } else if (outcome != RecordOutcome::Failed) {
            busy.done();
            MSG_STOP(QStringLiteral("Creating a bill payable to ") + vendor +
                         QStringLiteral(" failed with a return code: ") + conversation.CRETURNCODE +
                         QStringLiteral("\r\n") + conversation.CRETURNMESSAGE,
                     QStringLiteral("QB ERROR MESSAGE"));
        }
        // Reached after every outcome of the send, and only once the return code and message have
        // been used.
        conversation.SBOCLOSECONNECTION();
    }
    if (LTROUBLESHOOT) {
        QBVIEWREQUEST(this, CLASTXMLREQUEST);
        QBVIEWRESPONSE(this, CLASTXMLRESPONSE);
    }
    if (added)
        MSG(QStringLiteral("A bill for ") + amount + QStringLiteral(" payable to ") + vendor +
                QStringLiteral(" was added to QuickBooks."),
            QStringLiteral("DONE"));
    return added;
}

void BILLPAYMENT(QWidget *owner, const PurchaseOrderBillArgs &args)
{
    const QString path = qbCompanyFilePath();
    if (!qbCompanyFileReady(path))
        return;
    const QString cr = QStringLiteral("\r");
    const QString requirements =
        QStringLiteral("To link with QuickBooks the following must apply:") + cr + cr +
        QStringLiteral("1 - You are running QuickBooks Pro or Premier.") + cr +
        QStringLiteral("2 - The company file ") + EXTRACTFILENAME(path).toUpper() +
        QStringLiteral(" is open in multiuser mode.") + cr +
        QStringLiteral("3 - You have registered ") + ProductCaption +
        QStringLiteral(" as an unrestricted user in QuickBooks.") + cr + cr +
        QStringLiteral("IF YOU HAVE NOT ALREADY DONE SO PLEASE RUN THE BACKUP COMMAND IN BOTH ") +
        ProductCaption.toUpper() + QStringLiteral(" AND QUICKBOOKS NOW. ");
    if (!MSG_OC(requirements, QStringLiteral("QUICKBOOKS REQUIREMENTS")))
        return;
    // Nothing in the order has been changed up to this point, so each return above leaves it as it
    // was.
    if (!args.order || !args.order->Used())
        return;

    DBSERVER &t = *args.order;
    QList<SupplierRow> rows;
    double grandTotal = 0;
    bool abandoned = false;
    {
        BusyPointer busy;
        // Taken before the order changes and the walk moves the record, so that the user's place
        // can be restored.
        const quint32 remembered = t.RecNo();
        t.SuspendNotification();
        t.SetOrder(kSupplierOrder);
        t.GoTop();
        while (!t.EOF_()) {
            const QString name = supplierOf(t);
            if (name.isEmpty()) {
                busy.done();
                MSG_STOP(QStringLiteral("QuickBooks cannot proceed because there are items in "
                                        "this PO with no name in the Supplier field. Every item "
                                        "must have a supplier that is in the QuickBooks Vendor "
                                        "List."),
                         QStringLiteral("SUPPLIER NAME MISSING"));
                // A flag and a break instead of a return, so that the table is still put back
                // below.
                abandoned = true;
                break;
            }
            double total = 0;
            int items = 0;
            // Takes the run of lines with the same supplier and stops on the first line of the
            // next, where the outer loop carries on.
            while (!t.EOF_() && supplierOf(t) == name) {
                // The lock is asked for only when PKG is below 1. If it is not obtained, PKG stays
                // as it is and the figures below use that value.
                if (t.FieldGet(QStringLiteral("PKG")).toDouble() < 1 &&
                    RECLOCK(owner, t, kLockSeconds)) {
                    t.FieldPut(QStringLiteral("PKG"), 1);
                    t.Commit();
                    t.Unlock(t.RecNo());
                }
                // With ORDQTY 2, PKG 12 and LASTCOST 1.25, units are 24 and the cost is 30.00. A
                // line with ORDQTY 5, PKG 0 raised to 1 and LASTCOST 2.50 adds 12.50, so the
                // supplier's total is 42.50 for 2 items.
                const double units = t.FieldGet(QStringLiteral("ORDQTY")).toDouble() *
                                     t.FieldGet(QStringLiteral("PKG")).toDouble();
                const double cost = units * t.FieldGet(QStringLiteral("LASTCOST")).toDouble();
                t.FieldPut(QStringLiteral("ORDERCOST"), cost);
                t.FieldPut(QStringLiteral("RECVD"), units);
                t.Commit();
                // Read back from the record, so the total adds what ORDERCOST holds after the
                // write.
                total += t.FieldGet(QStringLiteral("ORDERCOST")).toDouble();
                // Counts order lines, not units; a line with nothing ordered is stamped but not
                // counted.
                if (units > 0)
                    ++items;
                // The fields written above are not part of the supplier key, so the stamps do not
                // shift the line within the walk.
                t.Skip();
            }
            rows.append({name, args.poNumber, totalText(total), items});
            grandTotal += total;
        }
        // Runs after a completed walk and an abandoned one alike.
        t.ResetNotification();
        t.SetOrder(1);
        t.GoTo(remembered);
    }
    if (abandoned)
        return;
    // Tests the order as a whole: with suppliers at 0.00 and 42.50, both go on to the summary and
    // get a dialog.
    if (rows.isEmpty() || grandTotal < 0.01) {
        MSG(QStringLiteral("There is nothing payable on this purchase order."),
            QStringLiteral("ZERO TOTAL"));
        return;
    }
    QString summary =
        QStringLiteral("A QuickBooks payable will be created for the following:") + cr + cr;
    for (const SupplierRow &row : rows)
        summary += properCase(row.name) + QStringLiteral(" - ") + QString::number(row.items) +
                   QStringLiteral(" items totaling ") + row.total + cr;
    summary += cr + QStringLiteral("Do You want to proceed?");
    if (!MSG_YN(summary, QStringLiteral("QB VENDOR BILL TOTALS")))
        return;
    // The three texts must keep the places POSTINIT reads. The loop does not look at how a dialog
    // ended, so cancelling one bill still leads to the next supplier.
    for (const SupplierRow &row : rows)
        controls::openWindow(QStringLiteral("QB_PO_BILL"), owner,
                             SupplierBillArgs{{row.name, row.poNumber, row.total}, args.suppliers});
}
