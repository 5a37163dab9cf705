#pragma once
// The printer and port lists of the settings window: the print queues of
// this computer in the spooler's order, then the fixed device names
// ("USBPOS:", "USBPOLE:", "LPT1:" to "LPT3:", "COM1:" to "COM9:", "COM0:").
// A stored name that is no entry (a printer removed since, a name typed in
// small letters) is shown as an extra last entry, so opening and closing
// the window writes it back unchanged.
#include <QString>
#include <QStringList>

class QComboBox;

// The entries: GETALLPRINTERS split at "|" (it reports a computer without
// printers itself); "None" and an empty entry when it gives a blank text
// and `noneWhenEmpty`, else a single empty entry.
QStringList printerEntries(bool noneWhenEmpty = true);

// Shows the stored name in the list: its entry, or an extra last entry for
// a name that holds more than blanks; no entry for a blank name.
void showStoredEntry(QComboBox *list, const QString &stored);

// The list's text: the chosen entry, empty when none is chosen.
QString chosenEntry(const QComboBox *list);
