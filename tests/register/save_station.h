#pragma once
// A register station for saving sales: the register open with fast scanning
// on a fixed clock, taxes of 5 % and 8 %, and readers of what a save leaves
// in the sales log, the drawer totals and the inventory.
#include <QFile>
#include <QMap>
#include <QVariant>

#include "common/clock.h"
#include "register_station.h"
#include "support/manual_clock.h"
#include "tables/drawertotals.h"
#include "tables/saleslog.h"

class SaveStation : public RegisterStation
{
  protected:
    using Record = QMap<QString, QVariant>;

    SaveStation()
    {
        station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
        setSetupField("TAX1NAME", "GST");
        setSetupField("TAX1", 5.0);
        setSetupField("TAX2NAME", "PST");
        setSetupField("TAX2", 8.0);
        setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
        SplitAmount = 0; // the payment window keeps it from sale to sale
    }

    // Opens the register, ready to save what it is given.
    POS *openRegister()
    {
        POS *pos = open();
        if (pos)
            pos->LINVOICE_PRINTED = true; // the receipt was printed
        return pos;
    }

    // Closes the register and starts the station over: the test items, an
    // empty sales log and drawer totals, no pending-sale or postings file,
    // the last sale number 1000.
    void startOver()
    {
        delete window_;
        window_ = nullptr;
        fillInventory(testItems());
        DBSERVER log(tablePath(StoreTable::SalesLog), false, false);
        ASSERT_TRUE(log.Zap());
        DBSERVER totals(tablePath(StoreTable::DrawerTotals), false, false);
        ASSERT_TRUE(totals.Zap());
        for (const QString &file : PendingSale::filesOf(StationCode))
            QFile::remove(file);
        QFile::remove(salePostingsFile());
        setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
    }

    // Pays the sale on screen with `tender` and saves it.
    static void pay(POS &pos, const QString &tender, double tendered = -1)
    {
        pos.SHOWSUBTOTAL();
        SaleTender = tender;
        TotalTendered = tendered < 0 ? SaleTotal : tendered;
        pos.LINVOICE_PRINTED = true;
        pos.POSSAVE();
    }

    // The sales log's records, the blank one of an empty log left out.
    static QList<Record> logRecords()
    {
        QList<Record> records;
        SLOG log(tablePath(StoreTable::SalesLog), true, true);
        for (log.GoTop(); !log.EOF_(); log.Skip()) {
            if (log.STAFF().trimmed().isEmpty())
                continue;
            Record r;
            for (int i = 1; i <= log.FCount(); ++i) {
                QVariant v = log.FieldGet(i);
                if (v.typeId() == QMetaType::QString)
                    v = v.toString().trimmed();
                r.insert(log.FieldName(i), v);
            }
            records.append(r);
        }
        return records;
    }

    // The open drawer record (the last), and how many records there are.
    static Record drawer(quint32 *count = nullptr)
    {
        EXITOT totals(tablePath(StoreTable::DrawerTotals), true, true);
        totals.GoBottom();
        if (count)
            *count = totals.RecCount();
        Record r;
        for (int i = 1; i <= totals.FCount(); ++i)
            r.insert(totals.FieldName(i), totals.FieldGet(i));
        return r;
    }

    // An inventory record's fields by stock code.
    static Record item(const QString &code)
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
        inventory.SetOrder(INVENTORYSERVER::ByCode);
        Record r;
        if (!inventory.Seek(code.leftJustified(16)))
            return r;
        for (int i = 1; i <= inventory.FCount(); ++i)
            r.insert(inventory.FieldName(i), inventory.FieldGet(i));
        return r;
    }

    // Changes fields of an inventory record before the register opens.
    static void setItem(const QString &code, const QMap<QString, QVariant> &fields)
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, true, false);
        inventory.SetOrder(INVENTORYSERVER::ByCode);
        ASSERT_TRUE(inventory.Seek(code.leftJustified(16)));
        ASSERT_TRUE(inventory.RLock());
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            inventory.FieldPut(it.key(), it.value());
        inventory.Commit();
        inventory.Unlock();
    }

    // A row of the sale built from its fields.
    static QString row(const char *code, const char *description, double qty, double price,
                       const char *lineCode, double total)
    {
        SaleRowFields f;
        f.stockCode = QString::fromLatin1(code);
        f.description = QString::fromLatin1(description);
        f.quantity = qty;
        f.unitPrice = price;
        f.code = QString::fromLatin1(lineCode);
        f.total = total;
        return saleRowText(f);
    }

    // Appends a client and puts it on the sale: the client box shows its
    // name and address, the register's clients table stands on it.
    static void putClient(POS &pos, const QMap<QString, QVariant> &fields)
    {
        {
            DBSERVER clients(tablePath(StoreTable::Clients), true, false);
            ASSERT_TRUE(clients.Append());
            for (auto it = fields.cbegin(); it != fields.cend(); ++it)
                clients.FieldPut(it.key(), it.value());
            clients.Commit();
            clients.Unlock();
        }
        DBSERVER &own = *pos.OCLIENT;
        own.GoBottom();
        own.GoTop();
        own.GoBottom();
        ASSERT_FALSE(own.EOF_());
        pos.MLECLIENT(fields.value("FNAME").toString() + " " + fields.value("LNAME").toString() +
                      "\r\n" + fields.value("CITY").toString() + " " +
                      fields.value("STATE").toString());
    }

    ManualClock clock_{QDateTime(QDate(2017, 5, 10), QTime(14, 35))};
    ScopedService<Clock> useClock_{clock_};
};
