// The touch number pad: what comes back in PadText for each way of using
// it, the display it starts with and the caption its creator chooses.
#include "controls/numpad.h"

#include "common/globals.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "support/named_child.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// PadText lives outside the pad and outlasts it, so the values are reset on both sides of a test:
// text left by one pad must not become the start of the next test's pad.
class NumPadTest : public ::testing::Test
{
  protected:
    void SetUp() override { resetProgramValues(); }
    void TearDown() override { resetProgramValues(); }
};

// Keys are the object names of the pad's buttons, clicked in the order given. A list that ends
// with OKBUTTON or CANCELBUTTON also ends the pad, so nothing should follow those two.
void press(NUMPAD &pad, const QStringList &keys)
{
    for (const QString &key : keys) {
        auto *button = pad.findChild<QPushButton *>(key);
        // A failed ASSERT leaves only this helper. The calling test goes on, so its own checks for
        // that row still run and report too.
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// PadText carries text both ways: the pad takes its start from it and leaves its result in it.
// Keys work on text, not on a number, so 5 typed after "150.00" gives "150.005" rather than a new
// amount.
TEST_F(NumPadTest, PadTextResults)
{
    const struct {
        const char *start;
        QStringList keys; // the last one ends the pad
        const char *shownAtStart;
        const char *result;
    } rows[] = {
        // A start whose number is 0 leaves the display empty.
        {"0", {"PUSHBUTTON5", "OKBUTTON"}, "", "5"},
        {"0.00", {"PUSHBUTTON5", "OKBUTTON"}, "", "5"},
        {"", {"PUSHBUTTON5", "OKBUTTON"}, "", "5"},
        // Any other start is shown, comes back untouched, and keys append.
        {"150.00", {"OKBUTTON"}, "150.00", "150.00"},
        {"150.00", {"PUSHBUTTON5", "OKBUTTON"}, "150.00", "150.005"},
        {"150.00", {"CLEARBUTTON", "PUSHBUTTON2", "OKBUTTON"}, "150.00", "2"},
        // OK on an empty display and Cancel both give "0".
        {"0", {"OKBUTTON"}, "", "0"},
        {"0", {"PUSHBUTTON7", "CANCELBUTTON"}, "", "0"},
        {"150.00", {"CANCELBUTTON"}, "150.00", "0"},
        {"12", {"CLEARBUTTON", "OKBUTTON"}, "12", "0"},
        // The typed text itself comes back, unchecked.
        {"0",
         {"PUSHBUTTON0", "PUSHBUTTONDOT", "PUSHBUTTON0", "PUSHBUTTON0", "OKBUTTON"},
         "",
         "0.00"},
        {"0",
         {"PUSHBUTTON1", "PUSHBUTTONDOT", "PUSHBUTTON2", "PUSHBUTTONDOT", "PUSHBUTTON3",
          "OKBUTTON"},
         "",
         "1.2.3"},
        {"0",
         {"PUSHBUTTON9", "PUSHBUTTON8", "PUSHBUTTON7", "PUSHBUTTON6", "PUSHBUTTON5", "PUSHBUTTON4",
          "PUSHBUTTON3", "PUSHBUTTON2", "PUSHBUTTON1", "PUSHBUTTON0", "PUSHBUTTON1", "OKBUTTON"},
         "",
         "98765432101"},
        // Outer blanks of the start are trimmed at OK.
        {" 25 ", {"OKBUTTON"}, " 25 ", "25"},
    };
    for (const auto &row : rows) {
        // This must come before the pad is built, because the display already holds the start once
        // the constructor returns.
        PadText = QString::fromLatin1(row.start);
        NUMPAD pad(QStringLiteral("POS:QTYBUTTON1"));
        // Read before the first key, so it shows what the pad made of the start alone: "0.00"
        // becomes an empty display, while " 25 " keeps its blanks until OK.
        EXPECT_EQ(testsupport::namedChild<QLineEdit>(&pad, "SLEAMT")->text(),
                  QString::fromLatin1(row.shownAtStart))
            << row.start;
        press(pad, row.keys);
        EXPECT_EQ(PadText, QString::fromLatin1(row.result))
            << row.start << " " << row.keys.join(',').toStdString();
        // PadText alone cannot tell OK on an empty display from Cancel, as both leave "0". The
        // dialog result can: the last key of the row decides whether Accepted or Rejected is
        // expected.
        EXPECT_EQ(pad.result(), row.keys.last() == QLatin1String("OKBUTTON") ? QDialog::Accepted
                                                                             : QDialog::Rejected);
    }
}

TEST_F(NumPadTest, EscapeCountsAsCancel)
{
    // A start other than zero, so that the "0" found afterwards must have been written by the
    // escape and is not just the old value.
    PadText = QStringLiteral("40.00");
    NUMPAD pad(QStringLiteral("POSTOTAL:POSNUMPAD"));
    // The pad is shown first because the last check, that it is no longer visible, would hold for
    // a pad that never appeared.
    pad.show();
    QTest::keyClick(&pad, Qt::Key_Escape);
    EXPECT_EQ(PadText, QStringLiteral("0"));
    EXPECT_FALSE(pad.isVisible());
}

// Both halves of the creator's name count. DISCOUNT after POS_FASTKEYS still asks for a price,
// PAD_PRICE after POSITEMDETAIL gets the general caption, and the lower-case row shows that case
// does not matter.
TEST_F(NumPadTest, CaptionFollowsTheCreator)
{
    const struct {
        const char *creator;
        const char *caption;
    } rows[] = {
        {"POS_FASTKEYS:USERPRESSED", "ENTER THE PRICE EACH..."},
        {"POSITEMDETAIL:PAD_DISCOUNT", "ENTER LINE ITEM DISCOUNT..."},
        {"POS_FASTKEYS:DISCOUNT", "ENTER THE PRICE EACH..."},
        {"pos_fastkeys:qtykey1", "ENTER THE PRICE EACH..."},
        {"POSITEMDETAIL:PAD_PRICE", "TOUCHPAD - ENTER THE AMOUNT"},
        {"", "TOUCHPAD - ENTER THE AMOUNT"},
    };
    for (const auto &row : rows) {
        NUMPAD pad(QString::fromLatin1(row.creator));
        EXPECT_EQ(pad.windowTitle(), QString::fromLatin1(row.caption)) << row.creator;
    }
    // Opened by its class name: a caller's caption replaces the chosen one,
    // none keeps it.
    for (const char *caption : {"ENTER THE QUANTITY SOLD...", ""}) {
        // The window is made without a parent, so the pointer here owns it and deletes it at the
        // end of each pass.
        std::unique_ptr<QWidget> made(
            controls::makeWindow(QStringLiteral("NUMPAD"), nullptr,
                                 controls::NumPadArgs{QStringLiteral("POS_FASTKEYS:USERPRESSED"),
                                                      QString::fromLatin1(caption)}));
        // The cast gives null for a null window as well as for one of another class, so the test
        // stops here before the title is read through the pointer.
        ASSERT_NE(qobject_cast<NUMPAD *>(made.get()), nullptr);
        // The first character decides: an empty caption starts with the terminating zero, so the
        // creator's own caption is expected.
        EXPECT_EQ(made->windowTitle(), *caption ? QString::fromLatin1(caption)
                                                : QStringLiteral("ENTER THE PRICE EACH..."));
    }
}

TEST_F(NumPadTest, DisplayCannotBeTypedInto)
{
    PadText = QStringLiteral("3");
    NUMPAD pad(QStringLiteral("POS:CASHSALE"));
    // Keys are sent straight to the display, past any question of focus. It is disabled and
    // ignores them, so "3" stays; the pad's buttons are the way to change it.
    QTest::keyClicks(testsupport::namedChild<QLineEdit>(&pad, "SLEAMT"), QStringLiteral("99"));
    EXPECT_EQ(testsupport::namedChild<QLineEdit>(&pad, "SLEAMT")->text(), QStringLiteral("3"));
    EXPECT_FALSE(testsupport::namedChild<QLineEdit>(&pad, "SLEAMT")->isEnabled());
    EXPECT_FALSE(pad.windowFlags() & Qt::WindowCloseButtonHint);
}

} // namespace
