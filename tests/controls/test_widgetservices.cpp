#include "common/messages.h"
#include "controls/widgetservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace
{

// The default service, driven through a real QMessageBox on the offscreen
// platform: the test acts on the box once it is up.
MessageReply showAndThen(MessageButtons buttons, const QString &text,
                         std::function<void(QMessageBox *)> act)
{
    bool acted = false;
    QObject guard; // no poll outlives this call
    std::function<void()> poll;
    poll = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, &guard, poll);
            return;
        }
        acted = true;
        act(box);
    };
    QTimer::singleShot(0, &guard, poll);
    const MessageReply reply =
        showMessageBox(nullptr, MessageIcon::Question, buttons, QStringLiteral("TITLE"), text);
    EXPECT_TRUE(acted);
    return reply;
}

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
    showAndThen(MessageButtons::Ok, QStringLiteral("<b>Smith & Co</b>\r\nline two"),
                [&](QMessageBox *box) {
                    shownText = box->text();
                    shownTitle = box->windowTitle();
                    format = box->textFormat();
                    box->button(QMessageBox::Ok)->click();
                });
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shownText, QStringLiteral("<b>Smith & Co</b>\nline two"));
    EXPECT_EQ(shownTitle, QStringLiteral("TITLE"));
}

TEST(QtMessageServiceTest, EscapeAnswersAsClosingTheBox)
{
    ScopedService<MessageService> boxes(controls::widgetMessages());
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
        SCOPED_TRACE(static_cast<int>(c.buttons));
        EXPECT_EQ(showAndThen(c.buttons, QStringLiteral("q"), pressEscape), c.expected);
    }
}

TEST(QtMessageServiceTest, ReturnsTheButtonPressed)
{
    ScopedService<MessageService> boxes(controls::widgetMessages());
    EXPECT_EQ(showAndThen(MessageButtons::YesNoCancel, QStringLiteral("q"),
                          [](QMessageBox *box) { box->button(QMessageBox::No)->click(); }),
              MessageReply::No);
    EXPECT_EQ(showAndThen(MessageButtons::RetryCancel, QStringLiteral("q"),
                          [](QMessageBox *box) { box->button(QMessageBox::Retry)->click(); }),
              MessageReply::Retry);
}

} // namespace
