#pragma once
// The backup window "BACKUP AND RESTORE": one action (Backup, Restore,
// Rebuild) on a choice of file groups. It is built from the dialog resource
// "BACKUP" (resources/dialogs/BACKUP.dlg); its controls are named by their
// control names (BACKUPBUTTON, INVENTORYBUTTON, ALLBUTTON, OKBUTTON, ...) and
// each push button calls the method of its own name. It opens by its class
// name through controls::openWindow, which runs it modally with runModal
// (common/modal.h); it stays open after each run. The folder of a backup or
// restore set is asked for through the file chooser (common/filechooser.h).
#include <QDialog>

#include "tables/backup.h"

class QAbstractButton;
class QCheckBox;
class QRadioButton;

class BACKUP : public QDialog
{
    Q_OBJECT

  public:
    // `owner` is the main window.
    explicit BACKUP(QWidget *owner = nullptr);

    // Selects Backup, checks "All The Above" and centres the window on its owner.
    void POSTINIT();
    // After a click: "All The Above" stays checked and clears the five group
    // boxes; a group box clears "All The Above"; a radio button changes
    // nothing else.
    void BUTTONCLICK(QAbstractButton *button);

    // The groups as the boxes stand.
    BackupChoice choice() const;

  public slots:
    // Runs the selected action on the selected groups.
    void OKBUTTON();
    // Closes the window.
    void CANCELBUTTON();
    // Help on the selected action, and on the choice of files.
    void HB_ACTION();
    void HB_FILES();

  private:
    enum class Action { Backup, Restore, Rebuild };
    Action action() const;
    QWidget *owner() const { return parentWidget(); }
    // The resource's control of that name; a hidden stand-in when the
    // resource lacks it, so the window still works.
    template <class T> T *control(const char *name);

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
