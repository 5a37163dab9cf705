// A store's day with stops, run by hand: eight registers, each a process
// with a station code of its own, sell on one data folder (cash sales of one
// to five items out of forty, every seventh with a new client who gets a
// customer number) while this process kills one of them at random every two
// to five seconds and starts it again, as a register that is switched off
// and on. The register started again finishes the sale it left pending. At
// the end every register stops, and the tables are checked:
//
// - every sale number and every customer number is given once;
// - every sale each register finished is in its station's sales log, line
//   for line, and a sale killed in the middle is there whole or not at all;
// - each station's drawer holds what its log adds up to, and counts its
//   sales;
// - the inventory's stock is the start less what the logs sold;
// - every index of the data and program folders is consistent;
// - no register said "could not be written safely";
// - no pending-sale file is left;
// - no journal is left beside a table.
//
//     bench_registerkills [SECONDS]     (600 unless given)
//
// The store is made afresh under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") + "/registerkills/". The figures and
// every failed check go to the standard output; the exit status is 0 when
// every check holds.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_station.h"
#include "common/globals.h"
#include "register/sale/pos.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/drawertotals.h"
#include "tables/inventoryserver.h"
#include "tables/saleslog.h"
#include "xbase/workarea.h"

namespace
{

constexpr int kRegisters = 8;
constexpr uint32_t kItems = 40;

QString stationOf(int r)
{
    return QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
}

// The register's boxes: answered as AnsweringMessages answers them, and
// each one written to the station's file of boxes.
class RecordedMessages : public AnsweringMessages
{
  public:
    explicit RecordedMessages(const QString &file) : out_(file)
    {
        (void)out_.open(QIODevice::Append);
    }
    MessageReply show(const MessageRequest &request) override
    {
        QString text = request.title + QStringLiteral(": ") + request.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
        out_.write(text.toUtf8() + '\n');
        out_.flush();
        return AnsweringMessages::show(request);
    }

  private:
    QFile out_;
};

// One register: sells until `end` (milliseconds since the epoch). Each sale
// is noted before it is paid ("BEGIN number codes") and once it is saved
// ("DONE number").
int runRegister(int argc, char **argv, const QString &root, const QString &station, qint64 end)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto ini = pointStationAt(root);
    StationCode = station;
    RecordedMessages messages(DataFolder + QStringLiteral("boxes") + station +
                              QStringLiteral(".txt"));
    ClosingDialogs dialogs;
    installHeadlessRegister(messages, dialogs);
    QFile notes(DataFolder + QStringLiteral("sales") + station + QStringLiteral(".txt"));
    if (!notes.open(QIODevice::Append))
        return 2;
    QWidget owner;
    std::unique_ptr<POS> pos = openRegister(owner);
    if (!pos)
        return 3;
    std::mt19937 rng(uint32_t(QDateTime::currentMSecsSinceEpoch()) ^ uint32_t(::getpid()));
    int sale = 0;
    while (QDateTime::currentMSecsSinceEpoch() < end) {
        pos->LINEITEMS(QString());
        QStringList codes;
        const int count = 1 + int(rng() % 5);
        for (int i = 0; i < count; ++i) {
            const QString code = QString::fromStdString(benchtables::pluOf(1 + rng() % kItems));
            codes << code;
            scanCode(*pos, code);
        }
        if (++sale % 7 == 0 && pos->OCLIENT) {
            // A new client on the sale: the save gives it its customer number.
            const QString name = QStringLiteral("CLIENT") + station + QString::number(sale);
            {
                DBSERVER clients(tablePath(StoreTable::Clients), true, false);
                if (clients.Append()) {
                    clients.FieldPut(QStringLiteral("FNAME"), name);
                    clients.FieldPut(QStringLiteral("LNAME"), QStringLiteral("SHOPPER"));
                    clients.FieldPut(QStringLiteral("CITY"), QStringLiteral("SPRINGFIELD"));
                    clients.Commit();
                    clients.Unlock();
                }
            }
            pos->OCLIENT->GoTop();
            pos->OCLIENT->GoBottom();
            pos->MLECLIENT(name + QStringLiteral(" SHOPPER\r\nSPRINGFIELD IL"));
        }
        const qint64 number = qint64(SaleNumber);
        notes.write(QStringLiteral("BEGIN %1 %2\n").arg(number).arg(codes.join(',')).toUtf8());
        notes.flush();
        pos->SHOWSUBTOTAL();
        SaleTender = QStringLiteral("Cash       ");
        SplitAmount = 0;
        TotalTendered = SaleTotal;
        pos->LINVOICE_PRINTED = true;
        pos->POSSAVE();
        if (!pos->LINEITEMS().isEmpty())
            return 4;
        notes.write(QStringLiteral("DONE %1\n").arg(number).toUtf8());
        notes.flush();
    }
    pos->CLOSE();
    SettingsIni = nullptr;
    return 0;
}

pid_t startRegister(const char *self, const QString &root, int r, qint64 end)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray rootBytes = root.toLocal8Bit();
        const QByteArray station = stationOf(r).toLatin1();
        const QByteArray endText = QByteArray::number(end);
        ::execl(self, self, "--register", rootBytes.constData(), station.constData(),
                endText.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    return pid;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

int failures = 0;
void fail(const QString &what)
{
    ++failures;
    std::printf("FAILED: %s\n", what.toLocal8Bit().constData());
}

// The checks of the store after the run; returns the number of sales found.
int checkStore(const QMap<QString, double> &startStock, int kills)
{
    QSet<qint64> numbers;
    QMap<QString, double> sold;
    int sales = 0, killedWhole = 0, killedNever = 0;
    for (int r = 1; r <= kRegisters; ++r) {
        const QString station = stationOf(r);
        // The sales the register noted, and which it finished.
        QMap<qint64, QStringList> begun;
        QSet<qint64> done;
        QFile notes(DataFolder + QStringLiteral("sales") + station + QStringLiteral(".txt"));
        if (!notes.open(QIODevice::ReadOnly)) {
            fail(station + QStringLiteral(": no notes of its sales"));
            continue;
        }
        for (const QString &line :
             QString::fromUtf8(notes.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() == 3 && parts[0] == QLatin1String("BEGIN"))
                begun.insert(parts[1].toLongLong(), parts[2].split(QLatin1Char(',')));
            else if (parts.size() == 2 && parts[0] == QLatin1String("DONE"))
                done.insert(parts[1].toLongLong());
        }
        // The log: each sale's codes in line order, and what it adds up to.
        QMap<qint64, QStringList> logged;
        double loggedTotal = 0;
        {
            SLOG log(DataFolder + QStringLiteral("SALES") + station + QStringLiteral(".DBF"), true,
                     true);
            if (!log.Used()) {
                fail(station + QStringLiteral(": the sales log does not open: ") + log.Status());
                continue;
            }
            for (log.GoTop(); !log.EOF_(); log.Skip()) {
                if (log.STAFF().trimmed().isEmpty())
                    continue;
                logged[log.INVNO().trimmed().section(QLatin1Char('-'), 1).toLongLong()].append(
                    log.PLU().trimmed());
                loggedTotal += log.TOTAL();
                sold[log.PLU().trimmed()] += log.FieldGet(QStringLiteral("QTY")).toDouble();
            }
        }
        for (auto it = logged.cbegin(); it != logged.cend(); ++it) {
            if (numbers.contains(it.key()))
                fail(QStringLiteral("sale number %1 given twice").arg(it.key()));
            numbers.insert(it.key());
            if (!begun.contains(it.key()))
                fail(station + QStringLiteral(": sale %1 logged but never rung up").arg(it.key()));
        }
        for (auto it = begun.cbegin(); it != begun.cend(); ++it) {
            const QStringList there = logged.value(it.key());
            if (done.contains(it.key())) {
                if (there != it.value())
                    fail(station +
                         QStringLiteral(": finished sale %1 logged as [%2], rung up as [%3]")
                             .arg(it.key())
                             .arg(there.join(','), it.value().join(',')));
            } else if (there.isEmpty()) {
                ++killedNever;
            } else if (there == it.value()) {
                ++killedWhole;
            } else {
                fail(station + QStringLiteral(": killed sale %1 logged in part: [%2] of [%3]")
                                   .arg(it.key())
                                   .arg(there.join(','), it.value().join(',')));
            }
        }
        sales += int(logged.size());
        // The drawer: what the log adds up to, and one customer a sale.
        double drawerTotal = 0, customers = 0;
        {
            EXITOT totals(DataFolder + QStringLiteral("TOTAL") + station + QStringLiteral(".DBF"),
                          true, true);
            if (!totals.Used()) {
                fail(station + QStringLiteral(": the drawer does not open"));
                continue;
            }
            for (totals.GoTop(); !totals.EOF_(); totals.Skip()) {
                drawerTotal += totals.R_TOTAL();
                customers += totals.CUSTCOUNT();
            }
        }
        if (qAbs(drawerTotal - loggedTotal) > 0.005)
            fail(station + QStringLiteral(": the drawer holds %1, the log adds up to %2")
                               .arg(drawerTotal, 0, 'f', 2)
                               .arg(loggedTotal, 0, 'f', 2));
        if (qRound(customers) != logged.size())
            fail(station + QStringLiteral(": the drawer counts %1 customers for %2 sales")
                               .arg(customers)
                               .arg(logged.size()));
        if (!PendingSale::filesOf(station).isEmpty())
            fail(station + QStringLiteral(": a pending-sale file is left"));
    }
    if (!QDir(DataFolder).entryList({QStringLiteral("PENDING*.SAV.new")}, QDir::Files).isEmpty())
        fail(QStringLiteral("a pending-sale file stopped while written is left"));

    // Customer numbers.
    {
        DBSERVER clients(tablePath(StoreTable::Clients), true, true);
        QSet<QString> given;
        int numbered = 0;
        for (clients.GoTop(); !clients.EOF_(); clients.Skip()) {
            const QString number = clients.FieldGet(QStringLiteral("CUSTNO")).toString().trimmed();
            if (number.isEmpty())
                continue;
            ++numbered;
            if (given.contains(number))
                fail(QStringLiteral("customer number ") + number + QStringLiteral(" given twice"));
            given.insert(number);
        }
        std::printf("clients numbered: %d\n", numbered);
    }

    // Stock.
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
        inventory.SetOrder(INVENTORYSERVER::ByCode);
        for (auto it = startStock.cbegin(); it != startStock.cend(); ++it) {
            if (!inventory.Seek(it.key().leftJustified(16))) {
                fail(QStringLiteral("item ") + it.key() + QStringLiteral(" not found"));
                continue;
            }
            const double now = inventory.FieldGet(QStringLiteral("ONHAND")).toDouble();
            if (qAbs(now - (it.value() - sold.value(it.key()))) > 1e-6)
                fail(QStringLiteral("item %1: %2 on hand, %3 less %4 sold expected")
                         .arg(it.key())
                         .arg(now)
                         .arg(it.value())
                         .arg(sold.value(it.key())));
        }
    }

    // Indexes.
    int indexes = 0;
    for (const QString &folder : {DataFolder, ProgramFolder}) {
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.DBF")}, QDir::Files)) {
            std::vector<std::string> problems;
            const xbase::Status s =
                xbase::checkTableIndexes((folder + name).toStdString(), problems);
            ++indexes;
            if (!s)
                fail(name + QStringLiteral(": ") + QString::fromStdString(s.text()));
            for (const std::string &p : problems)
                fail(QString::fromStdString(p));
        }
    }

    // Journals: the registers have stopped, and each table was opened
    // since, so none is left.
    for (const QString &folder : {DataFolder, ProgramFolder})
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.JNL")}, QDir::Files))
            fail(name + QStringLiteral(": a journal is left"));

    // What the registers said.
    int unsafe = 0;
    QMap<QString, int> boxes;
    for (int r = 1; r <= kRegisters; ++r) {
        QFile f(DataFolder + QStringLiteral("boxes") + stationOf(r) + QStringLiteral(".txt"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QString &line :
             QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.contains(QLatin1String("could not be written safely")))
                ++unsafe;
            QString kind = line.left(90);
            for (QChar &c : kind)
                if (c.isDigit())
                    c = QLatin1Char('#');
            ++boxes[kind];
        }
    }
    if (unsafe > 0)
        fail(QStringLiteral("%1 times \"could not be written safely\"").arg(unsafe));
    std::printf("sales: %d (%d kills; killed sales whole %d, never begun %d)\n", sales, kills,
                killedWhole, killedNever);
    std::printf("tables checked for their indexes: %d\n", indexes);
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
        std::printf("box x%d: %s\n", it.value(), it.key().toLocal8Bit().constData());
    return sales;
}

int runStore(int argc, char **argv, int seconds)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString root = benchStationRoot(QStringLiteral("registerkills"));
    QDir(root).removeRecursively();
    QString error;
    auto ini = pointRegisterStationAt(root, kItems, error);
    if (!error.isEmpty()) {
        std::printf("the store could not be made: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    // Untaxed items, so that each station's log adds up to its drawer.
    QMap<QString, double> startStock;
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, false, false);
        for (inventory.GoTop(); !inventory.EOF_(); inventory.Skip()) {
            inventory.FieldPut(QStringLiteral("TX1"), false);
            inventory.FieldPut(QStringLiteral("TX2"), false);
            inventory.FieldPut(QStringLiteral("ONHAND"), 100000.0);
            inventory.Commit();
            startStock.insert(inventory.FieldGet(QStringLiteral("PLU")).toString().trimmed(),
                              100000.0);
        }
    }
    SettingsIni = nullptr;
    ini.reset();

    std::printf("8 registers for %d s, load average before: %s\n", seconds,
                loadAverage().toLocal8Bit().constData());
    const qint64 end = QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000;
    std::vector<pid_t> registers(kRegisters + 1, 0);
    for (int r = 1; r <= kRegisters; ++r)
        registers[size_t(r)] = startRegister(argv[0], root, r, end);
    std::mt19937 rng(7);
    int kills = 0;
    for (;;) {
        const auto pause = std::chrono::milliseconds(2000 + rng() % 3000);
        if (QDateTime::currentMSecsSinceEpoch() + pause.count() >= end)
            break;
        std::this_thread::sleep_for(pause);
        const int r = 1 + int(rng() % kRegisters);
        const pid_t pid = registers[size_t(r)];
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            fail(QStringLiteral("register %1 ended by itself (status %2)").arg(r).arg(status));
        } else {
            ::kill(pid, SIGKILL);
            (void)::waitpid(pid, &status, 0);
            ++kills;
        }
        registers[size_t(r)] = startRegister(argv[0], root, r, end);
    }
    for (int r = 1; r <= kRegisters; ++r) {
        int status = 0;
        (void)::waitpid(registers[size_t(r)], &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fail(QStringLiteral("register %1 ended with status %2").arg(r).arg(status));
    }
    std::printf("load average after: %s\n", loadAverage().toLocal8Bit().constData());

    ini = pointStationAt(root);
    const int sales = checkStore(startStock, kills);
    std::printf("sales a minute: %.1f\n", sales * 60.0 / seconds);
    std::printf("%s\n", failures == 0 ? "every check holds" : "CHECKS FAILED");
    SettingsIni = nullptr;
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--register")
        return runRegister(argc, argv, QString::fromLocal8Bit(argv[2]),
                           QString::fromLatin1(argv[3]), QByteArray(argv[4]).toLongLong());
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    return runStore(argc, argv, seconds > 0 ? seconds : 600);
}
