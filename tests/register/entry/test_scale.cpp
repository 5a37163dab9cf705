// Weighing on the scale from the item-detail dialog: reading the weight out
// of a scale's answer, and Get Weight and Zero Scale against a scale on a
// pseudo-terminal that answers the weigh command as a scale does.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <atomic>
#include <mutex>
#include <thread>

#include "controls/windows.h"
#include "register/devices/scalereply.h"
#include "register/entry/itemdetail.h"
#include "register/sale/itemdialogregistry.h"
#include "register_station.h"
#include "support/pseudo_terminal.h"

namespace
{

using testsupport::PseudoTerminal;

TEST(ScaleReply, TheWeightIsTheFirstNumberWithAPointElseTheFirstNumber)
{
    struct Case {
        const char *reply;
        double weight;
    };
    const Case cases[] = {
        {"  1.25 LB\r", 1.25},
        {"+0001.250kg", 1.25},
        {"S1 0.50", 0.50},     // a status field before the weight
        {"1.25LB S10", 1.25},  // and after it
        {"ST 2.5kg S00", 2.5}, // a status field of zeros after it
        {"ST,GS,  2.5kg\r\n", 2.5},
        {"1.25/", 1.25},
        {"-0.20 kg S1", -0.20},
        {"0012 LB S3", 12}, // no point anywhere: the first number
        {"", 0},
        {"kg", 0},
        {".75", 0.75},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(scaleReplyWeight(c.reply), c.weight) << c.reply;
}

// A scale on the pty: every weigh command "W" it hears is answered with the
// next of its answers (an empty one: silence); what it heard is kept.
class ScaleOnPty
{
  public:
    ScaleOnPty(PseudoTerminal &pty, QList<QByteArray> answers)
        : pty_(pty), answers_(std::move(answers)), thread_([this] { run(); })
    {
    }
    ~ScaleOnPty()
    {
        stop_ = true;
        thread_.join();
    }
    QByteArray heard()
    {
        std::lock_guard lock(mutex_);
        return heard_;
    }

  private:
    void run()
    {
        while (!stop_) {
            const QByteArray bytes = pty_.received();
            for (const char c : bytes) {
                std::lock_guard lock(mutex_);
                heard_ += c;
                if (c == 'W' && !answers_.isEmpty()) {
                    const QByteArray answer = answers_.takeFirst();
                    if (!answer.isEmpty())
                        pty_.send(answer);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    PseudoTerminal &pty_;
    QList<QByteArray> answers_;
    std::mutex mutex_;
    QByteArray heard_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class Scale : public RegisterStation
{
  protected:
    Scale()
    {
        registerSaleItemDialogs();
        AccessLevel = 4;
        station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
        station().settings().WRITESTRING("POS", "UseScale", "TRUE");
        // A pseudo-terminal takes no parity and no 7-bit line: the scale
        // here uses the 8-bit preset.
        station().settings().WRITESTRING("POS", "Scale Settings", "com7:,SCALE2,W,Z");
        station().settings().WRITESTRING("Ports", "COM7", pty.device());
        INVENTORYSERVER inventory(ActiveInventoryFile, false);
        inventory.SetOrder(INVENTORYSERVER::ByCode);
        inventory.Seek(QString("10050").leftJustified(16));
        inventory.RLock();
        inventory.SCALE(true);
        inventory.Commit();
        inventory.Unlock();
    }
    ~Scale() override { AccessLevel = 0; }

    // Scans the scale item; `work` presses the dialog's buttons.
    void weigh(POS &pos, std::function<void(POSITEMDETAIL &)> work)
    {
        scanWithDialog(pos, "10050", std::move(work));
    }

    PseudoTerminal pty;
};

TEST_F(Scale, TheWeightBecomesTheQuantityAndTheItemGoesOnTheSale)
{
    ASSERT_TRUE(pty.valid());
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    struct Case {
        QByteArray answer;
        const char *quantity;
    };
    const Case cases[] = {
        {"S1 0.50 kg\r", "0.50"},            // not 10.50
        {"1.25LB S10\r", "1.25"},            // not 10
        {"ST,GS,+0001.250kg S00\r", "1.25"}, // weighs, though the answer ends in 0
    };
    QList<QByteArray> answers;
    for (const Case &c : cases)
        answers << c.answer;
    ScaleOnPty scale(pty, answers);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        weigh(*pos, [](POSITEMDETAIL &d) {
            EXPECT_TRUE(d.findChild<QPushButton *>("GETWEIGHT")->isEnabled());
            d.GETWEIGHT();
        });
    }
    for (const MessageRequest &box : messages.boxes())
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    ASSERT_EQ(rows(*pos).size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(rows(*pos).at(i).mid(55, 8).trimmed(), cases[i].quantity) << i;
    EXPECT_EQ(scale.heard(), "WWW") << "the command as set, with nothing added";
}

TEST_F(Scale, NoValidWeightAsksToTryAgainAndGivingUpAddsNothing)
{
    ASSERT_TRUE(pty.valid());
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ScaleOnPty scale(pty, {"", "ST 0.00kg", "+0001.250kg"});
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    weigh(*pos, [](POSITEMDETAIL &d) { d.GETWEIGHT(); });
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.last().title, "ERROR READING SCALE");
    EXPECT_TRUE(messages.last().text.startsWith("NO VALID WEIGHT RECEIVED FROM THE SCALE. \r\r"));
    EXPECT_EQ(rows(*pos).value(0).mid(55, 8).trimmed(), "1.25");
    EXPECT_EQ(scale.heard(), "WWW");

    messages.answer(MessageReply::No);
    weigh(*pos, [](POSITEMDETAIL &d) {
        d.GETWEIGHT();
        EXPECT_EQ(d.POSDETAILQTY->text(), "0.00");
    });
    EXPECT_EQ(rows(*pos).size(), 1) << "giving up adds no line";
}

TEST_F(Scale, ZeroScaleSendsItsCommandAndAPortThatDoesNotOpenIsSaid)
{
    ASSERT_TRUE(pty.valid());
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ScaleOnPty scale(pty, {});
    const auto staysOpen = [](POSITEMDETAIL &d, void (POSITEMDETAIL::*button)()) {
        bool closed = false;
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        (d.*button)();
        EXPECT_FALSE(closed) << "the dialog stays open";
        d.POSDETAILCANCELBUTTON();
    };
    weigh(*pos, [&](POSITEMDETAIL &d) { staysOpen(d, &POSITEMDETAIL::ZEROSCALE); });
    EXPECT_EQ(scale.heard(), "Z");
    EXPECT_TRUE(messages.boxes().empty());

    ScalePort = "com9:"; // maps to no device
    weigh(*pos, [&](POSITEMDETAIL &d) { staysOpen(d, &POSITEMDETAIL::GETWEIGHT); });
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "SERIAL PORT ERROR");
    EXPECT_TRUE(messages.last().text.startsWith(
        "Error communicating with the serial port COM9:. If this was working then stopped try "
        "restarting the computer to correct the problem, otherwise check the serial port "
        "settings.\r\n\r\n"));
    EXPECT_TRUE(rows(*pos).isEmpty());
}

} // namespace
