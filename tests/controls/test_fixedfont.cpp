#include "controls/fixedfont.h"

#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace
{

// The helper's face is of fixed pitch in the size and weight asked for.
TEST(FixedPitchFontTest, KeepsTheSizeAndWeightOfTheFontItIsLike)
{
    QFont like(QStringLiteral("DejaVu Sans"));
    like.setPointSizeF(13.5);
    like.setBold(true);
    const QFont fixed = controls::fixedPitchFont(like);
    EXPECT_TRUE(QFontInfo(fixed).fixedPitch()) << QFontInfo(fixed).family().toStdString();
    EXPECT_DOUBLE_EQ(fixed.pointSizeF(), 13.5);
    EXPECT_TRUE(fixed.bold());
    EXPECT_TRUE(QFontInfo(controls::fixedPitchFont()).fixedPitch());
}

// Where the system's fixed font, the generic "monospace", resolves to a
// face Qt calls proportional (as Noto Sans Mono is on some machines), the
// helper still finds one of fixed pitch. Fontconfig reads its setup when the
// application starts, so a program of its own runs under the setup here.
TEST(FixedPitchFontTest, HoldsWhereMonospaceResolvesToAProportionalFace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QTextStream(&file) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family"><string>monospace</string></test>
    <edit name="family" mode="assign_replace" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <cachedir>)" << dir.filePath(QStringLiteral("cache"))
                       << R"(</cachedir>
</fontconfig>
)";
    file.close();

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Under the sanitizers what fontconfig keeps until the probe ends is no
    // leak of ours; the helper is checked for leaks in the test above.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(TOLVANE_FIXED_FONT_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The setup took: the system's fixed font is a proportional face there.
    EXPECT_EQ(lines[0], QStringLiteral("DejaVu Sans\t0"));
    const QStringList helper = lines[1].split(u'\t');
    ASSERT_EQ(helper.size(), 2);
    EXPECT_EQ(helper[1], QStringLiteral("1")) << helper[0].toStdString();
    EXPECT_NE(helper[0], QStringLiteral("DejaVu Sans"));
}

} // namespace
