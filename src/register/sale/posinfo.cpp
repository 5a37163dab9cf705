// Small commands of the register window: the inventory status box, the
// fast-scanning switch, showing and hiding the register's toolbar, and the
// help and user-guide commands.
#include "register/sale/pos.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <cmath>

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "controls/screenarea.h"
#include "controls/windowhelpers.h"
#include "platform/systemmemory.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"

namespace
{

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The sort of the inventory's current order as the status box names it.
QString sortLabel(const QString &key)
{
    // The first match wins and the tests are case-sensitive: a key holding both DEPT and PROD is
    // named Item Name, and a key with none of the three names is shown as it stands.
    if (key.contains(QLatin1String("PROD")))
        return QStringLiteral("Item Name");
    if (key.contains(QLatin1String("DEPT")))
        return QStringLiteral("Department");
    if (key.contains(QLatin1String("PLU")))
        return QStringLiteral("Stock Code");
    return key;
}

} // namespace

void POS::POSGETINFO()
{
    BusyPointer busy;
    INVENTORYSERVER &inventory = *OINVENTORY;
    const QString key = inventory.OrderKey();
    // Counted in the current order, so records marked deleted are not seen;
    // the inventory is left on its first record, its order unchanged.
    qint64 items = 0;
    // The whole table is walked and every record in the order is visited, so the time taken grows
    // with the inventory; the busy pointer covers this.
    for (inventory.GoTop(); !inventory.EOF_(); inventory.Skip())
        ++items;
    inventory.GoTop();

    const xbase::Table &table = inventory.workarea().table();
    // The size is worked out from the table's layout, not asked of the disk. Records of 200 bytes,
    // 1000 of them, under a header of 1025 bytes give 200000 + 1025 + 1 = 201026. The record
    // length is widened first so that a large table does not overflow an int.
    const qint64 fileSize =
        qint64(table.recordLength()) * inventory.RecCount() + table.headerLength() + 1;
    const xbase::Ymd updated = table.lastUpdate();
    const QDate updatedDate(updated.year, updated.month, updated.day);
    const int order = inventory.workarea().order();
    // Without a controlling order there is no index to ask about, and the line in the box stays
    // empty.
    const QString indexFile =
        order > 0 ? QString::fromStdString(inventory.workarea().orderInfo(order).indexPath)
                  : QString();
    const QString line(70, QLatin1Char('-'));
    const QString crLf = QStringLiteral("\r\n");
    // The date keeps only its first five characters. Memory is given in millions of bytes,
    // rounded: 8589934592 bytes show as 8590 MB.
    const QString text =
        QStringLiteral("Current Inventory : ") + inventory.FileSpec() + crLf +
        QStringLiteral("File Size : ") + QString::number(fileSize) + crLf +
        QStringLiteral("Last Updated : ") + dateToText(updatedDate).left(5) + crLf +
        QStringLiteral("Total Items : ") + QString::number(items) + crLf + line + crLf +
        QStringLiteral("Current Sort : ") + sortLabel(key) + crLf +
        QStringLiteral("Active Index File : ") + indexFile + crLf +
        QStringLiteral("Shared Access : ") + yesNo(inventory.Shared()) + crLf +
        QStringLiteral("File Locked : ") + yesNo(inventory.FileLocked()) + crLf +
        QStringLiteral("Records Locked : ") + QString::number(table.recordLockCount()) + crLf +
        QStringLiteral("System Memory : ") +
        QString::number(std::llround(double(platform::systemMemoryBytes()) / 1000000)) +
        QStringLiteral(" MB") + crLf + line + crLf;
    // Ended by hand, because the object itself lives until the function returns and the message
    // box would otherwise wait under it.
    busy.done();
    MSG(text, QStringLiteral("INVENTORY / SYSTEM STATUS"));
    ODCPLUNUM->setFocus();
}

void POS::POSSCANMODE()
{
    // The button names the state of the detail, which is the reverse of the switch: fast scanning
    // on shows "Detail Off". The change is not written to the settings file here.
    SkipItemDetail = !SkipItemDetail;
    OCCPOSGETPLUDETAILBUTTON->setText(SkipItemDetail ? QStringLiteral("Detail Off")
                                                     : QStringLiteral("Detail On"));
    STATBAR(QStringLiteral("Fast scanning mode ") +
            (SkipItemDetail ? QStringLiteral("ON") : QStringLiteral("OFF")));
}

void POS::POSTOOLBAR()
{
    // On a narrow screen the register shows either its toolbar or the main
    // window's status bar, never both.
    const bool narrow = service<ScreenArea>().clientWidth(this) < 700;
    QStatusBar *shellStatus = nullptr;
    if (QWidget *owner = parentWidget())
        if (auto *shell = qobject_cast<QMainWindow *>(owner->window()))
            shellStatus = shell->statusBar();
    // The new state comes from the flag, not from the widget, so the flag and the toolbar must be
    // changed together. POSTINIT clears the flag at each opening.
    const bool show = !RegisterToolbarFlag;
    RegisterToolbarFlag = show;
    toolBar_->setVisible(show);
    if (SettingsIni)
        SettingsIni->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Toolbar"),
                                 show ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    // At a width of 640, showing the toolbar hides the status bar and hiding it brings the bar
    // back; from 700 upwards the bar is left alone. CLOSE shows the bar again on a narrow screen.
    if (narrow && shellStatus)
        shellStatus->setVisible(!show);
    ODCPLUNUM->setFocus();
}

// Does nothing in the register itself; the SETMENU that CLOSE invokes by name belongs to the
// owner's top window.
void POS::SETMENU() {}

void POS::HB_POS()
{
    TVHELP(this, QStringLiteral("POS Basic Commands"));
    ODCPLUNUM->setFocus();
}

void POS::HB_POS2()
{
    TVHELP(this, QStringLiteral("POS Menus"));
    ODCPLUNUM->setFocus();
}

void POS::POSGETHELP()
{
    TVHELP(this, QStringLiteral("POS Help"));
}

void POS::ONLINEMANUAL()
{
    // Invoked by name, so the register need not know the main window's class. The direct
    // connection runs it before this returns; without an owner nothing happens.
    if (QWidget *owner = parentWidget())
        QMetaObject::invokeMethod(owner->window(), "ONLINEMANUAL", Qt::DirectConnection);
}
