// An update file received from another location (Tools > Stock Updates >
// Read): its items replace the product fields of the items here, with their
// stock, and the items this location lacks are added whole.
#include <QString>
#include <cstdint>

#include "fuzz_station.h"
#include "fuzz_table.h"
#include "inventory/invexchange.h"
#include "tables/inventoryserver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzinput::Station &station = fuzzinput::Station::get();
    // Whatever its records hold, a table of the inventory's layout written
    // whole opens and is read.
    station.refuse(QStringLiteral("INVALID UPDATE FILE"));
    station.refuse(QStringLiteral("ACCESS ERROR"));
    static const fuzzinput::LayoutTable layout(QStringLiteral("INV"));
    const QString file = station.program(QStringLiteral("UPD0305.DBF"));
    layout.write(file, data, size);
    station.choose(file);
    {
        INVENTORYSERVER inventory;
        READUPDATES(nullptr, inventory, {}, false);
    }
    fuzzinput::Station::resetInventory();
    return 0;
}
