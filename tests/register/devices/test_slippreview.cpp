// The slip preview the register shows before printing: the slip as it is,
// read-only in a fixed-pitch font; OK asks for the print, every other way
// out leaves the payment window's choice.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "register/devices/slipprint.h"
#include "sale_dialogs_station.h"
#include "tables/salevalues.h"

namespace
{

using SlipPreview = SaleDialogs;

TEST_F(SlipPreview, OkPrintsAndCancelEscapeAndTheCloseBoxLeaveTheChoice)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    QString slip;
    // Each line is 43 characters wide: the name padded to 30, the number right-aligned in 10, then
    // .00. Eighty of them with differing text would show a lost or reordered line.
    for (int i = 1; i <= 80; ++i)
        slip += QString("ITEM %1").arg(i).leftJustified(30) + QString("%1.00").arg(i, 10) + "\r\n";
    struct Case {
        const char *name;
        std::function<void(SLIPPRINT &)> close;
        int outputChoice;
    };
    const Case cases[] = {
        {"OK", [](SLIPPRINT &preview) { preview.SLIPOKBUTTON(); }, 1},
        {"Cancel", [](SLIPPRINT &preview) { preview.SLIPCANCELBUTTON(); }, 2},
        {"Escape",
         [](SLIPPRINT &preview) {
             // A key press needs a shown and active window to arrive, so this case waits for
             // activation; the others call the dialog's methods directly.
             preview.show();
             preview.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&preview));
             QTest::keyClick(&preview, Qt::Key_Escape);
         },
         2},
        {"close box", [](SLIPPRINT &preview) { preview.close(); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset on each pass, since the OK case leaves 1 behind and the later cases must find the
        // preview choice untouched.
        OutputChoice = 2; // the preview chosen in the payment window
        dialogs.then([&](QDialog *dialog) {
            auto *preview = qobject_cast<SLIPPRINT *>(dialog);
            // EXPECT_NE with a return of its own, because ASSERT_NE returns no value and the
            // handler must return an int.
            EXPECT_NE(preview, nullptr);
            if (!preview)
                return int(QDialog::Rejected);
            EXPECT_EQ(preview->windowTitle(), "SALES SLIP PREVIEW");
            // The text box gives its line breaks back as a bare \n, so the slip's \r\n pairs are
            // converted before comparing.
            EXPECT_EQ(preview->ODCMLESLIP->toPlainText(), QString(slip).replace("\r\n", "\n"));
            EXPECT_TRUE(preview->ODCMLESLIP->isReadOnly());
            EXPECT_TRUE(QFontInfo(preview->ODCMLESLIP->font()).fixedPitch());
            EXPECT_EQ(preview->ODCMLESLIP->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            c.close(*preview);
            return preview->result();
        });
        pos->SLIPPREVIEW(slip);
        EXPECT_EQ(OutputChoice, c.outputChoice);
        EXPECT_EQ(pos->focusWidget(), static_cast<QWidget *>(pos->ODCPLUNUM));
    }
}

} // namespace
