// The inventory window's item record commands (delete, delete flagged,
// undelete, clone, rebuild indexes) and its bulk changes to flagged items
// (tax switches, margins, reorder points).
#include "inventory/invwin.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/prices.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/windows.h"
#include "inventory/invpagebrowse.h"
#include "tables/auditlog.h"
#include "tables/locks.h"
#include "tables/reindex.h"

namespace
{

// An audit entry of this window: the event text, then LF CR LF CR.
void audit(const QString &event)
{
    WRITEAUDITENTRY(event + QStringLiteral("\n\r\n\r"));
}

// Figures that belong to the copied item's own stock and sales history; EDITCLONE sets them to
// zero so that a clone doesn't start with them.
const char *const ZeroedFields[] = {"ONHAND",   "ONORDER",    "YTDTOTAL",
                                    "YTDGROSS", "LASTYR_TOT", "BACKORD"};
// Prefixes of the monthly field names: "JAN" gives JAN_GROSS and JAN_VOLUME.
const char *const Months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

} // namespace

QString clonedStockCode(const QString &code)
{
    // Surrounding blanks are trimmed first, so the character dropped below is the last visible
    // one: "AB12 " gives "AB1".
    const QString trimmed = code.trimmed();
    if (trimmed.size() > 1)
        return trimmed.chopped(1);
    // Dropping the only character would leave an empty code, so "A" gives the placeholder text
    // instead. A blank code falls through and stays empty.
    if (trimmed.size() == 1)
        return QStringLiteral("NO STOCK CODE");
    return QString();
}

// --- item record commands ----------------------------------------------------

void INVWIN::EDITDELETE()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!MSG_YN(QStringLiteral("Do you want to delete this item?"), QStringLiteral("CONFIRM")))
        return;
    DBSERVER &t = *inventory_;
    // The end-of-table test comes first, so no lock is asked for when there is no current item.
    // Either failure ends in the same message with nothing changed.
    if (t.EOF_() || !RECLOCK(this, t, 5)) {
        MSG(QStringLiteral("Failed to lock this record for deletion."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    // The entry is composed while the table still stands on the item, since PLU and PROD are read
    // from the current record.
    audit(QStringLiteral("  DELETED ITEM ") +
          t.FieldGet(QStringLiteral("PLU")).toString().trimmed() + QLatin1Char(' ') +
          t.FieldGet(QStringLiteral("PROD")).toString().trimmed());
    // The number is kept so that the unlock below names the deleted record itself.
    const quint32 recno = t.RecNo();
    t.Delete();
    // Delete only marks the record. The flag stays up until TOOLSREBUILD manages to pack the
    // table.
    RebuildFlags[RebuildInventory] = true;
    t.Commit();
    t.Unlock(recno);
    // The window needs a record to show. At the end of the table it goes back to the top, and if
    // that is also the end, no item is left and a blank record is added. Otherwise it moves on to
    // the item after the deleted one.
    if (t.EOF_()) {
        t.GoTop();
        if (t.EOF_()) {
            ADDREC(this, t, 10);
            t.Commit();
            t.Unlock();
        }
    } else {
        t.Skip(1);
    }
    t.Skip(0);
    refreshGrid();
}

void INVWIN::TOOLSDELETE()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!MSG_OC(QStringLiteral("Deleting items will exclude the sales they represent from any "
                               "year-to-date sales report. Are you sure you want to permanently "
                               "delete all the flagged items?"),
                QStringLiteral("WARNING")))
        return;
    DBSERVER &t = *inventory_;
    int count = 0;
    {
        // The inner block ends the hourglass before TOOLSREBUILD, which puts up its own.
        BusyPointer busy;
        t.SuspendNotification();
        // Only this table shows its marked records during the walk: no other
        // view opens or redraws while it runs on the window thread.
        t.SetDeleted(false);
        // The upper bound is read once, so records appended during the walk are not visited.
        const quint32 last = t.LastRec();
        // The walk goes by record number instead of by sort order. With deleted records visible it
        // also meets those marked earlier, which is why Deleted() is tested below before anything
        // is counted.
        for (quint32 recno = 1; recno <= last; ++recno) {
            if (!t.GoTo(recno) || !t.FieldGet(QStringLiteral("PRTFLAG")).toBool())
                continue;
            // An item whose lock is refused is passed over: it keeps its flag and is not in the
            // count.
            if (!RECLOCK(this, t, 5))
                continue;
            // Under the lock the record is read again: an item unflagged
            // while the lock was awaited stays.
            if (!t.Deleted() && t.FieldGet(QStringLiteral("PRTFLAG")).toBool()) {
                t.Delete();
                ++count;
                STATBAR(QStringLiteral("Items Deleted: ") + QString::number(count));
            }
            // Commit comes before Unlock, so the mark is written out before another user can lock
            // the record. This also runs when the second test spared the item, as its lock must be
            // released too.
            t.Commit();
            t.Unlock(recno);
        }
        // One entry covers the whole run and gives the total; it is written even when the total is
        // 0.
        audit(QStringLiteral("  DELETED ") + QString::number(count) +
              QStringLiteral(" FLAGGED INVENTORY ITEMS "));
        t.Skip(0);
        t.Commit();
        // Deleted records are hidden again before the notices resume, so the grid and pages are
        // not told to show them.
        t.SetDeleted(true);
        t.ResetNotification();
    }
    // Runs whatever the count. It packs the marked records away only if the table is not shared.
    TOOLSREBUILD();
}

void INVWIN::EDITUNDELETE()
{
    if (!MSG_OC(QStringLiteral("Only items deleted in the current work session can be undeleted. "
                               "Do you want to proceed?"),
                QStringLiteral("NOTICE")))
        return;
    DBSERVER &t = *inventory_;
    BusyPointer busy;
    t.SuspendNotification();
    // Deleted records have to be visible here, or the walk would skip the very ones it looks for.
    // Records already removed by a pack in TOOLSREBUILD can't be brought back.
    t.SetDeleted(false);
    int count = 0;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        // Items that are not deleted are passed over without asking for a lock. One whose lock is
        // refused stays deleted, and the walk goes on to the next.
        if (!t.Deleted() || !RECLOCK(this, t, 10))
            continue;
        t.Recall();
        t.Commit();
        t.Unlock(t.RecNo());
        ++count;
        STATBAR(QStringLiteral("Items Recovered: ") + QString::number(count));
    }
    t.SetDeleted(true);
    t.Commit();
    t.Skip(0);
    t.GoTop();
    t.ResetNotification();
    // Repeated now that the notices are on again, so that the window's pages follow the table to
    // its first item; the GoTop above ran while they were suspended.
    t.GoTop();
    refreshGrid();
}

void INVWIN::EDITCLONE()
{
    DBSERVER &t = *inventory_;
    BusyPointer busy;
    // Holds the record to end on: the current item at first, the clone once it exists. A failed
    // append therefore brings the window back to where it was.
    quint32 target = t.RecNo();
    t.SuspendNotification();
    // Past the last record (an empty view) the copy is a blank record.
    if (!MYDBAPPEND(this, t)) {
        // The hourglass is taken down before the message waits for an answer.
        busy.done();
        MSG(QStringLiteral("Failed to clone this record. Please close some windows and try again."),
            QStringLiteral("FILE ERROR"));
    } else {
        t.Skip(0);
        target = t.RecNo();
        // The new record holds a copy of the item, so its PLU is still the original's and is
        // shortened in place: "1234" becomes "123". The result is not checked against the codes of
        // other items.
        t.FieldPut(QStringLiteral("PLU"),
                   clonedStockCode(t.FieldGet(QStringLiteral("PLU")).toString()));
        for (const char *field : ZeroedFields)
            t.FieldPut(QString::fromLatin1(field), 0.0);
        for (const char *month : Months) {
            t.FieldPut(QString::fromLatin1(month) + QStringLiteral("_GROSS"), 0.0);
            t.FieldPut(QString::fromLatin1(month) + QStringLiteral("_VOLUME"), 0.0);
        }
        // An empty QVariant blanks the field; a clone has had no shipment yet.
        t.FieldPut(QStringLiteral("LASTSHIP"), QVariant());
        for (const char *field : {"LASTYR", "WEEKLY", "SERNO"})
            t.FieldPut(QString::fromLatin1(field), QString());
        t.Commit();
        t.Unlock(target);
    }
    t.Skip(0);
    t.Commit();
    t.ResetNotification();
    // The order number is held to the five orders there are: 3 is used as it stands, while 0 or 6
    // falls back to order 1.
    t.SetOrder(InventorySortOrder >= 1 && InventorySortOrder <= 5 ? InventorySortOrder : 1);
    // Comes after SetOrder, so the window ends on the target record with the chosen order in
    // force.
    t.GoTo(target);
    refreshGrid();
}

bool INVWIN::TOOLSREBUILD()
{
    DBSERVER &t = *inventory_;
    STATBAR(QStringLiteral("Rebuilding index files..."));
    BusyPointer busy;
    t.SuspendNotification();
    // The index name is taken before ClearIndex detaches the index, and is used again by SetIndex
    // once the file is rebuilt.
    const QString index = indexFileOf(t.FileSpec());
    t.ClearIndex();
    // A shared table is never packed: others may have it open.
    if (!t.Shared() && t.Pack())
        RebuildFlags[RebuildInventory] = false;
    t.ClearStatus();
    // Must follow the pack: packing renumbers records, and an index built earlier would point to
    // the wrong ones.
    INVENTORYREINDEX(t, t.FileSpec());
    t.Skip(0);
    t.SetIndex(index);
    // A rebuild ends in order 1 on the first item, whatever order and item the window had before.
    t.SetOrder(1);
    t.Commit();
    t.Unlock();
    t.ResetNotification();
    t.GoTop();
    refreshGrid();
    return true;
}

// --- bulk changes to flagged items ---------------------------------------------

namespace
{
// The question and title of each tax switch.
struct TaxSwitch {
    const char *question;
    const char *title;
};
constexpr TaxSwitch Tax1Off = {
    "This command will default Tax 1 to OFF for all flagged items. This tax setting can be "
    "overridden at the time of sale whenever necessary. Do you want to proceed?",
    "TAX 1 DEFAULT OFF"};
constexpr TaxSwitch Tax1On = {
    "This command will default Tax 1 to ON for all flagged items. This tax setting can be "
    "overridden at the time of sale whenever necessary. Do you want to proceed?",
    "TAX 1 DEFAULT ON"};
constexpr TaxSwitch Tax2Off = {
    "This command will default Tax 2 to OFF for all flagged items. This tax setting can be "
    "overridden at the time of sale whenever necessary. Do you want to proceed?",
    "TAX 2 DEFAULT OFF"};
constexpr TaxSwitch Tax2On = {
    "This command will default Tax 2 to ON for all flagged items. This tax setting can be "
    "overridden at the time of sale whenever necessary. Do you want to proceed?",
    "TAX 2 DEFAULT ON"};

// Sets the tax field on the flagged items whose value differs from on, so a
// second run writes nothing.
void setTax(INVWIN &window, const TaxSwitch &ask, const char *taxField, bool on)
{
    if (!MSG_YN(QString::fromLatin1(ask.question), QString::fromLatin1(ask.title)))
        return;
    const QString field = QString::fromLatin1(taxField);
    // What FieldPut returns is the "changed" answer for changeFlagged, so a refused write is not
    // counted.
    window.changeFlagged([&](DBSERVER &t) { return t.FieldPut(field, on); },
                         [&](DBSERVER &t) {
                             // A condition given here replaces changeFlagged's default test, so
                             // PRTFLAG has to be tested explicitly.
                             return t.FieldGet(QStringLiteral("PRTFLAG")).toBool() &&
                                    t.FieldGet(field).toBool() != on;
                         });
}
} // namespace

void INVWIN::TAX1ON()
{
    setTax(*this, Tax1On, "TX1", true);
}
void INVWIN::TAX1OFF()
{
    setTax(*this, Tax1Off, "TX1", false);
}
void INVWIN::TAX2ON()
{
    setTax(*this, Tax2On, "TX2", true);
}
void INVWIN::TAX2OFF()
{
    setTax(*this, Tax2Off, "TX2", false);
}

void INVWIN::CALCMARGINS()
{
    if (!MSG_YN(QStringLiteral("This command will recalculate all item margins at the current "
                               "cost. If there is no current cost on file it will attempt to use "
                               "an average cost.\r\rDo you want to proceed?"),
                QStringLiteral("MARGIN CALCULATION")))
        return;
    // The last cost wins and the average cost stands in when it is zero: 0 and 4.50 give 4.50. The
    // result is 0 only when both are zero, which the condition below uses to leave the item out.
    auto costOf = [](DBSERVER &t) {
        const double last = t.FieldGet(QStringLiteral("LASTCOST")).toDouble();
        return last != 0 ? last : t.FieldGet(QStringLiteral("AVGCOST")).toDouble();
    };
    const int count = changeFlagged(
        [&](DBSERVER &t) {
            double margin =
                GETMARGIN(t.FieldGet(QStringLiteral("UNITPRICE1")).toDouble(), costOf(t));
            // MARGIN holds at most 99.999.
            if (margin > 99.999)
                margin = 99.999;
            // The value written is capped: a margin of 120 is stored as 99.999.
            t.FieldPut(QStringLiteral("MARGIN"), margin);
            return true;
        },
        [&](DBSERVER &t) {
            // This replaces the default test for flagged items, so the command covers each item in
            // the window's order and filter that has a cost and a positive UNITPRICE1, flagged or
            // not.
            return costOf(t) != 0 && t.FieldGet(QStringLiteral("UNITPRICE1")).toDouble() > 0;
        });
    MSG(QString::number(count) + QStringLiteral(" items were updated."), QStringLiteral("DONE"));
}

void INVWIN::SETREORDER()
{
    inventory_->SuspendNotification();
    // The dialog gets this window as its owner and makes the change itself, by calling
    // changeFlagged from its OK button.
    controls::openWindow(QStringLiteral("SETREORDERPOINTS"), this);
    inventory_->ResetNotification();
    refreshGrid();
}
