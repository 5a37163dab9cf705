/*
 * Ties the controls of a settings page to fields of the SETUP record by name and keeps two
 * taxation buttons in step with the stored VAT flag. The constructor binds the controls, POSTINIT
 * shows the stored flag, and a click writes it under a record lock and then reads it back.
 */
#include "settings/storetab.h"

#include <QRadioButton>

#include "common/globals.h"
#include "controls/dialogbuilder.h"
#include "controls/windows.h"
#include "tables/locks.h"

STORETAB::STORETAB(QWidget *owner) : SETUPPAGE(owner, QStringLiteral("STORETAB"))
{
    bindEdit(QStringLiteral("COMPANY"));
    bindEdit(QStringLiteral("ADDR1"));
    bindEdit(QStringLiteral("ADDR2"));
    bindEdit(QStringLiteral("CITY"));
    bindEdit(QStringLiteral("STATE"));
    bindEdit(QStringLiteral("ZIP"));
    bindEdit(QStringLiteral("COUNTRY"));
    bindEdit(QStringLiteral("PHONE"));
    bindEdit(QStringLiteral("FAX"));
    bindEdit(QStringLiteral("VATREG"));
    bindEdit(QStringLiteral("TAX1NAME"));
    bindEdit(QStringLiteral("TAX1"), 3);
    bindEdit(QStringLiteral("TAX2NAME"));
    bindEdit(QStringLiteral("TAX2"), 3);
    bindCheck(QStringLiteral("TAXCOMP"));
    helpButton("HB_STORETAB", QStringLiteral("Setup Business ID"));
    helpButton("HB_TAXTAB", QStringLiteral("Setup Taxes And Charges"));
    exclusive_ = controls::namedControl<QRadioButton>(this, "TAXEXCLUSIVEBUTTON");
    vat_ = controls::namedControl<QRadioButton>(this, "TAXVATBUTTON");
    // The page shows the type itself: a refused lock must leave both as stored.
    for (QRadioButton *button : {exclusive_, vat_}) {
        button->setAutoExclusive(false);
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
        moveWithKeys(button);
    }
}

void STORETAB::POSTINIT()
{
    showTaxationType(read(QStringLiteral("VAT")).toBool());
}

void STORETAB::showTaxationType(bool vat)
{
    // One of the two is checked and the other cleared. This works because auto-exclusion is off:
    // Qt would otherwise ignore unchecking the checked button.
    vat_->setChecked(vat);
    exclusive_->setChecked(!vat);
}

void STORETAB::BUTTONCLICK(QWidget *control)
{
    if (control != exclusive_ && control != vat_)
        return;
    const bool vat = control == vat_;
    DBSERVER *setup = Server();
    // The tests run left to right, so a lock is requested only for an open table that stands on a
    // record.
    if (setup && setup->Used() && !setup->EOF_() && RECLOCK(this, *setup, 10)) {
        setup->FieldPut(QStringLiteral("VAT"), vat);
        TaxIncludedPrices = vat;
        setup->Unlock();
    }
    // The click has already toggled the button, so after a refused lock this puts the stored
    // choice back.
    showTaxationType(read(QStringLiteral("VAT")).toBool());
}

void STORETAB::GETTAXLIST()
{
    if (controls::windowAvailable(QStringLiteral("TAXLIST"),
                                  QStringLiteral("Out Of State / Province Taxes")))
        controls::openWindow(QStringLiteral("TAXLIST"), this);
}
