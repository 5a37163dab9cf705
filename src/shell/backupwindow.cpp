// The backup window: the choice of action and file groups, and the run that
// checks the user's rights, asks for the set folder and calls the action.
#include "shell/backupwindow.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

#include "common/busypointer.h"
#include "common/filechooser.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "platform/paths.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

// Builds the window from its resource, keeps pointers to the radio buttons and check boxes, and
// lets their checked states be the only record of what the user picked. Clicks go through
// BUTTONCLICK, which keeps "All The Above" and the group boxes consistent. OKBUTTON reads the
// boxes afresh through action() and choice(), passes its checks in a fixed order, then hands the
// set folder and the groups to the table layer. The controls must be built before control() looks
// them up, and looked up before POSTINIT uses them.
template <class T> T *BACKUP::control(const char *name)
{
    return controls::namedControl<T>(this, name);
}

BACKUP::BACKUP(QWidget *owner) : QDialog(owner)
{
    controls::buildDialog(QStringLiteral("BACKUP"), this, this);
    setObjectName(QStringLiteral("Backup"));

    backupButton_ = control<QRadioButton>("BACKUPBUTTON");
    restoreButton_ = control<QRadioButton>("RESTOREBUTTON");
    rebuildButton_ = control<QRadioButton>("REBUILDBUTTON");
    inventoryButton_ = control<QCheckBox>("INVENTORYBUTTON");
    clientButton_ = control<QCheckBox>("CLIENTBUTTON");
    invoiceButton_ = control<QCheckBox>("INVOICEBUTTON");
    salesLogButton_ = control<QCheckBox>("SALESLOGBUTTON");
    configButton_ = control<QCheckBox>("CONFIGBUTTON");
    allButton_ = control<QCheckBox>("ALLBUTTON");

    // The help topics follow the chosen action, not the buttons' names.
    QPushButton *helpAction = control<QPushButton>("HB_ACTION");
    QPushButton *helpFiles = control<QPushButton>("HB_FILES");
    // The null receiver and slot remove every handler already attached to clicked, so this has to
    // come before the two connects below or it would undo them too.
    for (QPushButton *help : {helpAction, helpFiles})
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    connect(helpAction, &QAbstractButton::clicked, this, &BACKUP::HB_ACTION);
    connect(helpFiles, &QAbstractButton::clicked, this, &BACKUP::HB_FILES);
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             backupButton_, restoreButton_, rebuildButton_, inventoryButton_, clientButton_,
             invoiceButton_, salesLogButton_, configButton_, allButton_})
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });

    POSTINIT();
}

// setChecked does not emit clicked, so BUTTONCLICK does not run here and the five group boxes stay
// as the resource set them.
void BACKUP::POSTINIT()
{
    backupButton_->setChecked(true);
    allButton_->setChecked(true);
    WINCENTER(this);
}

void BACKUP::BUTTONCLICK(QAbstractButton *button)
{
    QCheckBox *const groups[] = {inventoryButton_, clientButton_, invoiceButton_, salesLogButton_,
                                 configButton_};
    if (button == allButton_) {
        // A check box has already toggled when clicked arrives, so a click on the checked box has
        // just cleared it; this puts the check back.
        allButton_->setChecked(true);
        for (QCheckBox *box : groups)
            box->setChecked(false);
        return;
    }
    // Clearing a group box also lands here: from "All The Above", one click on Inventory leaves
    // only Inventory checked, and a second click leaves nothing checked.
    for (QCheckBox *box : groups)
        if (button == box)
            allButton_->setChecked(false);
}

BACKUP::Action BACKUP::action() const
{
    if (restoreButton_->isChecked())
        return Action::Restore;
    if (rebuildButton_->isChecked())
        return Action::Rebuild;
    // Backup is also the answer when no radio button is checked.
    return Action::Backup;
}

BackupChoice BACKUP::choice() const
{
    // The all flag does not set the group flags: after a click on "All The Above" only c.all is
    // true.
    BackupChoice c;
    c.all = allButton_->isChecked();
    c.inventory = inventoryButton_->isChecked();
    c.clients = clientButton_->isChecked();
    c.invoices = invoiceButton_->isChecked();
    c.salesLogs = salesLogButton_->isChecked();
    c.setup = configButton_->isChecked();
    return c;
}

void BACKUP::OKBUTTON()
{
    const Action chosen = action();
    const QString title = chosen == Action::Backup
                              ? QStringLiteral("LOCATE A FOLDER FOR THE BACKUP...")
                              : QStringLiteral("LOCATE THE FOLDER CONTAINING THE BACKUP FILES...");
    if (ActiveInventoryFile.isEmpty()) {
        MSG(QStringLiteral("Please select an inventory location from the File menu."),
            QStringLiteral("NO LOCATION SELECTED"));
        reject();
        return;
    }
    // The tables are closed before the question is asked, so answering no leaves them closed and
    // this window open.
    CLOSEALLTABLES();
    DBSERVER::setExclusiveDefault(false);
    if (!MSG_OC(QStringLiteral("You must have exclusive use of the system to do this. Make sure "
                               "there are no other users or open windows."),
                QStringLiteral("WARNING")))
        return;
    LocationList.clear();
    // Only Restore needs level 3 or higher; Backup and Rebuild pass this point at any level.
    if (chosen == Action::Restore && AccessLevel < 3) {
        SORRY();
        reject();
        return;
    }
    const QString start = DataFolder + QStringLiteral("Backup");
    if (platform::findFolder(start).isEmpty())
        QDir().mkpath(platform::localPath(start));

    QString setFolder;
    // Rebuild asks for no folder, and setFolder stays empty.
    if (chosen != Action::Rebuild) {
        const QString folder = chooseFolder(owner(), title, platform::resolvePath(start));
        if (folder.isEmpty()) {
            MSG(QStringLiteral("No valid folder specified for backup or restore."),
                QStringLiteral("FILE ERROR"));
            reject();
            return;
        }
        // cleanPath drops a trailing separator before one is added, so /srv/set and /srv/set/ both
        // end as /srv/set/.
        setFolder = QDir::toNativeSeparators(QDir::cleanPath(folder) + QLatin1Char('/'));
        // The chooser belongs to the main window, not to this one, so this window is brought
        // forward again.
        activateWindow();
    }

    SETDRIVE();
    BusyPointer busy;
    switch (chosen) {
    case Action::Backup:
        backupToFolder(setFolder, choice(), owner());
        break;
    case Action::Restore:
        restoreFromFolder(setFolder, choice(), owner());
        break;
    case Action::Rebuild:
        rebuildChosenGroups(choice(), owner());
        break;
    }
    // Table opens after the run default to shared use again, whatever the action set meanwhile.
    DBSERVER::setExclusiveDefault(false);
}

void BACKUP::CANCELBUTTON()
{
    reject();
}

void BACKUP::HB_ACTION()
{
    switch (action()) {
    case Action::Backup:
        TVHELP(this, QStringLiteral("Backups"));
        break;
    case Action::Restore:
        TVHELP(this, QStringLiteral("Restore"));
        break;
    case Action::Rebuild:
        TVHELP(this, QStringLiteral("Rebuild Data Files"));
        break;
    }
}

void BACKUP::HB_FILES()
{
    TVHELP(this, QStringLiteral("File Selection"));
}
