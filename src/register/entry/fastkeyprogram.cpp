// The fast-key programming windows: the top page's keys with their category
// switch, the pages behind the category keys, and the write-back of the
// changed keys to the fast-key table.
#include "register/entry/fastkeyprogram.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTextCursor>
#include <algorithm>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/fixedfont.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/entry/fastkeys.h"
#include "tables/fastkeystable.h"
#include "tables/inventoryserver.h"
#include "tables/saleline.h"

namespace
{

// Keys whose rows an earlier closing could not write: they are written at
// the next one.
QSet<int> &unwrittenKeys()
{
    // Shared by the programming windows for as long as the program runs, and held in memory only.
    // SETUPFASTKEY::EXITBUTTON adds these keys to the changed ones, then replaces the set with
    // those that failed again.
    static QSet<int> keys;
    return keys;
}

QString boxText(const QLineEdit *edit)
{
    return trimBlanks(edit->text());
}

// The list's fixed-pitch font at the size whose 80 columns and 25 lines fill
// the list.
void fitListColumns(QPlainTextEdit *list, int lines)
{
    // With a 1-pixel frame and a document margin of 4, the allowance is 2 + 8 + 4 = 14 pixels, so
    // a list 654 wide leaves 640 / 80 = 8 pixels a column. Sizes are tried from 18 points down in
    // quarter steps; when none fits, the last one tried, 5.25, stays.
    QFont font = controls::fixedPitchFont(list->font());
    const double margins = 2 * list->frameWidth() + 2 * list->document()->documentMargin() + 4;
    const double width = (list->width() - margins) / 80.0;
    const double height = (list->height() - margins) / lines;
    for (double points = 18; points > 5; points -= 0.25) {
        font.setPointSizeF(points);
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(QLatin1Char('0')) <= width && metrics.lineSpacing() <= height)
            break;
    }
    list->setFont(font);
}

// The headings over the key list's columns, in the list's order: the first
// column under each and its last (the flags are one column wide).
struct ListHeading {
    const char *name;
    int first, last;
    bool centred;
};
// Columns count from 1 and follow the widths fastKeyListLine writes: a number of 3 and 4 blanks
// put the name at 8, 27 more put the code at 35, and 18 more the first flag at 53. A width changed
// there must be changed here.
const ListHeading kListHeadings[] = {
    {"FIXEDTEXT118", 1, 3, false},  {"FIXEDTEXT119", 8, 34, false}, {"FIXEDTEXT120", 35, 52, false},
    {"FIXEDTEXT121", 53, 53, true}, {"FIXEDTEXT122", 60, 60, true}, {"FIXEDTEXT123", 67, 67, true},
    {"FIXEDTEXT124", 71, 80, true},
};

// Puts each heading over its columns in the face the list was fitted to: a
// text column's heading starts where the column does, a flag's and the
// price's heading is centred over it.
void placeListHeadings(QDialog *dialog, QPlainTextEdit *list)
{
    // Needs the list's final font and place, so it runs after fitListColumns. The x of the first
    // character, mapped into the dialog, takes in the list's frame and margins.
    const double column = QFontMetricsF(list->font()).horizontalAdvance(QLatin1Char('0'));
    const QRect start = list->cursorRect(QTextCursor(list->document()));
    const int origin = list->viewport()->mapTo(dialog, start.topLeft()).x();
    for (const ListHeading &h : kListHeadings) {
        auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(h.name));
        if (!label)
            continue;
        const double left = origin + (h.first - 1) * column;
        if (h.centred) {
            // For the flag at column 60 and 8-pixel columns, left is origin + 59 * 8 = origin +
            // 472, and the middle is origin + 476.
            const double middle = left + (h.last - h.first + 1) * column / 2;
            label->setAlignment(Qt::AlignHCenter | (label->alignment() & Qt::AlignVertical_Mask));
            label->move(qRound(middle - label->width() / 2.0), label->y());
        } else {
            label->move(qRound(left), label->y());
        }
    }
}

} // namespace

FastKeyPageEditor::FastKeyPageEditor(QWidget *owner, const QString &resourceName, int first,
                                     int last)
    : QDialog(owner), first_(first), last_(last)
{
    QString error;
    controls::DialogResource resource;
    if (controls::loadDialogResource(resourceName, resource, &error))
        controls::buildDialog(resource, this, this);
    else
        MSG(error, QStringLiteral("DIALOG RESOURCE"));

    ODCFASTKEYNUMBER = controls::namedControl<QComboBox>(this, "FASTKEYNUMBER");
    ODCKEYCODE1 = controls::namedControl<QLineEdit>(this, "KEYCODE1");
    ODCKEYNAME1 = controls::namedControl<QLineEdit>(this, "KEYNAME1");
    OCCFINDSUBBUTTON = controls::namedControl<QPushButton>(this, "FINDSUBBUTTON");
    ODCCREDITCHECKBOX = controls::namedControl<QCheckBox>(this, "CREDITCHECKBOX");
    ODCTAXABLE1 = controls::namedControl<QCheckBox>(this, "TAXABLE1");
    ODCTAXABLE2 = controls::namedControl<QCheckBox>(this, "TAXABLE2");
    ODCFIXEDPRICE1 = controls::namedControl<QLineEdit>(this, "FIXEDPRICE1");
    OCCFASTKEYSAVE = controls::namedControl<QPushButton>(this, "FASTKEYSAVE");
    OCCEXITBUTTON = controls::namedControl<QPushButton>(this, "EXITBUTTON");
    OCCHB_FASTKEYSETUP = controls::namedControl<QPushButton>(this, "HB_FASTKEYSETUP");
    ODCMLEKEYLIST = controls::namedControl<QPlainTextEdit>(this, "MLEKEYLIST");
    OCCFASTKEYCLEAR = controls::namedControl<QPushButton>(this, "FASTKEYCLEAR");

    QObject::disconnect(OCCHB_FASTKEYSETUP, &QAbstractButton::clicked, this, nullptr);
    connect(OCCHB_FASTKEYSETUP, &QAbstractButton::clicked, this,
            &FastKeyPageEditor::HB_FASTKEYSETUP);

    // The number box: an editable list of the window's key numbers, as
    // tall as one line (its resource height is that of the open list).
    ODCFASTKEYNUMBER->setInsertPolicy(QComboBox::NoInsert);
    for (int n = first_; n <= last_; ++n)
        ODCFASTKEYNUMBER->addItem(QString::number(n));
    ODCFASTKEYNUMBER->resize(ODCFASTKEYNUMBER->width(), ODCKEYCODE1->height() + 4);
    connect(ODCFASTKEYNUMBER, qOverload<int>(&QComboBox::activated), this,
            &FastKeyPageEditor::LISTBOXSELECT);

    OCCFINDSUBBUTTON->setAccessibleName(QStringLiteral("Push"));

    ODCMLEKEYLIST->setLineWrapMode(QPlainTextEdit::NoWrap);
    ODCMLEKEYLIST->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ODCMLEKEYLIST->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Push buttons in a QDialog are auto-default, so Enter typed in a box would otherwise press
    // one of them.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The boxes' labels and the instructions take as many lines as they need.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->x() < ODCMLEKEYLIST->x())
            label->setWordWrap(true);
    }

    // The order counts: the list's font is fitted to the scaled size, and the headings are placed
    // last, from that font.
    scaleWindowToFit(this, windowRoom(this, QSize(990, 700)));
    fitListColumns(ODCMLEKEYLIST, last_ - first_ + 1);
    // Labels and buttons show their whole texts.
    for (QLabel *label : findChildren<QLabel *>()) {
        QFont font = label->font();
        // The text is measured at the label's width with height to spare, and the font drops half
        // a point at a time until it fits. At 6 points or below it stays, even if the text is
        // still too big.
        for (;;) {
            const QRect needed = QFontMetrics(font).boundingRect(
                QRect(0, 0, label->width(), 10000),
                int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                label->text());
            if ((needed.width() <= label->width() && needed.height() <= label->height()) ||
                font.pointSizeF() <= 6)
                break;
            font.setPointSizeF(font.pointSizeF() - 0.5);
        }
        label->setFont(font);
    }
    for (QPushButton *button : findChildren<QPushButton *>()) {
        if (button != OCCFINDSUBBUTTON)
            setWrappedCaption(button, button->text());
    }
    placeListHeadings(this, ODCMLEKEYLIST);
}

int FastKeyPageEditor::shownKey() const
{
    // The box can be typed in, so its text may be anything: on a window of keys 26 to 50, both "7"
    // and "abc" give 0.
    const QString text = trimBlanks(ODCFASTKEYNUMBER->currentText());
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= first_ && n <= last_ ? n : 0;
}

QString FastKeyPageEditor::MLEKEYLIST() const
{
    QString text = ODCMLEKEYLIST->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void FastKeyPageEditor::selectKey(int n)
{
    ODCFASTKEYNUMBER->setCurrentIndex(ODCFASTKEYNUMBER->findText(QString::number(n)));
    ODCFASTKEYNUMBER->setEditText(QString::number(n));
}

void FastKeyPageEditor::GETKEYDEF(int n)
{
    // Key numbers count from 1 and rows from 0, hence n - 1 below. value() gives an empty text for
    // an element that a short row lacks. setChecked raises no clicked signal, so BUTTONCLICK does
    // not run and the callers follow with categoryRule where it matters.
    if (n < 1 || n > KeyArray.size() || n > kFastKeyCount)
        return;
    const QStringList &row = KeyArray.at(n - 1);
    ODCKEYNAME1->setText(row.value(kKeyName));
    ODCKEYCODE1->setText(row.value(kKeyCode));
    ODCCREDITCHECKBOX->setChecked(fastKeySwitchOn(row.value(kKeyCredit)));
    ODCTAXABLE1->setChecked(fastKeySwitchOn(row.value(kKeyTax1)));
    ODCTAXABLE2->setChecked(fastKeySwitchOn(row.value(kKeyTax2)));
    ODCFIXEDPRICE1->setText(row.value(kKeyPrice));
    setCategoryBox(fastKeySwitchOn(row.value(kKeyCategory)));
}

void FastKeyPageEditor::KEYLIST()
{
    // A key without a row in KeyArray is still listed, from a row made of its number alone, so the
    // list keeps one line for each key of the window.
    QString text;
    for (int n = first_; n <= last_; ++n)
        text += fastKeyListLine(KeyArray.value(n - 1, QStringList{QString::number(n)})) +
                QStringLiteral("\n");
    const int scrolled = ODCMLEKEYLIST->verticalScrollBar()->value();
    ODCMLEKEYLIST->setPlainText(text);
    ODCMLEKEYLIST->verticalScrollBar()->setValue(scrolled);
}

void FastKeyPageEditor::LISTBOXSELECT()
{
    const int n = shownKey();
    if (n != 0) {
        GETKEYDEF(n);
        // A key in the page's second half scrolls the list down a page, one
        // in its first half up, so that its line shows.
        QScrollBar *bar = ODCMLEKEYLIST->verticalScrollBar();
        // On the page 26 to 50, key 38 gives 38 - 26 + 1 = 13 and scrolls up; key 39 gives 14 and
        // scrolls down.
        bar->triggerAction(n - first_ + 1 > 13 ? QAbstractSlider::SliderPageStepAdd
                                               : QAbstractSlider::SliderPageStepSub);
    }
    categoryRule();
}

void FastKeyPageEditor::FASTKEYSAVE()
{
    // A number outside the window's range, or a key without a row, saves nothing and gives no
    // message. Otherwise a short row is filled up first, because the assignments index elements
    // that must exist.
    const int n = shownKey();
    if (n == 0 || n > KeyArray.size())
        return;
    QStringList &row = KeyArray[n - 1];
    while (row.size() < kKeyElementCount)
        row << QString();
    row[kKeyName] = boxText(ODCKEYNAME1);
    row[kKeyCode] = boxText(ODCKEYCODE1);
    row[kKeyCredit] = fastKeySwitchText(ODCCREDITCHECKBOX->isChecked());
    row[kKeyTax1] = fastKeySwitchText(ODCTAXABLE1->isChecked());
    row[kKeyTax2] = fastKeySwitchText(ODCTAXABLE2->isChecked());
    row[kKeyPrice] = fastKeyPriceText(ODCFIXEDPRICE1->text());
    ODCFIXEDPRICE1->setText(row[kKeyPrice]);
    // On a category page categoryKey() is the base's false, so a key saved there is stored as an
    // ordinary key.
    row[kKeyCategory] = fastKeySwitchText(categoryKey());
    KEYLIST();
}

void FastKeyPageEditor::FASTKEYCLEAR()
{
    // The category box is not touched, so a category key is still one after clearing. FASTKEYSAVE
    // then stores the emptied boxes at once.
    ODCKEYNAME1->clear();
    ODCKEYCODE1->clear();
    ODCFIXEDPRICE1->clear();
    ODCCREDITCHECKBOX->setChecked(false);
    ODCTAXABLE1->setChecked(false);
    ODCTAXABLE2->setChecked(false);
    FASTKEYSAVE();
}

void FastKeyPageEditor::FINDSUBBUTTON()
{
    // INVENTORYFIND hands back its pick in these two globals. They are emptied beforehand so that
    // an earlier pick is not taken for a new one.
    DialogText.clear();
    DialogNumber = 0;
    INVENTORYSERVER *server = recordServer();
    if (!server || !server->Used()) {
        MSG(QStringLiteral("Can't Open Data Server"),
            QStringLiteral("Inventory data not available. Close some windows and try again."));
    } else if (controls::windowAvailable(QStringLiteral("INVENTORYFIND"), QStringLiteral("Find"))) {
        controls::openWindow(QStringLiteral("INVENTORYFIND"), this, TableWindowArgs{server});
        if (!DialogText.isEmpty()) {
            server->GoTo(quint32(DialogNumber));
            // The type is tested before any box is filled, so a refused item leaves the boxes as
            // they were.
            const QString type = server->ITEMTYPE().toUpper();
            if (type.contains(QLatin1String("SERIALIZED"))) {
                MSG_STOP(QStringLiteral("Sorry - serialized items cannot be used with FastKeys."),
                         QStringLiteral("INVALID ITEM TYPE"));
                return;
            }
            if (type.contains(QLatin1String("MATRIX"))) {
                MSG_STOP(QStringLiteral("Sorry - matrix items cannot be used with FastKeys."),
                         QStringLiteral("INVALID ITEM TYPE"));
                return;
            }
            ODCKEYCODE1->setText(DialogText.toUpper());
            ODCKEYNAME1->setText(server->PROD().left(25));
            ODCTAXABLE1->setChecked(server->TX1());
            ODCTAXABLE2->setChecked(server->TX2());
            ODCFIXEDPRICE1->setText(fixedNumber(server->UNITPRICE1(), 9));
        }
    }
    ODCKEYCODE1->setFocus();
    DialogText.clear();
    DialogNumber = 0;
}

void FastKeyPageEditor::HB_FASTKEYSETUP()
{
    TVHELP(this, QStringLiteral("POS FastKeys"));
}

void FastKeyPageEditor::reject()
{
    EXITBUTTON();
}

void FastKeyPageEditor::endWindow()
{
    // The flag is set before done(), so a call that comes back in while the window closes stops
    // here. QDialog::done is called and not reject, which would lead back to EXITBUTTON.
    if (ended_)
        return;
    ended_ = true;
    QDialog::done(QDialog::Accepted);
}

// --- the top page ---

SETUPFASTKEY::SETUPFASTKEY(QWidget *owner, INVENTORYSERVER *server)
    : FastKeyPageEditor(owner, QStringLiteral("SETUPFASTKEY"), 1, kKeysPerPage), server_(server)
{
    setObjectName(QStringLiteral("SETUPFASTKEY"));
    setWindowTitle(QStringLiteral("FASTKEY PROGRAMMING"));
    OCCCATKEY = controls::namedControl<QPushButton>(this, "CATKEY");
    ODCCBCATKEY = controls::namedControl<QCheckBox>(this, "CBCATKEY");
    for (QCheckBox *box : {ODCCREDITCHECKBOX, ODCTAXABLE1, ODCTAXABLE2, ODCCBCATKEY})
        connect(box, &QAbstractButton::clicked, this, &SETUPFASTKEY::BUTTONCLICK);
    // Only a server made here is deleted by the destructor; one passed in stays the caller's and
    // must outlive its use here.
    if (!server_) {
        server_ = new INVENTORYSERVER();
        ownServer_ = true;
    }
    // A copy by value: rows saved later into KeyArray, by this window or by CATKEYWIN, do not
    // alter it, so EXITBUTTON can compare the two.
    opened_ = KeyArray;
    // Called here and not by the base constructor, where setCategoryBox and categoryRule would
    // still be the base's empty versions.
    POSTINIT();
}

SETUPFASTKEY::~SETUPFASTKEY()
{
    if (ownServer_)
        delete server_;
}

QStringList SETUPFASTKEY::KEYNUMBER()
{
    QStringList numbers;
    for (int n = 1; n <= kKeysPerPage; ++n)
        numbers << QString::number(n);
    return numbers;
}

void SETUPFASTKEY::POSTINIT()
{
    selectKey(1);
    GETKEYDEF(1);
    KEYLIST();
    categoryRule();
}

bool SETUPFASTKEY::categoryKey() const
{
    return ODCCBCATKEY->isChecked();
}

void SETUPFASTKEY::setCategoryBox(bool on)
{
    ODCCBCATKEY->setChecked(on);
}

void SETUPFASTKEY::categoryRule()
{
    // A category key leads to a page of keys, so the item boxes are disabled and the page button
    // enabled; the name box serves both kinds. Disabled boxes keep their contents, and FASTKEYSAVE
    // still stores them.
    const bool category = ODCCBCATKEY->isChecked();
    OCCCATKEY->setEnabled(category);
    for (QWidget *control :
         std::initializer_list<QWidget *>{ODCKEYCODE1, OCCFINDSUBBUTTON, ODCCREDITCHECKBOX,
                                          ODCTAXABLE1, ODCTAXABLE2, ODCFIXEDPRICE1})
        control->setEnabled(!category);
}

void SETUPFASTKEY::BUTTONCLICK()
{
    if (sender() == ODCCBCATKEY)
        categoryRule();
    else if (!ODCCBCATKEY->isChecked())
        OCCCATKEY->setEnabled(false);
}

void SETUPFASTKEY::CATKEY()
{
    const int n = shownKey();
    if (n == 0)
        return;
    // Set before the window opens, because CATKEYWIN works out its key range from it while it is
    // constructed.
    CategoryKeyNumber = n;
    controls::openWindow(QStringLiteral("CATKEYWIN"), this);
}

void SETUPFASTKEY::EXITBUTTON()
{
    // A second call must not write the table again. Boxes changed since the last FASTKEYSAVE are
    // not saved on this way out, unlike in CATKEYWIN.
    if (ended())
        return;
    // The keys programmed while the window was open, and those an earlier
    // closing could not write.
    QSet<int> &pending = unwrittenKeys();
    QList<int> changed;
    const int count = std::min<int>(KeyArray.size(), kFastKeyCount);
    // The comparison runs past this page's own keys, which is how keys programmed in CATKEYWIN
    // reach the table. A row changed and then set back equals its old copy and is not written,
    // unless it is pending.
    for (int n = 1; n <= count; ++n) {
        if (n > opened_.size() || KeyArray.at(n - 1) != opened_.at(n - 1) || pending.contains(n))
            changed << n;
    }
    if (!changed.isEmpty()) {
        BusyPointer busy;
        const QList<int> failed = FASTKEYWRITE(this, KeyArray, changed);
        // Pending keys within the count took part in this write, so the new set can replace the
        // old: a key written now drops out, a failed one stays.
        pending = QSet<int>(failed.begin(), failed.end());
        busy.done();
        if (!failed.isEmpty())
            MSG_STOP(QStringLiteral("The FastKeys file could not be written, so some of the "
                                    "keys programmed here are not saved. They stay in use at "
                                    "this register and are saved the next time FastKey "
                                    "programming is closed."),
                     QStringLiteral("FILE ERROR"));
    }
    // What is written now is what a later closing compares against.
    opened_ = KeyArray;
    endWindow();
}

// --- a category page ---

CATKEYWIN::CATKEYWIN(QWidget *owner, INVENTORYSERVER *server)
    : FastKeyPageEditor(owner, QStringLiteral("CATKEYWIN"),
                        std::clamp(CategoryKeyNumber, 1, kKeysPerPage) * kKeysPerPage + 1,
                        std::clamp(CategoryKeyNumber, 1, kKeysPerPage) * kKeysPerPage +
                            kKeysPerPage),
      server_(server)
{
    setObjectName(QStringLiteral("CATKEYWIN"));
    setWindowTitle(QStringLiteral("SUB-CATERORY KEY SETUP"));
    for (QPushButton *button :
         {OCCFASTKEYSAVE, OCCEXITBUTTON, OCCHB_FASTKEYSETUP, OCCFASTKEYCLEAR}) {
        // The base constructor has already wrapped these captions. The present font becomes the
        // new starting size, and the text comes from the caption property, since text() may hold
        // line breaks and doubled ampersands.
        button->setProperty("baseFont", button->font());
        setWrappedCaption(button, button->property("caption").toString());
    }
    // With 25 keys a page, category key 3 gives 3 * 25 + 1 = 76 to 100. The clamp makes a
    // CategoryKeyNumber of 0 count as 1, so the lowest page is 26 to 50 and never the top page.
    NSTART = firstKey();
    NFINISH = lastKey();
    POSTINIT();
}

INVENTORYSERVER *CATKEYWIN::recordServer() const
{
    // A server given to this window comes first, then the owner's when the owner is one of these
    // windows. With neither, FINDSUBBUTTON reports that the inventory is not available.
    if (server_)
        return server_;
    if (const auto *setup = qobject_cast<const FastKeyPageEditor *>(parent()))
        return setup->recordServer();
    return nullptr;
}

QStringList CATKEYWIN::CATKEYNUMBER() const
{
    QStringList numbers;
    for (int n = NSTART; n <= NFINISH; ++n)
        numbers << QString::number(n);
    return numbers;
}

void CATKEYWIN::POSTINIT()
{
    selectKey(NSTART);
    GETKEYDEF(NSTART);
    KEYLIST();
}

void CATKEYWIN::EXITBUTTON()
{
    // This save goes to KeyArray; the table is written when SETUPFASTKEY closes. Escape takes the
    // same path through reject, so it does not discard the boxes.
    FASTKEYSAVE();
    endWindow();
}
