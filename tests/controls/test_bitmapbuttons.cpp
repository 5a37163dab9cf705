// The edit-field button: where ASSIGNIMAGE puts it, how it follows the field,
// and that only a complete click on it signals the field; the owner-drawn
// toggle button; bitmaps by name.
#include "controls/bitmapbuttons.h"
#include "controls/rightsle.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// A field that records the double clicks its button signals.
class SignalledField : public RIGHTSLE
{
  public:
    using RIGHTSLE::RIGHTSLE;
    bool DISPATCH(QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            ++doubleClicks;
            // Read while the event is being handled, as the flag tells where this one double click
            // came from; outside a click the test below expects it to be false.
            fromButton = LSENDFROMBUTTON();
            return true;
        }
        return RIGHTSLE::DISPATCH(e);
    }
    int doubleClicks = 0;
    bool fromButton = false;
};

void send(QWidget *w, QEvent::Type type)
{
    // buttons() describes the state after the event, so a release carries no button there, while
    // button() still names the left one.
    QMouseEvent e(type, QPointF(3, 3), QPointF(w->mapToGlobal(QPoint(3, 3))), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST(SleButton, PlacedInsideTheRightEndOfTheField)
{
    QWidget owner;
    RIGHTSLE field(&owner, 5, QPoint(20, 30), QSize(150, 22));
    field.ASSIGNIMAGE(QStringLiteral("rsle_CALUP"));
    SLEBUTTON *pb = field.PB();
    ASSERT_NE(pb, nullptr);
    const int bitmapWidth = loadBitmapResource(QStringLiteral("RSLE_CALUP")).width();
    // A bitmap that was not found has width 0, and the sizes below would then prove nothing.
    ASSERT_GT(bitmapWidth, 0);
    // The button is the bitmap's width plus 8, and the field gives up that much. With a bitmap 16
    // wide, the button would be 24 wide at x = 146 and the field 126 wide. It starts one pixel
    // above the field and is one pixel taller.
    EXPECT_EQ(pb->geometry(), QRect(20 + 150 - (bitmapWidth + 8), 29, bitmapWidth + 8, 23));
    EXPECT_EQ(field.width(), 150 - (bitmapWidth + 8));
    EXPECT_EQ(pb->text(), QString());
    // The button is a sibling of the field, not its child, so Qt does not move, disable or hide it
    // along with the field; the field has to pass each change on.
    EXPECT_EQ(pb->parentWidget(), &owner);

    // It moves, greys and hides with the field.
    field.ORIGIN(QPoint(40, 60));
    // This comes to 190 minus the button's width, the right edge of the already narrowed field.
    EXPECT_EQ(pb->pos(), QPoint(40 + 150 - 2 * (bitmapWidth + 8) + (bitmapWidth + 8), 59));
    field.READONLY(true);
    EXPECT_FALSE(pb->isEnabled());
    field.READONLY(false);
    EXPECT_TRUE(pb->isEnabled());
    // isVisible() is false for everything in a window that is not shown, so without this the check
    // after HIDE would prove nothing.
    owner.show();
    field.HIDE();
    EXPECT_FALSE(pb->isVisible());
    field.SHOW();
    EXPECT_TRUE(pb->isVisible());
}

TEST(SleButton, OnlyACompleteClickSignalsTheField)
{
    QWidget owner;
    SignalledField field(&owner, 5, QPoint(0, 0), QSize(150, 22));
    field.ASSIGNIMAGE(QStringLiteral("rsle_MAGNIFUP"));
    SLEBUTTON *pb = field.PB();

    send(pb, QEvent::MouseButtonRelease); // the press began elsewhere
    // Lets a posted event arrive; without this the count would be 0 even if the release had
    // signalled the field.
    QCoreApplication::processEvents();
    EXPECT_EQ(field.doubleClicks, 0);
    EXPECT_FALSE(field.LSENDFROMBUTTON());

    send(pb, QEvent::MouseButtonPress);
    EXPECT_TRUE(pb->isDown());
    send(pb, QEvent::MouseButtonRelease);
    EXPECT_FALSE(pb->isDown());
    EXPECT_EQ(field.doubleClicks, 0); // posted, not sent
    QCoreApplication::processEvents();
    EXPECT_EQ(field.doubleClicks, 1);
    EXPECT_TRUE(field.fromButton);
}

TEST(BitmapButton, ToggleAlternatesWithEachClick)
{
    WMBITMAPBUTTON plain;
    send(&plain, QEvent::MouseButtonPress);
    EXPECT_TRUE(plain.LDOWN);
    send(&plain, QEvent::MouseButtonRelease);
    EXPECT_FALSE(plain.LDOWN);

    WMBITMAPBUTTON toggle;
    toggle.LTWOSTATE = true;
    // The state after each full click: the first leaves the button down, the second brings it up
    // again.
    const bool expected[] = {true, false, true};
    for (bool down : expected) {
        send(&toggle, QEvent::MouseButtonPress);
        send(&toggle, QEvent::MouseButtonRelease);
        EXPECT_EQ(toggle.LDOWN, down);
    }
}

TEST(BitmapButton, PaintsTheBitmapOfItsState)
{
    WMBITMAPBUTTON button;
    button.resize(20, 20);
    button.HBITMAPUP = QPixmap(10, 10);
    button.HBITMAPUP.fill(Qt::red);
    button.HBITMAPDOWN = QPixmap(10, 10);
    button.HBITMAPDOWN.fill(Qt::blue);
    // grab() paints the widget without showing it. A centred bitmap of 10 by 10 would start at (5,
    // 5), so this pixel also tells that the bitmap is not merely centred.
    EXPECT_EQ(button.grab().toImage().pixelColor(2, 2), QColor(Qt::red));
    button.SETSTATE(true);
    EXPECT_EQ(button.grab().toImage().pixelColor(2, 2), QColor(Qt::blue));
}

TEST(BitmapButton, AssignBitmapByName)
{
    WMNEWBITMAPBUTTON button;
    button.setText(QStringLiteral("caption"));
    EXPECT_TRUE(button.ASSIGNBITMAP(QString()).isNull());
    EXPECT_EQ(button.text(), QStringLiteral("caption")); // empty name: nothing changes
    button.USERESOURCE(true);
    // One name is in lower case: the case of a name does not matter.
    for (const char *name : {"rsle_CALUP", "rsle_calcup", "rsle_FOLDUP", "rsle_MAGNIFUP"})
        EXPECT_FALSE(button.ASSIGNBITMAP(QString::fromLatin1(name)).isNull()) << name;
    EXPECT_EQ(button.text(), QString());
    // The icon of a missing resource is not shown; the caption stays.
    WMNEWBITMAPBUTTON other;
    // A fresh button, since the first one lost its caption when a bitmap was assigned.
    other.setText(QStringLiteral("keep"));
    EXPECT_TRUE(other.ASSIGNICON(QStringLiteral("NOSUCHICON")).isNull());
    EXPECT_EQ(other.text(), QStringLiteral("keep"));
}

} // namespace
