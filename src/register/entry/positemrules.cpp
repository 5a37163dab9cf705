// Item entry beyond the price: the client's price level and tax
// exemptions, the remedies of an item sold beyond its stock (breaking a case
// of its parent, its substitute, the back-order dialog) and the
// return-authorisation window of a returned line.
#include <QLineEdit>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"
#include "tables/saleentry.h"

ClientPricing POS::clientPricing(qsizetype shownFrom)
{
    ClientPricing client;
    if (MLECLIENT().trimmed().size() < shownFrom || !OCLIENT || OCLIENT->EOF_())
        return client;
    client.onScreen = true;
    client.priceLevel = OCLIENT->FieldGet(QStringLiteral("PRICELEVEL")).toDouble();
    client.exemptTax1 = OCLIENT->FieldGet(QStringLiteral("EXEMPTTAX1")).toBool();
    client.exemptTax2 = OCLIENT->FieldGet(QStringLiteral("EXEMPTTAX2")).toBool();
    // A level outside 1-4 sells at level 1, and the client keeps level 1.
    // The level is read again under the lock: one another station gave the
    // client meanwhile stands and is sold at.
    const auto invalid = [](double level) { return level < 1 || level > 4; };
    if (invalid(client.priceLevel) && RECLOCK(this, *OCLIENT, 10)) {
        client.priceLevel = OCLIENT->FieldGet(QStringLiteral("PRICELEVEL")).toDouble();
        if (invalid(client.priceLevel)) {
            OCLIENT->FieldPut(QStringLiteral("PRICELEVEL"), 1);
            OCLIENT->Commit();
        }
        OCLIENT->Unlock();
    }
    return client;
}

bool POS::breakCase(const QString &shortfall)
{
    const QString description = OINVENTORY->PROD();
    const QString parent = OINVENTORY->PARENT();
    const quint32 item = OINVENTORY->RecNo();
    OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
    OINVENTORY->GoTop();
    double caseSize = 0;
    if (OINVENTORY->Seek(parent.leftJustified(16)) && OINVENTORY->Found()) {
        if (caseCanBeBroken(OINVENTORY->PKG(), OINVENTORY->ONHAND()) &&
            MSG_YN(caseBreakQuestion(description, shortfall),
                   QString::fromLatin1(kCaseBreakTitle)) &&
            RECLOCK(this, *OINVENTORY, 10)) {
            // The case is read again under its lock: another station may
            // have broken the last one while the question was up.
            if (caseCanBeBroken(OINVENTORY->PKG(), OINVENTORY->ONHAND())) {
                OINVENTORY->ONHAND(OINVENTORY->ONHAND() - 1);
                OINVENTORY->LASTUPD(DPLDATE);
                caseSize = OINVENTORY->PKG();
                OINVENTORY->Commit();
            }
            OINVENTORY->Unlock();
        }
    } else {
        MSG(caseNotFoundText(description), QString::fromLatin1(kCaseNotFoundTitle));
    }
    OINVENTORY->GoTo(item);
    // The case's units go into the item's stock; without the item's lock the
    // case is gone from the parent all the same.
    if (caseSize > 0 && RECLOCK(this, *OINVENTORY, 10)) {
        OINVENTORY->ONHAND(OINVENTORY->ONHAND() + caseSize);
        OINVENTORY->Commit();
        OINVENTORY->Unlock();
    }
    return caseSize > 0;
}

bool POS::takeSubstitute(const QString &shortfall, double quantity)
{
    const QString substitute = OINVENTORY->SUBCODE();
    if (trimBlanks(substitute).isEmpty())
        return false;
    const QString description = OINVENTORY->PROD();
    const quint32 item = OINVENTORY->RecNo();
    OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
    OINVENTORY->GoTop();
    // Offered only when it has the whole quantity ordered in stock.
    if (OINVENTORY->Seek(substitute.leftJustified(16)) && OINVENTORY->Found() &&
        OINVENTORY->RecNo() != item && quantity > 0 && OINVENTORY->ONHAND() >= quantity &&
        MSG_YN(substituteQuestion(description, OINVENTORY->PROD(), shortfall),
               QString::fromLatin1(kSubstituteTitle)))
        return true;
    OINVENTORY->GoTo(item);
    return false;
}

void POS::POSBODIALOG(const QString &orderedQtyText, const QString &shortfallText, double onHand)
{
    // Without the dialog nothing is back-ordered and the whole quantity is
    // sold, as when the cashier ignores the shortfall.
    if (!controls::hasWindow(QStringLiteral("BODIALOG")))
        return;
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("BODIALOG"), this,
                         BackOrderArgs{orderedQtyText, shortfallText, onHand});
    // The dialog's own event loop has run the events that were waiting:
    // none is left to run before the buttons come back.
    BUTTONSON();
}

void POS::GETRMA(const QString &saleLine)
{
    const auto column = [&saleLine](int from, int count) {
        return saleLine.isEmpty() ? QStringLiteral("NONE") : saleLine.mid(from - 1, count);
    };
    const QString supplier = trimBlanks(OINVENTORY->SUPPLIER());
    ReturnAuthorisationArgs args;
    args.clients = OCLIENT;
    args.clientShown = MLECLIENT().trimmed().size() > 10;
    args.values = {{QStringLiteral("PROD"), column(18, 30)},
                   {QStringLiteral("PLU"), column(1, 16)},
                   {QStringLiteral("BSIZE"), column(49, 6)},
                   {QStringLiteral("QTY"), column(56, 8)},
                   {QStringLiteral("UNITPRICE"), column(65, 8)},
                   {QStringLiteral("SUPPLIER"),
                    saleLine.isEmpty() || supplier.isEmpty() ? QStringLiteral("NONE") : supplier}};
    OutputChoice = 0;
    DialogText.clear();
    if (!controls::windowAvailable(QStringLiteral("RMAWIN"),
                                   QStringLiteral("Return Authorization")))
        return;
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("RMAWIN"), this, args);
    BUTTONSON();
    ODCPLUNUM->setFocus();
}
