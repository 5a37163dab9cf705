// The register's "&QuickBooks" command: the client on the screen's invoices
// in the accounting package.
#include "register/sale/pos.h"

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/windows.h"
#include "register/sale/registerargs.h"

#include <QFileInfo>
#include <QLineEdit>

void POS::QBINVOICES()
{
    const QString client = trimBlanks(MLECLIENT()).toUpper();
    if (client.isEmpty() || client == QLatin1String("CASH SALE")) {
        MSG(QStringLiteral("Cannot look up invoices because no customer is on the screen."),
            QStringLiteral("OOPS"));
        ODCPLUNUM->setFocus();
        return;
    }
    DISPCLIENT();
    const QString path = SettingsIni ? SettingsIni->GETSTRING(QStringLiteral("POS"),
                                                              QStringLiteral("QuickBooks Path"))
                                     : QString();
    if (trimBlanks(path).isEmpty()) {
        MSG(QStringLiteral("Please go to the Setup screen and select your QuickBooks Company File "
                           "on the POS tab."),
            QStringLiteral("NO QB COMPANY FILE"));
        ODCPLUNUM->setFocus();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        MSG_STOP(QStringLiteral("The QuickBooks company file ") + path +
                     QStringLiteral(" does not exist. Please visit the POS setup screen and check "
                                    "the filename."),
                 QStringLiteral("QB COMPANY FILE MISSING"));
        ODCPLUNUM->setFocus();
        return;
    }
    controls::openWindow(QStringLiteral("CLIENTINVOICES"), this, ClientInvoicesArgs{OCLIENT});
}
