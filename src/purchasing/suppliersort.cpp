/*
 * Turns a caption picked from a list into a table order. One array, SupplierSortChoices, drives
 * both ways: the constructor fills the list from it and finds the table's present order in it, and
 * SORTBUTTON() looks the picked caption up again to get the order number. The number written to
 * the settings is the one the supplier window reads when it next opens.
 */
#include "purchasing/suppliersort.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"

#include <QComboBox>

// The captions are also the lookup keys, so they must differ from each other, and "Supplier Name"
// must match the literal tested in SORTBUTTON().
const SupplierSortChoice SupplierSortChoices[5] = {
    {"Supplier Name", 2}, {"Contact Name", 1},    {"Zip Code", 4},
    {"State & City", 5},  {"Last Order Date", 6},
};

SUPPLIERSORTDIALOG::SUPPLIERSORTDIALOG(QWidget *owner, DBSERVER *suppliers)
    : QDialog(owner), OSERVER(suppliers)
{
    setObjectName(QStringLiteral("SUPPLIERSORTDIALOG"));
    for (const SupplierSortChoice &c : SupplierSortChoices)
        ACLIENTSORTFIELDS << QString::fromLatin1(c.caption);
    controls::buildDialog(QStringLiteral("SUPPLIERSORTDIALOG"), this, this);
    keepTitleAndCloseBoxOnly(this);
    list_ = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX");
    list_->addItems(ACLIENTSORTFIELDS);
    // An order outside the array, such as 3, leaves chosen at 0.
    const int order = OSERVER ? OSERVER->OrderNumber() : 0;
    int chosen = 0;
    for (int i = 0; i < int(std::size(SupplierSortChoices)); ++i)
        if (SupplierSortChoices[i].order == order)
            chosen = i;
    list_->setCurrentIndex(chosen);
}

void SUPPLIERSORTDIALOG::SORTBUTTON()
{
    if (OSERVER) {
        BusyPointer busy;
        DBSERVER &t = *OSERVER;
        const QString caption = list_->currentText();
        for (const SupplierSortChoice &c : SupplierSortChoices)
            if (caption == QLatin1String(c.caption)) {
                t.SetOrder(c.order);
                if (SettingsIni)
                    SettingsIni->WRITESECTION(
                        QStringLiteral("SUPPLIERS"),
                        {{QStringLiteral("Sort Order"), QString::number(c.order)}});
            }
        t.GoTop();
        // Suppliers without a company name sort first by name: the list
        // starts at the first one that has one (the last supplier when none
        // has).
        if (caption == QLatin1String("Supplier Name")) {
            // The walk past blank companies can be long; with notices suspended the window's pages
            // do not follow every skipped record.
            t.SuspendNotification();
            while (!t.EOF_() &&
                   t.FieldGet(QStringLiteral("COMPANY")).toString().trimmed().isEmpty())
                t.Skip(1);
            if (t.EOF_())
                t.GoBottom();
            t.ResetNotification();
        }
    }
    accept();
}

void SUPPLIERSORTDIALOG::CANCELBUTTON()
{
    reject();
}
