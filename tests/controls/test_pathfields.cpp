// File, folder, search and timer fields: the dialogs they open and what they
// take from them, the search hand-over to the owner, and the clock styles.
#include "controls/bitmapbuttons.h"
#include "controls/pathfields.h"

#include "common/clock.h"
#include "support/manual_clock.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Holds what a dialog was set to when it was answered. The mode starts as AcceptOpen, so for an
// open dialog it is the filters, empty until the step runs, that show one really came up.
struct SeenDialog {
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString title;
    QString directory;
};

// Builds the step that answers one dialog: it notes the settings, then picks the choice, or
// cancels when the choice is empty. The record is held by reference and must outlive the step; the
// choice is copied, since callers pass temporaries.
ScriptedDialogs::Step answer(SeenDialog &seen, const QString &choice)
{
    return [&seen, choice](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        EXPECT_NE(dialog, nullptr);
        // ASSERT cannot be used in a lambda that returns a value, and EXPECT does not stop, so
        // this test keeps the lines below from using a null dialog.
        if (!dialog)
            return int(QDialog::Rejected);
        // Noted before the choice is looked at, so a cancelled dialog leaves its settings behind
        // as well.
        seen.mode = dialog->acceptMode();
        seen.filters = dialog->nameFilters();
        seen.title = dialog->windowTitle();
        seen.directory = dialog->directory().absolutePath();
        if (choice.isEmpty())
            return int(QDialog::Rejected);
        dialog->selectFile(choice);
        return int(QDialog::Accepted);
    };
}

TEST(FileFields, ButtonOpensTheDefaultOpenDialog)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    // Opening for writing creates the file empty, so the open dialog is given the name of a file
    // that exists.
    QFile(file).open(QIODevice::WriteOnly);
    ScriptedDialogs dialogs;
    QWidget owner;
    PBFILESLE field(&owner, 7, QPoint(0, 0), QSize(200, 22));
    ASSERT_NE(field.PB(), nullptr);
    SeenDialog seen;
    // The answer has to be waiting before the click, because the dialog comes up while the click
    // is being handled.
    dialogs.then(answer(seen, file));
    QTest::mouseClick(field.PB(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("All Files (*.*)")});
    EXPECT_EQ(field.text(), file);
    // QLineEdit's setText clears the modified flag, so the field has to set it again for a picked
    // path to count as an edit by the user.
    EXPECT_TRUE(field.isModified());

    // Cancelling changes nothing.
    SeenDialog again;
    dialogs.then(answer(again, QString()));
    // A double click on the field leads to the same dialog as its button.
    QTest::mouseDClick(&field, Qt::LeftButton);
    EXPECT_EQ(field.text(), file);
    EXPECT_EQ(again.directory, dir.path()); // the current text leads
}

TEST(FileFields, SaveAsWithFilterTitleAndInitialFolder)
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QWidget owner;
    FILESLE field(&owner);
    // Type 2 gives the save dialog, as the mode below shows; a field with no type set opened files
    // in the test above.
    field.DIALOGTYPE(2);
    // Patterns and descriptions are paired by position: "*.csv" with "CSV Files" becomes "CSV
    // Files (*.csv)". The two lists must keep the same order.
    field.FILTER(QStringList{QStringLiteral("*.csv"), QStringLiteral("*.txt")});
    field.FILTERDESCRIPTION(QStringList{QStringLiteral("CSV Files"), QStringLiteral("Text")});
    field.TITLE(QStringLiteral("Export To"));
    field.INITIALDIRECTORY(dir.path());
    SeenDialog seen;
    dialogs.then(answer(seen, dir.filePath(QStringLiteral("out.csv"))));
    field.SHOWFILEDIALOG();
    EXPECT_EQ(seen.mode, QFileDialog::AcceptSave);
    EXPECT_EQ(seen.filters,
              (QStringList{QStringLiteral("CSV Files (*.csv)"), QStringLiteral("Text (*.txt)")}));
    EXPECT_EQ(seen.title, QStringLiteral("Export To"));
    EXPECT_EQ(seen.directory, dir.path()); // empty field: the initial folder
    EXPECT_EQ(field.text(), dir.filePath(QStringLiteral("out.csv")));
}

// An empty field starts its dialog at the root. The folder picked goes into both the text and
// XSTARTFOLDER, and the second dialog starts there.
TEST(FolderFields, StartAtTheRootOrTheFieldsFolder)
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QWidget owner;
    PBFOLDERSLE field(&owner, 8, QPoint(0, 0), QSize(200, 22));
    SeenDialog seen;
    dialogs.then(answer(seen, dir.path()));
    field.SHOWFOLDERDIALOG();
    EXPECT_EQ(seen.directory, QDir::rootPath());
    EXPECT_EQ(seen.title, QStringLiteral("Enter Folder"));
    EXPECT_EQ(field.text(), dir.path());
    EXPECT_EQ(field.XSTARTFOLDER, dir.path());

    SeenDialog second;
    // The second dialog is cancelled: it is opened only to see where it starts, and the text must
    // stay as it was.
    dialogs.then(answer(second, QString()));
    QTest::mouseDClick(&field, Qt::LeftButton);
    EXPECT_EQ(second.directory, dir.path());
    EXPECT_EQ(field.text(), dir.path());
}

// The operation is invokable so that it can be found by name at run time; the field needs no
// special owner class. It records the text and the sender of each call.
class SearchOwner : public QWidget
{
    Q_OBJECT
  public:
    Q_INVOKABLE void sleSearch(RIGHTSLE *field, const QString &text)
    {
        calls << text;
        from = field;
    }
    QStringList calls;
    RIGHTSLE *from = nullptr;
};

TEST(SearchField, HandsItsTextToTheOwner)
{
    SearchOwner owner;
    SEARCHSLE field(&owner, 9, QPoint(0, 0), QSize(200, 22));
    field.setText(QStringLiteral("widget"));
    QTest::mouseClick(field.PB(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("widget")});
    EXPECT_EQ(owner.from, &field);
    // The first call is already counted, so the size staying at 1 proves that the double click
    // added none.
    field.READONLY(true);
    QTest::mouseDClick(&field, Qt::LeftButton);
    EXPECT_EQ(owner.calls.size(), 1); // a read-only field hands nothing over

    QWidget plain; // an owner without the operation: an ordinary field
    SEARCHSLE other(&plain);
    other.setText(QStringLiteral("x"));
    QTest::mouseDClick(&other, Qt::LeftButton);
    EXPECT_EQ(other.text(), QStringLiteral("x"));
}

// The time of day comes from a clock the tests move by hand, while the fields' ticks still need
// real time and a running event loop. The clock belongs to the fixture, so it is taken out of
// service before it is destroyed.
class TimerFieldTest : public ::testing::Test
{
  protected:
    void SetUp() override { installService<Clock>(&clock_); }
    void TearDown() override { installService<Clock>(nullptr); }
    ManualClock clock_{QDateTime(QDate(2017, 5, 1), QTime(9, 0))};
};

// Only running time counts: 5 seconds, then 3 while stopped that are left out, then 2.6 more. That
// makes 7.6, shown as 7 because the fraction is dropped.
TEST_F(TimerFieldTest, StopwatchResumesAndResets)
{
    TIMERSLE field;
    // A short interval, so that the waits of 60 ms below leave room for several ticks.
    field.INTERVAL(10);
    field.START();
    clock_.advance(5);
    // Running, its ticks show the time run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return field.text() == QStringLiteral("5"); }, 5000))
        << field.text().toStdString();
    field.STOP();
    clock_.advance(3);
    // Stopped, no tick changes it.
    QTest::qWait(60);
    EXPECT_EQ(field.text(), QStringLiteral("5"));
    field.START();
    clock_.advance(2.6);
    // Called directly, the tick's work is done at once, with no wait for the timer.
    field.SLETIMER();
    EXPECT_EQ(field.text(), QStringLiteral("7"));
    field.RESET();
    EXPECT_EQ(field.text(), QStringLiteral("0"));
    // Reset stops it too.
    clock_.advance(4);
    QTest::qWait(60);
    EXPECT_EQ(field.text(), QStringLiteral("0"));
    field.STOP(); // stopping a stopped clock does nothing
    // Nothing was kept from before the reset: started again, it shows 0.
    field.START();
    field.SLETIMER();
    EXPECT_EQ(field.text(), QStringLiteral("0"));
}

// Style 2 shows whole minutes, so 119 seconds give 1, not 2. Style 3 keeps the fraction, 90
// seconds being 1.5 minutes; style 1 counts seconds past 60, and style 0 shows the time of day.
TEST_F(TimerFieldTest, Styles)
{
    struct Case {
        int style;
        double seconds;
        const char *text;
    } cases[] = {{2, 119, "1"}, {3, 90, "1.5"}, {1, 61, "61"}, {0, 5, "09:00:05"}};
    for (const Case &c : cases) {
        // The clock is shared by the cases and put back each time. Without this the 270 seconds of
        // the first three would make the last one read 09:04:35.
        clock_.setNow(QDateTime(QDate(2017, 5, 1), QTime(9, 0)));
        TIMERSLE field;
        field.STYLE(c.style);
        field.START();
        clock_.advance(c.seconds);
        field.SLETIMER();
        EXPECT_EQ(field.text().toStdString(), std::string(c.text)) << c.style;
    }
}

// SLETIMER is not called here, so the text can change only through the field's own timer while the
// wait runs the event loop.
TEST_F(TimerFieldTest, WindowTimerDrivesTheTicks)
{
    TIMERSLE field;
    field.INTERVAL(10);
    field.START();
    clock_.advance(4);
    QTest::qWait(60);
    EXPECT_EQ(field.text(), QStringLiteral("4"));
}

} // namespace

#include "test_pathfields.moc"
