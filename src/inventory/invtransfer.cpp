#include "inventory/invtransfer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "tables/catalogue.h"
#include "tables/documents.h"
#include "tables/inventoryserver.h"
#include "tables/layouts.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "tables/saleline.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");
constexpr double kAddSeconds = 5;
constexpr double kMoveSeconds = 5;
constexpr double kDeleteSeconds = 10;
constexpr double kReliefSeconds = 10;
constexpr double kReceiveAppendSeconds = 10;

QString padded(const QString &code)
{
    return code.leftJustified(16, QLatin1Char(' '), true);
}

double number(const DBSERVER &t, const char *field)
{
    return t.FieldGet(QString::fromLatin1(field)).toDouble();
}

QString text(const DBSERVER &t, const char *field)
{
    return t.FieldGet(QString::fromLatin1(field)).toString();
}

// A quantity as the messages show it: two decimals, no leading blanks.
QString quantityText(double value)
{
    return fixedNumber(value, 12, 2).trimmed();
}

// The transfer list's compound index: the table's name with "cdx" in place
// of its extension.
QString listIndexOf(const QString &table)
{
    return table.left(table.size() - 3) + QStringLiteral("cdx");
}

QString baseNameOf(const QString &file)
{
    QString name = file.mid(platform::lastSeparator(file) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// The list's two orders: the description as stored, and the stock code.
bool buildListIndex(DBSERVER &list)
{
    const QString index = listIndexOf(list.FileSpec());
    return list.CreateOrders(index, {{baseNameOf(index).toUpper(), QStringLiteral("PROD")},
                                     {QStringLiteral("PLU"), QStringLiteral("upper(PLU)")}});
}

// True when no other station has the table open (it opens exclusively).
bool heldByNobody(const QString &file)
{
    DBSERVER alone(file, false);
    return alone.Used();
}

void eraseListFiles(const QString &file)
{
    for (const QString &f : {file, memoFileOf(file), listIndexOf(file)}) {
        const QString found = platform::findFile(f);
        if (!found.isEmpty())
            QFile::remove(found);
    }
}

// The values of a transfer line for an inventory record: every field of
// the line that the inventory has.
DBSERVER::FieldValues lineValues(const DBSERVER &line, const DBSERVER &inventory)
{
    DBSERVER::FieldValues values;
    for (int i = 1; i <= line.FCount(); ++i) {
        const QString name = line.FieldName(i);
        if (inventory.FieldPos(name) > 0)
            values.append({name, line.FieldGet(i)});
    }
    return values;
}

// Copies `from` to `to` in full: written beside it first, then put in place.
bool copyWhole(const QString &from, const QString &to)
{
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(from, part))
        return false;
    QFile::remove(to);
    if (!QFile::rename(part, to)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

QString folderOfFile(const QString &file)
{
    return file.left(platform::lastSeparator(file) + 1);
}

} // namespace

// ---------------------------------------------------------------------------

MANUALTRANSFER::MANUALTRANSFER(QWidget *owner, DBSERVER *ownerInventory)
    : StockEntryDialog(owner, nullptr, QStringLiteral("MANUALTRANSFER"),
                       QStringLiteral("MANUALTRANSFER")),
      ownerInventory_(ownerInventory)
{
    // A title and a close box only: no maximise or minimise boxes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    helpButton("HB_MANUALTRANSFERS", QStringLiteral("Inventory Transfer"));

    // The window's own look-ups go through a table object of its own.
    own_ = std::make_unique<INVENTORYSERVER>();
    OINVENTORY = own_->Used() ? own_.get() : nullptr;

    DialogText.clear();
    QComboBox *dest = DESTCOMBOBOX();
    dest->setInsertPolicy(QComboBox::InsertAlphabetically);
    QStringList codes;
    for (const QString &code : std::as_const(LocationList))
        codes << code.trimmed();
    QStringList sorted = codes;
    sorted.sort();
    dest->addItems(sorted);
    dest->setCurrentText(codes.value(0));

    browser_ = new DBBROWSER(this);
    browser_->setObjectName(QStringLiteral("BBROWSER1"));
    if (QWidget *place = findChild<QWidget *>(QStringLiteral("BROWSERPLACE"))) {
        browser_->setGeometry(place->geometry());
        delete place;
    }
    browser_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    OFSTRANSFERSERVER = tablePath(StoreTable::Transfers);
    if (platform::findFile(OFSTRANSFERSERVER).isEmpty())
        MKDBF(tableLayout(StoreTable::Transfers), platform::resolvePath(OFSTRANSFERSERVER));
    openList(true);
    attachGrid();

    edit("QTYTRANS")->clear();
    RBLOCAL()->setChecked(true);
    edit("STOCKCODE")->setFocus();
}

MANUALTRANSFER::~MANUALTRANSFER()
{
    if (browser_)
        browser_->gridModel()->Release();
    list_.reset();
    own_.reset();
}

QComboBox *MANUALTRANSFER::DESTCOMBOBOX() const
{
    return controls::namedControl<QComboBox>(const_cast<MANUALTRANSFER *>(this), "DESTCOMBOBOX");
}

QRadioButton *MANUALTRANSFER::RBLOCAL() const
{
    return controls::namedControl<QRadioButton>(const_cast<MANUALTRANSFER *>(this), "RBLOCAL");
}

QRadioButton *MANUALTRANSFER::RBREMOTE() const
{
    return controls::namedControl<QRadioButton>(const_cast<MANUALTRANSFER *>(this), "RBREMOTE");
}

bool MANUALTRANSFER::validDestination(const QString &code)
{
    if (code.size() != 3)
        return false;
    return std::none_of(code.begin(), code.end(), [](QChar c) {
        return c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
               c == QLatin1Char(':') || c == QLatin1Char('.');
    });
}

bool MANUALTRANSFER::openList(bool rebuildIndex)
{
    const QString file = platform::resolvePath(OFSTRANSFERSERVER);
    // The index is built afresh only while no other station uses the list:
    // one that has it open keeps reading the index it opened.
    if (rebuildIndex) {
        DBSERVER alone(file, false);
        if (alone.Used())
            buildListIndex(alone);
    }
    list_ = std::make_unique<DBSERVER>(file, true, false);
    if (!list_->Used())
        return false;
    list_->SetDeleted(true);
    const QString index = platform::findFile(listIndexOf(file));
    if (index.isEmpty() || !list_->SetIndex(index) || list_->OrderCount() < 2)
        buildListIndex(*list_);
    list_->SetOrder(1);
    list_->GoTop();
    return true;
}

void MANUALTRANSFER::closeList()
{
    if (browser_)
        browser_->gridModel()->Release();
    if (list_)
        list_->Close();
    list_.reset();
}

void MANUALTRANSFER::attachGrid()
{
    if (!list_ || !list_->Used())
        return;
    if (browser_->Columns().isEmpty()) {
        struct Column {
            const char *field;
            const char *caption;
            char type;
            int length, decimals;
        };
        const Column columns[] = {{"ONHAND", "QUANTITY", 'N', 10, 2},
                                  {"PLU", "CODE", 'C', 16, 0},
                                  {"PROD", "DESCRIPTION", 'C', 30, 0}};
        for (const Column &c : columns) {
            FIELDSPEC spec;
            spec.name = QString::fromLatin1(c.field);
            spec.caption = QString::fromLatin1(c.caption);
            spec.type = c.type;
            spec.length = c.length;
            spec.decimals = c.decimals;
            auto *column = new DATACOLUMN(spec, c.length);
            column->Caption = spec.caption;
            column->ReadOnly = true;
            browser_->ADDCOLUMN(column);
        }
    }
    browser_->Use(list_.get());
    const int widths[] = {100, 150, 260};
    for (int i = 0; i < 3; ++i)
        browser_->horizontalHeader()->resizeSection(i, widths[i]);
    list_->GoTop();
    refreshGrid();
}

void MANUALTRANSFER::refreshGrid()
{
    if (browser_ && list_)
        browser_->gridModel()->refresh();
}

void MANUALTRANSFER::FINDBUTTON()
{
    const QString code = findCode();
    if (!code.isEmpty()) {
        edit("STOCKCODE")->setText(code);
        edit("QTYTRANS")->setFocus();
    }
}

void MANUALTRANSFER::ONHANDBUTTON()
{
    // The code order's keys are in capitals: a code picked with Find or
    // taken from a line is spelt as the item stores it.
    QString code = edit("STOCKCODE")->text().trimmed().toUpper();
    if (code.isEmpty() && list_ && !list_->EOF_())
        code = text(*list_, "PLU").trimmed().toUpper();
    if (code.isEmpty() || !OINVENTORY) {
        edit("STOCKCODE")->clear();
        edit("STOCKCODE")->setFocus();
        return;
    }
    bool found = false;
    {
        BusyPointer busy;
        OINVENTORY->SetOrder(2);
        found = OINVENTORY->Seek(padded(code));
    }
    if (found)
        MSG(QStringLiteral("Item: ") + text(*OINVENTORY, "PROD").trimmed() + QChar(13) + QChar(13) +
                quantityText(number(*OINVENTORY, "ONHAND")) +
                QStringLiteral(" available for transfer."),
            QStringLiteral("ONHAND QUANTITY"));
    else
        MSG(QStringLiteral("Please check the stock code and try again."),
            QStringLiteral("NOT FOUND"));
}

void MANUALTRANSFER::ADDBUTTON()
{
    const QString code = edit("STOCKCODE")->text().trimmed();
    if (code.isEmpty() || !list_)
        return;
    double quantity = NUMERIC(edit("QTYTRANS")->text().trimmed());
    if (quantity == 0)
        quantity = 1;
    DBSERVER *t = ownerInventory_;
    if (!t)
        return;
    t->SetOrder(2);
    std::optional<BusyPointer> busy(std::in_place);
    t->SuspendNotification();
    const quint32 saved = t->RecNo();
    auto done = [&] {
        t->GoTo(saved);
        t->ResetNotification();
        busy.reset();
    };
    // Sought in capitals, as the code order holds the codes.
    if (!t->Seek(padded(code.toUpper()))) {
        busy.reset();
        MSG(QStringLiteral("Sorry - stock code ") + code +
                QStringLiteral(" was not located in the inventory."),
            QStringLiteral("NOT FOUND"));
        done();
        return;
    }
    const double onhand = number(*t, "ONHAND");
    if (quantity > onhand) {
        busy.reset();
        if (!MSG_YN(QStringLiteral("You are transferring ") + quantityText(quantity) +
                        QStringLiteral(" but you only have ") + quantityText(onhand) +
                        QStringLiteral(". Do you want to proceed anyway?"),
                    QStringLiteral("NOT ENOUGH STOCK"))) {
            done();
            return;
        }
    }
    // The line is a snapshot of the item with the quantity to move.
    DBSERVER::FieldValues values;
    for (int i = 1; i <= list_->FCount(); ++i) {
        const QString name = list_->FieldName(i);
        if (name == QLatin1String("ONHAND"))
            values.append({name, quantity});
        else if (t->FieldPos(name) > 0)
            values.append({name, t->FieldGet(name)});
    }
    // Appended as one change: an empty list has no line to lock first.
    if (ADDREC(this, *list_, values, kAddSeconds)) {
        list_->Commit();
        list_->Unlock();
    }
    refreshGrid();
    edit("STOCKCODE")->clear();
    edit("QTYTRANS")->clear();
    edit("STOCKCODE")->setFocus();
    done();
}

void MANUALTRANSFER::DELETEBUTTON()
{
    if (!list_ || list_->EOF_())
        return;
    if (!RECLOCK(this, *list_, kDeleteSeconds)) {
        MSG(QStringLiteral("Failed to lock this record for deletion."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    list_->SuspendNotification();
    list_->Delete();
    list_->Commit();
    list_->Skip(0);
    list_->Unlock();
    list_->ResetNotification();
    list_->Skip(1);
    if (list_->EOF_())
        list_->GoTop();
    refreshGrid();
}

void MANUALTRANSFER::CLEARBUTTON()
{
    if (!list_ || !MSG_YN(QStringLiteral("Are you sure you want to delete all the items on the "
                                         "transfer list?"),
                          QStringLiteral("CONFIRM")))
        return;
    const QString refused = QStringLiteral(
        "Failed to lock the transfer file for deletion. Does another user or process have access?");
    if (!FILELOCK(this, *list_, kDeleteSeconds)) {
        MSG(refused, QStringLiteral("FILE ERROR"));
        return;
    }
    const QString file = list_->FileSpec();
    closeList();
    // Re-created only while no other station has it open; on this system an
    // erased file would stay in use there and its lines would be lost.
    if (!heldByNobody(file)) {
        openList(false);
        attachGrid();
        MSG(refused, QStringLiteral("FILE ERROR"));
        return;
    }
    eraseListFiles(file);
    MKDBF(tableLayout(StoreTable::Transfers), file);
    openList(true);
    attachGrid();
}

void MANUALTRANSFER::SORTBUTTON()
{
    if (!list_)
        return;
    list_->SetOrder(list_->OrderNumber() == 1 ? 2 : 1);
    refreshGrid();
}

void MANUALTRANSFER::PRINTBUTTON()
{
    if (!list_)
        return;
    const quint32 current = list_->RecNo();
    list_->GoTop();
    if (list_->EOF_()) {
        MSG_STOP(QStringLiteral("Sorry - the transfer list is empty."),
                 QStringLiteral("NOTHING TO PRINT"));
        return;
    }
    QString out;
    {
        BusyPointer busy;
        list_->SuspendNotification();
        out = StoreName + kCrLf + QStringLiteral("AUDIT TRAIL OF STOCK TRANSFERS ") +
              FORMDATE(service<Clock>().today()).toUpper() + kCrLf + QStringLiteral("FROM ") +
              LocationCode + QStringLiteral(" TO ") + DESTCOMBOBOX()->currentText().toUpper() +
              kCrLf + kCrLf;
        for (; !list_->EOF_(); list_->Skip()) {
            const double quantity = number(*list_, "ONHAND");
            if (quantity == 0)
                continue;
            out += fixedNumber(quantity, 10, 2) + QStringLiteral("  ") +
                   text(*list_, "PROD").leftJustified(30, QLatin1Char(' '), true) +
                   QStringLiteral("  ") +
                   text(*list_, "PLU").leftJustified(16, QLatin1Char(' '), true) + kCrLf;
        }
        list_->GoTo(current);
        list_->ResetNotification();
    }
    PRINTSTRING(this, out);
}

void MANUALTRANSFER::QUITBUTTON()
{
    const QString file = platform::resolvePath(OFSTRANSFERSERVER);
    closeList();
    // Packed only while no other station has the list open; otherwise the
    // deleted lines stay hidden until a later close packs them.
    {
        DBSERVER alone(file, false);
        if (alone.Used()) {
            alone.Pack();
            alone.Close();
        }
    }
    closed_ = true;
    accept();
}

// ---------------------------------------------------------------------------
// Sending

void MANUALTRANSFER::SENDBUTTON()
{
    if (!list_ || !ownerInventory_)
        return;
    OINVENTORY = ownerInventory_;
    OINVENTORY->SetOrder(2);
    const QString code = DESTCOMBOBOX()->currentText().trimmed();
    // The code becomes part of a path: nothing else may move stock.
    if (!validDestination(code)) {
        MSG_STOP(QStringLiteral("Sorry - the destination must be a location code of three "
                                "characters without blanks, \"/\", \"\\\", \":\" or \".\"."),
                 QStringLiteral("OOPS!"));
        return;
    }
    const bool ran = RBREMOTE()->isChecked() ? internetTransfer(code) : localTransfer(code);
    if (!ran || closed_)
        return;
    edit("STOCKCODE")->clear();
    edit("QTYTRANS")->clear();
    edit("STOCKCODE")->setFocus();
}

bool MANUALTRANSFER::localTransfer(const QString &code)
{
    const QString name =
        ProgramFolder + code + QStringLiteral("/") + code + QStringLiteral("INV.DBF");
    if (code.toUpper() == LocationCode.trimmed().toUpper()) {
        MSG_STOP(QStringLiteral("Sorry - source and destination location cannot be the same on "
                                "local transfers."),
                 QStringLiteral("OOPS!"));
        return false;
    }
    const QString file = platform::findFile(name);
    if (file.isEmpty()) {
        MSG(QStringLiteral("Inventory file ") + name + QStringLiteral(" not found."),
            QStringLiteral("FILE ERROR"));
        return false;
    }
    DBSERVER &source = *OINVENTORY;
    int counter = 0;
    QSet<quint32> kept;
    {
        BusyPointer busy;
        DBSERVER dest(file, true, false);
        dest.SetDeleted(true);
        const QString index = platform::findFile(indexFileOf(file));
        if (index.isEmpty() || !dest.SetIndex(index))
            INVENTORYREINDEX(dest, file);
        dest.SetOrder(2);
        list_->SuspendNotification();
        // The items the list moves, on both sides, imaged for the journal at
        // once: each move below is still committed on its own, without a
        // flush.
        std::vector<uint32_t> leaving, arriving;
        for (list_->GoTop(); !list_->EOF_(); list_->Skip()) {
            const QString key = padded(text(*list_, "PLU").toUpper());
            if (text(*list_, "PLU").trimmed().isEmpty() || number(*list_, "ONHAND") <= 0 ||
                !source.Seek(key))
                continue;
            leaving.push_back(source.RecNo());
            if (dest.Seek(key))
                arriving.push_back(dest.RecNo());
        }
        (void)source.workarea().table().imageAhead(leaving);
        (void)dest.workarea().table().imageAhead(arriving);
        for (list_->GoTop(); !list_->EOF_(); list_->Skip()) {
            const QString plu = text(*list_, "PLU");
            const double quantity = number(*list_, "ONHAND");
            if (plu.trimmed().isEmpty() || quantity <= 0)
                continue;
            // Stored codes are sought in capitals, as the orders hold them.
            const QString key = padded(plu.toUpper());
            if (!source.Seek(key))
                continue;
            // Both items are held before either changes, so a refused lock
            // leaves both sides as they were.
            if (dest.Seek(key)) {
                if (!RECLOCK(this, dest, kMoveSeconds)) {
                    kept << list_->RecNo();
                    continue;
                }
                if (!RECLOCK(this, source, kMoveSeconds)) {
                    dest.Unlock();
                    kept << list_->RecNo();
                    continue;
                }
                dest.FieldPut(QStringLiteral("ONHAND"), number(dest, "ONHAND") + quantity);
            } else {
                if (!RECLOCK(this, source, kMoveSeconds)) {
                    kept << list_->RecNo();
                    continue;
                }
                if (!ADDREC(this, dest, lineValues(*list_, dest), kMoveSeconds)) {
                    source.Unlock(source.RecNo());
                    kept << list_->RecNo();
                    continue;
                }
            }
            dest.Commit();
            dest.Unlock();
            source.FieldPut(QStringLiteral("ONHAND"), number(source, "ONHAND") - quantity);
            source.Commit();
            source.Unlock(source.RecNo());
            // Only a line that moved counts as transferred.
            ++counter;
        }
        list_->GoTop();
        list_->ResetNotification();
        dest.Close();
    }
    refreshGrid();
    if (!MSG_YN(QString::number(counter) +
                    QStringLiteral(" items have been transferred to inventory ") + code +
                    QStringLiteral(". Do you want to clear the transfers from this table?"),
                QStringLiteral("DONE")))
        return true;
    // The lines that did not move stay on the list, so that none is lost.
    if (clearList(kept))
        QUITBUTTON();
    return true;
}

bool MANUALTRANSFER::clearList(const QSet<quint32> &keep)
{
    const QString file = list_->FileSpec();
    if (keep.isEmpty()) {
        closeList();
        if (heldByNobody(file)) {
            eraseListFiles(file);
            MKDBF(tableLayout(StoreTable::Transfers), file);
            openList(true);
            attachGrid();
            return true;
        }
        openList(false);
        attachGrid();
    }
    // Another station has the list open, or lines stay: the others are
    // deleted, and leave the file when it is packed.
    if (!FILELOCK(this, *list_, kDeleteSeconds)) {
        MSG(QStringLiteral("Failed to lock the transfer file for deletion. Does another user or "
                           "process have access?"),
            QStringLiteral("FILE ERROR"));
        return false;
    }
    list_->SuspendNotification();
    for (list_->GoTop(); !list_->EOF_(); list_->Skip())
        if (!keep.contains(list_->RecNo()))
            list_->Delete();
    list_->Commit();
    list_->Unlock();
    list_->GoTop();
    list_->ResetNotification();
    refreshGrid();
    return true;
}

bool MANUALTRANSFER::RELIEVEINVENTORY()
{
    unrelieved_.clear();
    if (!list_ || !OINVENTORY)
        return false;
    list_->GoTop();
    if (!MSG_YN(QStringLiteral("Ready to subtract the transferred items from the ") + LocationCode +
                    QStringLiteral(" inventory. This process is not reversible unless you "
                                   "restore the inventory from a backup. Do you want to proceed? "),
                QStringLiteral("OPTION")))
        return false;
    BusyPointer busy;
    DBSERVER &t = *OINVENTORY;
    t.SetOrder(2);
    list_->SuspendNotification();
    // The items relieved, imaged for the journal at once: each is still
    // committed on its own, without a flush.
    std::vector<uint32_t> changing;
    for (; !list_->EOF_(); list_->Skip())
        if (!text(*list_, "PLU").trimmed().isEmpty() && number(*list_, "ONHAND") > 0 &&
            t.Seek(padded(text(*list_, "PLU").toUpper())))
            changing.push_back(t.RecNo());
    (void)t.workarea().table().imageAhead(changing);
    for (list_->GoTop(); !list_->EOF_(); list_->Skip()) {
        const QString plu = text(*list_, "PLU");
        const double quantity = number(*list_, "ONHAND");
        // Stored codes are sought in capitals, as the orders hold them.
        if (plu.trimmed().isEmpty() || quantity <= 0 || !t.Seek(padded(plu.toUpper())) ||
            !RECLOCK(this, t, kReliefSeconds)) {
            unrelieved_ << list_->RecNo();
            continue;
        }
        t.FieldPut(QStringLiteral("ONHAND"), number(t, "ONHAND") - quantity);
        t.Commit();
        t.Unlock(t.RecNo());
    }
    list_->GoTop();
    list_->ResetNotification();
    return true;
}

bool MANUALTRANSFER::internetTransfer(const QString &code)
{
    // Nothing is relieved that could not be offered for sending.
    if (!controls::windowAvailable(QStringLiteral("FTPWIN"), QStringLiteral("FTP transfers")))
        return false;
    const QString file = list_->FileSpec();
    const bool own = code.toUpper() == LocationCode.trimmed().toUpper();
    const QString folder = folderOfFile(file);
    // Named in capitals, as the destination asks the server for its own
    // code's files by those names.
    const QString destTable = folder + code.toUpper() + QStringLiteral("TRANS.DBF");
    const QString destMemo = folder + code.toUpper() + QStringLiteral("TRANS.FPT");
    const QString memo = platform::findFile(memoFileOf(file));
    auto removeCopies = [&] {
        QFile::remove(destTable);
        QFile::remove(destMemo);
    };
    // The destination's files are copies, written whole before any stock
    // moves: the list itself stays where the other stations have it open (a
    // rename would move it away from under them). The failure message
    // therefore names the copy, not a rename.
    if (!own) {
        list_->Commit();
        const QString failed = !copyWhole(file, destTable)                       ? file
                               : (!memo.isEmpty() && !copyWhole(memo, destMemo)) ? memo
                                                                                 : QString();
        if (!failed.isEmpty()) {
            const QString target = failed == file ? destTable : destMemo;
            removeCopies();
            MSG(QStringLiteral("Failed to copy ") + QChar(13) + failed + QChar(13) +
                    QStringLiteral(" to ") + QChar(13) + target + QChar(13) + QChar(13) +
                    QStringLiteral("The transfer data file must be copied under the "
                                   "destination's name so it will be recognized by the "
                                   "destination store."),
                QStringLiteral("FILE ERROR"));
            DialogText.clear();
            QUITBUTTON();
            return true;
        }
    }
    if (!RELIEVEINVENTORY()) {
        if (!own)
            removeCopies();
        return false;
    }
    // The copies carry only the lines whose stock left this location.
    if (!own && !unrelieved_.isEmpty()) {
        DBSERVER copy(destTable, false);
        if (copy.Used()) {
            for (quint32 recno : std::as_const(unrelieved_))
                if (copy.GoTo(recno))
                    copy.Delete();
            copy.Pack();
            copy.Close();
        }
    }
    const QString offered = own ? file : destTable;
    closeList();
    DialogText = offered;
    controls::openWindow(QStringLiteral("FTPWIN"), this, FtpWindowArgs{offered});
    if (!own)
        removeCopies();
    DialogText.clear();
    QUITBUTTON();
    return true;
}

// ---------------------------------------------------------------------------
// Receiving

QString transferInFolder()
{
    return DataFolder + QStringLiteral("TRANSIN/");
}

void INTERNETTRANSFERIN(QWidget *owner, DBSERVER &inventory,
                        const std::function<void()> &refreshGrid)
{
    const int order = inventory.OrderNumber();
    const quint32 saved = inventory.RecNo();
    inventory.SuspendNotification();
    if (controls::windowAvailable(QStringLiteral("FTPWIN"), QStringLiteral("FTP transfers"))) {
        // Downloads land in a folder of their own, so the location's own
        // list in the data folder is never replaced by a received one.
        QDir().mkpath(platform::resolvePath(transferInFolder()));
        DialogText = QStringLiteral("TRANS_IN");
        DialogNumber = 0;
        controls::openWindow(QStringLiteral("FTPWIN"), owner, FtpWindowArgs{DialogText});
    } else {
        DialogNumber = 0;
    }
    int records = 0;
    double pieces = 0;
    QStringList refused;
    const bool downloaded = DialogNumber == 1;
    if (downloaded &&
        MSG_YN(QStringLiteral("The stock transfer files were downloaded from the internet "
                              "server. Do you want to update the ") +
                   LocationCode + QStringLiteral(" inventory now?"),
               QStringLiteral("OPTION"))) {
        QString folder = DialogText.trimmed();
        if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('/');
        const QString name = folder + LocationCode + QStringLiteral("TRANS.DBF");
        const QString file = platform::findFile(name);
        if (file.isEmpty()) {
            MSG(QStringLiteral("Inventory file ") + name + QStringLiteral(" not found."),
                QStringLiteral("FILE ERROR"));
        } else {
            const QString index = indexFileOf(file);
            // A sender sends no index: one is built from the table received.
            // An index already beside it (an earlier receive's, or one sent
            // along) describes another table, and the table would not open
            // with it: it goes first.
            if (const QString stale = platform::findFile(index); !stale.isEmpty())
                QFile::remove(stale);
            {
                DBSERVER alone(file, false);
                if (alone.Used())
                    buildListIndex(alone);
            }
            DBSERVER received(file, true, true);
            received.SetDeleted(true);
            const QString found = platform::findFile(index);
            if (!received.Used() || found.isEmpty() || !received.SetIndex(found) ||
                received.OrderCount() < 2 || !received.SetOrder(2)) {
                received.Close();
                MSG(QStringLiteral("Index file ") + index + QStringLiteral(" not available."),
                    QStringLiteral("INDEX FILE ERROR 12"));
            } else {
                BusyPointer busy;
                inventory.SetOrder(2);
                for (received.GoTop(); !received.EOF_(); received.Skip()) {
                    const QString plu = text(received, "PLU");
                    const double quantity = number(received, "ONHAND");
                    if (plu.trimmed().isEmpty() || quantity <= 0)
                        continue;
                    // Sought in capitals, as the code order holds the codes.
                    const QString key = padded(plu.toUpper());
                    // A quantity the item's on-hand field cannot hold
                    // is not applied (the field would stay as it was).
                    auto holds = [&](double onhand) {
                        return std::abs(inventory.StoredValue(QStringLiteral("ONHAND"), onhand)
                                            .toDouble() -
                                        onhand) < 1;
                    };
                    bool applied = false;
                    if (inventory.Seek(key)) {
                        if (RECLOCK(owner, inventory, kMoveSeconds)) {
                            // Added to the stock as the lock reads it:
                            // a sale meanwhile is not written over.
                            const double onhand = number(inventory, "ONHAND") + quantity;
                            if (holds(onhand)) {
                                inventory.FieldPut(QStringLiteral("ONHAND"), onhand);
                                applied = true;
                            } else {
                                inventory.Unlock(inventory.RecNo());
                            }
                        }
                    } else if (holds(quantity)) {
                        applied = ADDREC(owner, inventory, lineValues(received, inventory),
                                         kReceiveAppendSeconds);
                    }
                    if (!applied) {
                        refused << plu.trimmed();
                        continue;
                    }
                    inventory.Commit();
                    inventory.Unlock(inventory.RecNo());
                    pieces += quantity;
                    ++records;
                }
                received.Close();
            }
        }
    }
    if (order >= 0)
        inventory.SetOrder(order);
    inventory.GoTo(saved);
    inventory.ResetNotification();
    if (refreshGrid)
        refreshGrid();
    if (downloaded) {
        MSG(QString::number(records) +
                QStringLiteral(" records were updated from the transfer files representing ") +
                QString::number(pieces, 'f', 2) + QStringLiteral(" pieces of inventory"),
            QStringLiteral("DONE"));
        // Items another station held did not get their stock: named, so that
        // the transfer is not taken as wholly received.
        if (!refused.isEmpty())
            MSG(QStringLiteral("These items were in use and were not updated: ") +
                    refused.join(QStringLiteral(", ")),
                QStringLiteral("NOT UPDATED"));
    }
    DialogNumber = 0;
    DialogText.clear();
}

void registerTransferWindow()
{
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("MANUALTRANSFER"), [](QWidget *owner, const TableWindowArgs &args) {
            auto *window = new MANUALTRANSFER(owner, args.table);
            WINCENTER(window);
            return window;
        });
}
