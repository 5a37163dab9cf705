// The save's steps on the sale's client: the purchase history appended to
// the client's notes with the record's dates, billing and numbers, the
// account number the sale's document is filed under, and the reward points.
//
// A client that gets no customer number because the number counter is held
// at another station keeps an empty number (it gets one at its next sale):
// a number read without the counter's lock could be given to another client
// too. Every refused lock that leaves the client without this sale's
// history, number or points is told to the cashier.
#include "register/sale/pos.h"

#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/prices.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "register/save/possave.h"
#include "tables/clienthistory.h"
#include "tables/clientserver.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/recurring.h"

namespace
{

QString clientField(const DBSERVER &clients, const char *name)
{
    return trimBlanks(clients.FieldGet(QString::fromLatin1(name)).toString());
}

QString clientName(const DBSERVER &clients)
{
    const QString name =
        clientField(clients, "FNAME") + QLatin1Char(' ') + clientField(clients, "LNAME");
    return trimBlanks(name).isEmpty() ? clientField(clients, "COMPANY") : trimBlanks(name);
}

QString saleNumberText()
{
    return QString::number(qint64(SaleNumber));
}

} // namespace

void POS::CLIENTHISTORY()
{
    if (!OCLIENT)
        return;
    DBSERVER &clients = *OCLIENT;
    QStringList place;
    for (const char *part : {"CITY", "STATE", "ZIP", "COUNTRY"})
        place << clientField(clients, part);
    CarriedAddress = place.join(QLatin1Char(','));
    const quint32 record = clients.RecNo();

    HistoryEntryInput input;
    input.longDate = FORMDATE(DPLDATE);
    input.fullPage = PrinterOutputMode == 1;
    input.saleNumber = SaleNumber;
    input.staff = CurrentStaff;
    input.tender = SaleTender;
    input.discountShown = LDISCOUNT;
    input.discountPercent = NAMT_DISCOUNT;
    input.rows = LINEITEMS();
    const QString entry = historyEntry(input);

    if (RECLOCK(this, clients, 10)) {
        clients.FieldPut(
            QStringLiteral("NOTES"),
            appendHistory(clients.FieldGet(QStringLiteral("NOTES")).toString(), entry));
        if (currentSave() && currentSave()->recurringCharge) {
            RecurringBilling billing = readBilling(clients);
            advanceBilling(billing, DPLDATE);
            writeBilling(clients, billing);
        }
        clients.FieldPut(QStringLiteral("LPURCHASE"), DPLDATE);
        if (clientField(clients, "CUSTNO").isEmpty()) {
            // The counter is read and advanced under its own lock, or the
            // client is given no number this time.
            // Within a save the number taken is a step of its own, its
            // mark (holding the number) written with the counter, so that
            // a save finished later gives the client that number.
            bool numbered = false;
            const QString counterStep = QStringLiteral("CLIENT COUNTER");
            if (!beginSaveStep(counterStep)) {
                const QString taken = currentSave()->pending->doneValue(counterStep);
                numbered = !taken.isEmpty();
                if (numbered)
                    LastCustomerNumber = taken.toDouble();
            } else {
                if (ONUMBERS) {
                    ONUMBERS->GoTop();
                    if (!ONUMBERS->EOF_() && RECLOCK(this, *ONUMBERS, 5)) {
                        LastCustomerNumber =
                            ONUMBERS->FieldGet(QStringLiteral("LASTCUSTNO")).toDouble() + 1;
                        numbered =
                            ONUMBERS->FieldPut(QStringLiteral("LASTCUSTNO"), LastCustomerNumber);
                        saveStepUnit(*ONUMBERS, counterStep, [numbered] {
                            return numbered ? QString::number(qint64(LastCustomerNumber))
                                            : QString();
                        });
                        ONUMBERS->Commit();
                        ONUMBERS->Unlock();
                    }
                }
                endSaveStep(counterStep,
                            numbered ? QString::number(qint64(LastCustomerNumber)) : QString());
            }
            if (numbered)
                clients.FieldPut(QStringLiteral("CUSTNO"),
                                 QString::number(qint64(LastCustomerNumber)));
            else
                MSG_STOP(QStringLiteral("The customer number counter is in use at another "
                                        "station, so ") +
                             clientName(clients) +
                             QStringLiteral(" was given no customer number with this sale. The "
                                            "client gets one with the next sale saved for it."),
                         QStringLiteral("CUSTOMER NUMBER"));
        }
        if (clientField(clients, "ACCTNO").isEmpty())
            clients.FieldPut(QStringLiteral("ACCTNO"), newClientAccountNumber(clients));
        saveStepUnit(clients, QStringLiteral("CLIENT"));
        clients.Commit();
        clients.Unlock();
    } else {
        // The sale is saved without the client's part: said, so that the
        // history and dates are not missing without a word.
        MSG_STOP(QStringLiteral("The record of ") + clientName(clients) +
                     QStringLiteral(" is in use at another station: sale # ") + saleNumberText() +
                     QStringLiteral(" was not added to the client's purchase history, and its "
                                    "last-purchase date, numbers and billing dates were not "
                                    "brought up to date."),
                 QStringLiteral("CLIENT NOT UPDATED"));
    }
    if (historyTooLong(clients.FieldGet(QStringLiteral("NOTES")).toString()))
        MSG(QStringLiteral("You have reached the size limit on this client's purchase history. "
                           "Please delete some of the old data. If you need to keep the old "
                           "information you can print it out and file it before deleting some "
                           "of it."));
    clients.GoTo(record);
}

void POS::CLIENTACCOUNTNUM()
{
    if (!OCLIENT || !clientField(*OCLIENT, "ACCTNO").isEmpty())
        return;
    if (RECLOCK(this, *OCLIENT, 10)) {
        OCLIENT->FieldPut(QStringLiteral("ACCTNO"), newClientAccountNumber(*OCLIENT));
        saveStepUnit(*OCLIENT, QStringLiteral("ACCOUNT"));
        OCLIENT->Commit();
        OCLIENT->Unlock();
    } else {
        // The sale's document is filed without an account number: said, so
        // that it can be given one by hand.
        MSG_STOP(QStringLiteral("The record of ") + clientName(*OCLIENT) +
                     QStringLiteral(" is in use at another station: the client was given no "
                                    "account number, and the document of sale # ") +
                     saleNumberText() + QStringLiteral(" is filed without one."),
                 QStringLiteral("CLIENT NOT UPDATED"));
    }
}

void POS::REWARDPOINTS()
{
    const SaleSave *save = currentSave();
    const bool quote = save ? save->quote : SaleTender.toUpper().contains(QLatin1String("QUOTE"));
    if (!LDP_ON || quote ||
        (SaleTender + SplitTender).toUpper().contains(QLatin1String("LAYAWAY")) || !ClientOnSale ||
        !OCLIENT || clientField(*OCLIENT, "LNAME").isEmpty())
        return;
    // The balance is read under the client's lock: another station may book
    // points for the same client while this one waits for the record.
    const auto pointsAfter = [this] {
        return rewardPointsAfter(OCLIENT->FieldGet(QStringLiteral("POINTS")).toDouble(), LDP_USENOW,
                                 double(NDP_THRESHOLD), SaleSubtotal, NCASHDISCOUNT, NDP_FACTOR);
    };
    if (RECLOCK(this, *OCLIENT, 10)) {
        OCLIENT->FieldPut(QStringLiteral("POINTS"), pointsAfter());
        saveStepUnit(*OCLIENT, QStringLiteral("POINTS"));
        OCLIENT->Commit();
        OCLIENT->Unlock();
    } else {
        // Points earned or spent on the sale would otherwise be lost without a
        // word: the balance they should give is named, to be entered by hand.
        MSG_STOP(QStringLiteral("The record of ") + clientName(*OCLIENT) +
                     QStringLiteral(" is in use at another station: the reward points of sale # ") +
                     saleNumberText() +
                     QStringLiteral(" were not booked. The client's points should be ") +
                     QString::number(pointsAfter(), 'f', 2) + QLatin1Char('.'),
                 QStringLiteral("POINTS NOT UPDATED"));
    }
}
