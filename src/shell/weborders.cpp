// The main window's web-orders command: this month's order table (made
// when missing) in the web-order window, and on request another month's.
#include "shell/shellwindow.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/myopendialog.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "tables/catalogue.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

#include <QDate>
#include <QFileInfo>

#include <memory>

namespace
{

// The index file of a monthly order table: the table's path with ".cdx" in
// place of its extension (".CDX" beside a name in capitals), so that it is
// never the table itself, whatever the chosen table is called.
QString orderIndexOf(const QString &table)
{
    const QFileInfo file(table);
    const QString suffix = file.suffix();
    const QString base = suffix.isEmpty() ? table : table.left(table.size() - suffix.size() - 1);
    const bool capitals = !suffix.isEmpty() && suffix == suffix.toUpper();
    return base + (capitals ? QStringLiteral(".CDX") : QStringLiteral(".cdx"));
}

} // namespace

void STANDARDSHELLWINDOW::ECOMMERCE()
{
    if (!windowBuilt(QStringLiteral("E_COMMERCE")))
        return;
    const QDate today = service<Clock>().today();
    QString table = tablePath(StoreTable::WebOrders);
    QString index = orderIndexOf(table);
    DialogText.clear();
    for (;;) {
        STATBAR(QStringLiteral("Getting web shop orders ..."));
        std::unique_ptr<DBSERVER> orders;
        if (!QFileInfo::exists(platform::findFile(table)) && DialogText.isEmpty()) {
            MKDBF(QStringLiteral("ECOM"), table);
            orders = std::make_unique<DBSERVER>(table, false);
            if (!orders->Used())
                return;
            if (ADDREC(this, *orders, 10)) {
                orders->Commit();
                orders->Unlock();
            }
            ORDERSREINDEX(*orders, index);
            MSG(QStringLiteral("A new order file has been created for ") +
                    monthName(today.month()) + QLatin1Char(' ') + QString::number(today.year()),
                QStringLiteral("ORDERS BY MONTH"));
        } else {
            DialogText.clear();
            // The table is the window's alone: one station at a time works
            // with a month's orders.
            orders = std::make_unique<DBSERVER>(table, false);
            if (!orders->Used()) {
                MSG(QStringLiteral("The order file was busy. Please try again later. Extended "
                                   "message follows:\r\r") +
                        QStringLiteral("Server Status: ") + orders->Status(),
                    QStringLiteral("FILE BUSY"));
                return;
            }
            if (!QFileInfo::exists(platform::findFile(index)))
                ORDERSREINDEX(*orders, index);
        }
        controls::openWindow(QStringLiteral("E_COMMERCE"), this,
                             WebOrderWindowArgs{orders.release(), index});
        if (DialogText != QLatin1String("GETORDERS"))
            return;
        // The dialog takes the folder and the mask of the order tables apart;
        // the folder is written with the local folder separator.
        const QString folder = ProgramFolder + QStringLiteral("E_COMMERCE/");
        const QString chosen = openWithMyOpenDialog(this, folder, QStringLiteral("*_orders.dbf"),
                                                    QStringLiteral("SELECT AN ORDER FILE"), true);
        SETDRIVE();
        const QString name = chosen.toUpper();
        if (name.isEmpty() || !QFileInfo(name).fileName().contains(QLatin1String("_ORDERS"))) {
            MSG(QStringLiteral("No valid order file chosen."), QStringLiteral("SORRY"));
            return;
        }
        // Opened as chosen, not in capitals: this platform's file names keep
        // their case.
        table = chosen;
        index = orderIndexOf(table);
    }
}
