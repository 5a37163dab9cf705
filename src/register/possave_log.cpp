// The sales-log records of a sale: one record per logged line of the sale on
// screen ("SAVE"), the single deposit record of a layaway ("LAYAWAY"), or the
// lines of an abandoned sale as voided ("SALEVOID"). The first record of a
// call carries the sale's taxes, add-on charge and card references; only
// the five card references are ever written, never a card number.
//
// Within a save every record is a step of the pending-sale file ("LOG n",
// its value the record number; "LOG DEPOSIT"). A line or deposit that could
// not be logged (the log's lock, an append or a record lock refused) is
// reported once at the end, with the lines it concerns.
#include <QLineEdit>

#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "register/pos.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"

namespace
{

// The number a text begins with (leading blanks skipped), as Val reads it.
double leadingNumber(const QString &text)
{
    // Takes an optional sign, then digits and points: "-12.50 off" gives -12.5. Text with no
    // leading number gives 0, and so does a malformed one such as "1.2.3", because the conversion
    // fails.
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    while (i < t.size() && (t.at(i).isDigit() || t.at(i) == QLatin1Char('.')))
        ++i;
    return t.left(i).toDouble();
}

// The first row of that name wins. A missing name gives an empty string, which the caller writes
// as it is.
QString cardValue(const QString &name)
{
    for (const CardDataRow &row : CardTransactionData)
        if (row.name == name)
            return row.value;
    return {};
}

} // namespace

// Any mode other than SALEVOID and LAYAWAY is logged as an ordinary sale. The deposit is used only
// for a layaway, and a null inventory just means that no supplier is looked up. Besides writing
// the log it uses up entries of ATRACKDEPT and empties CardTransactionData.
void POS::LOGIT(const QString &mode, double deposit, const QString &client,
                const QString &customerNumber, const QString &city, const QString &state,
                INVENTORYSERVER *inventory)
{
    // SaleNumber is turned into an integer first, so the text carries no decimals or exponent.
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
            orders.Commit();
            orders.Unlock();
        }
        orders.Close();
        endSaveStep(QStringLiteral("WEBORDER"));
    }

    // The web order above is handled before this test, so it does not depend on the station having
    // a sales log.
    if (!OSALESLOG)
        return;
    DBSERVER &log = *OSALESLOG;
    QStringList lost;
    // Holds references to the list and the number, so it reports whatever has been collected when
    // it is called. Each exit below calls it, and it stays silent when nothing was lost.
    auto report = [&lost, &number]() {
        if (lost.isEmpty())
            return;
        MSG_STOP(QStringLiteral("These records of sale # ") + number +
                     QStringLiteral(" could not be written to the sales log: ") +
                     lost.join(QStringLiteral("; ")) +
                     QStringLiteral(". Keep a copy of the receipt for the sales records."),
                 QStringLiteral("SALES LOG"));
    };
    // Taken once for the whole call. A refusal ends it before any line has been written or any
    // save step begun.
    if (!FILELOCK(this, log, 15)) {
        lost.append(QStringLiteral("the whole sale (the sales log is in use)"));
        report();
        return;
    }

    const QString invoiceNumber = LocationCode + QLatin1Char('-') + number;
    // Read once, so that all records of this call bear the same time even if the minute turns
    // while they are written.
    const QString time = service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm"));
    // Empty values are not written, so those columns stay as the append left them. Shared by the
    // deposit record and the sale lines.
    auto writeClient = [&]() {
        if (!client.isEmpty())
            log.FieldPut(QStringLiteral("CLIENT"), client.toUpper());
        if (!city.isEmpty())
            log.FieldPut(QStringLiteral("CITY"), city.toUpper());
        if (!state.isEmpty())
            log.FieldPut(QStringLiteral("STATE"), state.toUpper());
        if (!customerNumber.isEmpty())
            log.FieldPut(QStringLiteral("CUSTNO"), customerNumber);
    };
    auto writeHeading = [&]() {
        log.FieldPut(QStringLiteral("SALEDATE"), DPLDATE);
        log.FieldPut(QStringLiteral("SALESTIME"), time);
        log.FieldPut(QStringLiteral("STAFF"), CurrentStaff);
        log.FieldPut(QStringLiteral("INVNO"), invoiceNumber);
    };

    // This branch returns before the row loop, so a layaway's items are not logged in this mode,
    // only the money paid.
    if (layaway) {
        const QString step = QStringLiteral("LOG DEPOSIT");
        if (beginSaveStep(step)) {
            if (ADDREC(this, log, 10) && RECLOCK(this, log, 10)) {
                writeHeading();
                log.FieldPut(QStringLiteral("PROD"),
                             QStringLiteral("PAYMENT ON LAYAWAY #") + number);
                log.FieldPut(QStringLiteral("QTY"), 1.0);
                log.FieldPut(QStringLiteral("PRICE"), deposit);
                log.FieldPut(QStringLiteral("TOTAL"), deposit);
                // The deposit's means of payment comes from the second tender, whereas sale lines
                // use SaleTender.
                log.FieldPut(QStringLiteral("MOP"), SplitTender.toUpper());
                log.FieldPut(QStringLiteral("SALESTATUS"), QStringLiteral("LAYAWAY"));
                writeClient();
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
        // Pads or cuts the row to the full width, so that the fixed column positions below, and
        // row.at(72) in particular, are within the text.
        const QString row = rows.at(n).leftJustified(kSaleLineWidth, QLatin1Char(' '), true);
        const QString step = QStringLiteral("LOG ") + QString::number(n + 1);
        const bool hasCode = !row.left(16).trimmed().isEmpty();
        const QString code = hasCode ? row.left(16).trimmed() : QStringLiteral("NO CODE");
        const QString lineCode = row.mid(72, 2);
        const double quantity = NUMERIC(row.mid(55, 8));

        // A discount note gets no record of its own; it amends the record of the sale line logged
        // before it.
        if (row.contains(QLatin1String("/ DISCOUNT"))) {
            const qsizetype at = row.indexOf(QLatin1String("UNT"));
            // Skips the "UNT" that ends DISCOUNT and the one character after it, so "/ DISCOUNT
            // 5.00" yields 5.
            const double amount = leadingNumber(row.mid(at + 4, 10));
            if (lastRecord > 0 && beginSaveStep(step)) {
                // The position is kept and restored, because amending the earlier record moves the
                // table away from where it stood.
                const quint32 here = log.RecNo();
                log.GoTo(lastRecord);
                if (RECLOCK(this, log, 10)) {
                    // Added to the stored value, so that several notes under one line, or a
                    // discount already worked out for it, are summed.
                    log.FieldPut(QStringLiteral("DISCOUNT"),
                                 log.FieldGet(QStringLiteral("DISCOUNT")).toDouble() + amount);
                    log.FieldPut(QStringLiteral("SALESTATUS"), QStringLiteral("SALE DISC"));
                    log.Commit();
                    log.Unlock(lastRecord);
                } else {
                    // Counted from one, n is the number of the row directly above the note.
                    lost.append(QStringLiteral("the discount of line ") + QString::number(n));
                }
                log.GoTo(here);
                endSaveStep(step);
            }
            continue;
        }
        // These rows are passed over before an entry is taken from ATRACKDEPT, so they cannot use
        // up one that belongs to a real line. A quantity of zero is passed over as well.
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
            // The entry is removed when taken. With two lines of the same code, the first line
            // gets the first entry and the second line the next one.
            for (qsizetype i = 0; i < ATRACKDEPT.size(); ++i) {
                if (ATRACKDEPT.at(i).stockCode == code) {
                    entry = ATRACKDEPT.takeAt(i);
                    break;
                }
            }
        }
        if (!beginSaveStep(step)) {
            // Written before this save was stopped (or to be checked).
            firstWritten = true;
            // The earlier record is taken to carry the card references and, through firstWritten,
            // the taxes. Both are held back here so that the next record does not repeat them.
            CardTransactionData.clear();
            // Brings back the record number saved with the step, so that a discount note following
            // this line still finds its record. A value that is not a number gives 0, and the note
            // is then passed over.
            if (save_ && save_->pending)
                lastRecord = save_->pending->doneValue(step).toUInt();
            continue;
        }
        QString supplier;
        // The order must be set before the seek, and the code is padded or cut to 16 characters,
        // the width it has in the sale line. Voided lines and lines without a code get no
        // supplier.
        if (!voided && hasCode && inventory) {
            inventory->SetOrder(INVENTORYSERVER::ByCode);
            if (inventory->Seek(code.leftJustified(16, QLatin1Char(' '), true)))
                supplier = trimBlanks(inventory->SUPPLIER());
        }
        // One refused record does not stop the rest: the line is noted for the report and the loop
        // goes on.
        if (!ADDREC(this, log, 10) || !RECLOCK(this, log, 10)) {
            lost.append(QStringLiteral("line ") + QString::number(n + 1) + QStringLiteral(" (") +
                        code + QLatin1Char(')'));
            endSaveStep(step);
            continue;
        }
        const double price = NUMERIC(row.mid(63, 9));
        const double unitPrice = NUMERIC(row.mid(64, 8));
        writeHeading();
        log.FieldPut(QStringLiteral("PLU"), code);
        log.FieldPut(QStringLiteral("PROD"), row.mid(17, 37).trimmed());
        log.FieldPut(QStringLiteral("QTY"), quantity);
        log.FieldPut(QStringLiteral("PRICE"), price);
        log.FieldPut(QStringLiteral("MOP"), SaleTender.toUpper());
        writeClient();
        if (!supplier.isEmpty())
            log.FieldPut(QStringLiteral("SUPPLIER"), supplier);
        // Amount, cost and department come from the entry taken above. A line without a code and
        // without an entry is worked out from quantity and price as read back from the record.
        double total = 0;
        if (!voided) {
            if (entry) {
                log.FieldPut(QStringLiteral("DEPT"), entry->department);
                total = entry->amount;
                log.FieldPut(QStringLiteral("COGS"), entry->cost);
            } else if (code == QLatin1String("NO CODE")) {
                log.Commit();
                total = log.FieldGet(QStringLiteral("QTY")).toDouble() *
                        log.FieldGet(QStringLiteral("PRICE")).toDouble();
            }
        }

        // The first match below wins, so on a sale with a subtotal discount a line with a positive
        // price is marked SALE DISC before its line code is looked at.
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
            // Credits and pay-outs change sign: an amount of -20 is logged as 20.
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
        // A voided line keeps quantity and price but gets no total, cost or department.
        if (!voided)
            log.FieldPut(QStringLiteral("TOTAL"), total);
        log.FieldPut(QStringLiteral("SALESTATUS"), status);
        log.Commit();

        // The discount is the gap between quantity times price and the logged total: 2 at 10.00
        // logged as 18.00 gives 2.00. A negative total is entered by its absolute value instead.
        // Returns and CU lines are left out.
        if (LDISCOUNT && unitPrice > 0 && !QStringLiteral("TS,TR,NS,NR").contains(lineCode) &&
            lineCode != QLatin1String("CU")) {
            const double stored = log.FieldGet(QStringLiteral("TOTAL")).toDouble();
            if (stored < 0)
                log.FieldPut(QStringLiteral("DISCOUNT"), qAbs(stored));
            else
                log.FieldPut(QStringLiteral("DISCOUNT"),
                             log.FieldGet(QStringLiteral("DISCOUNT")).toDouble() +
                                 log.FieldGet(QStringLiteral("QTY")).toDouble() *
                                     log.FieldGet(QStringLiteral("PRICE")).toDouble() -
                                 stored);
        }
        // Emptying the list after use is what keeps the references to one record, since this test
        // then fails for the later lines. When both processors are switched on, the UseMps columns
        // are the ones filled.
        if ((UseMps || UseTransNet) && CardApproved && !CardTransactionData.isEmpty()) {
            log.FieldPut(QStringLiteral("AUTHCODE"), cardValue(QStringLiteral("R_AuthCode")));
            if (UseMps) {
                log.FieldPut(QStringLiteral("ACQREFDAT"),
                             cardValue(QStringLiteral("R_AcqRefData")));
                log.FieldPut(QStringLiteral("RECORDNO"), cardValue(QStringLiteral("R_RecordNo")));
                log.FieldPut(QStringLiteral("REFNO"), cardValue(QStringLiteral("R_RefNo")));
            } else {
                log.FieldPut(QStringLiteral("ACQREFDAT"), cardValue(QStringLiteral("R_RecordNo")));
            }
            log.FieldPut(QStringLiteral("PROCESSDAT"), cardValue(QStringLiteral("R_ProcessData")));
            CardTransactionData.clear();
        }
        // The taxes and the charge belong to the whole sale. Written on each line, they would be
        // counted several times when the log is summed.
        if (!firstWritten) {
            firstWritten = true;
            log.FieldPut(QStringLiteral("TAX1NAME"), SaleTax1Name);
            log.FieldPut(QStringLiteral("TAX1"), NCALCTAX1);
            log.FieldPut(QStringLiteral("TAX2NAME"), SaleTax2Name);
            log.FieldPut(QStringLiteral("TAX2"), NCALCTAX2);
            log.FieldPut(QStringLiteral("CH2"), NAMTCHRG2);
        }
        // Remembered only after the record is filled, so a line that failed above never becomes
        // the target of a discount note. The step is closed after the commit, so a save stopped in
        // between does not show the line as done before its data is written.
        lastRecord = log.RecNo();
        log.Commit();
        log.Unlock(lastRecord);
        endSaveStep(step, QString::number(lastRecord));
    }
    // Releases the file lock before the report, so that other stations are not kept waiting while
    // the message is on screen.
    log.Commit();
    log.Unlock();
    report();
}
