// The register's small windows: the customer display window with its
// monitor look-up, and every small window on a 1024 x 768 screen with its
// captions whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <memory>

#include "common/globals.h"
#include "controls/windows.h"
#include "register/devices/customerdisplaywindow.h"
#include "register/entry/itemdetail.h"
#include "register/entry/nonstockitem.h"
#include "register/sale/optionspad.h"
#include "register/sale/registerwindows.h"
#include "register/sale/saledate.h"
#include "register/sale/voidsale.h"
#include "register/saleslog/receiptlookup.h"
#include "register/tender/paymentmethods.h"
#include "register_station.h"
#include "support/named_child.h"

namespace
{

using RegisterWindows = RegisterStation;

TEST_F(RegisterWindows, TheCustomerDisplayShowsAnEmptyListBesideAnEmptyPicture)
{
    // The window is made by its name below, so the register's windows have to be registered first.
    registerRegisterWindows();
    std::unique_ptr<QWidget> made(controls::makeWindow("POSCUSTDISPLAY", &owner_));
    // The cast gives null both for a window of another class and for no window at all, so the one
    // assertion after it covers both.
    auto *window = qobject_cast<POSCUSTDISPLAY *>(made.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "WELCOME");
    // A title bar with its system menu and close box, no other box.
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(window->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->CUSTDISPLIST->isReadOnly());
    EXPECT_TRUE(window->CUSTDISPLIST->toPlainText().isEmpty());
    const auto *picture = testsupport::namedChild<QLabel>(window, "CUSTDISPPICTURE");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->pixmap().isNull());
    // The list on the left half, the picture on the right.
    EXPECT_LE(window->CUSTDISPLIST->geometry().right(), window->width() / 2);
    // The picture may begin up to two pixels left of the middle: in a window 600 wide the list
    // ends at 300 or before and the picture starts at 298 or after.
    EXPECT_GE(picture->geometry().left(), window->width() / 2 - 2);
}

TEST(CustomerDisplayMonitors, TheLookUpAnswersNoMonitorYet)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // A true answer asks for the next monitor, so it must come back for a real screen and for none
    // alike.
    EXPECT_TRUE(ENUMMONITORSPROC(screen, nullptr, screen->geometry(), 0));
    EXPECT_TRUE(ENUMMONITORSPROC(nullptr, nullptr, QRect(), 0)) << "the enumeration goes on";
    EXPECT_EQ(FINDMYMONITOR(nullptr), nullptr) << "even after a monitor was recorded";
    // Nothing is compared here; the call only has to return.
    GETALLDISPLAYS();
}

// Text that does not show whole in its control, named for the failure.
std::vector<std::string> clippedTexts(QWidget *window)
{
    std::vector<std::string> clipped;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        QString text = button->text();
        // A single ampersand marks the shortcut letter and is not drawn, so it must not count
        // towards the width.
        text.remove('&');
        // The huge rectangle keeps the text from being wrapped or limited, so the size is what the
        // caption needs, line breaks included.
        const QSizeF size = QFontMetricsF(button->font())
                                .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, text)
                                .size();
        // Four pixels of width and two of height are kept for the frame: a button of 80 by 24
        // takes a caption of up to 76 by 22.
        if (size.width() > button->width() - 4 || size.height() > button->height() - 2)
            clipped.push_back(button->objectName().toStdString());
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        // A wrapping label is asked how tall it gets at its present width; another label needs the
        // height of its size hint.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        // Wrapped text breaks to fit the width, so 0 switches the width test off for it and the
        // height decides alone.
        const int wide =
            label->wordWrap() ? 0 : QFontMetrics(label->font()).horizontalAdvance(label->text());
        if (needed > label->height() || wide > label->width())
            clipped.push_back(label->objectName().toStdString());
    }
    // Fields are measured with the text they hold now, so they must be filled before this is
    // called. Six pixels go to the frame: a field 100 wide takes 94.
    for (QLineEdit *field : window->findChildren<QLineEdit *>())
        if (QFontMetricsF(field->font()).horizontalAdvance(field->text()) > field->width() - 6)
            clipped.push_back(field->objectName().toStdString());
    return clipped;
}

TEST_F(RegisterWindows, EachFitsA1024By768ScreenWithItsCaptionsWhole)
{
    QDir().mkpath(ProgramFolder + "Reprint");
    QFile receipt(ProgramFolder + "Reprint/1001.txt");
    ASSERT_TRUE(receipt.open(QIODevice::WriteOnly));
    receipt.write("RECEIPT 1001\r\n");
    // Closing writes the buffered text out, so the receipt is complete on file before the look-up
    // window is given its path.
    receipt.close();
    POS *pos = open();
    ASSERT_NE(pos, nullptr);

    // The windows are held here and destroyed when the test body ends, also when an assertion
    // leaves it early.
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new POSPOPMENU(pos));
    windows.emplace_back(new CHANGEDATE(pos, QDate(2017, 9, 30)));
    windows.emplace_back(new TRANSLOOKUP(pos, ProgramFolder + "Reprint/1001.txt"));
    windows.emplace_back(new POSCUSTDISPLAY(pos));
    // The item dialogs with the widest texts they show.
    pos->OINVENTORY->GoTop();
    // The texts are set before the two item dialogs are built, so that they can pick them up: 30
    // characters of description, 16 of stock code and 10 of quantity.
    LineDescription = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    LineStockCode = "ABCDEFGHIJKLMNOP";
    LineOnHandText = "9999999.99";
    windows.emplace_back(new POSITEMDETAIL(pos, pos->OINVENTORY, "RETURN"));
    windows.emplace_back(new POS_NSI(pos, pos->OINVENTORY));
    windows.emplace_back(new GETVOID_ID(pos));
    windows.emplace_back(new POS_MOP(pos));
    for (const auto &window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The limits stay under the screen size, leaving 24 pixels of its width and 60 of its
        // height free.
        EXPECT_LE(window->width(), 1000);
        EXPECT_LE(window->height(), 708);
        // Comparing with an empty list, instead of counting, makes a failure print the names of
        // the clipped controls.
        EXPECT_EQ(clippedTexts(window.get()), std::vector<std::string>());
        // Only direct children are checked because a control's geometry is relative to its parent;
        // one nested deeper would be measured from another origin than the window's rectangle.
        for (QWidget *control :
             window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(window->rect().contains(control->geometry()))
                << control->objectName().toStdString();
    }
}

} // namespace
