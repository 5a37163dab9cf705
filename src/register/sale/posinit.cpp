// The register's start-up: pending repairs, the register's tables (made
// where missing, each checked to be the table it should be), the station's
// register settings, the location's setup record, the tender slots, the
// caption, and the first sale. Every fault is reported; those that leave the
// register unusable close it, after the other checks have had their say.
#include "register/sale/pos.h"

#include <QAction>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/screenarea.h"
#include "controls/windowhelpers.h"
#include "platform/paths.h"
#include "register/cards/gatewaypinpad.h"
#include "register/sale/registersettings.h"
#include "register/sale/saleseam.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/inventoryserver.h"
#include "tables/invoice.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/rebuild.h"
#include "tables/reindex.h"
#include "tables/salepricing.h"
#include "tables/staff.h"

namespace
{

// The table groups whose pending rebuild the register's opening runs.
const RebuildGroup kRepairedAtOpening[] = {RebuildSalesLog,  RebuildDrawerTotals, RebuildSetup,
                                           RebuildInventory, RebuildClients,      RebuildInvoices};

bool exists(const QString &path)
{
    return !platform::findFile(path).isEmpty();
}

// A value that cannot be converted reads as false here, and as 0 in fieldNumber, so neither
// reports a field that failed to read.
bool fieldOn(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QString::fromLatin1(field)).toBool();
}

double fieldNumber(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QString::fromLatin1(field)).toDouble();
}

// Only the blanks at the end are cut, as xbase pads its text fields to full width; blanks in front
// are kept.
QString fieldText(const DBSERVER &table, const char *field)
{
    return trimTrailingBlanks(table.FieldGet(QString::fromLatin1(field)).toString());
}

} // namespace

// Gives back an open table that the caller then owns, or null when TESTOPEN turns it down. The
// callers keep the result in a member, so that closeTables lets it go.
DBSERVER *POS::openTable(const QString &file, const QString &layout, bool create)
{
    // The file is made only when it is missing, so an existing table is never overwritten by an
    // empty one.
    if (create && !exists(file))
        MKDBF(layout, file);
    auto *table = new DBSERVER(file, true, false);
    if (!TESTOPEN(*table)) {
        delete table;
        return nullptr;
    }
    return table;
}

// The way out for a start-up that cannot go on. With closed_ set, CLOSE returns at once and
// closeEvent accepts without a question, so neither a voided sale is logged nor a sale number
// given back for a register that never opened.
void POS::endStartUp()
{
    closeTables();
    closed_ = true;
}

void POS::closeTables()
{
    // The pointer is taken by reference and set to null, so a second run passes over the tables
    // already closed; both endStartUp and CLOSE may therefore call this at any stage. The generic
    // parameter lets each table be deleted through its own class.
    const auto closeTable = [](auto *&table, bool commit, bool clearIndex) {
        if (!table)
            return;
        if (commit)
            table->Commit();
        if (clearIndex)
            table->ClearIndex();
        table->Close();
        delete table;
        table = nullptr;
    };
    closeTable(OUSERS, true, false);
    closeTable(ONUMBERS, true, false);
    closeTable(OSALESLOG, true, false);
    closeTable(OCLIENT, true, true);
    // The inventory is the one table closed here without a commit. Like the clients, it has its
    // index cleared before it is closed.
    closeTable(OINVENTORY, false, true);
    closeTable(OEXITTOTALS, true, false);
    // The register's other tables go with it too: no table object is let go
    // on its own once the window has gone.
    closeTable(OINVOICE, true, false);
    closeTable(OBACKORD, true, false);
    closeTable(OORDERS, true, false);
}

// Faults are handled in two ways. A table that cannot be opened ends the start-up at once through
// endStartUp, since later steps would use it. A table that opens but has the wrong content only
// sets LQUIT, so that one opening can report several faults; LQUIT is looked at near the end,
// before the window is shown.
void POS::POSTINIT()
{
    QWidget *owner = parentWidget();

    // Repairs that an earlier run left pending run first (the rebuild asks
    // before it works), and so do they after shifts were deleted in the
    // sales staff window.
    const bool repairsPending =
        StaffSalesDeleted ||
        std::any_of(std::begin(kRepairedAtOpening), std::end(kRepairedAtOpening),
                    [](RebuildGroup group) { return RebuildFlags[group]; });
    // The owner's own REBUILDDATA is tried first. invokeMethod gives false when the owner has no
    // such method, and only then, or without an owner, is the rebuilder called directly. The
    // result in done is not used, so the opening goes on whatever the rebuild answered.
    if (repairsPending) {
        bool done = false;
        if (!owner ||
            !QMetaObject::invokeMethod(owner, "REBUILDDATA", Qt::DirectConnection,
                                       Q_RETURN_ARG(bool, done), Q_ARG(QString, QString())))
            service<TableRebuilder>().rebuild(QString(), owner);
    }

    PinPadDownloadDue = true;
    EmailAfterPrint = false;
    SaleRecalled = false;
    RegisterToolbarFlag = false;
    // LQUIT has to be cleared before the checks: they only ever set it, and a value left standing
    // would end this opening.
    LTAGALONG = LWEBWARNING = LSKIPORDER = LRMA = LREPEATED = LDELETELINES = LQUIT = false;
    NWEBREC = 1;
    CORDERSFILE.clear();
    ScaleSettings.clear();
    // A staff name made of blanks alone is emptied here, and becomes ten blanks further down once
    // the setup table has opened.
    if (trimBlanks(CurrentStaff).isEmpty())
        CurrentStaff.clear();

    // The clients table is made when it is missing; the staff table is not.
    const QString clientsFile = tablePath(StoreTable::Clients);
    if (!exists(clientsFile))
        MKDBF(tableLayout(StoreTable::Clients), clientsFile);
    OUSERS = new STAFF(tablePath(StoreTable::Staff), true, false);
    // A table that failed to open is deleted and its pointer set to null before endStartUp,
    // because closeTables commits and closes whatever pointer is not null.
    if (!TESTOPEN(*OUSERS)) {
        delete OUSERS;
        OUSERS = nullptr;
        return endStartUp();
    }
    if (exists(tableIndexPath(StoreTable::Staff)))
        OUSERS->SetIndex(tableIndexPath(StoreTable::Staff));
    OUSERS->SetOrder(QStringLiteral("USERNAM"));
    OUSERS->GoTop();
    OCLIENT = new CLIENTSERVER(clientsFile, true, false);
    if (!TESTOPEN(*OCLIENT)) {
        delete OCLIENT;
        OCLIENT = nullptr;
        return endStartUp();
    }
    ONUMBERS = new DBSERVER(tablePath(StoreTable::Numbers), true, false);

    // The name of the first field serves as the test that this is the right kind of table. The
    // name that was found is shown before the fault itself, and the opening goes on to the other
    // checks.
    if (OCLIENT->FieldName(1) != QLatin1String("FNAME")) {
        MSG(OCLIENT->FieldName(1), QStringLiteral("MESSAGE"));
        MSG(clientsFile + QStringLiteral(" is not a valid client list."),
            QStringLiteral("DATABASE FILE ERROR"));
        LQUIT = true;
    }
    // A missing clients index is built while the table is locked; when the
    // lock cannot be had the table is used without it.
    const QString clientsIndex = tableIndexPath(StoreTable::Clients);
    // The lock is asked for only when the index is missing, so an ordinary opening does not lock
    // the clients table.
    if (!exists(clientsIndex) && FILELOCK(this, *OCLIENT, 5)) {
        CLIENTREINDEX(*OCLIENT, clientsIndex);
        OCLIENT->Unlock();
    }
    // The file is looked for again instead of relying on the earlier answer: an index built just
    // above is attached, and one that could not be built is passed over. The order can only be
    // chosen once the index is attached.
    if (exists(clientsIndex)) {
        OCLIENT->SetIndex(clientsIndex);
        OCLIENT->SetOrder(6);
    }
    OCLIENT->GoTop();

    // The station's register settings and its foreign currencies.
    const RegisterSettings settings =
        SettingsIni ? readRegisterSettings(*SettingsIni, GETPCNAME()) : RegisterSettings();
    RandomWeightLayout = settings.randomWeightLayout;
    LCL_ON_TAPE = settings.printClient;
    PrinterOutputMode = settings.printerOutputMode;
    LSAVENOPRINT = settings.saveWithoutPrinting;
    ScaleInUse = settings.useScale;
    ScaleSettings = settings.scaleSettings;
    // The port is replaced only when a scale is in use; otherwise ScalePort keeps the value it
    // had.
    if (settings.useScale)
        ScalePort = settings.scalePort;
    DrawerCashOnly = settings.drawerCashOnly;
    LocalChange = settings.localChange;
    LAUTOSAVE = settings.autosave;
    LSCANMODE = settings.fastScan;
    UseXCharge = settings.useXCharge;
    UseMps = settings.useMps;
    MercuryCanada = settings.mercuryCanada;
    UseTransNet = settings.useTransNet;
    AutoPrintSlip = settings.autoPrintSlip;
    DefaultTender = settings.defaultTender;
    DefaultSplitTender = settings.defaultSplitTender;
    LSHOWMARGIN = settings.showMargin;
    DefaultCopies = settings.defaultCopies;
    SP_SLIP = settings.slipCodes;
    HideUndefinedFastKeys = settings.hideUndefinedFastKeys;
    GatewayPassPhrase = settings.gatewayPassPhrase;
    GatewayUseHttp = settings.gatewayUseHttp;
    GatewayHost = settings.gatewayHost;
    GatewayLaneName = settings.gatewayLaneName;
    GatewayStoreName = settings.gatewayStoreName;
    GatewayPort = settings.gatewayPort;
    initialisePinPadAtStartUp(this);
    ReceiptPrinterPort = settings.receiptPrinterPort;
    DrawerPadPopAllowed = settings.drawerPadPopAllowed;
    LKITDETAIL = settings.kitDetail;
    LFASTKEYS = settings.fastKeys;
    // The setting has the opposite sense to the property: an editable line list means read-only
    // off.
    ODCLINEITEMS->setReadOnly(!settings.lineListEditable);
    CutterCodes = settings.cutterCodes;
    SPOS_RED = settings.redCodes;
    SPOS_BLACK = settings.blackCodes;
    ExtraCopy = settings.extraCopy;
    DrawerPopOn = settings.drawerPopOn;
    CashDrawerPort = settings.cashDrawerPort;
    SCASHDRAWER = settings.cashDrawerCodes;
    LPOLEDISPLAY = settings.usePole;
    SPOLEPORT = settings.polePort;
    SPOLEMSG = settings.poleMessage;
    SPOLE2MSG = settings.pole2Message;
    LPE = settings.pageEject;
    PinPadType = settings.pinPadType;
    LSIG_LINE = settings.signatureLine;
    ShipWeights.clear();
    // Each station has its own currency file, with the station code as its extension: station 02
    // reads currency.02. Nothing is put between folder and name, so DataFolder must end with its
    // separator.
    const CurrencyFile currencies =
        readCurrencyFile(DataFolder + QStringLiteral("currency.") + StationCode);
    CurrencyList = currencies.currencies;
    CurrencyNames = currencies.names;

    // Without an active inventory the owner's inventory choice runs first.
    if (ActiveInventoryFile.isEmpty() && owner)
        QMetaObject::invokeMethod(owner, "INVENTORYCHANGE", Qt::DirectConnection);
    // Tested a second time because the owner's choice, run by a direct call, has finished by now
    // and may have filled the name. If it is still empty there is nothing to sell from, and the
    // opening ends.
    if (ActiveInventoryFile.isEmpty())
        return endStartUp();
    // The gift-card balance needs a card path that can ask for it.
    if (QAction *giftCardBalance = menuCommand(QStringLiteral("GIFTCARDBALANCE")))
        giftCardBalance->setEnabled(UseXCharge || UseMps);

    BusyPointer busy;
    const QString setupFile = tablePath(StoreTable::Setup);
    // The setup table is held in a local pointer and not in a member, so closeTables knows nothing
    // of it; each way out of this function has to let it go itself while it is open.
    auto *setup = new DBSERVER(setupFile, true, false);
    // Unlike the tables opened through TESTOPEN, a fault here shows the table's own status text
    // and only sets LQUIT. All reading of setup fields sits in the other branch, so the
    // preferences are then left as they were.
    if (setup->HasStatus()) {
        busy.done();
        MSG(setup->Status(), setup->StatusCaption());
        setup->Close();
        LQUIT = true;
    } else {
        DPLDATE = service<Clock>().today();
        LDISCOUNT = true;
        if (trimBlanks(CurrentStaff).isEmpty())
            CurrentStaff = QString(10, QLatin1Char(' '));
        bool found = false;
        // A plain search from the top, with both sides trimmed so that a padded location in the
        // table matches a short code. The break matters: it leaves the table standing on the
        // record found, and the field reads below take their values from there.
        for (setup->GoTop(); !setup->EOF_(); setup->Skip()) {
            if (trimBlanks(setup->FieldGet(QStringLiteral("LOC")).toString()) ==
                trimBlanks(LocationCode)) {
                found = true;
                break;
            }
        }
        bool usable = true;
        if (!found) {
            // A location without a record gets one. Only the fields named here are given values;
            // the tax rates, charge and names stay as the new record holds them. The record is
            // committed before the message, so the defaults are stored while the box waits for an
            // answer.
            if (ADDREC(this, *setup, 10)) {
                setup->FieldPut(QStringLiteral("LOC"), LocationCode);
                for (const char *field :
                     {"ACTIVE", "TIMECLOCK", "STAFFDISC", "STAFF_ID", "UK_DATE", "VAT",
                      "YNSAVESALE", "DP_FIXED", "DP_PERCENT", "FORCERMA"})
                    setup->FieldPut(QString::fromLatin1(field), false);
                setup->FieldPut(QStringLiteral("CARRYCSZ"), true);
                setup->FieldPut(QStringLiteral("MINIMUM_COIN"), 0.01);
                setup->Commit();
                busy.done();
                MSG(QStringLiteral("Preference settings for location ") + LocationCode +
                        QStringLiteral(" were not found. Default settings have been applied. To "
                                       "change them please visit the Setup screen."),
                    QStringLiteral("SETUP FILE WARNING"));
                setup->Unlock();
            } else {
                busy.done();
                MSG_STOP(QStringLiteral("Preference settings for location ") + LocationCode +
                             QStringLiteral(" not found."),
                         QStringLiteral("SETUP FILE ERROR"));
                setup->Close();
                LQUIT = true;
                // Keeps the block below from reading fields of a table that has just been closed.
                usable = false;
            }
        }
        // Reached both with a record found and with one just added, so the new defaults go through
        // the same reads: after an addition StaffIdRequired is false, LCARRYCSZ is true and
        // MinimumCoin is 0.01.
        if (usable) {
            TaxRegistrationNumber = fieldText(*setup, "VATREG");
            LTIMECLOCK = fieldOn(*setup, "TIMECLOCK");
            LSVCHRG2 = fieldOn(*setup, "INCCHG2");
            LCHG2TAXED = fieldOn(*setup, "CHG2TAXED");
            DefaultTax1On = DefaultTax2On = true;
            LDP_ON = fieldOn(*setup, "DP_ON");
            NDP_FACTOR = fieldNumber(*setup, "DP_FACTOR");
            // The cast drops any fraction instead of rounding: a stored 99.9 becomes 99.
            NDP_THRESHOLD = qint64(fieldNumber(*setup, "DP_THRESHO"));
            NDP_RATE = fieldNumber(*setup, "DP_RATE");
            LDP_PRINT = fieldOn(*setup, "DP_PRINT");
            SaleTax1Name = fieldText(*setup, "TAX1NAME");
            SaleTax1Rate = fieldNumber(*setup, "TAX1");
            SaleTax2Name = fieldText(*setup, "TAX2NAME");
            SaleTax2Rate = fieldNumber(*setup, "TAX2");
            LTAXCOMPOUND = fieldOn(*setup, "TAXCOMP");
            Charge2Name = fieldText(*setup, "CHARGE2NAM");
            NCHARGE2 = fieldNumber(*setup, "CHARGE2");
            // The defaults are copied from the sale's values, so these lines must stay below the
            // reads of TAX1NAME, TAX1, TAX2NAME and TAX2. Both sets start out equal.
            DefaultTax1Name = SaleTax1Name;
            DefaultTax2Name = SaleTax2Name;
            DefaultTax1Rate = SaleTax1Rate;
            DefaultTax2Rate = SaleTax2Rate;
            MinimumCoin = fieldNumber(*setup, "MINIMUM_COIN");
            ClientOnSale = false;
            StaffIdRequired = fieldOn(*setup, "STAFF_ID");
            LVOID_ID = fieldOn(*setup, "VOID_ID");
            // Switches that would lock everybody out of an empty user list
            // are off for this opening; the setup record keeps them.
            if ((StaffIdRequired || LTIMECLOCK || LVOID_ID) && UserList.isEmpty()) {
                // Done before any of the three switches is used, and in memory only. A user list
                // that has names by the next opening lets the stored switches take effect again.
                StaffIdRequired = LTIMECLOCK = LVOID_ID = false;
                busy.done();
                MSG_INFO(QStringLiteral(
                             "The password or timeclock function was turned on but there are no "
                             "names in the user list. These functions have temporarily been "
                             "turned off to prevent accidental lockouts. Names and passwords can "
                             "be entered at Tools\\Setup\\Users."),
                         QStringLiteral("FREE ACCESS"));
            }
            StaffDiscountAllowed = fieldOn(*setup, "STAFFDISC");
            ONUMBERS->GoTop();
            // After GoTop, standing at the end means the table has no record; the last customer
            // number then counts as 0.
            LastCustomerNumber = ONUMBERS->EOF_() ? 0 : fieldNumber(*ONUMBERS, "LASTCUSTNO");
            LCARRYCSZ = fieldOn(*setup, "CARRYCSZ");
            LDP_FIXED = fieldOn(*setup, "DP_FIXED");
            LDP_PERCENT = fieldOn(*setup, "DP_PERCENT");
            LUPCWEIGHT = fieldOn(*setup, "UPCWEIGHT");
            NDP_AMT = fieldNumber(*setup, "DP_AMT");
            GiftCardMaximum = giftCardMaximum(fieldNumber(*setup, "GIFTCARDMAXN"));
            LRMA = fieldOn(*setup, "FORCERMA");
        }
    }

    // The first sale starts from the station's defaults read above, so these lines must follow the
    // settings.
    SaleTender = DefaultTender;
    SplitTender = DefaultSplitTender;
    SaleCopies = DefaultCopies;

    // The tables of the sale.
    const auto stop = [&] {
        // While the setup table is still held, an early end must go through stop, which lets that
        // table go before the register's own. Once setup has been deleted further down, the
        // remaining exits call endStartUp directly, and stop must not be used any more.
        setup->Close();
        delete setup;
        endStartUp();
    };
    OINVENTORY = new INVENTORYSERVER(ActiveInventoryFile, true, false);
    if (!TESTOPEN(*OINVENTORY))
        return stop();
    if (OINVENTORY->FieldName(1) != QLatin1String("PROD")) {
        busy.done();
        MSG(ActiveInventoryFile + QStringLiteral(" is not a valid inventory file."),
            QStringLiteral("DATABASE FILE ERROR"));
        LQUIT = true;
    }
    // Checked apart from the first field, so a file that is both of the wrong kind and empty
    // brings both messages.
    if (OINVENTORY->RecCount() == 0) {
        busy.done();
        MSG(ActiveInventoryFile + QStringLiteral(" is empty. There is nothing there to sell."),
            QStringLiteral("NO STOCK"));
        LQUIT = true;
    }

    const QString invoicesFile = tablePath(StoreTable::Invoices);
    // The documents table opens through its record class.
    if (!exists(invoicesFile))
        MKDBF(tableLayout(StoreTable::Invoices), invoicesFile);
    // The steps of openTable are written out here because that function makes a plain DBSERVER,
    // and this member needs the record class.
    OINVOICE = new ::INVOICE(invoicesFile, true, false);
    if (!TESTOPEN(*OINVOICE)) {
        delete OINVOICE;
        OINVOICE = nullptr;
        return stop();
    }
    // The first field is checked only when there are records: an empty table passes whatever its
    // layout. The back orders are treated the same way, while the clients and the inventory are
    // checked in every case.
    if (OINVOICE->RecCount() > 0 && OINVOICE->FieldName(1) != QLatin1String("FNAME")) {
        busy.done();
        MSG(invoicesFile.toUpper() + QStringLiteral(" is not a valid invoice file."),
            QStringLiteral("DATABASE FILE ERROR"));
        LQUIT = true;
    }
    const QString invoicesIndex = tableIndexPath(StoreTable::Invoices);
    if (!exists(invoicesIndex))
        INVOICEREINDEX(*OINVOICE, invoicesIndex);
    OINVOICE->SetIndex(invoicesIndex);
    OINVOICE->SetOrder(3);

    const QString backOrdersFile = tablePath(StoreTable::BackOrders);
    OBACKORD = openTable(backOrdersFile, tableLayout(StoreTable::BackOrders), true);
    if (!OBACKORD)
        return stop();
    if (OBACKORD->RecCount() > 0 && OBACKORD->FieldName(1) != QLatin1String("NAME")) {
        MSG(OBACKORD->FieldName(1), QStringLiteral("MESSAGE"));
        busy.done();
        MSG(backOrdersFile +
                QStringLiteral(" is not a valid back order database. Exit the program, delete "
                               "file BACKORD.DBF, then re-start. Any data in that file will be "
                               "lost."),
            QStringLiteral("DATABASE FILE ERROR"));
        LQUIT = true;
    }
    const QString backOrdersIndex = tableIndexPath(StoreTable::BackOrders);
    // The index holds the names in upper case, so a search in this order has to be given an
    // upper-case name.
    if (!exists(backOrdersIndex))
        OBACKORD->CreateIndex(backOrdersIndex, QStringLiteral("BACKORD"),
                              QStringLiteral("Upper(NAME)"));
    OBACKORD->SetIndex(backOrdersIndex);

    OSALESLOG = openTable(tablePath(StoreTable::SalesLog), tableLayout(StoreTable::SalesLog), true);
    if (!OSALESLOG)
        return stop();
    // An empty log is given one blank record. If the record cannot be added within the wait, the
    // register opens all the same.
    if (OSALESLOG->RecCount() == 0 && ADDREC(this, *OSALESLOG, 5)) {
        OSALESLOG->Commit();
        OSALESLOG->Unlock();
    }
    OSALESLOG->GoBottom();
    // A log with another number of fields, say 28, is only marked here and does not stop the
    // opening. The sales log is among the groups looked at in the repair step at the top, so a
    // later opening with the flag still set runs the rebuild.
    if (OSALESLOG->FCount() != 30)
        RebuildFlags[RebuildSalesLog] = true;

    setup->Close();
    delete setup;
    // The last value needed from the setup record has been read by now; from here on only the
    // register's members hold the preferences.
    setup = nullptr;

    OEXITTOTALS =
        openTable(tablePath(StoreTable::DrawerTotals), tableLayout(StoreTable::DrawerTotals), true);
    if (!OEXITTOTALS)
        return endStartUp();
    // As with the sales log, an empty table gets a first blank record, and a failure to add it is
    // passed over.
    if (OEXITTOTALS->RecCount() == 0 && ADDREC(this, *OEXITTOTALS, 10)) {
        OEXITTOTALS->Commit();
        OEXITTOTALS->Unlock();
    }

    // An inventory that lost its own index gets it back: without it no
    // stock code could be found.
    const QString inventoryIndex = indexFileOf(ActiveInventoryFile);
    if (!exists(inventoryIndex)) {
        INVENTORYREINDEX(*OINVENTORY, ActiveInventoryFile);
        // The index is attached only when the reindexing has left no order open, so that the same
        // file is not attached twice.
        if (OINVENTORY->OrderCount() == 0)
            OINVENTORY->SetIndex(inventoryIndex);
    }
    // Chosen after the repair above, as the order needs the index to be there.
    OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
    OINVENTORY->GoTop();

    MOPINIT();

    setWindowTitle(StoreName + QStringLiteral(" POS STATION ") + StationCode);
    setWhatsThis(StoreName + QStringLiteral(" POINT OF SALE "));

    // The item-entry values start as for a new line.
    LineDescription.clear();
    LineStockCode.clear();
    CardApprovalCode.clear();
    LineOnHandText = LinePriceText = LineDiscountText = BackOrderQtyText = QStringLiteral("0.00");
    LineQtyText = QStringLiteral("1.00");
    LineTax1 = LineTax2 = false;
    BackOrderPrice = 0;

    // A wide screen gives the register no maximise box; it never has a
    // minimise box.
    becomeChildWindow();
    // Fetched after becomeChildWindow, as what is shown may then be a frame around the register
    // and not the register itself. The flags, the placing and the final show all apply to this
    // widget.
    QWidget *shown = frame();
    Qt::WindowFlags flags = shown->windowFlags() & ~Qt::WindowMinimizeButtonHint;
    // A width of 1200 takes the maximise box away; 1000 itself still counts as narrow and keeps
    // it.
    if (service<ScreenArea>().clientWidth(this) > 1000)
        flags &= ~Qt::WindowMaximizeButtonHint;
    else
        flags |= Qt::WindowMaximizeButtonHint;
    // Qt hides a widget whose window flags are changed, so this has to come before the window is
    // shown.
    shown->setWindowFlags(flags);

    busy.done();
    // Every check has reported by now. If one of them set LQUIT, the tables are closed and the
    // window is never shown from here.
    if (LQUIT)
        return endStartUp();

    // Inside a frame the register must be made visible itself as well; it appears on the screen
    // only when the frame is shown below.
    if (shown != this)
        show();
    WINCENTER(shown);
    // A child window's caption never stands above the client area's top.
    if (shown != this)
        shown->move(std::max(0, shown->x()), std::max(0, shown->y()));
    shown->show();
    // A sale an earlier save could not finish is offered before the next one.
    OFFERPENDINGSALES();
    // These last steps can count on open tables, loaded settings and a visible window, since a
    // start-up that failed has returned before them.
    RESETDEFAULTS();
    reopenFastKeys();
}
