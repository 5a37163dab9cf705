// Dialog resources: the text format and its faults, and the widgets the
// builder makes of them — names, geometry in dialog units, captions and tips,
// buttons calling the window's operations and help buttons opening help.
#include "controls/bitmapbuttons.h"
#include "controls/contextmenus.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/dialogresource.h"
#include "controls/pathfields.h"
#include "controls/pictureedit.h"
#include "controls/statustexts.h"
#include "controls/typingrules.h"

#include "support/recorded_status.h"

#include "controls/helpviewer.h"

#include "support/help_sections.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace controls;

namespace
{

// Turns a UTF-8 literal into a QString. The tests pass their literals through it, so resource
// texts, widget names and expected values are all decoded the same way.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A window with operations named like its buttons.
class SampleWindow : public QDialog
{
    Q_OBJECT

  public:
    // Each counter goes up once per call, so a test can tell a single click from a repeated or a
    // missing one.
    int okCalls = 0;
    int helpCalls = 0;

  public slots:
    // Being slots, these are known to the meta-object and can be found at run time by a control's
    // name. A plain member function would stay invisible to such a lookup.
    void OKBUTTON() { ++okCalls; }
    void HB_ACTION() { ++helpCalls; }
};

// A dialog whose edit stores what was typed when its editing ends, with a
// Save and a Cancel button.
class EditingDialog : public QDialog
{
    Q_OBJECT

  public:
    // Filled by the test rather than by the class: a lambda connected to the edit's
    // editingFinished appends the text that would have been saved.
    QStringList stored;
    int cancels = 0;
    int saves = 0;

  public slots:
    void SAVEBUTTON() { ++saves; }
    void CANCELBUTTON() { ++cancels; }
};

// Stands in for an operations object that is not a widget. It answers to OKBUTTON but has no
// HB_ACTION, and the help test depends on that absence: adding such a routine here would make the
// button run it instead of opening help.
class Handler : public QObject
{
    Q_OBJECT

  public:
    int okCalls = 0;
    // Q_INVOKABLE puts the method in the meta-object without making it a slot, so this covers the
    // second way in which an operation can be declared.
    Q_INVOKABLE void OKBUTTON() { ++okCalls; }
};

// The shared dialog for most of the builder tests. Positions and sizes are in dialog units, not
// pixels. Being a raw string, its backslashes reach the parser untouched, so the escapes in the
// NOTE caption are the resource format's own. It deliberately mixes two radio groups, a negative
// id, a button without an operation and a help button; several tests count on these names and
// numbers, so a change here must be followed through them.
const char *const SampleResource = R"(# the backup choices
DIALOG name=Backup caption="BACKUP AND RESTORE" width=200 height=120 font="DejaVu Sans,8"

CONTROL id=108 name=ACTIONGROUP kind=radiogroup x=4 y=4 width=90 height=50 caption=" Action "
CONTROL id=100 name=OCCBACKUPBUTTON kind=radio x=10 y=14 width=60 height=10 caption="Backup" tip="Create a backup file set" group=ACTIONGROUP
CONTROL id=101 name=OCCRESTOREBUTTON kind=radio x=10 y=26 width=60 height=10 caption="Restore" group=ACTIONGROUP
CONTROL id=112 name=OTHERGROUP kind=radiogroup x=100 y=4 width=90 height=50
CONTROL id=120 name=FIRSTOTHER kind=radio x=104 y=14 width=60 height=10 caption=First group=OTHERGROUP
CONTROL id=103 name=ODCINVENTORYBUTTON kind=check x=10 y=60 width=100 height=10 caption="Sales And Inventory Files" status="Back up all sales and inventory data" font="DejaVu Serif,16" color=#102030 background=white
CONTROL id=-1 name=NOTE kind=text x=10 y=72 width=100 height=8 caption="Say \"<b>no</b>\"\\now\nnext"
CONTROL id=110 name=OKBUTTON kind=defbutton x=10 y=100 width=40 height=14 caption=&OK
CONTROL id=111 name=NOSUCHOPERATION kind=button x=60 y=100 width=40 height=14 caption=&Close
CONTROL id=113 name=HB_ACTION kind=button x=110 y=100 width=14 height=14 caption=?
)";

// Parses the sample afresh for each caller, so a test may alter its copy freely. A failure is
// reported with EXPECT because gtest's ASSERT macros return without a value and cannot be used in
// a function that returns one.
DialogResource sample()
{
    DialogResource resource;
    QString error;
    EXPECT_TRUE(parseDialogResource(text(SampleResource), resource, &error)) << error.toStdString();
    return resource;
}

} // namespace

// Checks the parsed data alone, before any widget exists, so a fault in the reader shows up here
// and not merely as a wrong widget later.
TEST(DialogResourceText, ReadsTheDialogAndEveryField)
{
    const DialogResource r = sample();
    EXPECT_EQ(r.name, text("Backup"));
    EXPECT_EQ(r.caption, text("BACKUP AND RESTORE"));
    EXPECT_EQ(r.size, QSize(200, 120));
    EXPECT_EQ(r.font.family, text("DejaVu Sans"));
    EXPECT_EQ(r.font.pointSize, 8);
    // Fatal on a mismatch, since the lookups by name below make sense only when the whole list was
    // read.
    ASSERT_EQ(r.controls.size(), 10);

    const ControlResource *radio = r.control(text("OCCBACKUPBUTTON"));
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->id, 100);
    EXPECT_EQ(radio->kind, ControlKind::RadioButton);
    EXPECT_EQ(radio->rect, QRect(10, 14, 60, 10));
    EXPECT_EQ(radio->toolTip, text("Create a backup file set"));
    EXPECT_EQ(radio->group, text("ACTIONGROUP"));
    // The quotes keep the blanks at both ends of a caption. The frame drawing test relies on them
    // to leave a gap on either side of the word.
    EXPECT_EQ(r.control(text("ACTIONGROUP"))->caption, text(" Action "));

    const ControlResource *check = r.control(text("ODCINVENTORYBUTTON"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->statusText, text("Back up all sales and inventory data"));
    EXPECT_EQ(check->font.family, text("DejaVu Serif"));
    EXPECT_EQ(check->font.pointSize, 16);
    EXPECT_EQ(check->foreground, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(check->background, QColor(Qt::white));
    // A control without a background key carries an invalid QColor, which is how "not given" is
    // told apart from a real colour such as black.
    EXPECT_FALSE(r.control(text("OKBUTTON"))->background.isValid());

    const ControlResource *note = r.control(text("NOTE"));
    EXPECT_EQ(note->id, -1);
    EXPECT_EQ(note->caption, text("Say \"<b>no</b>\"\\now\nnext"));
    EXPECT_EQ(r.control(text("OKBUTTON"))->caption, text("&OK"));
    EXPECT_EQ(r.control(text("OKBUTTON"))->kind, ControlKind::DefaultButton);
}

// Runs a table of faulty resources and checks three things for each: parsing fails, the message
// names the fault, and the caller's resource is left as it was.
TEST(DialogResourceText, RefusesBadLinesNamingTheLine)
{
    const char *const head = "DIALOG name=D width=100 height=50\n";
    const char *const ok = "CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10\n";
    // The error is a fragment to be found within the message, not the whole of it, so the wording
    // around it may change without breaking the case.
    struct Case {
        QString text;
        const char *error;
    };
    // Most entries spoil one thing in an otherwise valid line, so that no other fault can be
    // reported first. In x=1O the last character is the letter O, not a zero: the number must be
    // refused as a whole and not read as 1. Keys are also checked against the kind, so limit is
    // refused on a datesle although other kinds take it.
    const Case cases[] = {
        {text(""), "line 1: no DIALOG line"},
        {text("# only a comment\n\n"), "no DIALOG line"},
        {text(ok), "line 1: CONTROL before the DIALOG line"},
        {text(head) + text(head), "line 2: second DIALOG line"},
        {text("DIALOG name=D width=100\n"), "line 1: missing height"},
        {text("DIALOG name=../D width=1 height=1\n"), "line 1: name must be"},
        {text(head) + text("WINDOW name=X\n"), "line 2: unknown line \"WINDOW\""},
        {text(head) + text(ok) + text(ok), "line 3: control name A used twice"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 colour=red\n"),
         "line 2: unknown key colour"},
        {text(head) + text("CONTROL id=1 id=2 name=A kind=edit x=0 y=0 width=10 height=10\n"),
         "line 2: key id given twice"},
        {text(head) + text("CONTROL id=1 name=A x=0 y=0 width=10 height=10\n"),
         "line 2: missing kind"},
        {text(head) + text("CONTROL id=1 name=A kind=slider x=0 y=0 width=10 height=10\n"),
         "line 2: unknown kind \"slider\""},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=1O y=0 width=10 height=10\n"),
         "line 2: x must be a whole number"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=-10 height=10\n"),
         "line 2: width must be a whole number of 0 or more"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 "
                           "caption=\"open\n"),
         "line 2: unterminated quoted value of caption"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 "
                           "caption=\"a\"b\n"),
         "line 2: blank expected"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 "
                           "caption=\"a\\tb\"\n"),
         "line 2: unknown escape"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 font=Arial\n"),
         "line 2: font must be"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 color=#12\n"),
         "line 2: color is not a colour"},
        {text(head) + text(ok) +
             text("CONTROL id=2 name=R kind=radio x=0 y=0 width=10 height=10 group=A\n"),
         "line 3: group A is not a radiogroup"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 group=A\n"),
         "line 2: group is for radio buttons only"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 stray\n"),
         "line 2: expected key=value"},
        {text(head) + text("CONTROL id=1 name=A kind=check x=0 y=0 width=10 height=10 "
                           "picture=9999\n"),
         "line 2: picture is not a key of kind check"},
        {text(head) + text("CONTROL id=1 name=A kind=datesle x=0 y=0 width=10 height=10 "
                           "limit=10\n"),
         "line 2: limit is not a key of kind datesle"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 "
                           "capitals=true\n"),
         "line 2: capitals must be yes or no"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 "
                           "focusselect=4\n"),
         "line 2: focusselect must be 0 to 3"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 "
                           "image=POPUPCALCICO\n"),
         "line 2: image is not a key of kind edit"},
        {text(head) + text("CONTROL id=1 name=A kind=check x=0 y=0 width=10 height=10 "
                           "flat=yes\n"),
         "line 2: flat is not a key of kind check"},
        {text(head) + text("CONTROL id=1 name=A kind=button x=0 y=0 width=10 height=10 "
                           "menu=../M\n"),
         "line 2: menu must be a resource name"},
        {text(head) + text("CONTROL id=1 name=A kind=edit x=0 y=0 width=10 height=10 "
                           "font=\"Arial,8,heavy\"\n"),
         "line 2: font must be"},
        {text(head) + text("CONTROL id=1 name=A kind=text x=0 y=0 width=10 height=10 "
                           "align=centre\n"),
         "line 2: align must be left, center or right"},
        {text(head) + text("CONTROL id=1 name=A kind=button x=0 y=0 width=10 height=10 "
                           "align=center\n"),
         "line 2: align is for static texts and edits only"},
    };
    for (const Case &c : cases) {
        DialogResource out;
        // A marker value: if the parser wrote into the result before it had found the fault, this
        // name would be lost.
        out.name = text("untouched");
        QString error;
        EXPECT_FALSE(parseDialogResource(c.text, out, &error)) << c.text.toStdString();
        EXPECT_TRUE(error.contains(text(c.error)))
            << c.text.toStdString() << " -> " << error.toStdString();
        // The name and the empty control list together show that a failed parse hands over no
        // partial result, even when valid lines came before the bad one.
        EXPECT_EQ(out.name, text("untouched"));
        EXPECT_TRUE(out.controls.isEmpty());
    }
}

// Covers the two ways in which loading by name fails, which have different messages: a name that
// is no resource name at all, and a well formed name that no resource has.
TEST(DialogResourceText, LoadsOnlyBareNamesFromTheCompiledResources)
{
    DialogResource out;
    QString error;
    EXPECT_FALSE(loadDialogResource(text("../help/topics"), out, &error));
    EXPECT_TRUE(error.contains(text("not a dialog resource name")));
    EXPECT_FALSE(loadDialogResource(text("NoSuchDialog"), out, &error));
    EXPECT_TRUE(error.contains(text("not found")));
    QDialog dialog;
    // The builder that takes a name passes the loading failure on as false and must not have
    // started on the window, so the dialog still has no child objects.
    EXPECT_FALSE(buildDialog(text("NoSuchDialog"), &dialog, nullptr, &error));
    EXPECT_TRUE(dialog.children().isEmpty());
}

TEST(DialogResourceText, FilesAreNamedInCapitalsAndFoundWithoutRegardToCase)
{
    // The ":/" prefix reads the resources compiled into the program, so the test covers the
    // dialogs actually built in and needs no folder on disk.
    const QStringList files = QDir(text(":/dialogs")).entryList(QDir::Files);
    // Without this check an empty folder would let the loop below run zero times and the test pass
    // having looked at nothing.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        // Cutting four characters removes ".dlg". The stem is put into capitals and compared with
        // the real name, so "Backup.dlg" would fail against "BACKUP.dlg"; an extension in capitals
        // fails as well.
        EXPECT_EQ(file, file.left(file.size() - 4).toUpper() + text(".dlg")) << file.toStdString();
        DialogResource out;
        QString error;
        // Asks for the name in small letters although the file is in capitals, which proves that
        // the lookup ignores case. It also parses each shipped dialog, so a syntax fault in one of
        // them fails here.
        EXPECT_TRUE(loadDialogResource(file.left(file.size() - 4).toLower(), out, &error))
            << file.toStdString() << ": " << error.toStdString();
    }
}

// Fixed base units make the expected pixels independent of the fonts installed on the machine.
TEST(DialogUnitConversion, RoundsToTheNearestPixel)
{
    // The first number is the width base and the second the height base. Horizontal units are
    // multiplied by 7 and divided by 4, vertical ones by 13 and divided by 8.
    const DialogUnits units{7, 13};
    struct Case {
        QRect units, pixels;
    };
    // The first case divides evenly: 40 wide gives 40 * 7 / 4 = 70 and 16 high gives 16 * 13 / 8 =
    // 26. In the last, negative halves move away from zero, -3.5 to -4 and -6.5 to -7. Rounding by
    // adding a half and truncating would give -3 and -6 there.
    const Case cases[] = {
        {QRect(4, 8, 40, 16), QRect(7, 13, 70, 26)},
        {QRect(1, 1, 3, 3), QRect(2, 2, 5, 5)}, // 1.75, 1.625, 5.25, 4.875
        {QRect(2, 4, 0, 0), QRect(4, 7, 0, 0)}, // halves go up: 3.5, 6.5
        {QRect(-2, -4, 1, 1), QRect(-4, -7, 2, 2)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(units.toPixels(c.units), c.pixels) << c.units.x() << "," << c.units.y();
    // A size converts by the same rule as a rectangle: 200 * 7 / 4 = 350 and 120 * 13 / 8 = 195.
    EXPECT_EQ(units.toPixels(QSize(200, 120)), QSize(350, 195));
}

// Follows one build from the window down to single widgets, then repeats it with a larger font to
// show that the geometry comes from the font and not from fixed pixels.
TEST(DialogBuilder, PlacesNamedWidgetsByTheDialogFont)
{
    SampleWindow window;
    buildDialog(sample(), &window);
    EXPECT_EQ(window.windowTitle(), text("BACKUP AND RESTORE"));
    EXPECT_EQ(window.font().pointSize(), 8);

    const QFontMetrics metrics(window.font());
    // Taken from the font the window has after the build, because the resource sets that font and
    // the base units must match it.
    const DialogUnits units = DialogUnits::of(window.font());
    EXPECT_EQ(units.baseY, metrics.height());
    // The average character width is near Qt's own idea of it.
    EXPECT_NEAR(units.baseX, metrics.averageCharWidth(), metrics.averageCharWidth() / 2 + 1);
    // The resource's width and height become the window's own size, converted by the same units as
    // the controls inside it.
    EXPECT_EQ(window.size(), units.toPixels(QSize(200, 120)));

    auto *check = window.findChild<QCheckBox *>(text("ODCINVENTORYBUTTON"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), text("Sales And Inventory Files"));
    EXPECT_EQ(check->statusTip(), text("Back up all sales and inventory data"));
    EXPECT_EQ(check->font().pointSize(), 16);
    EXPECT_EQ(check->palette().color(QPalette::WindowText), QColor(0x10, 0x20, 0x30));
    // Its own larger font does not move it: positions are in the dialog's units.
    EXPECT_EQ(check->geometry(), units.toPixels(QRect(10, 60, 100, 10)));

    auto *radio = window.findChild<QRadioButton *>(text("OCCBACKUPBUTTON"));
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->toolTip(), text("Create a backup file set"));
    EXPECT_EQ(radio->geometry(), units.toPixels(QRect(10, 14, 60, 10)));

    auto *ok = window.findChild<QPushButton *>(text("OKBUTTON"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    // Kind button and kind defbutton both make a QPushButton; the default mark is what tells them
    // apart, and just the latter may carry it.
    EXPECT_FALSE(window.findChild<QPushButton *>(text("NOSUCHOPERATION"))->isDefault());

    auto *note = window.findChild<QLabel *>(text("NOTE"));
    ASSERT_NE(note, nullptr);
    // The caption of NOTE contains <b> marks. Left to guess the format, a QLabel could take them
    // for rich text and hide them; plain text shows them as written.
    EXPECT_EQ(note->textFormat(), Qt::PlainText);

    // The same resource with a dialog font twice as large is twice as large.
    DialogResource larger = sample();
    // Changes the dialog's font alone. The rectangles in the resource stay the same, so any growth
    // in pixels must come through the base units.
    larger.font.pointSize = 16;
    QDialog big;
    buildDialog(larger, &big);
    const QRect small = radio->geometry();
    const QRect wide = big.findChild<QRadioButton *>(text("OCCBACKUPBUTTON"))->geometry();
    // Asks for more than one and a half times the size and not for exactly double, since font
    // metrics and the conversion both round to whole pixels.
    EXPECT_GT(wide.width(), small.width() * 3 / 2);
    EXPECT_GT(wide.height(), small.height() * 3 / 2);
}

// A text or edit keeps its own vertical alignment and takes the resource's
// horizontal one; without the key it stays as its kind has it.
TEST(DialogBuilder, TextsAndEditsTakeTheirAlignment)
{
    const char *const aligned = R"(DIALOG name=Aligned width=200 height=60
CONTROL id=1 name=PLAIN kind=text x=0 y=0 width=90 height=10 caption=Plain
CONTROL id=2 name=CENTRED kind=text x=0 y=12 width=90 height=10 caption=Centred align=center
CONTROL id=3 name=AMOUNT kind=edit x=0 y=24 width=90 height=12 align=right
CONTROL id=4 name=PAGEEDIT kind=mysle x=0 y=38 width=90 height=12 align=center
CONTROL id=5 name=LEFTEDIT kind=edit x=100 y=0 width=90 height=12 align=left
)";
    DialogResource resource;
    QString error;
    ASSERT_TRUE(parseDialogResource(text(aligned), resource, &error)) << error.toStdString();
    // An absent align key stays distinguishable from align=left, which lets the builder leave the
    // widget's own alignment alone.
    EXPECT_FALSE(resource.control(text("PLAIN"))->alignment);
    QDialog window;
    buildDialog(resource, &window);
    // Untouched widgets supply the expected defaults, so the test states "as Qt has it" without
    // writing down what that is.
    const QLabel plainLabel;
    const QLineEdit plainEdit;
    EXPECT_EQ(window.findChild<QLabel *>(text("PLAIN"))->alignment(), plainLabel.alignment());
    // The expected value joins the new horizontal part to the default vertical part. Setting
    // Qt::AlignHCenter by itself would drop the vertical flag and fail here.
    EXPECT_EQ(window.findChild<QLabel *>(text("CENTRED"))->alignment(),
              Qt::AlignHCenter | (plainLabel.alignment() & Qt::AlignVertical_Mask));
    EXPECT_EQ(window.findChild<QLineEdit *>(text("AMOUNT"))->alignment(),
              Qt::AlignRight | (plainEdit.alignment() & Qt::AlignVertical_Mask));
    // Only the horizontal part is compared for this edit, by masking the rest away.
    EXPECT_EQ(window.findChild<QLineEdit *>(text("PAGEEDIT"))->alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(window.findChild<QLineEdit *>(text("LEFTEDIT"))->alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
}

// A text given room for two lines or more breaks its words at its box's
// edge, so a long instruction is read whole; a one-line text stays one line.
TEST(DialogBuilder, TextsWithRoomForMoreLinesBreakTheirWords)
{
    // Eight vertical units make one line of the dialog's font, so a height of 10 is room for 1.25
    // lines and a height of 20 for 2.5. Both boxes have the same caption and width, which leaves
    // the height as the sole reason for a different result.
    const char *const texts = R"(DIALOG name=Texts width=200 height=60
CONTROL id=1 name=ONELINE kind=text x=0 y=0 width=40 height=10 caption="a text longer than its box"
CONTROL id=2 name=TWOLINES kind=text x=0 y=12 width=40 height=20 caption="a text longer than its box"
)";
    DialogResource resource;
    QString error;
    ASSERT_TRUE(parseDialogResource(text(texts), resource, &error)) << error.toStdString();
    QDialog window;
    buildDialog(resource, &window);
    EXPECT_FALSE(window.findChild<QLabel *>(text("ONELINE"))->wordWrap());
    EXPECT_TRUE(window.findChild<QLabel *>(text("TWOLINES"))->wordWrap());
}

// Radio buttons with the same parent exclude each other by default in Qt, whatever frame they
// appear in. The group key has to divide them, and this shows that it does.
TEST(DialogBuilder, RadioGroupsExcludeOnlyTheirOwnButtons)
{
    QDialog window;
    buildDialog(sample(), &window);
    auto *backup = window.findChild<QRadioButton *>(text("OCCBACKUPBUTTON"));
    auto *restore = window.findChild<QRadioButton *>(text("OCCRESTOREBUTTON"));
    auto *other = window.findChild<QRadioButton *>(text("FIRSTOTHER"));
    ASSERT_TRUE(backup && restore && other);
    // The order matters: the button of the other group is checked first, so that the click on
    // backup has something it could wrongly clear.
    other->click();
    backup->click();
    EXPECT_TRUE(other->isChecked());
    EXPECT_TRUE(backup->isChecked());
    // Within one group the exclusion must still work, so this click clears backup, while the other
    // group keeps its choice.
    restore->click();
    EXPECT_FALSE(backup->isChecked());
    EXPECT_TRUE(other->isChecked());
}

// Resources list a frame after the boxes it frames, and a combo box with the
// height of its open list: the boxes still take their clicks, and no box
// covers the one below it.
TEST(DialogBuilder, FramesLieBeneathAndCombosAreOneLineHigh)
{
    // CHOICES comes before its button and CONTACT after all the boxes it surrounds, so both
    // listing orders are tried. SEARCHIN runs from y=44 for 100 units, down to 144 if taken
    // literally, and would then cover BELOW at y=62.
    const char *const framed = R"(DIALOG name=Framed width=200 height=120 font="DejaVu Sans,8"
CONTROL id=6 name=CHOICES kind=radiogroup x=4 y=26 width=100 height=16
CONTROL id=1 name=PHONE kind=edit x=10 y=14 width=80 height=12
CONTROL id=2 name=CHOICE kind=radio x=10 y=30 width=80 height=10 caption=One group=CHOICES
CONTROL id=3 name=SEARCHIN kind=combo x=10 y=44 width=80 height=100
CONTROL id=4 name=BELOW kind=edit x=10 y=62 width=80 height=12
CONTROL id=5 name=CONTACT kind=group x=4 y=4 width=190 height=90 caption=Contact
)";
    DialogResource resource;
    QString error;
    ASSERT_TRUE(parseDialogResource(text(framed), resource, &error)) << error.toStdString();
    QDialog window;
    buildDialog(resource, &window);
    for (const char *name : {"PHONE", "CHOICE", "SEARCHIN", "BELOW"}) {
        auto *box = window.findChild<QWidget *>(text(name));
        ASSERT_NE(box, nullptr) << name;
        // childAt gives the topmost widget at a point, the one a click would reach. A frame
        // stacked above the box would be returned in its place.
        EXPECT_EQ(window.childAt(box->geometry().center()), box) << name;
    }
    auto *combo = window.findChild<QComboBox *>(text("SEARCHIN"));
    auto *below = window.findChild<QLineEdit *>(text("BELOW"));
    // The height given in the resource is that of the opened list, so the closed box takes its
    // height from the widget's own hint instead.
    EXPECT_EQ(combo->height(), combo->sizeHint().height());
    EXPECT_LT(combo->geometry().bottom(), below->geometry().top());
}

// Every shipped dialog: a click in the middle of a box, a button or a list
// reaches it, never a frame or a combo box's drop-down room above it.
TEST(DialogBuilder, EveryShippedDialogLetsItsBoxesTakeTheirClicks)
{
    // The dialogs are found by listing the folder, so a newly added one is tested without any
    // change here.
    const QStringList names = QDir(text(":/dialogs")).entryList({text("*.dlg")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    // Boxes their windows keep hidden.
    const QStringList hidden = {text("POS.MLESHIPTO")};
    for (const QString &file : names) {
        DialogResource resource;
        QString error;
        // The name without ".dlg", used for loading and also as the first half of the entries in
        // the hidden list, which are written as dialog, dot, control.
        const QString name = file.chopped(4);
        ASSERT_TRUE(loadDialogResource(name, resource, &error)) << error.toStdString();
        QDialog window;
        buildDialog(resource, &window);
        for (const ControlResource &control : resource.controls) {
            // Restricts the check to the listed kinds that take clicks. Frames and static texts
            // are passed over, as they are what may lie around or beneath a box.
            if (control.kind != ControlKind::Edit && control.kind != ControlKind::MySle &&
                control.kind != ControlKind::ComboBox && control.kind != ControlKind::PushButton &&
                control.kind != ControlKind::DefaultButton &&
                control.kind != ControlKind::CheckBox && control.kind != ControlKind::ListBox &&
                control.kind != ControlKind::MultiLineEdit)
                continue;
            auto *box = window.findChild<QWidget *>(control.name);
            ASSERT_NE(box, nullptr) << name.toStdString() << " " << control.name.toStdString();
            // A box without width or height has no middle that could be hit, so it is skipped like
            // the hidden ones.
            if (box->width() <= 0 || box->height() <= 0 ||
                hidden.contains(name + QLatin1Char('.') + control.name))
                continue;
            QWidget *hit = window.childAt(box->geometry().center());
            // The hit may be a part inside the box: an editable combo box has a line edit of its
            // own, and lists and multi-line edits have a viewport that covers their middle.
            // Demanding the box itself would fail for these.
            EXPECT_TRUE(hit == box || box->isAncestorOf(hit))
                << name.toStdString() << ": " << control.name.toStdString() << " lies under "
                << (hit ? hit->objectName().toStdString() : std::string("nothing"));
        }
    }
}

// "mysle" makes the pages' single-line edit, "edit" the plain one.
TEST(DialogBuilder, PageEditsAreTheirOwnKindOfEdit)
{
    DialogResource resource;
    QString error;
    ASSERT_TRUE(parseDialogResource(
        text("DIALOG name=Page width=100 height=40\n"
             "CONTROL id=1 name=PAGEEDIT kind=mysle x=0 y=0 width=50 height=12 caption=Ann\n"
             "CONTROL id=2 name=PLAIN kind=edit x=0 y=20 width=50 height=12\n"),
        resource, &error))
        << error.toStdString();
    // A plain QWidget and not a dialog, as the builder also fills pages placed within a window.
    QWidget page;
    buildDialog(resource, &page);
    auto *edit = page.findChild<MYSLE *>(text("PAGEEDIT"));
    ASSERT_NE(edit, nullptr);
    // An edit has no caption to draw, so the caption key becomes its starting text.
    EXPECT_EQ(edit->text(), text("Ann"));
    ASSERT_NE(page.findChild<QLineEdit *>(text("PLAIN")), nullptr);
    // The check works in both directions: a plain edit must not turn out to be the page kind, or
    // the distinction between the two kinds would mean nothing.
    EXPECT_EQ(page.findChild<MYSLE *>(text("PLAIN")), nullptr);
}

// Each kind is made as its class, with what the resource says it takes.
TEST(DialogBuilder, MakesEachKindWithWhatItTakes)
{
    // One form holds the field kinds with their optional keys, and each block below looks up one
    // control and checks what its keys became. The order of the controls matters too, for the tab
    // order at the end.
    DialogResource resource;
    QString error;
    ASSERT_TRUE(parseDialogResource(
        text("DIALOG name=Form width=300 height=200 font=\"DejaVu Sans,8\"\n"
             "CONTROL id=1 name=SOLD kind=datesle x=0 y=0 width=60 height=12 focusselect=0 "
             "obeyfocus=yes\n"
             "CONTROL id=2 name=SHIPPED kind=dateslenopb x=0 y=14 width=60 height=12\n"
             "CONTROL id=3 name=COUNT kind=rightsle x=0 y=28 width=60 height=12 picture=9999\n"
             "CONTROL id=4 name=PRICE kind=edit x=0 y=42 width=60 height=12 "
             "picture=9999999.99 status=\"Enter the price\"\n"
             "CONTROL id=5 name=CODE kind=mysle x=0 y=56 width=60 height=12 capitals=yes "
             "limit=16 focusselect=2\n"
             "CONTROL id=6 name=NAME kind=edit x=0 y=70 width=60 height=12 readonly=yes "
             "tabstop=no font=\"DejaVu Sans,8,bold\"\n"
             "CONTROL id=7 name=NOTES kind=mle x=0 y=84 width=60 height=30 limit=200\n"
             "CONTROL id=8 name=DEPT kind=combo x=0 y=116 width=60 height=40 editable=yes "
             "capitals=yes limit=15\n"
             "CONTROL id=9 name=PICPATH kind=pbfilesle x=0 y=130 width=80 height=12 limit=100\n"
             "CONTROL id=10 name=SHOWCALC kind=button x=70 y=0 width=20 height=14 "
             "image=POPUPCALCICO tabstop=no menu=TESTMENU flat=yes\n"),
        resource, &error))
        << error.toStdString();
    EXPECT_TRUE(resource.control(text("NAME"))->font.bold);

    QWidget form;
    buildDialog(resource, &form);
    auto *sold = form.findChild<DATESLE *>(text("SOLD"));
    ASSERT_NE(sold, nullptr);
    ASSERT_NE(sold->PB(), nullptr);
    // The button takes its room inside the field's rectangle.
    EXPECT_EQ(sold->width() + sold->PB()->width(),
              DialogUnits::of(form.font()).toPixels(QSize(60, 12)).width());
    EXPECT_EQ(sold->FOCUSSELECT, 0);
    // Obeying its focus mode on every gain of focus, the field holding a
    // date has it selected when a click gives it the focus (a field that
    // does not obey keeps its caret where it was).
    form.show();
    // A widget gains the focus properly only in an active window, so the form is shown and
    // activated before any focus is set.
    form.activateWindow();
    // Puts the focus on another field first. If SOLD already had it, setting it again would be no
    // gain of focus and the selection would not be triggered.
    form.findChild<QWidget *>(text("COUNT"))->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    sold->setVALUE(QDate(2016, 12, 31));
    // Places the caret inside the text with nothing selected, so a full selection later can only
    // come from gaining the focus.
    sold->setCursorPosition(2);
    sold->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(sold->hasFocus());
    // Guards the comparison that follows: with an empty field the selected text and the text would
    // be equal without anything having been selected.
    EXPECT_FALSE(sold->text().trimmed().isEmpty());
    EXPECT_EQ(sold->selectedText(), sold->text()) << "obeys its focus mode";
    auto *shipped = form.findChild<DATESLENOPB *>(text("SHIPPED"));
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->PB(), nullptr);
    // The kind without the button is a class of its own and not derived from DATESLE, so code that
    // searches for DATESLE does not find it.
    EXPECT_EQ(form.findChild<DATESLE *>(text("SHIPPED")), nullptr);
    auto *count = form.findChild<RIGHTSLE *>(text("COUNT"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->picture(), text("9999"));
    EXPECT_TRUE(count->isNumberField());

    auto *price = form.findChild<QLineEdit *>(text("PRICE"));
    ASSERT_NE(price, nullptr);
    // A picture on a plain edit does not turn it into a RIGHTSLE. It stays a QLineEdit, and its
    // picture is kept in the typing rules attached to it.
    EXPECT_EQ(qobject_cast<RIGHTSLE *>(price), nullptr);
    EXPECT_EQ(typingRulesOf(price).picture, text("9999999.99"));
    // The longest entry follows from the picture: 9999999.99 is seven digits, a point and two
    // digits, ten characters in all.
    EXPECT_EQ(price->maxLength(), 10);
    EXPECT_EQ(price->statusTip(), text("Enter the price"));

    auto *code = form.findChild<MYSLE *>(text("CODE"));
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(typingRulesOf(code).capitals);
    EXPECT_EQ(code->maxLength(), 16);
    EXPECT_EQ(code->property("focusSelect").toInt(), 2);

    auto *name = form.findChild<QLineEdit *>(text("NAME"));
    EXPECT_TRUE(name->isReadOnly());
    // tabstop=no leaves the field reachable by a click but takes it out of the tab sequence, so
    // the focus policy is ClickFocus rather than NoFocus.
    EXPECT_EQ(name->focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(name->font().bold());
    EXPECT_TRUE(typingRulesOf(name).isEmpty());

    // QPlainTextEdit has no maximum length of its own, so the limit is held in the typing rules,
    // whereas line edits carry it as maxLength.
    EXPECT_EQ(typingRulesOf(form.findChild<QPlainTextEdit *>(text("NOTES"))).limit, 200);
    auto *dept = form.findChild<QComboBox *>(text("DEPT"));
    ASSERT_TRUE(dept->isEditable());
    EXPECT_TRUE(typingRulesOf(dept).capitals);
    // On an editable combo box the limit goes to the line edit inside it, where the typing takes
    // place.
    EXPECT_EQ(dept->lineEdit()->maxLength(), 15);
    auto *path = form.findChild<PBFILESLE *>(text("PICPATH"));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->maxLength(), 100);
    // A limit by itself adds no typing rule to a line edit, since maxLength already enforces it.
    EXPECT_TRUE(typingRulesOf(path).isEmpty());

    auto *calc = form.findChild<QPushButton *>(text("SHOWCALC"));
    // With an image and no caption the button shows the picture alone.
    EXPECT_TRUE(calc->text().isEmpty());
    const QPixmap calculator = loadImageResource(text("POPUPCALCICO"));
    EXPECT_FALSE(calculator.isNull());
    // Compares the pixels and not merely whether an icon is present, asking for the picture's own
    // size so that no scaling gets in the way.
    EXPECT_EQ(calc->icon().pixmap(calculator.size()).toImage(), calculator.toImage());
    // Shown whole inside the button, whatever the font makes its size.
    EXPECT_LE(calc->iconSize().width(), calc->width());
    EXPECT_LE(calc->iconSize().height(), calc->height());
    EXPECT_EQ(calc->focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(calc->isFlat());
    EXPECT_EQ(contextMenuNameOf(calc), text("TESTMENU"));

    // The tab order is the resource's.
    QStringList order;
    // The focus chain is a ring, so the walk ends on coming back to the form. Inner widgets such
    // as a combo box's line edit are in it too; they are left out by demanding a named direct
    // child that accepts the tab key.
    for (QWidget *w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
            w->parentWidget() == &form)
            order << w->objectName();
    // NAME and SHOWCALC are missing from the list because both have tabstop=no.
    EXPECT_EQ(order, QStringList({text("SOLD"), text("SHIPPED"), text("COUNT"), text("PRICE"),
                                  text("CODE"), text("NOTES"), text("DEPT"), text("PICPATH")}));
}

// A right click opens the menu the resource names, made by its registered
// filler for the control and the window; an unregistered one opens nothing.
TEST(DialogBuilder, ARightClickOpensTheNamedContextMenu)
{
    QWidget *seenControl = nullptr;
    QObject *seenWindow = nullptr;
    // The filler holds references to the two locals above and stays registered beyond this
    // statement, so it has to be taken out again before the test ends.
    registerContextMenu(text("TESTMENU"), [&](QMenu *menu, QWidget *control, QObject *window) {
        seenControl = control;
        seenWindow = window;
        menu->addAction(text("&Print"));
    });
    SampleWindow window;
    Handler handler;
    setContextMenu(&window, text("TESTMENU"), &handler);
    // Sends the signal Qt gives for a right click under the custom menu policy, which avoids
    // depending on real mouse events.
    emit window.customContextMenuRequested(QPoint(1, 1));
    QMenu *shown = nullptr;
    // A popup menu is a window in its own right, so it is looked for among the top-level widgets,
    // by the object name that equals the resource's menu name.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->objectName() == text("TESTMENU"))
            shown = menu;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->actions().value(0)->text(), text("&Print"));
    // The control and the operations object are passed separately. Using two different objects
    // here shows that they are not mixed up.
    EXPECT_EQ(seenControl, &window);
    EXPECT_EQ(seenWindow, &handler);
    shown->close();
    // An empty function removes the registration. It also drops the references to this test's
    // locals, and it sets up the last check, where an unregistered name yields no menu.
    registerContextMenu(text("TESTMENU"), {});
    EXPECT_EQ(makeContextMenu(text("TESTMENU"), &window, &handler), nullptr);
}

// A control's status text shows on the status line while it has the focus,
// in a dialog without a status bar of its own; a control without one clears
// it.
TEST(DialogBuilder, StatusTextsFollowTheFocus)
{
    DialogResource resource;
    QString error;
    ASSERT_TRUE(parseDialogResource(
        text("DIALOG name=D width=100 height=60\n"
             "CONTROL id=1 name=A kind=edit x=0 y=0 width=50 height=12 status=\"Stock Code\"\n"
             "CONTROL id=2 name=B kind=combo x=0 y=14 width=50 height=40 editable=yes "
             "status=\"Department\"\n"
             "CONTROL id=3 name=C kind=edit x=0 y=28 width=50 height=12\n"),
        resource, &error));
    QDialog dialog;
    buildDialog(resource, &dialog);
    // Set up before the focus starts to move, so that the changes made below are recorded.
    RecordedStatus status;
    showStatusTextsOnFocus();
    dialog.show();
    dialog.activateWindow();
    // Fatal when the window does not become active, as the focus changes below would then not be
    // delivered and the recorded lines would say nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.findChild<QLineEdit *>(text("A"))->setFocus();
    // The focus goes to the line edit inside the combo box, while the status text belongs to the
    // combo box. "Department" in the result shows that the text is found from the inner widget.
    dialog.findChild<QComboBox *>(text("B"))->lineEdit()->setFocus();
    dialog.findChild<QLineEdit *>(text("C"))->setFocus();
    // Looks at the last three lines only, because showing the dialog may already have recorded
    // some. The empty string at the end is C, which has no status text, clearing the line.
    EXPECT_EQ(status.lines().mid(status.lines().size() - 3),
              QStringList({text("Stock Code"), text("Department"), QString()}));
}

// Covers both places in which an operation is looked up: the window itself when no other object is
// named, and a separate object given as the third argument.
TEST(DialogBuilder, ButtonsCallTheOperationOfTheirName)
{
    SampleWindow window;
    buildDialog(sample(), &window);
    // Clicked twice to show that one click makes one call: a button connected twice would give
    // four.
    window.findChild<QPushButton *>(text("OKBUTTON"))->click();
    window.findChild<QPushButton *>(text("OKBUTTON"))->click();
    EXPECT_EQ(window.okCalls, 2);
    // A button without an operation does nothing.
    window.findChild<QPushButton *>(text("NOSUCHOPERATION"))->click();
    EXPECT_EQ(window.okCalls, 2);

    // On a page, the operations may belong to another object.
    QWidget page;
    Handler handler;
    buildDialog(sample(), &page, &handler);
    page.findChild<QPushButton *>(text("OKBUTTON"))->click();
    EXPECT_EQ(handler.okCalls, 1);
}

TEST(DialogBuilder, HelpButtonsOpenTheirTopic)
{
    // The help pages are written to a temporary folder, which is removed with its contents when
    // the test ends, so the result does not depend on the help shipped with the program.
    QTemporaryDir pages;
    ASSERT_TRUE(pages.isValid());
    const QString folder = pages.path() + QLatin1Char('/');
    // topics.map ties the topic ACTION to action.html. The button is called HB_ACTION, so the
    // topic is its name without the leading HB_.
    for (const auto &[name, body] :
         {std::pair{"topics.map", "ACTION=action.html\n"}, std::pair{"action.html", "<p>x</p>"},
          std::pair{"contents.html", "<p>c</p>"}}) {
        QFile file(folder + text(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
    // Replaces the service that tells where the help pages are, pointing it at the temporary
    // folder.
    struct TestPages : controls::HelpFolder {
        QString path;
        QString folder() const override { return path; }
    } testPages;
    testPages.path = folder;
    // Declared after testPages, so it is destroyed first and the service is never left referring
    // to an object that is gone.
    ScopedService<controls::HelpFolder> help(testPages);

    // A page inside the window, its operations on an object without a
    // routine of the button's name: the name's topic, and help belongs to
    // the window.
    SampleWindow window;
    auto *page = new QWidget(&window);
    Handler handler;
    // The operations belong to the handler, which has no HB_ACTION, though the surrounding window
    // does have one. The button must therefore open help and leave the window's routine alone.
    buildDialog(sample(), page, &handler);
    page->findChild<QPushButton *>(text("HB_ACTION"))->click();
    // Searches the window's direct children only, so a viewer created under the page would not be
    // found and the test would fail.
    auto *viewer = window.findChild<controls::HelpViewer *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(testsupport::helpPage(*viewer), text("action.html"));
    EXPECT_TRUE(viewer->isVisible());
    // Confirms that the lookup stayed with the object it was given and did not fall back to the
    // window's routine of the same name.
    EXPECT_EQ(window.helpCalls, 0);

    // A window with a routine of the button's name runs it instead.
    SampleWindow own;
    buildDialog(sample(), &own, &own);
    own.findChild<QPushButton *>(text("HB_ACTION"))->click();
    EXPECT_EQ(own.helpCalls, 1);
    // Running the routine replaces the help altogether; no viewer may be created beside it.
    EXPECT_EQ(own.findChild<controls::HelpViewer *>(QString(), Qt::FindDirectChildrenOnly),
              nullptr);
}

// Clicks each button while the edit still holds unfinished typing. Save has to end the editing
// first so that the text is stored, and Cancel must run without doing so.
TEST(DialogBuilder, CancelTakesNothingOfWhatIsBeingTyped)
{
    DialogResource resource;
    ASSERT_TRUE(parseDialogResource(
        text("DIALOG name=D width=120 height=60\n"
             "CONTROL id=100 name=NAME kind=edit x=4 y=4 width=80 height=12\n"
             "CONTROL id=101 name=SAVEBUTTON kind=button x=4 y=30 width=40 height=14 caption=Save\n"
             "CONTROL id=102 name=CANCELBUTTON kind=button x=50 y=30 width=40 height=14 "
             "caption=Cancel\n"),
        resource));
    // Save is the counterpart that shows the storing works at all; without it, an edit that never
    // reported its text would pass the Cancel case.
    for (const char *button : {"CANCELBUTTON", "SAVEBUTTON"}) {
        SCOPED_TRACE(button);
        // A new dialog for each button, so that neither the counters nor the stored text carry
        // over.
        EditingDialog dialog;
        buildDialog(resource, &dialog);
        auto *edit = dialog.findChild<QLineEdit *>(text("NAME"));
        // Stores just what the user changed. editingFinished can come without a change, and the
        // modified flag, which typing sets, tells the two apart.
        QObject::connect(edit, &QLineEdit::editingFinished, &dialog, [&dialog, edit] {
            if (edit->isModified())
                dialog.stored << edit->text();
            // Clears the flag, so a second editingFinished for the same text, such as one on
            // losing the focus, does not store it again.
            edit->setModified(false);
        });
        dialog.show();
        edit->setFocus();
        QTest::keyClicks(edit, text("ABC"));
        // The button's mnemonic: the focus stays in the edit.
        dialog.findChild<QPushButton *>(text(button))->click();
        const bool cancel = qstrcmp(button, "CANCELBUTTON") == 0;
        EXPECT_EQ(dialog.cancels, cancel ? 1 : 0);
        EXPECT_EQ(dialog.saves, cancel ? 0 : 1);
        // Saving yields the one entry "ABC", cancelling an empty list, although both cases typed
        // the same text.
        EXPECT_EQ(dialog.stored, cancel ? QStringList() : QStringList{text("ABC")});
    }
}

// The size is settled when the dialog is shown, not when it is built, which leaves its owner the
// time in between to change it.
TEST(DialogBuilder, ADialogKeepsTheSizeItIsShownAtAndAPageStaysFree)
{
    SampleWindow dialog;
    buildDialog(sample(), &dialog);
    // A size the dialog gives itself after it is built is the one it keeps.
    dialog.resize(dialog.size() + QSize(10, 4));
    // The built size plus 10 by 4 pixels. Had the size been fixed during the build, the checks
    // below would find the earlier one.
    const QSize given = dialog.size();
    dialog.show();
    // Equal minimum and maximum sizes are how Qt expresses a window that cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), given);
    EXPECT_EQ(dialog.maximumSize(), given);
    // A window of fixed size has no use for these two boxes, so their flags must be gone from the
    // title bar.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);

    // A page inside a window, and a window that lays out its own controls,
    // are sized by their window.
    QWidget page;
    buildDialog(sample(), &page);
    page.show();
    SampleWindow laidOut;
    buildDialog(sample(), &laidOut);
    new QVBoxLayout(&laidOut);
    laidOut.show();
    // The cast gives both list entries the type QWidget *, which the braces need in order to form
    // one list.
    for (QWidget *w : {&page, static_cast<QWidget *>(&laidOut)}) {
        // QWIDGETSIZE_MAX is Qt's default for "no maximum", so finding it shows that the size was
        // left unlocked.
        EXPECT_EQ(w->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        EXPECT_NE(w->minimumSize(), w->size());
    }
}

// A dialog too narrow for its title is shown as wide as the whole title
// needs in the caption bar: the title in the bold face of the program's font,
// and about a hundred pixels for the frame's icon and its three boxes. One
// without a caption bar (it draws its own title) keeps its width.
TEST(DialogBuilder, ADialogIsShownWideEnoughForItsWholeTitle)
{
    // Alters its own copy of the sample. Sixty units are about 15 average characters, while the
    // new title has 24, so the built dialog is certain to be too narrow.
    DialogResource resource = sample();
    resource.caption = text("CREDIT / DEBIT CARD HOST");
    resource.size = QSize(60, 120);
    QFont bold = QApplication::font();
    bold.setBold(true);
    // Measures the title as the caption bar would show it, using the application's font and not
    // the dialog's, since the two may differ.
    const int needed = QFontMetrics(bold).horizontalAdvance(resource.caption) + 100;

    SampleWindow dialog;
    buildDialog(resource, &dialog);
    // The width straight after the build, before showing widens it; it also serves as the expected
    // width of the untitled window.
    const int built = dialog.width();
    // A precondition of the test: if the dialog were wide enough already, the checks after showing
    // would prove nothing.
    ASSERT_LT(built, needed);
    dialog.show();
    EXPECT_GE(dialog.width(), needed);
    EXPECT_EQ(dialog.minimumWidth(), dialog.width()) << "and keeps that width";

    SampleWindow untitled;
    // The flag is set before the build and the showing, so the window has no caption bar at the
    // time its width is decided.
    untitled.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    buildDialog(resource, &untitled);
    untitled.show();
    EXPECT_EQ(untitled.width(), built);
}

// Checks the drawn pixels, as the place of the caption and the gaps in the line cannot be read
// from any property of the group box.
TEST(DialogBuilder, AFrameCaptionStandsOnTheFrameLineBlanksAndAll)
{
    SampleWindow dialog;
    buildDialog(sample(), &dialog);
    auto *group = dialog.findChild<QGroupBox *>(text("ACTIONGROUP"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->title(), text(" Action "));
    dialog.show();
    // Draws the frame alone into an image, so the coordinates below count from the frame's own top
    // left corner.
    const QImage image = group->grab().toImage();
    const QRgb background = group->palette().color(QPalette::Window).rgb();
    // A pixel counts as drawn when it differs from the background, so the test does not depend on
    // the colours of the line or the letters.
    const auto drawn = [&](int x, int y) { return image.pixel(x, y) != background; };
    const QFontMetrics metrics(group->font());
    // The frame's top line, found right of the caption.
    const int right = image.width() - 8;
    int line = -1;
    // Goes down one column from the top and stops at the first drawn pixel. The column lies near
    // the right edge, away from the caption, so what it meets is the frame's line and not a
    // letter.
    for (int y = 0; y < image.height() && line < 0; ++y)
        if (drawn(right, y))
            line = y;
    // With the line at half the height of the font, a caption 16 pixels high would have it at row
    // 8, give or take one for rounding.
    EXPECT_NEAR(line, metrics.height() / 2, 1) << "the top line runs through the caption";
    // The caption's letters reach above and below that line.
    const int indent = metrics.averageCharWidth();
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    // The caption begins one average character in from the left, and its width is measured with
    // both of its blanks.
    const int end = indent + metrics.horizontalAdvance(group->title());
    bool above = false, below = false;
    // Letters must show on both sides of the line. A caption sitting wholly above or below it
    // would set just one of the two flags.
    for (int x = indent; x < end; ++x)
        for (int y = 0; y < metrics.height(); ++y) {
            above = above || (y < line && drawn(x, y));
            below = below || (y > line && drawn(x, y));
        }
    EXPECT_TRUE(above && below);
    // The line stops before the leading blank and goes on after the
    // trailing one.
    bool lineBefore = false;
    // Starts at 2 to keep clear of the frame's left edge, whose pixels would count as drawn
    // without any top line being there.
    for (int x = 2; x < indent; ++x)
        lineBefore = lineBefore || drawn(x, line);
    EXPECT_TRUE(lineBefore);
    // One pixel is left out at either end of the blank, so that the end of the line or the edge of
    // the first letter does not count against it.
    for (int x = indent + 1; x < indent + blank - 1; ++x)
        EXPECT_FALSE(drawn(x, line)) << "the leading blank at " << x;
    // From just after the trailing blank up to the column used above, the line must have no gap at
    // all.
    for (int x = end + 1; x < right; ++x)
        EXPECT_TRUE(drawn(x, line)) << "the line at " << x;
}

#include "test_dialogbuilder.moc"
