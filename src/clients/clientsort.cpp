#include "clients/clientsort.h"

#include "common/busypointer.h"
#include "controls/dialogbuilder.h"

#include <QComboBox>

const ClientSortChoice ClientSortChoices[7] = {
    {"Last Name", 1},   {"Company", 2},      {"Customer No.", 3},
    {"Zip Code", 4},    {"State & City", 5}, {"Last Purchase Date", 6},
    {"Client Type", 9},
};

CLIENTSORTDIALOG::CLIENTSORTDIALOG(QWidget *owner, DBSERVER *clients)
    : QDialog(owner), OSERVER(clients)
{
    setObjectName(QStringLiteral("CLIENTSORTDIALOG"));
    for (const ClientSortChoice &c : ClientSortChoices)
        ACLIENTSORTFIELDS << QString::fromLatin1(c.caption);
    controls::buildDialog(QStringLiteral("CLIENTSORTDIALOG"), this, this);
    list_ = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX");
    list_->addItems(ACLIENTSORTFIELDS);
    // Orders beyond the first six have no caption of their own here.
    int order = OSERVER ? OSERVER->OrderNumber() : 1;
    if (order < 1 || order > 6)
        order = 1;
    list_->setCurrentIndex(order - 1);
}

void CLIENTSORTDIALOG::SORTBUTTON()
{
    if (OSERVER) {
        BusyPointer busy;
        DBSERVER &t = *OSERVER;
        const QString caption = list_->currentText();
        for (const ClientSortChoice &c : ClientSortChoices)
            if (caption == QLatin1String(c.caption))
                t.SetOrder(c.order);
        t.GoTop();
        // Clients without a company sort first by company: the list starts
        // at the first one that has one.
        if (caption == QLatin1String("Company")) {
            t.SuspendNotification();
            while (!t.EOF_() &&
                   t.FieldGet(QStringLiteral("COMPANY")).toString().trimmed().isEmpty())
                t.Skip(1);
            t.ResetNotification();
            // The pages did not follow the skip: they show where it stopped.
            t.Skip(0);
        }
    }
    accept();
}

void CLIENTSORTDIALOG::CANCELBUTTON()
{
    reject();
}
