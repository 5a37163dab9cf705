#include "settings/setuppages.h"

#include "settings/defaultstab.h"
#include "settings/setuppage.h"
#include "settings/storetab.h"

SETUPPAGE *makeSetupPage(QWidget *owner, const QString &className)
{
    if (className == QLatin1String("STORETAB"))
        return new STORETAB(owner);
    if (className == QLatin1String("DEFAULTSTAB"))
        return new DEFAULTSTAB(owner);
    return new SETUPPAGE(owner, className);
}
