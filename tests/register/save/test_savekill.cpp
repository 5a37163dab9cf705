// A register killed at many points of a save: afterwards every table opens,
// the inventory's index is consistent, and the killed sale is either not
// recorded at all (killed before its pending-sale file was made), complete,
// or reported as pending and completed once when finished.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "controls/dbbrowser.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/saleslog/saleslogwindow.h"
#include "save_station.h"
#include "support/named_child.h"
#include "support/scoped_window.h"
#include "xbase/dbf.h"
#include "xbase/file.h"

namespace
{

// Counts the engine's writes; kills the process at the killAt-th.
class WriteCounter : public xbase::WriteObserver
{
  public:
    explicit WriteCounter(int killAt = 0) : killAt_(killAt) {}
    void beforeWrite(const std::string &, uint64_t, uint64_t) override
    {
        if (++writes_ == killAt_)
            ::raise(SIGKILL);
    }
    int writes() const { return writes_; }

  private:
    int killAt_;
    int writes_ = 0;
};

// Counts the points where a step's write is made; kills the process at the
// killAt-th (after the write, before anything else).
class AfterWriteCounter : public SaveCheckpoints
{
  public:
    explicit AfterWriteCounter(int killAt = 0) : killAt_(killAt) {}
    void reached(const QString &point) override
    {
        if (point.startsWith(QLatin1String("after ")) && ++points_ == killAt_)
            ::raise(SIGKILL);
    }
    int points() const { return points_; }

  private:
    int killAt_;
    int points_ = 0;
};

class SaveKill : public SaveStation
{
  protected:
    struct Snapshot {
        QList<Record> log;
        Record drawer;
        QList<Record> items;
        bool operator==(const Snapshot &) const = default;
    };

    // A fresh start with a kit of two parts, and the sale rung up.
    POS *ringUp()
    {
        startOver();
        setItem("3001", {{"KIT", "2002,BATTERY PACK,2|1002,TEA BOX,1"}});
        POS *pos = openRegister();
        if (!pos)
            return nullptr;
        scan(*pos, "1001");
        scan(*pos, "10050");
        scan(*pos, "3001");
        scan(*pos, "1001");
        return pos;
    }

    // The journals beside the store's tables: none once the register has
    // closed, whoever stopped before.
    static QStringList journalsLeft()
    {
        QStringList left;
        for (const QString &folder : {ProgramFolder, DataFolder})
            for (const QString &name :
                 QDir(folder).entryList({QStringLiteral("*.jnl")}, QDir::Files))
                left.append(name);
        return left;
    }

    static Snapshot snapshot()
    {
        return {logRecords(), drawer(), {item("1001"), item("10050"), item("3001")}};
    }

    // Every table of the sale opens and the inventory's orders hold each
    // record once, in order, under its current key.
    static void expectTablesSound()
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
        ASSERT_TRUE(inventory.Used()) << inventory.Status().toStdString();
        std::vector<std::string> problems;
        EXPECT_TRUE(inventory.workarea().checkOrders(problems).ok());
        EXPECT_TRUE(problems.empty()) << problems.front();
        SLOG log(tablePath(StoreTable::SalesLog), true, true);
        EXPECT_TRUE(log.Used());
        EXITOT totals(tablePath(StoreTable::DrawerTotals), true, true);
        EXPECT_TRUE(totals.Used());
    }
};

TEST_F(SaveKill, AWriterKilledAnywhereLeavesTheSaleWholeOrPendingAndFinishedOnce)
{
    // The sale saved without a kill, and how many writes its save makes.
    POS *pos = ringUp();
    ASSERT_NE(pos, nullptr);
    const Snapshot untouched = snapshot();
    // Another station reads the inventory while the sale is saved, and
    // closes it last.
    xbase::Table reader;
    ASSERT_TRUE(reader.open(QFile::encodeName(ActiveInventoryFile).toStdString(), {false, true}));
    WriteCounter counter;
    {
        ScopedService<xbase::WriteObserver> counting(counter);
        pay(*pos, "Cash       ");
    }
    const Snapshot reference = snapshot();
    ASSERT_EQ(reference.log.size(), 4);
    const int writes = counter.writes();
    ASSERT_GT(writes, 20);
    delete window_;
    window_ = nullptr;
    ASSERT_TRUE(reader.close());
    EXPECT_TRUE(journalsLeft().isEmpty()) << journalsLeft().join(' ').toStdString();

    constexpr int kPoints = 24;
    for (int i = 0; i < kPoints; ++i) {
        const int killAt = 1 + i * (writes - 1) / (kPoints - 1);
        SCOPED_TRACE("killed at write " + std::to_string(killAt) + " of " + std::to_string(writes));
        pos = ringUp();
        ASSERT_NE(pos, nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            WriteCounter killer(killAt);
            ScopedService<xbase::WriteObserver> killing(killer);
            pay(*pos, "Cash       ");
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // The parent's copy of the register stands for the dead one: it
        // goes without closing the register.
        delete window_;
        window_ = nullptr;

        expectTablesSound();
        const bool pending = !PendingSale::filesOf(StationCode).isEmpty();
        messages.clear();
        if (pending)
            messages.answer(MessageReply::Yes);
        pos = openRegister();
        ASSERT_NE(pos, nullptr);
        expectTablesSound();
        EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
        const Snapshot after = snapshot();
        delete window_;
        window_ = nullptr;
        EXPECT_TRUE(journalsLeft().isEmpty()) << journalsLeft().join(' ').toStdString();
        if (!pending) {
            EXPECT_TRUE(after == untouched || after == reference)
                << "no pending sale: nothing recorded, or all of it";
            EXPECT_TRUE(messages.boxes().empty());
            continue;
        }
        ASSERT_GE(messages.boxes().size(), 1u);
        EXPECT_EQ(messages.boxes().front().title, "PENDING SALE");
        const bool uncertain = messages.boxes().front().text.contains("to be checked");
        if (!uncertain) {
            EXPECT_TRUE(after == reference) << "finished, the sale is recorded exactly once";
            continue;
        }
        // A step killed inside its write may or may not have written (the
        // table's journal keeps each record whole): it is never written twice.
        EXPECT_LE(after.log.size(), reference.log.size());
        QStringList seen;
        for (const Record &r : after.log) {
            const QString key = r["PLU"].toString() + "/" + r["TOTAL"].toString();
            seen.append(key);
        }
        EXPECT_LE(seen.count("1001/9.99"), 2);
        for (qsizetype k = 0; k < after.items.size(); ++k) {
            const double now = after.items[k]["ONHAND"].toDouble();
            EXPECT_GE(now, reference.items[k]["ONHAND"].toDouble());
            EXPECT_LE(now, untouched.items[k]["ONHAND"].toDouble());
        }
    }
}

// A client's sale of twenty lines with a kit, a return put back in stock
// and a split tender, killed before each write the engine makes for its save and just
// after each step's write, one kill per run: the register opened again
// finishes the sale to exactly the tables the save gives when nothing stops
// it, and nothing is left to check or lying about; a void of the finished
// sale then takes back exactly what it takes back of the whole save.
TEST_F(SaveKill, ASaleKilledBeforeAnyWriteIsFinishedToTheTablesOfAWholeSave)
{
    testsupport::ScopedWindow list = testsupport::ScopedWindow::with<ItemPickListArgs>(
        "INVENTORYPICKLIST",
        [](QWidget *owner, const ItemPickListArgs &) -> QWidget * { return new QDialog(owner); });
    const QStringList codes = {"1001",  "10050", "1002", "3001",  "1001",  "2002",
                               "10050", "1001",  "1002", "2002",  "10050", "1001",
                               "1002",  "2002",  "1001", "10050", "2002",  "1001"};
    auto ringUp = [&]() -> POS * {
        startOver();
        setItem("3001", {{"KIT", "2002,BATTERY PACK,2|1002,TEA BOX,1"}});
        {
            DBSERVER clients(tablePath(StoreTable::Clients), false, false);
            clients.Zap();
        }
        // The client gets its customer number with this sale.
        setFirstRecordField(StoreTable::Numbers, "LASTCUSTNO", 500.0);
        POS *pos = openRegister();
        if (!pos)
            return nullptr;
        putClient(*pos,
                  {{"FNAME", "ANNA"}, {"LNAME", "BERG"}, {"CITY", "Springfield"}, {"STATE", "IL"}});
        for (const QString &code : codes)
            scan(*pos, code);
        dialogs.then([pos](QDialog *) {
            pos->OINVENTORY->Seek(QString("2002").leftJustified(16));
            EnteredCode = DialogText = "2002";
            DialogNumber = pos->OINVENTORY->RecNo();
            return int(QDialog::Accepted);
        });
        messages.answer(MessageReply::Yes); // back into stock
        pos->POSRETURN();
        messages.clear();
        return pos;
    };
    auto payIt = [](POS &pos) {
        SplitTender = "Visa";
        SplitAmount = 20;
        pay(pos, "Cash       ");
    };
    struct Tables {
        QList<Record> log;
        Record drawer;
        QList<Record> items;
        Record client;
        double lastNumber = 0;
        double lastCustomer = 0;
        QByteArray posting; // what a void of the sale takes back
        bool operator==(const Tables &) const = default;
    };
    auto tables = [] {
        Tables t{logRecords(), drawer(), {}, {}, 0, 0, {}};
        for (const char *code : {"1001", "10050", "1002", "2002", "3001"})
            t.items.append(item(code));
        DBSERVER clients(tablePath(StoreTable::Clients), true, true);
        clients.GoBottom();
        for (int i = 1; i <= clients.FCount(); ++i)
            t.client.insert(clients.FieldName(i), clients.FieldGet(i));
        // The account number is drawn at random: whether it is there counts.
        t.client["ACCTNO"] = !t.client["ACCTNO"].toString().trimmed().isEmpty();
        t.lastNumber = firstRecordField(StoreTable::Numbers, "LASTINVNO").toDouble();
        t.lastCustomer = firstRecordField(StoreTable::Numbers, "LASTCUSTNO").toDouble();
        if (const auto kept = keptSalePosting(LocationCode + "-1001"))
            t.posting = salePostingLine(*kept);
        return t;
    };

    // Voids the saved sale from the register's sales-log window.
    registerSalesLogWindows();
    auto voidSale = [this](POS &pos) {
        std::unique_ptr<ITEMSALESLOG> log(
            qobject_cast<ITEMSALESLOG *>(controls::makeWindow("ITEM_SALES_LOG", &pos)));
        ASSERT_NE(log, nullptr);
        testsupport::namedChild<DBBROWSER>(log.get(), "ODCBBROWSER1")
            ->gridModel()
            ->tableServer()
            ->GoTop();
        messages.clear();
        messages.answer(MessageReply::Yes);
        log->VOIDSALE();
        EXPECT_EQ(messages.last().title, "DONE");
    };

    POS *pos = ringUp();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(rows(*pos).size(), 20);
    ASSERT_EQ(rows(*pos).at(18).mid(72, 2), "TS") << "the return, back into stock, and its tax";
    const Tables untouched = tables();
    WriteCounter counter;
    AfterWriteCounter afterCounter;
    {
        ScopedService<xbase::WriteObserver> counting(counter);
        ScopedService<SaveCheckpoints> countingSteps(afterCounter);
        payIt(*pos);
    }
    ASSERT_TRUE(messages.boxes().empty());
    const Tables reference = tables();
    ASSERT_EQ(reference.log.size(), 19) << "every line but the tax refund";
    ASSERT_NE(reference.drawer["R_VISA"].toDouble(), 0) << "the split tender is posted";
    ASSERT_EQ(reference.client["CUSTNO"].toString().trimmed(), "501");
    ASSERT_TRUE(reference.client["ACCTNO"].toBool());
    ASSERT_TRUE(reference.client["NOTES"].toString().contains("SALE# 1001"));
    ASSERT_FALSE(reference.posting.isEmpty());
    voidSale(*pos);
    const Tables voided = tables();
    ASSERT_TRUE(voided.items != reference.items) << "the void puts the stock back";
    const int writes = counter.writes();
    const int afterWrites = afterCounter.points();
    ASSERT_GT(afterWrites, 40);

    int finished = 0;
    for (int round = 1; round <= writes + afterWrites; ++round) {
        const bool beforeWrite = round <= writes;
        const int killAt = beforeWrite ? round : round - writes;
        SCOPED_TRACE((beforeWrite ? "killed before write " : "killed after step write ") +
                     std::to_string(killAt));
        pos = ringUp();
        ASSERT_NE(pos, nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            WriteCounter killer(beforeWrite ? killAt : 0);
            AfterWriteCounter afterKiller(beforeWrite ? 0 : killAt);
            ScopedService<xbase::WriteObserver> killing(killer);
            ScopedService<SaveCheckpoints> killingSteps(afterKiller);
            payIt(*pos);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        delete window_;
        window_ = nullptr;

        const bool pending = !PendingSale::filesOf(StationCode).isEmpty();
        messages.clear();
        if (pending)
            messages.answer(MessageReply::Yes);
        pos = openRegister();
        ASSERT_NE(pos, nullptr);
        expectTablesSound();
        EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
        EXPECT_TRUE(QDir(DataFolder).entryList({"PENDING*.SAV.new"}, QDir::Files).isEmpty())
            << "a pending-sale file stopped while written is removed";
        const Tables after = tables();
        if (!pending) {
            // Killed while the pending-sale file was being written, nothing
            // of the sale reached a table; killed once it was removed (the
            // next sale taking its number), all of it did.
            const Tables &whole = finished == 0 ? untouched : reference;
            EXPECT_TRUE(after.log == whole.log && after.drawer == whole.drawer &&
                        after.items == whole.items && after.client == whole.client &&
                        after.lastCustomer == whole.lastCustomer && after.posting == whole.posting);
            EXPECT_TRUE(messages.boxes().empty());
            EXPECT_TRUE(finished == 0 || (beforeWrite && killAt > writes - 5))
                << "the file is there throughout";
            continue;
        }
        ++finished;
        ASSERT_EQ(messages.boxes().size(), 1u) << messages.last().text.toStdString();
        EXPECT_EQ(messages.boxes().front().title, "PENDING SALE");
        EXPECT_FALSE(messages.boxes().front().text.contains("to be checked"))
            << messages.boxes().front().text.toStdString();
        EXPECT_TRUE(after == reference) << "finished whole, and recorded once";
        voidSale(*pos);
        EXPECT_TRUE(tables() == voided) << "the void takes back what it takes of a whole save";
        if (HasFailure())
            break;
    }
    EXPECT_GT(finished, writes);
}

} // namespace
