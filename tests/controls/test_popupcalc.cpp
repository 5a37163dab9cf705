// The pop-up calculator: its start from the caller's text, its keys and
// keyboard, the display's text rules, the memory register and what it hands
// back through SEXPORT.
#include "controls/popupcalc.h"

#include "controls/dialogbuilder.h"
#include "support/named_child.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

void click(POPUPCALC &calc, const QStringList &keys)
{
    for (const QString &key : keys) {
        auto *button = calc.findChild<QPushButton *>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

TEST(PopUpCalc, StartsFromTheCallersValue)
{
    const struct {
        QVariant start;
        const char *shown;
    } rows[] = {{QStringLiteral("12.50"), "12.5"},
                {QStringLiteral(""), "0.0"},
                {QStringLiteral("   "), "0.0"},
                {QVariant(), "0.0"},
                {QVariant(0.0), "0.0"},
                {QStringLiteral("abc"), "0."},
                {QStringLiteral("-3"), "-3."},
                {QVariant(5.0), "Error"}};
    for (const auto &row : rows) {
        POPUPCALC calc(nullptr, row.start);
        EXPECT_EQ(testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ")->text(),
                  QString::fromLatin1(row.shown))
            << row.start.toString().toStdString();
        EXPECT_TRUE(calc.SEXPORT.isEmpty());
        EXPECT_EQ(calc.findChild<QLabel *>("MEMTEXT")->text(), QStringLiteral("Memory Contents"));
        EXPECT_EQ(calc.windowTitle(), QStringLiteral("Calculator"));
    }
}

// Without a place of the caller's, the calculator opens at its template's
// place in its owner: 60 by 43 dialog units from the owner's top left.
TEST(PopUpCalc, OpensAtItsTemplatesPlaceInTheOwner)
{
    QWidget owner;
    owner.setGeometry(100, 80, 600, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    POPUPCALC calc(&owner, QStringLiteral("1"));
    const QPoint place =
        controls::DialogUnits::of(calc.font()).toPixels(QRect(60, 43, 0, 0)).topLeft();
    EXPECT_EQ(calc.pos(), owner.mapToGlobal(QPoint(0, 0)) + place);
    calc.show();
    EXPECT_EQ(calc.pos(), owner.mapToGlobal(QPoint(0, 0)) + place) << "kept as it is shown";
}

TEST(PopUpCalc, SaveExitHandsBackTheDisplay)
{
    const struct {
        const char *start;
        QStringList keys;
        const char *result;
    } rows[] = {
        // Untouched: the start value as the calculator writes it.
        {"12.50", {}, "12.5"},
        // A typed digit replaces the start display.
        {"", {"B7"}, "7"},
        // A waiting operation is completed first.
        {"", {"B2", "BPLUS", "B3"}, "5."},
        {"", {"B5", "BDIVIDE", "B0", "BEQUALS"}, "Error"},
        {"", {"B1", "B0", "BTIMES", "B1", "B5", "BPERCENT"}, "15."},
        // Power, root and reciprocal keys.
        {"", {"B2", "BPOWER", "B1", "B0", "BEQUALS"}, "1024."},
        {"", {"B1", "B6", "BSQUAREROOT"}, "4."},
        {"", {"B4", "BINVERT"}, "0.25"},
        // The point key adds one point at most; sign change keeps typing on.
        {"", {"B1", "BDOT", "B2", "BDOT", "B5"}, "1.25"},
        {"", {"B4", "BPLUSMINUS", "B2"}, "-42"},
        {"", {"B4", "BPLUSMINUS", "BPLUSMINUS"}, "4"},
        // CE clears the entry only; C clears the pending operation too.
        {"", {"B9", "BPLUS", "B5", "BCLEARENTRY", "B1", "BEQUALS"}, "10."},
        {"", {"B9", "BPLUS", "B5", "BCLEAR", "B1", "BEQUALS"}, "1."},
        // After an error the next digit starts a new number.
        {"", {"B5", "BDIVIDE", "B0", "BEQUALS", "B8"}, "8"},
    };
    for (const auto &row : rows) {
        POPUPCALC calc(nullptr, QString::fromLatin1(row.start));
        click(calc, row.keys);
        click(calc, {QStringLiteral("SAVEEXITBUTTON")});
        EXPECT_EQ(calc.SEXPORT, QString::fromLatin1(row.result))
            << row.keys.join(',').toStdString();
        EXPECT_EQ(calc.property("SEXPORT").toString(), calc.SEXPORT);
        EXPECT_EQ(calc.result(), 1);
    }
}

TEST(PopUpCalc, QuitAndEscapeGiveNoResult)
{
    POPUPCALC quit(nullptr, QStringLiteral("3"));
    click(quit, {"B2", "BPLUS", "B3", "BEQUALS", "QUITBUTTON"});
    EXPECT_TRUE(quit.SEXPORT.isEmpty());
    EXPECT_EQ(quit.result(), 0);

    POPUPCALC escape(nullptr, QStringLiteral("3"));
    escape.show();
    QTest::keyClick(testsupport::namedChild<CALCSINGLELINEEDIT>(&escape, "DISPLAYZ"),
                    Qt::Key_Escape);
    EXPECT_TRUE(escape.SEXPORT.isEmpty());
    EXPECT_FALSE(escape.isVisible());
    EXPECT_EQ(escape.result(), 0);
}

TEST(PopUpCalc, KeyboardInTheDisplay)
{
    const struct {
        const char *typed;
        const char *shown;
        int caret; // -1: not checked
    } rows[] = {
        // A second point removes the first; the caret lands before the new one.
        {"1.2.", "12.", 2},
        {"1.2.3", "123.", 3},
        // One leading zero only; a leading point gets its zero.
        {"00", "0", -1},
        {".", "0.", 2},
        {"007", "07", -1},
        // Letters, "^", "%" and blanks are dropped.
        {"1a^% 2", "12", 2},
        // Operators calculate and are not inserted.
        {"2+3=", "5.", -1},
        {"2*3-1=", "5.", -1},
        {"9/3=", "3.", -1},
        // "c" clears; the comma is taken into the text.
        {"7+5c", "0.0", -1},
        {"1,5", "1,5", -1},
    };
    for (const auto &row : rows) {
        POPUPCALC calc(nullptr, QString());
        QTest::keyClicks(testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ"),
                         QString::fromLatin1(row.typed));
        EXPECT_EQ(testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ")->text(),
                  QString::fromLatin1(row.shown))
            << row.typed;
        if (row.caret >= 0) {
            EXPECT_EQ(
                testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ")->cursorPosition(),
                row.caret)
                << row.typed;
        }
    }

    // Enter means "="; backspace edits the number.
    POPUPCALC calc(nullptr, QString());
    QTest::keyClicks(testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ"),
                     QStringLiteral("2+34"));
    QTest::keyClick(testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ"),
                    Qt::Key_Backspace);
    QTest::keyClick(testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ"), Qt::Key_Return);
    EXPECT_EQ(testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ")->text(),
              QStringLiteral("5."));
    EXPECT_EQ(calc.result(), 0); // Enter ended nothing

    // "c" is ignored while the error stands; the next digit starts afresh.
    POPUPCALC error(nullptr, QString());
    QTest::keyClicks(testsupport::namedChild<CALCSINGLELINEEDIT>(&error, "DISPLAYZ"),
                     QStringLiteral("5/0=c+"));
    EXPECT_EQ(testsupport::namedChild<CALCSINGLELINEEDIT>(&error, "DISPLAYZ")->text(),
              QStringLiteral("Error"));
    QTest::keyClicks(testsupport::namedChild<CALCSINGLELINEEDIT>(&error, "DISPLAYZ"),
                     QStringLiteral("4"));
    EXPECT_EQ(testsupport::namedChild<CALCSINGLELINEEDIT>(&error, "DISPLAYZ")->text(),
              QStringLiteral("4"));
    // The error is gone: the keys calculate again.
    QTest::keyClicks(testsupport::namedChild<CALCSINGLELINEEDIT>(&error, "DISPLAYZ"),
                     QStringLiteral("+1="));
    EXPECT_EQ(testsupport::namedChild<CALCSINGLELINEEDIT>(&error, "DISPLAYZ")->text(),
              QStringLiteral("5."));
}

TEST(PopUpCalc, MemoryRegister)
{
    const QString fiveShown = QStringLiteral("          5.");
    POPUPCALC calc(nullptr, QStringLiteral("5"));
    click(calc, {"BMEMPLUS"});
    EXPECT_EQ(calc.findChild<QLabel *>("MEMTEXT")->text(), QStringLiteral("M=") + fiveShown);
    EXPECT_EQ(calc.NMEMORYVALUE, 5);
    // C leaves the memory alone; MR brings back its text with the blanks.
    click(calc, {"BCLEAR", "BMEMRECALL"});
    EXPECT_EQ(testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ")->text(), fiveShown);
    click(calc, {"BPLUS", "B2", "BEQUALS"});
    EXPECT_EQ(testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ")->text(),
              QStringLiteral("7."));
    click(calc, {"BMEMTIMES"});
    EXPECT_EQ(calc.findChild<QLabel *>("MEMTEXT")->text(), QStringLiteral("M=          35."));
    // A memory that comes to 0 is cleared.
    click(calc, {"BCLEAR", "B3", "B5", "BMEMMINUS"});
    EXPECT_EQ(calc.NMEMORYVALUE, 0);
    EXPECT_EQ(calc.findChild<QLabel *>("MEMTEXT")->text(), QString());
    // MR with an empty memory leaves the display.
    click(calc, {"BMEMRECALL"});
    EXPECT_EQ(testsupport::namedChild<CALCSINGLELINEEDIT>(&calc, "DISPLAYZ")->text(),
              QStringLiteral("35"));

    // A long memory text keeps its last 18 characters.
    POPUPCALC third(nullptr, QStringLiteral("1"));
    click(third, {"BINVERT", "B3", "BINVERT", "BMEMPLUS"});
    EXPECT_EQ(third.findChild<QLabel *>("MEMTEXT")->text(), QStringLiteral("M=0.3333333333333333"));

    // MC empties the label and the register.
    POPUPCALC cleared(nullptr, QStringLiteral("8"));
    click(cleared, {"BMEMPLUS", "BMEMCLEAR"});
    EXPECT_EQ(cleared.findChild<QLabel *>("MEMTEXT")->text(), QString());
    EXPECT_EQ(cleared.NMEMORYVALUE, 0);
}

} // namespace
