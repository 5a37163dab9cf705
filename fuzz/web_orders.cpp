// A web-shop order file as the host sends it, imported by the web-order
// window into its monthly order table. The table starts afresh once it
// holds a few hundred orders, so that every input meets a small one.
#include <QFile>
#include <QString>
#include <cstdint>

#include "fuzz_station.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "webstore/weborderwin.h"

namespace
{

// Kept to the end of the run, like the application object it needs.
E_COMMERCE *window = nullptr;

E_COMMERCE &orderWindow()
{
    fuzzinput::Station &station = fuzzinput::Station::get();
    if (window && window->OORDERS->RecCount() < 300)
        return *window;
    delete window;
    const QString table = station.program(QStringLiteral("March_2026_orders.dbf"));
    const QString index = station.program(QStringLiteral("March_2026_orders.cdx"));
    QFile::remove(table);
    QFile::remove(index);
    MKDBF(QStringLiteral("ECOM"), table);
    {
        DBSERVER t(table, false);
        t.Append();
        t.FieldPut(QStringLiteral("ORD_NO"), QStringLiteral("A100"));
        t.Commit();
        ORDERSREINDEX(t, index);
    }
    window = new E_COMMERCE(nullptr, new DBSERVER(table, false), index);
    return *window;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The window's own table is never locked elsewhere and always takes an
    // order.
    fuzzinput::Station::get().refuse(QStringLiteral("ERROR ADDING RECORD"));
    fuzzinput::Station::get().refuse(QStringLiteral("SHARED FILE"));
    E_COMMERCE &w = orderWindow();
    w.PARSESALES(QString::fromStdString(fuzzinput::writeFile("orders.xml", data, size)));
    return 0;
}
