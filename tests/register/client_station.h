/*
 * Writes test records straight into the store's tables and reads them back over fresh connections,
 * so that a test sees what was stored and not what a window shows. The constructor sets clock,
 * counters and access level before a register is opened. Clients and documents are both appended
 * by addRecord, whose record number is the handle for later reads, deletions and display. A client
 * and its documents are tied by the account number, AB1 unless a test says otherwise.
 */
#pragma once
// A register station with clients and their documents: a fixed clock, the
// counters at 1000, and helpers that add clients and invoices, quotes and
// layaways to the tables before or while the register is open.
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QVariant>

#include "common/clock.h"
#include "register/client/clientregisterwindows.h"
#include "register_station.h"
#include "support/manual_clock.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/reindex.h"

class ClientStation : public RegisterStation
{
  protected:
    using Fields = QList<QPair<const char *, QVariant>>;

    ClientStation() : useClock_(clock_)
    {
        // Notes and log records written by the register carry this date and time, which lets tests
        // compare whole texts such as a refund note of 12/05/2026.
        clock_.setNow(QDateTime(QDate(2026, 12, 5), QTime(9, 30)));
        setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
        setFirstRecordField(StoreTable::Numbers, "LASTCUSTNO", 1000.0);
        // Full access, so that nothing is refused as training mode. Tests of that mode set 0 and
        // go back to 4.
        AccessLevel = 4;
        registerClientRegisterWindows();
    }

    static quint32 addRecord(StoreTable table, const Fields &fields)
    {
        DBSERVER t(tablePath(table), true, false);
        // With the index set, the new document is entered in it as well. Otherwise a list that
        // reads through the index would not show the record.
        if (table == StoreTable::Invoices && QFile::exists(tableIndexPath(table)))
            t.SetIndex(tableIndexPath(table));
        EXPECT_TRUE(t.Append());
        for (const auto &[name, value] : fields)
            EXPECT_TRUE(t.FieldPut(QString::fromLatin1(name), value)) << name;
        // Written out before the lock is released, so that a station that locks the record next
        // finds the fields in place.
        t.Commit();
        t.Unlock();
        return t.RecNo();
    }
    static quint32 addClient(const Fields &fields)
    {
        return addRecord(StoreTable::Clients, fields);
    }
    // A document of the account; its index is built when it is not there.
    static quint32 addDocument(const char *account, int type, int number, double total,
                               double balance, const QString &notes = {}, const Fields &more = {})
    {
        // Building an index needs the table for itself, hence the exclusive opening. It is done
        // before the append, so that addRecord finds the index and keeps it up to date.
        if (!QFile::exists(tableIndexPath(StoreTable::Invoices))) {
            DBSERVER t(tablePath(StoreTable::Invoices), false, false);
            INVOICEREINDEX(t, tableIndexPath(StoreTable::Invoices));
        }
        Fields fields = {
            {"ACCTNO", account}, {"DOCTYPE", type},    {"INV_NO", number},
            {"TOTAL", total},    {"BALANCE", balance}, {"NOTES", notes},
            {"FNAME", "Ann"},    {"LNAME", "Archer"},  {"INV_DATE", QDate(2026, 11, 1)}};
        // Put behind the defaults because fields are written in order: a name given in both ends
        // with the caller's value.
        fields += more;
        return addRecord(StoreTable::Invoices, fields);
    }
    // Deletes a document, as another station that completed it would.
    static void removeDocument(quint32 record)
    {
        DBSERVER t(tablePath(StoreTable::Invoices), true, false);
        // An ASSERT in a helper leaves only the helper. The test goes on, marked as failed, with
        // the document still there.
        ASSERT_TRUE(t.GoTo(record) && t.RLock());
        t.Delete();
        t.Commit();
        t.Unlock();
    }
    static QVariant field(StoreTable table, quint32 record, const char *name)
    {
        DBSERVER t(tablePath(table), true, true);
        // Deleted records are kept visible, so that a document can still be read by its number
        // after a completion has deleted it.
        t.SetDeleted(false);
        t.GoTo(record);
        return t.FieldGet(QString::fromLatin1(name));
    }
    static bool deleted(StoreTable table, quint32 record)
    {
        DBSERVER t(tablePath(table), true, true);
        t.SetDeleted(false);
        t.GoTo(record);
        return t.Deleted();
    }
    static void showClient(POS &pos, quint32 record)
    {
        // Moves the register's own client table, not a second connection, because the sale takes
        // its client from that one. DISPCLIENT then brings the window in line with it.
        pos.OCLIENT->GoTo(record);
        pos.DISPCLIENT();
    }
    // The client shown on an open register, with an account number.
    quint32 clientOnRegister(POS &pos, const char *account = "AB1", const char *company = "")
    {
        // Each call adds another client, even with the same account number, and returns the record
        // of the new one.
        const quint32 record = addClient({{"FNAME", "Ann"},
                                          {"LNAME", "Archer"},
                                          {"COMPANY", company},
                                          {"ADDR1", "1 Elm St"},
                                          {"CITY", "Springfield"},
                                          {"ACCTNO", account},
                                          {"EMAIL", "ann@example.com"}});
        showClient(pos, record);
        return record;
    }

    // Declared before useClock_, which refers to it: members are built in this order and destroyed
    // in reverse, so the clock outlives its registration.
    ManualClock clock_;
    ScopedService<Clock> useClock_;
};
