// Each record class opened by its full path while its own folder is current
// (it then opens its table and index files by their bare names) and given
// its index again by the full path, as the register does: the index file is
// attached once, and a record is appended and found through it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <memory>

#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
#include "tables/drawertotals.h"
#include "tables/inventoryserver.h"
#include "tables/invoice.h"
#include "tables/poserver.h"
#include "tables/reindex.h"
#include "tables/saleslog.h"
#include "tables/staff.h"

namespace
{

struct ClassCase {
    const char *name;
    StoreTable table;
    std::function<std::unique_ptr<DBSERVER>(const QString &)> open;
};

// Shared and writable, as every station opens them.
template <class T> std::unique_ptr<DBSERVER> openAs(const QString &file)
{
    return std::make_unique<T>(file, true, false);
}

TEST(IndexAttachedOnce, EveryRecordClassOpenedInItsOwnFolder)
{
    TestStation station("tolvane_indexonce");
    const ClassCase cases[] = {
        {"INVOICE", StoreTable::Invoices, openAs<INVOICE>},
        {"CLIENTSERVER", StoreTable::Clients, openAs<CLIENTSERVER>},
        {"STAFF", StoreTable::Staff, openAs<STAFF>},
        {"EXITOT", StoreTable::DrawerTotals, openAs<EXITOT>},
        {"SLOG", StoreTable::SalesLog, openAs<SLOG>},
        {"POSERVER", StoreTable::Orders, openAs<POSERVER>},
        {"INVENTORYSERVER", StoreTable::Inventory, openAs<INVENTORYSERVER>},
    };
    const QString before = QDir::currentPath();
    for (const ClassCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = tablePath(c.table);
        const QString index = tableIndexPath(c.table);
        QDir::setCurrent(QFileInfo(file).path());
        std::unique_ptr<DBSERVER> t = c.open(file);
        ASSERT_TRUE(t->Used()) << t->Status().toStdString();
        if (!QFileInfo::exists(index))
            continue; // a table kept without an index file has nothing to attach
        const int orders = t->OrderCount();
        ASSERT_GT(orders, 0) << "its index is attached when it opens";
        EXPECT_TRUE(t->SetIndex(index)) << t->Status().toStdString();
        EXPECT_EQ(t->OrderCount(), orders) << "the same file is not attached twice";
        // The append locks the index file; a second copy of it held by the
        // same table would refuse it.
        const quint32 count = t->RecCount();
        EXPECT_TRUE(t->Append()) << t->Status().toStdString();
        EXPECT_TRUE(t->Commit()) << t->Status().toStdString();
        t->Unlock();
        EXPECT_EQ(t->RecCount(), count + 1);
        t->Close();
    }
    QDir::setCurrent(before);
}

} // namespace
