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
// The dialog shows no menu entries: the bar stays hidden, and its commands
// are reached through their keys alone, which work while the dialog is the
// active window. The buttons keep their own Alt mnemonics. The text after the
// tab names the key.
#include <QKeyCombination>
#include <QList>
#include <QWidget>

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

// The menu, which shows nothing: a hidden holder of the commands.
class BODIALOGMENU : public QWidget
{
    Q_OBJECT
  public:
    // The menu of `dialog`, whose methods its commands run.
    explicit BODIALOGMENU(QDialog *dialog);

    // The command of that id (null for none).
    QAction *command(int id) const;
};
