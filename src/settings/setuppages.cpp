/*
 * Matches the class name exactly, case included, and returns a new page with the given owner as
 * parent; the caller must still attach the record with Use().
 */
#include "settings/setuppages.h"

#include "settings/addontab.h"
#include "settings/defaultstab.h"
#include "settings/hardwaretab.h"
#include "settings/optionspage.h"
#include "settings/setuppage.h"
#include "settings/storetab.h"
#include "settings/userstab.h"

SETUPPAGE *makeSetupPage(QWidget *owner, const QString &className)
{
    if (className == QLatin1String("STORETAB"))
        return new STORETAB(owner);
    if (className == QLatin1String("DEFAULTSTAB"))
        return new DEFAULTSTAB(owner);
    if (className == QLatin1String("HARDWARETAB"))
        return new HARDWARETAB(owner);
    if (className == QLatin1String("ADDONTAB"))
        return new ADDONTAB(owner);
    if (className == QLatin1String("USERSTAB"))
        return new USERSTAB(owner);
    if (className == QLatin1String("SPECIALOPTIONSTAB"))
        return new SPECIALOPTIONSTAB(owner);
    // An unlisted name is also used as the dialog resource; such a page binds no fields.
    return new SETUPPAGE(owner, className);
}
