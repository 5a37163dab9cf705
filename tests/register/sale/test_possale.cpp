// The sale around its lines: the number each new sale takes under the
// counter's lock (and what a refused lock means), deleting the last row,
// the Pay button, and closing the register with or without a sale.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "common/clock.h"
#include "controls/windows.h"
#include "register_in_shell.h"
#include "register_station.h"
#include "support/manual_clock.h"
#include "support/scoped_window.h"
#include "xbase/file.h"

namespace
{

using RegisterSale = RegisterStation;

double lastInvoiceNumber()
{
    return RegisterStation::firstRecordField(StoreTable::Numbers, "LASTINVNO").toDouble();
}

// The sales-log records of sale `number` logged as voided.
int voidedLogRecords(const QString &number)
{
    DBSERVER log(tablePath(StoreTable::SalesLog), true, true);
    int count = 0;
    for (log.GoTop(); !log.EOF_(); log.Skip())
        if (log.FieldGet("INVNO").toString().trimmed() == number &&
            log.FieldGet("SALESTATUS").toString().trimmed() == "VOIDED")
            ++count;
    return count;
}

TEST_F(RegisterSale, EachNewSaleTakesTheNextNumberAndClosingGivesAnUnusedOneBack)
{
    setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
    ProductCaption = "Tolvane";
    StoreName = "Main Street";
    QMainWindow shell;
    delete window_;
    window_ = new POS(&shell);
    POS *pos = window_;
    EXPECT_EQ(SaleNumber, 1001);
    EXPECT_EQ(lastInvoiceNumber(), 1001);
    EXPECT_EQ(pos->OCCINVNOBUTTON->text(), "1001");
    EXPECT_EQ(shell.windowTitle(), "TOLVANE - MAIN STREET  -  STORE POS  -  SALE# 1001");

    pos->RESETDEFAULTS();
    EXPECT_EQ(SaleNumber, 1002);
    EXPECT_EQ(lastInvoiceNumber(), 1002);

    // Nothing sold: the number goes back, and the caption loses it.
    pos->CLOSE();
    EXPECT_EQ(lastInvoiceNumber(), 1001);
    EXPECT_EQ(shell.windowTitle(), "TOLVANE - MAIN STREET  -  STORE POS");
    EXPECT_TRUE(pos->isClosed());
    delete window_;
    window_ = nullptr;

    // Another station took a number meanwhile: the counter stays as it set it.
    pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(SaleNumber, 1002);
    setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1003.0);
    pos->CLOSE();
    EXPECT_EQ(lastInvoiceNumber(), 1003);
}

// Stops the station at its first write to the number counter (the record
// locked, the new number not yet written) until the other station says go.
class PauseAtCounter : public xbase::WriteObserver
{
  public:
    PauseAtCounter(int tell, int hear) : tell_(tell), hear_(hear) {}
    void beforeWrite(const std::string &path, uint64_t, uint64_t) override
    {
        const QString name = QFileInfo(QString::fromStdString(path)).fileName();
        if (paused_ || !name.startsWith(counterName(), Qt::CaseInsensitive))
            return;
        paused_ = true;
        char c = 'h';
        (void)!::write(tell_, &c, 1);
        (void)!::read(hear_, &c, 1);
    }
    static QString counterName()
    {
        return QFileInfo(tablePath(StoreTable::Numbers)).completeBaseName() + QLatin1Char('.');
    }

  private:
    int tell_;
    int hear_;
    bool paused_ = false;
};

// A clock whose first wait runs `onWait` first.
class HandOverClock : public ManualClock
{
  public:
    std::function<void()> onWait;
    void wait(double seconds) override
    {
        if (onWait)
            std::exchange(onWait, nullptr)();
        ManualClock::wait(seconds);
    }
};

TEST_F(RegisterSale, ClosingNeverGivesBackANumberAnotherStationTookWhileTheCounterWasLocked)
{
    setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
    int up[2], down[2];
    ASSERT_EQ(::pipe(up), 0);
    ASSERT_EQ(::pipe(down), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        // The second station opens its register when told: it takes the
        // next number and stops holding the counter's lock.
        char c = 0;
        if (::read(down[0], &c, 1) != 1)
            ::_exit(2);
        StationCode = QStringLiteral("002");
        PauseAtCounter pause(up[1], down[0]);
        ScopedService<xbase::WriteObserver> pausing(pause);
        POS *second = open();
        c = 'd';
        (void)!::write(up[1], &c, 1);
        ::_exit(second && SaleNumber == 1002 ? 0 : 3);
    }
    ::close(up[1]);
    ::close(down[0]);
    // However the test ends, the other station is let go and waited for.
    bool reaped = false;
    const auto letGo = qScopeGuard([&] {
        ::close(down[1]);
        ::close(up[0]);
        if (!reaped)
            ::waitpid(other, nullptr, 0);
    });
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(SaleNumber, 1001);
    char c = 'g';
    ASSERT_EQ(::write(down[1], &c, 1), 1);
    ASSERT_EQ(::read(up[0], &c, 1), 1);
    ASSERT_EQ(c, 'h') << "the other station holds the counter";
    EXPECT_EQ(lastInvoiceNumber(), 1001) << "its number is not written yet";

    // This register closes: the counter still reads its number, but is
    // locked; while it waits, the other station writes its number.
    HandOverClock clock;
    clock.onWait = [&] {
        char go = 'c';
        ASSERT_EQ(::write(down[1], &go, 1), 1);
        ASSERT_EQ(::read(up[0], &go, 1), 1);
        EXPECT_EQ(go, 'd');
    };
    ScopedService<Clock> useClock(clock);
    pos->CLOSE();
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    reaped = true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_GT(clock.waited(), 0) << "the close waited for the counter";
    EXPECT_EQ(lastInvoiceNumber(), 1002) << "the other station's number stays taken";
}

TEST_F(RegisterSale, ARefusedCounterLockGivesNoNumberAndTheSaleCannotBePaid)
{
    setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    ManualClock clock;
    ScopedService<Clock> useClock(clock);
    auto other = std::make_unique<DBSERVER>(tablePath(StoreTable::Numbers), true, false);
    other->GoTop();
    ASSERT_TRUE(other->RLock()) << "another station holds the counter";

    messages.answer(MessageReply::Cancel);
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes().at(0).title, "RECORD BUSY");
    EXPECT_EQ(messages.boxes().at(1).title, "SALE NUMBER");
    EXPECT_EQ(messages.boxes().at(1).icon, MessageIcon::Stop);
    EXPECT_EQ(SaleNumber, 0) << "no number that another station may also take";
    EXPECT_EQ(pos->OCCINVNOBUTTON->text(), "Inv#");
    EXPECT_EQ(lastInvoiceNumber(), 1000);

    // Pay tries again; while the lock is refused the payment does not open.
    scan(*pos, "1001");
    messages.clear();
    messages.answer(MessageReply::Cancel);
    pos->POSSALETOTAL();
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.last().title, "SALE NUMBER");
    EXPECT_EQ(SaleNumber, 0);

    // Once the counter is free Pay takes the number, then goes on to the
    // payment window (not in this program yet).
    other.reset();
    messages.clear();
    pos->POSSALETOTAL();
    EXPECT_EQ(SaleNumber, 1001);
    EXPECT_EQ(pos->OCCINVNOBUTTON->text(), "1001");
    EXPECT_EQ(lastInvoiceNumber(), 1001);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().text, "The Payment window is not available in this version yet.");

    // The next sale finds the counter held again: the register now holds no
    // number, so closing it gives none back.
    other = std::make_unique<DBSERVER>(tablePath(StoreTable::Numbers), true, false);
    other->GoTop();
    ASSERT_TRUE(other->RLock());
    messages.answer(MessageReply::Cancel);
    pos->RESETDEFAULTS();
    EXPECT_EQ(pos->OCCINVNOBUTTON->text(), "Inv#");
    other.reset();
    pos->CLOSE();
    EXPECT_EQ(lastInvoiceNumber(), 1001);
}

TEST_F(RegisterSale, PayOpensThePaymentWindowByNameForASaleOnly)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    int opened = 0;
    testsupport::ScopedWindow payment("POSTOTAL", [&](QWidget *owner) -> QWidget * {
        ++opened;
        EXPECT_EQ(owner, pos);
        for (QPushButton *b : pos->pushButtons())
            EXPECT_FALSE(b->isEnabled());
        return new QDialog(owner);
    });
    pos->POSSALETOTAL();
    EXPECT_EQ(opened, 0) << "an empty sale is not paid";
    scan(*pos, "1001");
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    pos->POSSALETOTAL();
    EXPECT_EQ(opened, 1);
    EXPECT_DOUBLE_EQ(SaleTotal, 9.99);
    EXPECT_TRUE(pos->OCCPOSSALETOTAL->isEnabled());
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(RegisterSale, DeleteTakesOffTheLastRowWhateverIsSelected)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->POSDELETEITEM(); // an empty sale: nothing happens
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_EQ(pos->SLEAMTDUE(), "0.00");

    scan(*pos, "1001");
    scan(*pos, "10050");
    // A credit line starts with blanks: it keeps them when a later row goes.
    LineDescription = "COUPON";
    LinePriceText = "1.00";
    pos->ADDITEM("CREDIT");
    pos->ADDITEM("CREDIT");
    const QStringList before = rows(*pos);
    ASSERT_EQ(before.size(), 4);
    pos->LDELETELINES = true; // a middle row was selected
    pos->POSDELETEITEM();
    EXPECT_EQ(rows(*pos), before.mid(0, 3));
    EXPECT_FALSE(pos->LDELETELINES);
    EXPECT_EQ(pos->SLEAMTDUE(), "17.98");
    pos->POSDELETEITEM();
    pos->POSDELETEITEM();
    EXPECT_EQ(rows(*pos), before.mid(0, 1));
    pos->POSDELETEITEM();
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_TRUE(pos->SLESUBTOTAL().isEmpty());
    EXPECT_TRUE(pos->SLETAXES().isEmpty());
    EXPECT_EQ(pos->SLEAMTDUE(), "0.00");
    EXPECT_EQ(LineQtyText, "1");
}

TEST_F(RegisterSale, ClosingAsksAsTheSaleAndTheUserRequire)
{
    setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");

    // A sale on the screen: No keeps the register open with its sale.
    messages.answer(MessageReply::No);
    pos->POSCLOSE();
    EXPECT_EQ(messages.last().title, "INCOMPLETE SALE");
    EXPECT_EQ(messages.last().text,
              "There is still a transaction on the screen. Closing the POS window will log a "
              "voided sale. Are you sure you want to quit?");
    EXPECT_EQ(messages.last().buttons, MessageButtons::YesNo);
    EXPECT_FALSE(pos->isClosed());
    EXPECT_EQ(rows(*pos).size(), 1);

    // Closed from outside (the main window's shutdown): no question; the
    // sale is logged as voided and the number goes back.
    messages.clear();
    pos->close();
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_TRUE(pos->isClosed());
    EXPECT_FALSE(pos->isVisible());
    EXPECT_EQ(voidedLogRecords("POS-1001"), 1);
    EXPECT_EQ(lastInvoiceNumber(), 1000);
    EXPECT_EQ(pos->ONUMBERS, nullptr) << "its tables are closed";

    // An empty register: a level 1 or 2 user is asked, level 3 or 4 is not.
    struct Case {
        int level;
        bool asked;
    };
    for (const Case c : {Case{2, true}, Case{1, true}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.level);
        AccessLevel = c.level;
        pos = open();
        ASSERT_NE(pos, nullptr);
        messages.clear();
        if (c.asked)
            messages.answer(MessageReply::No);
        pos->POSCLOSE();
        if (c.asked) {
            EXPECT_EQ(messages.last().title, "CONFIRM");
            EXPECT_EQ(messages.last().text, "Are you sure you want to close the Point-Of-Sale?");
            EXPECT_FALSE(pos->isClosed());
            messages.answer(MessageReply::Yes);
            pos->POSCLOSE();
        } else {
            EXPECT_TRUE(messages.boxes().empty());
        }
        EXPECT_TRUE(pos->isClosed());
    }
}

// The program's shutdown closes the register as any window, whoever is
// signed in: nothing is asked (Exit would ask this user), the sale on the
// screen is logged as voided and the program ends.
TEST_F(RegisterSale, TheProgramsShutdownClosesTheRegisterWithoutAQuestion)
{
    setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    RegisterInShell opened;
    ASSERT_NE(opened.pos, nullptr);
    AccessLevel = 1;
    QPointer<POS> pos = opened.pos;
    scan(*pos, "1001");
    ASSERT_EQ(rows(*pos).size(), 1);
    messages.clear();
    opened.shell.FILEEXIT();
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_TRUE(opened.shell.isShutDown());
    EXPECT_TRUE(pos.isNull() || pos->isClosed());
    EXPECT_EQ(voidedLogRecords("POS-1001"), 1);
    EXPECT_EQ(lastInvoiceNumber(), 1000);
}

} // namespace
