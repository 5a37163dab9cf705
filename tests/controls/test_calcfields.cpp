// The calculator fields: the in-place field's keys, Enter and focus, its
// clear and error behaviour, and the pop-up calculator opened from the
// context menu or a double-click of either field kind.
#include "controls/calcfields.h"
#include "controls/popupcalc.h"

#include "support/named_child.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

FIELDSPEC numberSpec()
{
    FIELDSPEC spec;
    spec.name = QStringLiteral("AMOUNT");
    spec.type = 'N';
    spec.length = 10;
    spec.decimals = 2;
    spec.picture = QStringLiteral("999999.99");
    return spec;
}

// A window with the field and a plain edit after it in the tab order.
template <class Field> struct Window {
    QWidget window;
    Field *field = new Field(&window);
    QLineEdit *next = new QLineEdit(&window);

    explicit Window(double value, int focusSelect = 2)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(next);
        field->FIELDSPEC(numberSpec());
        field->FOCUSSELECT = focusSelect;
        field->setVALUE(value);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QApplication::processEvents();
    }
    QString formatted(double value) const { return formatNumberSpec(value, numberSpec()); }
};

void enter(QWidget *widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

TEST(InlineCalcField, OperatorAndEnterCalculateIntoTheValue)
{
    Window<INLINECALCSLE> w(100);
    ASSERT_TRUE(w.field->hasFocus());
    QTest::keyClicks(w.field, QStringLiteral("+15"));
    enter(w.field);
    EXPECT_EQ(w.field->text(), w.formatted(115));
    EXPECT_EQ(w.field->VALUE().toDouble(), 115);
    EXPECT_TRUE(w.field->VALUECHANGED());
    EXPECT_EQ(w.field->cursorPosition(), w.field->text().indexOf(decimalSeparator()));
    EXPECT_TRUE(w.field->LENTERDONE);
    EXPECT_TRUE(w.field->hasFocus());
    // The second Enter leaves the field.
    enter(w.field);
    EXPECT_TRUE(w.next->hasFocus());
    EXPECT_FALSE(w.field->LENTERDONE);
}

TEST(InlineCalcField, KeySequences)
{
    const struct {
        double start;
        int focusSelect;
        const char *typed;
        double value; // the field's value after the final Enter
    } rows[] = {
        // Left to right.
        {0, 2, "2+3*4", 20},
        {100, 2, "-40/3", 20},
        // With the whole text marked the first key empties the field, so the
        // first operand is 0.
        {100, 0, "+15", 15},
        // "%", letters and the sign insert nothing.
        {100, 2, "+1%a5", 115},
        // "^" is a power.
        {2, 2, "^10", 1024},
    };
    for (const auto &row : rows) {
        Window<INLINECALCSLE> w(row.start, row.focusSelect);
        if (row.focusSelect == 0) {
            w.field->selectAll();
        }
        QTest::keyClicks(w.field, QString::fromLatin1(row.typed));
        enter(w.field);
        EXPECT_EQ(w.field->VALUE().toDouble(), row.value) << row.typed;
        EXPECT_EQ(w.field->text(), w.formatted(row.value)) << row.typed;
    }
}

TEST(InlineCalcField, EnterWithoutOperatorLeavesTheField)
{
    Window<INLINECALCSLE> w(100);
    QTest::keyClicks(w.field, QStringLiteral("%x"));
    enter(w.field);
    EXPECT_TRUE(w.next->hasFocus());
    EXPECT_EQ(w.field->VALUE().toDouble(), 100);
}

TEST(InlineCalcField, ClearAndError)
{
    Window<INLINECALCSLE> w(100);
    QTest::keyClicks(w.field, QStringLiteral("+5C"));
    EXPECT_EQ(w.field->VALUE().toDouble(), 0);
    EXPECT_EQ(w.field->text(), w.formatted(0));
    // Clear drops the pending sum too: the next number starts afresh.
    QTest::keyClicks(w.field, QStringLiteral("7="));
    EXPECT_EQ(w.field->VALUE().toDouble(), 7);

    Window<INLINECALCSLE> e(5);
    QTest::keyClicks(e.field, QStringLiteral("/0="));
    EXPECT_EQ(e.field->text(), QStringLiteral("Error"));
    // Further calculator keys, "c" included, do nothing while the error
    // stands, and a digit (which the number entry still takes) leaves it set.
    QTest::keyClicks(e.field, QStringLiteral("c+*"));
    EXPECT_EQ(e.field->text(), QStringLiteral("Error"));
    QTest::keyClicks(e.field, QStringLiteral("7+"));
    const QString standing = e.field->text();
    QTest::keyClicks(e.field, QStringLiteral("*="));
    EXPECT_EQ(e.field->text(), standing);
    // Marking the text and typing over it clears the error.
    e.field->selectAll();
    QTest::keyClicks(e.field, QStringLiteral("8"));
    EXPECT_NE(e.field->text(), QStringLiteral("Error"));
    EXPECT_EQ(readNumberText(e.field->text()), 8);
    // The calculator keys work again.
    QTest::keyClicks(e.field, QStringLiteral("+2="));
    EXPECT_EQ(e.field->VALUE().toDouble(), 10);
}

TEST(InlineCalcField, CalculationSurvivesLeavingTheField)
{
    Window<INLINECALCSLE> w(50);
    QTest::keyClicks(w.field, QStringLiteral("*3"));
    w.next->setFocus();
    w.field->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w.field->LKEYSEEN);
    // Enter with no keystroke since the focus came back leaves the field.
    enter(w.field);
    EXPECT_TRUE(w.next->hasFocus());
    w.field->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(w.field, QStringLiteral("="));
    EXPECT_EQ(w.field->VALUE().toDouble(), 150);
}

// Runs the pop-up the field opens: checks its start and presses the keys.
void answerPopUp(ScriptedDialogs &dialogs, const QString &expectedStart, QStringList keys)
{
    dialogs.then([expectedStart, keys](QDialog *dialog) {
        auto *calc = qobject_cast<POPUPCALC *>(dialog);
        EXPECT_NE(calc, nullptr);
        if (!calc)
            return 0;
        EXPECT_EQ(testsupport::namedChild<CALCSINGLELINEEDIT>(calc, "DISPLAYZ")->text(),
                  expectedStart);
        for (const QString &key : keys)
            QTest::mouseClick(calc->findChild<QPushButton *>(key), Qt::LeftButton);
        return calc->result();
    });
}

TEST(CalcFields, ContextMenuOpensThePopUpOnTheValue)
{
    {
        ScriptedDialogs dialogs;
        Window<CALCSLE> w(12.5);
        answerPopUp(dialogs, QStringLiteral("12.5"), {"BTIMES", "B2", "SAVEEXITBUTTON"});
        testsupport::namedChild<QAction>(w.field, "FILE_CALCULATOR")->trigger();
        EXPECT_EQ(w.field->VALUE().toDouble(), 25);
        EXPECT_EQ(w.field->text(), w.formatted(25));
        EXPECT_TRUE(w.field->VALUECHANGED());
    }
    {
        // QUIT leaves the field as it was.
        ScriptedDialogs dialogs;
        Window<INLINECALCSLE> w(40);
        answerPopUp(dialogs, QStringLiteral("40."), {"B9", "QUITBUTTON"});
        testsupport::namedChild<QAction>(w.field, "FILE_CALCULATOR")->trigger();
        EXPECT_EQ(w.field->VALUE().toDouble(), 40);
        EXPECT_EQ(w.field->text(), w.formatted(40));
    }
    CALCSLE field;
    EXPECT_EQ(testsupport::namedChild<CALCSLECONTEXTMENU>(&field, "CalcSLEContextMenu")
                  ->fileMenu()
                  ->title(),
              QStringLiteral("&File"));
    EXPECT_EQ(testsupport::namedChild<QAction>(&field, "FILE_CALCULATOR")->text(),
              QStringLiteral("&Calculator"));
    EXPECT_EQ(testsupport::namedChild<QAction>(&field, "FILE_CALCULATOR")->statusTip(),
              QStringLiteral("Popup Calculator"));
}

TEST(CalcFields, DoubleClickOpensThePopUp)
{
    ScriptedDialogs dialogs;
    Window<CALCSLE> w(7);
    answerPopUp(dialogs, QStringLiteral("7."), {"BPLUS", "B3", "SAVEEXITBUTTON"});
    QTest::mouseDClick(w.field, Qt::LeftButton);
    EXPECT_EQ(w.field->VALUE().toDouble(), 10);

    Window<INLINECALCSLE> in(7);
    answerPopUp(dialogs, QStringLiteral("7."), {"QUITBUTTON"});
    QTest::mouseDClick(in.field, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST(CalcFields, WithoutANumberDescriptionOrReadOnlyTheyAreBaseFields)
{
    // No dialog may open: ScriptedDialogs fails the test on an unexpected one.
    ScriptedDialogs dialogs;
    Window<CALCSLE> readOnly(7);
    readOnly.field->READONLY(true);
    QTest::mouseDClick(readOnly.field, Qt::LeftButton);
    EXPECT_FALSE(readOnly.field->COMMAND(CALCSLECONTEXTMENU::FILE_CALCULATOR));

    Window<INLINECALCSLE> text(0);
    FIELDSPEC spec;
    spec.type = 'C';
    spec.length = 10;
    text.field->FIELDSPEC(spec);
    text.field->setText(QString());
    QTest::keyClicks(text.field, QStringLiteral("a+b"));
    EXPECT_EQ(text.field->text(), QStringLiteral("a+b"));
    EXPECT_FALSE(text.field->LKEYSEEN);
    EXPECT_FALSE(text.field->COMMAND(CALCSLECONTEXTMENU::FILE_CALCULATOR));
}

} // namespace
