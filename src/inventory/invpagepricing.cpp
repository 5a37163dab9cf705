// The Pricing page.
#include "inventory/invpagepricing.h"

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/windowhelpers.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

#include <QLineEdit>
#include <QPushButton>

// Binds the pricing fields through the page base and adds one bulk command, which writes the sale
// discount and its dates to the flagged items. That command walks the whole table with the page's
// own server, so it turns notices off for the walk, then returns to the record it started from and
// refreshes the controls. The remaining methods open help topics.
PRICINGTAB::PRICINGTAB(QWidget *owner, int controlId, DBSERVER *server)
    : ITEMPAGE(owner, QStringLiteral("PRICINGTAB"), controlId)
{
    setEnterMovesFocus(true);
    if (server)
        Use(server);
}

void PRICINGTAB::APPLYDISCOUNT()
{
    if (!MSG_YN(QStringLiteral("Do you want to apply this discount to all flagged items in the "
                               "inventory?"),
                QStringLiteral("CONFIRM")))
        return;
    // The three values are read from the page once, before the table moves, so each item written
    // gets the same discount and dates.
    const QDate first = textToDate(findChild<QLineEdit *>(QStringLiteral("SALESTART"))->text());
    const QDate last = textToDate(findChild<QLineEdit *>(QStringLiteral("SALEEND"))->text());
    const double discount = NUMERIC(findChild<QLineEdit *>(QStringLiteral("SALEPRICE"))->text());
    DBSERVER *t = Server();
    if (!t)
        return;
    // The walk moves the record pointer the page itself uses, so the place is kept for the return.
    const quint32 saved = t->RecNo();
    int count = 0;
    {
        BusyPointer busy;
        // Without this, each step of the walk would send notices of the move and of the fields
        // written.
        t->SuspendNotification();
        for (t->GoTop(); !t->EOF_(); t->Skip(1)) {
            // A first look without a lock, so unflagged items cost no locking.
            if (!t->FieldGet(QStringLiteral("PRTFLAG")).toBool())
                continue;
            // An item whose lock is not obtained is passed over unchanged and left out of the
            // count.
            if (!RECLOCK(this, *t, 5))
                continue;
            // Under the lock the item is read again: one unflagged while the
            // lock was awaited is left as it is.
            if (!t->FieldGet(QStringLiteral("PRTFLAG")).toBool()) {
                t->Unlock(t->RecNo());
                continue;
            }
            // A date that is not valid is stored as an empty value, which also replaces any date
            // the item had.
            t->FieldPut(QStringLiteral("SALESTART"),
                        first.isValid() ? QVariant(first) : QVariant());
            t->FieldPut(QStringLiteral("SALEEND"), last.isValid() ? QVariant(last) : QVariant());
            t->FieldPut(QStringLiteral("SALEPRICE"), discount);
            // Committed while the lock is still held, so the new values are written before another
            // station can lock the item.
            t->Commit();
            t->Unlock(t->RecNo());
            ++count;
            STATBAR(QStringLiteral("Items changed: ") + QString::number(count));
        }
        t->Skip(0);
        t->Commit();
        // The page's record is restored before notices are turned on again, so the walk's last
        // position, end of file, is not what the page is left on.
        t->GoTo(saved);
        t->ResetNotification();
    }
    // The item on the page may be one of those just changed, so its fields are read again.
    refreshControls();
    if (count > 0)
        MSG(QString::number(count) + QStringLiteral(" items updated for sale discount. "),
            QStringLiteral("DONE"));
    else
        MSG(QStringLiteral("No flagged items found."), QStringLiteral("END OF SEARCH"));
    t->Skip(0);
    t->Commit();
}

void PRICINGTAB::HB_PRICELEVELS()
{
    TVHELP(this, QStringLiteral("Inventory Price Levels"));
}
void PRICINGTAB::HB_SALEPRICE()
{
    TVHELP(this, QStringLiteral("Inventory Sale Pricing"));
}
void PRICINGTAB::HB_PRICEBREAK()
{
    TVHELP(this, QStringLiteral("Inventory Price Breaks"));
}
void PRICINGTAB::HB_BONUSPRICING()
{
    TVHELP(this, QStringLiteral("Inventory Bonus Pricing"));
}
void PRICINGTAB::HB_PRICETAB()
{
    TVHELP(this, QStringLiteral("Inventory Pricing"));
}
