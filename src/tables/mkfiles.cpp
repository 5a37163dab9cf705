// MKFILES: the tables and folders made at start-up, their default records,
// the structure checks and the loading of the location's setup record.
#include "tables/mkfiles.h"

#include <QDir>
#include <QFile>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "platform/paths.h"
#include "tables/catalogue.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/layouts.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

namespace
{

// The field the clients' structure check looks at (1-based).
constexpr int kClientBilledField = 32;

int fieldCountOf(StoreTable table)
{
    return layoutFieldCount(tableLayout(table));
}

bool fileExists(const QString &path)
{
    return !platform::findFile(path).isEmpty();
}

// Makes a folder when it is missing; one that cannot be made is passed over.
void makeFolder(const QString &path)
{
    if (platform::findFolder(path).isEmpty())
        QDir().mkpath(platform::resolvePath(path));
}

// Creates a missing table of the catalogue from its layout and, when that
// worked, gives the open table to `fill` before closing it. A failed
// creation has already been reported.
void createMissing(StoreTable table, const std::function<void(DBSERVER &)> &fill = {})
{
    const QString path = tablePath(table);
    if (fileExists(path))
        return;
    MKDBF(tableLayout(table), path);
    if (!fileExists(path) || !fill)
        return;
    DBSERVER open(path, true);
    if (open.Used())
        fill(open);
    open.Commit();
    open.Close();
}

// Appends one record with every field empty.
void appendBlank(QWidget *owner, DBSERVER &table)
{
    if (ADDREC(owner, table))
        table.Commit();
}

void fillFastKeys(QWidget *owner, DBSERVER &keys)
{
    const QString no = QStringLiteral("FALSE");
    for (int i = 0; i < 650; ++i) {
        if (!ADDREC(owner, keys))
            continue;
        const QString n = QString::number(keys.RecNo());
        keys.FieldPut(QStringLiteral("KEYNUM"), n);
        keys.FieldPut(QStringLiteral("KEYNAME"), n);
        keys.FieldPut(QStringLiteral("UNITPRICE1"), QStringLiteral("0.00"));
        keys.FieldPut(QStringLiteral("CREDIT"), no);
        keys.FieldPut(QStringLiteral("TAX1"), no);
        keys.FieldPut(QStringLiteral("TAX2"), no);
        keys.FieldPut(QStringLiteral("CATKEY"), no);
        keys.Commit();
    }
}

// The first location's record is always "POS", whatever location starts
// first; that location gets its own copy of it on its next run.
void fillDefaultSetup(DBSERVER &setup)
{
    setup.FieldPut(QStringLiteral("LOC"), QStringLiteral("POS"));
    for (const char *name : {"ACTIVE", "TIMECLOCK", "STAFFDISC", "STAFF_ID", "UK_DATE", "VAT",
                             "YNSAVESALE", "DP_FIXED", "DP_PERCENT"})
        setup.FieldPut(QString::fromLatin1(name), false);
    setup.FieldPut(QStringLiteral("CARRYCSZ"), true);
    setup.FieldPut(QStringLiteral("MINIMUM_COIN"), 0.01);
    setup.FieldPut(QStringLiteral("GIFTCARDMAXN"), 250.0);
    setup.Commit();
}

QString settingOrNone(const char *key)
{
    const QString value =
        SettingsIni ? SettingsIni->GETSTRING(QStringLiteral("LABEL"), QString::fromLatin1(key))
                    : QString();
    return value.isEmpty() ? QStringLiteral("None") : value;
}

// The first-run step: the sample inventory's pictures go into the new PICS
// folder and the currency list into the data folder. A missing source or an
// existing target is passed over; nothing is overwritten.
void moveSampleFiles()
{
    const QString pics = ProgramFolder + QStringLiteral("PICS");
    const QString found = platform::findFolder(pics);
    if (!found.isEmpty() &&
        !QDir(found)
             .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
             .isEmpty())
        return;
    makeFolder(pics);
    const QString picsFolder = platform::resolvePath(pics) + QLatin1Char('/');
    auto move = [](const QString &source, const QString &target) {
        const QString from = platform::findFile(source);
        if (from.isEmpty() || fileExists(target))
            return;
        QFile::rename(from, platform::resolvePath(target));
    };
    for (const char *name : {"BALM.JPG", "POWERBAR.JPG", "POWERBAR24.JPG", "DURACELL.JPG",
                             "BINOC.JPG", "GARMIN.JPG", "GIFT.JPG", "TENT.JPG", "KNIFE.JPG",
                             "POLO.JPG", "ROCKIES.JPG", "ROPE.JPG", "SERVICE.JPG", "COMPASS.JPG"})
        move(ProgramFolder + QString::fromLatin1(name), picsFolder + QString::fromLatin1(name));
    move(ProgramFolder + QStringLiteral("currency.cfg"),
         DataFolder + QStringLiteral("currency.cfg"));
}

// Rows 1 to 19 of the table set: the program folder's tables and the
// folders, in their order.
void makeSharedTables(QWidget *owner, const MKFILESHOOKS &hooks)
{
    const QString &program = ProgramFolder;
    const QString &data = DataFolder;

    createMissing(StoreTable::PrintWork);
    createMissing(StoreTable::WebOrders, [owner](DBSERVER &t) { appendBlank(owner, t); });
    createMissing(StoreTable::FastKeys, [owner](DBSERVER &t) { fillFastKeys(owner, t); });

    // Suppliers: a new table gets its index and one blank record; an existing
    // table without its index file gets only the index.
    const QString supplier = tablePath(StoreTable::Suppliers);
    const QString supplierIndex = tableIndexPath(StoreTable::Suppliers);
    if (!fileExists(supplier)) {
        createMissing(StoreTable::Suppliers, [&](DBSERVER &t) {
            CLIENTREINDEX(t, supplierIndex);
            appendBlank(owner, t);
        });
    } else if (!fileExists(supplierIndex)) {
        DBSERVER t(supplier, true);
        if (t.Used())
            CLIENTREINDEX(t, supplierIndex);
        t.Close();
    }

    createMissing(StoreTable::Returns, [owner](DBSERVER &t) { appendBlank(owner, t); });

    BarcodePrinter = settingOrNone("Barcode Printer");
    BarcodePrinterPort = settingOrNone("Barcode Printer Port");

    // Users: a new table gets its index and the first user; either way the
    // user list is rebuilt from the table.
    const QString users = tablePath(StoreTable::Users);
    if (!fileExists(users)) {
        createMissing(StoreTable::Users, [&](DBSERVER &t) {
            t.CreateIndex(platform::resolvePath(tableIndexPath(StoreTable::Users)),
                          QStringLiteral("USERS"), QStringLiteral("USERNAM"));
            if (!ADDREC(owner, t))
                return;
            t.FieldPut(QStringLiteral("USERNAM"), QStringLiteral("TRIAL USER"));
            t.FieldPut(QStringLiteral("P_WORD"),
                       hooks.initialPassword ? hooks.initialPassword() : QString());
            t.FieldPut(QStringLiteral("PWCHANGE"), true);
            t.FieldPut(QStringLiteral("PRV"), 4.0);
            t.Commit();
        });
    }
    {
        DBSERVER t(users, true);
        if (t.Used())
            FILLUSERLIST(t);
        t.Close();
    }

    createMissing(StoreTable::Staff, [&](DBSERVER &t) {
        t.CreateIndex(platform::resolvePath(tableIndexPath(StoreTable::Staff)),
                      QStringLiteral("STAFF"), QStringLiteral("USERNAM"));
    });

    createMissing(StoreTable::Numbers, [owner](DBSERVER &t) {
        if (!ADDREC(owner, t))
            return;
        t.FieldPut(QStringLiteral("LASTINVNO"), 1000.0);
        t.FieldPut(QStringLiteral("LASTCUSTNO"), 1000.0);
        t.FieldPut(QStringLiteral("LAST_PO"), 1000.0);
        t.Commit();
    });

    // Clients: a new table gets its index; an existing one must still have
    // LBILLED as its 32nd field, or the clients group is due for a rebuild.
    const QString clients = tablePath(StoreTable::Clients);
    if (!fileExists(clients)) {
        createMissing(StoreTable::Clients,
                      [&](DBSERVER &t) { CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients)); });
    } else {
        DBSERVER t(clients, true);
        if (t.Used() &&
            (t.FCount() < kClientBilledField ||
             t.FieldName(kClientBilledField).trimmed().toUpper() != QLatin1String("LBILLED")))
            RebuildFlags[RebuildClients] = true;
        t.Close();
    }

    makeFolder(data + QStringLiteral("BACKUP"));
    makeFolder(program + QStringLiteral("Reprint"));
    moveSampleFiles();
    makeFolder(data + QStringLiteral("PO"));
    createMissing(StoreTable::OrderLines);
    createMissing(StoreTable::Orders);
    createMissing(StoreTable::Departments);
    createMissing(StoreTable::Categories);
    createMissing(StoreTable::Invoices,
                  [&](DBSERVER &t) { INVOICEREINDEX(t, tableIndexPath(StoreTable::Invoices)); });
}

// Finds the location's record in the open setup table, or gives the new
// location a copy of the first location's record under its own code. The
// table is left on the record to load.
void findLocationRecord(QWidget *owner, DBSERVER &setup)
{
    const QString code = LocationCode.trimmed().toUpper();
    for (setup.GoTop(); !setup.EOF_(); setup.Skip()) {
        if (setup.FieldGet(QStringLiteral("LOC")).toString().trimmed().toUpper() == code) {
            if (setup.FieldGet(QStringLiteral("ACTIVE")).toBool())
                PasswordsRequired = true;
            return;
        }
    }
    if (MYDBAPPEND(owner, setup)) {
        // The copy is written either way; without the lock it keeps the first
        // location's code.
        if (RECLOCK(owner, setup, 10))
            setup.FieldPut(QStringLiteral("LOC"), LocationCode.toUpper());
        setup.Commit();
        setup.Unlock();
    } else {
        MSG(QStringLiteral("Failed to update SETUP.DBF to list new location."),
            QStringLiteral("FILE ERROR"));
    }
    PasswordsRequired = false;
}

void loadSetupValues(const DBSERVER &setup)
{
    auto text = [&](const char *name) {
        return setup.FieldGet(QString::fromLatin1(name)).toString();
    };
    auto number = [&](const char *name) {
        return setup.FieldGet(QString::fromLatin1(name)).toDouble();
    };
    auto flag = [&](const char *name) {
        return setup.FieldGet(QString::fromLatin1(name)).toBool();
    };

    CashDiscountRate = setup.FCount() == fieldCountOf(StoreTable::Setup) ? number("DISC4CASH") : 0;
    TaxRegistrationNumber = text("VATREG");
    Charge2Name = text("CHARGE2NAM");
    SaleTax1Name = text("TAX1NAME");
    SaleTax2Name = text("TAX2NAME");
    SaleTax1Rate = number("TAX1");
    SaleTax2Rate = number("TAX2");
    StoreName = text("COMPANY").trimmed().toUpper();
    DayFirstDates = flag("UK_DATE");
    StaffIdRequired = flag("STAFF_ID");
    TaxIncludedPrices = flag("VAT");
}

} // namespace

bool isQuebecState(const QString &state)
{
    const QString s = state.trimmed().toUpper();
    return !s.isEmpty() && QStringLiteral("QUEBEC,PQ,QU\u00C9BEC,QC").contains(s);
}

void MKFILES(QWidget *owner, const MKFILESHOOKS &hooks)
{
    PinPadDownloadDue = true;
    makeSharedTables(owner, hooks);

    // The setup table stays open until the minimum coin is read at the end.
    const QString setupPath = tablePath(StoreTable::Setup);
    const bool firstStart = !fileExists(setupPath);
    if (firstStart) {
        if (SettingsIni) {
            SettingsIni->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Item List Edit"),
                                     QStringLiteral("TRUE"));
            SettingsIni->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Fast Scan"),
                                     QStringLiteral("TRUE"));
        }
        MKDBF(tableLayout(StoreTable::Setup), setupPath);
        DayFirstDates = false;
    }
    DBSERVER setup(setupPath, true);
    if (firstStart) {
        if (setup.Used() && ADDREC(owner, setup))
            fillDefaultSetup(setup);
        StaffIdRequired = false;
    } else if (setup.Used()) {
        if (setup.FCount() != fieldCountOf(StoreTable::Setup))
            RebuildFlags[RebuildSetup] = true;
        findLocationRecord(owner, setup);
        loadSetupValues(setup);
    }
    QuebecFlag = isQuebecState(setup.FieldGet(QStringLiteral("STATE")).toString());

    // The data folder's tables.
    createMissing(StoreTable::BackOrders, [&](DBSERVER &t) {
        const QString index = platform::resolvePath(tableIndexPath(StoreTable::BackOrders));
        t.CreateIndex(index, QStringLiteral("BACKORD"), QStringLiteral("Upper(NAME)"));
        t.CreateOrder(QStringLiteral("COMPANY"), index, QStringLiteral("UPPER(COMPANY)"));
        t.CreateOrder(QStringLiteral("ORDATE"), index, QStringLiteral("ORDATE"));
        t.CreateOrder(QStringLiteral("PROD"), index, QStringLiteral("PROD"));
    });

    const QString salesLog = tablePath(StoreTable::SalesLog);
    if (!fileExists(salesLog)) {
        createMissing(StoreTable::SalesLog);
    } else {
        DBSERVER t(salesLog, true);
        if (t.Used() && t.FCount() != fieldCountOf(StoreTable::SalesLog))
            RebuildFlags[RebuildSalesLog] = true;
        t.Close();
    }
    createMissing(StoreTable::Transfers);
    createMissing(StoreTable::DrawerTotals);

    MinimumCoin = setup.FieldGet(QStringLiteral("MINIMUM_COIN")).toDouble();
    setup.Close();
}
