// The user guide the build makes, Tolvane40.pdf: a PDF holding the help
// pages and the README's how-tos for users, without the developers' sections.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace
{

TEST(UserGuide, HoldsTheHelpPagesAndTheHowTosForUsers)
{
    const QString guide = QStringLiteral(TOLVANE_USER_GUIDE);
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the build makes it beside the program";
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    file.close();

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils, scripts/setup) is not installed";
    QProcess run;
    run.start(pdftotext, {QStringLiteral("-layout"), guide, QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitCode(), 0);
    // Ligatures (the "fi" of "files") read as their letters.
    const QString text =
        QString::fromUtf8(run.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    struct Case {
        const char *phrase;
        bool present;
    };
    const Case cases[] = {
        {"Tolvane Help", true},             // the contents page
        {"Where it keeps its files", true}, // the README's how-tos
        {"The invoice window", true},
        {"Code map", false}, // the developers' sections
        {"scripts/test", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text.contains(QString::fromLatin1(c.phrase)), c.present) << c.phrase;
}

} // namespace
