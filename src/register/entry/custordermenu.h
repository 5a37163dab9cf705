#pragma once
// The customer-order dialog's menu bar "BODIALOGMENU" and its key table
// "BODIALOGMENU_ACCELERATOR". The bar holds, after a separator, four
// commands directly on it (no drop-down menus), each running the dialog's
// method of the same name as its button:
//
//   1680 "&Help\tAlt+F1"  HB_BACKORDERS   (Alt+F1)
//   1681 "&Ignore\tF2"    BOIGNOREBUTTON  (F2)
//   1682 "&OK"            BOOKBUTTON      (no key)
//   1683 "&Cancel\tF12"   BOCANCELITEM    (F12)
//
// The keys work while the dialog is the active window. The text after the
// tab names the key; the "&" marks the Alt mnemonic.
#include <QKeyCombination>
#include <QList>
#include <QMenuBar>

class QAction;
class QDialog;

// The key table: which key gives which command.
struct BODIALOGMENU_ACCELERATOR {
    struct Entry {
        QKeyCombination key;
        int command;
    };
    static const QList<Entry> &entries();
};

class BODIALOGMENU : public QMenuBar
{
    Q_OBJECT
  public:
    // The bar of `dialog`, whose methods its commands run.
    explicit BODIALOGMENU(QDialog *dialog);

    // The command of that id (null for none).
    QAction *command(int id) const;
};

// Puts the menu bar at the top of a dialog laid out from its resource: the
// dialog grows by the bar's height and its controls move down under it. A
// button whose Alt mnemonic the bar also carries leaves it to the bar, so
// that the key runs the command once instead of being ambiguous.
void setDialogMenu(QDialog *dialog, QMenuBar *bar);
