// Receiving stock from a data file through the work table ADJUST.DBF.
#include "inventory/invreceive.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/myopendialog.h"
#include "inventory/invcount.h"
#include "inventory/invexchange.h"
#include "platform/paths.h"
#include "tables/appenddelimited.h"
#include "tables/catalogue.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"
#include "xbase/codepage.h"
#include "xbase/numtext.h"

#include <QCryptographicHash>
#include <QFile>
#include <memory>
#include <optional>
#include <vector>

namespace
{

constexpr double kWorkTableTimeout = 5;
constexpr double kRecordTimeout = 5;
// seekLine pads or cuts each stock code to this width before it searches.
constexpr int kCodeWidth = 16;
// Once 200 newer files have been noted, the oldest fingerprint is dropped and that file is
// received again without the question.
constexpr int kReceiptsKept = 200;

QString workTablePath()
{
    return tablePath(StoreTable::StockCounts);
}

QString workIndexPath()
{
    return tableIndexPath(StoreTable::StockCounts);
}

// The fingerprints of the files received into this data folder, newest
// last, one a line.
QString receiptsPath()
{
    return DataFolder + QStringLiteral("ADJUST.RCV");
}

// A file that is missing or cannot be opened counts as an empty list, so the first receive in a
// folder needs no preparation.
QStringList receipts()
{
    QFile file(platform::resolvePath(receiptsPath()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A fingerprint already in the list moves to the end instead of being entered twice, so a file
// received again counts as the newest. With 200 kept, a new one makes 201 and the first is
// removed. The file is then rewritten whole.
void noteReceipt(const QString &fingerprint)
{
    QStringList kept = receipts();
    kept.removeAll(fingerprint);
    kept << fingerprint;
    while (kept.size() > kReceiptsKept)
        kept.removeFirst();
    QFile file(platform::resolvePath(receiptsPath()));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((kept.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1());
}

// Only the content counts: a renamed copy of a file gives the same fingerprint, and one changed
// byte gives another.
QString fingerprintOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

// The lines are first loaded into the locked work table, then walked twice: once to collect the
// records that will change, once to add the quantities. The questions to the user come before any
// item is touched, so saying no leaves the inventory as it was.
void AUTORECEIVE(QWidget *owner, const InventoryWindowHooks &hooks)
{
    MYOPENDIALOG dialog(owner, DataFolder + QStringLiteral("*.CSV"));
    dialog.Caption(QStringLiteral("SELECT A TEXT DATA FILE (CSV)"));
    dialog.Show();
    const QString name = dialog.FileName();
    SETDRIVE();

    if (!recreateStockCountTable())
        return;
    // Five characters is the shortest full name, such as "A.CSV". An empty name ends the command
    // here as well.
    if (name.size() < 5)
        return;
    if (!MSG_OC(QStringLiteral("Ready to update stock received from ") + name +
                    QStringLiteral(". Do want to proceed?"),
                QStringLiteral("CONFIRM")))
        return;
    STATBAR(QStringLiteral("Reading stock received from ") + name);

    auto work = std::make_unique<DBSERVER>(workTablePath(), true, false);
    if (!work->Used())
        return;
    if (!FILELOCK(owner, *work, kWorkTableTimeout)) {
        work->Close();
        return;
    }
    // Held in an optional so that the busy pointer can be taken away before a message box and put
    // back after it.
    std::optional<BusyPointer> busy(std::in_place);
    // The bytes are read only for the fingerprint; the work table is filled from the file by name.
    QByteArray bytes;
    {
        QFile in(name);
        if (in.open(QIODevice::ReadOnly))
            bytes = in.readAll();
    }
    if (!APPENDDELIMITED(*work, name)) {
        MSG(QStringLiteral("Failed to append records. Please try again."),
            QStringLiteral("FILE ERROR"));
        work.reset();
        busy.reset();
        if (hooks.closeWindow)
            hooks.closeWindow();
        return;
    }
    work->CreateOrders(workIndexPath(), {{QStringLiteral("ADJUST"), QStringLiteral("upper(PROD)")},
                                         {QStringLiteral("PLU"), QStringLiteral("Upper(PLU)")}});
    work->SetOrder(QStringLiteral("PLU"));

    const QString fingerprint = fingerprintOf(bytes);
    if (receipts().contains(fingerprint)) {
        busy.reset();
        if (!MSG_YN(QStringLiteral("This inventory has already been received. Are you sure you "
                                   "want to proceed?"),
                    QStringLiteral("CAUTION")))
            return;
        busy.emplace();
    }

    work->SuspendNotification();
    INVENTORYSERVER inventory;
    inventory.SetOrder(QStringLiteral("PLU"));
    const QDate today = service<Clock>().today();
    // Finds the item of the work line, when the line receives a quantity.
    const auto seekLine = [&] {
        // "abc" is sought as "ABC" followed by 13 blanks. A successful seek leaves the inventory
        // standing on the item, and the second walk relies on that when it changes the record.
        const QString code = work->FieldGet(QStringLiteral("PLU")).toString().trimmed().toUpper();
        return work->FieldGet(QStringLiteral("SHELFQTY")).toDouble() != 0 &&
               inventory.Seek(code.leftJustified(kCodeWidth, QLatin1Char(' '), true));
    };
    // The items received, imaged for the journal at once: each is still
    // committed on its own, without a flush.
    std::vector<uint32_t> changing;
    // A code on two lines enters its record number twice here.
    for (work->GoTop(); !work->EOF_(); work->Skip())
        if (seekLine())
            changing.push_back(inventory.RecNo());
    (void)inventory.workarea().table().imageAhead(changing);
    // Counts the lines received, so a code on two lines counts twice.
    int count = 0;
    for (work->GoTop(); !work->EOF_(); work->Skip()) {
        if (!seekLine())
            continue;
        const double quantity = work->FieldGet(QStringLiteral("SHELFQTY")).toDouble();
        if (!RECLOCK(owner, inventory, kRecordTimeout))
            continue;
        inventory.FieldPut(QStringLiteral("ONHAND"),
                           inventory.FieldGet(QStringLiteral("ONHAND")).toDouble() + quantity);
        inventory.FieldPut(QStringLiteral("PRTFLAG"), true);
        // RECVD is replaced by this line's quantity, while ONHAND above is added to.
        inventory.FieldPut(QStringLiteral("RECVD"), quantity);
        inventory.FieldPut(QStringLiteral("LASTSHIP"), today);
        // With 5 on order and 8 received the result would be -3, so 0 is stored.
        const double onOrder = inventory.FieldGet(QStringLiteral("ONORDER")).toDouble() - quantity;
        inventory.FieldPut(QStringLiteral("ONORDER"), onOrder < 0 ? 0.0 : onOrder);
        inventory.Unlock();
        inventory.Skip(0);
        inventory.Commit();
        ++count;
    }
    inventory.Skip(0);
    inventory.Commit();
    inventory.Close();
    work->ResetNotification();
    work.reset();
    // Noted only after the walk, so a receive the user declined leaves no trace in the list.
    noteReceipt(fingerprint);
    busy.reset();
    if (hooks.refreshGrid)
        hooks.refreshGrid();
    MSG(QString::number(count) + QStringLiteral(" entries received."), QStringLiteral("INFO"));
}
