// The register's options pad and its cash sale: the word each pad button
// leaves and what the register does with it, and the "CASH SALE" line that
// an amount on the number pad becomes.
#include <gtest/gtest.h>

#include <QPushButton>
#include <functional>
#include <memory>

#include "controls/numpad.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/drawer/drawerpad.h"
#include "register/sale/optionspad.h"
#include "register/sale/registerwindows.h"
#include "register/sale/salepads.h"
#include "register_in_shell.h"
#include "register_station.h"
#include "support/scoped_window.h"

namespace
{

class OptionsPad : public RegisterStation
{
  protected:
    OptionsPad()
    {
        registerRegisterWindows();
        station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    }

    // Opens the pad from the Options button and presses `button` on it;
    // notes whether the register's buttons were off while the pad was up.
    void pressOnPad(POS &pos, void (POSPOPMENU::*button)())
    {
        dialogs.then([this, &pos, button](QDialog *dialog) {
            auto *pad = qobject_cast<POSPOPMENU *>(dialog);
            EXPECT_NE(pad, nullptr);
            if (!pad)
                return int(QDialog::Rejected);
            buttonsOffWhilePadUp_ = !pos.OCCPOPMENU->isEnabled() && !pos.OCCCASHSALE->isEnabled();
            (pad->*button)();
            return pad->result();
        });
        pos.POPMENU();
    }
    bool buttonsOffWhilePadUp_ = false;
};

// Notes, for each box, whether the register's buttons were off when it came.
class ButtonsAtEachBox : public ScriptedMessages
{
  public:
    explicit ButtonsAtEachBox(POS &pos) : pos_(pos) {}
    MessageReply show(const MessageRequest &request) override
    {
        buttonsOff.push_back(!pos_.OCCPOPMENU->isEnabled());
        return ScriptedMessages::show(request);
    }
    std::vector<bool> buttonsOff;

  private:
    POS &pos_;
};

TEST_F(OptionsPad, EachButtonRunsItsCommandAndBackRunsNone)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    struct Case {
        void (POSPOPMENU::*button)();
        const char *command; // as the not-available box names it; empty: none runs
        bool buttonsOffMeanwhile;
        const char *box = nullptr; // the command's own box, when it is not the not-available one
    };
    const Case cases[] = {
        {&POSPOPMENU::SUSPENDSALE, "", false}, // no sale on screen: nothing to park
        {&POSPOPMENU::RECALLSALE, "Recall", true, "There are no suspended sales on file."},
        {&POSPOPMENU::VOIDSALE, "", false}, // no sale on screen: nothing to void
        {&POSPOPMENU::EXITBUTTON, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        ButtonsAtEachBox boxes(*pos);
        pos->SLECHANGE("5.00");
        DialogText = "stale";
        pressOnPad(*pos, c.button);
        EXPECT_TRUE(buttonsOffWhilePadUp_);
        if (*c.command) {
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_EQ(boxes.last().text,
                      c.box ? QString(c.box)
                            : QString("The %1 window is not available in this version yet.")
                                  .arg(c.command));
            EXPECT_EQ(boxes.buttonsOff.at(0), c.buttonsOffMeanwhile);
        } else {
            EXPECT_EQ(boxes.count(), 0u);
        }
        EXPECT_TRUE(pos->SLECHANGE().isEmpty());
        EXPECT_TRUE(DialogText.isEmpty());
        for (QPushButton *button : pos->pushButtons())
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
}

// The register runs as a child window of the main window's client area: each
// pad lies over the lower-left corner of the register, not of the main
// window, and is no wider than the register.
TEST_F(OptionsPad, ThePadsOfTheRegisterOpenedFromTheMainWindowLieOnTheRegister)
{
    RegisterInShell opened;
    POS *pos = opened.pos;
    ASSERT_NE(pos, nullptr);
    ASSERT_FALSE(pos->isWindow());
    const QPoint lowerLeft = pos->mapToGlobal(QPoint(0, pos->height()));
    ASSERT_NE(lowerLeft, opened.shell.mapToGlobal(QPoint(0, opened.shell.height())));

    const std::pair<const char *, std::function<QDialog *(POS *)>> pads[] = {
        {"POSPOPMENU", [](POS *owner) { return new POSPOPMENU(owner); }},
        {"POSCREDITMENU", [](POS *owner) { return new POSCREDITMENU(owner); }},
        {"POSPRINTEROUTPUT", [](POS *owner) { return new POSPRINTEROUTPUT(owner); }},
        {"POSDRAWERMENU", [](POS *owner) { return new POSDRAWERMENU(owner); }},
    };
    for (const auto &[name, make] : pads) {
        std::unique_ptr<QDialog> pad(make(pos));
        EXPECT_EQ(pad->x(), lowerLeft.x()) << name;
        EXPECT_EQ(pad->y() + pad->height(), lowerLeft.y()) << name;
        EXPECT_LE(pad->width(), pos->width()) << name;
    }
    pos->close();
}

TEST_F(OptionsPad, ThePadLeavesItsWordAndLiesOnTheRegistersLowerLeftCorner)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->move(40, 30);
    POSPOPMENU pad(pos);
    EXPECT_EQ(pad.x(), pos->geometry().left());
    EXPECT_EQ(pad.geometry().bottom(), pos->geometry().bottom());
    EXPECT_LE(pad.width(), pos->width());
    for (QPushButton *button : pad.findChildren<QPushButton *>())
        EXPECT_GE(button->font().pointSizeF(), 8) << button->text().toStdString();

    DialogText.clear();
    pad.MOREOPTIONS();
    EXPECT_EQ(DialogText, "More Options");
    EXPECT_EQ(pad.result(), QDialog::Accepted);
    DialogText.clear();
    pad.EXITBUTTON();
    EXPECT_TRUE(DialogText.isEmpty());
}

TEST_F(OptionsPad, ACashSaleIsOneLineOfTheAmountTyped)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The pad is opened by its class name, without an owner window.
    QStringList padsOpened;
    const auto pads = testsupport::ScopedWindow::with<controls::NumPadArgs>(
        QStringLiteral("NUMPAD"),
        [&](QWidget *owner, const controls::NumPadArgs &args) -> QWidget * {
            padsOpened << args.creator;
            EXPECT_EQ(owner, nullptr);
            auto *pad = new NUMPAD(args.creator, owner);
            pad->setCaption(args.caption);
            return pad;
        });
    struct Case {
        const char *typed;    // what the pad gives back
        const char *quantity; // the next line's quantity
        bool tax1On, tax2On;  // the taxes of the sale
        const char *row;      // the line added, empty for none
    };
    const Case cases[] = {
        {"0.01", "1", true, true, "     1.00     0.01TB      0.01"},
        {"0.005", "1", true, true, ""},
        {"0", "1", true, true, ""}, // Cancel
        {"2.50", "3", true, true, "     3.00     2.50TB      7.50"},
        {"4", "1", false, true, "     1.00     4.00T2      4.00"},
        {"4.00", "1", false, false, "     1.00     4.00        4.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        pos->RESETDEFAULTS();
        SaleTax1On = c.tax1On;
        SaleTax2On = c.tax2On;
        LineQtyText = c.quantity;
        pos->SLECHANGE("1.00");
        dialogs.then([&](QDialog *dialog) {
            auto *pad = qobject_cast<NUMPAD *>(dialog);
            EXPECT_NE(pad, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "ENTER A PRICE...");
            EXPECT_FALSE(pos->OCCCASHSALE->isEnabled());
            EXPECT_EQ(PadText, "0");
            PadText = c.typed;
            return int(QDialog::Accepted);
        });
        padsOpened.clear();
        pos->CASHSALE();
        EXPECT_EQ(padsOpened, QStringList{"POS:CASHSALE"});
        EXPECT_TRUE(pos->SLECHANGE().isEmpty());
        EXPECT_TRUE(pos->OCCCASHSALE->isEnabled());
        EXPECT_TRUE(DialogText.isEmpty());
        if (*c.row) {
            const QString expected = QString(17, ' ') + QString("CASH SALE").leftJustified(30) +
                                     ' ' + QString(6, ' ') + c.row;
            EXPECT_EQ(rows(*pos).join("|").toStdString(), expected.toStdString());
        } else {
            EXPECT_TRUE(rows(*pos).isEmpty());
        }
        // The line's values are used up either way.
        EXPECT_FALSE(LineTax1);
        EXPECT_FALSE(LineTax2);
    }
}

} // namespace
