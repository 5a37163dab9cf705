#include "settings/setuppages.h"

#include "settings/setuppage.h"
#include "settings/storetab.h"

SETUPPAGE *makeSetupPage(QWidget *owner, const QString &className)
{
    if (className == QLatin1String("STORETAB"))
        return new STORETAB(owner);
    return new SETUPPAGE(owner, className);
}
