// The backup window: the choice of action and file groups, and the run that
// checks the user's rights, asks for the set folder and calls the action.
#include "tables/backupwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "platform/paths.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{

BackupFolderChooser gChooser;

QString chooseFolder(QWidget *owner, const QString &title, const QString &start)
{
    if (gChooser)
        return gChooser(owner, title, start);
    return QFileDialog::getExistingDirectory(owner, title, start);
}

template <typename Button>
Button *makeButton(QWidget *parent, const char *name, const QString &caption, const QFont &font,
                   const QString &tip = {}, const QString &description = {})
{
    auto *button = new Button(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(font);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    if (!description.isEmpty())
        button->setStatusTip(description);
    return button;
}

} // namespace

void setBackupFolderChooser(BackupFolderChooser chooser)
{
    gChooser = std::move(chooser);
}

BACKUP::BACKUP(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Backup"));
    const QFont sans(QStringLiteral("MS Sans Serif"), 8);
    const QFont arial(QStringLiteral("Arial"), 8);

    auto *actionGroup = new QGroupBox(QStringLiteral(" Action "), this);
    actionGroup->setObjectName(QStringLiteral("THERADIOBUTTONGROUP2"));
    actionGroup->setFont(sans);
    backupButton_ = makeButton<QRadioButton>(actionGroup, "BACKUPBUTTON", QStringLiteral("Backup"),
                                             sans, QStringLiteral("Create a backup file set"));
    restoreButton_ =
        makeButton<QRadioButton>(actionGroup, "RESTOREBUTTON", QStringLiteral("Restore"), sans,
                                 QStringLiteral("Restore data from a backup"));
    rebuildButton_ =
        makeButton<QRadioButton>(actionGroup, "REBUILDBUTTON", QStringLiteral("Rebuild "), sans,
                                 QStringLiteral("Recover damaged index or data files"),
                                 QStringLiteral("Rebuild the selected files"));
    auto *radios = new QButtonGroup(actionGroup);
    auto *actionLayout = new QVBoxLayout(actionGroup);
    for (QRadioButton *radio : {backupButton_, restoreButton_, rebuildButton_}) {
        radios->addButton(radio);
        actionLayout->addWidget(radio);
    }

    auto *filesGroup = new QGroupBox(QStringLiteral(" Files "), this);
    filesGroup->setObjectName(QStringLiteral("THEGROUPBOX1"));
    filesGroup->setFont(arial);
    inventoryButton_ = makeButton<QCheckBox>(
        filesGroup, "INVENTORYBUTTON", QStringLiteral("Sales And Inventory Files"), sans, {},
        QStringLiteral("Back up all sales and inventory data"));
    clientButton_ = makeButton<QCheckBox>(
        filesGroup, "CLIENTBUTTON", QStringLiteral("Client And Supplier Files"), sans, {},
        QStringLiteral("Back up client database and supplier list"));
    invoiceButton_ =
        makeButton<QCheckBox>(filesGroup, "INVOICEBUTTON", QStringLiteral("Invoice Files"), sans,
                              {}, QStringLiteral("Back up the invoices"));
    salesLogButton_ = makeButton<QCheckBox>(
        filesGroup, "SALESLOGBUTTON", QStringLiteral("Sales / Order Logs"), sans, {},
        QStringLiteral("Back up the POS sales and back order logs"));
    configButton_ = makeButton<QCheckBox>(
        filesGroup, "CONFIGBUTTON", QStringLiteral("Setup / Staff Files"), sans, {},
        QStringLiteral("Back up the store setup, staff, users and station settings"));
    allButton_ =
        makeButton<QCheckBox>(filesGroup, "ALLBUTTON", QStringLiteral("All The Above"), sans);
    auto *filesLayout = new QVBoxLayout(filesGroup);
    for (QCheckBox *box : {inventoryButton_, clientButton_, invoiceButton_, salesLogButton_,
                           configButton_, allButton_})
        filesLayout->addWidget(box);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OKBUTTON"));
    ok->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CANCELBUTTON"));
    close->setAutoDefault(false);
    auto *helpAction = new QPushButton(QStringLiteral("?"), this);
    helpAction->setObjectName(QStringLiteral("HB_ACTION"));
    helpAction->setAutoDefault(false);
    auto *helpFiles = new QPushButton(QStringLiteral("?"), this);
    helpFiles->setObjectName(QStringLiteral("HB_FILES"));
    helpFiles->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(actionGroup, 0, 0);
    layout->addWidget(helpAction, 0, 1, Qt::AlignTop);
    layout->addWidget(filesGroup, 1, 0);
    layout->addWidget(helpFiles, 1, 1, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons, 2, 0, 1, 2);

    connect(ok, &QPushButton::clicked, this, [this] { OKBUTTON(); });
    connect(close, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
    connect(helpAction, &QPushButton::clicked, this, [this] { HB_ACTION(); });
    connect(helpFiles, &QPushButton::clicked, this, [this] { HB_FILES(); });
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             backupButton_, restoreButton_, rebuildButton_, inventoryButton_, clientButton_,
             invoiceButton_, salesLogButton_, configButton_, allButton_})
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });

    setWindowTitle(QStringLiteral("BACKUP AND RESTORE"));
    POSTINIT();
}

void BACKUP::POSTINIT()
{
    backupButton_->setChecked(true);
    allButton_->setChecked(true);
    adjustSize();
    WINCENTER(this);
}

void BACKUP::BUTTONCLICK(QAbstractButton *button)
{
    QCheckBox *const groups[] = {inventoryButton_, clientButton_, invoiceButton_, salesLogButton_,
                                 configButton_};
    if (button == allButton_) {
        allButton_->setChecked(true);
        for (QCheckBox *box : groups)
            box->setChecked(false);
        return;
    }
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
    return Action::Backup;
}

BackupChoice BACKUP::choice() const
{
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
    CLOSEALLTABLES();
    DBSERVER::setExclusiveDefault(false);
    if (!MSG_OC(QStringLiteral("You must have exclusive use of the system to do this. Make sure "
                               "there are no other users or open windows."),
                QStringLiteral("WARNING")))
        return;
    LocationList.clear();
    if (chosen == Action::Restore && AccessLevel < 3) {
        SORRY();
        reject();
        return;
    }
    const QString start = DataFolder + QStringLiteral("Backup");
    if (platform::findFolder(start).isEmpty())
        QDir().mkpath(platform::localPath(start));

    QString setFolder;
    if (chosen != Action::Rebuild) {
        const QString folder = chooseFolder(owner(), title, platform::resolvePath(start));
        if (folder.isEmpty()) {
            MSG(QStringLiteral("No valid folder specified for backup or restore."),
                QStringLiteral("FILE ERROR"));
            reject();
            return;
        }
        setFolder = QDir::toNativeSeparators(QDir::cleanPath(folder) + QLatin1Char('/'));
        activateWindow();
    }

    SETDRIVE();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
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
    DBSERVER::setExclusiveDefault(false);
    QGuiApplication::restoreOverrideCursor();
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
