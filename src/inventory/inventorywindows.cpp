/*
 * Fills the window registry with factories keyed by name, so a window is built only when some code
 * opens it by that name. A factory gets the owner and, for windows that work on a table, an
 * argument struct from the opener, and returns the new window, or nullptr when it cannot be
 * opened. The register functions called in between add the names of the neighbouring sources in
 * the same way.
 */
#include "inventory/inventorywindows.h"

#include "controls/contextmenus.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "inventory/invcount.h"
#include "inventory/inventorybrowser.h"
#include "inventory/inventoryfind.h"
#include "inventory/invlists.h"
#include "inventory/invpagematrix.h"
#include "inventory/invstock.h"
#include "inventory/invtools.h"
#include "inventory/invtransfer.h"
#include "inventory/invwin.h"
#include "inventory/invwinreorder.h"
#include "inventory/itemdialogs.h"
#include "inventory/locationcode.h"
#include "inventory/newitem.h"
#include "inventory/photoviewer.h"
#include "inventory/stocklevels.h"
#include "inventory/supplierfind.h"
#include "reports/getmonth.h"
#include "reports/invrepoptions.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace
{

// The inventory window's menu as a control's right-click menu: its commands
// are carried out as from the window's own menu.
void fillInventoryMenu(QMenu *menu, QWidget *control, QObject *)
{
    // The climb starts at the control itself and ends at the nearest QMainWindow. The menu shares
    // that window's actions and does not own them, so an action disabled there is disabled here
    // too. With no main window above the control the menu stays empty.
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (auto *window = qobject_cast<QMainWindow *>(w)) {
            menu->addActions(window->menuBar()->actions());
            return;
        }
    }
}

// The dialog centred over its owner before it runs.
template <class Dialog> QWidget *centred(Dialog *dialog)
{
    WINCENTER(dialog);
    return dialog;
}

} // namespace

void registerInventoryWindows()
{
    controls::registerContextMenu(QStringLiteral("INVENTORYMENU"), fillInventoryMenu);
    registerItemDialogs();
    registerNewItemEntry();
    registerInventoryTools();
    registerStockEntryDialogs();
    registerStockCountWindow();
    registerTransferWindow();
    registerNameListDialogs();
    controls::registerWindow(QStringLiteral("_LOCATIONCODE"), [](QWidget *owner) -> QWidget * {
        return centred(new LOCATIONCODEDIALOG(owner));
    });
    controls::registerWindow(QStringLiteral("STOCKLEVELS"), openStockLevels);
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("LEVELSSORTDIALOG"), [](QWidget *owner, const TableWindowArgs &args) {
            // The table pointer crosses as a void pointer inside a QVariant, so whoever unpacks it
            // must cast back to exactly the type it had here.
            return centred(
                new LEVELSSORTDIALOG(owner, QVariant::fromValue(static_cast<void *>(args.table))));
        });
    controls::registerWindow(QStringLiteral("LEVELSFINDDIALOG"), [](QWidget *owner) -> QWidget * {
        return centred(new LEVELSFINDDIALOG(owner));
    });
    registerInventoryBrowser();
    controls::registerWindow(QStringLiteral("GETMONTH"),
                             [](QWidget *owner) -> QWidget * { return new GETMONTH(owner); });
    controls::registerWindow(QStringLiteral("INVREPOPTIONS"),
                             [](QWidget *owner) -> QWidget * { return new INVREPOPTIONS(owner); });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("INVENTORYFIND"), [](QWidget *owner, const TableWindowArgs &args) {
            return centred(new INVENTORYFIND(owner, args.table));
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("SUPPLIERFINDDIALOG"), [](QWidget *owner, const TableWindowArgs &args) {
            return centred(new SUPPLIERFINDDIALOG(owner, args.table));
        });
    registerPhotoViewer();
    registerHeadingsDialog();
    controls::registerWindow(QStringLiteral("SETREORDERPOINTS"), [](QWidget *owner) -> QWidget * {
        // The cast also gives null for a null owner, so this window opens only over an INVWIN.
        auto *window = qobject_cast<INVWIN *>(owner);
        return window ? new SETREORDERPOINTS(window) : nullptr;
    });
    controls::registerWindowWith<InventoryWindowArgs>(
        QStringLiteral("INVWIN"), [](QWidget *owner, const InventoryWindowArgs &args) -> QWidget * {
            auto *window = new INVWIN(owner, args.file, args.table);
            // A constructor cannot return a failure, so the window is asked afterwards whether it
            // opened. One that did not is deleted here, before anyone else holds a pointer to it.
            if (window->opened())
                return window;
            delete window;
            return nullptr;
        });
}
