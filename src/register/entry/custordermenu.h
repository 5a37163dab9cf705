#pragma once
// The customer-order dialog's menu "BODIALOGMENU" and its key table
// "BODIALOGMENU_ACCELERATOR". The menu holds, after a separator, four
// commands (no drop-down menus), each running the dialog's method of the
// same name as its button:
//
//   1680 "&Help\tAlt+F1"  HB_BACKORDERS   (Alt+F1)
//   1681 "&Ignore\tF2"    BOIGNOREBUTTON  (F2)
//   1682 "&OK"            BOOKBUTTON      (no key)
//   1683 "&Cancel\tF12"   BOCANCELITEM    (F12)
//
// The bar stands across the top of the dialog, above its controls, and its
// keys work while the dialog is the active window. The text after the tab
// names the key. Alt and a letter run the bar's command of that letter,
// which is what the button of that letter runs.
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

// The menu bar of the dialog.
class BODIALOGMENU : public QMenuBar
{
    Q_OBJECT
  public:
    // The menu bar of `dialog`, whose methods its commands run: placed at
    // the top of the dialog, which grows by its height, its controls moved
    // down below it.
    explicit BODIALOGMENU(QDialog *dialog);

    // The command of that id (null for none).
    QAction *command(int id) const;
};
