// The About box: its texts, its read-only status box and its closing button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/globals.h"
#include "controls/dialogresource.h"
#include "shell/aboutdialog.h"

namespace
{

// Checks the About box from its text function up to the finished dialog. The status text and the
// memory figures are tested on their own, then ABOUTDIALOG is built from the loaded ABOUTDIALOG
// resource and its child widgets are looked up by object name. Closing is tried both by the button
// and by Enter in the status box.
controls::DialogResource aboutResource()
{
    controls::DialogResource resource;
    QString error;
    // A failed load is reported with the loader's error text, but the resource is still returned
    // and the calling test runs on.
    EXPECT_TRUE(controls::loadDialogResource(QStringLiteral("ABOUTDIALOG"), resource, &error))
        << error.toStdString();
    return resource;
}

// Keeps the global ProductCaption around each test, so one may change it freely. TearDown also
// runs when an ASSERT ends the test early, so the change does not reach later tests.
class AboutTest : public ::testing::Test
{
  protected:
    void SetUp() override { saved = ProductCaption; }
    void TearDown() override { ProductCaption = saved; }
    QString saved;
};

} // namespace

TEST(AboutStatusText, WholeMegabytesWithOneLeadingBlankPerLine)
{
    struct Case {
        quint64 system, free;
        const char *expected;
    };
    // A megabyte is 1,000,000 bytes here and the remainder is cut off, not rounded: 1,999,999
    // bytes give 1 MB and 999,999 give 0 MB.
    const Case cases[] = {
        {8'589'934'592ULL, 1'999'999ULL, " System Memory: 8589 MB\r\n Free Memory: 1 MB\r\n"},
        {999'999ULL, 0ULL, " System Memory: 0 MB\r\n Free Memory: 0 MB\r\n"},
        {1'000'000ULL, 64'000'000'000ULL, " System Memory: 1 MB\r\n Free Memory: 64000 MB\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(aboutStatusText(c.system, c.free), QString::fromLatin1(c.expected));
}

TEST(AboutMemory, ReportsTheComputersMemory)
{
    EXPECT_GT(systemMemoryBytes(), 0u);
    // The figures differ from one computer to the next, so only their relation can be checked.
    EXPECT_LE(freeMemoryBytes(), systemMemoryBytes());
}

TEST_F(AboutTest, ShowsTheProductDateAndMemoryStatus)
{
    // The capitals are mixed on purpose, to show that the title sets each word's first letter
    // large and the rest small.
    ProductCaption = QStringLiteral("tOLVANE point of SALE");
    ABOUTDIALOG dialog(aboutResource());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Tolvane Point Of Sale"));
    EXPECT_TRUE(dialog.isModal());

    auto *product = dialog.findChild<QLabel *>(QStringLiteral("THEFIXEDTEXT7"));
    auto *date = dialog.findChild<QLabel *>(QStringLiteral("FIXEDTEXT4"));
    ASSERT_NE(product, nullptr);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(product->text(), QStringLiteral("Tolvane 4.0"));
    EXPECT_TRUE(product->font().bold());
    EXPECT_EQ(product->font().pointSize(), 10);
    EXPECT_TRUE(product->alignment().testFlag(Qt::AlignHCenter));
    EXPECT_EQ(date->text(), QStringLiteral("March 9, 2017"));
    EXPECT_TRUE(date->alignment().testFlag(Qt::AlignHCenter));
    auto *web = dialog.findChild<QLabel *>(QStringLiteral("THEFIXEDTEXT8"));
    ASSERT_NE(web, nullptr);
    EXPECT_FALSE(web->text().isEmpty());

    auto *status = dialog.findChild<QPlainTextEdit *>(QStringLiteral("MULTILINEEDIT1"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isReadOnly());
    EXPECT_EQ(status->toolTip(), QStringLiteral("System Status"));
    EXPECT_EQ(status->palette().color(QPalette::Base), QColor(128, 255, 255));
    // The text ends with a line break, which would otherwise add an empty third part.
    const QStringList lines = status->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(" System Memory: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" MB")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" Free Memory: "))) << lines[1].toStdString();
    // aboutStatusText ends its lines with "\r\n", but the edit keeps plain line breaks.
    EXPECT_FALSE(status->toPlainText().contains(QLatin1Char('\r')));

    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("PUSHBUTTON1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Close this window"));
    EXPECT_TRUE(ok->isDefault());
}

TEST_F(AboutTest, OkAndEnterCloseTheBox)
{
    {
        ABOUTDIALOG dialog(aboutResource());
        dialog.show();
        dialog.findChild<QPushButton *>(QStringLiteral("PUSHBUTTON1"))->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    {
        // Enter in the status box reaches the default button.
        ABOUTDIALOG dialog(aboutResource());
        dialog.show();
        auto *status = dialog.findChild<QPlainTextEdit *>(QStringLiteral("MULTILINEEDIT1"));
        const QString before = status->toPlainText();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key to the edit at once, whether or not it has the focus, so the
        // result can be checked on the next line.
        QApplication::sendEvent(status, &enter);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Enter must close the box without also adding a line to the status text.
        EXPECT_EQ(status->toPlainText(), before);
    }
}
