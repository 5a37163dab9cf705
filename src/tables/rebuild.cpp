// REBUILDDATA: the rebuild of the table groups flagged in RebuildFlags.
#include "tables/rebuild.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <vector>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/prices.h"
#include "common/statusline.h"
#include "platform/paths.h"
#include "tables/catalogue.h"
#include "tables/damagecheck.h"
#include "tables/dbserver.h"
#include "tables/layouts.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "xbase/dbf.h"
#include "xbase/workarea.h"

namespace
{

bool moveFile(const QString &from, const QString &to)
{
    return service<RebuildFileMover>().move(from, to);
}

std::string fsName(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

bool exists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void eraseFile(const QString &path)
{
    const QString found = platform::findFile(path);
    if (!found.isEmpty())
        QFile::remove(found);
}

// An index file erased (when there is one); a table whose structural index
// it was no longer says it has one.
void eraseIndexFile(const QString &path)
{
    const QString found = platform::findFile(path);
    if (!found.isEmpty())
        (void)xbase::removeIndexFile(fsName(found));
}

// The file beside `table` with its base name and the extension `ext` (given
// in small letters), found case-free; a new name follows the case of the
// table's own extension.
QString companion(const QString &table, const QString &ext)
{
    const QFileInfo info(table);
    const QString base =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.');
    const QString found = platform::findFile(base + ext);
    if (!found.isEmpty())
        return found;
    const QString suffix = info.suffix();
    const bool upper = !suffix.isEmpty() && suffix == suffix.toUpper();
    return base + (upper ? ext.toUpper() : ext);
}

// One field of the new table and where its value comes from in the old one.
struct FieldCopy {
    int to = 0;
    int from = 0;
    enum Kind { Raw, Text, Number, Memo, Other } kind = Raw;
};

std::string rtrim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// Appends every live record of `from` to the empty table `to`, field by name:
// a field the old table lacks stays blank, one the new layout no longer has
// is dropped, a text longer than its new field is cut to the field. One pass
// over the old table. The copy counts as made only when the new file, read
// back, holds exactly the live records of the old one.
bool appendFromTable(const QString &from, const QString &to)
{
    xbase::Table source;
    xbase::Table target;
    xbase::OpenOptions exclusive;
    exclusive.exclusive = true;
    // The rebuild takes the old table as its files hold it where its journal
    // is too damaged to read (the journal is kept under another name): its
    // refusal offers the rebuild.
    xbase::OpenOptions asItIs = exclusive;
    asItIs.setAsideDamagedJournal = true;
    if (!source.open(fsName(from), asItIs) || !target.open(fsName(to), exclusive))
        return false;
    source.setShowDeleted(true);

    std::vector<FieldCopy> plan;
    for (int i = 0; i < target.fieldCount(); ++i) {
        const xbase::FieldInfo &t = target.fieldInfo(i);
        const int j = source.fieldIndex(t.name);
        if (j < 0)
            continue;
        const xbase::FieldInfo &s = source.fieldInfo(j);
        FieldCopy c;
        c.to = i;
        c.from = j;
        if (t.type == 'M' || s.type == 'M')
            c.kind = (t.type == 'M' && s.type == 'M') ? FieldCopy::Memo : FieldCopy::Other;
        else if (t.type == s.type && t.width == s.width && t.decimals == s.decimals)
            c.kind = FieldCopy::Raw;
        else if (t.type == 'C' && s.type == 'C')
            c.kind = FieldCopy::Text;
        else if ((t.type == 'N' || t.type == 'F') && (s.type == 'N' || s.type == 'F'))
            c.kind = FieldCopy::Number;
        else
            c.kind = FieldCopy::Other;
        plan.push_back(c);
    }

    uint32_t live = 0;
    bool ok = bool(source.goTop());
    std::string bytes;
    while (ok && !source.eof()) {
        if (!source.isDeleted()) {
            ++live;
            ok = bool(target.appendBlank());
            for (const FieldCopy &c : plan) {
                if (!ok)
                    break;
                switch (c.kind) {
                case FieldCopy::Raw:
                    ok = source.getRaw(c.from, bytes) && target.putRaw(c.to, bytes);
                    break;
                case FieldCopy::Text: {
                    ok = bool(source.getRaw(c.from, bytes));
                    std::string text = rtrim(bytes);
                    const uint32_t width = target.fieldInfo(c.to).width;
                    if (text.size() > width)
                        text.resize(width);
                    ok = ok && target.putText(c.to, text);
                    break;
                }
                case FieldCopy::Number: {
                    ok = bool(source.getRaw(c.from, bytes));
                    if (ok && !rtrim(bytes).empty()) {
                        double n = 0;
                        ok = source.getNumber(c.from, n) && target.putNumber(c.to, n);
                    }
                    break;
                }
                case FieldCopy::Memo:
                    ok = source.getMemo(c.from, bytes) && target.putMemo(c.to, bytes);
                    break;
                case FieldCopy::Other: {
                    ok = bool(source.getText(c.from, bytes));
                    std::string text = rtrim(bytes);
                    ok = ok && (text.empty() || target.putText(c.to, text));
                    break;
                }
                }
            }
        }
        ok = ok && source.skip(1);
    }
    ok = ok && target.commit();
    const bool closed = bool(target.close());
    const bool sourceClosed = bool(source.close());
    if (!ok || !closed || !sourceClosed)
        return false;

    xbase::Table check;
    if (!check.open(fsName(to), exclusive))
        return false;
    const bool complete = check.recordCount() == live;
    const bool checkClosed = bool(check.close());
    return complete && checkClosed;
}

// Puts the rebuilt table (and its memo file) in the place of the old one.
// A copy from another folder is first copied under a temporary name beside
// the target, so that what is renamed into place is already on the target's
// volume. The old files are renamed aside before the new ones take their
// names and are removed only after that; a step that fails puts the old
// files back.
bool swapIn(const QString &scratch, const QString &scratchMemo, const QString &target,
            const QString &targetMemo)
{
    struct Pair {
        QString from;
        QString to;
    };
    QList<Pair> files{{scratch, target}};
    if (!scratchMemo.isEmpty())
        files.append({scratchMemo, targetMemo});

    const bool crossFolder = QFileInfo(scratch).absolutePath() != QFileInfo(target).absolutePath();
    QStringList staged;
    if (crossFolder) {
        for (Pair &p : files) {
            const QString temp = p.to + QStringLiteral(".new");
            QFile::remove(temp);
            if (!QFile::copy(p.from, temp)) {
                QFile::remove(temp);
                for (const QString &s : staged)
                    QFile::remove(s);
                return false;
            }
            staged.append(temp);
            p.from = temp;
        }
    }

    QList<Pair> aside;
    auto putBack = [&aside] {
        for (const Pair &a : aside)
            QFile::rename(a.to, a.from);
    };
    for (const Pair &p : files) {
        if (!QFileInfo::exists(p.to))
            continue;
        const QString old = p.to + QStringLiteral(".old");
        QFile::remove(old);
        if (!moveFile(p.to, old)) {
            putBack();
            for (const QString &s : staged)
                QFile::remove(s);
            return false;
        }
        aside.append({p.to, old});
    }

    QList<Pair> moved;
    for (const Pair &p : files) {
        if (!moveFile(p.from, p.to)) {
            for (const Pair &m : moved)
                QFile::rename(m.to, m.from);
            putBack();
            for (const QString &s : staged)
                QFile::remove(s);
            return false;
        }
        moved.append(p);
    }

    for (const Pair &a : aside)
        QFile::remove(a.to);
    if (crossFolder) {
        QFile::remove(scratch);
        if (!scratchMemo.isEmpty())
            QFile::remove(scratchMemo);
    }
    return true;
}

// The stock code kept for a stored one: trimmed, in capitals, a new code when
// empty, and only the characters a code may hold.
QString cleanStockCode(const QString &stored)
{
    static const QString allowed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890+$");
    QString code = stored.trimmed().toUpper();
    if (code.isEmpty())
        code = ACCOUNTNUM();
    QString kept;
    for (const QChar c : code)
        if (allowed.contains(c))
            kept.append(c);
    return kept;
}

void cleanStockCodes(DBSERVER &server)
{
    for (bool more = server.GoTop() && !server.EOF_(); more;
         more = server.Skip(1) && !server.EOF_()) {
        QString stored = server.FieldGet(QStringLiteral("PLU")).toString();
        const QString code = cleanStockCode(stored);
        while (stored.endsWith(QLatin1Char(' ')))
            stored.chop(1);
        if (code != stored.toUpper()) {
            server.FieldPut(QStringLiteral("PLU"), code);
            server.Commit();
        }
    }
}

// Removes the card numbers that older versions wrote into client notes after
// a card name: the 23 characters from the card number's first digit on.
QString removeCardNumbers(QString text)
{
    static const QStringList tags{QStringLiteral("AMEX 3"), QStringLiteral("VISA 4"),
                                  QStringLiteral("MASTERCARD 5"), QStringLiteral("DISCOVER 6"),
                                  QStringLiteral("ENROUTE 2")};
    for (bool found = true; found;) {
        found = false;
        for (const QString &tag : tags) {
            // Found in the text itself: a letter whose capital is two letters (the
            // German sharp s) would move the cut in a copy in capitals.
            const qsizetype at = text.indexOf(tag, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            const qsizetype digit = at + tag.size() - 1;
            text = text.left(digit) + text.mid(digit + 23);
            found = true;
        }
    }
    return text;
}

void cleanClientNotes(QWidget *owner, DBSERVER &server)
{
    int count = 0;
    for (bool more = server.GoTop() && !server.EOF_(); more;
         more = server.Skip(1) && !server.EOF_()) {
        STATBAR(QStringLiteral(" Checking client record ") + QString::number(++count));
        const QString notes = server.FieldGet(QStringLiteral("NOTES")).toString();
        const QString cleaned = removeCardNumbers(notes);
        if (cleaned != notes && RECLOCK(owner, server, 10)) {
            server.FieldPut(QStringLiteral("NOTES"), cleaned);
            server.Commit();
            server.Unlock();
        }
    }
}

void fillFastKeys(QWidget *owner, DBSERVER &server)
{
    while (server.RecCount() < 650) {
        if (!ADDREC(owner, server, 10))
            break;
        const QString number = QString::number(server.RecNo());
        server.FieldPut(QStringLiteral("KEYNUM"), number);
        server.FieldPut(QStringLiteral("KEYNAME"), number);
        server.FieldPut(QStringLiteral("UNITPRICE1"), QStringLiteral("0.00"));
        for (const char *name : {"CREDIT", "TAX1", "TAX2", "CATKEY"})
            server.FieldPut(QString::fromLatin1(name), QStringLiteral("FALSE"));
        server.Commit();
        server.Unlock();
    }
}

// The staff table's index holds record numbers, which the pack changes: it
// is made afresh with its one order on the user name.
void rebuildStaffIndex(const QString &table)
{
    const QString index = companion(table, QStringLiteral("cdx"));
    eraseIndexFile(index);
    DBSERVER server(table, false);
    if (server.Used())
        server.CreateIndex(index, QStringLiteral("STAFF"), QStringLiteral("USERNAM"));
    server.Close();
}

// After the inventory's swap: its stock codes are cleaned and its index is
// built afresh; only then is its entry of RebuildFlags lowered.
void cleanInventory(const QString &table)
{
    DBSERVER server(table, false);
    if (!server.Used())
        return;
    cleanStockCodes(server);
    INVENTORYREINDEX(server, table);
    RebuildFlags[RebuildInventory] = false;
    server.Close();
}

// The clients' notes are cleaned on the scratch copy, once its entry of
// RebuildFlags is lowered.
void cleanClients(QWidget *owner, DBSERVER &server)
{
    RebuildFlags[RebuildClients] = false;
    cleanClientNotes(owner, server);
}

// Puts back the normal pointer and shared opening however the rebuild ends.
class RestoreOnExit
{
  public:
    ~RestoreOnExit()
    {
        if (busy)
            service<BusyIndicator>().hide();
        DBSERVER::setExclusiveDefault(false);
    }
    void showBusy()
    {
        if (!busy)
            service<BusyIndicator>().show();
        busy = true;
    }
    void showNormal()
    {
        if (busy)
            service<BusyIndicator>().hide();
        busy = false;
    }

  private:
    bool busy = false;
};

// The rebuild groups by their keys, and the entry of RebuildFlags that asks
// for each (the counters are rebuilt only when asked for by name).
struct GroupKey {
    const char *key;
    std::optional<RebuildGroup> flag;
};
const GroupKey kGroupKeys[] = {
    {"inventory", RebuildInventory},
    {"invoice", RebuildInvoices},
    {"setup", RebuildSetup},
    {"client", RebuildClients},
    {"RMA", RebuildReturns},
    {"numbers", std::nullopt},
    {"supplier", RebuildSuppliers},
    {"saleslog", RebuildSalesLog},
    {"exit totals", RebuildDrawerTotals},
    {"back orders", RebuildBackOrders},
};

// When a job lowers its group's entry of RebuildFlags.
enum class FlagDown {
    AfterSwap, // once the rebuilt table is in place
    OnceFound, // as soon as the table is found, before anything is done
    Never,     // not at all (or in one of its own steps)
};

// One table's rebuild: the table of the catalogue (its file, layout, short
// name and rebuild group) and what its rebuild does besides the copy, the
// pack and the swap.
struct RebuildJob {
    StoreTable table;
    TableFolder scratchFolder;
    const char *scratch; // the scratch table's name
    bool eraseIndex;     // the table's index file is erased before the copy
    bool pack;
    FlagDown flagDown;
    // Runs on the open scratch table once the copy has succeeded.
    void (*afterCopy)(QWidget *owner, DBSERVER &scratch);
    // Runs once the rebuilt table is in place, with its path.
    void (*afterSwap)(const QString &table);
    // When set, a scratch table that could not be made is reported with this
    // text instead of the question of a failed rebuild.
    const char *noScratchText;
};

// The jobs in the order they run; the jobs of one group follow each other,
// and a failure of one job does not stop the next. Each row: the table, the
// scratch table's folder and name,
// whether the table's index file is erased first, whether the copy is
// packed, when the group's flag is lowered, the steps after the copy and
// after the swap, and the text for a scratch table that cannot be made.
constexpr TableFolder Program = TableFolder::Program;
constexpr TableFolder Data = TableFolder::Data;
// clang-format off
const RebuildJob kJobs[] = {
    {StoreTable::Inventory,    Data,    "temp99.dbf", true,  true,  FlagDown::Never,     nullptr,      cleanInventory,    nullptr},
    {StoreTable::Invoices,     Program, "temp99.dbf", true,  true,  FlagDown::AfterSwap, nullptr,      nullptr,           nullptr},
    {StoreTable::Setup,        Data,    "temp99.dbf", false, true,  FlagDown::AfterSwap, nullptr,      nullptr,           nullptr},
    {StoreTable::Staff,        Program, "temp99.dbf", false, true,  FlagDown::Never,     nullptr,      rebuildStaffIndex, nullptr},
    {StoreTable::FastKeys,     Program, "temp99.dbf", false, false, FlagDown::Never,     fillFastKeys, nullptr,           nullptr},
    {StoreTable::Departments,  Program, "temp99.dbf", false, true,  FlagDown::Never,     nullptr,      nullptr,           nullptr},
    {StoreTable::Categories,   Program, "temp99.dbf", false, true,  FlagDown::Never,     nullptr,      nullptr,           nullptr},
    {StoreTable::Clients,      Program, "temp99.dbf", true,  true,  FlagDown::Never,     cleanClients, nullptr,           nullptr},
    {StoreTable::Returns,      Program, "temp99.dbf", false, true,  FlagDown::AfterSwap, nullptr,      nullptr,           nullptr},
    {StoreTable::Numbers,      Program, "temp99.dbf", false, true,  FlagDown::Never,     nullptr,      nullptr,           nullptr},
    {StoreTable::Suppliers,    Program, "temp98.dbf", true,  true,  FlagDown::OnceFound, nullptr,      nullptr,           "The supplier file was not rebuilt due to a file error."},
    {StoreTable::SalesLog,     Data,    "temp99.dbf", true,  true,  FlagDown::AfterSwap, nullptr,      nullptr,           nullptr},
    {StoreTable::DrawerTotals, Data,    "temp99.dbf", true,  true,  FlagDown::AfterSwap, nullptr,      nullptr,           nullptr},
    {StoreTable::BackOrders,   Data,    "temp99.dbf", true,  true,  FlagDown::AfterSwap, nullptr,      nullptr,           nullptr},
};
// clang-format on

// The question asked when a table's copy fails.
QString failedQuestion(StoreTable table)
{
    switch (table) {
    case StoreTable::Inventory:
        return QStringLiteral("Failed to rebuild inventory file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::Invoices:
        return QStringLiteral("Failed to rebuild invoice file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::Setup:
        return QStringLiteral("Failed to rebuild setup file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::Staff:
        return QStringLiteral("Failed to rebuild staff totals file. Do you want to try scanning "
                              "for corrupted records?.");
    case StoreTable::FastKeys:
        return QStringLiteral("Failed to rebuild FastKeys file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::Departments:
        return QStringLiteral("Failed to rebuild department file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::Categories:
        return QStringLiteral("Failed to rebuild category file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::Clients:
        return QStringLiteral("Failed to rebuild client file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::Returns:
        return QStringLiteral("Failed to rebuild RMA file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::Numbers:
        return QStringLiteral("Failed to rebuild NUMBERS file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::Suppliers:
        return QStringLiteral("Failed to rebuild supplier file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::SalesLog:
        return QStringLiteral("Failed to rebuild saleslog file. Do you want to try scanning for "
                              "corrupted records?.");
    case StoreTable::DrawerTotals:
        return QStringLiteral("Failed to rebuild POS history file. Do you want to try scanning "
                              "for corrupted records?.");
    case StoreTable::BackOrders:
        return QStringLiteral("Failed to rebuild back order file. Do you want to try scanning for "
                              "corrupted records?.");
    default:
        return {}; // only the tables of the jobs are rebuilt
    }
}

const GroupKey &groupOf(const RebuildJob &job)
{
    const QLatin1String key(tableEntry(job.table).rebuild);
    for (const GroupKey &group : kGroupKeys)
        if (key == QLatin1String(group.key))
            return group;
    return kGroupKeys[0]; // every rebuilt table's key is listed; the rebuild test holds it
}

void lowerFlag(const RebuildJob &job)
{
    if (const std::optional<RebuildGroup> flag = groupOf(job).flag)
        RebuildFlags[*flag] = false;
}

// The file a job rebuilds, found case-free; empty when there is none. The
// inventory rebuilt is the active one.
QString tableOf(const RebuildJob &job)
{
    const QString path =
        job.table == StoreTable::Inventory ? ActiveInventoryFile : tablePath(job.table);
    return path.isEmpty() ? QString() : platform::findFile(platform::localPath(path));
}

enum class Outcome { Skipped, Rebuilt, Failed };

class Rebuild
{
  public:
    explicit Rebuild(QWidget *owner) : owner_(owner) {}

    bool result = true;

    Outcome run(const RebuildJob &job, const QString &table)
    {
        if (table.isEmpty())
            return Outcome::Skipped;
        if (job.flagDown == FlagDown::OnceFound)
            lowerFlag(job);
        const QString layout = tableLayout(job.table);
        const QString scratch = platform::resolvePath(
            platform::localPath(folderOf(job.scratchFolder) + QString::fromLatin1(job.scratch)));
        const QString scratchMemo = companion(scratch, QStringLiteral("fpt"));
        eraseFile(scratch);
        eraseFile(scratchMemo);
        eraseFile(companion(scratch, QStringLiteral("cdx")));
        if (job.eraseIndex)
            eraseIndexFile(companion(table, QStringLiteral("cdx")));

        MKDBF(layout, scratch);
        if (!exists(scratch) && job.noScratchText) {
            MSG(QString::fromLatin1(job.noScratchText), QStringLiteral("FILE ERROR"));
            result = false;
            return Outcome::Failed;
        }
        if (!exists(scratch) || !appendFromTable(table, scratch))
            return failed(job, table, scratch, scratchMemo);

        {
            DBSERVER server(scratch, false);
            if (!server.Used())
                return failed(job, table, scratch, scratchMemo);
            if (job.afterCopy)
                job.afterCopy(owner_, server);
            if (job.pack && !server.Pack()) {
                server.Close();
                return failed(job, table, scratch, scratchMemo);
            }
            server.Close();
        }

        const bool memo = layoutHasMemo(layout);
        if (!swapIn(scratch, memo ? scratchMemo : QString(), table,
                    memo ? companion(table, QStringLiteral("fpt")) : QString()))
            return failed(job, table, scratch, scratchMemo);
        if (job.afterSwap)
            job.afterSwap(table);
        if (job.flagDown == FlagDown::AfterSwap)
            lowerFlag(job);
        return Outcome::Rebuilt;
    }

  private:
    Outcome failed(const RebuildJob &job, const QString &table, const QString &scratch,
                   const QString &scratchMemo)
    {
        eraseFile(scratch);
        eraseFile(scratchMemo);
        result = false;
        if (MSG_YN(failedQuestion(job.table), QStringLiteral("FILE ERROR")))
            result = FINDCORRUPTION(table, QString::fromLatin1(tableEntry(job.table).name), owner_);
        return Outcome::Failed;
    }

    QWidget *owner_;
};

} // namespace

namespace
{
class PlainRename : public RebuildFileMover
{
  public:
    bool move(const QString &from, const QString &to) override { return QFile::rename(from, to); }
};

class FullRebuild : public TableRebuilder
{
  public:
    bool rebuild(const QString &key, QWidget *owner) override { return REBUILDDATA(key, owner); }
};
} // namespace

template <> RebuildFileMover &defaultService<RebuildFileMover>()
{
    static PlainRename rename;
    return rename;
}

template <> TableRebuilder &defaultService<TableRebuilder>()
{
    static FullRebuild full;
    return full;
}

bool REBUILDDATA(const QString &key, QWidget *owner)
{
    // The group named in the question: the last one set.
    static const char *const questionNames[] = {"Inventory", "Invoice", "Setup",    "Clients",
                                                "RMA",       "Orders",  "Supplier", "Sales Log"};
    QString name;
    for (int g = RebuildInventory; g <= RebuildSalesLog; ++g)
        if (RebuildFlags[size_t(g)])
            name = QString::fromLatin1(questionNames[g]);

    RestoreOnExit restore;
    CLOSEALLTABLES();
    DBSERVER::setExclusiveDefault(true);

    // Nobody else may work while the tables are rebuilt; without an
    // inventory only the setup group can be asked for.
    const QString inventory = ActiveInventoryFile.isEmpty()
                                  ? QString()
                                  : platform::findFile(platform::localPath(ActiveInventoryFile));
    if (key != QLatin1String("setup")) {
        if (!inventory.isEmpty()) {
            if (key.isEmpty() &&
                !MSG_OC(QStringLiteral("One or more data files may be processed for routine file "
                                       "maintenance. Please confirm that there are no other users "
                                       "on line.  To skip this, just press the Cancel button.") +
                            QChar(13) + QChar(13) + name,
                        QStringLiteral("OPTION")))
                return false;
        } else if (!key.isEmpty()) {
            MSG(QStringLiteral("No inventory is in use. Please pull the File menu down to Select "
                               "Location."),
                QStringLiteral("NOTHING TO PROCESS"));
            return false;
        }
    }

    restore.showBusy();
    CLOSEALLTABLES();
    Rebuild rebuild(owner);

    // The groups that run: the one named by the key and every flagged one,
    // decided before any runs, as the jobs lower the flags on their way.
    std::vector<const GroupKey *> wanted;
    for (const GroupKey &group : kGroupKeys)
        if (key == QLatin1String(group.key) || (group.flag && RebuildFlags[*group.flag]))
            wanted.push_back(&group);

    for (const RebuildJob &job : kJobs) {
        if (std::find(wanted.begin(), wanted.end(), &groupOf(job)) == wanted.end())
            continue;
        const QString table = tableOf(job);
        if (job.table == StoreTable::Inventory) {
            // The inventory's memo file must be there: without it nothing
            // further is rebuilt.
            if (table.isEmpty()) {
                MSG(QStringLiteral("No inventory location is in use."),
                    QStringLiteral("FILE ERROR"));
                rebuild.result = false;
                continue;
            }
            const QString memo = companion(table, QStringLiteral("fpt"));
            if (platform::findFile(memo).isEmpty()) {
                MSG(QStringLiteral("Missing file") + memo + QStringLiteral("."),
                    QStringLiteral("FILE NOT FOUND"));
                return false;
            }
        }
        rebuild.run(job, table);
    }

    restore.showNormal();
    if (key.isEmpty())
        MSG(QStringLiteral("File maintenance complete. Thank You."), QStringLiteral("DONE"));
    // Shared opening is put back by `restore`.
    return rebuild.result;
}
