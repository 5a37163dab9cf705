/*
 * Drives the widget versions of the program's services on real Qt windows and checks what a user
 * would see or get back. Message boxes block their caller, so showAndThen plants a timer that
 * finds the open box and acts on it from inside the box's own event loop. File choices go through
 * service<FileChooser>() or chooseFileToOpen instead, with an answer queued in ScriptedDialogs
 * before the call. The remaining tests check which service objects installation puts in place, how
 * tabs become columns, and which status line shows a menu entry's tip.
 */
#include "common/busypointer.h"
#include "common/clipboard.h"
#include "common/filechooser.h"
#include "common/messages.h"
#include "common/modal.h"
#include "controls/myopendialog.h"
#include "controls/widgetservices.h"
#include "platform/launcher.h"
#include "support/recorded_status.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace
{

// The default service, driven through a real QMessageBox on the offscreen
// platform: the test acts on the box once it is up.
MessageReply showAndThen(MessageButtons buttons, const QString &text,
                         std::function<void(QMessageBox *)> act, QWidget *owner = nullptr,
                         const QString &title = QStringLiteral("TITLE"))
{
    // Set by the poll once it has met a box, so a call that returns without having shown one can
    // be told from a call that was answered.
    bool acted = false;
    // As context object of every timer below, it cancels a pending one when it is destroyed. That
    // matters because poll captures this call's locals by reference, and a later firing would use
    // them after they are gone.
    QObject guard; // no poll outlives this call
    std::function<void()> poll;
    // Looks once for the box and, if it is not up yet, arranges to look again. It has to be a
    // named std::function so that the lambda can pass itself on to the next timer.
    poll = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The cast also gives null for a modal window of another kind, so such a window is left
        // alone and the search goes on every 10 ms.
        if (!box) {
            QTimer::singleShot(10, &guard, poll);
            return;
        }
        acted = true;
        act(box);
    };
    // Must be queued before the box is asked for: showMessageBox returns only after the answer,
    // and the timer fires while the box's event loop is running.
    QTimer::singleShot(0, &guard, poll);
    const MessageReply reply = showMessageBox(owner, MessageIcon::Question, buttons, title, text);
    // Without this check a reply given with no box on the screen would pass, and the expectations
    // inside act would have been skipped unseen.
    EXPECT_TRUE(acted);
    return reply;
}

// Hands the key straight to the box through sendEvent, so the result does not depend on which
// widget has the focus. The event may live on the stack because sendEvent handles it before
// returning.
void pressEscape(QMessageBox *box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

TEST(QtMessageServiceTest, ShowsPlainTextTitleAndLines)
{
    ScopedService<MessageService> boxes(controls::widgetMessages());
    QString shownText;
    QString shownTitle;
    Qt::TextFormat format = Qt::AutoText;
    // The text mixes both line ends: "\r\n" must become one line break, while "\r\r" is two breaks
    // and leaves an empty line between "line two" and "line four". The tags and the ampersand must
    // come through as typed.
    showAndThen(MessageButtons::Ok, QStringLiteral("<b>Smith & Co</b>\r\nline two\r\rline four"),
                [&](QMessageBox *box) {
                    // The properties are copied out while the box is up, since the test holds no
                    // box once the call has returned.
                    shownText = box->text();
                    shownTitle = box->windowTitle();
                    format = box->textFormat();
                    box->button(QMessageBox::Ok)->click();
                });
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shownText, QStringLiteral("<b>Smith & Co</b>\nline two\n\nline four"));
    EXPECT_EQ(shownTitle, QStringLiteral("TITLE"));
}

// A box whose text is shorter than its title is as wide as the whole title
// needs in the caption bar: the title in the bold face of the program's font,
// and about a hundred pixels for the frame's icon and its three boxes. It
// stays so when its layout changes while it is up.
TEST(QtMessageServiceTest, ABoxIsWideEnoughForItsWholeTitle)
{
    ScopedService<MessageService> boxes(controls::widgetMessages());
    // The needed width is measured with the same bold face the title is expected in; the regular
    // face would usually give a smaller figure and let a clipped title pass.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const struct {
        const char *title;
        const char *text;
    } cases[] = {
        {"REFUND SUMMARY", "Refund 5.00\r\nPaid 10.00\r\nOwing 5.00"},
        {"INVALID PASSWORD", "Sorry - Do you want to try again?"},
        {"NO PASSWORD NECESSARY", "No."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromLatin1(c.title);
        int shown = 0;
        int afterLayout = 0;
        showAndThen(
            MessageButtons::Ok, QString::fromLatin1(c.text),
            [&](QMessageBox *box) {
                shown = box->width();
                // Sent directly, so the box has dealt with the layout change before its width is
                // read again on the next line. A minimum applied only on showing could be lost at
                // this point.
                QEvent relayout(QEvent::LayoutRequest);
                QCoreApplication::sendEvent(box, &relayout);
                afterLayout = box->width();
                box->button(QMessageBox::Ok)->click();
            },
            nullptr, title);
        // For example, a title that measures 140 pixels in bold asks for a box of at least 240.
        // The check is a lower bound, so a long text may make the box wider.
        const int needed = QFontMetrics(bold).horizontalAdvance(title) + 100;
        EXPECT_GE(shown, needed);
        EXPECT_GE(afterLayout, needed);
    }
}

TEST(QtMessageServiceTest, EscapeAnswersAsClosingTheBox)
{
    ScopedService<MessageService> boxes(controls::widgetMessages());
    // Escape gives Cancel wherever the box has that button. Without one, YesNo falls back to No
    // and a lone Ok answers Ok, so a caller cannot tell Escape from a click in an Ok box.
    const struct {
        MessageButtons buttons;
        MessageReply expected;
    } cases[] = {
        {MessageButtons::Ok, MessageReply::Ok},
        {MessageButtons::OkCancel, MessageReply::Cancel},
        {MessageButtons::YesNo, MessageReply::No},
        {MessageButtons::YesNoCancel, MessageReply::Cancel},
        {MessageButtons::RetryCancel, MessageReply::Cancel},
    };
    for (const auto &c : cases) {
        // The enumeration is cast to a number so that the trace can print which button set failed.
        SCOPED_TRACE(static_cast<int>(c.buttons));
        EXPECT_EQ(showAndThen(c.buttons, QStringLiteral("q"), pressEscape), c.expected);
    }
}

TEST(QtMessageServiceTest, ReturnsTheButtonPressed)
{
    ScopedService<MessageService> boxes(controls::widgetMessages());
    // No is neither the first button nor the Escape answer of this set, which is Cancel, so the
    // reply can only come from the button that was clicked.
    EXPECT_EQ(showAndThen(MessageButtons::YesNoCancel, QStringLiteral("q"),
                          [](QMessageBox *box) { box->button(QMessageBox::No)->click(); }),
              MessageReply::No);
    EXPECT_EQ(showAndThen(MessageButtons::RetryCancel, QStringLiteral("q"),
                          [](QMessageBox *box) { box->button(QMessageBox::Retry)->click(); }),
              MessageReply::Retry);
}

// A window that reports while it opens is not on the screen yet: its box
// stands over the window that is, not in a corner; once shown, the window
// holds its own boxes.
TEST(QtMessageServiceTest, AnOwnerNotYetShownLendsItsPlaceToTheWindowThatIs)
{
    ScopedService<MessageService> boxes(controls::widgetMessages());
    QWidget main;
    main.show();
    // The Qt::Window flag makes it a window of its own although it has main as parent; that parent
    // link is the way from the hidden window to the visible one.
    QWidget opening(&main, Qt::Window);
    // The hidden state has to come first, as it stands for a window that has not been on the
    // screen before.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        opening.setVisible(shown);
        QWidget *over = nullptr;
        showAndThen(
            MessageButtons::Ok, QStringLiteral("q"),
            [&](QMessageBox *box) {
                // The box's parent shows which window it was placed over: main while opening is
                // hidden, opening itself once it is visible.
                over = box->parentWidget();
                box->button(QMessageBox::Ok)->click();
            },
            &opening);
        EXPECT_EQ(over, shown ? &opening : &main);
    }
}

TEST(WidgetServices, InstallsEveryWindowSystemForm)
{
    // These three are emptied first, so that finding them filled below proves that
    // installWidgetServices set them and not an earlier test.
    installService<FileChooser>(nullptr);
    installService<Clipboard>(nullptr);
    installService<platform::AddressOpener>(nullptr);
    controls::installWidgetServices();
    // Addresses are compared, not behaviour: each service must be the very object that its
    // accessor returns.
    EXPECT_EQ(&service<MessageService>(), &controls::widgetMessages());
    EXPECT_EQ(&service<ModalRunner>(), &controls::widgetModalRunner());
    EXPECT_EQ(&service<BusyIndicator>(), &controls::widgetBusyPointer());
    EXPECT_EQ(&service<FileChooser>(), &controls::widgetFileChooser());
    EXPECT_EQ(&service<Clipboard>(), &controls::widgetClipboard());
    EXPECT_EQ(&service<platform::AddressOpener>(), &controls::desktopAddressOpener());
}

// The chooser builds one file dialog per choice and runs it through the
// modal runner, where the test answers it.
TEST(WidgetFileChooser, RunsAFileDialogForEachKindOfChoice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("guide.pdf"));
    // Creates an empty file; the temporary QFile closes it again at the end of the statement. The
    // open case answers with this path, and its dialog is in ExistingFile mode.
    QFile(existing).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sets")));
    const QString folder = dir.filePath(QStringLiteral("sets"));
    // Only the name is made up here and no file is written, because a save must accept a name that
    // does not exist yet.
    const QString newFile = dir.filePath(QStringLiteral("export.txt"));
    ScopedService<FileChooser> chooser(controls::widgetFileChooser());

    struct Case {
        ChooserKind kind;
        QFileDialog::AcceptMode acceptMode;
        QFileDialog::FileMode fileMode;
        QString filter; // the kinds offered, split by ";;"
        QString answer; // empty: cancelled
    };
    // One row for each kind of choice, plus a cancelled one. Folder shares AcceptOpen with opening
    // a file and differs in its file mode, so both modes are compared.
    const Case cases[] = {
        {ChooserKind::OpenFile, QFileDialog::AcceptOpen, QFileDialog::ExistingFile,
         QStringLiteral("PDF files (*.pdf);;All files (*)"), existing},
        {ChooserKind::SaveFile, QFileDialog::AcceptSave, QFileDialog::AnyFile,
         QStringLiteral("Text files (*.txt)"), newFile},
        {ChooserKind::Folder, QFileDialog::AcceptOpen, QFileDialog::Directory, QString(), folder},
        {ChooserKind::OpenFile, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, QString(),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        ScriptedDialogs dialogs;
        ChooserSeen seen;
        // The answer is queued before choose is called, because choose does not return until its
        // dialog has been answered. An empty path stands for cancelling, and the caller then gets
        // an empty string.
        dialogs.then(choosePath(c.answer, &seen));
        ChooserRequest request;
        request.kind = c.kind;
        request.caption = QStringLiteral("CHOOSE");
        request.folder = dir.path();
        request.filter = c.filter;
        EXPECT_EQ(service<FileChooser>().choose(request), c.answer);
        // The script is new for each row, so exactly one entry proves that a choice puts up a
        // single dialog.
        EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("FileChooser")});
        EXPECT_EQ(seen.title, QStringLiteral("CHOOSE"));
        EXPECT_EQ(seen.folder, QDir(dir.path()).absolutePath());
        EXPECT_EQ(seen.acceptMode, c.acceptMode);
        EXPECT_EQ(seen.fileMode, c.fileMode);
        // Of these rows only the save reaches the comparison: the folder row has no filter, and
        // the filters of files to open are checked by matching names in the next test. Its single
        // kind contains no ";;", so the split gives a list of one.
        if (!c.filter.isEmpty() && c.kind != ChooserKind::OpenFile) {
            EXPECT_EQ(seen.filters, c.filter.split(QStringLiteral(";;")));
        }
    }
}

// A file to open is asked through the open-file dialog, which opens centred
// on the work area; the kinds offered match file names in either case, as
// the label styles ("*.lbl") and the receipt copies ("*.txt") are asked for.
TEST(WidgetFileChooser, AFileToOpenIsAskedThroughTheOpenFileDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScopedService<FileChooser> chooser(controls::widgetFileChooser());
    // The filter comes either as a bare pattern or with a label and the pattern in brackets. Names
    // in upper and mixed case are tried against lower-case patterns, and one with another
    // extension must stay out.
    const struct {
        const char *filter;
        const char *name;
        bool offered;
    } cases[] = {
        {"*.lbl", "ZEBRA_BARCODE.LBL", true},
        {"*.lbl", "Wasp_Barcode.lbl", true},
        {"*.lbl", "Labels.csv", false},
        {"Receipts (*.txt)", "0999.TXT", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.name);
        ScriptedDialogs dialogs;
        dialogs.then([&](QDialog *d) {
            auto *dialog = qobject_cast<MYOPENDIALOG *>(d);
            EXPECT_NE(dialog, nullptr) << "not the open-file dialog";
            // A plain return is used because ASSERT macros cannot stand in a lambda that returns a
            // value. Rejecting also lets the waiting call finish, so a wrong dialog fails the test
            // without hanging it.
            if (!dialog)
                return int(QDialog::Rejected);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("LABEL STYLE TO EDIT..."));
            EXPECT_EQ(QDir(dialog->directory().absolutePath()), QDir(dir.path()));
            // value(0) gives an empty string when the dialog has no filter at all, where indexing
            // the list would be out of range.
            const QString filter = dialog->nameFilters().value(0);
            if (QByteArray(c.filter).contains('(')) {
                EXPECT_TRUE(filter.startsWith(QStringLiteral("Receipts (")))
                    << filter.toStdString();
            }
            // Takes what follows the first bracket and drops the closing one: "Receipts (*.txt)"
            // gives "*.txt)" and then "*.txt". The expression itself is case-sensitive, so
            // "0999.TXT" matches only if the dialog's filter already covers both cases.
            const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(
                filter.section(u'(', 1).chopped(1)));
            EXPECT_EQ(match.match(QString::fromLatin1(c.name)).hasMatch(), c.offered)
                << filter.toStdString();
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(chooseFileToOpen(nullptr, QStringLiteral("LABEL STYLE TO EDIT..."), dir.path(),
                                   QString::fromLatin1(c.filter)),
                  QString());
        EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("FileChooser")});
    }
}

} // namespace

namespace
{

// The change owing boxes line their amounts up at tab stops: each amount
// and the rule under them start in one column.
TEST(QtMessageServiceTest, TabbedAmountsStandInOneColumn)
{
    // The columns follow from tab stops at every eighth place. "TOTAL:" has 6 characters, so its
    // two tabs lead to 8 and 16, and "TENDERED:" with 9 gets to 16 with one. In the second text
    // "AMT TENDERED" has 12 and goes to 16 and then 24.
    const struct {
        const char *text;
        int column;
    } cases[] = {
        {"TOTAL:\t\t9.99\rTENDERED:\t20.00\r\t\t----------\rCHANGE:\t\t10.01", 16},
        {"AMT DUE IN EURO       \t12.50\rAMT TENDERED\t\t20.00\r\t\t\t-----\r"
         "CHANGE IN EURO       \t7.50\r",
         24},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString laid = controls::expandTabs(QString::fromLatin1(c.text));
        EXPECT_FALSE(laid.contains('\t'));
        // Lines are split at a bare CR, which expandTabs leaves in place. Empty parts are skipped
        // because the second text ends in a CR and would otherwise yield a last line without an
        // amount.
        for (const QString &line : laid.split('\r', Qt::SkipEmptyParts)) {
            // The labels hold neither digits nor hyphens, so the first match is the start of the
            // amount or of the rule. A line without either gives -1 and fails.
            const qsizetype at = line.indexOf(QRegularExpression("[-0-9]"));
            EXPECT_EQ(at, c.column) << line.toStdString();
        }
    }

    // The box shows the laid-out text in a fixed-pitch face.
    ScopedService<MessageService> boxes(controls::widgetMessages());
    QString shown;
    bool fixedPitch = false;
    showAndThen(MessageButtons::OkCancel, QStringLiteral("TOTAL:\t\t9.99\rTENDERED:\t20.00"),
                [&](QMessageBox *box) {
                    shown = box->text();
                    // This is the object name Qt gives the text label inside a QMessageBox. If it
                    // is not found, fixedPitch stays false and the test fails instead of passing
                    // unchecked.
                    if (auto *label = box->findChild<QLabel *>("qt_msgbox_label"))
                        fixedPitch = QFontInfo(label->font()).fixedPitch();
                    box->button(QMessageBox::Ok)->click();
                });
    // "TOTAL:" is followed by 10 spaces and "TENDERED:" by 7, which brings both amounts to column
    // 16; the CR has become a line feed for display.
    EXPECT_EQ(shown, QStringLiteral("TOTAL:          9.99\nTENDERED:       20.00"));
    EXPECT_TRUE(fixedPitch);
}

} // namespace

namespace
{

// The status texts of a menu's entries under the pointer: a window of its
// own without a status bar (a main window's or a dialog's menu bar) shows
// them on the program's status line; a main window with a status bar of its
// own keeps them there.
TEST(MenuStatusTexts, AWindowWithoutAStatusBarShowsThemOnTheProgramsStatusLine)
{
    controls::installWidgetServices();
    struct Case {
        const char *what;
        // Builds the window, hands ownership to the caller and reports its menu bar through the
        // reference, since a dialog has no menuBar() to ask for it later.
        std::function<QWidget *(QMenuBar *&)> make;
        bool onProgramLine;
    };
    const Case cases[] = {
        {"a main window of its own",
         [](QMenuBar *&bar) {
             auto *w = new QMainWindow(nullptr, Qt::Dialog);
             bar = w->menuBar();
             return w;
         },
         true},
        {"a dialog with a menu bar",
         [](QMenuBar *&bar) {
             auto *w = new QDialog;
             bar = new QMenuBar(w);
             return w;
         },
         true},
        {"a main window with a status bar",
         [](QMenuBar *&bar) {
             auto *w = new QMainWindow;
             bar = w->menuBar();
             // QMainWindow creates its status bar on the first call of statusBar(), so this call
             // alone is what sets this row apart.
             w->statusBar();
             return w;
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the window, so it is destroyed after it and still stands while the
        // window closes.
        RecordedStatus status;
        QMenuBar *bar = nullptr;
        std::unique_ptr<QWidget> window(c.make(bar));
        QMenu *file = bar->addMenu(QStringLiteral("&File"));
        QAction *entry = file->addAction(QStringLiteral("&Unflag All"));
        entry->setStatusTip(QStringLiteral("Unflag all entries"));
        window->show();
        // First the menu is made active on the bar, then the entry within it, as when the pointer
        // moves there. Highlighting the entry is what sends its status tip to the window.
        bar->setActiveAction(file->menuAction());
        file->setActiveAction(entry);
        EXPECT_EQ(status.lines().contains(QStringLiteral("Unflag all entries")), c.onProgramLine);
        // The guard on onProgramLine matters: asking the first window for statusBar() would create
        // the very bar it is meant to lack.
        if (auto *main = qobject_cast<QMainWindow *>(window.get()); main && !c.onProgramLine) {
            EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Unflag all entries"));
        }
        // The open menu is closed before the window that owns it is destroyed at the end of the
        // round.
        file->hide();
    }
}

} // namespace
