/*
 * Hands the window registry one factory for each clients window, stored under the name callers
 * open it by. A factory builds its window for the given owner, taking the table or pick-list
 * settings from a typed argument struct where there is one, and the dialogs are centred before
 * they are returned.
 */
#include "clients/clientwindows.h"

#include "clients/clientflags.h"
#include "clients/clientpicklist.h"
#include "clients/clientprintouts.h"
#include "clients/clientsort.h"
#include "clients/clientwin.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"

void registerClientWindows()
{
    registerClientPrintouts();
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("CLIENTWIN"), [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            auto *window = new CLIENTWIN(owner, args.table);
            // The constructor cannot return a failure, so opened() is asked afterwards. A window
            // that did not open is deleted here, and the null result is what the registry
            // receives.
            if (window->opened())
                return window;
            delete window;
            return nullptr;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("CLIENTSORTDIALOG"),
        [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            auto *dialog = new CLIENTSORTDIALOG(owner, args.table);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindow(QStringLiteral("CLIENTFLAGS"), [](QWidget *owner) -> QWidget * {
        auto *dialog = new CLIENTFLAGS(owner);
        WINCENTER(dialog);
        return dialog;
    });
    controls::registerWindowWith<ClientPickListArgs>(
        QStringLiteral("CLIENTPICKLIST"),
        [](QWidget *owner, const ClientPickListArgs &args) -> QWidget * {
            auto *dialog =
                new CLIENTPICKLIST(owner, args.clients, args.fromClientWindow, args.startRecord);
            WINCENTER(dialog);
            return dialog;
        });
}
