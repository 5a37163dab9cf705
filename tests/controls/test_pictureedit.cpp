// The picture-template edit under the keyboard (typing, calculator entry,
// insert and overwrite, deletion, literals, refused characters, clipboard,
// which keys reach the base control), its value and text, its update step,
// focus selection; and the plain single-line edit.
#include "controls/pictureedit.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

// Buffers are written with "·" for a blank.
QString bars(const char *text)
{
    return QString::fromUtf8(text).replace(QChar(0x00B7), QChar(u' '));
}

// Keys: characters are typed; {Del}, {BS}, {Left}, {Right}, {Home}, {End},
// {Ins} press those keys.
void press(QWidget *w, const QString &keys)
{
    static const QList<QPair<QString, Qt::Key>> named = {
        {QStringLiteral("{Del}"), Qt::Key_Delete}, {QStringLiteral("{BS}"), Qt::Key_Backspace},
        {QStringLiteral("{Left}"), Qt::Key_Left},  {QStringLiteral("{Right}"), Qt::Key_Right},
        {QStringLiteral("{Home}"), Qt::Key_Home},  {QStringLiteral("{End}"), Qt::Key_End},
        {QStringLiteral("{Ins}"), Qt::Key_Insert}};
    // The loop header does not advance i: a named key moves it by the length of its token, a plain
    // character by one. A name that is not in the table is typed character by character, braces
    // included.
    for (qsizetype i = 0; i < keys.size();) {
        bool done = false;
        for (const auto &[token, key] : named) {
            if (keys.mid(i, token.size()) == token) {
                QTest::keyClick(w, key);
                i += token.size();
                done = true;
                break;
            }
        }
        if (!done)
            QTest::keyClick(w, keys.at(i++).toLatin1());
    }
}

// Holds a shown window with the field under test and a plain edit beside it, which serves as a
// place for the focus to go when it leaves the field.
class PictureEdit : public ::testing::Test
{
  protected:
    // googletest calls SetUp before each test to build the widgets. The helper setUp below differs
    // in one letter's case and is called by the tests themselves, several times on the same field
    // in some of them.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        // Both edits are children of the window and are deleted with it, so the fixture keeps
        // plain pointers to them.
        edit = new OSTRELSLE(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        window->show();
        beeps = std::make_unique<QSignalSpy>(edit, &OSTRELSLE::invalidAction);
    }

    // The field under a picture with a buffer and a 1-based caret. The
    // buffer is what the program shows for a value (VALUE), or, for a
    // number or date left half typed, what a user's keys leave in the field
    // emptied the way a user empties it (everything selected and deleted).
    void setUp(const char *type, const char *picture, const char *buffer, int caret, bool insert)
    {
        // The type comes first because it decides what PICTURE keeps: a date field takes "@D"
        // whatever it is given.
        edit->TYPE(QString::fromLatin1(type));
        edit->PICTURE(QString::fromLatin1(picture));
        const QString wanted = bars(buffer);
        const char letter = type[0];
        if (letter == 'N')
            edit->VALUE(QString(wanted).remove(QLatin1Char(',')).toDouble());
        else if (letter == 'D')
            edit->VALUE(QDate::fromString(wanted, QStringLiteral("MM/dd/yyyy")));
        else
            edit->VALUE(wanted.trimmed());
        if (edit->SVALUE() != wanted && letter != 'C') {
            edit->selectAll();
            press(edit, QStringLiteral("{Del}"));
            if (letter == 'N') {
                // From the decimal position the digits fill the whole part from the right, so
                // "1,234.··" is typed as 1234 at position 6. The point is stripped too, which
                // means a buffer with some decimals can't be reached this way; one like "··123.45"
                // has to come out of VALUE above.
                edit->setCaret(edit->DECIMALPOS());
                press(edit, QString(wanted).remove(QRegularExpression(QStringLiteral("[ ,.]"))));
            } else {
                edit->setCaret(1);
                // A blank in the wanted date is a position left untouched, so the caret steps over
                // it instead of typing a blank.
                for (const QChar ch : wanted)
                    press(edit, ch == u' ' ? QStringLiteral("{Right}") : QString(ch));
            }
        }
        ASSERT_EQ(edit->SVALUE(), wanted) << "the buffer the case starts from";
        beeps->clear(); // the case counts the beeps of its own keys
        // Set after the typing above, which moves the caret. Carets count from 1, so 1 stands
        // ahead of the first character.
        edit->setCaret(caret);
        // The field's own Insert toggle: insert mode is typing without
        // overwriting.
        if (edit->ISOVERWRITEMODEENABLED() == insert)
            QTest::keyClick(edit, Qt::Key_Insert);
    }

    std::unique_ptr<QWidget> window;
    OSTRELSLE *edit = nullptr;
    QLineEdit *other = nullptr;
    // Records the invalidAction signals, which are the beeps the cases count. Declared last, it is
    // destroyed first, while the edit it listens to still exists.
    std::unique_ptr<QSignalSpy> beeps;
};

struct KeyCase {
    // Becomes part of the test's name, so it has to be unique and made of characters that
    // googletest allows there.
    const char *name;
    const char *type;
    const char *picture;
    const char *buffer;
    int caret;
    bool insert;
    const char *keys;
    const char *expected;
    int expectedCaret;
    int expectedBeeps;
};

// PictureEdit already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class PictureKeys : public PictureEdit, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(PictureKeys, KeysGiveTextAndCaret)
{
    const KeyCase &c = GetParam();
    setUp(c.type, c.picture, c.buffer, c.caret, c.insert);
    press(edit, QString::fromLatin1(c.keys));
    // SVALUE is the field's own buffer and text is what the base control displays. They can
    // differ, so both are compared with the same expected string.
    EXPECT_EQ(edit->SVALUE(), bars(c.expected));
    EXPECT_EQ(edit->text(), bars(c.expected)) << "the window shows the buffer";
    EXPECT_EQ(edit->caret(), c.expectedCaret);
    EXPECT_EQ(beeps->count(), c.expectedBeeps);
}

// Typing 1234 at the point of "·····.··" gives "····1", "···12" and "··123" with the caret resting
// at 6; the 4 fills the whole part to "1,234" and the caret moves to 7. A further digit is refused
// with a beep. Deleting in the whole part closes from the left: without the 2 at position 4,
// "··123" becomes "···13". Decimals close from the right: "45" without its 4 becomes "5·".
INSTANTIATE_TEST_SUITE_P(
    Keys, PictureKeys,
    ::testing::Values(
        // Numbers fill from the right like a calculator, in either mode.
        KeyCase{"CalculatorInsert", "N", "9,999.99", "·····.··", 6, true, "123", "··123.··", 6, 0},
        KeyCase{"CalculatorOverwrite", "N", "9,999.99", "·····.··", 6, false, "123", "··123.··", 6,
                0},
        KeyCase{"CalculatorFullInteger", "N", "9,999.99", "·····.··", 6, false, "1234", "1,234.··",
                7, 0},
        KeyCase{"CalculatorFullInsert", "N", "9,999.99", "·····.··", 6, true, "1234", "1,234.··", 7,
                0},
        KeyCase{"DecimalSeparatorJumps", "N", "9,999.99", "·····.··", 6, false, ".", "·····.··", 7,
                0},
        KeyCase{"Decimals", "N", "9,999.99", "·····.··", 6, true, "12.5", "···12.5·", 8, 0},
        KeyCase{"OverwriteFirstDigit", "N", "9,999.99", "··123.··", 2, false, "9", "··923.··", 4,
                0},
        KeyCase{"InsertAheadOfNumber", "N", "9,999.99", "··123.··", 2, true, "9", "9,123.··", 3, 0},
        KeyCase{"DeleteClosesFromLeft", "N", "9,999.99", "··123.··", 4, false, "{Del}", "···13.··",
                5, 0},
        KeyCase{"DeleteClosesFromLeftInsert", "N", "9,999.99", "··123.··", 4, true, "{Del}",
                "···13.··", 5, 0},
        KeyCase{"BackspaceSkipsPoint", "N", "9,999.99", "··123.45", 7, true, "{BS}", "···12.45", 6,
                0},
        KeyCase{"DeleteDecimal", "N", "9,999.99", "··123.45", 7, true, "{Del}", "··123.5·", 7, 0},
        KeyCase{"LetterRefused", "N", "9,999.99", "··123.··", 6, true, "a", "··123.··", 6, 1},
        KeyCase{"BlankIgnoredSilently", "N", "9,999.99", "··123.··", 6, true, " ", "··123.··", 6,
                0},
        KeyCase{"Home", "N", "9,999.99", "··123.··", 8, true, "{Home}", "··123.··", 1, 0},
        KeyCase{"EndNumber", "N", "9,999.99", "··123.··", 1, true, "{End}", "··123.··", 9, 0},
        KeyCase{"RightOverSeparator", "N", "9,999.99", "1,234.··", 1, true, "{Right}", "1,234.··",
                3, 0},
        KeyCase{"LeftOverSeparator", "N", "9,999.99", "1,234.··", 3, true, "{Left}", "1,234.··", 1,
                0},
        KeyCase{"LeftInBlanks", "N", "9,999.99", "··123.··", 4, true, "{Left}", "··123.··", 3, 0},
        // A full number does not write over its decimal point.
        KeyCase{"FullNumberKeepsPoint", "N", "9,999.99", "1,234.··", 6, true, "5", "1,234.··", 7,
                1},
        // Numbers without decimals: the caret behind the last position.
        KeyCase{"NoDecimalsInsertFromStart", "N", "99999", "·····", 1, true, "12", "···12", 6, 0},
        KeyCase{"NoDecimalsOverwriteFromStart", "N", "99999", "·····", 1, false, "12", "···12", 6,
                0},
        KeyCase{"NoDecimalsFull", "N", "99999", "12345", 6, false, "6", "12345", 6, 1},
        // Text fields.
        KeyCase{"TextInsertPushesOut", "C", "XXXX", "abcd", 2, true, "z", "azbc", 3, 0},
        KeyCase{"TextOverwrite", "C", "XXXX", "abcd", 2, false, "z", "azcd", 3, 0},
        KeyCase{"TextDelete", "C", "XXXX", "abcd", 2, true, "{Del}", "acd·", 2, 0},
        KeyCase{"TextBackspace", "C", "XXXX", "abcd", 3, true, "{BS}", "acd·", 2, 0},
        KeyCase{"TextEnd", "C", "XXXX", "ab··", 1, true, "{End}", "ab··", 3, 0},
        KeyCase{"TextHomeSkipsLiteral", "C", "(999) 999-9999", "(555)·123-4567", 14, true, "{Home}",
                "(555)·123-4567", 2, 0},
        KeyCase{"PhoneLiteralsSkipped", "C", "(999) 999-9999", "(···)····-····", 2, false,
                "5551234567", "(555)·123-4567", 15, 0},
        KeyCase{"PhoneLetterRefused", "C", "(999) 999-9999", "(···)····-····", 2, false, "5x",
                "(5··)····-····", 3, 1},
        KeyCase{"UpperCasePositions", "C", "!!!", "···", 1, true, "ab", "AB·", 3, 0},
        // Dates overwrite in either mode and step over their slashes.
        KeyCase{"DateTyped", "D", "@D", "··/··/····", 1, false, "12312016", "12/31/2016", 11, 0},
        KeyCase{"DateTypedInsertMode", "D", "@D", "··/··/····", 1, true, "12312016", "12/31/2016",
                11, 0},
        KeyCase{"DateDeleteBlanksOne", "D", "@D", "12/31/2016", 1, true, "{Del}", "·2/31/2016", 2,
                0},
        KeyCase{"DateDeleteStepsPastSlash", "D", "@D", "12/31/2016", 2, true, "{Del}", "1·/31/2016",
                4, 0},
        KeyCase{"DateDeleteOnSlash", "D", "@D", "12/31/2016", 3, true, "{Del}", "12/31/2016", 4, 0},
        KeyCase{"DateBackspaceAtStart", "D", "@D", "12/31/2016", 1, true, "{BS}", "12/31/2016", 1,
                1},
        KeyCase{"DateLetterRefused", "D", "@D", "12/31/2016", 1, true, "x", "12/31/2016", 1, 1},
        KeyCase{"DateTypedOnSlash", "D", "@D", "12/··/2016", 3, false, "3", "12/3·/2016", 5, 0},
        // The field's own Insert toggle.
        KeyCase{"InsertKeyToggles", "N", "9,999.99", "··123.··", 2, true, "{Ins}9", "··923.··", 4,
                0}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST_F(PictureEdit, TypingOverASelectionDeletesItFirst)
{
    setUp("C", "XXXX", "abcd", 1, true);
    // setSelection counts from 0, unlike the caret. Deleting "bc" leaves "ad··", and the "z" goes
    // in at position 2 and pushes the "d" on, giving "azd·" with the caret at 3.
    edit->setSelection(1, 2); // "bc"
    press(edit, QStringLiteral("z"));
    EXPECT_EQ(edit->SVALUE(), bars("azd·"));
    EXPECT_EQ(edit->caret(), 3);
}

// The emptied number keeps its decimal point in both modes, but the caret differs: at the point in
// insert mode, ready for calculator entry, and at the first position in overwrite mode.
TEST_F(PictureEdit, DeletingAWholeNumberLeavesTheEmptyNumber)
{
    struct {
        bool insert;
        int caret;
    } cases[] = {{true, 6}, {false, 1}};
    for (const auto &c : cases) {
        setUp("N", "9,999.99", "1,234.56", 1, c.insert);
        edit->selectAll();
        press(edit, QStringLiteral("{Del}"));
        EXPECT_EQ(edit->SVALUE(), bars("·····.··")) << c.insert;
        EXPECT_EQ(edit->caret(), c.caret) << c.insert;
    }
}

// Pasted text passes through the same checks as typed keys. In "1a2" the "a" is refused with one
// beep and the digits still arrive; the "." of "12.5" jumps to the decimals; in "x-y" the minus is
// accepted as a sign and the two letters beep.
TEST_F(PictureEdit, PasteTypesEachCharacterAndBeepsForRefused)
{
    struct {
        const char *clip;
        const char *expected;
        int beeps;
    } cases[] = {{"1a2", "···12.··", 1}, {"12.5", "···12.5·", 0}, {"x-y", "····-.··", 2}};
    for (const auto &c : cases) {
        setUp("N", "9,999.99", "·····.··", 6, true);
        // Drops whatever setUp may still have caused after its own clearing, such as the switch of
        // the insert mode, so that the paste alone is counted.
        beeps->clear();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->SVALUE(), bars(c.expected)) << c.clip;
        EXPECT_EQ(beeps->count(), c.beeps) << c.clip;
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(edit->PASTE()) << "nothing on the clipboard";
}

TEST_F(PictureEdit, CutMovesTheSelectionToTheClipboard)
{
    setUp("C", "XXXX", "abcd", 1, true);
    EXPECT_FALSE(edit->CUT()) << "nothing selected";
    // Selects "ab". After the cut the rest moves left and the buffer is filled up with blanks, so
    // it keeps the length of its template.
    edit->setSelection(0, 2);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));
    EXPECT_EQ(edit->SVALUE(), bars("cd··"));
    EXPECT_EQ(edit->caret(), 1);
}

// Caret 3 stands between "b" and "c", so one step to the left with Shift selects the "b". The
// field leaves this key to QLineEdit, and the 1-based caret has to agree with QLineEdit's cursor
// for it to work.
TEST_F(PictureEdit, ShiftArrowsSelectThroughTheBaseControl)
{
    setUp("C", "XXXX", "abcd", 3, true);
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("b"));
}

// The half-filled "··123.··" must not turn into "··123.00" here: Enter emits returnPressed but
// does not bring the edit in.
TEST_F(PictureEdit, EnterReachesTheBaseControlAndChangesNothing)
{
    setUp("N", "9,999.99", "··123.··", 6, true);
    QSignalSpy returns(edit, &QLineEdit::returnPressed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    EXPECT_EQ(edit->SVALUE(), bars("··123.··"));
}

// QLineEdit would delete a whole word on Ctrl+Backspace and write past the buffer and its
// literals. The check reads text, since that is where such a deletion would show.
TEST_F(PictureEdit, CtrlWordDeletionCannotBypassTheTemplate)
{
    setUp("C", "XX-XX", "ab-cd", 6, true);
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("ab-cd"));
}

// The owner's ESCAPE is invoked through the meta-object system, which is why the class needs
// Q_OBJECT and the moc file included at the end.
class EscapeOwner : public QWidget
{
    Q_OBJECT
  public:
    int escapes = 0;
    Q_INVOKABLE void ESCAPE() { ++escapes; }
};

// Escape has three outcomes: an owner with an ESCAPE method gets the call; without one, a field
// with a template consumes the key; a field without a template lets it through to the parent.
TEST(PictureEditEscape, OwnersEscapeIsCalledElseTheKeyStops)
{
    EscapeOwner owner;
    auto *edit = new OSTRELSLE(&owner);
    edit->TYPE(QStringLiteral("C"));
    edit->PICTURE(QStringLiteral("XXXX"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(owner.escapes, 1);

    // In a dialog without ESCAPE the key is consumed while a template is set,
    // and reaches the dialog (which closes) when there is none.
    QDialog dialog;
    auto *field = new OSTRELSLE(&dialog);
    field->TYPE(QStringLiteral("C"));
    field->PICTURE(QStringLiteral("XXXX"));
    dialog.show();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    field->PICTURE(QStringLiteral("@!")); // no template: a plain edit
    QTest::keyClicks(field, QStringLiteral("ab"));
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

// --- value and text ---

TEST_F(PictureEdit, FieldSpecSetsPictureTypeAndResetsValue)
{
    // A length without decimals resets the value to the int 0, and 3 decimals reset it to the
    // double 0.0. QVariant treats these two as equal, so the loop compares the type ids as well.
    struct {
        char type;
        int length;
        int decimals;
        const char *picture;
        QVariant value;
        const char *text;
    } cases[] = {
        {'N', 8, 0, "########", QVariant(0), "·······0"},
        {'N', 8, 3, "####.###", QVariant(0.0), "···0.000"},
        {'L', 1, 0, "L", QVariant(false), "F"},
    };
    for (const auto &c : cases) {
        OSTRELSLE field;
        ::FIELDSPEC spec;
        spec.type = c.type;
        spec.length = c.length;
        spec.decimals = c.decimals;
        field.FIELDSPEC(spec);
        EXPECT_EQ(field.PICTURE(), QString::fromLatin1(c.picture));
        EXPECT_EQ(field.TYPE(), QString(QChar(c.type)));
        EXPECT_EQ(field.VALUE(), c.value);
        EXPECT_EQ(field.VALUE().typeId(), c.value.typeId());
        EXPECT_EQ(field.text(), bars(c.text));
        EXPECT_FALSE(field.MODIFIED());
    }
    OSTRELSLE own;
    ::FIELDSPEC spec;
    spec.type = 'N';
    spec.length = 10;
    spec.decimals = 2;
    // Length 10 with 2 decimals would by itself generate "#######.##"; a picture given in the
    // description takes its place.
    spec.picture = QStringLiteral("9,999.99");
    own.FIELDSPEC(spec);
    EXPECT_EQ(own.PICTURE(), QStringLiteral("9,999.99")) << "the description's own picture wins";
}

TEST_F(PictureEdit, DatePictureIsAlwaysTheDateTemplate)
{
    edit->TYPE(QStringLiteral("D"));
    // PICTURE returns the picture actually kept, not the one passed in.
    EXPECT_EQ(edit->PICTURE(QStringLiteral("999")), QStringLiteral("@D"));
    EXPECT_EQ(edit->STEMPLATE(), QStringLiteral("99/99/9999"));
    edit->USUALVALUE(QDate(2016, 12, 31));
    EXPECT_EQ(edit->text(), QStringLiteral("12/31/2016"));
    edit->USUALVALUE(QVariant());
    EXPECT_EQ(edit->text(), bars("··/··/····"));
}

TEST_F(PictureEdit, ShortTextIsPaddedAndUpperCaseFlagApplies)
{
    edit->TYPE(QStringLiteral("C"));
    edit->PICTURE(QStringLiteral("XXXX"));
    edit->USUALVALUE(QStringLiteral("ab"));
    EXPECT_EQ(edit->SVALUE(), bars("ab··"));

    edit->PICTURE(QStringLiteral("@! XXXX"));
    // The "!" flag raises the letter although the template has an "X" at position 3. The "ab"
    // already in the buffer stays in lower case, as the flag works on characters being put in.
    edit->PUTCHAR(u'z', 3);
    edit->PUTCHAR(u'q', 5); // beyond the buffer: ignored
    EXPECT_EQ(edit->SVALUE(), bars("abZ·"));
    EXPECT_EQ(edit->text(), bars("ab··")) << "the window waits for UPDATEEDITOWNER";
    edit->UPDATEEDITOWNER();
    EXPECT_EQ(edit->text(), bars("abZ·"));
    EXPECT_TRUE(edit->MODIFIED());
}

// TEXTVALUE stores the converted value and shows it formatted again, so "yes" under "L" becomes
// true and is displayed as "T". The field then counts as changed but not as modified, because no
// edit is waiting to be brought in.
TEST_F(PictureEdit, TextValueTurnsTextIntoValue)
{
    struct {
        const char *type;
        const char *picture;
        const char *text;
        QVariant value;
        const char *shown;
    } cases[] = {
        {"N", "99999", "  123", QVariant(123.0), "··123"},
        {"C", "@R (999) 999-9999", "(555) 123-4567", QVariant(QStringLiteral("5551234567")),
         "(555) 123-4567"},
        {"D", "@D", "12/31/2016", QVariant(QDate(2016, 12, 31)), "12/31/2016"},
        {"L", "L", "yes", QVariant(true), "T"},
    };
    for (const auto &c : cases) {
        OSTRELSLE field;
        field.TYPE(QString::fromLatin1(c.type));
        field.PICTURE(QString::fromLatin1(c.picture));
        field.TEXTVALUE(QString::fromLatin1(c.text));
        EXPECT_FALSE(field.MODIFIED()) << c.text;
        EXPECT_EQ(field.VALUE(), c.value) << c.text;
        EXPECT_EQ(field.text(), bars(c.shown)) << c.text;
        EXPECT_TRUE(field.VALUECHANGED()) << c.text;
    }
}

// One edit of a field: the value before, the text put into the window, then the value and text
// after the update. changed compares values and not their types, so 6 followed by 6.0 is no
// change.
struct UpdateCase {
    const char *type;
    const char *picture;
    QVariant before;
    const char *edited;
    QVariant after;
    const char *text;
    bool changed;
};

class PictureUpdate : public ::testing::TestWithParam<UpdateCase>
{
};

TEST_P(PictureUpdate, EditedTextBecomesValueAndIsNormalised)
{
    const UpdateCase &c = GetParam();
    OSTRELSLE field;
    field.TYPE(QString::fromLatin1(c.type));
    field.PICTURE(QString::fromLatin1(c.picture));
    field.VALUE(c.before);
    field.setText(bars(c.edited));
    // QLineEdit::setText clears the modified flag, so it is set by hand to make the text count as
    // a user's edit.
    field.setModified(true);
    // Reading VALUE is what brings the edit in. It has to stay first, because the three checks
    // below look at the text and flags that this update leaves behind.
    EXPECT_EQ(field.VALUE(), c.after);
    EXPECT_EQ(field.text(), bars(c.text));
    EXPECT_EQ(field.VALUECHANGED(), c.changed);
    EXPECT_FALSE(field.MODIFIED());
}

// The update rewrites the text even when the value stays the same: "ab" is padded to "ab··" with
// no change reported. Numbers lose their leading blanks, so "··123" becomes "123" and "1.5" under
// "@Z 999.99" becomes "1.50".
INSTANTIATE_TEST_SUITE_P(
    Updates, PictureUpdate,
    ::testing::Values(
        // Without decimals the text is always rewritten as a plain number.
        UpdateCase{"N", "99999", QVariant(0), "··123", QVariant(123.0), "123", true},
        UpdateCase{"N", "9,999.99", QVariant(0), "1,234.50", QVariant(1234.5), "1,234.50", true},
        UpdateCase{"N", "@Z 999.99", QVariant(0), "1.5", QVariant(1.5), "1.50", true},
        UpdateCase{"N", "99999", QVariant(5), "····6", QVariant(6.0), "6", true},
        UpdateCase{"N", "99999", QVariant(6), "····6", QVariant(6.0), "6", false},
        UpdateCase{"C", "@R (999) 999-9999", QVariant(QStringLiteral("5551234567")),
                   "(555) 123-4568", QVariant(QStringLiteral("5551234568")), "(555) 123-4568",
                   true},
        UpdateCase{"C", "XXXX", QVariant(QStringLiteral("ab")), "ab",
                   QVariant(QStringLiteral("ab")), "ab··", false},
        UpdateCase{"D", "@D", QVariant(QDate()), "12/31/2016", QVariant(QDate(2016, 12, 31)),
                   "12/31/2016", true}));

// Without the modified flag the window text is not converted: the value stays 5 although the
// window shows 6, and the text is not rewritten either.
TEST(PictureUpdateUntouched, UnmodifiedOrPlainFields)
{
    OSTRELSLE field;
    field.TYPE(QStringLiteral("N"));
    field.PICTURE(QStringLiteral("99999"));
    field.VALUE(QVariant(5));
    field.setText(QStringLiteral("    6")); // not modified
    EXPECT_EQ(field.VALUE(), QVariant(5));
    EXPECT_EQ(field.text(), QStringLiteral("    6"));

    OSTRELSLE plain; // no picture: the text is the value
    plain.setText(QStringLiteral("hello"));
    plain.setModified(true);
    EXPECT_EQ(plain.VALUE(), QVariant(QStringLiteral("hello")));
    EXPECT_TRUE(plain.VALUECHANGED());
}

// --- focus ---

TEST_F(PictureEdit, FocusSelectsTextWithoutTrailingBlanksAndLeavingUpdates)
{
    window->activateWindow();
    // Focus events reach the widgets of an active window, so the test stops here if the window
    // does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    other->setFocus();
    edit->TYPE(QStringLiteral("C"));
    edit->PICTURE(QStringLiteral("XXXX"));
    edit->USUALVALUE(QStringLiteral("ab"));
    // QLineEdit selects its text by itself when the focus arrives by Tab. With OtherFocusReason it
    // does not, so the selection found below comes from the field, and it leaves out the two
    // padding blanks.
    edit->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->selectedText(), QStringLiteral("ab"));

    // A number gets no selection; leaving the field brings the edit in.
    edit->FIELDSPEC([] {
        ::FIELDSPEC spec;
        spec.type = 'N';
        spec.length = 5;
        return spec;
    }());
    // The focus leaves and returns so that the field handles a new arrival with its number picture
    // in place.
    other->setFocus();
    edit->setFocus(Qt::OtherFocusReason);
    edit->setCaret(6);
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit->hasSelectedText());
    press(edit, QStringLiteral("42"));
    // Typed, not yet brought in (bringing it in ends the modified state).
    EXPECT_TRUE(edit->MODIFIED());
    other->setFocus();
    QCoreApplication::processEvents();
    // Leaving the field brought it in: the value is the typed one.
    EXPECT_FALSE(edit->MODIFIED());
    EXPECT_TRUE(edit->VALUECHANGED());
    // Read last on purpose: VALUE would bring in a waiting edit itself, and the check of MODIFIED
    // above would then prove nothing about leaving the field.
    EXPECT_EQ(edit->VALUE(), QVariant(42.0));
}

// --- MYSLE ---

TEST(MySle, EscapeClosesTheOwnerWindow)
{
    QWidget window;
    auto *edit = new MYSLE(&window);
    window.show();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab")) << "other keys reach the edit";
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());

    // On a page of a window in the main window's area: that window and its
    // frame close, the main window stays.
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto *held = new QWidget;
    // The field sits one level deeper than the held window. ownerWindow has to pass over this
    // page, yet stop at the held widget before it reaches the frame or the main window.
    auto *page = new QWidget(held);
    auto *field = new MYSLE(page);
    // addSubWindow wraps the held widget in a frame and returns that frame, which has to disappear
    // together with the widget it holds.
    QMdiSubWindow *frame = area->addSubWindow(held);
    main.show();
    EXPECT_EQ(field->ownerWindow(), held);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(main.isVisible());
}

// The caret goes to the start when the click brings the focus into a field holding nothing but
// blanks. With text in the field, or with the focus already there, the caret stays where the click
// put it.
TEST(MySle, ClickIntoEmptyFieldPutsCaretAtStart)
{
    struct {
        const char *text;
        bool focusedBefore;
        bool caretAtStart;
    } cases[] = {{"     ", false, true}, {"abcde", false, false}, {"     ", true, false}};
    for (const auto &c : cases) {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new MYSLE(&window);
        auto *other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setText(QString::fromLatin1(c.text));
        (c.focusedBefore ? static_cast<QWidget *>(edit) : other)->setFocus();
        QCoreApplication::processEvents();
        // A point near the right edge lies behind the five characters, so an ordinary click leaves
        // the cursor at the end. Position 0 can then be told apart from the normal result.
        const QPoint right(edit->width() - 3, edit->height() / 2);
        QTest::mouseClick(edit, Qt::LeftButton, {}, right);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->cursorPosition() == 0, c.caretAtStart) << c.text << c.focusedBefore;
    }
}

} // namespace

#include "test_pictureedit.moc"
