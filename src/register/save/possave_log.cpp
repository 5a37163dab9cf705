// The sales-log records of a sale: one record per logged line of the sale on
// screen ("SAVE"), the single deposit record of a layaway ("LAYAWAY"), or the
// lines of an abandoned sale as voided ("SALEVOID"). The first record of a
// call carries the sale's taxes, add-on charge and card references; only
// the five card references are ever written, never a card number.
//
// Within a save every record is a step of the pending-sale file ("LOG n",
// its value the record number; "LOG DEPOSIT"), its mark written with the
// record. A line or deposit that could
// not be logged (the log's lock, an append or a record lock refused) is
// reported once at the end, with the lines it concerns.
#include <QLineEdit>

#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "register/sale/pos.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"
#include "tables/salemath.h"

namespace
{

// The number a text begins with (leading blanks skipped), as Val reads it.
double leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    while (i < t.size() && (t.at(i).isDigit() || t.at(i) == QLatin1Char('.')))
        ++i;
    return t.left(i).toDouble();
}

QString cardValue(const QString &name)
{
    for (const CardDataRow &row : CardTransactionData)
        if (row.name == name)
            return row.value;
    return {};
}

} // namespace

void POS::LOGIT(const QString &mode, double deposit, const QString &client,
                const QString &customerNumber, const QString &city, const QString &state,
                INVENTORYSERVER *inventory)
{
    const QString number = QString::number(qint64(SaleNumber));
    STATBAR(QStringLiteral("LOGGING TRANSACTION #") + number);
    const bool voided = mode == QLatin1String("SALEVOID");
    const bool layaway = mode == QLatin1String("LAYAWAY");

    // The web order the sale was filled from is complete once the sale is
    // recorded; an abandoned sale leaves it open for the next run.
    if (!voided && LWEBORDER && NDONEWEBORDER > 0 && beginSaveStep(QStringLiteral("WEBORDER"))) {
        DBSERVER orders(CORDERSFILE, true, false);
        if (orders.Used() && orders.GoTo(quint32(NDONEWEBORDER)) && orders.RLock()) {
            orders.FieldPut(QStringLiteral("COMPLETE"), true);
            saveStepUnit(orders, QStringLiteral("WEBORDER"));
            orders.Commit();
            orders.Unlock();
        }
        orders.Close();
        endSaveStep(QStringLiteral("WEBORDER"));
    }

    if (!OSALESLOG)
        return;
    DBSERVER &log = *OSALESLOG;
    // Records the log could not take are named: the sale is saved to the
    // other tables, and its lines would otherwise be missing from the sales
    // reports and the End of Day without a word.
    QStringList lost;
    auto report = [&lost, &number]() {
        if (lost.isEmpty())
            return;
        MSG_STOP(QStringLiteral("These records of sale # ") + number +
                     QStringLiteral(" could not be written to the sales log: ") +
                     lost.join(QStringLiteral("; ")) +
                     QStringLiteral(". Keep a copy of the receipt for the sales records."),
                 QStringLiteral("SALES LOG"));
    };
    if (!FILELOCK(this, log, 15)) {
        lost.append(QStringLiteral("the whole sale (the sales log is in use)"));
        report();
        return;
    }

    const QString invoiceNumber = LocationCode + QLatin1Char('-') + number;
    const QString time = service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm"));
    // Each record is appended with its values (never blank first), so the
    // log holds it whole or not at all.
    DBSERVER::FieldValues record;
    auto put = [&record](const QString &field, const QVariant &value) {
        record.append({field, value});
    };
    auto writeClient = [&]() {
        if (!client.isEmpty())
            put(QStringLiteral("CLIENT"), client.toUpper());
        if (!city.isEmpty())
            put(QStringLiteral("CITY"), city.toUpper());
        if (!state.isEmpty())
            put(QStringLiteral("STATE"), state.toUpper());
        if (!customerNumber.isEmpty())
            put(QStringLiteral("CUSTNO"), customerNumber);
    };
    auto writeHeading = [&]() {
        put(QStringLiteral("SALEDATE"), DPLDATE);
        put(QStringLiteral("SALESTIME"), time);
        put(QStringLiteral("STAFF"), CurrentStaff);
        put(QStringLiteral("INVNO"), invoiceNumber);
    };

    if (layaway) {
        const QString step = QStringLiteral("LOG DEPOSIT");
        if (save_)
            save_->posting.lines.append(
                {QString(), 1.0, log.StoredValue(QStringLiteral("PRICE"), deposit).toDouble(), {}});
        if (beginSaveStep(step)) {
            writeHeading();
            put(QStringLiteral("PROD"), QStringLiteral("PAYMENT ON LAYAWAY #") + number);
            put(QStringLiteral("QTY"), 1.0);
            put(QStringLiteral("PRICE"), deposit);
            put(QStringLiteral("TOTAL"), deposit);
            put(QStringLiteral("MOP"), SplitTender.toUpper());
            put(QStringLiteral("SALESTATUS"), QStringLiteral("LAYAWAY"));
            writeClient();
            saveStepUnit(log, step, [&log] { return QString::number(log.RecNo()); });
            if (ADDREC(this, log, record, 10) && RECLOCK(this, log, 10)) {
                log.Commit();
                log.Unlock(log.RecNo());
            } else {
                lost.append(QStringLiteral("the layaway deposit"));
            }
            endSaveStep(step, QString::number(log.RecNo()));
        }
        log.Commit();
        log.Unlock();
        report();
        return;
    }

    const QStringList rows = saleRows(LINEITEMS());
    quint32 lastRecord = 0; // the record written last, for a discount note
    bool firstWritten = false;
    for (qsizetype n = 0; n < rows.size(); ++n) {
        const QString row = rows.at(n).leftJustified(kSaleLineWidth, QLatin1Char(' '), true);
        const QString step = QStringLiteral("LOG ") + QString::number(n + 1);
        const bool hasCode = !row.left(16).trimmed().isEmpty();
        const QString code = hasCode ? row.left(16).trimmed() : QStringLiteral("NO CODE");
        const QString lineCode = row.mid(72, 2);
        const double quantity = NUMERIC(row.mid(55, 8));

        if (row.contains(QLatin1String("/ DISCOUNT"))) {
            const qsizetype at = row.indexOf(QLatin1String("UNT"));
            const double amount = leadingNumber(row.mid(at + 4, 10));
            if (lastRecord > 0 && beginSaveStep(step)) {
                const quint32 here = log.RecNo();
                log.GoTo(lastRecord);
                if (RECLOCK(this, log, 10)) {
                    log.FieldPut(QStringLiteral("DISCOUNT"),
                                 log.FieldGet(QStringLiteral("DISCOUNT")).toDouble() + amount);
                    // A line of an abandoned sale stays voided: its note
                    // would otherwise count it as sold in the sales reports.
                    if (!voided)
                        log.FieldPut(QStringLiteral("SALESTATUS"), QStringLiteral("SALE DISC"));
                    saveStepUnit(log, step);
                    log.Commit();
                    log.Unlock(lastRecord);
                } else {
                    lost.append(QStringLiteral("the discount of line ") + QString::number(n));
                }
                log.GoTo(here);
                endSaveStep(step);
            }
            continue;
        }
        if (row.trimmed().isEmpty() || row.contains(QLatin1String("S/N-")) ||
            row.contains(QLatin1String("TAX1 REFUND")) ||
            row.contains(QLatin1String("TAX2 REFUND")) ||
            row.contains(QLatin1String("CREDIT FOR LAYAWAY PAID")) || quantity == 0)
            continue;

        // The line's entry of the save's cost and department hand-over; it
        // is taken whether or not the record still has to be written, so
        // that a code on several lines takes its entries in line order.
        std::optional<TrackEntry> entry;
        if (!voided) {
            for (qsizetype i = 0; i < ATRACKDEPT.size(); ++i) {
                if (ATRACKDEPT.at(i).stockCode == code) {
                    entry = ATRACKDEPT.takeAt(i);
                    break;
                }
            }
        }
        if (save_ && !voided) {
            // The line as the log holds it, with the stock update the save
            // made for it, for a void of the sale.
            PostedLine posted;
            posted.plu = code;
            posted.quantity = log.StoredValue(QStringLiteral("QTY"), quantity).toDouble();
            posted.price =
                log.StoredValue(QStringLiteral("PRICE"), NUMERIC(row.mid(63, 9))).toDouble();
            const auto stock = save_->stockByRow.constFind(int(n + 1));
            if (stock != save_->stockByRow.cend())
                posted.stock = *stock;
            save_->posting.lines.append(posted);
        }
        if (!beginSaveStep(step)) {
            // Written before this save was stopped (or to be checked).
            firstWritten = true;
            CardTransactionData.clear();
            if (save_ && save_->pending)
                lastRecord = save_->pending->doneValue(step).toUInt();
            continue;
        }
        QString supplier;
        if (!voided && hasCode && inventory) {
            inventory->SetOrder(INVENTORYSERVER::ByCode);
            if (inventory->Seek(code.leftJustified(16, QLatin1Char(' '), true)))
                supplier = trimBlanks(inventory->SUPPLIER());
        }
        const double price = NUMERIC(row.mid(63, 9));
        const double unitPrice = NUMERIC(row.mid(64, 8));
        record.clear();
        writeHeading();
        put(QStringLiteral("PLU"), code);
        put(QStringLiteral("PROD"), row.mid(17, 37).trimmed());
        put(QStringLiteral("QTY"), quantity);
        put(QStringLiteral("PRICE"), price);
        put(QStringLiteral("MOP"), SaleTender.toUpper());
        writeClient();
        if (!supplier.isEmpty())
            put(QStringLiteral("SUPPLIER"), supplier);
        // The amounts as the log's fields hold them, for the figures made
        // from them below.
        const double storedQuantity = log.StoredValue(QStringLiteral("QTY"), quantity).toDouble();
        const double storedPrice = log.StoredValue(QStringLiteral("PRICE"), price).toDouble();
        double total = 0;
        if (!voided) {
            if (entry) {
                put(QStringLiteral("DEPT"), entry->department);
                total = entry->amount;
                put(QStringLiteral("COGS"), entry->cost);
            } else if (code == QLatin1String("NO CODE")) {
                total = storedQuantity * storedPrice;
                // A line that took a share of a subtotal discount in the save
                // (a positive line that moves no cash in or out, not kept
                // out of the discount) is logged after its share, as a coded
                // line's amount is. Pay-ins, pay-outs and credits took none.
                if (lineCode != QLatin1String("CI") && lineCode != QLatin1String("CP"))
                    total -= subtotalDiscountShare(NUMERIC(row.mid(75, 9)),
                                                   row.at(72) == QLatin1Char('X'), NAMT_DISCOUNT,
                                                   LDISCOUNT);
            }
        }

        const bool subtotalDiscount = LDISCOUNT && NAMT_DISCOUNT > 0;
        QString status;
        if (voided) {
            status = QStringLiteral("VOIDED");
            total = 0;
        } else if (subtotalDiscount && unitPrice > 0) {
            status = QStringLiteral("SALE DISC");
        } else if (QStringLiteral("TS,TR,NS,NR").contains(lineCode)) {
            status = QStringLiteral("RETURN");
        } else if (QStringLiteral("CR,CU").contains(lineCode)) {
            status = QStringLiteral("CREDIT");
            total = 0 - total;
        } else if (lineCode == QLatin1String("CP")) {
            status = QStringLiteral("PAY OUT");
            total = 0 - total;
        } else if (lineCode == QLatin1String("CI")) {
            status = QStringLiteral("PAY IN");
        } else if (row.at(72) == QLatin1Char('B')) {
            status = QStringLiteral("ON ORDER");
        } else {
            status = QStringLiteral("SALE");
        }
        if (!voided)
            put(QStringLiteral("TOTAL"), total);
        put(QStringLiteral("SALESTATUS"), status);

        if (LDISCOUNT && unitPrice > 0 && !QStringLiteral("TS,TR,NS,NR").contains(lineCode) &&
            lineCode != QLatin1String("CU")) {
            // A new record's discount starts blank.
            const double stored =
                voided ? 0.0 : log.StoredValue(QStringLiteral("TOTAL"), total).toDouble();
            if (stored < 0)
                put(QStringLiteral("DISCOUNT"), qAbs(stored));
            else
                put(QStringLiteral("DISCOUNT"), storedQuantity * storedPrice - stored);
        }
        const bool withCard =
            (UseMps || UseTransNet) && CardApproved && !CardTransactionData.isEmpty();
        if (withCard) {
            put(QStringLiteral("AUTHCODE"), cardValue(QStringLiteral("R_AuthCode")));
            if (UseMps) {
                put(QStringLiteral("ACQREFDAT"), cardValue(QStringLiteral("R_AcqRefData")));
                put(QStringLiteral("RECORDNO"), cardValue(QStringLiteral("R_RecordNo")));
                put(QStringLiteral("REFNO"), cardValue(QStringLiteral("R_RefNo")));
            } else {
                put(QStringLiteral("ACQREFDAT"), cardValue(QStringLiteral("R_RecordNo")));
            }
            put(QStringLiteral("PROCESSDAT"), cardValue(QStringLiteral("R_ProcessData")));
        }
        if (!firstWritten) {
            put(QStringLiteral("TAX1NAME"), SaleTax1Name);
            put(QStringLiteral("TAX1"), NCALCTAX1);
            put(QStringLiteral("TAX2NAME"), SaleTax2Name);
            put(QStringLiteral("TAX2"), NCALCTAX2);
            put(QStringLiteral("CH2"), NAMTCHRG2);
        }
        saveStepUnit(log, step, [&log] { return QString::number(log.RecNo()); });
        if (!ADDREC(this, log, record, 10) || !RECLOCK(this, log, 10)) {
            lost.append(QStringLiteral("line ") + QString::number(n + 1) + QStringLiteral(" (") +
                        code + QLatin1Char(')'));
            endSaveStep(step);
            continue;
        }
        if (withCard)
            CardTransactionData.clear();
        firstWritten = true;
        lastRecord = log.RecNo();
        log.Commit();
        log.Unlock(lastRecord);
        endSaveStep(step, QString::number(lastRecord));
    }
    log.Commit();
    log.Unlock();
    report();
}
