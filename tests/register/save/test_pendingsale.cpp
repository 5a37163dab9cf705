// The recoverable save: a save stopped at any step leaves its pending-sale
// file; the register reports it when it opens and finishes it so that the
// sale ends up recorded exactly once, as an uninterrupted save records it.
#include <gtest/gtest.h>

#include <QFile>

#include "save_station.h"

namespace
{

struct Stopped {
};

// Stops the save, as a killed process would, when it reaches `point`.
class StopAt : public SaveCheckpoints
{
  public:
    explicit StopAt(QString point) : point_(std::move(point)) {}
    void reached(const QString &point) override
    {
        if (point == point_)
            throw Stopped{};
    }

  private:
    QString point_;
};

class PendingSaleTest : public SaveStation
{
  protected:
    struct Snapshot {
        QList<Record> log;
        Record drawer;
        QList<Record> items;
        double lastNumber = 0;
        bool operator==(const Snapshot &) const = default;
    };

    // Rings up and pays the sale every case saves.
    void ringUpAndPay(POS &pos)
    {
        scan(pos, "1001");
        scan(pos, "10050");
        scan(pos, "1001");
        SplitTender = "Visa";
        SplitAmount = 10;
        pay(pos, "Cash       ", 40);
    }

    static Snapshot snapshot()
    {
        return {logRecords(),
                drawer(),
                {item("1001"), item("10050")},
                firstRecordField(StoreTable::Numbers, "LASTINVNO").toDouble()};
    }
};

TEST_F(PendingSaleTest, ASaveStoppedAtAnyStepIsReportedAndFinishedOnce)
{
    // What the save records when nothing stops it.
    startOver();
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    ringUpAndPay(*pos);
    const Snapshot reference = snapshot();
    ASSERT_EQ(reference.log.size(), 3);
    ASSERT_TRUE(messages.boxes().empty());

    // A step's mark goes in with its record, so a save stopped after a write
    // leaves no step to check.
    const char *const points[] = {
        "before ITEM 1", "after ITEM 1", "before ITEM 3",   "before LOG 1", "after LOG 2",
        "before DRAWER", "after DRAWER", "before CURRENCY", "synced",
    };
    for (const char *point : points) {
        SCOPED_TRACE(point);
        startOver();
        pos = openRegister();
        ASSERT_NE(pos, nullptr);
        {
            StopAt stop(QString::fromLatin1(point));
            ScopedService<SaveCheckpoints> useStop(stop);
            EXPECT_THROW(ringUpAndPay(*pos), Stopped);
        }
        // The window goes as a dead process's would; its sale is pending.
        pos->CLOSE();
        ASSERT_EQ(PendingSale::filesOf(StationCode).size(), 1);
        EXPECT_EQ(firstRecordField(StoreTable::Numbers, "LASTINVNO").toDouble(), 1001)
            << "the pending sale keeps its number";

        messages.clear();
        messages.answer(MessageReply::Yes);
        pos = openRegister();
        ASSERT_NE(pos, nullptr);
        ASSERT_GE(messages.boxes().size(), 1u);
        const auto &question = messages.boxes().front();
        EXPECT_EQ(question.title, "PENDING SALE");
        EXPECT_TRUE(question.text.startsWith("Sale # 1001 was not completely saved."))
            << question.text.toStdString();
        EXPECT_FALSE(question.text.contains("to be checked")) << question.text.toStdString();
        EXPECT_EQ(messages.boxes().size(), 1u);
        EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
        EXPECT_TRUE(snapshot() == reference) << "recorded once, as without the stop";
        EXPECT_EQ(SaleNumber, 1002);

        // Finished once: the next opening asks nothing.
        messages.clear();
        pos->CLOSE();
        pos = openRegister();
        ASSERT_NE(pos, nullptr);
        EXPECT_TRUE(messages.boxes().empty());
    }
}

TEST_F(PendingSaleTest, APendingSaleNotFinishedNowIsAskedAboutAgain)
{
    startOver();
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    {
        StopAt stop(QStringLiteral("before LOG 1"));
        ScopedService<SaveCheckpoints> useStop(stop);
        EXPECT_THROW(ringUpAndPay(*pos), Stopped);
    }
    pos->CLOSE();
    const Snapshot stopped = snapshot();

    messages.answer(MessageReply::No);
    pos = openRegister();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(messages.last().title, "PENDING SALE");
    EXPECT_TRUE(messages.last().text.contains("Steps done: ITEM 1, ITEM 2, ITEM 3"))
        << messages.last().text.toStdString();
    EXPECT_EQ(SaleNumber, 1002) << "the next sale takes a number of its own";
    pos->CLOSE();
    EXPECT_TRUE(snapshot() == stopped) << "nothing more was written";
    EXPECT_EQ(PendingSale::filesOf(StationCode).size(), 1);

    messages.clear();
    messages.answer(MessageReply::Yes);
    pos = openRegister();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(logRecords().size(), 3);
    EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
}

// The station's currency file is replaced whole by the save: stopped after
// it was replaced (before the step's mark), the finished sale knows it by
// the text the file was to get and adds the takings once.
TEST_F(PendingSaleTest, ForeignCurrencyTakingsAreAddedOnceWhereverTheSaveStopped)
{
    const QString path = DataFolder + "currency." + StationCode;
    for (const char *point : {"before CURRENCY", "after CURRENCY"}) {
        SCOPED_TRACE(point);
        startOver();
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("US Dollar,0.75,100.00\r\nEuro,0.6,0.00\r\n");
        }
        POS *pos = openRegister();
        ASSERT_NE(pos, nullptr);
        ASSERT_EQ(CurrencyList.size(), 2);
        scan(*pos, "1001");
        ForeignCurrency = "US DOLLAR";
        SaleCurrencyAmount = 50;
        ChangeInForeign = false;
        {
            StopAt stop(QString::fromLatin1(point));
            ScopedService<SaveCheckpoints> useStop(stop);
            EXPECT_THROW(pay(*pos, "Cash       "), Stopped);
        }
        pos->CLOSE();
        messages.clear();
        messages.answer(MessageReply::Yes);
        pos = openRegister();
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(messages.boxes().size(), 1u);
        EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLatin1(file.readAll()),
                  "US Dollar,0.75,150.00\r\nEuro,0.6,0.00\r\n");
    }
    ForeignCurrency.clear();
    SaleCurrencyAmount = 0;
    CurrencyList.clear();
}

// The file itself: what a save writes before its first step survives, each
// mark is read back, and a mark cut short by the end of the process is not.
TEST_F(PendingSaleTest, TheFileKeepsTheSaleAndItsMarks)
{
    PendingSaleData data;
    data.station = "001";
    data.saleNumber = 1234;
    data.saleDate = QDate(2017, 5, 10);
    data.bootId = PendingSale::currentBootId();
    data.rows = {"ROW ONE\twith a tab", "ROW \\ TWO", ""};
    data.saleTender = "Cash       ";
    data.splitAmount = 12.5;
    data.cardReferences = {{"R_AuthCode", "XYZ"}};
    data.extra = {{"SINVBODY", "line 1\r\nline 2"}};
    {
        PendingSale file;
        ASSERT_TRUE(file.create(data));
        EXPECT_EQ(file.state("ITEM 1"), PendingSale::StepState::Due);
        file.start("ITEM 1");
        file.done("ITEM 1");
        file.start("LOG 1");
        file.done("LOG 1", "17");
        file.start("LOG 2");
        file.start("ITEM 3 GIFT", true);
    }
    const QString path = PendingSale::fileFor("001", 1234);
    {
        PendingSale second;
        QString error;
        EXPECT_FALSE(second.create(data, &error)) << "the pending sale is never overwritten";
        EXPECT_FALSE(error.isEmpty());
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("DONE LOG 2\t1"); // no line end: the process ended in the middle
    }
    ASSERT_EQ(PendingSale::filesOf("001"), QStringList{path});
    PendingSale read;
    ASSERT_TRUE(read.load(path));
    EXPECT_EQ(read.data().saleNumber, 1234);
    EXPECT_EQ(read.data().saleDate, QDate(2017, 5, 10));
    EXPECT_EQ(read.data().rows, data.rows);
    EXPECT_EQ(read.data().saleTender, "Cash       ");
    EXPECT_DOUBLE_EQ(read.data().splitAmount, 12.5);
    ASSERT_EQ(read.data().cardReferences.size(), 1);
    EXPECT_EQ(read.data().cardReferences.first().value, "XYZ");
    EXPECT_EQ(read.data().extra.value("SINVBODY"), "line 1\r\nline 2");
    EXPECT_EQ(read.state("ITEM 1"), PendingSale::StepState::Done);
    EXPECT_EQ(read.doneValue("LOG 1"), "17");
    EXPECT_EQ(read.state("LOG 2"), PendingSale::StepState::Due)
        << "stopped before its mark, a step wrote nothing and runs again";
    EXPECT_EQ(read.state("ITEM 3 GIFT"), PendingSale::StepState::Uncertain)
        << "a step that cannot tell whether it wrote is left for checking";
    EXPECT_EQ(read.state("DRAWER"), PendingSale::StepState::Due);
    EXPECT_EQ(read.doneSteps(), (QStringList{"ITEM 1", "LOG 1"}));
    EXPECT_EQ(read.uncertainSteps(), QStringList{"ITEM 3 GIFT"});
    EXPECT_FALSE(read.restarted()) << "written since the computer started";
    EXPECT_TRUE(read.remove());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(PendingSale::filesOf("001").isEmpty());
}

// Marks are durable only up to the last phase begun: after a restart of the
// computer every step of a begun phase not marked done is to be checked;
// steps of later phases still run. A file marked synced holds a whole sale.
TEST_F(PendingSaleTest, AfterARestartOnlyTheDurableMarksAreTrusted)
{
    PendingSaleData data;
    data.station = "001";
    data.saleNumber = 77;
    data.bootId = "a boot long ago";
    {
        PendingSale file;
        ASSERT_TRUE(file.create(data));
        file.beginPhase("ROWS");
        file.start("ITEM 1");
        file.done("ITEM 1");
    }
    PendingSale read;
    ASSERT_TRUE(read.load(PendingSale::fileFor("001", 77)));
    EXPECT_TRUE(read.restarted());
    EXPECT_EQ(read.state("ITEM 1"), PendingSale::StepState::Done);
    EXPECT_EQ(read.state("ITEM 2"), PendingSale::StepState::Uncertain);
    EXPECT_EQ(read.state("BACKORDER 3"), PendingSale::StepState::Uncertain);
    EXPECT_EQ(read.state("LOG 1"), PendingSale::StepState::Due);
    EXPECT_EQ(read.state("DRAWER"), PendingSale::StepState::Due);
    EXPECT_EQ(read.stepsToCheckAfterRestart(),
              QStringList{"every ITEM and BACKORDER step not done"});
    EXPECT_EQ(PendingSale::phaseOf("CLIENT COUNTER"), "CLIENT");
    EXPECT_EQ(PendingSale::phaseOf("WEBORDER"), "LOG");

    read.synced();
    PendingSale again;
    ASSERT_TRUE(again.load(PendingSale::fileFor("001", 77)));
    EXPECT_TRUE(again.isSynced());
    EXPECT_EQ(again.state("ITEM 2"), PendingSale::StepState::Done);
    EXPECT_EQ(again.state("CURRENCY"), PendingSale::StepState::Done);

    // The register removes a synced file without a word.
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_TRUE(PendingSale::filesOf("001").isEmpty());
}

TEST_F(PendingSaleTest, ASaveCutShortByARestartRunsOnlyTheStepsOfPhasesNotBegun)
{
    startOver();
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    {
        StopAt stop(QStringLiteral("before ITEM 3"));
        ScopedService<SaveCheckpoints> useStop(stop);
        EXPECT_THROW(ringUpAndPay(*pos), Stopped);
    }
    pos->CLOSE();
    // The file as a computer started since finds it.
    const QString path = PendingSale::fileFor(StationCode, 1001);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    const QByteArray boot = PendingSale::currentBootId().toLatin1();
    ASSERT_FALSE(boot.isEmpty());
    ASSERT_TRUE(text.contains("BOOTID " + boot));
    text.replace("BOOTID " + boot, "BOOTID another");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();

    messages.clear();
    messages.answer(MessageReply::Yes);
    pos = openRegister();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_TRUE(messages.boxes().front().text.contains("every ITEM and BACKORDER step not done"))
        << messages.boxes().front().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains("ITEM 3")) << messages.last().text.toStdString();
    // ITEM 3 (the second coffee) is left for checking; the log and the
    // drawer, not begun, are written.
    EXPECT_EQ(logRecords().size(), 3);
    EXPECT_DOUBLE_EQ(item("1001")["ONHAND"].toDouble(), 39);
    EXPECT_DOUBLE_EQ(item("10050")["ONHAND"].toDouble(), 24);
    EXPECT_DOUBLE_EQ(drawer()["CUSTCOUNT"].toDouble(), 1);
    EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
}

} // namespace

// A pending-sale file stopped while it was written never became the sale's
// file: the register's next open removes the station's own, and leaves
// another station's alone.
TEST_F(PendingSaleTest, ANewFileLeftHalfWrittenIsRemovedByTheStationsNextOpen)
{
    startOver();
    const QString own = PendingSale::fileFor(StationCode, 1001) + ".new";
    const QString other = PendingSale::fileFor(StationCode + "9", 1001) + ".new";
    for (const QString &file : {own, other}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TOLVANE PENDING SALE 1\nSALENUMBER 10");
    }
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_TRUE(QFile::exists(other));
    QFile::remove(other);
}
