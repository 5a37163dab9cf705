// The More Options pad from the Options pad: the command each button runs,
// and the notes that Add Text Or Notes appends to the sale.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "common/dates.h"
#include "register/sale/saledate.h"
#include "register_in_shell.h"
#include "sale_dialogs_station.h"
#include "support/recorded_raw_jobs.h"

namespace
{

class MoreOptions : public SaleDialogs
{
  protected:
    // Add Text Or Notes, then `step` on the notes dialog.
    void writeNotes(POS &pos, std::function<int(POSNOTES &)> step)
    {
        pressMoreOptions(pos, &POSMOREMENU::NOTES, [this, step] {
            dialogs.then([step](QDialog *dialog) {
                auto *notes = qobject_cast<POSNOTES *>(dialog);
                EXPECT_NE(notes, nullptr);
                return notes ? step(*notes) : int(QDialog::Rejected);
            });
        });
    }
    static std::function<int(POSNOTES &)> save(const QString &text)
    {
        return [text](POSNOTES &notes) {
            notes.SLENOTES->setPlainText(text);
            notes.OKBUTTON();
            return notes.result();
        };
    }
};

TEST(NoteLines, EveryLineIsThirtyNineCharactersAndBreaksAtAWord)
{
    struct Case {
        QString text;
        QStringList lines; // trimmed of their padding
    };
    const QString word40 = QString(40, 'X');
    const Case cases[] = {
        {"THANK YOU", {"THANK YOU"}},
        {"FIRST\r\nSECOND\n\nFOURTH", {"FIRST", "SECOND", "", "FOURTH"}},
        {"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AND RUNS AWAY",
         {"THE QUICK BROWN FOX JUMPS OVER THE LAZY", "DOG AND RUNS AWAY"}},
        {word40 + " END", {QString(39, 'X'), "X END"}},
        {"\tTAB", {"    TAB"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QStringList lines = noteLines(c.text);
        QStringList trimmed;
        for (const QString &line : lines) {
            EXPECT_EQ(line.size(), 39);
            trimmed << QString(line).remove(QRegularExpression(" +$"));
        }
        EXPECT_EQ(trimmed, c.lines);
    }
}

TEST_F(MoreOptions, EachButtonRunsItsCommand)
{
    station().settings().WRITESTRING("POS", "Printer Output", "2");
    station().settings().WRITESTRING("POS", "POSPrinterPort", "LPT1:");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->DPLDATE = QDate(2026, 3, 14);
    DayFirstDates = false;

    // The date button shows the sale date; Change Sale Date changes it.
    pressMoreOptions(*pos, &POSMOREMENU::DATEBUTTON, [this] {
        dialogs.then([](QDialog *dialog) {
            auto *change = qobject_cast<CHANGEDATE *>(dialog);
            EXPECT_NE(change, nullptr);
            if (!change)
                return int(QDialog::Rejected);
            change->PBDAYFORWARD();
            change->OKBUTTON();
            return change->result();
        });
    });
    EXPECT_EQ(dateCaption_, "03/14/2026");
    EXPECT_TRUE(buttonsOff_);
    EXPECT_EQ(pos->DPLDATE, QDate(2026, 3, 15));
    pressMoreOptions(*pos, &POSMOREMENU::EXITBUTTON);
    EXPECT_EQ(dateCaption_, "03/15/2026");

    // Print Gift Receipt prints nothing on an empty sale, then the gift
    // receipt of the sale on the receipt printer.
    RecordedRawJobs printer;
    ScopedService<RawPrinter> usePrinter{printer};
    messages.clear();
    pressMoreOptions(*pos, &POSMOREMENU::GIFTRECEIPT);
    EXPECT_TRUE(printer.jobs.empty());
    scan(*pos, "1001");
    pressMoreOptions(*pos, &POSMOREMENU::GIFTRECEIPT);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printer.jobs.at(0).second.contains("GIFT RECEIPT"));
    EXPECT_FALSE(printer.jobs.at(0).second.contains("9.99")) << "no price on a gift receipt";
    EXPECT_EQ(messages.count(), 0u) << boxTexts(messages);
    // Printer Output opens the receipt output pad.
    QString outputPad;
    pressMoreOptions(*pos, &POSMOREMENU::PRINTEROUTPUT, [&] {
        dialogs.then([&](QDialog *dialog) {
            outputPad = dialog->objectName();
            return int(QDialog::Rejected);
        });
    });
    EXPECT_EQ(outputPad, "POSPRINTEROUTPUT");

    // Reprint picks a receipt copy with the register's buttons off.
    bool buttonsOffWhilePicking = false;
    pressMoreOptions(*pos, &POSMOREMENU::GETREPRINT, [&] {
        dialogs.then([&](QDialog *) {
            buttonsOffWhilePicking = !pos->OCCPOPMENU->isEnabled();
            return int(QDialog::Rejected);
        });
    });
    EXPECT_TRUE(buttonsOffWhilePicking);

    // Back runs nothing; the cursor is back in the stock-code field.
    messages.clear();
    DialogText = "stale";
    pressMoreOptions(*pos, &POSMOREMENU::EXITBUTTON);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(pos->focusWidget(), static_cast<QWidget *>(pos->ODCPLUNUM));
    for (QPushButton *button : pos->pushButtons())
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
}

TEST_F(MoreOptions, NotesGoToTheEndOfTheSaleAsLinesOfThirtyNine)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // On an empty sale: two empty lines, the notes, a final line break.
    writeNotes(*pos, [](POSNOTES &notes) {
        EXPECT_EQ(notes.windowTitle(), "ADD TEXT OR NOTES TO THE SALE...");
        notes.show();
        notes.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&notes));
        EXPECT_EQ(notes.focusWidget(), static_cast<QWidget *>(notes.SLENOTES));
        QTest::keyClicks(notes.SLENOTES, "  gift wrap  ");
        EXPECT_EQ(notes.SLENOTES->toPlainText(), "  GIFT WRAP  ");
        notes.OKBUTTON();
        return notes.result();
    });
    EXPECT_EQ(rows(*pos), QStringList({"", "", QString("GIFT WRAP").leftJustified(39), ""}));

    // After an item, whichever line is selected.
    pos->LINEITEMS(QString());
    scan(*pos, "1001");
    const QString item = rows(*pos).at(0);
    const QString hundred = "PLEASE DELIVER TO THE BACK DOOR AFTER FIVE O'CLOCK ON FRIDAY AND "
                            "CALL AHEAD SO SOMEONE CAN LET YOU IN";
    ASSERT_GE(hundred.size(), 95);
    writeNotes(*pos, save(hundred));
    const QStringList after = rows(*pos);
    ASSERT_GE(after.size(), 6);
    EXPECT_EQ(after.at(0), item);
    EXPECT_EQ(after.at(1), "");
    EXPECT_EQ(after.last(), "");
    QStringList words;
    for (const QString &line : after.mid(2, after.size() - 3)) {
        EXPECT_EQ(line.size(), 39);
        words << line.trimmed();
    }
    EXPECT_EQ(words.join(' '), hundred);
    EXPECT_GE(words.size(), 3);

    // Blanks alone, and Cancel, add nothing.
    writeNotes(*pos, save("   \n  "));
    writeNotes(*pos, [](POSNOTES &notes) {
        notes.SLENOTES->setPlainText("NOT THIS");
        notes.CANCELBUTTON();
        return notes.result();
    });
    EXPECT_EQ(rows(*pos), after);
}

// Only blanks at the ends of the notes go: a first line left empty, or a
// tab, stays part of them.
TEST_F(MoreOptions, OnlyTheBlanksAtTheEndsOfTheNotesGo)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const QString blank(39, ' ');
    struct Case {
        const char *typed;
        QStringList notes;
    };
    const Case cases[] = {
        {"\ngift wrap", {blank, QString("GIFT WRAP").leftJustified(39)}},
        {"  \n  gift wrap  ", {blank, QString("  GIFT WRAP").leftJustified(39)}},
        {"\tgift wrap ", {QString("    GIFT WRAP").leftJustified(39)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        pos->LINEITEMS(QString());
        writeNotes(*pos, save(c.typed));
        EXPECT_EQ(rows(*pos), QStringList({"", ""}) + c.notes + QStringList({""}));
    }
}

// The register runs as a child window of the main window's client area: the
// pad lies at the register's own origin, not at the main window's nor in the
// middle of the screen, and is no wider than the register.
TEST_F(MoreOptions, ThePadLiesAtTheOriginOfTheRegisterOpenedFromTheMainWindow)
{
    RegisterInShell opened;
    ASSERT_TRUE(opened.insideTheMainWindow());
    POS *pos = opened.pos;
    const QPoint origin = opened.origin();
    chooseMoreOptions();
    QStringList seen;
    dialogs.then([&](QDialog *dialog) {
        seen << dialog->objectName();
        EXPECT_EQ(dialog->pos(), origin);
        EXPECT_LE(dialog->width(), pos->width());
        if (auto *pad = qobject_cast<POSMOREMENU *>(dialog))
            pad->EXITBUTTON();
        return dialog->result();
    });
    pos->POPMENU();
    EXPECT_EQ(seen, QStringList{"POSMOREMENU"});
    pos->close();
}

} // namespace
