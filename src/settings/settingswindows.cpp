/*
 * Enters a factory for each settings window in the registry; a window is made when its factory
 * runs, not here, with the owner passed on at that moment.
 */
#include "settings/settingswindows.h"

#include "controls/windowargs.h"
#include "controls/windows.h"
#include "settings/cardhostaddress.h"
#include "settings/chooseprinter.h"
#include "settings/setupwin.h"
#include "settings/taxlist.h"

void registerSettingsWindows()
{
    controls::registerWindow(QStringLiteral("SETUPWIN"),
                             [](QWidget *owner) -> QWidget * { return new SETUPWIN(owner); });
    // This dialog needs more than an owner, so it is registered with an argument type whose
    // `extra` goes to its constructor.
    controls::registerWindowWith<CardHostArgs>(
        QStringLiteral("CARDHOSTADDRESS"),
        [](QWidget *owner, const CardHostArgs &args) -> QWidget * {
            return new CARDHOSTADDRESS(owner, args.extra);
        });
    controls::registerWindow(QStringLiteral("CHOOSEPRINTER"),
                             [](QWidget *owner) -> QWidget * { return new CHOOSEPRINTER(owner); });
    controls::registerWindow(QStringLiteral("TAXLIST"),
                             [](QWidget *owner) -> QWidget * { return new TAXLIST(owner); });
}
