// The register's "&QuickBooks" command: the client on the screen's invoices
// in the accounting package.
#include "register/sale/pos.h"

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/text.h"
#include "controls/windows.h"
#include "register/sale/registerargs.h"

#include <QLineEdit>

void POS::QBINVOICES()
{
    // Upper case lets "Cash Sale" match the test below, which also stops a blank client field.
    const QString client = trimBlanks(MLECLIENT()).toUpper();
    if (client.isEmpty() || client == QLatin1String("CASH SALE")) {
        MSG(QStringLiteral("Cannot look up invoices because no customer is on the screen."),
            QStringLiteral("OOPS"));
        ODCPLUNUM->setFocus();
        return;
    }
    DISPCLIENT();
    const QString path = qbCompanyFilePath();
    // When the company file isn't ready, the command ends here with the focus back in the
    // stock-code field and no window opened.
    if (!qbCompanyFileReady(path)) {
        ODCPLUNUM->setFocus();
        return;
    }
    // The window gets OCLIENT, not the capitalized name tested above.
    controls::openWindow(QStringLiteral("CLIENTINVOICES"), this, ClientInvoicesArgs{OCLIENT});
}
