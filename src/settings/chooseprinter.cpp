#include "settings/chooseprinter.h"

#include <QComboBox>

#include "common/globals.h"
#include "controls/dialogbuilder.h"
#include "settings/printerlists.h"

CHOOSEPRINTER::CHOOSEPRINTER(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CHOOSEPRINTER"));
    controls::buildDialog(QStringLiteral("CHOOSEPRINTER"), this, this);
    setWindowTitle(QStringLiteral("SELECT A PRINTER"));
    list_ = controls::namedControl<QComboBox>(this, "PRINT_PORT");
    list_->addItems(SELECTPORT());
    if (!DialogText.isEmpty())
        showStoredEntry(list_, DialogText);
}

QStringList CHOOSEPRINTER::SELECTPORT()
{
    return printerEntries(false);
}

void CHOOSEPRINTER::OKBUTTON()
{
    const QString chosen = chosenEntry(list_);
    if (!chosen.isEmpty())
        DialogText = chosen;
    accept();
}

void CHOOSEPRINTER::CANCELBUTTON()
{
    DialogText.clear();
    reject();
}
