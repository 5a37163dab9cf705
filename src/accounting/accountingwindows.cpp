/*
 * Ties four window names to the code that opens them, so callers need only the name and, for three
 * of them, a typed argument struct. Each lambda runs at opening time, not at registration.
 */
#include "accounting/accountingwindows.h"

#include "accounting/customerlistwindow.h"
#include "accounting/qbpobill.h"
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
    controls::registerWindowWith<PurchaseOrderBillArgs>(
        QStringLiteral("BILLPAYMENT"),
        [](QWidget *owner, const PurchaseOrderBillArgs &args) -> QWidget * {
            // BILLPAYMENT is a plain function here, not a widget made with new, so there is
            // nothing to hand back and the opener gets nullptr.
            BILLPAYMENT(owner, args);
            return nullptr;
        });
    controls::registerWindowWith<SupplierBillArgs>(
        QStringLiteral("QB_PO_BILL"),
        [](QWidget *owner, const SupplierBillArgs &args) -> QWidget * {
            return new QB_PO_BILL(owner, args);
        });
}
