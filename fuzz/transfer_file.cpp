// A stock transfer another location sent this one, as the FTP window leaves
// it in the receiving folder: its quantities added to the items here, the
// items this location lacks created from its lines.
#include <QDir>
#include <QString>
#include <cstdint>

#include "common/globals.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "fuzz_station.h"
#include "fuzz_table.h"
#include "inventory/invtransfer.h"
#include "support/scoped_window.h"
#include "tables/inventoryserver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzinput::Station &station = fuzzinput::Station::get();
    // Whatever its records hold, a table written whole opens and is indexed.
    station.refuse(QStringLiteral("INDEX FILE ERROR 12"));
    static const fuzzinput::LayoutTable layout(QStringLiteral("TRANSFER"));
    const QString folder = QDir(transferInFolder()).absolutePath();
    // The FTP window's download: the table and its memo are there when it
    // closes, beside what earlier receives left (the index they built).
    testsupport::ScopedWindow ftp = testsupport::ScopedWindow::with<FtpWindowArgs>(
        QStringLiteral("FTPWIN"), [&](QWidget *, const FtpWindowArgs &) -> QWidget * {
            layout.write(folder + QStringLiteral("/POSTRANS.DBF"), data, size);
            DialogNumber = 1;
            DialogText = folder;
            return nullptr;
        });
    {
        INVENTORYSERVER inventory;
        INTERNETTRANSFERIN(nullptr, inventory, {});
    }
    fuzzinput::Station::resetInventory();
    return 0;
}
