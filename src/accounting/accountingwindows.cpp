#include "accounting/accountingwindows.h"

#include "accounting/customerlistwindow.h"
#include "accounting/viewxmldialog.h"
#include "controls/windowargs.h"
#include "controls/windows.h"

void registerAccountingWindows()
{
    controls::registerWindow(QStringLiteral("CUSTOMERLISTWINDOW"), [](QWidget *owner) -> QWidget * {
        return new CUSTOMERLISTWINDOW(owner);
    });
    controls::registerWindowWith<ViewXmlArgs>(
        QStringLiteral("VIEWXMLDIALOG"), [](QWidget *owner, const ViewXmlArgs &args) -> QWidget * {
            return new VIEWXMLDIALOG(owner, args.text);
        });
}
