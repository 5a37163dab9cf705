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
