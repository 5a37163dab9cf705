// A stock-receive file (stock codes and quantities, comma separated) taken
// in through File > Receive Stock > From Data File of the inventory window:
// read into the work table and added to the items it names.
#include <QFile>
#include <QString>
#include <cstdint>

#include "common/globals.h"
#include "fuzz_station.h"
#include "inventory/invexchange.h"
#include "inventory/invreceive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzinput::Station &station = fuzzinput::Station::get();
    const QString file = QString::fromStdString(fuzzinput::writeFile("RECEIVE.CSV", data, size));
    station.choose(file);
    // Every input is new to the data folder.
    QFile::remove(DataFolder + QStringLiteral("ADJUST.RCV"));
    AUTORECEIVE(nullptr, {});
    fuzzinput::Station::resetInventory();
    return 0;
}
