#include "controls/dialogbuilder.h"

#include "controls/bitmapbuttons.h"
#include "controls/contextmenus.h"
#include "controls/datesle.h"
#include "controls/focusselect.h"
#include "controls/pathfields.h"
#include "controls/pendingedit.h"
#include "controls/pictureedit.h"
#include "controls/rightsle.h"
#include "controls/typingrules.h"
#include "controls/windowhelpers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>

namespace controls
{

namespace
{

// Rounds value * numerator / denominator to the nearest whole number, halves
// away from zero, as dialog-unit conversion does.
int scaled(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

// A frame around controls whose caption stands on the frame's top line,
// interrupting it, as the dialog's own group boxes show it: the caption is
// drawn as the resource gives it, its leading and trailing blanks the gap
// either side of the words.
class FrameGroupBox : public QGroupBox
{
  public:
    FrameGroupBox(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {}

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int line = metrics.height() / 2;
        // An etched line: a shadow line with a light one beside it.
        qDrawShadeRect(&painter, rect().adjusted(0, line, 0, 0), palette(), true, 1, 0);
        const QString caption = title();
        if (caption.isEmpty())
            return;
        const int indent = metrics.averageCharWidth();
        const QRect captionRect(
            indent, 0,
            std::min(metrics.horizontalAdvance(caption) + 1, std::max(0, width() - 2 * indent)),
            metrics.height());
        painter.fillRect(captionRect, palette().brush(backgroundRole()));
        style()->drawItemText(&painter, captionRect,
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), caption, foregroundRole());
    }
};

// A dialog window built from a resource has the fixed frame of a dialog: it
// keeps the size it is shown at, so the window manager offers it neither a
// resize border nor a maximise box. A dialog too narrow for its title in the
// caption bar is widened to it first, so the title is never cut short.
class FixedDialogFrame : public QObject
{
  public:
    explicit FixedDialogFrame(QWidget *dialog) : QObject(dialog)
    {
        setObjectName(QString::fromLatin1(Name));
    }
    // Found by this name: the class has no meta-object of its own to be
    // told apart by.
    static constexpr char Name[] = "tolvane_fixedDialogFrame";

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto *dialog = static_cast<QWidget *>(watched);
            if (!dialog->layout())
                dialog->setFixedSize(dialog->size().expandedTo(QSize(titleBarWidth(dialog), 0)));
        }
        return QObject::eventFilter(watched, event);
    }
};

// The edit fields built on RIGHTSLE are made in their place, so that a
// push button at their right end finds the field's full width.
QWidget *createWidget(const ControlResource &control, QWidget *host, const QRect &rect)
{
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultButton: {
        auto *button = new QPushButton(control.caption, host);
        button->setDefault(control.kind == ControlKind::DefaultButton);
        button->setFlat(control.flat);
        return button;
    }
    case ControlKind::Edit:
        return new QLineEdit(control.caption, host);
    case ControlKind::MySle: {
        auto *edit = new MYSLE(host);
        edit->setText(control.caption);
        return edit;
    }
    case ControlKind::MultiLineEdit: {
        // Tab leaves a multi-line edit for the next control, as it leaves
        // every other control of a dialog.
        auto *edit = new QPlainTextEdit(host);
        edit->setPlainText(control.caption);
        edit->setTabChangesFocus(true);
        return edit;
    }
    case ControlKind::FixedText:
    case ControlKind::Picture: {
        auto *label = new QLabel(host);
        // Captions are shown as they are, never interpreted as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(control.caption);
        return label;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(control.caption, host);
    case ControlKind::RadioButton:
        return new QRadioButton(control.caption, host);
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup:
        return new FrameGroupBox(control.caption, host);
    case ControlKind::ComboBox:
        return new QComboBox(host);
    case ControlKind::ListBox:
        return new QListWidget(host);
    case ControlKind::DateEdit:
        return new DATESLE(host, control.id, rect.topLeft(), rect.size());
    case ControlKind::DateEditNoButton:
        return new DATESLENOPB(host, control.id, rect.topLeft(), rect.size());
    case ControlKind::NumberEdit:
        return new RIGHTSLE(host, control.id, rect.topLeft(), rect.size());
    case ControlKind::FileEdit:
        return new PBFILESLE(host, control.id, rect.topLeft(), rect.size());
    case ControlKind::ListView: {
        auto *list = new QTreeWidget(host);
        list->setRootIsDecorated(false);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setAllColumnsShowFocus(true);
        return list;
    }
    case ControlKind::ProgressBar: {
        auto *bar = new QProgressBar(host);
        bar->setTextVisible(false);
        return bar;
    }
    }
    return new QWidget(host);
}

bool isRightBased(ControlKind kind)
{
    return kind == ControlKind::DateEdit || kind == ControlKind::DateEditNoButton ||
           kind == ControlKind::NumberEdit || kind == ControlKind::FileEdit;
}

// What the resource says the control takes: its picture, limit and
// capitals, read-only state, tab stop and focus selection, its image and
// context menu.
void applyInputRules(QWidget *widget, const ControlResource &control, QObject *window)
{
    if (auto *own = qobject_cast<RIGHTSLE *>(widget)) {
        if (!control.picture.isEmpty())
            own->PICTURE(control.picture);
        // A character template ("!!!!") works on what is typed as on any
        // edit; a number picture is the field's own number entry.
        if (!own->isNumberField() && !own->isDateField() &&
            (!control.picture.isEmpty() || control.capitals))
            setTypingRules(own, {control.picture, control.capitals, control.limit});
        if (control.limit > 0)
            own->setMaxLength(control.limit);
        if (control.focusSelect >= 0)
            own->FOCUSSELECT = control.focusSelect;
        own->OBEYFOCUS(control.obeyFocus);
        if (control.readOnly)
            own->READONLY(true);
    } else {
        if (auto *combo = qobject_cast<QComboBox *>(widget); combo && control.editable) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        setTypingRules(widget, {control.picture, control.capitals, control.limit});
        if (auto *line = qobject_cast<QLineEdit *>(widget)) {
            line->setReadOnly(control.readOnly);
            if (control.focusSelect >= 0)
                setFocusSelection(line, control.focusSelect);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
            memo->setReadOnly(control.readOnly);
        }
    }
    if (control.tabStop == 0) {
        // Without a tab stop the control is still reached by a click and by
        // the program's own focus moves.
        const Qt::FocusPolicy policy = widget->focusPolicy();
        widget->setFocusPolicy(policy & Qt::ClickFocus ? Qt::ClickFocus : Qt::NoFocus);
    } else if (control.tabStop == 1 && !(widget->focusPolicy() & Qt::TabFocus)) {
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    if (!control.image.isEmpty()) {
        const QPixmap image = loadImageResource(control.image);
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            // The image fills the button at most, keeping its proportions.
            button->setText(QString());
            button->setIcon(QIcon(image));
            const QSize room = (button->size() - QSize(6, 6)).expandedTo(QSize(8, 8));
            QSize size = image.size();
            if (size.width() > room.width() || size.height() > room.height())
                size.scale(room, Qt::KeepAspectRatio);
            button->setIconSize(size);
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            label->setPixmap(image);
        }
        widget->setProperty("imageName", control.image);
    }
    if (!control.menu.isEmpty())
        setContextMenu(widget, control.menu, window);
}

void applyColours(QWidget *widget, const ControlResource &control)
{
    if (!control.foreground.isValid() && !control.background.isValid())
        return;
    QPalette palette = widget->palette();
    if (control.foreground.isValid()) {
        palette.setColor(QPalette::WindowText, control.foreground);
        palette.setColor(QPalette::Text, control.foreground);
        palette.setColor(QPalette::ButtonText, control.foreground);
    }
    if (control.background.isValid()) {
        palette.setColor(QPalette::Window, control.background);
        palette.setColor(QPalette::Base, control.background);
        palette.setColor(QPalette::Button, control.background);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

// Static texts and single-line edits take the resource's horizontal
// alignment and keep their own vertical one.
void applyAlignment(QWidget *widget, const ControlResource &control)
{
    if (!control.alignment)
        return;
    const auto aligned = [&](Qt::Alignment own) {
        return (own & ~Qt::AlignHorizontal_Mask) | control.alignment;
    };
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setAlignment(aligned(label->alignment()));
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setAlignment(aligned(edit->alignment()));
}

void connectButton(QPushButton *button, const QString &name, QWidget *host, QObject *window)
{
    const bool help = name.startsWith(QLatin1String("HB_"));
    // A Cancel button gives up what is being typed: it takes nothing.
    const bool cancels =
        name.endsWith(QLatin1String("CANCELBUTTON")) || name.endsWith(QLatin1String("CANCEL"));
    const QString topic = name.mid(3);
    const QByteArray method = name.toLatin1();
    const QByteArray signature = QMetaObject::normalizedSignature(method + "()");
    QPointer<QObject> target(window);
    QObject::connect(
        button, &QAbstractButton::clicked, host,
        [target, method, signature, help, cancels, host, topic] {
            // Looked up at click time: the window may be a
            // subclass built later. A help button whose window
            // has no routine of its name opens its name's topic.
            if (target && target->metaObject()->indexOfMethod(signature.constData()) >= 0) {
                // A button that takes no focus leaves the field being typed
                // into; its value is taken first, as for a menu command.
                auto *window = qobject_cast<QWidget *>(target.data());
                if (!cancels && !takePendingEdit(window ? window : host))
                    return;
                QMetaObject::invokeMethod(target, method.constData(), Qt::DirectConnection);
            } else if (help)
                TVHELP(host->window(), topic);
        });
}

} // namespace

DialogUnits DialogUnits::of(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnits::toPixels(const QRect &units) const
{
    return QRect(scaled(units.x(), baseX, 4), scaled(units.y(), baseY, 8),
                 scaled(units.width(), baseX, 4), scaled(units.height(), baseY, 8));
}

QSize DialogUnits::toPixels(const QSize &units) const
{
    return QSize(scaled(units.width(), baseX, 4), scaled(units.height(), baseY, 8));
}

QFont resourceFont(const FontSpec &spec, const QFont &base)
{
    if (!spec.isSet())
        return base;
    QFont font(base);
    font.setFamilies({spec.family});
    font.setPointSize(spec.pointSize);
    font.setBold(spec.bold);
    return font;
}

void buildDialog(const DialogResource &resource, QWidget *host, QObject *window)
{
    if (!host)
        return;
    if (!window)
        window = host;
    const QFont dialogFont = resourceFont(resource.font, host->font());
    host->setFont(dialogFont);
    const DialogUnits units = DialogUnits::of(dialogFont);
    if (!resource.size.isEmpty())
        host->resize(units.toPixels(resource.size));
    if (!resource.caption.isEmpty())
        host->setWindowTitle(resource.caption);
    if (qobject_cast<QDialog *>(host) && host->isWindow() &&
        !host->findChild<QObject *>(QString::fromLatin1(FixedDialogFrame::Name),
                                    Qt::FindDirectChildrenOnly))
        host->installEventFilter(new FixedDialogFrame(host));

    QHash<QString, QButtonGroup *> radioGroups;
    for (const ControlResource &control : resource.controls) {
        QRect rect = units.toPixels(control.rect);
        QWidget *widget = createWidget(control, host, rect);
        widget->setObjectName(control.name);
        // Every control gets its font, the dialog's unless it names its own,
        // as a dialog gives each of its controls: a font only inherited from
        // the window is lost where a style sheet of an owner window applies.
        widget->setFont(control.font.isSet() ? resourceFont(control.font, dialogFont) : dialogFont);
        // A combo box's resource height is the height of its open drop-down
        // list; the box itself is one line high.
        if (control.kind == ControlKind::ComboBox)
            rect.setHeight(std::min(rect.height(), widget->sizeHint().height()));
        if (!isRightBased(control.kind))
            widget->setGeometry(rect);
        // A text whose box holds more than one line breaks its words at the
        // box's edge, as a dialog's static text does.
        if (auto *label = qobject_cast<QLabel *>(widget);
            label && control.kind == ControlKind::FixedText &&
            rect.height() >= 2 * label->fontMetrics().height())
            label->setWordWrap(true);
        // A frame lies beneath the controls it frames, whatever its place in
        // the resource, so the clicks meant for them reach them.
        if (control.kind == ControlKind::GroupBox || control.kind == ControlKind::RadioGroup)
            widget->lower();
        if (!control.toolTip.isEmpty())
            widget->setToolTip(control.toolTip);
        if (!control.statusText.isEmpty())
            widget->setStatusTip(control.statusText);
        applyColours(widget, control);
        applyAlignment(widget, control);
        applyInputRules(widget, control, window);

        if (control.kind == ControlKind::RadioGroup) {
            radioGroups.insert(control.name, new QButtonGroup(widget));
        } else if (control.kind == ControlKind::RadioButton && !control.group.isEmpty()) {
            if (QButtonGroup *group = radioGroups.value(control.group))
                group->addButton(static_cast<QRadioButton *>(widget));
        } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
            connectButton(button, control.name, host, window);
        }
    }
}

void replaceControl(QWidget *placed, QWidget *made)
{
    if (!placed || !made)
        return;
    made->setObjectName(placed->objectName());
    made->setGeometry(placed->geometry());
    made->setFont(placed->font());
    made->setPalette(placed->palette());
    made->setAutoFillBackground(placed->autoFillBackground());
    made->setToolTip(placed->toolTip());
    made->setStatusTip(placed->statusTip());
    made->setFocusPolicy(placed->focusPolicy());
    auto *from = qobject_cast<QLineEdit *>(placed);
    auto *to = qobject_cast<QLineEdit *>(made);
    if (from && to) {
        to->setMaxLength(from->maxLength());
        to->setAlignment(from->alignment());
        to->setReadOnly(from->isReadOnly());
        setTypingRules(to, typingRulesOf(from));
        setFocusSelection(to, focusSelectionOf(from));
    }
    carryContextMenu(placed, made);
    // The made control takes the placed one's turn in the tab order.
    QWidget::setTabOrder(placed, made);
    delete placed;
}

bool buildDialog(const QString &resourceName, QWidget *host, QObject *window, QString *error)
{
    DialogResource resource;
    if (!loadDialogResource(resourceName, resource, error))
        return false;
    buildDialog(resource, host, window);
    return true;
}

} // namespace controls
