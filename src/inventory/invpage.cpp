// The item-page pattern: header, binding to the record server, stepping.
#include "inventory/invpage.h"

#include "common/dates.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>

namespace
{

// The page size of a page without a resource, and the header's places, in
// dialog units.
constexpr int PageWidth = 560;
constexpr int PageHeight = 261;
const QRect ProdRect(4, 4, 200, 12);
const QRect PluRect(208, 4, 116, 12);
const QRect FlagRect(400, 4, 56, 12);
const QRect UpRect(470, 1, 36, 18);
const QRect DownRect(512, 1, 36, 18);

QFont headerEditFont(const QFont &base)
{
    QFont font = base;
    font.setFamily(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setBold(true);
    return font;
}

QFont arrowFont(const QFont &base)
{
    QFont font = base;
    font.setFamily(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSize(16);
    font.setBold(true);
    return font;
}

bool isInput(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return !edit->isReadOnly();
    return qobject_cast<QCheckBox *>(w) || qobject_cast<QComboBox *>(w);
}

} // namespace

QString fieldText(const QVariant &value, char type, int decimals)
{
    switch (type) {
    case 'N':
    case 'F':
        return QString::number(value.toDouble(), 'f', decimals);
    case 'D':
        return dateToText(value.toDate());
    case 'L':
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default: {
        QString text = value.toString();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    }
    }
}

QVariant fieldValue(const QString &text, char type)
{
    switch (type) {
    case 'N':
    case 'F':
        return NUMERIC(text);
    case 'D': {
        const QDate date = textToDate(text);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case 'L':
        return text.trimmed().toUpper().startsWith(QLatin1Char('T'));
    default:
        return text;
    }
}

ITEMPAGE::ITEMPAGE(QWidget *owner, const QString &className, int controlId, DBSERVER *server)
    : QWidget(owner), className_(className), owner_(owner)
{
    setObjectName(className);
    setProperty("controlId", controlId);
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    if (QFile::exists(QStringLiteral(":/dialogs/%1.dlg").arg(className)))
        controls::buildDialog(className, this, this);
    else
        resize(controls::DialogUnits::of(font()).toPixels(QSize(PageWidth, PageHeight)));
    setWindowTitle(QString());
    buildHeader();
    // A "?" button runs the page's own operation of its name when the page
    // has one (its fixed topic), else the help at the name's topic.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        const QString name = button->objectName();
        if (!name.startsWith(QLatin1String("HB_")))
            continue;
        disconnect(button, &QPushButton::clicked, this, nullptr);
        connect(button, &QPushButton::clicked, this, [this, name] {
            const QByteArray method = name.toLatin1();
            if (metaObject()->indexOfMethod(method + "()") >= 0)
                QMetaObject::invokeMethod(this, method.constData(), Qt::DirectConnection);
            else
                TVHELP(this, name.mid(3));
        });
    }
    for (QWidget *child : findChildren<QWidget *>())
        if (isInput(child))
            child->installEventFilter(this);
    if (server)
        Use(server);
}

ITEMPAGE::~ITEMPAGE() = default;

void ITEMPAGE::buildHeader()
{
    const controls::DialogUnits units = controls::DialogUnits::of(font());
    auto edit = [&](const char *name, const QRect &rect, int limit, const QString &status) {
        auto *field = findChild<QLineEdit *>(QString::fromLatin1(name));
        if (!field) {
            field = new QLineEdit(this);
            field->setObjectName(QString::fromLatin1(name));
            field->setGeometry(units.toPixels(rect));
        }
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setMaxLength(limit);
        field->setFont(headerEditFont(font()));
        field->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: #ffff80; }"));
        if (!status.isEmpty())
            field->setStatusTip(status);
        return field;
    };
    prod_ = edit("PROD", ProdRect, 30,
                 className_ == QLatin1String("STOCKTAB") ? QString()
                                                         : QStringLiteral("Item Description"));
    plu_ = edit("PLU", PluRect, 16, QStringLiteral("Stock Code"));

    flag_ = findChild<QCheckBox *>(QStringLiteral("PRTFLAG"));
    if (!flag_) {
        flag_ = new QCheckBox(QStringLiteral("  FLAG"), this);
        flag_->setObjectName(QStringLiteral("PRTFLAG"));
        flag_->setGeometry(units.toPixels(FlagRect));
    }
    auto arrow = [&](const char *name, const QString &caption, const QRect &rect,
                     const QString &tip) {
        auto *button = findChild<QPushButton *>(QString::fromLatin1(name));
        if (!button) {
            button = new QPushButton(caption, this);
            button->setObjectName(QString::fromLatin1(name));
            button->setGeometry(units.toPixels(rect));
        }
        button->setFont(arrowFont(font()));
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    const bool upMade = !findChild<QPushButton *>(QStringLiteral("UPBUTTON"));
    const bool downMade = !findChild<QPushButton *>(QStringLiteral("DOWNBUTTON"));
    up_ = arrow("UPBUTTON", QStringLiteral("<"), UpRect, QStringLiteral("Pevious item"));
    down_ = arrow("DOWNBUTTON", QStringLiteral(">"), DownRect, QStringLiteral("Next item"));
    down_->setDefault(true);
    // Buttons from the resource already call their operations by name.
    if (upMade)
        connect(up_, &QPushButton::clicked, this, &ITEMPAGE::UPBUTTON);
    if (downMade)
        connect(down_, &QPushButton::clicked, this, &ITEMPAGE::DOWNBUTTON);
}

void ITEMPAGE::Use(DBSERVER *server)
{
    if (connection_)
        disconnect(connection_);
    server_ = server;
    bound_.clear();
    if (!server)
        return;
    connection_ =
        connect(server, &DBSERVER::notice, this,
                [this](int code, const QVariant &description) { NOTIFY(code, description); });
    bindControls();
    refreshControls();
}

void ITEMPAGE::bindControls()
{
    for (QWidget *child : findChildren<QWidget *>()) {
        const QString name = child->objectName().toUpper();
        if (name.isEmpty() || server_->FieldPos(name) == 0)
            continue;
        if (!qobject_cast<QLineEdit *>(child) && !qobject_cast<QCheckBox *>(child) &&
            !qobject_cast<QComboBox *>(child))
            continue;
        bound_.insert(name, child);
        // A number edit takes digits, the point where the field has
        // decimals and a leading minus, as its picture of nines does.
        const int pos = server_->FieldPos(name);
        auto *edit = qobject_cast<QLineEdit *>(child);
        if (edit && !edit->isReadOnly() && server_->FieldType(pos) == 'N' && !edit->validator()) {
            const QString pattern =
                server_->FieldDec(pos) > 0
                    ? QStringLiteral("^-?\\d*\\.?\\d{0,%1}$").arg(server_->FieldDec(pos))
                    : QStringLiteral("^-?\\d*$");
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        }
        takeInput(child);
    }
}

void ITEMPAGE::takeInput(QWidget *control)
{
    const QString field = control->objectName().toUpper();
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        if (edit->isReadOnly())
            return;
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
            if (showing_ || !server_ || !edit->isModified())
                return;
            edit->setModified(false);
            const int pos = server_->FieldPos(field);
            putField(field, fieldValue(edit->text(), server_->FieldType(pos)));
        });
    } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
        connect(box, &QCheckBox::clicked, this, [this, field](bool checked) {
            if (!showing_)
                putField(field, checked);
        });
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        auto take = [this, combo, field] {
            if (showing_ || !server_)
                return;
            const QString text = combo->currentText();
            if (fieldText(server_->FieldGet(field), 'C', 0) != text)
                putField(field, text);
        };
        connect(combo, &QComboBox::activated, this, take);
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, take);
    }
}

void ITEMPAGE::showField(const QString &field)
{
    QWidget *control = bound_.value(field);
    if (!control || !server_)
        return;
    const int pos = server_->FieldPos(field);
    const QVariant value = server_->EOF_() ? QVariant() : server_->FieldGet(pos);
    const QString text = fieldText(value, server_->FieldType(pos), server_->FieldDec(pos));
    showing_ = true;
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(server_->EOF_() ? QString() : text);
        edit->setModified(false);
        edit->setCursorPosition(0);
    } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
        box->setChecked(value.toBool());
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        const int index = combo->findText(text);
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(index);
    }
    showing_ = false;
}

void ITEMPAGE::refreshControls()
{
    for (auto it = bound_.cbegin(); it != bound_.cend(); ++it)
        showField(it.key());
}

void ITEMPAGE::NOTIFY(int code, const QVariant &description)
{
    if (code == DBSERVER::NoticeFieldChange)
        showField(description.toString().toUpper());
    else if (code > DBSERVER::NoticeIntentToMove)
        refreshControls();
}

bool ITEMPAGE::putField(const QString &field, const QVariant &value)
{
    if (!server_ || server_->EOF_() || server_->ReadOnly()) {
        showField(field);
        return false;
    }
    const quint32 recno = server_->RecNo();
    bool locked = false;
    if (server_->Shared() && !server_->FileLocked() && !server_->RecordLocked(recno)) {
        if (!RECLOCK(this, *server_, 5)) {
            showField(field);
            return false;
        }
        locked = true;
    }
    const bool ok = server_->FieldPut(field, value);
    server_->Commit();
    if (locked)
        server_->Unlock(recno);
    if (!ok)
        showField(field);
    return ok;
}

QVariant ITEMPAGE::read(const QString &name) const
{
    const QString field = name.toUpper();
    if (bound_.contains(field) && server_)
        return server_->EOF_() ? QVariant() : server_->FieldGet(field);
    QWidget *control = findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    return plain_.value(name);
}

QVariant ITEMPAGE::write(const QString &name, const QVariant &value)
{
    const QString field = name.toUpper();
    if (bound_.contains(field)) {
        putField(field, value);
        return value;
    }
    QWidget *control = findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value.toString());
    else if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(value.toBool());
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setEditText(value.toString());
    else
        plain_.insert(name, value);
    return value;
}

void ITEMPAGE::UPBUTTON()
{
    if (!server_)
        return;
    down_->setEnabled(true);
    if (!server_->BOF_())
        server_->Skip(-1);
    if (server_->BOF_())
        up_->setEnabled(false);
}

void ITEMPAGE::DOWNBUTTON()
{
    if (!server_)
        return;
    up_->setEnabled(true);
    if (!server_->EOF_())
        server_->Skip(1);
    if (server_->EOF_()) {
        down_->setEnabled(false);
        server_->Skip(-1);
    }
}

bool ITEMPAGE::eventFilter(QObject *watched, QEvent *event)
{
    // An edit selects its whole text when it receives the focus.
    if (event->type() == QEvent::FocusIn)
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && !edit->isReadOnly())
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    if (enterMoves_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *combo = qobject_cast<QComboBox *>(watched);
        const bool popupUp = combo && combo->view() && combo->view()->isVisible();
        if (!popupUp && key->modifiers() == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
                focusNextChild();
                return true;
            case Qt::Key_Up:
                focusPreviousChild();
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QTreeWidget *makeEntryList(QWidget *page, const QString &name, const QRect &dialogRect,
                           int selectionMode)
{
    auto *list = new QTreeWidget(page);
    list->setObjectName(name);
    list->setGeometry(controls::DialogUnits::of(page->font()).toPixels(dialogRect));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SelectionMode(selectionMode));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    return list;
}

void sizeEntryColumns(QTreeWidget *list, const QList<int> &characters)
{
    const QFontMetrics metrics(list->header()->font());
    for (int i = 0; i < characters.size(); ++i)
        list->setColumnWidth(i, qMax(characters[i] * metrics.averageCharWidth(),
                                     metrics.horizontalAdvance(list->headerItem()->text(i)) + 12));
}

QList<QStringList> entryListRows(const QTreeWidget *list, int columns)
{
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << list->topLevelItem(i)->text(c);
        rows << row;
    }
    return rows;
}
