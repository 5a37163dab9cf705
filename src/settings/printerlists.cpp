/*
 * Turns the printer text into list entries and keeps a stored name selectable even when this
 * computer no longer offers it.
 */
#include "settings/printerlists.h"

#include <QComboBox>

#include "common/files.h"
#include "common/text.h"

QStringList printerEntries(bool noneWhenEmpty)
{
    QString all = GETALLPRINTERS();
    if (all.trimmed().isEmpty())
        all = noneWhenEmpty ? QStringLiteral("None|") : QString();
    return FT_PARSE(all, QStringLiteral("|"));
}

void showStoredEntry(QComboBox *list, const QString &stored)
{
    int index = list->findText(stored);
    if (index < 0 && !stored.trimmed().isEmpty()) {
        list->addItem(stored);
        index = list->count() - 1;
    }
    // A blank name leaves -1, no selection, unless the list has an entry equal to it.
    list->setCurrentIndex(index);
}

QString chosenEntry(const QComboBox *list)
{
    return list->currentIndex() < 0 ? QString() : list->currentText();
}
