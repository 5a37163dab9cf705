/*
 * Checks that a window class is found by name and made by its registered factory, that a scoped
 * registration gives way to the earlier one, and how dialogs and plain windows are opened.
 * Factories record their calls in captured locals, so most can return nullptr and still show
 * whether they ran.
 */
#include "controls/windows.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

struct NoteArgs {
    QString text;
};

TEST(WindowRegistryTest, TypedArgumentsReachTheFactoryAndOtherTypesAreRefused)
{
    QString seen;
    auto scoped = testsupport::ScopedWindow::with<NoteArgs>(
        "NoteWin", [&](QWidget *, const NoteArgs &args) -> QWidget * {
            seen = args.text;
            return nullptr;
        });
    // Names are matched without regard to case.
    EXPECT_TRUE(controls::openWindow("NOTEWIN", nullptr, NoteArgs{"hello"}).registered);
    EXPECT_EQ(seen, "hello");
    // The factory returns nullptr anyway, so only a still empty text shows that neither call below
    // reached it.
    seen.clear();
    EXPECT_EQ(controls::makeWindow("notewin", nullptr, QString("hello")), nullptr);
    EXPECT_EQ(controls::makeWindow("notewin", nullptr), nullptr);
    EXPECT_TRUE(seen.isEmpty());
}

TEST(WindowRegistryTest, ScopedReplacementPutsThePreviousClassBack)
{
    int original = 0;
    int replacement = 0;
    controls::registerWindow("PlainWin", [&](QWidget *) -> QWidget * {
        ++original;
        return nullptr;
    });
    {
        testsupport::ScopedWindow fake("PLAINWIN", [&](QWidget *) -> QWidget * {
            ++replacement;
            return nullptr;
        });
        controls::openWindow("PlainWin", nullptr);
        // A class without arguments refuses arguments.
        controls::openWindow("PlainWin", nullptr, 5);
    }
    controls::openWindow("PlainWin", nullptr);
    // One, not two: the call passing 5 never ran the replacement.
    EXPECT_EQ(replacement, 1);
    EXPECT_EQ(original, 1);
    // An empty factory removes the class; the registered lambda refers to locals that end with
    // this test.
    controls::registerWindow("PlainWin", controls::WindowFactory{});
    EXPECT_FALSE(controls::hasWindow("PlainWin"));
    EXPECT_FALSE(controls::openWindow("PlainWin", nullptr).registered);
}

TEST(WindowRegistryTest, DialogsRunModallyAndAreDeletedWindowsAreShown)
{
    // QPointer turns null when the dialog is deleted, so the deletion can be checked afterwards.
    QPointer<QDialog> dialog;
    testsupport::ScopedWindow modal("AskWin", [&](QWidget *owner) -> QWidget * {
        dialog = new QDialog(owner);
        return dialog;
    });
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog *) { return QDialog::Accepted; });
    const controls::Opened asked = controls::openWindow("AskWin", nullptr);
    EXPECT_EQ(asked.result, QDialog::Accepted);
    EXPECT_EQ(asked.window, nullptr);
    EXPECT_TRUE(dialog.isNull());

    QWidget owner;
    // Qt::Window makes it a top-level window despite its parent, which still deletes it when the
    // test ends.
    testsupport::ScopedWindow shown(
        "ShowWin", [](QWidget *o) -> QWidget * { return new QWidget(o, Qt::Window); });
    const controls::Opened opened = controls::openWindow("ShowWin", &owner);
    ASSERT_NE(opened.window, nullptr);
    EXPECT_TRUE(opened.window->isVisible());
    EXPECT_TRUE(opened.window->testAttribute(Qt::WA_DeleteOnClose));
}

} // namespace
