// The client window's record commands: Add Client, Delete Client, Delete
// Flagged Clients, Undelete Clients and the duplicate check.
//
// Deleted clients are packed away by the window's index rebuild when no
// other station or window has the file open; otherwise they stay in the
// file, hidden, and the clients' rebuild flag stays raised so that the
// rebuild at shutdown packs them.
#include "clients/clientwin.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/tablewindow.h"
#include "tables/clientserver.h"
#include "tables/locks.h"

#include <QTabWidget>

namespace
{

} // namespace

void CLIENTWIN::CLIENTAPPEND()
{
    DBSERVER &t = *clients_;
    const QString account = newClientAccountNumber(t);
    const bool appended = ADDREC(this, t,
                                 {{QStringLiteral("ACCTNO"), account},
                                  {QStringLiteral("PRICELEVEL"), 1.0},
                                  {QStringLiteral("PR"), true}},
                                 10);
    if (appended) {
        added_ = t.RecNo();
        controls::showTab(tabs_, QStringLiteral("Detail"));
    }
    refreshGrid();
    // The new client is typed in from the first name on.
    if (auto *page = appended ? tabs_->findChild<QWidget *>(QStringLiteral("CLIENTTAB")) : nullptr)
        if (auto *first = page->findChild<QWidget *>(QStringLiteral("FNAME")))
            first->setFocus();
}

void CLIENTWIN::letGoOfAddedClient(int code)
{
    // The append left the new client locked for its typing. Once the table
    // is about to leave it (the Detail page has written what was typed), the
    // lock goes, so that no other window or station is refused the client.
    if (code != DBSERVER::NoticeIntentToMove || added_ == 0 || !clients_)
        return;
    clients_->Commit();
    clients_->Unlock(added_);
    added_ = 0;
}

void CLIENTWIN::EDITDELETE()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    DBSERVER &t = *clients_;
    if (MSG_OC(QStringLiteral("Do you want to delete this client?"),
               QStringLiteral("CONFIRM DELETION")) &&
        RECLOCK(this, t, 5)) {
        if (!t.Delete())
            MSG_STOP(QStringLiteral("Failed to delete client record."),
                     QStringLiteral("FILE ERROR"));
        // One forward, or back at the end; the last client of the view when
        // the deleted one was the last, so that no blank record is shown as
        // a client to type into.
        controls::stepOffDeletedRecord(t);
        RebuildFlags[RebuildClients] = true;
        t.Commit();
        t.Unlock();
        t.Skip(0);
    }
    refreshGrid();
}

void CLIENTWIN::TOOLSDELETE()
{
    if (!controls::confirmBulkDeletion(
            QStringLiteral("Do You want to permanently delete all the flagged clients?")))
        return;
    DBSERVER &t = *clients_;
    STATBAR(QStringLiteral("Deleting all flagged clients..."));
    {
        BusyPointer busy;
        controls::visitEveryRecord(t, [this, &t](quint32 recno) {
            if (!t.GoTo(recno) || !RECLOCK(this, t, 5))
                return true;
            if (t.FieldGet(QStringLiteral("PR")).toBool())
                t.Delete();
            t.Unlock(recno);
            return true;
        });
    }
    // The deleted clients are packed away at shutdown unless the rebuild
    // here could pack them.
    RebuildFlags[RebuildClients] = true;
    if (!REINDEX()) {
        refreshGrid();
        t.GoTop();
    }
}

void CLIENTWIN::EDITUNDELETE()
{
    if (!MSG_OC(QStringLiteral("Only clients deleted in the current work session can be "
                               "undeleted. Do you want to proceed?"),
                QStringLiteral("NOTICE")))
        return;
    DBSERVER &t = *clients_;
    BusyPointer busy;
    t.SuspendNotification();
    t.SetDeleted(false);
    int recovered = 0;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        if (!t.Deleted() || !RECLOCK(this, t, 10))
            continue;
        t.Recall();
        t.Unlock(t.RecNo());
        ++recovered;
        STATBAR(QStringLiteral("Items Recovered: ") + QString::number(recovered));
    }
    t.SetDeleted(DeletedRecordsHidden);
    t.Commit();
    t.GoTop();
    REINDEX();
    t.ResetNotification();
    // The pages heard of no move while the walk and the rebuild ran: they
    // show the client the table stands on now.
    t.Skip(0);
    refreshGrid();
}

void CLIENTWIN::TOOLSDUPLICATE()
{
    DBSERVER &t = *clients_;
    if (t.RecCount() == 0) {
        MSG(QStringLiteral("The client file is empty. To add to the list you can enter new "
                           "clients from the keyboard or use the Import command to read them in."),
            QStringLiteral("CLIENT LIST EMPTY"));
        return;
    }
    t.SuspendNotification();
    // Neighbours in customer-number order, then in last-name order; a Cancel
    // ends the whole check.
    controls::checkNeighbourDuplicates(
        t, ClientOrderCustomerNumber, ClientOrderLastName,
        [](const QString &name) {
            return QStringLiteral("There are two client records for ") + name +
                   QStringLiteral(". Do you want to look for more duplicates?");
        },
        false);
    t.ResetNotification();
    t.GoTop();
    refreshGrid();
}

void CLIENTWIN::UNFLAGDOWN()
{
    DBSERVER &t = *clients_;
    t.SuspendNotification();
    const quint32 noted = t.RecNo();
    for (t.Skip(1); !t.EOF_(); t.Skip(1)) {
        if (!t.FieldGet(QStringLiteral("PR")).toBool() || !RECLOCK(this, t, 5))
            continue;
        t.FieldPut(QStringLiteral("PR"), false);
        t.Unlock(t.RecNo());
    }
    t.Commit();
    t.ResetNotification();
    t.GoTo(noted);
    refreshGrid();
}
