// Voiding a past sale: the questions before the void, the pass over the
// transaction's lines (stock, drawer, mark as one step per line), the card
// reversal request and the outcome.
#include "register/saleslog/voidpastsale.h"

#include <QtMath>

#include "common/busypointer.h"
#include "common/carddata.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/windows.h"
#include "register/cards/cardslip.h"
#include "register/cards/datacappay.h"
#include "register/sale/pos.h"
#include "register/save/salepostings.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/drawertotals.h"
#include "tables/locks.h"

namespace
{

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

QString text(const DBSERVER &table, const char *field)
{
    return trimBlanks(table.FieldGet(QString::fromLatin1(field)).toString());
}

double number(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QString::fromLatin1(field)).toDouble();
}

void addTo(DBSERVER &table, const char *field, double amount)
{
    if (amount == 0)
        return;
    const QString name = QString::fromLatin1(field);
    table.FieldPut(name, table.FieldGet(name).toDouble() + amount);
}

QString setting(const char *section, const char *key)
{
    return SettingsIni
               ? SettingsIni->GETSTRING(QString::fromLatin1(section), QString::fromLatin1(key))
               : QString();
}

void write(const char *name, const QString &value)
{
    MERCURYDATA(QStringLiteral("Write"), QString::fromLatin1(name), value);
}

// The card-transaction table's request to reverse the card payment of `line`.
void prepareCardRequest(const DBSERVER &line)
{
    const QString invoice = text(line, "INVNO");
    const QString digits = NUMSTRING(invoice);
    MERCURYDATA(QStringLiteral("MakeArray"));
    write("OperatorID", CurrentStaff);
    write("UserTrace", digits);
    write("InvoiceNo", digits);
    write("Duplicate", QStringLiteral("None"));
    write("Sequence", datacapSequence());
    write("IpPort", setting("MERCURY", "IPPORT"));
    write("HostIP", setting("MERCURY", "HOST_IP"));
    const QString mop = text(line, "MOP").toUpper();
    if (text(line, "PROD").contains(QLatin1String("ISSUE"))) {
        write("RefNo", digits);
        write("AcctNo", invoice);
        write("IpPort", setting("MERCURYGIFT", "IPPORT"));
        write("HostIP", setting("MERCURYGIFT", "HOST_IP"));
        write("TranType", QStringLiteral("PrePaid"));
        write("TranCode", QStringLiteral("VoidIssue"));
        return;
    }
    const QString refNo = text(line, "REFNO");
    write("R_RefNo", refNo.isEmpty() ? digits : refNo);
    if (mop.contains(QLatin1String("DEBIT"))) {
        write("TranType", QStringLiteral("Debit"));
        write("TranCode", QStringLiteral("EMVVoidSale"));
    } else {
        write("R_RecordNo", text(line, "RECORDNO"));
        write("R_AuthCode", text(line, "AUTHCODE"));
        if (mop.contains(QLatin1String("GIFT CARD"))) {
            write("IpPort", setting("MERCURYGIFT", "IPPORT"));
            write("HostIP", setting("MERCURYGIFT", "HOST_IP"));
            write("TranType", QStringLiteral("PrePaid"));
            write("TranCode", QStringLiteral("VoidSale"));
        } else {
            write("TranType", QStringLiteral("Credit"));
            write("TranCode", QStringLiteral("VoidSaleByRecordNo"));
            write("R_AcqRefData", text(line, "ACQREFDAT"));
            write("R_ProcessData", text(line, "PROCESSDAT"));
        }
    }
    if (text(line, "SALESTATUS").toUpper().contains(QLatin1String("RETURN")))
        write("TranCode", QStringLiteral("VoidReturnByRecordNo"));
}

// Marks the sale's invoice deleted (a sale on account).
void deleteInvoice(QWidget *owner, DBSERVER &invoices, const QString &invoiceNumber)
{
    if (!invoices.Used() || invoiceNumber.isEmpty())
        return;
    for (invoices.GoTop(); !invoices.EOF_(); invoices.Skip(1)) {
        const QVariant value = invoices.FieldGet(QStringLiteral("INV_NO"));
        if (trimBlanks(value.toString()) != invoiceNumber &&
            (value.typeId() == QMetaType::QString || value.toDouble() != VAL(invoiceNumber)))
            continue;
        if (RECLOCK(owner, invoices, 10)) {
            invoices.Delete();
            invoices.Commit();
            invoices.Unlock(invoices.RecNo());
        }
        return;
    }
}

// The tender slot (1 to 8) whose name occurs in the payment name, 0 for none.
// An emptied slot's placeholder "Empty" names no method a sale was paid by.
int paymentSlot(const QString &paymentName)
{
    for (int s = 1; s <= 8; ++s) {
        const QString name = trimBlanks(TenderSlotNames.value(s - 1)).toUpper();
        if (!name.isEmpty() && name != QLatin1String("EMPTY") && paymentName.contains(name))
            return s;
    }
    return 0;
}

// The log lines of a transaction matched, in order, to the lines its save
// kept: each record takes the next kept line with its code, quantity and
// price (a line the log could not take is passed over).
QMap<quint32, PostedLine> matchPostedLines(const QList<std::pair<quint32, PostedLine>> &logged,
                                           const QList<PostedLine> &kept)
{
    QMap<quint32, PostedLine> matched;
    qsizetype next = 0;
    for (const auto &[record, line] : logged) {
        for (qsizetype k = next; k < kept.size(); ++k) {
            const PostedLine &candidate = kept.at(k);
            if (candidate.plu == line.plu && qAbs(candidate.quantity - line.quantity) < 0.005 &&
                qAbs(candidate.price - line.price) < 0.005) {
                matched.insert(record, candidate);
                next = k + 1;
                break;
            }
        }
    }
    return matched;
}

// Takes what the save added to the drawer record off it again, with the two
// limits the confirmation names: a tax the sale refunded (a negative tax
// amount) stays refunded, and the whole payment comes off the column of the
// sale's first method, a split tender included.
void reversePosting(QWidget *owner, DBSERVER &totals, DBSERVER &invoices,
                    const QMap<QString, double> &posted, const QString &paymentName,
                    const QString &invoiceNumber)
{
    QStringList slotColumns;
    for (int slot = 1; slot <= 9; ++slot)
        slotColumns << drawerSlotColumn(slot);
    double payment = 0;
    for (auto it = posted.cbegin(); it != posted.cend(); ++it) {
        const QString &column = it.key();
        if (slotColumns.contains(column)) {
            payment += it.value();
            continue;
        }
        if ((column == QLatin1String("TAX1_GROSS") || column == QLatin1String("TAX2_GROSS")) &&
            !(it.value() > 0))
            continue;
        addTo(totals, column.toLatin1().constData(), -it.value());
    }
    if (const int slot = paymentSlot(paymentName); slot > 0) {
        addTo(totals, drawerSlotColumn(slot).toLatin1().constData(), -payment);
    } else if (paymentName.contains(QLatin1String("ACCOUNT"))) {
        addTo(totals, "R_ACCOUNT", -payment);
        deleteInvoice(owner, invoices, invoiceNumber);
    }
    // The average moves with the customer count; a sale that counted no
    // customer (a pay-in, a pay-out, a layaway) left it as it was.
    if (posted.contains(QStringLiteral("CUSTCOUNT"))) {
        const double count = number(totals, "CUSTCOUNT");
        totals.FieldPut(QStringLiteral("AVGSALE"),
                        count != 0 ? number(totals, "R_TOTAL") / count : 0.0);
    }
}

QString confirmationText(const QString &transaction)
{
    return QStringLiteral(
               "Please note the following special considerations when voiding transactions:") +
           kCrLf2 +
           QStringLiteral("1 - Transactions that contain a reversal of a previous transaction "
                          "should not be voided. For example, if a transaction includes a tax "
                          "refund for a returned item then voiding it will not un-refund the "
                          "tax.") +
           kCrLf2 +
           QStringLiteral("2 - For transactions that were paid with a split tender, the primary "
                          "method of payment will be adjusted for the entire amount.") +
           kCrLf2 +
           QStringLiteral("3 - If the transaction was recorded in a client's purchase history it "
                          "is not deleted from that history.") +
           kCrLf2 +
           QStringLiteral("4 - If the transaction contains an item sold using the Unknown Item "
                          "function it is ignored and the funds associated with it are not "
                          "removed from the POS History.") +
           kCrLf2 +
           QStringLiteral("5 - If you need to refund to a credit or debit card do not use the "
                          "Void command. Please use the Credits-Return command instead.") +
           kCrLf2 + QStringLiteral("Proceed to void transaction #") + transaction +
           QStringLiteral("?");
}

} // namespace

PastSaleVoid VOIDPASTSALE(QWidget *owner, DBSERVER &log, POS *pos)
{
    PastSaleVoid result;
    if (AccessLevel < 3) {
        SORRY();
        return result;
    }
    if (!log.Used() || log.EOF_())
        return result;
    const QString paymentName = text(log, "MOP").toUpper();
    const QString transaction = text(log, "INVNO");
    const QString invoiceNumber = transaction.section(QLatin1Char('-'), 1);
    const QString selectedProd = text(log, "PROD");

    if (text(log, "SALESTATUS").contains(QLatin1String("VOIDED"))) {
        MSG_STOP(QStringLiteral("THAT TRANSACTION HAS ALREADY BEEN VOIDED."),
                 QStringLiteral("SORRY"));
        return result;
    }
    if (!pos) {
        // The stock reversal goes to the register that opened the log.
        MSG_STOP(QStringLiteral("The register that opened this sales log is closed. Open the "
                                "itemized sales log from the register to void a transaction."),
                 QStringLiteral("SORRY"));
        return result;
    }
    bool debit = false;
    if (UseMps && paymentName.contains(QLatin1String("DEBIT"))) {
        if (!MSG_YN(QStringLiteral("DEBIT CARD PURCHASES CANNOT BE CREDITED BACK TO THE "
                                   "CUSTOMERS CARD USING THE VOID SALE FUNCTION. DO YOU WANT TO "
                                   "PROCEED?."),
                    QStringLiteral("SORRY")))
            return result;
        debit = true;
    }
    if (!MSG_YN(confirmationText(transaction), QStringLiteral("CONFIRM")))
        return result;

    DBSERVER totals(tablePath(StoreTable::DrawerTotals), true, false);
    DBSERVER invoices(tablePath(StoreTable::Invoices), true, false);
    if (totals.Used() && totals.RecCount() == 0 && ADDREC(owner, totals, 15)) {
        // The drawer's first record, as the register's save makes it.
        totals.Commit();
        totals.Unlock();
    }

    result.ran = true;
    BusyPointer busy;
    const quint32 saved = log.RecNo();
    log.SuspendNotification();
    // The transaction's taxes and charge stand on its first line; they come
    // off the drawer with the first line this run posts, unless an earlier
    // run of the void has posted lines of the transaction already.
    struct {
        double tax1 = 0, tax2 = 0, charge = 0;
    } sale;
    bool saleLevel = true;
    bool first = true;
    // What the save of the transaction kept beside the log: with it the void
    // takes back exactly what the save wrote; without it (a sale saved
    // before the file was kept, or a file lost) the figures come from the
    // log alone, line by line.
    const std::optional<SalePosting> kept = keptSalePosting(transaction);
    QList<std::pair<quint32, PostedLine>> logged;
    for (log.GoTop(); !log.EOF_(); log.Skip(1)) {
        if (text(log, "INVNO") != transaction)
            continue;
        if (first) {
            sale.tax1 = number(log, "TAX1");
            sale.tax2 = number(log, "TAX2");
            sale.charge = number(log, "CH2");
            first = false;
        }
        if (text(log, "SALESTATUS").contains(QLatin1String("VOIDED")))
            saleLevel = false;
        logged.append({log.RecNo(), PostedLine{text(log, "PLU"), number(log, "QTY"),
                                               number(log, "PRICE"), std::nullopt}});
    }
    const QMap<quint32, PostedLine> posted =
        kept ? matchPostedLines(logged, kept->lines) : QMap<quint32, PostedLine>();
    for (log.GoTop(); !log.EOF_(); log.Skip(1)) {
        if (text(log, "SALESTATUS").contains(QLatin1String("VOIDED")) ||
            text(log, "INVNO") != transaction)
            continue;
        if (UseMps && !text(log, "AUTHCODE").isEmpty()) {
            result.cardRequest = true;
            prepareCardRequest(log);
        }
        const double lineTotal = number(log, "TOTAL");
        if (lineTotal == 0)
            continue;
        const quint32 record = log.RecNo();
        const QString described = QStringLiteral("record ") + QString::number(record) +
                                  QStringLiteral(" (") + text(log, "PLU") + QLatin1Char(' ') +
                                  text(log, "PROD") + QLatin1Char(')');
        // The line is one step: both records held, or nothing changes. With
        // the save's posting kept, the drawer record takes it back whole
        // with the first line voided, and the other lines need no drawer.
        const bool withDrawer = !kept || (saleLevel && kept->drawerPosted);
        if (!RECLOCK(owner, log, 5)) {
            result.skipped.append(described);
            continue;
        }
        totals.GoBottom();
        if (withDrawer && (!totals.Used() || totals.EOF_() || !RECLOCK(owner, totals, 15))) {
            log.Unlock(record);
            result.skipped.append(described);
            continue;
        }

        const auto postedLine = posted.constFind(record);
        if (kept && postedLine != posted.cend()) {
            // The stock update the save made, taken back: a return that was
            // not put back in stock is not taken from it either, a back
            // order comes off the back-ordered quantity.
            if (const std::optional<PostedStock> &stock = postedLine->stock)
                pos->ITEMSOLD(stock->code, -stock->quantity, stock->unitPrice, stock->restock,
                              stock->backOrder, stock->variant, QString(), false);
        } else {
            const double quantity = number(log, "QTY");
            const double price = number(log, "PRICE");
            const double discount = number(log, "DISCOUNT");
            double netPrice = price;
            if (discount > 0 && quantity != 0)
                netPrice = (price * quantity - discount) / quantity;
            const QString code =
                text(log, "PLU").isEmpty() ? QStringLiteral("NONE") : text(log, "PLU");
            const int variant =
                int(VAL(log.FieldGet(QStringLiteral("PROD")).toString().mid(32, 5)));
            pos->ITEMSOLD(code, -quantity, netPrice, true, false, variant, QString(), false);
        }

        if (kept) {
            if (saleLevel) {
                result.refundTotal += qMax(sale.tax1, 0.0) + qMax(sale.tax2, 0.0);
                if (kept->drawerPosted) {
                    reversePosting(owner, totals, invoices, kept->drawer, paymentName,
                                   invoiceNumber);
                    totals.Commit();
                    totals.Unlock(totals.RecNo());
                }
                saleLevel = false;
            }
            result.refundTotal += lineTotal;
            log.FieldPut(QStringLiteral("SALESTATUS"), QStringLiteral("VOIDED"));
            log.Commit();
            log.Unlock(record);
            ++result.voided;
            continue;
        }

        double amount = -lineTotal;
        double taxes = 0;
        if (saleLevel) {
            // The sale-level figures move once, with the first posted line.
            if (sale.tax1 > 0)
                addTo(totals, "TAX1_GROSS", -sale.tax1);
            if (sale.tax2 > 0)
                addTo(totals, "TAX2_GROSS", -sale.tax2);
            result.refundTotal += qMax(sale.tax1, 0.0) + qMax(sale.tax2, 0.0);
            taxes = sale.tax1 + sale.tax2;
            if (sale.charge > 0) {
                addTo(totals, "CH2_GROSS", -sale.charge);
                amount -= sale.charge;
            }
            addTo(totals, "CUSTCOUNT", -1);
            saleLevel = false;
        }
        if (lineTotal > 0) {
            // The log keeps no line's tax letter: the untaxed-sales columns
            // go by the sale's taxes, for every line the save added to them
            // (the first line's alone would leave the others' on the drawer).
            const bool taxed1 = sale.tax1 > 0;
            const bool taxed2 = sale.tax2 > 0;
            if (!taxed1 && !taxed2) {
                addTo(totals, "NOTAXSALE", -lineTotal);
            } else {
                if (!taxed1)
                    addTo(totals, "NOTAX1SALE", -lineTotal);
                if (!taxed2)
                    addTo(totals, "NOTAX2SALE", -lineTotal);
            }
        }
        // A credit line's discount is its credit, which the save counted in
        // the customer credits. A sale line's discount (its own, or its share
        // of a subtotal discount, which also stands in its net total) raised
        // no drawer column of its own.
        if (const double discount = number(log, "DISCOUNT"); discount > 0 && lineTotal < 0)
            addTo(totals, "CUSCREDITS", -discount);
        addTo(totals, "R_TOTAL", amount);
        result.refundTotal += lineTotal;
        addTo(totals, "R_COGS", -number(log, "COGS"));
        if (!TaxIncludedPrices)
            amount -= taxes;
        if (const int slot = paymentSlot(paymentName); slot > 0) {
            addTo(totals, drawerSlotColumn(slot).toLatin1().constData(), amount);
        } else if (paymentName.contains(QLatin1String("ACCOUNT"))) {
            addTo(totals, "R_ACCOUNT", amount);
            deleteInvoice(owner, invoices, invoiceNumber);
        }
        const double count = number(totals, "CUSTCOUNT");
        totals.FieldPut(QStringLiteral("AVGSALE"),
                        count != 0 ? number(totals, "R_TOTAL") / count : 0.0);
        log.FieldPut(QStringLiteral("SALESTATUS"), QStringLiteral("VOIDED"));
        totals.Commit();
        totals.Unlock(totals.RecNo());
        log.Commit();
        log.Unlock(record);
        ++result.voided;
    }
    log.Commit();
    log.GoTo(saved);
    log.ResetNotification();
    STATBAR(QStringLiteral(" "));
    busy.done();

    // Lines another station held were left whole (stock, drawer and status
    // unchanged); they are named so that a second void takes them back too,
    // rather than the sale being left half voided without a word.
    if (!result.skipped.isEmpty())
        MSG_STOP(QStringLiteral("These lines of transaction #") + transaction +
                     QStringLiteral(" were in use by another user and were left unchanged: ") +
                     result.skipped.join(QStringLiteral("; ")) +
                     QStringLiteral(". Void the transaction again to process them."),
                 QStringLiteral("RECORD BUSY"));

    if (!debit && result.cardRequest &&
        MSG_YN(QStringLiteral("DO YOU WANT TO REFUND THE CUSTOMER'S CARD?") +
                   QStringLiteral("\r\r(Y/N)"),
               QStringLiteral("OPTION"))) {
        const QString amount = QString::number(qAbs(result.refundTotal), 'f', 2);
        write("R_AmtAuthorized", amount);
        write("Amount", amount);
        if (controls::windowAvailable(QStringLiteral("MERCURYCARD"),
                                      QStringLiteral("Card Processing"))) {
            // The card window belongs to the main window, the log window's owner.
            QWidget *mainWindow = controls::ownerOf(owner);
            controls::openWindow(QStringLiteral("MERCURYCARD"), mainWindow ? mainWindow : owner);
            const bool issue = selectedProd.contains(QLatin1String("ISSUE"));
            if (CardOutcome == QLatin1String("CANCELLED")) {
                if (issue)
                    MSG(QStringLiteral("SORRY - A GIFT CARD CANNOT BE RETURNED OR DEACTIVATED "
                                       "AFTER IT HAS BEEN USED."),
                        QStringLiteral("USED GIFT CARD"));
                else
                    MSG(QStringLiteral("THE SALE WAS VOIDED BUT THE CARD WAS NOT REFUNDED.\r\r"
                                       "VOID SALE WAS NOT ACCEPTED BY CARD PROCESSOR."),
                        QStringLiteral("CANCELLED"));
            } else if (CardOutcome.isEmpty()) {
                MSG(QStringLiteral("THE SALE WAS VOIDED BUT THE CARD WAS NOT REFUNDED.\r\r"
                                   "NO RESPONSE WAS RECEIVED FROM THE  CARD PROCESSOR."),
                    QStringLiteral("CARD PROCESSING ERROR"));
            }
            if (MERCURYDATA(QStringLiteral("Read"), QStringLiteral("R_CmdStatus"))
                    .toUpper()
                    .contains(QLatin1String("APPROVED")))
                MERCRECEIPT(issue ? QStringLiteral("VOID CARD ISSUE APPROVED")
                                  : QStringLiteral("VOIDED"));
        }
    }
    MSG_INFO(QStringLiteral("The transaction has been voided and the POS figures were adjusted. "
                            "The transaction will still appear on the itemized Sales Log but was "
                            "tagged as voided in the Status colmun."),
             QStringLiteral("DONE"));
    return result;
}
