// The register window itself: its controls from the dialog resource "POS",
// their looks, the control values, the whole-line selection in the line
// list, and the buttons that are switched off around a dialog.
#include "register/sale/pos.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

#include "common/globals.h"
#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "controls/fixedfont.h"
#include "controls/typingrules.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/saleseam.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"

namespace
{

// The captions and sample texts must show whole: a control's font is made
// smaller, half a point at a time, until its text fits the room the control
// leaves for it (never below 6 points).
void fitFont(QWidget *widget, const QString &sample, const QSizeF &room)
{
    if (sample.isEmpty())
        return;
    QFont font = widget->font();
    while (font.pointSizeF() > 6) {
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(sample) <= room.width() && metrics.height() <= room.height())
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    widget->setFont(font);
}

// Room for the text inside a control of the given kind.
QSizeF textRoom(const QWidget *widget)
{
    const QSizeF size = widget->size();
    if (qobject_cast<const QPushButton *>(widget))
        return {size.width() - 10, size.height() - 4};
    if (qobject_cast<const QLineEdit *>(widget))
        return {size.width() - 10, size.height() - 2};
    return {size.width() - 2, size.height()};
}

// The register's frame: a caption and a system menu, its close box greyed
// (the register is closed through its own Exit command).
constexpr Qt::WindowFlags RegisterFrameHints =
    Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint;

// The client area of the main window that owns the register, if it has one.
QMdiArea *clientAreaOf(QWidget *owner)
{
    auto *main = qobject_cast<QMainWindow *>(owner);
    return main ? qobject_cast<QMdiArea *>(main->centralWidget()) : nullptr;
}

} // namespace

POS::POS(QWidget *owner) : QWidget(owner, Qt::Dialog | RegisterFrameHints)
{
    setObjectName(QStringLiteral("POS"));
    buildControls();
    refuseBarsInClientBoxes();
    setWindowTitle(QStringLiteral("POINT OF SALE"));
    // The window's help text until start-up names the store in it.
    setWhatsThis(QStringLiteral("POINT OF SALE"));
    POSTINIT();
}

POS::~POS()
{
    emit registerClosing();
    closeTables();
}

template <class T> T *POS::control(const char *name)
{
    return controls::namedControl<T>(this, name);
}

void POS::buildControls()
{
    QString error;
    controls::DialogResource resource;
    if (controls::loadDialogResource(QStringLiteral("POS"), resource, &error))
        controls::buildDialog(resource, this, this);
    else
        MSG(error, QStringLiteral("DIALOG RESOURCE"));

    ODCTHEFIXEDTEXT9 = control<QLabel>("THEFIXEDTEXT9");
    ODCSLESUBTOTAL = control<QLineEdit>("SLESUBTOTAL");
    OCCCREDITMENU = control<QPushButton>("CREDITMENU");
    OCCPOSSALETOTAL = control<QPushButton>("POSSALETOTAL");
    OCCFASTKEYBUTTON = control<QPushButton>("FASTKEYBUTTON");
    OCCPOPMENU = control<QPushButton>("POPMENU");
    ODCMLESHIPTO = control<QPlainTextEdit>("MLESHIPTO");
    ODCLINEITEMS = control<QPlainTextEdit>("LINEITEMS");
    ODCSLETAXES = control<QLineEdit>("SLETAXES");
    ODCSLEAMTDUE = control<QLineEdit>("SLEAMTDUE");
    ODCTHEFIXEDTEXT10 = control<QLabel>("THEFIXEDTEXT10");
    ODCTHEFIXEDTEXT12 = control<QLabel>("THEFIXEDTEXT12");
    ODCTHEFIXEDTEXT13 = control<QLabel>("THEFIXEDTEXT13");
    ODCTHEFIXEDTEXT15 = control<QLabel>("THEFIXEDTEXT15");
    OCCSTAFFBUTTON = control<QPushButton>("STAFFBUTTON");
    OCCCLIENTBUTTON = control<QPushButton>("CLIENTBUTTON");
    ODCMLECLIENT = control<QPlainTextEdit>("MLECLIENT");
    ODCFIXEDTEXT8 = control<QLabel>("FIXEDTEXT8");
    ODCFIXEDTEXT9 = control<QLabel>("FIXEDTEXT9");
    OCCHB_POS = control<QPushButton>("HB_POS");
    ODCFIXEDTEXT10 = control<QLabel>("FIXEDTEXT10");
    ODCSLECHANGE = control<QLineEdit>("SLECHANGE");
    ODCFIXEDTEXT11 = control<QLabel>("FIXEDTEXT11");
    ODCPLUNUM = control<QLineEdit>("PLUNUM");
    OCCPOSGETPLUOKBUTTON = control<QPushButton>("POSGETPLUOKBUTTON");
    OCCPOSADD = control<QPushButton>("POSADD");
    OCCPOSGETPLUDETAILBUTTON = control<QPushButton>("POSGETPLUDETAILBUTTON");
    OCCPOSDELETEITEM = control<QPushButton>("POSDELETEITEM");
    ODCFIXEDTEXT7 = control<QLabel>("FIXEDTEXT7");
    OCCDISCOUNTBUTTON = control<QPushButton>("DISCOUNTBUTTON");
    // The caption takes the discount given ("Discount 10%"), whole; the
    // staff button's the signed-in staff name, whole too.
    for (QPushButton *button : {OCCDISCOUNTBUTTON, OCCSTAFFBUTTON})
        if (button)
            keepCaptionFitted(button);
    OCCQTYBUTTON1 = control<QPushButton>("QTYBUTTON1");
    OCCINVNOBUTTON = control<QPushButton>("INVNOBUTTON");
    OCCCASHSALE = control<QPushButton>("CASHSALE");

    // Column headings are centred; the small labels keep to the left.
    for (QLabel *heading : {ODCTHEFIXEDTEXT9, ODCTHEFIXEDTEXT10, ODCTHEFIXEDTEXT12,
                            ODCTHEFIXEDTEXT13, ODCTHEFIXEDTEXT15})
        heading->setAlignment(Qt::AlignCenter);
    for (QLabel *label :
         {ODCFIXEDTEXT8, ODCFIXEDTEXT9, ODCFIXEDTEXT10, ODCFIXEDTEXT11, ODCFIXEDTEXT7})
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The total fields show what the sale engine puts there; nobody types
    // into them or reaches them.
    for (QLineEdit *field : {ODCSLESUBTOTAL, ODCSLETAXES, ODCSLEAMTDUE, ODCSLECHANGE}) {
        field->setAlignment(Qt::AlignCenter);
        field->setFocusPolicy(Qt::NoFocus);
    }
    connect(ODCPLUNUM, &QLineEdit::returnPressed, this, &POS::POSGETPLUOKBUTTON);

    ODCMLESHIPTO->hide();
    ODCMLECLIENT->hide();
    OCCINVNOBUTTON->hide();
    OCCINVNOBUTTON->setFlat(true);

    ODCLINEITEMS->setLineWrapMode(QPlainTextEdit::NoWrap);
    ODCLINEITEMS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ODCLINEITEMS->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ODCLINEITEMS->installEventFilter(this);
    ODCLINEITEMS->viewport()->installEventFilter(this);
    ODCLINEITEMS->setFont(controls::fixedPitchFont(ODCLINEITEMS->font()));

    // The window fits a 1024 x 768 screen, and a smaller one when it is
    // smaller: where the dialog font of this system makes it larger, the
    // whole window is scaled down.
    buildBars();
    scaleWindowToFit(this, sizeLimit());
    placeBars();
    // One column of the line list takes the width the column headings
    // allow it: 20/3 dialog units, as the headings stand over the columns.
    if (!resource.size.isEmpty())
        fitColumns(ODCLINEITEMS, 20.0 / 3 * width() / resource.size.width());

    // Everything shows whole: captions fit their controls, the total fields
    // a ten-character amount and the stock-code field a thirteen-digit
    // barcode.
    for (QLabel *label : findChildren<QLabel *>())
        fitFont(label, label->text(), textRoom(label));
    for (QPushButton *button : findChildren<QPushButton *>())
        fitFont(button, button->text(), textRoom(button));
    for (QLineEdit *field : {ODCSLESUBTOTAL, ODCSLETAXES, ODCSLEAMTDUE, ODCSLECHANGE})
        fitFont(field, QStringLiteral("-000000.00"), textRoom(field));
    fitFont(ODCPLUNUM, QStringLiteral("0000000000000"), textRoom(ODCPLUNUM));

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || (now != this && !isAncestorOf(now)))
            return;
        // A click that brings the focus into the list places its caret only
        // after the focus has come, and a press on a selected line would be
        // taken for the start of a drag and unselect it on the release: the
        // list's selection goes now, and the line is selected once the button
        // is released.
        selectAfterClick_ = now == ODCLINEITEMS && QApplication::mouseButtons() != Qt::NoButton;
        if (!selectAfterClick_) {
            EDITFOCUSCHANGE();
            return;
        }
        QTextCursor cursor = ODCLINEITEMS->textCursor();
        cursor.clearSelection();
        ODCLINEITEMS->setTextCursor(cursor);
        LDELETELINES = false;
    });
}

QWidget *POS::frame()
{
    if (QMdiSubWindow *child = childFrameOf(this))
        return child;
    return this;
}

void POS::becomeChildWindow()
{
    // A child window of the main window's client area, as the business
    // windows are: it stays inside the main window, takes its place among
    // the other child windows and minimises alone. An owner without a client
    // area keeps the window of its own. The frame takes the size the
    // controls gave the window.
    QMdiArea *area = clientAreaOf(parentWidget());
    if (!area || childFrameOf(this))
        return;
    QMdiSubWindow *child = area->addSubWindow(this, RegisterFrameHints);
    child->setObjectName(QStringLiteral("POSFRAME"));
    child->setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QObject::destroyed, child, &QWidget::close, Qt::QueuedConnection);
    child->resize(child->sizeHint());
    // The Close item of its system menu is greyed, and the menu's keys are
    // the register's own.
    if (QMenu *system = child->systemMenu())
        for (QAction *action : system->actions()) {
            if (action->shortcut() == QKeySequence(QKeySequence::Close))
                action->setEnabled(false);
            action->setShortcut(QKeySequence());
        }
    // The frame's close box and a double click on its system menu close
    // nothing either (closeEvent).
    child->installEventFilter(this);
    // Its keys answer while the focus is in it, and only then: the main
    // window's other child windows have keys of their own.
    for (QAction *action : findChildren<QAction *>())
        if (!action->shortcut().isEmpty()) {
            addAction(action);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
}

QSize POS::sizeHint() const
{
    // The controls stand where the resource puts them: the window is as
    // large as they make it, and its child-window frame takes that size.
    return size();
}

QSize POS::sizeLimit() const
{
    QSize limit = windowRoom(this, QSize(990, 700));
    // The register becomes a child window of its owner's client area.
    if (QMdiArea *area = clientAreaOf(parentWidget()))
        limit = limit.boundedTo(childWindowRoom(area));
    // The menu bar and toolbar stand above the dialog's controls.
    limit.setHeight(limit.height() - barsHeight_);
    return limit;
}

void POS::fitColumns(QPlainTextEdit *list, double columnWidth)
{
    QFont font = list->font();
    for (int pixels = 40; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) <= columnWidth)
            break;
    }
    list->setFont(font);
}

QList<QPushButton *> POS::pushButtons() const
{
    return {OCCHB_POS,
            OCCINVNOBUTTON,
            OCCPOSSALETOTAL,
            OCCSTAFFBUTTON,
            OCCDISCOUNTBUTTON,
            OCCCLIENTBUTTON,
            OCCFASTKEYBUTTON,
            OCCCREDITMENU,
            OCCPOSDELETEITEM,
            OCCPOPMENU,
            OCCPOSADD,
            OCCQTYBUTTON1,
            OCCPOSGETPLUDETAILBUTTON,
            OCCPOSGETPLUOKBUTTON,
            OCCCASHSALE};
}

void POS::BUTTONSOFF()
{
    for (QPushButton *button : pushButtons())
        button->setEnabled(false);
}

void POS::BUTTONSON()
{
    for (QPushButton *button : pushButtons())
        button->setEnabled(true);
}

void POS::askNumberPad(const QString &creator, const QString &prompt)
{
    PadText = QStringLiteral("0");
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("NUMPAD"), nullptr, controls::NumPadArgs{creator, prompt});
    BUTTONSON();
}

QString POS::SLESUBTOTAL() const
{
    return ODCSLESUBTOTAL->text();
}
QString POS::SLESUBTOTAL(const QString &value)
{
    ODCSLESUBTOTAL->setText(value);
    return value;
}
QString POS::SLETAXES() const
{
    return ODCSLETAXES->text();
}
QString POS::SLETAXES(const QString &value)
{
    ODCSLETAXES->setText(value);
    return value;
}
QString POS::SLEAMTDUE() const
{
    return ODCSLEAMTDUE->text();
}
QString POS::SLEAMTDUE(const QString &value)
{
    ODCSLEAMTDUE->setText(value);
    return value;
}
QString POS::SLECHANGE() const
{
    return ODCSLECHANGE->text();
}
QString POS::SLECHANGE(const QString &value)
{
    ODCSLECHANGE->setText(value);
    return value;
}
QString POS::PLUNUM() const
{
    return ODCPLUNUM->text();
}
QString POS::PLUNUM(const QString &value)
{
    ODCPLUNUM->setText(value);
    return value;
}
QString POS::LINEITEMS() const
{
    return controls::toFileLineEnds(ODCLINEITEMS->toPlainText());
}
QString POS::LINEITEMS(const QString &value)
{
    ODCLINEITEMS->setPlainText(controls::fromFileLineEnds(value));
    return value;
}
QString POS::MLECLIENT() const
{
    return controls::toFileLineEnds(ODCMLECLIENT->toPlainText());
}
QString POS::MLECLIENT(const QString &value)
{
    ODCMLECLIENT->setPlainText(controls::fromFileLineEnds(value));
    return value;
}
QString POS::MLESHIPTO() const
{
    return controls::toFileLineEnds(ODCMLESHIPTO->toPlainText());
}
QString POS::MLESHIPTO(const QString &value)
{
    ODCMLESHIPTO->setPlainText(controls::fromFileLineEnds(value));
    return value;
}

int POS::CURRENTLINENUMBER() const
{
    QTextCursor cursor = ODCLINEITEMS->textCursor();
    cursor.setPosition(cursor.selectionStart());
    return cursor.blockNumber() + 1;
}

void POS::EDITFOCUSCHANGE()
{
    // Moving to a push button (Delete among them) keeps the selection.
    auto *edit = qobject_cast<QPlainTextEdit *>(focusWidget());
    if (!edit)
        return;
    // The selection goes where the caret stands: moved to the start first,
    // the line selected below would be the first whatever line was clicked.
    QTextCursor cursor = ODCLINEITEMS->textCursor();
    cursor.clearSelection();
    ODCLINEITEMS->setTextCursor(cursor);
    LDELETELINES = false;
    if (edit != ODCLINEITEMS)
        return;
    // The whole line under the caret, from its first character to its line
    // break (or the end of the text on the last line).
    cursor.setPosition(cursor.block().position());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    ODCLINEITEMS->setTextCursor(cursor);
    LDELETELINES = true;
}

bool POS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == childFrameOf(this) && (event->type() == QEvent::MouseButtonRelease ||
                                          event->type() == QEvent::MouseButtonDblClick)) {
        // A click of the frame's title bar is handled here, so that a close
        // it asks for is known to come from the frame.
        frameClick_ = true;
        watched->event(event);
        frameClick_ = false;
        return true;
    }
    if (watched == ODCLINEITEMS->viewport() && event->type() == QEvent::MouseButtonRelease &&
        selectAfterClick_) {
        // The click that brought the focus into the list has placed the caret:
        // its line is selected before the release reaches the list.
        selectAfterClick_ = false;
        const bool handled = QWidget::eventFilter(watched, event);
        EDITFOCUSCHANGE();
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}

void POS::scrollToLastRows()
{
    QScrollBar *bar = ODCLINEITEMS->verticalScrollBar();
    const int rows = ODCLINEITEMS->document()->blockCount();
    if (rows > 8)
        bar->setValue(rows - 8);
    else
        bar->setValue(0);
}
