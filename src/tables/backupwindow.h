#pragma once
// The backup window "BACKUP AND RESTORE": one action (Backup, Restore,
// Rebuild) on a choice of file groups. Its controls are named by their
// control names (BACKUPBUTTON, INVENTORYBUTTON, ALLBUTTON, OKBUTTON, ...);
// each push button calls the method of its own name. It opens by its class
// name through controls::openWindow, which runs it modally with runModal
// (common/modal.h); it stays open after each run.
#include <QDialog>
#include <QString>
#include <functional>

#include "tables/backup.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// Asks the user for a folder: returns the chosen folder, or empty text when
// the user cancelled. Tests put in their own; an empty function puts the
// platform's folder chooser back.
using BackupFolderChooser =
    std::function<QString(QWidget *owner, const QString &title, const QString &startFolder)>;
void setBackupFolderChooser(BackupFolderChooser chooser);

class BACKUP : public QDialog
{
  public:
    // `owner` is the main window.
    explicit BACKUP(QWidget *owner = nullptr);

    // Selects Backup, checks "All The Above" and centres the window on its owner.
    void POSTINIT();
    // After a click: "All The Above" stays checked and clears the five group
    // boxes; a group box clears "All The Above"; a radio button changes
    // nothing else.
    void BUTTONCLICK(QAbstractButton *button);
    // Runs the selected action on the selected groups.
    void OKBUTTON();
    // Closes the window.
    void CANCELBUTTON();
    // Help on the selected action, and on the choice of files.
    void HB_ACTION();
    void HB_FILES();

    // The groups as the boxes stand.
    BackupChoice choice() const;

  private:
    enum class Action { Backup, Restore, Rebuild };
    Action action() const;
    QWidget *owner() const { return parentWidget(); }

    QRadioButton *backupButton_;
    QRadioButton *restoreButton_;
    QRadioButton *rebuildButton_;
    QCheckBox *inventoryButton_;
    QCheckBox *clientButton_;
    QCheckBox *invoiceButton_;
    QCheckBox *salesLogButton_;
    QCheckBox *configButton_;
    QCheckBox *allButton_;
};
