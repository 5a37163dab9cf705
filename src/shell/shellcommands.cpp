// The main window's commands that open the other windows, its help and
// support commands, and the close operation that ends the program.
#include "shell/app.h"
#include "shell/shellwindow.h"
#include "tables/setup.h"

#include "common/busypointer.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "controls/myopendialog.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "tables/backup.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/poserver.h"
#include "tables/rebuild.h"
#include "tables/staff.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace
{

const QString DefaultSupportPage = QStringLiteral("https://www.tolvane.example/support");
const QString DefaultSupportMail = QStringLiteral("support@tolvane.example");
const QString LiveSupportTool = QStringLiteral("TOLVANE_LIVE_SUPPORT.exe");
const QString DefaultLiveSupportDownload =
    QStringLiteral("https://www.tolvane.example/download/TOLVANE_LIVE_SUPPORT.exe");

bool fileExists(const QString &path)
{
    return !platform::findFile(path).isEmpty();
}

// The first sentence of each table's busy message.
const QString ClientBusy =
    QStringLiteral("The client file was busy. Please try again later. Extended message follows:");
const QString InvoiceBusy =
    QStringLiteral("The invoice file was busy. Please try again later. Extended message follows:");
const QString SupplierBusy =
    QStringLiteral("The supplier file was busy. Please try again later. Extended message follows:");
const QString StaffBusy =
    QStringLiteral("The staff file was busy. Please try again later. Extended message follows:");
const QString SetupBusy =
    QStringLiteral("The setup file was busy. Please try again later. Extended message follows:");

// The busy table's message: its first sentence, then the table's status.
QString busyText(const QString &first, const DBSERVER &table)
{
    return first + QStringLiteral("\r\rServer Status: ") + table.Status();
}

} // namespace

QString inventoryLocationCode(const QString &file)
{
    const qsizetype at = file.indexOf(QLatin1String("INV."), 0, Qt::CaseInsensitive);
    if (at < 3)
        return {};
    return file.mid(at - 3, 3).trimmed();
}

QString inventoryDataFolder(const QString &file)
{
    const qsizetype at = platform::lastSeparator(file);
    return at < 0 ? QString() : file.left(at + 1);
}

DBSERVER *
STANDARDSHELLWINDOW::openBusinessTable(const QString &file, const QString &busyFirst,
                                       bool missingSaysOpen,
                                       const std::function<DBSERVER *(const QString &)> &open)
{
    const QString path = ProgramFolder + file;
    if (!fileExists(path)) {
        MSG((missingSaysOpen ? QStringLiteral("Cannot open ") : QStringLiteral("Cannot find ")) +
                path + QStringLiteral("."),
            QStringLiteral("FILE ERROR"));
        return nullptr;
    }
    DBSERVER *table = open ? open(path) : new DBSERVER(path, true, false);
    if (table->Used() && !table->HasStatus())
        table->GoTop();
    if (!table->Used() || table->HasStatus()) {
        MSG(busyText(busyFirst, *table), QStringLiteral("FILE BUSY"));
        table->Close();
        delete table;
        return nullptr;
    }
    return table;
}

QWidget *STANDARDSHELLWINDOW::makeTableWindow(const QString &className, DBSERVER *table,
                                              const std::any &arguments)
{
    QPointer<DBSERVER> handed(table);
    QWidget *window = controls::makeWindow(className, this, arguments);
    // A window takes the table over (as a child, or by closing it itself);
    // one left over by a window that did not open is closed here.
    if (!window && handed && !handed->parent()) {
        handed->Close();
        delete handed.data();
    }
    return window;
}

void STANDARDSHELLWINDOW::OPENCLIENTS()
{
    if (!windowBuilt(QStringLiteral("CLIENTWIN")))
        return;
    if (DBSERVER *t = openBusinessTable(
            tableListedName(StoreTable::Clients), ClientBusy, true,
            [](const QString &path) { return new CLIENTSERVER(path, true, false); }))
        showBusinessWindow(makeTableWindow(QStringLiteral("CLIENTWIN"), t, TableWindowArgs{t}));
}

void STANDARDSHELLWINDOW::OPENINVOICES()
{
    if (!windowBuilt(QStringLiteral("INVOICEWIN")))
        return;
    if (DBSERVER *t = openBusinessTable(tableListedName(StoreTable::Invoices), InvoiceBusy, false))
        showBusinessWindow(makeTableWindow(QStringLiteral("INVOICEWIN"), t, TableWindowArgs{t}));
}

void STANDARDSHELLWINDOW::OPENSUPPLIERS()
{
    if (!windowBuilt(QStringLiteral("SUPPLIERWIN")))
        return;
    if (DBSERVER *t =
            openBusinessTable(tableListedName(StoreTable::Suppliers), SupplierBusy, false))
        showBusinessWindow(makeTableWindow(QStringLiteral("SUPPLIERWIN"), t, TableWindowArgs{t}));
}

void STANDARDSHELLWINDOW::OPENSTAFF()
{
    if (!windowBuilt(QStringLiteral("STAFFSALESWIN")))
        return;
    // The staff record class opens the table as the plain server does (no
    // index, no order) and carries the field descriptions the staff grid
    // formats its columns by.
    if (DBSERVER *t =
            openBusinessTable(tableListedName(StoreTable::Staff), StaffBusy, false,
                              [](const QString &path) { return new STAFF(path, true, false); }))
        showBusinessWindow(makeTableWindow(QStringLiteral("STAFFSALESWIN"), t, TableWindowArgs{t}));
}

void STANDARDSHELLWINDOW::OPENINVENTORY()
{
    if (!windowBuilt(QStringLiteral("INVWIN")))
        return;
    QString name = ActiveInventoryFile;
    bool chosen = false;
    if (name.isEmpty() || !fileExists(name)) {
        name = openWithMyOpenDialog(this, DataFolder, QStringLiteral("*.dbf"), QString(), false);
        if (name.isEmpty())
            return;
        chosen = true;
    }
    // The name counts in capitals; the file keeps the spelling it was
    // chosen with, as this file system tells letter cases apart.
    if (!name.toUpper().endsWith(QLatin1String(".DBF"))) {
        MSG(QStringLiteral("Cannot open ") + name.toUpper() + QStringLiteral(" - not a DBF file"),
            QStringLiteral("FILE ERROR"));
        return;
    }
    if (chosen) {
        ActiveInventoryFile = name;
        LocationCode = inventoryLocationCode(name.toUpper());
    }

    std::optional<BusyPointer> busy;
    busy.emplace();
    setCaption();
    auto *table = new DBSERVER(name, true, false);
    if (!table->Used() || table->FCount() != 85) {
        busy.reset();
        MSG(QStringLiteral("Routine inventory file maintenance is needed."),
            QStringLiteral("FILE MAINTENANCE"));
        table->Close();
        delete table;
        ::REBUILDDATA(QStringLiteral("inventory"), this);
        busy.emplace();
        table = new DBSERVER(name, true, false);
    }
    QWidget *window =
        makeTableWindow(QStringLiteral("INVWIN"), table, InventoryWindowArgs{name, table, false});
    busy.reset();
    showBusinessWindow(window);
}

void STANDARDSHELLWINDOW::OPENPO()
{
    // Without the window nothing is made: no folder, no file, no number.
    if (!windowBuilt(QStringLiteral("POWIN")))
        return;
    QDir().mkpath(platform::localPath(DataFolder + QStringLiteral("PO")));
    STATBAR(QStringLiteral("Setting up PO data..."));

    // A new order file from the next number; empty when the counter could
    // not be taken (its lock was refused), and then no file is made.
    auto newOrderFile = [this]() -> QString {
        if (SettingsIni)
            SettingsIni->WRITESTRING(QStringLiteral("PO"), QStringLiteral("Last File"), QString());
        // A number whose file is already there is passed over: a new order
        // is never made over an existing file.
        for (int tries = 0; tries < 100; ++tries) {
            const QString next = GETNEXTPO(this);
            if (next.isEmpty())
                return {};
            const QString file = DataFolder + QStringLiteral("PO/") + next.toUpper();
            if (fileExists(file))
                continue;
            MKDBF(QStringLiteral("ORDER"), file);
            return fileExists(file) ? file : QString();
        }
        return {};
    };

    QString file = SettingsIni
                       ? SettingsIni->GETSTRING(QStringLiteral("PO"), QStringLiteral("Last File"))
                       : QString();
    if (file.trimmed().isEmpty() || !fileExists(file))
        file = newOrderFile();
    if (file.isEmpty()) {
        SETDRIVE();
        return;
    }
    DBSERVER *table = new POSERVER(file, false, false);
    // A file that is no order, or an order held at another station, is left
    // as it is and a new order is started beside it.
    if (!table->Used() || table->FieldName(1) != QLatin1String("ORDQTY")) {
        table->Close();
        delete table;
        file = newOrderFile();
        if (file.isEmpty()) {
            SETDRIVE();
            return;
        }
        table = new POSERVER(file, false, false);
    }
    showBusinessWindow(makeTableWindow(QStringLiteral("POWIN"), table,
                                       PurchaseOrderWindowArgs{table, file, false}));
    SETDRIVE();
}

void STANDARDSHELLWINDOW::OPENSETUP()
{
    if (!windowBuilt(QStringLiteral("SETUPWIN")))
        return;
    if (RebuildFlags[RebuildSetup]) {
        ::REBUILDDATA(QStringLiteral("SETUP"), this);
        RebuildFlags[RebuildSetup] = false;
    }
    SETDRIVE();
    const QString file = tableListedPath(StoreTable::Setup);
    auto *setup = new SETUP(file, true, false);
    auto refuse = [&] {
        setup->Close();
        delete setup;
    };
    if (!setup->Used() || setup->HasStatus()) {
        MSG(busyText(SetupBusy, *setup), QStringLiteral("FILE BUSY"));
        refuse();
        return;
    }
    if (setup->FieldName(1) != QLatin1String("ACTIVE")) {
        MSG(ProgramFolder + QStringLiteral("SETUP.DBF is not a valid setup file."),
            QStringLiteral("FILE ERROR"));
        refuse();
        return;
    }
    auto addLocationRecord = [&] {
        if (!ADDREC(this, *setup, 10))
            return;
        if (!RECLOCK(this, *setup, 10))
            return;
        setup->LOC(LocationCode);
        setup->Unlock();
        setup->Commit();
    };
    if (setup->RecCount() == 0)
        addLocationRecord();
    if (setup->FCount() != 54 || RebuildFlags[RebuildSetup]) {
        setup->Close();
        delete setup;
        ::REBUILDDATA(QStringLiteral("setup"), this);
        setup = new SETUP(file, true, false);
    }
    if (!setup->FINDLOCATION(LocationCode)) {
        MSG(QStringLiteral("No setup record found for inventory") + LocationCode +
                QStringLiteral(". A new one will be created."),
            QStringLiteral("NOT FOUND"));
        addLocationRecord();
    }
    DialogNumber = setup->EOF_() ? 0 : setup->RecNo();
    // The settings window opens its own record object on that record.
    setup->Close();
    delete setup;
    showBusinessWindow(controls::makeWindow(QStringLiteral("SETUPWIN"), this), true);
    setCaption();
}

void STANDARDSHELLWINDOW::OPENPOS()
{
    if (!windowBuilt(QStringLiteral("POS")))
        return;
    toolBar_->hide();
    if (QWidget *window = POSLAUNCH(this))
        hideToolbarWhileUp(window);
    else if (businessWindows_.isEmpty())
        toolBar_->show();
}

QWidget *POSLAUNCH(QWidget *owner)
{
    QPointer<QWidget> window = controls::makeWindow(QStringLiteral("POS"), owner);
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A register in the main window's client area has centred its child
    // window there itself.
    if (!childFrameOf(window))
        WINCENTER(window);
    RegisterToolbarFlag = true;
    window->show();
    if (window && SettingsIni &&
        SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("Scan Window")) ==
            QLatin1String("TRUE"))
        QMetaObject::invokeMethod(window, "POSADDITEM", Qt::DirectConnection);
    return window;
}

void STANDARDSHELLWINDOW::HELPINDEX()
{
    TVHELP(this, QStringLiteral("Table Of Contents"));
}

void STANDARDSHELLWINDOW::WEBSTOREHELP()
{
    TVHELP(this, QStringLiteral("Web Store Overview"));
}

void STANDARDSHELLWINDOW::ONLINEMANUAL()
{
    if (fileExists(ProgramFolder + QStringLiteral("Tolvane40.pdf")))
        LOADACROBAT(this, QStringLiteral("Tolvane40.pdf"));
    else
        MSG(QStringLiteral("File Tolvane40.pdf Not Found"), QStringLiteral("File MISSING"));
}

void STANDARDSHELLWINDOW::WEBSUPPORT()
{
    const QUrl page(supportSetting(QStringLiteral("Support Page"), DefaultSupportPage));
    if (!platform::openAddress(page))
        MSG(QStringLiteral("Error loading Windows Internet Explorer."), QStringLiteral("ERROR"));
}

void STANDARDSHELLWINDOW::SUPPORTMAIL()
{
    openMakerMailbox(QStringLiteral("Support Mail"), DefaultSupportMail);
}

void STANDARDSHELLWINDOW::LIVESUPPORT()
{
    const QString notLoaded = QStringLiteral("Live support utility not loaded.");
    const QString noAccess = QStringLiteral("NO REMOTE ACCESS");
    const QString permission = QStringLiteral("PERMISSION TO CONNECT");
    const QUrl download(
        supportSetting(QStringLiteral("Live Support Download"), DefaultLiveSupportDownload));
    const QString tool = platform::findFile(ProgramFolder + LiveSupportTool);

    if (tool.isEmpty()) {
        if (!MSG_YN(QStringLiteral("Live support will need to download the remote access "
                                   "utility. Do you want to proceed? "),
                    permission))
            return;
        if (!platform::openAddress(download))
            MSG(notLoaded, noAccess);
        return;
    }
    if (!MSG_YN(QStringLiteral("Live support will need to open an internet connection. Do you "
                               "want to proceed? "),
                permission))
        return;
    // Programs here carry no code signature to verify, so a downloaded one
    // is started only when it is exactly the one the store approved: its
    // SHA-256 must equal the value kept in the settings.
    const QString approved = supportSetting(QStringLiteral("Live Support SHA256"), QString());
    QByteArray digest;
    QFile file(tool);
    if (file.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (hash.addData(&file))
            digest = hash.result().toHex();
    }
    if (approved.isEmpty() || digest.isEmpty() ||
        QString::fromLatin1(digest).compare(approved, Qt::CaseInsensitive) != 0) {
        MSG(notLoaded, noAccess);
        return;
    }
    if (!platform::startProgram(tool, {download.toString()}))
        MSG(notLoaded, noAccess);
}

void STANDARDSHELLWINDOW::FILEEXIT()
{
    close();
}

void STANDARDSHELLWINDOW::closeEvent(QCloseEvent *event)
{
    if (shutdown())
        event->accept();
    else
        event->ignore();
}

bool STANDARDSHELLWINDOW::shutdown()
{
    if (closed_)
        return true;

    // Every child window commits and closes its own tables. One that stays
    // open (a value typed into it that it cannot take) keeps the program
    // running, with that window, until the value is mended.
    area_->closeAllSubWindows();
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible())
            child->close();
    }
    const QList<QMdiSubWindow *> frames = area_->subWindowList();
    if (std::any_of(frames.cbegin(), frames.cend(),
                    [](const QMdiSubWindow *frame) { return frame->isVisible(); }))
        return false;
    closed_ = true;

    // The tables that deletions flagged are rebuilt, by the users who may
    // rebuild.
    if (AccessLevel >= 3 &&
        std::any_of(RebuildFlags.begin(), RebuildFlags.end(), [](bool flag) { return flag; }))
        ::REBUILDDATA(QString(), this);

    // The automatic backup, when the settings ask for it, into the AutoBackup
    // folder of the station's settings folder, which stands in for the fixed
    // C:\POS_Settings\AutoBackup\ of a Windows station.
    if (SettingsIni &&
        SettingsIni->GETSTRING(QStringLiteral("SHUTDOWN"), QStringLiteral("AUTOBACKUP")) ==
            QLatin1String("TRUE")) {
        const QString folder = SettingsFolder + QStringLiteral("AutoBackup/");
        QDir().mkpath(folder);
        SETDRIVE();
        BusyPointer busy;
        MKBACKUP(this, folder);
    }

    // Back to the program folder; the active inventory is opened again at
    // the next start.
    QDir::setCurrent(platform::localPath(ProgramFolder));
    if (SettingsIni && !isDevelopmentFolder(ProgramFolder))
        SettingsIni->WRITESTRING(QStringLiteral("STARTUP"), QStringLiteral("Last File"),
                                 ActiveInventoryFile);

    // Nothing stays unwritten.
    COMMITALLTABLES();
    return true;
}
