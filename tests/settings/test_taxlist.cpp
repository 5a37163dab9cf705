// The alternate tax list: opened from the Taxes page, read from and saved
// to taxlist.cfg, its lines added, deleted and written as the register
// reads them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "common/arrayserver.h"
#include "controls/dbbrowser.h"
#include "settings/storetab.h"
#include "settings/taxlist.h"
#include "settings_station.h"
#include "support/focus_keys.h"
#include "support/named_child.h"

namespace
{

// Drives the tax list dialog from the settings window and checks both the lines it shows and the
// bytes it leaves in taxlist.cfg. A test may first put a file in place, then onTaxList presses the
// page's button and hands the open dialog to the test's step, which reads or edits the grid and
// presses a button. Afterwards fileBytes reads back what was stored. Lines are either put straight
// into the browser's server or typed with key events, so storing rules and cell editing are tested
// apart.
class TaxList : public SettingsStation
{
  protected:
    QString file() const { return ProgramFolder + "taxlist.cfg"; }
    void writeFile(const QByteArray &bytes)
    {
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // Gives the same empty result for a file that is empty and one that cannot be opened, so a
    // comparison with "" does not tell the two apart.
    QByteArray fileBytes() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Opens the list from the Taxes page's button and runs `step` on it.
    void onTaxList(std::function<void(TAXLIST &)> step)
    {
        ASSERT_NE(open(), nullptr);
        // The step has to be queued before the click below, since that click is what opens the
        // dialog. The answer handed back is the dialog's own result, so the button the step
        // presses decides it.
        dialogs.then([step](QDialog *d) {
            auto *list = qobject_cast<TAXLIST *>(d);
            EXPECT_NE(list, nullptr);
            if (list)
                step(*list);
            return d->result();
        });
        QTest::mouseClick(
            window_->findChild<QWidget *>("STORETAB")->findChild<QPushButton *>("GETTAXLIST"),
            Qt::LeftButton);
    }
    // Replaces the whole list through the server, without any cell editor. The first line is
    // deleted until the browser reports none left, so it does not matter how many lines the dialog
    // started with.
    static void setLines(TAXLIST &list, const QList<QStringList> &lines)
    {
        ARRAYSERVER *server = testsupport::onlyChild<TAXLISTBROWSER>(&list)->server();
        while (!testsupport::onlyChild<TAXLISTBROWSER>(&list)->lines().isEmpty()) {
            server->GOTOP();
            server->DELETE();
        }
        for (const QStringList &line : lines) {
            server->APPEND();
            // FIELDPUT counts fields from 1 while the line counts from 0. QStringList::value gives
            // an empty string past the end, so a short line still fills all five fields.
            for (int i = 0; i < 5; ++i)
                server->FIELDPUT(i + 1, line.value(i));
        }
    }
};

} // namespace

TEST_F(TaxList, WithoutAFileTheExampleLineIsShownAndSaved)
{
    onTaxList([](TAXLIST &list) {
        EXPECT_EQ(list.windowTitle(), "Out Of State / Province Taxes");
        EXPECT_EQ(testsupport::onlyChild<TAXLISTBROWSER>(&list)->lines(),
                  (QList<QStringList>{{"Location", "Tax 1 Name", "0.00", "Tax 2 Name", "0.00"}}));
        list.SAVEBUTTON();
    });
    // Saving turns the text to capitals. The second tax is dropped because "Tax 2 Name" counts as
    // no name and 0.00 is below 0.001, while the first tax keeps its 0.00.
    EXPECT_EQ(fileBytes(), "|LOCATION,TAX 1 NAME,0.00,,");
}

TEST_F(TaxList, LinesAreSavedAsTheRegisterReadsThem)
{
    struct Case {
        const char *name;
        QStringList line;
        QByteArray saved;
    };
    // Each case pairs one typed line with its exact record. A percent sign is stripped, so 6.625%
    // is stored as 6.625; a second rate of 0.0009 becomes empty and 0.001 stays. The second name
    // and second rate are blanked independently of each other, but a line lacking its location or
    // first tax name is not written at all.
    const Case cases[] = {
        {"two taxes", {"ontario", "gst", "5", "pst", "8"}, "|ONTARIO,GST,5,PST,8"},
        {"one tax", {"NJ", "Sales", "6.625%", "", ""}, "|NJ,SALES,6.625,,"},
        {"tax 2 name in any case", {"X", "A", "1", "Tax 2 name", "2"}, "|X,A,1,,2"},
        {"TAX2NAME", {"X", "A", "1", "tax2Name", "2"}, "|X,A,1,,2"},
        {"tax 2 below 0.001", {"X", "A", "1", "B", "0.0009"}, "|X,A,1,B,"},
        {"tax 2 at 0.001", {"X", "A", "1", "B", "0.001%"}, "|X,A,1,B,0.001"},
        {"no location", {" ", "A", "1", "", ""}, ""},
        {"no tax 1 name", {"X", "", "1", "", ""}, ""},
        {"a comma in a field", {"X", "A,B", "1", "", ""}, "|X,A,B,1,,"},
    };
    // Each pass opens the list over the file the previous pass saved; setLines empties it first,
    // so the cases do not depend on their order.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        onTaxList([&](TAXLIST &list) {
            setLines(list, {c.line});
            list.SAVEBUTTON();
        });
        EXPECT_EQ(fileBytes(), c.saved);
    }
}

// A location still being typed into its cell is the list's when Save is
// pressed; Cancel, and Escape in the cell, keep the file as it was.
TEST_F(TaxList, ACellBeingTypedIsSavedWithTheListAndNothingOnCancel)
{
    const struct {
        const char *ending;
        const char *button;
        bool escapeFirst;
        QByteArray saved;
    } cases[] = {
        {"Save", "SAVEBUTTON", false, "|ONTARIO,A,1,,"},
        {"Cancel", "CANCELBUTTON", false, "|OLD,A,1,,"},
        {"Escape, then Save", "SAVEBUTTON", true, "|OLD,A,1,,"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending);
        // Written anew on each pass, because the Save case leaves ONTARIO behind and the other two
        // expect OLD.
        writeFile("|OLD,A,1,,");
        onTaxList([&](TAXLIST &list) {
            // The dialog must be visible here, or the isVisible check at the end would pass
            // without the button having closed anything.
            list.show();
            DBBROWSER *grid = testsupport::onlyChild<TAXLISTBROWSER>(&list)->grid();
            grid->setFocus();
            grid->setCurrentIndex(grid->gridModel()->index(0, 0));
            // The first letter goes to the grid, which opens the editor with it in place of OLD;
            // the remaining letters must go to that editor. Together they give ONTARIO.
            QTest::keyClick(grid, 'O');
            ASSERT_NE(grid->editor(), nullptr);
            QTest::keyClicks(grid->editor(), "NTARIO");
            if (c.escapeFirst)
                QTest::keyClick(grid->editor(), Qt::Key_Escape);
            QTest::mouseClick(list.findChild<QPushButton *>(c.button), Qt::LeftButton);
            EXPECT_FALSE(list.isVisible());
        });
        EXPECT_EQ(fileBytes(), c.saved);
    }
}

TEST_F(TaxList, TheFileIsReadAsTheRegisterWritesIt)
{
    struct Case {
        const char *name;
        QByteArray file;
        QList<QStringList> lines;
    };
    // The record is 8 bytes, so the loop stops at 500 of them, 4000 bytes, and the cut to 3995
    // leaves 499 whole records and "|A,". The ZZ record then fills bytes 3996 to 4004, across the
    // 4000-byte limit.
    QByteArray big = "|A,B,1,,";
    while (big.size() < 3995)
        big += "|A,B,1,,";
    big = big.left(3995) + "|ZZ,Y,2,,"; // the last record starts at byte 3996
    const Case cases[] = {
        {"empty", "", {}},
        {"no bar", "ONTARIO,GST,5,PST,8", {}},
        {"three fields", "|QC,TPS,5", {{"QC", "TPS", "5", "", ""}}},
        {"two records",
         "|ON,GST,5,PST,8|NJ,SALES,6.625,,",
         {{"ON", "GST", "5", "PST", "8"}, {"NJ", "SALES", "6.625", "", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.file);
        onTaxList([&](TAXLIST &list) {
            EXPECT_EQ(testsupport::onlyChild<TAXLISTBROWSER>(&list)->lines(), c.lines);
            list.SAVEBUTTON();
        });
        // Saving a list with no lines leaves an empty file, so the text without a bar is replaced
        // as well.
        if (c.lines.isEmpty()) {
            EXPECT_EQ(fileBytes(), "");
        }
    }
    // A file longer than 4000 bytes is read to its 4000th byte.
    writeFile(big);
    onTaxList([&](TAXLIST &list) {
        const QList<QStringList> lines = testsupport::onlyChild<TAXLISTBROWSER>(&list)->lines();
        ASSERT_FALSE(lines.isEmpty());
        // Bytes 3996 to 4000 hold "|ZZ,Y", so the name's last letter is just read and the rate 2
        // is lost.
        EXPECT_EQ(lines.last(), (QStringList{"ZZ", "Y", "", "", ""}));
        list.CANCELBUTTON();
    });
    EXPECT_EQ(fileBytes(), big) << "Cancel writes nothing";
}

TEST_F(TaxList, AtMostTwelveLinesAndDeletingAsks)
{
    QByteArray twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += "|L" + QByteArray::number(i) + ",T,1,,";
    writeFile(twelve);
    onTaxList([&](TAXLIST &list) {
        // The line the user stands on stays current through the refusal,
        // and it is the one deleted.
        DBBROWSER *grid = testsupport::onlyChild<TAXLISTBROWSER>(&list)->grid();
        // Row 4 is the fifth line, L5, since rows count from 0.
        grid->setCurrentIndex(grid->model()->index(4, 0));
        list.ADDLINEBUTTON();
        EXPECT_EQ(grid->currentIndex().row(), 4);
        EXPECT_EQ(messages.last().text, "Maximum 12 tax setups reached.");
        EXPECT_EQ(messages.last().title, "SORRY...");
        // One answer for each of the two deletions below: the No keeps the line and the current
        // row, the Yes removes it.
        messages.answer({MessageReply::No, MessageReply::Yes});
        list.DELETELINEBUTTON();
        EXPECT_EQ(grid->currentIndex().row(), 4);
        list.DELETELINEBUTTON();
        EXPECT_EQ(messages.last().title, "CONFIRM DELETION");
        EXPECT_EQ(testsupport::onlyChild<TAXLISTBROWSER>(&list)->lines().size(), 11);
        // With 11 lines left there is room for one more, so the button that was refused at 12 now
        // adds a line.
        list.ADDLINEBUTTON();
        EXPECT_EQ(testsupport::onlyChild<TAXLISTBROWSER>(&list)->lines().size(), 12);
        list.SAVEBUTTON(); // the new empty line is left out
    });
    // The comma ends the name, so "|L1," cannot be matched by L10, L11 or L12. Twelve lines less
    // L5 give 11 bars, the added empty line giving none.
    EXPECT_FALSE(fileBytes().contains("L5,"));
    EXPECT_TRUE(fileBytes().contains("|L1,"));
    EXPECT_EQ(fileBytes().count('|'), 11);
}

TEST_F(TaxList, AListThatCannotBeWrittenKeepsTheOldFile)
{
    ASSERT_TRUE(QDir().mkdir(file())); // nothing can take the folder's place
    onTaxList([](TAXLIST &list) { list.SAVEBUTTON(); });
    EXPECT_EQ(messages.last().text,
              "Sorry - file error saving tax list. Please reboot your computer and try again.");
    EXPECT_EQ(messages.last().title, "FILE ERROR");
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

// The list's lines typed in with the keys: each Tab moves one column and
// Shift+Tab one back, and each entry lands in its own column.
// Every note under the grid shows its text whole in the font it is shown
// in, inside a dialog that fits a 1024 x 768 screen.
TEST_F(TaxList, EveryNoteShowsWholeAndTheListFitsA1024By768Screen)
{
    onTaxList([](TAXLIST &list) {
        list.show();
        // Lets pending layout and show events run first, so the sizes measured below are the ones
        // on screen.
        QCoreApplication::processEvents();
        for (const QLabel *note : list.findChildren<QLabel *>()) {
            SCOPED_TRACE(note->objectName().toStdString());
            const QFontMetrics font(note->font());
            // A wrapping note is measured at its own width with 10000 pixels of height to spare,
            // which gives the height its text needs. A note on one line only has to fit across.
            if (note->wordWrap())
                EXPECT_LE(font.boundingRect(QRect(0, 0, note->width(), 10000), Qt::TextWordWrap,
                                            note->text())
                              .height(),
                          note->height());
            else
                EXPECT_LE(font.horizontalAdvance(note->text()), note->width());
            EXPECT_TRUE(list.rect().contains(note->geometry()));
        }
        // These limits leave 24 pixels of the screen's width and 60 of its height free.
        EXPECT_LE(list.width(), 1000);
        EXPECT_LE(list.height(), 708);
        list.CANCELBUTTON();
    });
}

TEST_F(TaxList, TabAndShiftTabMoveOneColumnEach)
{
    onTaxList([](TAXLIST &list) {
        list.show();
        list.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        DBBROWSER *grid = testsupport::onlyChild<TAXLISTBROWSER>(&list)->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 0)).center());
        grid->setFocus(); // as the click gives it on a desktop
        ASSERT_EQ(grid->currentIndex().column(), 0);
        // Each entry gives the text to type, the key and modifier to press, and the column
        // expected next. Shift+Tab is sent both as Tab and as Backtab, as either can arrive.
        testsupport::walkCells(grid, {
                                         {"NY", Qt::Key_Tab, Qt::NoModifier, 1},
                                         {"CITY", Qt::Key_Tab, Qt::NoModifier, 2},
                                         {"", Qt::Key_Tab, Qt::ShiftModifier, 1},
                                         {"", Qt::Key_Backtab, Qt::ShiftModifier, 0},
                                         {"", Qt::Key_Tab, Qt::NoModifier, 1},
                                     });
        list.SAVEBUTTON();
    });
    // Only the first two fields were typed, over the example line, so the rest of the record is
    // left unchecked. NY and CITY must also outlast the walk back through their cells.
    EXPECT_TRUE(fileBytes().startsWith("|NY,CITY,")) << fileBytes().toStdString();
}
