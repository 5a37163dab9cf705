// The FastKeys sales window: its keys and pages, the lines of the keys
// pressed, the quantity key, Delete, and BACK, PAY and Cancel.
#include "register/entry/fastkeyswindow.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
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
#include "register/entry/fastkeyprogram.h"
#include "register/entry/fastkeys.h"
#include "tables/fastkeystable.h"

namespace
{

// Ends every line of itemList_. The appending in USERPRESSED and the cutting in DELETEBUTTON both
// rely on this same two-character break.
const QString kLineBreak = QStringLiteral("\r\n");

// The list's fixed-pitch font at the size whose characters are at most
// `columnWidth` pixels wide, so that its columns stand under the headings.
void fitColumns(QPlainTextEdit *list, double columnWidth)
{
    // Tries pixel sizes from 30 downwards and stops at the first whose "0" is narrow enough; in a
    // fixed-pitch font one digit stands for every character. When none fits, the last size tried,
    // 7, stays.
    QFont font = list->font();
    for (int pixels = 30; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) <= columnWidth)
            break;
    }
    list->setFont(font);
}

} // namespace

POS_FASTKEYS::POS_FASTKEYS(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POS_FASTKEYS"));
    buildControls();
    setWindowTitle(QStringLiteral("FASTKEY SALES"));

    LCATPAGE = false;
    NSTART = 1;
    // KeyArray outlives this window, so the table is read only while the array holds fewer rows
    // than there are keys. After a failed read it is empty, and the next window opened tries
    // again.
    if (KeyArray.size() < kFastKeyCount) {
        BusyPointer busy;
        KeyArray = FASTKEYREAD(this);
        busy.done();
        // The table is made at start-up; it can be missing only when it was
        // removed or another program holds it. The keys then stay undefined.
        if (KeyArray.isEmpty())
            MSG_STOP(QStringLiteral("The FastKeys file could not be opened, so no FastKey can "
                                    "be used. Close the other programs that may be using it and "
                                    "try again."),
                     QStringLiteral("FILE ERROR"));
    }
    // The quantity must be set before a key can be pressed, and the page drawn after the load,
    // since CREATEKEYS takes its captions from KeyArray.
    quantityOne();
    CREATEKEYS();
    if (AccessLevel < 4)
        OCCSETUPBUTTON->setEnabled(false);
}

void POS_FASTKEYS::buildControls()
{
    QString error;
    controls::DialogResource resource;
    if (controls::loadDialogResource(QStringLiteral("POS_FASTKEYS"), resource, &error))
        controls::buildDialog(resource, this, this);
    else
        MSG(error, QStringLiteral("DIALOG RESOURCE"));

    // The order matters: key(j) reads entry j - 1 of this list, and slot FASTKEYj passes row
    // NSTART + j - 1, so caption and action agree only while button j is the j-th one added.
    for (int j = 1; j <= kKeysPerPage; ++j) {
        const QByteArray name = "FASTKEY" + QByteArray::number(j);
        keys_ << controls::namedControl<QPushButton>(this, name.constData());
    }
    OCCQTYKEY1 = controls::namedControl<QPushButton>(this, "QTYKEY1");
    OCCSETUPBUTTON = controls::namedControl<QPushButton>(this, "SETUPBUTTON");
    OCCHB_FASTKEYS = controls::namedControl<QPushButton>(this, "HB_FASTKEYS");
    OCCCANCELBUTTON = controls::namedControl<QPushButton>(this, "CANCELBUTTON");
    OCCDELETEBUTTON = controls::namedControl<QPushButton>(this, "DELETEBUTTON");
    OCCEXITBUTTON = controls::namedControl<QPushButton>(this, "EXITBUTTON");
    OCCTOTALBUTTON = controls::namedControl<QPushButton>(this, "TOTALBUTTON");
    ODCMLEITEMLIST = controls::namedControl<QPlainTextEdit>(this, "MLEITEMLIST");
    // FIXEDTEXT1 has to come first, because its width is used below as the width of the key name's
    // 24 columns.
    for (const char *name : {"FIXEDTEXT1", "FIXEDTEXT2", "FIXEDTEXT3", "FIXEDTEXT4"})
        headings_ << controls::namedControl<QLabel>(this, name);

    // Help opens this window's own topic.
    QObject::disconnect(OCCHB_FASTKEYS, &QAbstractButton::clicked, this, nullptr);
    // Every clicked connection from this button to the window was dropped just before, so one
    // press runs the help handler once.
    connect(OCCHB_FASTKEYS, &QAbstractButton::clicked, this, &POS_FASTKEYS::HB_FASTKEYS);

    // With no default button left, Enter does not press a key by accident and so cannot ring up an
    // item or close the window.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    for (QPushButton *button : keys_)
        button->setFlat(true);
    for (QPushButton *button : {OCCQTYKEY1, OCCEXITBUTTON, OCCTOTALBUTTON})
        button->setFlat(true);

    // The vertical bar is always shown so that the text width stays the same as the list grows;
    // the font size worked out below counts on it. With no horizontal bar, the stock code from
    // column 65 on wraps to the next line.
    ODCMLEITEMLIST->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ODCMLEITEMLIST->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ODCMLEITEMLIST->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ODCMLEITEMLIST->setWordWrapMode(QTextOption::WrapAnywhere);
    ODCMLEITEMLIST->setFont(controls::fixedPitchFont(ODCMLEITEMLIST->font()));
    QPalette palette = ODCMLEITEMLIST->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    ODCMLEITEMLIST->setPalette(palette);

    // Scaling comes before the fonts and captions are fitted, because they are measured against
    // the final widths of the list, the headings and the buttons.
    scaleWindowToFit(this, windowRoom(this, QSize(990, 700)));

    // The item heading stands over the 24 columns of the key name, and the
    // list shows the 54 columns up to the total on one line beside its
    // scroll bar.
    const double room = ODCMLEITEMLIST->width() - 2 * ODCMLEITEMLIST->frameWidth() -
                        ODCMLEITEMLIST->verticalScrollBar()->sizeHint().width() -
                        2 * ODCMLEITEMLIST->document()->documentMargin() - 4;
    // The narrower of two limits wins. A heading 240 pixels wide allows 10 per character; a room
    // of 495 pixels allows 495 / 55 = 9, so 9 is used. Dividing by 55 keeps one column spare
    // beside the 54 needed.
    fitColumns(ODCMLEITEMLIST, std::min(headings_.first()->width() / 24.0, room / 55));
    for (QLabel *heading : headings_) {
        QFont font = heading->font();
        // Stops at 6 points even when the text is still too wide. A font sized in pixels reports
        // -1 here and is left as it is.
        while (font.pointSizeF() > 6 &&
               QFontMetricsF(font).horizontalAdvance(heading->text()) > heading->width() - 2)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        heading->setFont(font);
    }
    for (QPushButton *button : findChildren<QPushButton *>())
        setWrappedCaption(button, button->text());
}

QString POS_FASTKEYS::MLEITEMLIST(const QString &value)
{
    // itemList_ keeps the text with its CR LF breaks and is what the register receives; the
    // control only gets a copy with plain line feeds. The last break is dropped from that copy so
    // that no empty line shows under the newest item.
    itemList_ = value;
    QString shown = value;
    shown.replace(kLineBreak, QStringLiteral("\n"));
    if (shown.endsWith(u'\n'))
        shown.chop(1);
    ODCMLEITEMLIST->setPlainText(shown);
    // Scrolls to the end so that the line just added is in view.
    ODCMLEITEMLIST->verticalScrollBar()->setValue(ODCMLEITEMLIST->verticalScrollBar()->maximum());
    return value;
}

void POS_FASTKEYS::CREATEKEYS()
{
    for (int j = 1; j <= kKeysPerPage; ++j) {
        QPushButton *button = key(j);
        // Rows count from 1 and KeyArray from 0: with NSTART 26, key 3 shows row 28, found at
        // index 27. A row beyond the array comes back empty instead of failing, and its button
        // then shows the row number.
        const int row = NSTART + j - 1;
        const QStringList keyRow = KeyArray.value(row - 1);
        if (isDefinedFastKey(keyRow, row)) {
            setWrappedCaption(button, keyRow.value(kKeyName));
            button->setEnabled(true);
            button->show();
        } else {
            setWrappedCaption(button, keyRow.value(kKeyNumber, QString::number(row)));
            button->setEnabled(false);
            button->setVisible(!HideUndefinedFastKeys);
        }
    }
}

// Caption, LineQtyText and NQTY describe one quantity and have to change together; QTYKEY1 sets
// the same three.
void POS_FASTKEYS::quantityOne()
{
    setWrappedCaption(OCCQTYKEY1, QStringLiteral("QTY 1"));
    LineQtyText = QStringLiteral("1.00");
    NQTY = 1;
}

void POS_FASTKEYS::showTopPage()
{
    LCATPAGE = false;
    NSTART = 1;
    CREATEKEYS();
}

void POS_FASTKEYS::poleDisplay(const QString &text)
{
    // The register's customer display; an owner without one shows nothing.
    if (QWidget *owner = parentWidget();
        owner && owner->metaObject()->indexOfMethod("POLEDISPLAY(QString)") >= 0)
        QMetaObject::invokeMethod(owner, "POLEDISPLAY", Qt::DirectConnection, Q_ARG(QString, text));
}

void POS_FASTKEYS::USERPRESSED(int row)
{
    // The array may be empty or short after a failed load, and at() below needs a valid index.
    if (row < 1 || row > KeyArray.size() || row > kFastKeyCount)
        return;
    const QStringList keyRow = KeyArray.at(row - 1);
    // The category switch counts on the top page only, so category pages do not nest. Row 2 opens
    // rows 51 to 75, since 2 * 25 + 1 = 51. The quantity is not reset here, so one entered before
    // the category key still applies to the item chosen behind it.
    if (!LCATPAGE && fastKeySwitchOn(keyRow.value(kKeyCategory))) {
        NSTART = row * kKeysPerPage + 1;
        CREATEKEYS();
        LCATPAGE = true;
        return;
    }

    double price = fastKeyPrice(keyRow);
    if (fastKeyAsksPrice(keyRow)) {
        // Starting from "0" means that a pad closed without changing PadText reads as no price.
        // The pad has no owner window, so this window's controls are disabled around the call.
        PadText = QStringLiteral("0");
        BUTTONSOFF();
        controls::openWindow(
            QStringLiteral("NUMPAD"), nullptr,
            controls::NumPadArgs{QStringLiteral("POS_FASTKEYS:USERPRESSED"), QString()});
        BUTTONSON();
        // The text test also refuses entries such as "0.005", which are above zero as numbers but
        // show no cents.
        if (NUMERIC(PadText) <= 0 || PadText.startsWith(QLatin1String("0.00"))) {
            MSG_STOP(QStringLiteral("NO PRICE HAS BEEN ENTERED SO THE ITEM WILL BE SKIPPED.") +
                         QStringLiteral("\r\r") + QStringLiteral("PRESS ENTER TO CONTINUE"),
                     QStringLiteral("NO PRICE SUPPLIED"));
            // EXITBUTTON only goes back to the top page here; without the check it would accept
            // and close the window when the key was on the top page.
            if (LCATPAGE)
                EXITBUTTON();
            return;
        }
        price = NUMERIC(PadText);
    }
    price = ROUND(price, 2);
    // The sign is set before the fit test and the line are made, because a minus takes a column in
    // the total. Two credits at 1.50 give a price of -1.50 and a total of -3.00.
    const bool credit = fastKeySwitchOn(keyRow.value(kKeyCredit));
    if (credit)
        price = -price;
    // A line whose numbers would not show whole in the sale's columns would
    // reach the sale as a wrong amount: it is refused.
    if (!fastKeyAmountsFit(NQTY, price)) {
        MSG_STOP(QStringLiteral("The price or the total of this item is too large for a FastKey "
                                "line, so the item will be skipped."),
                 QStringLiteral("AMOUNT TOO LARGE"));
        return;
    }
    const QString name = keyRow.value(kKeyName);
    poleDisplay(fastKeyPoleText(name, NQTY, price));
    // The code is cut to 16 characters, inside the 17 columns the sale row has for it.
    MLEITEMLIST(
        itemList_ +
        FASTKEYLINE(name, NQTY, price, fastKeyTaxCode(keyRow), keyRow.value(kKeyCode).left(16)) +
        kLineBreak);
    if (LCATPAGE)
        showTopPage();
    // A quantity counts for one line only; the next key starts from one again.
    quantityOne();
}

void POS_FASTKEYS::QTYKEY1()
{
    PadText = QStringLiteral("0");
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("NUMPAD"), nullptr,
                         controls::NumPadArgs{QStringLiteral("POS_FASTKEYS:QTYKEY1"),
                                              QStringLiteral("ENTER THE QUANTITY SOLD...")});
    BUTTONSON();
    CREATEKEYS();
    // Anything up to 0.009 counts as no entry and gives one, so 0.01 is the smallest two-decimal
    // quantity accepted.
    const double quantity = VAL(NUMSTRING(PadText));
    // A quantity wider than the sale's quantity column would be read back as
    // another number: it is refused, and the key's quantity goes back to one.
    if (quantity > 0.009 && !fastKeyQuantityFits(quantity)) {
        MSG_STOP(QStringLiteral("The quantity is too large for a FastKey line."),
                 QStringLiteral("QUANTITY TOO LARGE"));
        quantityOne();
    } else if (quantity > 0.009) {
        setWrappedCaption(OCCQTYKEY1, QStringLiteral("QTY ") + PadText);
        LineQtyText = PadText;
        NQTY = quantity;
    } else {
        quantityOne();
    }
}

void POS_FASTKEYS::DELETEBUTTON()
{
    if (trimBlanks(itemList_).trimmed().isEmpty())
        return;
    poleDisplay(QString(QChar(31)) + QChar(20));
    // Takes off the final break first, so that the search finds the one before the last line. "A",
    // CR LF, "B", CR LF becomes "A", CR LF; with a single line nothing is found and the list is
    // emptied.
    QString text = itemList_;
    if (text.endsWith(kLineBreak))
        text.chop(kLineBreak.size());
    const qsizetype lastBreak = text.lastIndexOf(kLineBreak);
    MLEITEMLIST(lastBreak < 0 ? QString() : text.left(lastBreak + kLineBreak.size()));
}

void POS_FASTKEYS::EXITBUTTON()
{
    // On a category page BACK only returns to the top page and drops an entered quantity. The
    // window closes only from the top page.
    if (LCATPAGE) {
        LCATPAGE = false;
        NSTART = 1;
        quantityOne();
        CREATEKEYS();
        return;
    }
    DialogText = itemList_;
    DialogNumber = 0;
    accept();
}

void POS_FASTKEYS::TOTALBUTTON()
{
    // Unlike BACK, PAY closes the window from a category page too.
    DialogText = itemList_;
    DialogNumber = 1;
    accept();
}

void POS_FASTKEYS::CANCELBUTTON()
{
    if (LCATPAGE) {
        EXITBUTTON();
        return;
    }
    reject();
}

void POS_FASTKEYS::SETUPBUTTON()
{
    if (controls::windowAvailable(QStringLiteral("SETUPFASTKEY"),
                                  QStringLiteral("FastKey programming")))
        controls::openWindow(QStringLiteral("SETUPFASTKEY"), this);
    // Draws the page again from KeyArray, so that changed keys show their present captions and
    // state.
    CREATEKEYS();
}

void POS_FASTKEYS::HB_FASTKEYS()
{
    TVHELP(this, QStringLiteral("POS FastKeys"));
}

void POS_FASTKEYS::BUTTONSOFF()
{
    for (QPushButton *button : keys_)
        button->setEnabled(false);
    for (QWidget *control : std::initializer_list<QWidget *>{
             OCCHB_FASTKEYS, OCCEXITBUTTON, OCCTOTALBUTTON, OCCSETUPBUTTON, ODCMLEITEMLIST,
             OCCQTYKEY1, OCCDELETEBUTTON, OCCCANCELBUTTON})
        control->setEnabled(false);
}

void POS_FASTKEYS::BUTTONSON()
{
    for (QWidget *control : std::initializer_list<QWidget *>{
             OCCHB_FASTKEYS, OCCEXITBUTTON, OCCTOTALBUTTON, ODCMLEITEMLIST, OCCQTYKEY1,
             OCCDELETEBUTTON, OCCCANCELBUTTON})
        control->setEnabled(true);
    // The setup key is left out of the list above because it depends on the access level. The page
    // keys come back through CREATEKEYS, which leaves undefined ones disabled.
    OCCSETUPBUTTON->setEnabled(AccessLevel == 4);
    CREATEKEYS();
}

void registerFastKeyWindows()
{
    // Windows are opened by these names, so each must match the text passed to openWindow, as
    // "SETUPFASTKEY" does in SETUPBUTTON.
    controls::registerWindow(QStringLiteral("POS_FASTKEYS"), [](QWidget *owner) -> QWidget * {
        auto *window = new POS_FASTKEYS(owner);
        WINCENTER(window);
        return window;
    });
    controls::registerWindow(QStringLiteral("SETUPFASTKEY"), [](QWidget *owner) -> QWidget * {
        auto *window = new SETUPFASTKEY(owner);
        WINCENTER(window);
        return window;
    });
    controls::registerWindow(QStringLiteral("CATKEYWIN"), [](QWidget *owner) -> QWidget * {
        auto *window = new CATKEYWIN(owner);
        WINCENTER(window);
        return window;
    });
}
