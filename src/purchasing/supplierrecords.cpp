// The supplier window's record commands: Add Supplier, Delete Supplier,
// Delete Flagged Suppliers, Flag and Unflag All, Reindex, the duplicate
// check and the import.
//
// Deleted suppliers stay in the file, hidden, until the table is packed: by
// the reindex when no other station has the file open, else by the rebuild
// at shutdown, for which the suppliers' rebuild flag is raised.
#include "purchasing/supplierwin.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/prices.h"
#include "common/statusline.h"
#include "controls/tablewindow.h"
#include "tables/appenddelimited.h"
#include "tables/catalogue.h"
#include "tables/counters.h"
#include "tables/locks.h"
#include "tables/reindex.h"

#include <QTabWidget>

namespace
{

// The import's columns, in the file's order.
const QStringList &importFields()
{
    static const QStringList fields = {
        QStringLiteral("FNAME"),   QStringLiteral("LNAME"),     QStringLiteral("TITLE"),
        QStringLiteral("COMPANY"), QStringLiteral("ADDR1"),     QStringLiteral("ADDR2"),
        QStringLiteral("CITY"),    QStringLiteral("STATE"),     QStringLiteral("ZIP"),
        QStringLiteral("COUNTRY"), QStringLiteral("WORKPHONE"), QStringLiteral("HOMEPHONE"),
        QStringLiteral("FAX"),     QStringLiteral("CUSTNO"),    QStringLiteral("EMAIL"),
    };
    return fields;
}

QString trimmedText(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toString().trimmed();
}

bool flagOf(const DBSERVER &t)
{
    return t.FieldGet(QStringLiteral("PR")).toBool();
}

} // namespace

void SUPPLIERWIN::SUPPLIERAPPEND()
{
    DBSERVER &t = *suppliers_;
    if (!ADDREC(this, t, {{QStringLiteral("PR"), true}}, 10))
        return;
    // The new record is written and released: the Detail page locks it
    // again for each change typed there.
    t.Commit();
    t.Unlock();
    controls::showTab(tabs_, QStringLiteral("Detail"));
    refreshGrid();
}

void SUPPLIERWIN::EDITDELETE()
{
    DBSERVER &t = *suppliers_;
    if (t.EOF_() ||
        !MSG_OC(QStringLiteral("Do you want to permanently delete this supplier?"),
                QStringLiteral("CONFIRM DELETION")) ||
        !RECLOCK(this, t, 5))
        return;
    const quint32 recno = t.RecNo();
    t.Delete();
    // The last supplier of the list leaves the list on the one before it.
    controls::stepOffDeletedRecord(t);
    RebuildFlags[RebuildSuppliers] = true;
    t.Commit();
    t.Unlock(recno);
    refreshGrid();
}

void SUPPLIERWIN::TOOLSDELETE()
{
    if (!controls::confirmBulkDeletion(
            QStringLiteral("Do you want to permanently delete all the flagged suppliers?")))
        return;
    DBSERVER &t = *suppliers_;
    // The deletion's progress text, in the program's words.
    STATBAR(QStringLiteral("Deleting all flagged suppliers..."));
    {
        BusyPointer busy;
        // By record number: every flagged supplier of the table, whatever
        // the view and order, those deleted already too (a blank one the
        // close removed raised no rebuild). Only the flagged ones are
        // locked, each released again at once.
        controls::visitEveryRecord(t, [this, &t](quint32 recno) {
            if (!t.GoTo(recno) || t.EOF_())
                return false;
            if (!flagOf(t) || !RECLOCK(this, t, 5))
                return true;
            // Read again under the lock: another station may have changed it.
            t.Skip(0);
            if (flagOf(t)) {
                RebuildFlags[RebuildSuppliers] = true;
                if (!t.Deleted())
                    t.Delete();
            }
            t.Commit();
            t.Unlock(recno);
            return true;
        });
        t.GoTop();
    }
    STATBAR(QStringLiteral(" "));
    refreshGrid();
}

void SUPPLIERWIN::REINDEX()
{
    DBSERVER &t = *suppliers_;
    if (!FILELOCK(this, t, 10))
        return;
    STATBAR(QStringLiteral("Rebilding index files..."));
    bool packed = false;
    {
        BusyPointer busy;
        t.SuspendNotification();
        t.ClearIndex();
        // The deleted suppliers are packed away only when no other station
        // has the file open; otherwise they stay hidden until the rebuild at
        // shutdown packs them.
        packed = t.PackAlone();
        t.ClearStatus();
        RebuildFlags[RebuildSuppliers] = !packed;
        const QString index = tableIndexPath(StoreTable::Suppliers);
        CLIENTREINDEX(t, index);
        if (t.OrderCount() == 0)
            t.SetIndex(index);
        t.SetOrder(SupplierOrderLastName);
        t.Commit();
        t.Unlock();
        t.ResetNotification();
        t.GoTop();
        refreshGrid();
        NSUPPLIERORDER = SupplierOrderLastName;
    }
    STATBAR(QStringLiteral(" "));
    if (!packed)
        MSG(QStringLiteral("The supplier index files were rebuilt. The supplier file is open at "
                           "another station, so deleted suppliers stay in it, hidden, until the "
                           "data files are rebuilt when the program closes."),
            QStringLiteral("REINDEX"));
}

void SUPPLIERWIN::FLAGALL()
{
    setFlags(true);
}

void SUPPLIERWIN::UNFLAGALL()
{
    setFlags(false);
}

void SUPPLIERWIN::setFlags(bool flag)
{
    DBSERVER &t = *suppliers_;
    t.SuspendNotification();
    const quint32 noted = t.RecNo();
    {
        BusyPointer busy;
        int count = 0;
        // From the current supplier down, in the window's order and view.
        while (!t.EOF_()) {
            if (flagOf(t) != flag && RECLOCK(this, t, 5)) {
                const quint32 recno = t.RecNo();
                t.FieldPut(QStringLiteral("PR"), flag);
                t.Commit();
                t.Unlock(recno);
            }
            t.Skip(1);
            STATBAR(QStringLiteral("Suppliers processed: ") + QString::number(++count));
        }
        t.Commit();
        if (noted != 0)
            t.GoTo(noted);
    }
    t.ResetNotification();
    refreshGrid();
}

void SUPPLIERWIN::TOOLSDUPLICATE()
{
    DBSERVER &t = *suppliers_;
    // The check tells an empty table in words of its own.
    if (t.RecCount() == 0) {
        MSG(QStringLiteral("The supplier file is empty."), QStringLiteral("NO DATA"));
        return;
    }
    t.SuspendNotification();
    // Neighbours in customer-number order, then in last-name order; each
    // walk runs even after a Cancel in the first.
    controls::checkNeighbourDuplicates(
        t, SupplierOrderCustomerNumber, SupplierOrderLastName,
        [](const QString &name) {
            return QStringLiteral("The name ") + name +
                   QStringLiteral(" is being shared by two suppliers. Do you want to look for "
                                  "more duplicates?");
        },
        true);
    t.ResetNotification();
    t.GoTop();
    refreshGrid();
}

void SUPPLIERWIN::FILEIMPORT()
{
    const QString name = controls::chooseImportFile(this, true);
    if (name.isEmpty())
        return;
    DBSERVER &t = *suppliers_;
    if (!FILELOCK(this, t, 5))
        return;
    {
        BusyPointer busy;
        t.SuspendNotification();
        const bool appended = APPENDDELIMITED(t, name, QChar(), importFields());
        t.ResetNotification();
        if (!appended) {
            busy.done();
            MSG(QStringLiteral("Could not append records. Please try again."),
                QStringLiteral("FILE ERROR"));
        } else {
            // Only the first record of the order is looked at: a blank one
            // (an empty line read in) sorts first and is removed, else it is
            // given an account number when it has none.
            t.GoTop();
            if (!t.EOF_()) {
                const bool blank =
                    trimmedText(t, "FNAME").isEmpty() && trimmedText(t, "LNAME").isEmpty() &&
                    trimmedText(t, "TITLE").isEmpty() && trimmedText(t, "COMPANY").isEmpty() &&
                    trimmedText(t, "ADDR1").isEmpty();
                if (blank)
                    t.Delete();
                else if (trimmedText(t, "ACCTNO").isEmpty())
                    t.FieldPut(QStringLiteral("ACCTNO"), ACCOUNTNUM());
            }
        }
        t.Commit();
        t.GoTop();
        t.Unlock();
    }
    refreshGrid();
}
