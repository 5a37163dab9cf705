// Eight registers, each a process with a station code of its own, saving
// sales into one data folder at the same time for a bounded time: every sale
// number is given once, every sale's lines are in its station's sales log,
// each station's drawer holds what its own sales add up to, the inventory's
// stock is the start less what was sold, and the inventory's index holds.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTextStream>
#include <sys/wait.h>
#include <unistd.h>

#include "save_station.h"

namespace
{

constexpr int kRegisters = 8;
constexpr qint64 kMilliseconds = 1500;

// Untaxed items, so that each sale's amount due is the sum of its prices.
const QList<TestItem> &concurrencyItems()
{
    static const QList<TestItem> items = {
        {"A100", "APPLES", 1.25, false, false, 100000},
        {"B200", "BREAD", 2.50, false, false, 100000},
        {"C300", "CHEESE", 7.75, false, false, 100000},
        {"D400", "DATES", 4.10, false, false, 100000},
    };
    return items;
}

using SaveConcurrency = SaveStation;

TEST_F(SaveConcurrency, EightRegistersSavingAtOnceKeepEveryTableRight)
{
    fillInventory(concurrencyItems());
    const QString results = DataFolder + QStringLiteral("result");

    QList<pid_t> children;
    for (int r = 1; r <= kRegisters; ++r) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The real clock: lock waits must take real time here.
            installService<Clock>(nullptr);
            StationCode = QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
            POS *pos = openRegister();
            if (!pos)
                ::_exit(2);
            QFile out(results + StationCode);
            if (!out.open(QIODevice::WriteOnly))
                ::_exit(3);
            QTextStream lines(&out);
            QElapsedTimer timer;
            timer.start();
            int sale = 0;
            while (timer.elapsed() < kMilliseconds) {
                const int count = 1 + (sale + r) % 4;
                QStringList codes;
                for (int i = 0; i < count; ++i)
                    codes.append(QString::fromLatin1(
                        concurrencyItems().at((sale * 3 + i * 5 + r) % 4).code));
                for (const QString &code : codes)
                    scan(*pos, code);
                const double number = SaleNumber;
                pay(*pos, "Cash       ");
                if (!rows(*pos).isEmpty())
                    ::_exit(4);
                lines << QString::number(qint64(number)) << ' ' << codes.join(',') << '\n';
                lines.flush();
                ++sale;
            }
            out.close();
            ::_exit(messages.boxes().empty() ? 0 : 5);
        }
        children.append(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    QSet<qint64> numbers;
    QMap<QString, double> sold;
    int sales = 0;
    for (int r = 1; r <= kRegisters; ++r) {
        const QString station = QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
        SCOPED_TRACE(station.toStdString());
        QFile in(results + station);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QMap<QString, QStringList> expected; // INVNO -> codes in line order
        double amount = 0;
        int stationSales = 0;
        for (const QString &line :
             QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(' ');
            ASSERT_EQ(parts.size(), 2);
            const qint64 number = parts[0].toLongLong();
            EXPECT_FALSE(numbers.contains(number)) << "sale number " << number << " given twice";
            numbers.insert(number);
            const QStringList codes = parts[1].split(',');
            expected.insert("POS-" + parts[0], codes);
            for (const QString &code : codes) {
                sold[code] += 1;
                for (const TestItem &item : concurrencyItems())
                    if (code == QLatin1String(item.code))
                        amount += item.price;
            }
            ++stationSales;
        }
        ASSERT_GT(stationSales, 0);
        sales += stationSales;

        // The station's log holds exactly its sales' lines, in line order.
        QMap<QString, QStringList> logged;
        double loggedTotal = 0;
        SLOG log(DataFolder + "SALES" + station + ".DBF", true, true);
        ASSERT_TRUE(log.Used());
        for (log.GoTop(); !log.EOF_(); log.Skip()) {
            if (log.STAFF().trimmed().isEmpty())
                continue;
            logged[log.INVNO().trimmed()].append(log.PLU().trimmed());
            loggedTotal += log.TOTAL();
        }
        EXPECT_EQ(logged, expected);
        EXPECT_NEAR(loggedTotal, amount, 1e-6);

        // Its drawer holds what its own sales add up to.
        EXITOT totals(DataFolder + "TOTAL" + station + ".DBF", true, true);
        ASSERT_TRUE(totals.Used());
        totals.GoBottom();
        EXPECT_EQ(totals.RecCount(), 1u);
        EXPECT_NEAR(totals.R_TOTAL(), amount, 1e-6);
        EXPECT_NEAR(totals.R_CASH(), amount, 1e-6);
        EXPECT_NEAR(totals.NOTAXSALE(), amount, 1e-6);
        EXPECT_EQ(totals.CUSTCOUNT(), stationSales);
        EXPECT_TRUE(PendingSale::filesOf(station).isEmpty());
    }
    EXPECT_EQ(numbers.size(), sales);
    EXPECT_EQ(firstRecordField(StoreTable::Numbers, "LASTINVNO").toDouble(),
              1000 + sales + kRegisters)
        << "each register holds the number of its next sale";

    INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
    std::vector<std::string> problems;
    EXPECT_TRUE(inventory.workarea().checkOrders(problems).ok());
    EXPECT_TRUE(problems.empty());
    for (const TestItem &item : concurrencyItems()) {
        SCOPED_TRACE(item.code);
        const Record r = SaveStation::item(QString::fromLatin1(item.code));
        EXPECT_DOUBLE_EQ(r["ONHAND"].toDouble(), item.onHand - sold[item.code]);
        EXPECT_DOUBLE_EQ(r["YTDTOTAL"].toDouble(), sold[item.code]);
    }
}

} // namespace
