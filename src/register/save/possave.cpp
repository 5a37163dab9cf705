// Saving a sale: the checks before the save, the road of its steps in their
// fixed order, the row loop that carries each row into the inventory, the
// back-order records, and the clearing of the register afterwards. The
// sales log, the inventory update, the drawer and the pending-sale file each
// have a file of their own (possave_*.cpp); the other steps are in
// possavesteps_ext.cpp.
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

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

// The rows of the line list, each 84 characters wide.
QStringList paddedRows(const QString &text)
{
    QStringList rows = saleRows(text);
    for (QString &row : rows)
        row = row.leftJustified(kSaleLineWidth, QLatin1Char(' '), true);
    return rows;
}

// The number columns 50-54 begin with (leading blanks skipped), 0 without
// a digit; numbers above 200 are no variant.
int variantNumber(const QString &row)
{
    const QString columns = row.mid(49, 5).trimmed();
    int value = 0;
    int digits = 0;
    for (QChar c : columns) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
        ++digits;
    }
    return digits > 0 && value < 201 ? value : 0;
}

} // namespace

template <> SaveCheckpoints &defaultService<SaveCheckpoints>()
{
    struct None : SaveCheckpoints {
        void reached(const QString &) override {}
    };
    static None none;
    return none;
}

void POS::checkpoint(const QString &point)
{
    service<SaveCheckpoints>().reached(point);
}

bool POS::beginSaveStep(const QString &step, bool once)
{
    if (!save_ || !save_->pending)
        return true;
    switch (save_->pending->state(step)) {
    case PendingSale::StepState::Done:
        return false;
    case PendingSale::StepState::Uncertain:
        if (!save_->uncertain.contains(step))
            save_->uncertain.append(step);
        return false;
    case PendingSale::StepState::Due:
        break;
    }
    checkpoint(QStringLiteral("before ") + step);
    const QString phase = PendingSale::phaseOf(step);
    if (!save_->pending->phaseBegun(phase))
        save_->pending->beginPhase(phase);
    save_->pending->start(step, once);
    return true;
}

void POS::saveStepUnit(DBSERVER &table, const QString &step, std::function<QString()> value)
{
    if (!save_ || !save_->pending || !table.Used())
        return;
    save_->pending->markInUnit(table.workarea().table(), step, std::move(value));
}

void POS::owedSaveStep(const QString &step, const QString &what)
{
    if (!save_)
        return;
    save_->owed.append(what);
    // The mark waiting for the step's record is withdrawn: the step stays
    // due in the pending-sale file.
    if (save_->pending)
        save_->pending->settleUnitMark(step);
}

void POS::endSaveStep(const QString &step, const QString &value)
{
    if (!save_ || !save_->pending)
        return;
    checkpoint(QStringLiteral("after ") + step);
    // A mark that went in with the step's record is there already.
    if (!save_->pending->settleUnitMark(step))
        save_->pending->done(step, value);
}

bool POS::saleMaySave() const
{
    if (LINEITEMS().trimmed().isEmpty())
        return false;
    const QString tender = SaleTender.toUpper();
    if (!tender.contains(QLatin1String("QUOTE")) && !tender.contains(QLatin1String("ACCOUNT")) &&
        !tender.contains(QLatin1String("LAYAWAY")))
        return true;
    if (trimBlanks(MLECLIENT()).size() <= 9)
        return false;
    return !OCLIENT ||
           !trimBlanks(OCLIENT->FieldGet(QStringLiteral("LNAME")).toString()).isEmpty() ||
           !trimBlanks(OCLIENT->FieldGet(QStringLiteral("COMPANY")).toString()).isEmpty();
}

void POS::writePendingBeforePrint()
{
    if (printedPending_) {
        printedPending_->remove();
        printedPending_.reset();
    }
    if (!saleMaySave())
        return;
    PendingSaleData data = pendingData();
    data.staff = OCCSTAFFBUTTON->text().toUpper();
    auto pending = std::make_unique<PendingSale>();
    QString error;
    if (pending->create(data, &error))
        printedPending_ = std::move(pending);
    // Otherwise the save says why when it writes the file itself.
}

void POS::POSSAVE()
{
    // The file written before the receipt printed is the sale's only if the
    // sale is saved now; any way out before that removes it.
    std::unique_ptr<PendingSale> printed = std::move(printedPending_);
    auto dropPrinted = qScopeGuard([&printed] {
        if (printed)
            printed->remove();
    });
    SaleSave save;
    const QString tender = SaleTender.toUpper();
    save.quote = tender.contains(QLatin1String("QUOTE"));
    save.account = tender.contains(QLatin1String("ACCOUNT"));
    save.layaway = tender.contains(QLatin1String("LAYAWAY"));

    ATRACKDEPT.clear();
    NKITCOST = 0;
    N_COGS = 0;
    ClientOnSale = trimBlanks(MLECLIENT()).size() > 9;

    if (LINEITEMS().trimmed().isEmpty()) {
        ODCPLUNUM->setFocus();
        return;
    }
    CurrentStaff = OCCSTAFFBUTTON->text().toUpper();

    if (save.quote || save.account || save.layaway) {
        if (!ClientOnSale) {
            MSG(QStringLiteral("To save quotes, layaways or account sales you must have a client "
                               "name in the Bill To window above."),
                QStringLiteral("No Client File Open"));
            ODCPLUNUM->setFocus();
            return;
        }
        if (OCLIENT &&
            trimBlanks(OCLIENT->FieldGet(QStringLiteral("LNAME")).toString()).isEmpty() &&
            trimBlanks(OCLIENT->FieldGet(QStringLiteral("COMPANY")).toString()).isEmpty()) {
            MSG(QStringLiteral("To save quotes, layaways or account sales you must enter a client "
                               "name and / or company name."),
                QStringLiteral("No Client Named"));
            ODCPLUNUM->setFocus();
            return;
        }
    }

    if (!LINVOICE_PRINTED && !LSAVENOPRINT) {
        LINVOICE_PRINTED = MSG_YN(
            QStringLiteral("DO YOU WANT TO SAVE THIS TRANSACTION WITHOUT PRINTING IT? (Y or N)"),
            QStringLiteral("NOT PRINTED"));
        if (!LINVOICE_PRINTED) {
            ODCPLUNUM->setFocus();
            return;
        }
        if (TotalTendered == 0)
            TotalTendered = SaleTotal;
    }

    save_ = &save;
    // A save stopped by an exception leaves no dangling save behind.
    struct Reset {
        SaleSave *&current;
        ~Reset() { current = nullptr; }
    } reset{save_};
    saleLevelDrawerAmounts();
    save.staffName = trimBlanks(CurrentStaff);
    if (save.staffName.isEmpty())
        save.staffName = QStringLiteral("NO NAME");
    SHOWSUBTOTAL();

    // The sale goes to its pending-sale file before anything is written;
    // a file written before the print takes the sale as it is saved now.
    PendingSale own;
    PendingSale &pending = printed ? *printed : own;
    dropPrinted.dismiss();
    QString error;
    const bool written =
        printed ? printed->rewrite(pendingData(), &error) : own.create(pendingData(), &error);
    if (written) {
        save.pending = &pending;
    } else {
        if (printed)
            printed->remove();
        // The save goes on without its safety copy; the cashier knows that a
        // save cut short now could not be finished from the file.
        MSG_STOP(QStringLiteral("The sale could not be written to its pending-sale file (") +
                     error +
                     QStringLiteral("). It is saved all the same, but a save stopped half way "
                                    "could not be finished later."),
                 QStringLiteral("PENDING SALE"));
    }
    saveRecordedSale();
    save_ = nullptr;
    // A layaway retrieved onto this sale is complete now that it is saved.
    releaseRetrievedLayaways(true);

    TotalTendered = 0;
    LDP_USENOW = false;
    RESETDEFAULTS();
    // The FastKeys window opens again once this save has returned to the
    // event loop, so a day of sales never nests its calls.
    reopenFastKeys();
}

void POS::saveRecordedSale()
{
    SaleSave &save = *save_;
    const int level = save.pending ? save.pending->data().accessLevel : AccessLevel;
    bool logLocked = false;
    if (level != 0) {
        if (OSALESLOG && OSALESLOG->RecCount() == 0 && ADDREC(this, *OSALESLOG, 10)) {
            OSALESLOG->Commit();
            OSALESLOG->Unlock();
        }
        for (;;) {
            if (OSALESLOG) {
                OSALESLOG->GoTop();
                if (FILELOCK(this, *OSALESLOG, 15)) {
                    logLocked = true;
                    break;
                }
            }
            if (!MSG_YN(QStringLiteral("The sale was not saved because the sales log is busy. "
                                       "Try again?"),
                        QStringLiteral("FILE BUSY")))
                break;
        }
        if (!logLocked) {
            // Nothing of the sale is recorded: it is not pending either.
            if (save.pending)
                save.pending->remove();
            return;
        }
    }

    if (level != 0) {
        if (LINVOICE_PRINTED) {
            LINVOICE_PRINTED = false;
            STATBAR(save.quote ? QStringLiteral("Saving this quote...")
                               : QStringLiteral("Saving this transaction..."));
        }
        saveRows();
        if (save.quote) {
            // A quote writes no log record: the log's lock goes at once.
            OSALESLOG->Unlock();
        } else {
            paymentDrawerAmounts();
            const QString clientBox = trimBlanks(MLECLIENT());
            const bool withClient = clientBox.size() > 15 && OCLIENT;
            auto field = [this](const char *name) {
                return trimBlanks(OCLIENT->FieldGet(QString::fromLatin1(name)).toString());
            };
            if (!save.layaway) {
                if (withClient) {
                    QString name = field("COMPANY");
                    if (name.isEmpty())
                        name = field("FNAME") + QLatin1Char(' ') + field("LNAME");
                    LOGIT(QStringLiteral("SAVE"), 0, name, field("CUSTNO"), field("CITY"),
                          field("STATE"), OINVENTORY);
                } else {
                    LOGIT(QStringLiteral("SAVE"), 0, {}, {}, {}, {}, OINVENTORY);
                }
                if (beginSaveStep(QStringLiteral("STAFF"))) {
                    STAFFSALES();
                    endSaveStep(QStringLiteral("STAFF"));
                }
            } else if (withClient) {
                LOGIT(QStringLiteral("LAYAWAY"), SplitAmount,
                      field("FNAME") + QLatin1Char(' ') + field("LNAME"), field("CUSTNO"),
                      field("CITY"), field("STATE"));
            } else {
                LOGIT(QStringLiteral("LAYAWAY"), SplitAmount);
            }
            if (beginSaveStep(QStringLiteral("DRAWER"))) {
                // What the sale wrote goes beside the log for its void: with
                // the drawer record's unit, or else on its own.
                save.posting.transaction =
                    LocationCode + QLatin1Char('-') + QString::number(qint64(SaleNumber));
                postDrawerTotals();
                const bool kept =
                    save.pending && save.pending->unitMarkMade(QStringLiteral("DRAWER"));
                if (!kept && !keepSalePosting(save.posting))
                    MSG_STOP(QStringLiteral("What sale # ") + QString::number(qint64(SaleNumber)) +
                                 QStringLiteral(" wrote to the drawer and the stock could not be "
                                                "kept in ") +
                                 QDir::toNativeSeparators(salePostingsFile()) +
                                 QStringLiteral(". A void of the sale will take its figures "
                                                "from the sales log alone."),
                             QStringLiteral("FILE ERROR"));
                endSaveStep(QStringLiteral("DRAWER"));
            }
            if (withClient && beginSaveStep(QStringLiteral("CLIENT"))) {
                CLIENTHISTORY();
                endSaveStep(QStringLiteral("CLIENT"));
            }
        }

        if (ClientOnSale) {
            if (beginSaveStep(QStringLiteral("ACCOUNT"))) {
                CLIENTACCOUNTNUM();
                endSaveStep(QStringLiteral("ACCOUNT"));
            }
            const QString account =
                OCLIENT ? OCLIENT->FieldGet(QStringLiteral("ACCTNO")).toString() : QString();
            if ((save.quote || save.account || save.layaway) &&
                beginSaveStep(QStringLiteral("DOCUMENT"))) {
                // A quote carries no taxes.
                const double tax1 = save.quote ? 0 : save.drawer.tax1;
                const double tax2 = save.quote ? 0 : save.drawer.tax2;
                const QString kind = save.quote     ? QStringLiteral("QUOTE")
                                     : save.account ? QStringLiteral("ACCOUNT")
                                                    : QStringLiteral("LAYAWAY");
                if (INVOICE(kind, account, tax1, tax2))
                    endSaveStep(QStringLiteral("DOCUMENT"));
                else
                    owedSaveStep(QStringLiteral("DOCUMENT"),
                                 save.account ? QStringLiteral("invoice") : kind.toLower());
            }
        }
        if (beginSaveStep(QStringLiteral("POINTS"))) {
            REWARDPOINTS();
            endSaveStep(QStringLiteral("POINTS"));
        }
    }
    if (beginSaveStep(QStringLiteral("CURRENCY"))) {
        CURRENCYTAKINGS();
        endSaveStep(QStringLiteral("CURRENCY"));
    }

    const bool durable = syncSaleTables();
    checkpoint(QStringLiteral("synced"));
    if (!save.owed.isEmpty()) {
        // A step that could not write keeps the sale pending: finishing it
        // runs that step again (the steps done stay done).
        MSG_STOP(QStringLiteral("Sale # ") + QString::number(qint64(SaleNumber)) +
                     QStringLiteral(" was saved, but its ") + save.owed.join(QStringLiteral(", ")) +
                     QStringLiteral(" could not be written.") +
                     (save.pending ? QStringLiteral(" The sale stays pending: it is written when "
                                                    "the pending sale is finished.")
                                   : QString()),
                 QStringLiteral("PENDING SALE"));
    } else if (save.pending && durable) {
        if (!save.uncertain.isEmpty())
            MSG_STOP(QStringLiteral("Sale # ") + QString::number(qint64(SaleNumber)) +
                         QStringLiteral(" has been finished. These steps were stopped while "
                                        "they were writing and were not run again; check "
                                        "them by hand: ") +
                         save.uncertain.join(QStringLiteral(", ")) + QLatin1Char('.'),
                     QStringLiteral("PENDING SALE"));
        save.pending->synced();
        save.pending->remove();
    }
}

void POS::saveRows()
{
    SaleSave &save = *save_;
    const QStringList rows = paddedRows(LINEITEMS());
    const qsizetype count = rows.size();
    for (qsizetype n = 0; n < count; ++n) {
        const QString &row = rows.at(n);
        save.currentRow = int(n + 1);
        const bool backOrder = row.at(72) == QLatin1Char('B') && !save.quote;
        const bool reload = UseMps && row.contains(QLatin1String("RELOAD"));
        double quantity = NUMERIC(row.mid(55, 8));
        const double total = NUMERIC(row.mid(75, 9));
        LineStockCode = row.left(16);

        // A row kept out of the subtotal discount ("X") takes no share of it,
        // as the discount amount and the taxes leave it out.
        double unitPrice = 0;
        const bool keptOut = row.at(72) == QLatin1Char('X');
        if (LDISCOUNT && NAMT_DISCOUNT > 0 && total > 0 && !keptOut) {
            const double share = subtotalDiscountShare(total, keptOut, NAMT_DISCOUNT, LDISCOUNT);
            unitPrice = quantity != 0 ? (total - share) / quantity : total - share;
        } else {
            unitPrice = NUMERIC(row.mid(64, 8));
        }

        if (backOrder && ClientOnSale)
            saveBackOrder(int(n + 1), row, quantity, unitPrice, total);

        rowDrawerAmounts(row, total);
        if (total != 0 && !isTaxRefundRow(row))
            save.staffSales += total;
        // The recurring charge may have notes or a free row under it, or a
        // credit after it: any row of the sale that carries it bills the
        // client.
        if (row.at(72) == QLatin1Char('A'))
            save.recurringCharge = true;

        if (!row.left(16).trimmed().isEmpty() && !save.quote && !save.layaway) {
            bool restock = true;
            if (row.at(73) == QLatin1Char('R') || row.at(73) == QLatin1Char('S')) {
                quantity = -quantity;
                if (row.at(73) != QLatin1Char('S'))
                    restock = false;
            }
            const int variant = variantNumber(row);
            QString serial;
            if (n + 1 < count && rows.at(n + 1).mid(17, 3) == QLatin1String("S/N")) {
                serial = rows.at(n + 1).mid(21, 30).trimmed();
                ++n;
            }
            const int itemRow = save.currentRow;
            save.stockByRow.insert(itemRow, PostedStock{LineStockCode, quantity, unitPrice, restock,
                                                        backOrder, variant});
            const QString department = ITEMSOLD(LineStockCode, quantity, unitPrice, restock,
                                                backOrder, variant, serial, reload);
            save.currentRow = itemRow;
            if (!(backOrder && total == 0)) {
                const double amount = ROUND(unitPrice * quantity, 2);
                double cost = NKITCOST;
                if (cost <= 0) {
                    double unitCost = OINVENTORY->AVGCOST();
                    if (unitCost < 0.001)
                        unitCost = OINVENTORY->LASTCOST();
                    cost = ROUND(unitCost * quantity, 2);
                }
                ATRACKDEPT.append(
                    {LineStockCode.trimmed(), cost,
                     trimBlanks(department).isEmpty() ? QStringLiteral("NONE") : department,
                     amount});
                NKITCOST = 0;
            }
        }
    }
}

void POS::saveBackOrder(int row, const QString &text, double quantity, double unitPrice,
                        double total)
{
    const QString step = QStringLiteral("BACKORDER ") + QString::number(row);
    if (!OBACKORD || !beginSaveStep(step))
        return;
    OBACKORD->SetIndex(QStringLiteral("backord.cdx"));
    OBACKORD->SetOrder(1);
    auto client = [this](const char *name) {
        return OCLIENT ? OCLIENT->FieldGet(QString::fromLatin1(name)).toString() : QString();
    };
    QString phone = client("HOMEPHONE");
    if (trimBlanks(phone).isEmpty())
        phone = client("WORKPHONE");
    if (trimBlanks(phone).isEmpty())
        phone = client("FAX");
    // The order is appended holding its values, never blank first.
    const DBSERVER::FieldValues order = {
        {QStringLiteral("NAME"),
         trimBlanks(client("FNAME")) + QLatin1Char(' ') + trimBlanks(client("LNAME"))},
        {QStringLiteral("COMPANY"), client("COMPANY")},
        {QStringLiteral("PHONE"), phone},
        {QStringLiteral("ORDATE"), service<Clock>().today()},
        {QStringLiteral("SOLDBY"), CurrentStaff},
        {QStringLiteral("INVOICE"), SaleNumber},
        {QStringLiteral("CUSTNO"), client("CUSTNO")},
        {QStringLiteral("PROD"), text.mid(17, 37)},
        {QStringLiteral("PLU"), text.left(16)},
        {QStringLiteral("UNITPRICE"), unitPrice},
        {QStringLiteral("QTY"), quantity},
        {QStringLiteral("PAID"), total > 0},
    };
    saveStepUnit(*OBACKORD, step, [this] { return QString::number(OBACKORD->RecNo()); });
    if (!ADDREC(this, *OBACKORD, order, 10)) {
        endSaveStep(step);
        return;
    }
    OBACKORD->Commit();
    OBACKORD->Unlock();
    endSaveStep(step, QString::number(OBACKORD->RecNo()));
}

bool POS::syncSaleTables()
{
    QStringList failed;
    for (DBSERVER *table : {static_cast<DBSERVER *>(OINVENTORY), OSALESLOG, OEXITTOTALS, OBACKORD,
                            OCLIENT, OUSERS, ONUMBERS, OINVOICE}) {
        if (table && table->Used() && !table->workarea().sync())
            failed.append(QDir::toNativeSeparators(table->FileSpec()));
    }
    if (failed.isEmpty())
        return true;
    MSG_STOP(QStringLiteral("Sale # ") + QString::number(qint64(SaleNumber)) +
                 QStringLiteral(" has been saved, but these files could not be written safely to "
                                "the disk: ") +
                 failed.join(QStringLiteral(", ")) +
                 QStringLiteral(". The sale stays listed as pending until the register is opened "
                                "again."),
             QStringLiteral("PENDING SALE"));
    return false;
}
