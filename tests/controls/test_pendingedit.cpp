// The edit being typed is taken whatever ends it: a command, the window's
// close, or a take asked for directly; a value its control refuses stops the
// command and keeps the window open.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QVBoxLayout>

#include "controls/commands.h"
#include "controls/pendingedit.h"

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
            if (!edit->isModified())
                return;
            edit->setModified(false);
            stored << edit->text();
        });
        controls::setPendingEditTaker(memo, [this] {
            if (memo->document()->isModified()) {
                memo->document()->setModified(false);
                stored << memo->toPlainText();
            }
            return true;
        });
        controls::keepPendingEditOnClose(this);
    }
    Q_INVOKABLE void SAVE() { savedWith = stored; }

    QLineEdit *edit = nullptr;
    QPlainTextEdit *memo = nullptr;
    QStringList stored;
    std::optional<QStringList> savedWith; // what was stored when SAVE ran
};

enum class Route { Command, Close, Take };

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
        control->setFocus();
        QTest::keyClicks(control, QStringLiteral("7.5"));
        end(w, c.route);
        EXPECT_EQ(w.stored, QStringList{QStringLiteral("7.5")});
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
    w.edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{2}$")), w.edit));
    w.show();
    // Left untouched, an edit its validator does not accept stops nothing.
    w.memo->setFocus();
    EXPECT_TRUE(controls::runCommand(&w, QStringLiteral("SAVE")));
    EXPECT_TRUE(w.savedWith.has_value());

    w.savedWith.reset();
    w.edit->setFocus();
    QTest::keyClicks(w.edit, QStringLiteral("7"));
    EXPECT_TRUE(controls::runCommand(&w, QStringLiteral("SAVE")));
    EXPECT_FALSE(w.savedWith.has_value()) << "the command did not run";
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.edit->text(), QStringLiteral("7")) << "the text is kept";
    EXPECT_TRUE(w.stored.isEmpty());

    QTest::keyClicks(w.edit, QStringLiteral("5"));
    EXPECT_TRUE(w.close());
    EXPECT_EQ(w.stored, QStringList{QStringLiteral("75")});
}

} // namespace

#include "test_pendingedit.moc"
