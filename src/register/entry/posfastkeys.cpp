// The register's FastKeys command: the FastKeys window over the register,
// its lines put at the end of the sale, and PAY going on to payment.
#include "register/sale/pos.h"

#include <QLineEdit>

#include "common/globals.h"
#include "common/text.h"
#include "controls/windows.h"
#include "register/entry/fastkeys.h"

void POS::FASTKEYBUTTON()
{
    SLECHANGE(QString());
    DialogText.clear();
    DialogNumber = 0;
    if (controls::windowAvailable(QStringLiteral("POS_FASTKEYS"), QStringLiteral("FastKeys")))
        controls::openWindow(QStringLiteral("POS_FASTKEYS"), this);
    if (!trimBlanks(DialogText).isEmpty()) {
        // The keys' lines stand after the sale's lines, in the order the keys
        // were pressed. They take no item entry: their stock code rides in
        // the row for the save.
        const QString rows = fastKeySaleRows(DialogText);
        const QString sale = LINEITEMS();
        if (!rows.isEmpty())
            LINEITEMS(sale.isEmpty() ? rows : sale + QStringLiteral("\r\n") + rows);
        SHOWSUBTOTAL();
    }
    DialogText.clear();
    if (DialogNumber == 1) {
        DialogNumber = 0;
        POSSALETOTAL();
    }
    ODCPLUNUM->setFocus();
}

void POS::reopenFastKeys()
{
    if (!LFASTKEYS)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isClosed())
                FASTKEYBUTTON();
        },
        Qt::QueuedConnection);
}
