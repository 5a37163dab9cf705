// The purchase-order window's smaller commands: deleting order files and
// lines, the rebuild, Get Info, the spreadsheet, help and the user guide,
// and adding an item from the inventory.
#include "platform/paths.h"
#include "purchasing/powin.h"

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/myopendialog.h"
#include "controls/tablestatus.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "purchasing/pobrowse.h"
#include "purchasing/porules.h"
#include "tables/counters.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"
#include "tables/reindex.h"
#include "xbase/dbf.h"

#include <QFile>
#include <QFileInfo>

namespace
{

bool fileExists(const QString &path)
{
    return !platform::findFile(path).isEmpty();
}

QString sortLabel(const QString &key)
{
    const QString upper = key.toUpper();
    // The words are tried in this order and the first one contained in the key decides:
    // "upper(plu)" becomes "UPPER(PLU)" and gives "Stock Code". A key with none of them is shown
    // as it stands.
    const std::pair<const char *, const char *> names[] = {
        {"PROD", "Item Name"},         {"DEPT", "Department"}, {"SUPPLIER", "Supplier"},
        {"REORDER", "Reorder Number"}, {"PLU", "Stock Code"},
    };
    for (const auto &[word, name] : names)
        if (upper.contains(QLatin1String(word)))
            return QString::fromLatin1(name);
    return key;
}

// A file is an order file when it opens as a table whose first field is
// ORDQTY.
bool isOrderFile(const QString &path)
{
    DBSERVER table(path, true, true);
    const bool order = table.Used() && table.FieldName(1) == QLatin1String("ORDQTY");
    // Closed before the answer is given, so this check no longer holds the file open when
    // PODELETE() goes on to remove it.
    table.Close();
    return order;
}

} // namespace

void POWIN::PODELETE()
{
    const QString path = openWithMyOpenDialog(
        this, DataFolder + QStringLiteral("PO/"), QStringLiteral("*.") + LocationCode,
        QStringLiteral("SELECT A PURCHASE ORDER TO DELETE"), true);
    SETDRIVE();
    // Both sides are made absolute, so a relative and a full spelling of the same file still match
    // and the order in use is not deleted under the window.
    if (order_ &&
        QFileInfo(path).absoluteFilePath() == QFileInfo(order_->FileSpec()).absoluteFilePath()) {
        MSG(QStringLiteral(
                "That purchase order is currently open. Please select another one to delete."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    // An empty path, or one too short to name an order, ends quietly here instead of reaching the
    // "not found" message.
    if (path.size() <= 3)
        return;
    if (!fileExists(path)) {
        MSG(path + QStringLiteral(" not found."), QStringLiteral("FILE ERROR"));
        return;
    }
    // Only an order file is deleted here (a file of the location's extension
    // that is no order is not the window's to throw away), with its index and
    // memo file: an index left behind would be taken, unchanged, by the next
    // order of that number.
    if (!isOrderFile(path)) {
        MSG(path + QStringLiteral(" is not a valid purchase order."), QStringLiteral("FILE ERROR"));
        return;
    }
    if (!MSG_OC(QStringLiteral("Delete purchase order ") + path + QStringLiteral("?"),
                QStringLiteral("CONFIRM DELETION")))
        return;
    QFile::remove(path);
    // chopped(4) takes off a four-character ending such as ".CDX", leaving the name that the
    // companion files share. The memo file is looked for under two names, with ".FPT" in place of
    // the ending and with ".FPT" added to the whole path; remove() just returns false for a name
    // that does not exist.
    const QString base = indexFileOf(path).chopped(4);
    QFile::remove(base + QStringLiteral(".CDX"));
    QFile::remove(base + QStringLiteral(".FPT"));
    QFile::remove(path + QStringLiteral(".FPT"));
}

void POWIN::PODELETEMARKED()
{
    if (!MSG_OC(QStringLiteral("Do you want to permanently delete all the flagged items?"),
                QStringLiteral("CONFIRM DELETION")))
        return;
    DBSERVER &t = *order_;
    {
        // The inner block ends this busy pointer before TOOLSREBUILD() makes its own.
        BusyPointer busy;
        STATBAR(QStringLiteral("Deleting flagged items from the purchase order..."));
        t.SuspendNotification();
        for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
            if (!t.FieldGet(QStringLiteral("PRTFLAG")).toBool())
                continue;
            // A flagged line whose lock is not obtained within the call is passed over and stays
            // in the order; the loop goes on with the next.
            if (RECLOCK(this, t, 5)) {
                t.Delete();
                t.Commit();
                t.Unlock(t.RecNo());
            }
        }
        t.ResetNotification();
    }
    // TOOLSREBUILD() packs the lines marked here out of the file and refreshes the grid itself.
    // When it returns false it did neither, so the move to the top and the refresh are done here.
    if (!TOOLSREBUILD()) {
        t.GoTop();
        refreshGrid();
    }
}

// Packs the order and builds its index anew. False means that the first lock was refused and
// nothing was touched. Once past that lock the result is true, even when the second lock or Pack()
// fails: those cases show their own message, and the table is still moved to the top and the grid
// refreshed.
bool POWIN::TOOLSREBUILD()
{
    DBSERVER &t = *order_;
    if (!FILELOCK(this, t, 10))
        return false;
    STATBAR(QStringLiteral("Rebuilding index files..."));
    BusyPointer busy;
    t.SuspendNotification();
    // The path is noted first because both POREINDEX() and the index name below are worked out
    // from it.
    const QString path = t.FileSpec();
    t.ClearIndex();
    if (FILELOCK(this, t, 10)) {
        if (!t.Pack()) {
            // The busy pointer is ended before the message, so it does not stay up while the user
            // reads it.
            busy.done();
            MSG(QStringLiteral("Failed to remove deleted items from the purchase order."),
                QStringLiteral("FILE ERROR"));
        }
        t.ClearStatus();
        POREINDEX(t, path);
        // When no index is open after the reindex, the order's index file is opened here, so that
        // SetOrder(1) has an order to select.
        if (t.OrderCount() == 0)
            t.SetIndex(indexFileOf(path));
        t.SetOrder(1);
        t.Skip(0);
        t.Commit();
        t.Unlock();
    } else {
        MSG(QStringLiteral("Failed to lock the purchase order for record deletions."),
            QStringLiteral("FILE ERROR"));
    }
    t.ResetNotification();
    t.GoTop();
    refreshGrid();
    STATBAR(QStringLiteral(" "));
    return true;
}

void POWIN::PODELETEITEM()
{
    DBSERVER &t = *order_;
    // The record number is noted because the posting check has to visit the first line; GoTo()
    // then returns to the line the user chose. Notifications are off meanwhile, and each way out
    // of this method turns them on again.
    const quint32 noted = t.RecNo();
    t.SuspendNotification();
    t.GoTop();
    // The first line's WASREAD date stands for the whole order. At the end of the file after
    // GoTop() there is no line to read, and the date stays null.
    QDate posted = t.EOF_() ? QDate() : t.FieldGet(QStringLiteral("WASREAD")).toDate();
    t.GoTo(noted);
    // The line itself may be posted while the first is not (added later):
    // deleted, its quantity would stay on order in the inventory with no line
    // left to receive it.
    if (posted.isNull() && !t.EOF_())
        posted = t.FieldGet(QStringLiteral("WASREAD")).toDate();
    if (!posted.isNull()) {
        t.ResetNotification();
        MSG_STOP(QStringLiteral("This order was posted to inventory on ") + stampDateText(posted) +
                     QStringLiteral(" and the On-order data was updated. You cannot delete the "
                                    "item from the purchase order now. Instead you can set the "
                                    "quantity received to zero."),
                 QStringLiteral("TOO LATE"));
        return;
    }
    if (t.EOF_()) {
        t.ResetNotification();
        return;
    }
    // The question comes before the lock, so the record is not held locked while the user decides,
    // and a refusal needs no unlock.
    if (MSG_OC(QStringLiteral("Do you want to permanently delete this item from the purchase "
                              "order?"),
               QStringLiteral("CONFIRM DELETION")) &&
        RECLOCK(this, t, 10)) {
        const quint32 recno = t.RecNo();
        t.Delete();
        t.Commit();
        t.Unlock(recno);
        // The table leaves the deleted line for the next one. If that was the last line, Skip(1)
        // runs past the end and GoBottom() brings it back onto a record.
        t.Skip(1);
        if (t.EOF_())
            t.GoBottom();
        t.Commit();
    }
    t.ResetNotification();
    refreshGrid();
    t.Skip(0);
}

void POWIN::VIEWGETINFO()
{
    DBSERVER &t = *order_;
    BusyPointer busy;
    controls::TableCounts counts = controls::countTableView(t, QStringLiteral("PRTFLAG"));
    // When the count did not meet the current line, the position is shown as the total: with 12
    // items it reads as item 12.
    if (!counts.met)
        counts.position = counts.total;
    const QStringList lines = controls::tableStatusLines(
        t,
        {QStringLiteral("Current PO : ") + t.FileSpec(), QStringLiteral("Total Items : "),
         QStringLiteral("PRTFLAG"), sortLabel(t.OrderKey()),
         QStringLiteral("Current Position : Item ")},
        counts);
    busy.done();
    refreshGrid();
    MSG_INFO(lines.join(QStringLiteral("\r\n")), QStringLiteral("SYSTEM STATUS"));
}

void POWIN::GETEXCEL()
{
    LOADEXCEL(order_->FileSpec());
}

void POWIN::ONLINEMANUAL()
{
    // The owner window is asked first, and invokeMethod() finds the operation by name at run time,
    // so this code needs no knowledge of the owner's class. hasOperation() guards the call, since
    // a name that is not found would just fail.
    if (QWidget *owner = controls::ownerOf(this);
        owner && controls::hasOperation(owner, QStringLiteral("ONLINEMANUAL")))
        QMetaObject::invokeMethod(owner, "ONLINEMANUAL");
    else
        controls::windowAvailable(QStringLiteral("ONLINEMANUAL"), QStringLiteral("User Guide"));
}

void POWIN::HB_ORDERBROWSER()
{
    TVHELP(this, QStringLiteral("Purchase Orders Edit"));
}

void POWIN::FILEPRINTERSETUP()
{
    // Follows the same path as ONLINEMANUAL(): the owner's operation if it has one, else
    // windowAvailable() with the window's name and caption.
    if (QWidget *owner = controls::ownerOf(this);
        owner && controls::hasOperation(owner, QStringLiteral("FILEPRINTERSETUP")))
        QMetaObject::invokeMethod(owner, "FILEPRINTERSETUP");
    else
        controls::windowAvailable(QStringLiteral("FILEPRINTERSETUP"),
                                  QStringLiteral("Print Setup"));
}

void POWIN::BILLPAYMENT()
{
    if (controls::windowAvailable(QStringLiteral("BILLPAYMENT"), QStringLiteral("QuickBooks")))
        controls::openWindow(QStringLiteral("BILLPAYMENT"), this,
                             PurchaseOrderBillArgs{order_.data(), CPONUMBER, SupplierList});
    // Runs whether or not the window opened; the window was handed the order table itself, so the
    // grid is brought up to date afterwards.
    refreshGrid();
}

void POWIN::POADDITEM()
{
    // The find window answers through these two globals. They are cleared first so that a value
    // left by an earlier window is not taken for a choice; a DialogNumber still 0 afterwards means
    // that no item was picked.
    DialogText.clear();
    DialogNumber = 0;
    if (controls::windowAvailable(QStringLiteral("INVENTORYFIND"), QStringLiteral("Find Item")))
        controls::openWindow(QStringLiteral("INVENTORYFIND"), this, TableWindowArgs{inventory_});
    DialogText.clear();
    if (DialogNumber == 0)
        return;
    INVENTORYSERVER &item = *inventory_;
    // DialogNumber is a record number in the inventory table, so the item is reached directly and
    // then read field by field below.
    item.GoTo(quint32(DialogNumber));
    DialogNumber = 0;
    DBSERVER &t = *order_;
    // The lock is taken before notifications are suspended, so this early return has nothing to
    // undo.
    if (!FILELOCK(this, t, 5)) {
        MSG(QStringLiteral("No items added from ") + ActiveInventoryFile +
                QStringLiteral(". Close some windows and try again."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    BusyPointer busy;
    t.SuspendNotification();
    const QString description = item.PROD().trimmed();
    const bool matrixItem = item.ITEMTYPE().toUpper().contains(QLatin1String("MATRIX"));
    const QString matrix = item.MATRIX();
    if (matrixItem && !matrix.isEmpty()) {
        // The page is changed and the user told before the line exists; its quantities are filled
        // in once the record has been added.
        selectPage(QStringLiteral("POMATRIXTAB"));
        busy.done();
        MSG(description +
                QStringLiteral("\rThis item is identified as a matrix item. Please fill in the "
                               "order quantities for each line."),
            QStringLiteral("MATRIX QUANTITIES NEEDED"));
    }
    // If no record can be added, the steps after this block still run, so notifications come back
    // and the file lock is released.
    if (ADDREC(this, t, 10)) {
        const QString supplier = item.SUPPLIER();
        t.FieldPut(QStringLiteral("SUPPLIER"),
                   supplier.trimmed().isEmpty() ? QStringLiteral("UNKNOWN SUPPLIER") : supplier);
        t.FieldPut(QStringLiteral("PROD"), item.PROD());
        t.FieldPut(QStringLiteral("PLU"), item.PLU());
        t.FieldPut(QStringLiteral("BSIZE"), item.BSIZE());
        // The case quantity is at least 1: an item with 0 is put down as 1, one with 6 keeps 6.
        t.FieldPut(QStringLiteral("PKG"), std::max(item.PKG(), 1.0));
        t.FieldPut(QStringLiteral("LASTCOST"), item.LASTCOST());
        t.FieldPut(QStringLiteral("BASTOCK"), item.BASTOCK());
        t.FieldPut(QStringLiteral("ONHAND"), item.ONHAND());
        t.FieldPut(QStringLiteral("ONORDER"), item.ONORDER());
        t.FieldPut(QStringLiteral("LASTSHIP"), item.LASTSHIP());
        t.FieldPut(QStringLiteral("DEPT"), item.DEPT());
        t.FieldPut(QStringLiteral("ROP"), item.ROP());
        t.FieldPut(QStringLiteral("ROQ"), item.ROQ());
        // New lines start flagged, and this flag is what PODELETEMARKED() goes by.
        t.FieldPut(QStringLiteral("PRTFLAG"), true);
        const QString suppliers = item.SUPLIST();
        t.FieldPut(QStringLiteral("SUPLIST"), suppliers);
        // A supplier found in the item's list replaces the SUPPLIER and LASTCOST written above, so
        // this has to come after them. With none found, the item's own values stand.
        const SupplierChoice choice = chooseSupplier(suppliers, true, true);
        if (choice.found) {
            // A minimum of 12 becomes the order quantity 12; with 0 the field stays as the new
            // record has it.
            if (choice.minimum > 0)
                t.FieldPut(QStringLiteral("ORDQTY"), choice.minimum);
            t.FieldPut(QStringLiteral("SUPPLIER"), choice.name);
            t.FieldPut(QStringLiteral("LASTCOST"), choice.cost);
            if (!choice.reorderNumber.isEmpty())
                t.FieldPut(QStringLiteral("REORDERNO"), choice.reorderNumber);
        }
        if (matrixItem) {
            const QString zeroed = zeroMatrixQuantities(matrix);
            if (zeroed.isEmpty()) {
                // Goes back to the browse page, since the matrix page may have been selected above
                // and there are no quantities to fill in there.
                selectPage(QStringLiteral("POBROWSETAB"));
                busy.done();
                MSG(description + QStringLiteral("\rThis is identified as a matrix item but does "
                                                 "not have any matrix definitions."),
                    QStringLiteral("NO MATRIX"));
            } else {
                t.FieldPut(QStringLiteral("MATRIX"), zeroed);
            }
        }
        t.Commit();
    }
    t.ResetNotification();
    refreshGrid();
    t.Commit();
    t.Unlock();
    // The order is held exclusively, and the engine keeps such a table's
    // changes back until its next checkpoint (the close): the line added
    // goes to the file now, counted and finished, so that a program that
    // stops with the order open leaves it on file.
    (void)t.workarea().sync();
    t.Skip(0);
}

void POWIN::PONEW()
{
    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("POCREATE"), QStringLiteral("New")))
        controls::openWindow(QStringLiteral("POCREATE"), this, TableWindowArgs{inventory_});
    // The chosen file name is copied out before the global is cleared, so that the next window to
    // answer through DialogText starts empty. If the window was unavailable or gave no name, the
    // method ends without touching the current order.
    const QString file = DialogText;
    DialogText.clear();
    if (file.isEmpty())
        return;
    BusyPointer busy;
    putOrder(file, true);
    refreshGrid();
}

void POWIN::POPRINT()
{
    if (controls::windowAvailable(QStringLiteral("POSETUP"), QStringLiteral("Print")))
        controls::openWindow(QStringLiteral("POSETUP"), this, TableWindowArgs{order_});
    // The table goes back to its first index order and first line whether or not the print window
    // opened, so the user's place in the grid is not kept.
    order_->SetOrder(1);
    order_->GoTop();
    refreshGrid();
}

void POWIN::POHEADERTEXT()
{
    // Unlike the print window, this one is not handed the order table, and no grid refresh
    // follows.
    if (controls::windowAvailable(QStringLiteral("POHEADER"), QStringLiteral("PO Header Text")))
        controls::openWindow(QStringLiteral("POHEADER"), this);
}
