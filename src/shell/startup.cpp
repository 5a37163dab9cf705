// The start of the run: program-wide values, folders, the station settings
// file, the active inventory, the table set and the single-instance check.
#include "shell/app.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include <sys/stat.h>

#include "common/clock.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/text.h"
#include "controls/windowhelpers.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "reports/rpreport.h"
#include "tables/auditlog.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/demoinventory.h"
#include "tables/mkdbf.h"
#include "tables/mkfiles.h"
#include "tables/passwords.h"
#include "tables/reindex.h"

namespace
{

// The number of order names the inventory can be sorted by ("Item Name" to
// "On Hand").
constexpr int InventorySortNameCount = 8;

const QString SettingsFileName = QStringLiteral("Tolvane40.ini");
const QString OlderSettingsFileName = QStringLiteral("Tolvane30.ini");

// Makes a folder when there is none of that name (in any case); a folder
// that cannot be made is passed over.
void makeFolder(const QString &path)
{
    if (!ISDIR2(path))
        QDir().mkdir(platform::resolvePath(path));
}

// The file's attributes back to normal: writable by its owner. Failures are
// passed over.
void setNormal(const QString &file)
{
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
}

// A file that is read-only and nothing else (mode 0444) becomes normal
// (0644). Any other mode, read-only or not, is left as it is.
void clearPlainReadOnly(const QString &file)
{
    struct stat info;
    const QByteArray name = QFile::encodeName(file);
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    if ((info.st_mode & 07777) == 0444)
        ::chmod(name.constData(), 0644);
}

// The three characters in front of the first "INV." of the path, blanks
// trimmed; none when "INV." is missing or has fewer than three characters in
// front of it.
std::optional<QString> locationCodeOf(const QString &path)
{
    const qsizetype at = path.indexOf(QStringLiteral("INV."));
    if (at < 3)
        return std::nullopt;
    return path.mid(at - 3, 3).trimmed();
}

// The sections written to a new settings file, in their order.
QList<std::pair<QString, IniPairs>> defaultSections(const QString &defaultInventory)
{
    auto pairs = [](std::initializer_list<std::pair<const char *, const char *>> list) {
        IniPairs result;
        for (const auto &[key, value] : list)
            result.append({QString::fromLatin1(key), QString::fromLatin1(value)});
        return result;
    };
    IniPairs startup = pairs({{"POS On Startup", "FALSE"}});
    startup.append({QStringLiteral("Last File"), defaultInventory});
    startup.append({QStringLiteral("POS Station"), QStringLiteral("001")});
    return {
        {QStringLiteral("STARTUP"), startup},
        {QStringLiteral("INVENTORY"), pairs({{"Sort Order", "1"}})},
        {QStringLiteral("CLIENTS"), pairs({{"Sort Order", "1"}})},
        {QStringLiteral("INVOICES"), pairs({{"Sort Order", "1"}})},
        {QStringLiteral("PO"), pairs({{"Last File", ""}})},
        {QStringLiteral("POS"), pairs({{"POSPrinterPort", "LPT1:"},
                                       {"POSPrinterINI", ""},
                                       {"CashDrawerPort", "LPT1:"},
                                       {"CashDrawerTrigger", "07"},
                                       {"CashDrawerPop", "FALSE"},
                                       {"Copies", "1"},
                                       {"Cutter", ""},
                                       {"RedPrint", ""},
                                       {"BlackPrint", ""},
                                       {"ExtraCopy", "FALSE"},
                                       {"UsePole", "FALSE"},
                                       {"PolePort", "COM1:"},
                                       {"PoleMsg", ""},
                                       {"Pole2Msg", ""},
                                       {"X-Report", "TRUE"},
                                       {"Printer Output", "1"},
                                       {"Autosave", "TRUE"},
                                       {"PE", "TRUE"},
                                       {"Fast Scan", "FALSE"},
                                       {"Use ICVerify", "FALSE"},
                                       {"ICVerify Path", ""},
                                       {"Default Tender", "Cash"},
                                       {"Merchant ID", "None"},
                                       {"Debit ID", "None"},
                                       {"Confirm Save", "FALSE"},
                                       {"Prices On Buttons", "TRUE"},
                                       {"PadPort", "COM1:"},
                                       {"PinPad", "NONE"},
                                       {"Print Client", "FALSE"}})},
    };
}

// The inventory sort order of the settings, as an unsigned 16-bit number
// kept within 1 to the number of order names.
int sortOrderOf(const QString &text)
{
    const double number = NUMERIC(text);
    // Outside the range of whole numbers the order cannot be meant.
    if (!(number > -1e15 && number < 1e15))
        return 1;
    const quint16 order = quint16(qint64(number));
    return order == 0 || order > InventorySortNameCount ? 1 : order;
}

// The demo inventory: its location folder, its table's name and the files
// (table, index, memo) that make it up.
QString demoLocation()
{
    return QStringLiteral("POS");
}

QString demoName()
{
    return tableFileName(StoreTable::Inventory, demoLocation(), StationCode);
}

QStringList demoFiles()
{
    const QString name = demoName();
    return {name, indexFileOf(name), memoFileOf(name)};
}

} // namespace

bool isDevelopmentFolder(const QString &path)
{
    const QStringList folders = QString(path)
                                    .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                    .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &folder : folders)
        if (folder.compare(QLatin1String(DevelopmentFolderMarker), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

APP::APP() = default;

APP::~APP()
{
    if (SettingsIni == settings_.get())
        SettingsIni = nullptr;
}

void setTableDefaults()
{
    DeletedRecordsHidden = true;
    DBSERVER::setExclusiveDefault(false);
    logJournalsSetAside();
}

bool installUserGuide(const QString &programFolder, const QString &shippedFolder)
{
    const QString from =
        (shippedFolder.isEmpty() ? QCoreApplication::applicationDirPath() : shippedFolder) +
        QLatin1Char('/') + QLatin1String(UserGuideFile);
    const QFileInfo shipped(from);
    if (!shipped.isFile())
        return true;
    QString to = platform::findFile(programFolder + QLatin1String(UserGuideFile));
    if (to.isEmpty())
        to = programFolder + QLatin1String(UserGuideFile);
    const QFileInfo present(to);
    if (present.isFile() && present.size() == shipped.size() &&
        present.lastModified() >= shipped.lastModified())
        return true;
    // The new guide is written beside the old one and then takes its name.
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    QFile::remove(to);
    return QFile::rename(part, to);
}

QString askInitialPasswordValue()
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("InitialPassword"));
    const QString title = QStringLiteral("ADMINISTRATOR PASSWORD");
    dialog.setWindowTitle(title);
    // Wide enough for the whole title beside the frame's buttons.
    dialog.setMinimumWidth(std::max(420, titleBarWidth(&dialog)));
    auto *text = new QLabel(QStringLiteral(
        "Choose the password of the first user, TRIAL USER (level 4). Passwords are not asked "
        "for until they are switched on in Tools / Setup."));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto *entry = new QLineEdit;
    entry->setObjectName(QStringLiteral("PASSWORD"));
    entry->setEchoMode(QLineEdit::Password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(entry);
    layout->addWidget(buttons);

    const bool accepted = runModal(&dialog) == QDialog::Accepted;
    QString typed = entry->text();
    entry->clear();
    const QString value = accepted ? passwordValue(typed, ProgramFolder) : QString();
    // The clear entry is not kept beyond this point.
    typed.fill(QChar(u' '));
    return value;
}

void APP::INITIALIZE()
{
    // The start, one named step after the other, in this order.
    struct Step {
        const char *name;
        void (APP::*run)();
    };
    static constexpr Step Steps[] = {
        {"built-in values", &APP::setBuiltInValues},
        {"program folder and demo inventory", &APP::findProgramFolder},
        {"program folders", &APP::makeProgramFolders},
        {"demo inventory into its own folder", &APP::moveDemoInventory},
        {"installed files writable", &APP::makeInstalledFilesWritable},
        {"shipped report forms", &APP::copyShippedReportForms},
        {"station settings file", &APP::openStationSettings},
        {"active inventory", &APP::chooseActiveInventory},
        {"location folders and code", &APP::setLocation},
        {"table set", &APP::makeTables},
        {"demo departments", &APP::listDemoDepartments},
        {"print file and inventory order", &APP::setPrintFileAndSortOrder},
    };
    for (const Step &step : Steps)
        (this->*step.run)();
}

void APP::setBuiltInValues()
{
    PinPadInitDue = true;
    PasswordsRequired = false;
    PosOnStartup = false;
    ProductCaption = QStringLiteral("Tolvane");
    ActiveInventoryFile.clear();
    AccessLevel = 4;
    DataFolder.clear();
    StationCode = QStringLiteral("001");
}

void APP::findProgramFolder()
{
    // Only the part below the program folder is spelled in capitals: the
    // program folder's own name is kept as the file system has it.
    ProgramFolder = platform::programFolder();
    ProgramDrive = ProgramFolder.left(1);
    demoInventory_ = ProgramFolder + demoLocation() + QLatin1Char('/') + demoName();
    ActiveInventoryFile = demoInventory_;
}

void APP::makeProgramFolders()
{
    settingsFolder_ = platform::settingsFolder();
    if (!ISDIR2(settingsFolder_))
        QDir().mkpath(settingsFolder_);
    // The program folder is not the folder the program is installed in here,
    // so on a first start it is not there yet: it is made first, or none of
    // the folders below it could be.
    if (!ISDIR2(ProgramFolder))
        QDir().mkpath(ProgramFolder);
    // The web store's folders E_COMMERCE\ORDER_XML and E_COMMERCE\PHOTOS
    // under the program folder, with this platform's folder separator.
    makeFolder(ProgramFolder + QStringLiteral("E_COMMERCE"));
    makeFolder(ProgramFolder + QStringLiteral("E_COMMERCE/ORDER_XML"));
    makeFolder(ProgramFolder + QStringLiteral("E_COMMERCE/PHOTOS"));
}

void APP::moveDemoInventory()
{
    // The demo inventory moves from the program folder into its own.
    if (platform::findFile(demoInventory_).isEmpty()) {
        makeFolder(ProgramFolder + demoLocation());
        const QString posFolder = platform::findFolder(ProgramFolder + demoLocation());
        for (const QString &name : demoFiles()) {
            const QString file = platform::findFile(ProgramFolder + name);
            if (file.isEmpty() || posFolder.isEmpty())
                continue;
            setNormal(file);
            // An existing file of that name in the folder is not replaced.
            const QString target = posFolder + QLatin1Char('/') + QFileInfo(file).fileName();
            if (platform::findFile(target).isEmpty())
                QFile::rename(file, target);
        }
    }

    // The demo inventory lives only in the "POS" folder.
    for (const QString &name : demoFiles()) {
        const QString file = platform::findFile(ProgramFolder + name);
        if (file.isEmpty())
            continue;
        setNormal(file);
        QFile::remove(file);
    }

    // No installer puts the demo inventory into the program folder here, so
    // an installation without one (a fresh machine) gets one with the sample
    // items, and the demo location can be rung up from the first start on.
    // An inventory that is there is never filled.
    if (platform::findFile(demoInventory_).isEmpty()) {
        QDir().mkpath(ProgramFolder + demoLocation());
        MKDBF(QStringLiteral("INV"), demoInventory_);
        DBSERVER inventory(demoInventory_, false);
        if (inventory.Used()) {
            demoMade_ = true;
            fillDemoInventory(inventory, demoInventory_, service<Clock>().today());
        }
        inventory.Close();
    }
}

void APP::makeInstalledFilesWritable()
{
    for (const QString &name :
         {tableListedName(StoreTable::Categories), tableListedName(StoreTable::Departments),
          QStringLiteral("Wasp_Barcode.lbl"), QStringLiteral("Zebra_Barcode.lbl"),
          QStringLiteral("Wasp_Address.lbl"), QStringLiteral("Zebra_Address.lbl"),
          tableListedName(StoreTable::Setup)}) {
        const QString file = platform::findFile(ProgramFolder + name);
        if (!file.isEmpty())
            clearPlainReadOnly(file);
    }
}

void APP::copyShippedReportForms()
{
    // The forms and templates ship inside the program, not in the program
    // folder, which here is not where the program is installed: start-up
    // puts them there. A store's own copy of a form or a label template is
    // never replaced. Files that could not be copied are told once, whatever
    // their number: the print-outs that need them fail until the folder
    // takes them.
    const bool forms = installReportForms(ProgramFolder);
    const bool labels = installLabelTemplates(ProgramFolder);
    if (!forms || !labels)
        MSG(QStringLiteral("Failed to copy the report forms into ") + ProgramFolder +
                QStringLiteral(". Printouts that use them will not work until they can be "
                               "copied there."),
            QStringLiteral("FILE ERROR"));
    // A guide that cannot be copied is told when the user asks for it.
    installUserGuide(ProgramFolder);
}

void APP::openStationSettings()
{
    SettingsFolder = settingsFolder_;
    const QString settingsFile = SettingsFolder + SettingsFileName;
    settings_ = std::make_unique<INIFILESPEC>(settingsFile);
    SettingsIni = settings_.get();

    // Take over the older file, or write the defaults on the first run. The
    // station values are read from a file taken over at once.
    bool readStation = !platform::findFile(settingsFile).isEmpty();
    if (!readStation) {
        const QString older = platform::findFile(SettingsFolder + OlderSettingsFileName);
        if (!older.isEmpty()) {
            readStation = QFile::copy(older, settingsFile);
        } else {
            for (const auto &[section, pairs] : defaultSections(demoInventory_))
                SettingsIni->WRITESECTION(section, pairs);
        }
    }
    if (readStation) {
        const QString station =
            SettingsIni->GETSTRING(QStringLiteral("STARTUP"), QStringLiteral("POS Station"));
        // A file without a station keeps the built-in one.
        if (!station.trimmed().isEmpty())
            StationCode = station;
        PosOnStartup =
            SettingsIni->GETSTRING(QStringLiteral("STARTUP"), QStringLiteral("POS On Startup")) ==
            QLatin1String("TRUE");
    }
}

void APP::chooseActiveInventory()
{
    const QString lastFile =
        SettingsIni->GETSTRING(QStringLiteral("STARTUP"), QStringLiteral("Last File"));
    EpsonPoleDisplay = SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("Pole Display"))
                           .contains(QLatin1String("Epson"));
    if (lastFile.trimmed().isEmpty() || isDevelopmentFolder(ProgramFolder)) {
        ActiveInventoryFile = demoInventory_;
        return;
    }
    const QString local = platform::localPath(lastFile);
    if (platform::findFile(local).isEmpty() &&
        local.compare(demoInventory_, Qt::CaseInsensitive) == 0) {
        // The demo inventory itself is not there yet: there is nothing else
        // to load instead, so there is nothing to report either.
        ActiveInventoryFile = demoInventory_;
    } else if (platform::findFile(local).isEmpty()) {
        const bool driveEtoZ = QStringLiteral("EFGHIJKLMNOPQRSTUVWXYZ").contains(lastFile.at(0));
        MSG(QStringLiteral("The default inventory ") + lastFile.toUpper() +
                (driveEtoZ ? QStringLiteral(" cannot be found. Is it on a disconnected network "
                                            "drive? The demo inventory file will be loaded "
                                            "instead.")
                           : QStringLiteral(" cannot be found. The demo inventory file will be "
                                            "loaded instead.")),
            QStringLiteral("DEFAULT INVENTORY MISSING"));
        ActiveInventoryFile = demoInventory_;
    } else if (!locationCodeOf(local)) {
        // A name that yields no location code cannot be an inventory.
        ActiveInventoryFile = demoInventory_;
    } else {
        ActiveInventoryFile = local;
    }
}

void APP::setLocation()
{
    DataFolder = ActiveInventoryFile.left(platform::lastSeparator(ActiveInventoryFile) + 1);
    platform::setSearchFolder(DataFolder);
    WorkFolder = SettingsFolder;
    LocationCode = locationCodeOf(ActiveInventoryFile).value_or(QString());
}

void APP::makeTables()
{
    // The location's tables; times are always shown on the 24-hour clock.
    MKFILESHOOKS hooks;
    hooks.initialPassword = askInitialPasswordValue;
    MKFILES(nullptr, hooks);
}

void APP::listDemoDepartments()
{
    // The department list is the store's: the demo adds only the names it
    // lacks, and only when the demo inventory was made by this start.
    if (!demoMade_)
        return;
    DBSERVER departments(tablePath(StoreTable::Departments), true);
    if (departments.Used())
        addDemoDepartments(departments);
    departments.Close();
}

void APP::setPrintFileAndSortOrder()
{
    PrintFile = WorkFolder + tableFileName(StoreTable::PrintWork);
    InventorySortOrder = sortOrderOf(
        SettingsIni->GETSTRING(QStringLiteral("INVENTORY"), QStringLiteral("Sort Order")));
}

bool APP::ALREADYEXISTS()
{
    return instance_.anotherCopyHolds();
}
