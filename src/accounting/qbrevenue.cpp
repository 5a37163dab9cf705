// The link window's takings transfer: the drawer totals of every station of
// the data folder go to the accounting package as one deposit, one line per
// payment method, and the tables are then erased so that each register
// starts again from zero. Each table is taken for this station alone before
// it is added up and held until it is erased, so no register can write a
// sale into takings that are being sent; one a register holds stops the
// transfer before anything is sent.
#include "accounting/customerlistwindow.h"
#include "accounting/qbtransfer.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "common/text.h"
#include "tables/dbserver.h"
#include "tables/drawertotals.h"
#include "tables/saleline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace
{

bool hasTaxName()
{
    return !SaleTax1Name.trimmed().isEmpty() || !SaleTax2Name.trimmed().isEmpty();
}

} // namespace

void CUSTOMERLISTWINDOW::UPDATEREVENUE()
{
    if (!MSG_OC(QStringLiteral("Please make sure all workstations have closed out of the point of "
                               "sale screen and you have backed up the QuickBooks company file "
                               "before proceeding. All numbers from the POS History table will "
                               "be transferred to QuickBooks and reset to zero."),
                QStringLiteral("WARNING")))
        return;

    const QStringList names =
        QDir(DataFolder).entryList({QStringLiteral("total???.dbf")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        MSG_STOP(QStringLiteral("No POS history table found (TotalXXX.dbf)."),
                 QStringLiteral("MISSING FILES"));
        return;
    }
    std::vector<std::unique_ptr<DBSERVER>> held;
    QList<DBSERVER *> tables;
    for (const QString &name : names) {
        auto table = std::make_unique<DBSERVER>(DataFolder + name, false);
        if (!table->Used()) {
            MSG_STOP(QStringLiteral("The POS history table ") + name +
                         QStringLiteral(" is open at a register. Please close the point of sale "
                                        "screen at every workstation and try again."),
                     QStringLiteral("FILE IN USE"));
            return;
        }
        tables.append(table.get());
        held.push_back(std::move(table));
    }
    const QList<CombinedTotal> rows = COMBINETOTALS(tables);

    double sum = 0;
    for (qsizetype slot = 0; slot < 8; ++slot)
        sum += rows.value(slot).amount;
    if (ROUND(sum, 2) == 0) {
        MSG_STOP(QStringLiteral("Sorry - there are no numbers to transfer. Have you saved any new "
                                "sales since you last cleared the POS history?"),
                 QStringLiteral("ZERO POS"));
        return;
    }
    if (hasTaxName()) {
        if (CQBCOUNTRY == QLatin1String("CA") &&
            !MSG_OC(
                QStringLiteral("You must have tax remitance accounts set up in QuickBooks. "
                               "These are GST Payable, PST Payable or HST Payable.  The account "
                               "type should be Other Current Liability."),
                QStringLiteral("CAUTION")))
            return;
        if ((CQBCOUNTRY == QLatin1String("UK") || CQBCOUNTRY == QLatin1String("AU")) &&
            !MSG_OC(QStringLiteral("You must have a tax remitance account set up in QuickBooks "
                                   "called VAT Payable. The account type should be Other Current "
                                   "Liability."),
                    QStringLiteral("CAUTION")))
            return;
    }

    QBWRAPPER conversation;
    if (!openConversation(conversation))
        return;

    BusyPointer busy;
    XMLDOCUMENTRQ document;
    startRequest(document, QStringLiteral("DepositAddRq"), QStringLiteral("1"),
                 QStringLiteral("continueOnError"));
    document.ADDQBTAGACTION(QStringLiteral("DepositAdd"));
    document.ADDQBTAGVALUE(QStringLiteral("TxnDate"),
                           service<Clock>().today().toString(QStringLiteral("yyyy-MM-dd")));
    document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("POS Revenue"),
                           QStringLiteral("DepositToAccountRef"));
    document.ADDQBTAGVALUE(QStringLiteral("Memo"), QStringLiteral("POS Revenues"));
    QString summary;
    bool firstLine = true;
    for (qsizetype slot = 0; slot < 8; ++slot) {
        const CombinedTotal &row = rows[slot];
        const double amount = ROUND(row.amount, 2);
        if (amount == 0 || row.label.toUpper().contains(QLatin1String("EMPTY")))
            continue;
        document.ADDQBTAGACTION(QStringLiteral("DepositLineAdd"), !firstLine);
        firstLine = false;
        document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("Sales"),
                               QStringLiteral("AccountRef"));
        document.ADDQBTAGVALUE(QStringLiteral("Memo"), row.label);
        document.ADDQBTAGVALUE(QStringLiteral("FullName"), row.label,
                               QStringLiteral("PaymentMethodRef"));
        document.ADDQBTAGVALUE(QStringLiteral("Amount"), moneyText(amount));
        summary += row.label + QStringLiteral("  ") + moneyText(amount) + QStringLiteral("\r\n");
    }
    bool done = true;
    if (const std::int32_t hresult =
            sendRequest(conversation, document, CLASTXMLREQUEST, CLASTXMLRESPONSE);
        hresult != 0) {
        done = false;
        busy.done();
        showRequestProcessorError(hresult);
    }
    const QString status = conversation.SBOGETRETURNCODE();
    if (status != QLatin1String("0")) {
        done = false;
        busy.done();
        MSG_STOP(QStringLiteral("Transfer of POS history failed with a return code: ") + status +
                     QStringLiteral("\r\n") + conversation.SBOGETRETURNMESSAGE(),
                 QStringLiteral("QB ERROR MESSAGE"));
    }
    conversation.SBOCLOSECONNECTION();
    busy.done();
    if (!done)
        return;

    // Erased while still held. A table the file system will not let go of
    // is emptied instead (made afresh, or else every record deleted in
    // place), so its takings are never sent twice; one that cannot be
    // emptied either is named, to be cleared before the next transfer.
    QStringList notCleared;
    for (const std::unique_ptr<DBSERVER> &table : held) {
        if (!QFile::remove(table->FileSpec()) && !table->Zap()) {
            bool cleared = true;
            const quint32 count = table->RecCount();
            for (quint32 recno = 1; cleared && recno <= count; ++recno)
                cleared = table->GoTo(recno) && (table->Deleted() || table->Delete());
            cleared = cleared && table->Commit();
            RebuildFlags[RebuildDrawerTotals] = true;
            if (!cleared)
                notCleared << QFileInfo(table->FileSpec()).fileName();
        }
        table->Close();
    }
    QString text = QStringLiteral("POS totals transferred to QuickBooks.\r\n\r\n") + summary;
    if (!notCleared.isEmpty())
        text += QStringLiteral("\r\nThese POS history tables could not be cleared. Clear them "
                               "before the next transfer, or their numbers are sent again: ") +
                notCleared.join(QStringLiteral(", "));
    MSG(text, QStringLiteral("DONE"));
}
