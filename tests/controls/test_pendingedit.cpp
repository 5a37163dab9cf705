// The edit being typed is taken whatever ends it: a command, the window's
// close, or a take asked for directly; a value its control refuses stops the
// command and keeps the window open.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "controls/commands.h"
#include "controls/datesle.h"
#include "controls/pendingedit.h"
#include "support/recorded_bell.h"

namespace
{

// A window whose line edit stores what was typed when its editing ends, as
// the pages bind their fields, and whose memo stores through its taker.
class TypingWindow : public QWidget
{
    Q_OBJECT
  public:
    TypingWindow()
    {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        memo = new QPlainTextEdit(this);
        layout->addWidget(edit);
        layout->addWidget(memo);
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            // Editing can end more than once for the same text, for instance by Enter and then by
            // loss of focus. Clearing the flag before storing makes the later ends add nothing.
            if (!edit->isModified())
                return;
            edit->setModified(false);
            stored << edit->text();
        });
        // QPlainTextEdit has no signal for the end of editing, so the memo is given a function to
        // be asked instead. It returns true even with nothing to store, since that is not a
        // refusal.
        controls::setPendingEditTaker(memo, [this] {
            if (memo->document()->isModified()) {
                memo->document()->setModified(false);
                stored << memo->toPlainText();
            }
            return true;
        });
        controls::keepPendingEditOnClose(this);
    }
    // Copies the list as it stands at this moment, so a value taken only after the command would
    // be missing from the copy.
    Q_INVOKABLE void SAVE() { savedWith = stored; }

    QLineEdit *edit = nullptr;
    QPlainTextEdit *memo = nullptr;
    QStringList stored;
    std::optional<QStringList> savedWith; // what was stored when SAVE ran
};

enum class Route { Command, Close, Take };

// Ends the typing by one of the three routes, without moving the focus first, so the control being
// typed into still has it.
void end(TypingWindow &w, Route route)
{
    switch (route) {
    case Route::Command:
        EXPECT_TRUE(controls::runCommand(&w, QStringLiteral("SAVE")));
        break;
    case Route::Close:
        w.close();
        break;
    case Route::Take:
        controls::takePendingEdit(&w);
        break;
    }
}

// Each control goes through each route in a window of its own, and the list must hold exactly one
// "7.5" whichever way it ended.
TEST(PendingEditTest, WhateverEndsTheEditingTheTypedValueIsStoredOnce)
{
    const struct {
        const char *control;
        Route route;
    } cases[] = {
        {"edit", Route::Command}, {"edit", Route::Close}, {"edit", Route::Take},
        {"memo", Route::Command}, {"memo", Route::Close}, {"memo", Route::Take},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << " route " << int(c.route));
        TypingWindow w;
        w.show();
        QWidget *control = qstrcmp(c.control, "edit") == 0 ? static_cast<QWidget *>(w.edit)
                                                           : static_cast<QWidget *>(w.memo);
        // The control typed into has to be the one with the focus, as it would be for a user in
        // the middle of an edit.
        control->setFocus();
        QTest::keyClicks(control, QStringLiteral("7.5"));
        end(w, c.route);
        EXPECT_EQ(w.stored, QStringList{QStringLiteral("7.5")});
        // Being stored in the end is not enough for a command: SAVE must already have found the
        // value when it ran.
        if (c.route == Route::Command) {
            ASSERT_TRUE(w.savedWith.has_value());
            EXPECT_EQ(*w.savedWith, QStringList{QStringLiteral("7.5")}) << "taken before SAVE";
        }
        if (c.route == Route::Close) {
            EXPECT_FALSE(w.isVisible());
        }
        // Taken once: a second end finds nothing pending.
        controls::takePendingEdit(&w);
        EXPECT_EQ(w.stored.size(), 1);
    }
}

TEST(PendingEditTest, AValueTheControlRefusesStopsTheCommandAndTheClose)
{
    TypingWindow w;
    // Exactly two digits are wanted. A single "7" is an unfinished match, so it can be typed but
    // is not acceptable, and QLineEdit does not report its editing as finished on its own.
    w.edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{2}$")), w.edit));
    w.show();
    // Left untouched, an edit its validator does not accept stops nothing.
    w.memo->setFocus();
    EXPECT_TRUE(controls::runCommand(&w, QStringLiteral("SAVE")));
    EXPECT_TRUE(w.savedWith.has_value());

    // The first command filled this in; it is emptied so that a value found later can only come
    // from the second one.
    w.savedWith.reset();
    w.edit->setFocus();
    QTest::keyClicks(w.edit, QStringLiteral("7"));
    // The result is true although SAVE is held back, so it cannot be used to learn whether the
    // command ran. The empty savedWith tells that.
    EXPECT_TRUE(controls::runCommand(&w, QStringLiteral("SAVE")));
    EXPECT_FALSE(w.savedWith.has_value()) << "the command did not run";
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.edit->text(), QStringLiteral("7")) << "the text is kept";
    EXPECT_TRUE(w.stored.isEmpty());

    // The refused text was kept, so this digit joins the "7" to make "75", which the validator
    // accepts, and the same close now goes through.
    QTest::keyClicks(w.edit, QStringLiteral("5"));
    EXPECT_TRUE(w.close());
    EXPECT_EQ(w.stored, QStringList{QStringLiteral("75")});
}

// A window of two pages: a date bound as the pages bind it (taken when its
// editing ends, never when it cannot be read) on the first, an edit on the
// second.
class DatedWindow : public QWidget
{
    Q_OBJECT
  public:
    DatedWindow()
    {
        auto *layout = new QVBoxLayout(this);
        tabs = new QTabWidget(this);
        layout->addWidget(tabs);
        date = new DATESLE(tabs);
        tabs->addTab(date, QStringLiteral("Dates"));
        other = new QLineEdit(tabs);
        tabs->addTab(other, QStringLiteral("Other"));
        date->setVALUE(QDate(2026, 3, 1));
        // Starts the date off as unedited, so that only what is typed later counts as pending.
        date->setModified(false);
        connect(date, &QLineEdit::editingFinished, this, [this] {
            // A date that cannot be read keeps its modified flag, so it stays pending and can
            // still hold up a later command or close.
            if (date->isModified() && date->isReadable()) {
                date->setModified(false);
                stored << date->dateValue();
            }
        });
        controls::keepPendingEditOnClose(this);
    }
    Q_INVOKABLE void SAVE() { ++saves; }

    QTabWidget *tabs = nullptr;
    DATESLE *date = nullptr;
    QLineEdit *other = nullptr;
    QList<QDate> stored;
    int saves = 0;
};

// In the last two routes the date's page has been left before the end comes, so looking only at
// the control in front would miss it.
enum class DateRoute { Command, Close, Take, LeftThenCommand, PageChangeThenClose };

TEST(PendingEditTest, ADateThatCannotBeReadIsNeitherTakenNorGivenUp)
{
    for (const DateRoute route : {DateRoute::Command, DateRoute::Close, DateRoute::Take,
                                  DateRoute::LeftThenCommand, DateRoute::PageChangeThenClose}) {
        SCOPED_TRACE(int(route));
        DatedWindow w;
        w.show();
        w.date->setFocus();
        w.date->setCursorPosition(0);
        // Typed from the start, the four digits replace month and day and leave the separators and
        // the year: 03/01/2026 becomes 13/45/2026, which is no date.
        QTest::keyClicks(w.date, QStringLiteral("1345"));
        ASSERT_EQ(w.date->text(), QStringLiteral("13/45/2026"));
        // Set up after the typing, so the beeps counted come from the attempt to end the edit.
        RecordedBell bell;
        bool refused = false;
        switch (route) {
        case DateRoute::Command:
            controls::runCommand(&w, QStringLiteral("SAVE"));
            // Refusal is read from the count of saves, since the command's own result does not
            // show it.
            refused = w.saves == 0;
            break;
        case DateRoute::Close:
            refused = !w.close();
            break;
        case DateRoute::Take:
            refused = !controls::takePendingEdit(&w);
            break;
        case DateRoute::LeftThenCommand:
            // Changing the page hides the date and the focus then goes to the other edit, so the
            // command starts from a control that has nothing pending.
            w.tabs->setCurrentIndex(1);
            w.other->setFocus();
            controls::runCommand(&w, QStringLiteral("SAVE"));
            refused = w.saves == 0;
            break;
        case DateRoute::PageChangeThenClose:
            w.tabs->setCurrentIndex(1);
            refused = !w.close();
            break;
        }
        EXPECT_TRUE(refused);
        EXPECT_GE(bell.beeps, 1);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.date->text(), QStringLiteral("13/45/2026")) << "the text is kept";
        EXPECT_TRUE(w.stored.isEmpty()) << "nothing is taken";
        // The first three routes never leave this page; it is the last two that prove the window
        // turns back to it.
        EXPECT_EQ(w.tabs->currentIndex(), 0) << "the date's page comes forward";
        EXPECT_EQ(w.focusWidget(), w.date);

        // Mended, it is taken once and the window closes.
        w.date->setCursorPosition(0);
        // Month and day are overwritten again, giving 04/15/2026. The one entry in the list shows
        // that neither the refused attempt nor a repeated end of editing stored anything extra.
        QTest::keyClicks(w.date, QStringLiteral("0415"));
        EXPECT_TRUE(w.close());
        EXPECT_EQ(w.stored, QList<QDate>{QDate(2026, 4, 15)});
    }
}

} // namespace

#include "test_pendingedit.moc"
