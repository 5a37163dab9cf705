// The control tables of the windows and pages: each window or page is built
// as the program builds it (opened by its class name through the window
// registry, or reached by the commands a user gives) and every control a
// case names is checked against the case: its kind, picture, limit,
// capitals, read-only state, status text, tool tip, image, context menu, font
// and focus selection, and the tab order of the whole window or page. Every
// input control of every dialog resource must have a case, unless its
// resource is still on the list of resources not yet covered; a resource
// that has cases must be off that list.
//
// The cases live in tests/app/controltables/, one file per dialog resource,
// named by the resource (STOCKTAB.cases); the format is described in
// tests/app/controltables/README.txt. The resources not yet covered are
// listed in tests/app/controltables/not-yet-covered.txt.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTextEdit>
#include <QTreeView>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "accounting/qbpobill.h"
#include "app/wiring.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "controls/bitmapbuttons.h"
#include "controls/contextmenus.h"
#include "controls/datesle.h"
#include "controls/dialogresource.h"
#include "controls/pathfields.h"
#include "controls/picture.h"
#include "controls/pictureedit.h"
#include "controls/rightsle.h"
#include "controls/typingrules.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/cards/gatewaywindow.h"
#include "register/client/clientpayment.h"
#include "register/client/refund.h"
#include "register/devices/slipprint.h"
#include "register/sale/registerargs.h"
#include "register/sale/saledate.h"
#include "reports/rpreport.h"
#include "shell/shellwindow.h"
#include "support/appended_record.h"
#include "support/input_kinds.h"
#include "support/manual_clock.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/itemmemos.h"
#include "tables/mkdbf.h"
#include "webstore/ftpwin.h"

namespace
{

QString casesFolder()
{
    return QStringLiteral(TOLVANE_SOURCE_DIR "/tests/app/controltables/");
}

// One CONTROL line of a case file.
struct ControlCase {
    QString name;
    std::map<QString, QString> keys; // as the window is built: the table's, save for differs
    // What the window is built with where it must differ from its table
    // ("differs", the reason at the resource), and the table's own values
    // there.
    std::map<QString, QString> differs;
    std::map<QString, QString> table;
    int line = 0;
    std::optional<QString> key(const char *name) const
    {
        const auto it = keys.find(QString::fromLatin1(name));
        if (it == keys.end())
            return std::nullopt;
        return it->second;
    }
};

// The cases of one resource.
struct WindowCase {
    QString file; // the case file they are read from
    QString resource;
    QString window;  // the class opened through the registry
    QStringList run; // the commands given, one after the other
    QString page;    // the page inside the window the resource builds
    QString args;    // the arguments the window is opened with, by name
    QList<ControlCase> controls;
    std::optional<QStringList> tabOrder;
    QString fault; // what is wrong with the file
};

// The cases of one file: of the resource its OPEN line names, or else of the
// resource the file is named after.
WindowCase readCaseFile(const QString &fileName)
{
    WindowCase c;
    c.file = fileName;
    c.resource = QFileInfo(fileName).completeBaseName();
    QFile file(casesFolder() + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        c.fault = QStringLiteral("cannot be read");
        return c;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    bool opened = false;
    for (qsizetype i = 0; i < lines.size() && c.fault.isEmpty(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString keyword, fault;
        QList<QPair<QString, QString>> fields;
        if (!controls::splitResourceLine(line, keyword, fields, &fault)) {
            c.fault = QStringLiteral("line %1: %2").arg(i + 1).arg(fault);
            break;
        }
        std::map<QString, QString> keys;
        for (const auto &[key, value] : fields)
            keys[key] = value;
        if (keyword == QLatin1String("OPEN")) {
            opened = true;
            if (const QString named = keys[QStringLiteral("resource")]; !named.isEmpty())
                c.resource = named;
            c.window = keys[QStringLiteral("window")];
            c.page = keys[QStringLiteral("page")];
            c.args = keys[QStringLiteral("args")];
            const QString run = keys[QStringLiteral("run")];
            c.run = run.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (c.window.isEmpty() && c.run.isEmpty())
                c.fault = QStringLiteral("line %1: OPEN needs window or run").arg(i + 1);
        } else if (keyword == QLatin1String("CONTROL")) {
            ControlCase control;
            control.name = keys[QStringLiteral("name")];
            keys.erase(QStringLiteral("name"));
            control.line = int(i + 1);
            if (const auto differs = keys.find(QStringLiteral("differs")); differs != keys.end()) {
                QString unused;
                QList<QPair<QString, QString>> built;
                if (!controls::splitResourceLine(QStringLiteral("DIFFERS ") + differs->second,
                                                 unused, built, &fault) ||
                    built.isEmpty())
                    c.fault = QStringLiteral("line %1: differs: %2").arg(i + 1).arg(fault);
                keys.erase(differs);
                for (const auto &[key, value] : built) {
                    const auto it = keys.find(key);
                    control.table[key] = it == keys.end() ? QString() : it->second;
                    control.differs[key] = value;
                    keys[key] = value;
                }
            }
            control.keys = keys;
            if (control.name.isEmpty() || !control.key("kind"))
                c.fault = QStringLiteral("line %1: a CONTROL needs name and kind").arg(i + 1);
            c.controls << control;
        } else if (keyword == QLatin1String("TABORDER")) {
            c.tabOrder = keys[QStringLiteral("order")].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else {
            c.fault = QStringLiteral("line %1: unknown line \"%2\"").arg(i + 1).arg(keyword);
        }
    }
    if (c.fault.isEmpty() && !opened)
        c.fault = QStringLiteral("no OPEN line");
    return c;
}

// The resources whose cases are not written yet.
QStringList notYetCovered()
{
    QFile file(casesFolder() + QStringLiteral("not-yet-covered.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the list of resources not yet covered";
    QStringList names;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString name = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// The case files by the resource each covers.
std::map<QString, QString> caseFileNames()
{
    std::map<QString, QString> files;
    for (const QString &file :
         QDir(casesFolder()).entryList({QStringLiteral("*.cases")}, QDir::Files, QDir::Name))
        files[readCaseFile(file).resource] = file;
    return files;
}

// The resources that have cases.
QStringList caseFiles()
{
    QStringList names;
    for (const auto &[resource, file] : caseFileNames())
        names << resource;
    return names;
}

WindowCase readCases(const QString &resource)
{
    const std::map<QString, QString> files = caseFileNames();
    const auto found = files.find(resource);
    return readCaseFile(found == files.end() ? resource + QStringLiteral(".cases") : found->second);
}

QStringList dialogResources()
{
    QStringList names;
    for (const QString &file : QDir(QStringLiteral(":/dialogs")).entryList(QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

// --- checking a built control against its case ---

QString kindOf(const QWidget *w)
{
    if (w->inherits("DATESLE"))
        return QStringLiteral("datesle");
    if (w->inherits("DATESLENOPB"))
        return QStringLiteral("dateslenopb");
    if (w->inherits("PBFILESLE"))
        return QStringLiteral("pbfilesle");
    if (w->inherits("RIGHTSLE"))
        return QStringLiteral("rightsle");
    if (w->inherits("MYSLE"))
        return QStringLiteral("mysle");
    if (w->inherits("PICKSLE"))
        return QStringLiteral("picksle");
    if (qobject_cast<const QLineEdit *>(w))
        return QStringLiteral("edit");
    if (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w))
        return QStringLiteral("mle");
    if (qobject_cast<const QComboBox *>(w))
        return QStringLiteral("combo");
    if (qobject_cast<const QCheckBox *>(w))
        return QStringLiteral("check");
    if (qobject_cast<const QRadioButton *>(w))
        return QStringLiteral("radio");
    if (auto *button = qobject_cast<const QPushButton *>(w))
        return button->isDefault() ? QStringLiteral("defbutton") : QStringLiteral("button");
    if (qobject_cast<const QTreeView *>(w))
        return QStringLiteral("listview");
    if (qobject_cast<const QAbstractItemView *>(w))
        return QStringLiteral("list");
    if (qobject_cast<const QLabel *>(w))
        return QStringLiteral("text");
    if (qobject_cast<const QGroupBox *>(w))
        return QStringLiteral("group");
    if (qobject_cast<const QProgressBar *>(w))
        return QStringLiteral("progress");
    return QString::fromLatin1(w->metaObject()->className());
}

bool isDateKind(const QString &kind)
{
    return kind == QLatin1String("datesle") || kind == QLatin1String("dateslenopb");
}

// The longest text the control takes; 0 when it takes any length.
int limitOf(const QWidget *w)
{
    if (auto *own = qobject_cast<const RIGHTSLE *>(w)) {
        const int max = own->maxLength() >= 32767 ? 0 : own->maxLength();
        if (own->isNumberField())
            return max > 0 ? std::min(max, own->LENGTH()) : own->LENGTH();
        return max;
    }
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return line->maxLength() >= 32767 ? 0 : line->maxLength();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->lineEdit() ? limitOf(combo->lineEdit()) : 0;
    return controls::typingRulesOf(w).limit;
}

QString pictureOf(const QWidget *w)
{
    if (auto *own = qobject_cast<const RIGHTSLE *>(w))
        return own->picture();
    return controls::typingRulesOf(w).picture;
}

std::optional<bool> readOnlyOf(const QWidget *w)
{
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return line->isReadOnly();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return memo->isReadOnly();
    if (auto *memo = qobject_cast<const QTextEdit *>(w))
        return memo->isReadOnly();
    return std::nullopt;
}

// Whether the field takes its focus-selection mode on a gain of focus while
// it holds a value (every field takes it while empty): the field is given a
// value when it has none and a selection no mode gives (the second
// character), loses the focus and gains it again by a click.
bool obeysFocusMode(RIGHTSLE *field)
{
    if (field->isDateField()) {
        if (!field->VALUE().toDate().isValid())
            field->setVALUE(QDate(2026, 3, 9));
    } else if (field->isNumberField()) {
        if (field->VALUE().toDouble() == 0)
            field->setVALUE(12);
    } else if (field->text().trimmed().isEmpty()) {
        field->setVALUE(QStringLiteral("ABC"));
    }
    QCoreApplication::processEvents(); // what the window does with a new value
    EXPECT_GE(field->text().size(), 2) << "too short a value to show a selection in";
    field->SELECTION(1, 2);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    field->FOCUSCHANGE(&out);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    field->FOCUSCHANGE(&in);
    QCoreApplication::processEvents();
    // A field that does not obey keeps its selection, or puts its caret
    // back where it was when it remembers that.
    const bool selectionKept = field->selectionStart() == 1 && field->selectedText().size() == 1;
    const bool caretKept = !field->hasSelectedText() && field->cursorPosition() == 1;
    return !selectionKept && !caretKept;
}

bool yes(const std::optional<QString> &value)
{
    return value && *value == QLatin1String("yes");
}

void checkControl(QWidget *root, const WindowCase &c, const ControlCase &control)
{
    SCOPED_TRACE(QStringLiteral("%1 line %2: %3")
                     .arg(c.file)
                     .arg(control.line)
                     .arg(control.name)
                     .toStdString());
    // A difference from the table that is none is a note gone stale.
    for (const auto &[key, value] : control.differs) {
        EXPECT_NE(value.toStdString(), control.table.at(key).toStdString())
            << key.toStdString() << " differs from nothing";
    }
    QWidget *w = root->findChild<QWidget *>(control.name);
    ASSERT_NE(w, nullptr) << "no control of that name";
    const QString kind = *control.key("kind");
    EXPECT_EQ(kindOf(w).toStdString(), kind.toStdString()) << "kind";

    if (!isDateKind(kind) && kind != QLatin1String("pbfilesle")) {
        EXPECT_EQ(pictureOf(w).toStdString(),
                  control.key("picture").value_or(QString()).toStdString())
            << "picture";
    }
    const QString picture = control.key("picture").value_or(QString());
    int expectedLimit = control.key("limit") ? control.key("limit")->toInt() : 0;
    if (!picture.isEmpty() && !isDateKind(kind)) {
        const int templ = int(splitPicture(picture).templ.size());
        if (templ > 0)
            expectedLimit = expectedLimit > 0 ? std::min(expectedLimit, templ) : templ;
    }
    if (!isDateKind(kind) && (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
                              qobject_cast<QComboBox *>(w))) {
        EXPECT_EQ(limitOf(w), expectedLimit) << "limit";
    } else if (isDateKind(kind) && control.key("limit")) {
        // A date edit's length is its date's unless the case limits it.
        EXPECT_EQ(limitOf(w), expectedLimit) << "limit";
    }
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        EXPECT_EQ(line->echoMode() == QLineEdit::Password, yes(control.key("password")))
            << "password characters";
    }
    EXPECT_EQ(controls::typingRulesOf(w).capitals, yes(control.key("capitals"))) << "capitals";
    if (const auto readOnly = readOnlyOf(w)) {
        EXPECT_EQ(*readOnly, yes(control.key("readonly"))) << "read-only";
    }
    EXPECT_EQ(w->statusTip().toStdString(), control.key("status").value_or(QString()).toStdString())
        << "status text";
    EXPECT_EQ(w->toolTip().toStdString(), control.key("tip").value_or(QString()).toStdString())
        << "tool tip";
    if (const auto tabStop = control.key("tabstop")) {
        EXPECT_EQ(bool(w->focusPolicy() & Qt::TabFocus), yes(tabStop)) << "tab stop";
    }
    if (const auto image = control.key("image")) {
        auto *button = qobject_cast<QAbstractButton *>(w);
        const QPixmap expected = loadImageResource(*image);
        EXPECT_FALSE(expected.isNull()) << "no image " << image->toStdString();
        if (button) {
            EXPECT_EQ(button->icon().pixmap(expected.size()).toImage(), expected.toImage())
                << "image";
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            EXPECT_EQ(label->pixmap().toImage(), expected.toImage()) << "image";
        } else
            ADD_FAILURE() << "an image on a control that shows none";
    }
    if (!isDateKind(kind)) {
        const QString menu = control.key("menu").value_or(QString());
        EXPECT_EQ(controls::contextMenuNameOf(w).toStdString(), menu.toStdString())
            << "context menu";
        if (!menu.isEmpty()) {
            // A right click opens the menu of that name.
            emit w->customContextMenuRequested(QPoint(1, 1));
            QMenu *opened = w->findChild<QMenu *>(menu, Qt::FindDirectChildrenOnly);
            EXPECT_NE(opened, nullptr) << "a right click opens no menu " << menu.toStdString();
            if (opened)
                opened->close();
        }
    } else if (auto *date = qobject_cast<DATESLENOPB *>(w)) {
        // The date edit's own menu, and the calendar button of DATESLE.
        ASSERT_NE(date->CONTEXTMENU(), nullptr);
        EXPECT_EQ(date->CONTEXTMENU()->objectName(), QStringLiteral("PEDateSleContextMenu"));
        if (kind == QLatin1String("datesle")) {
            ASSERT_NE(date->PB(), nullptr) << "the calendar button";
            const QPixmap calendar = loadBitmapResource(QStringLiteral("RSLE_CALUP"));
            EXPECT_EQ(date->PB()->icon().pixmap(calendar.size()).toImage(), calendar.toImage());
        }
    }
    if (const auto font = control.key("font")) {
        const QStringList parts = font->split(QLatin1Char(','));
        ASSERT_GE(parts.size(), 2) << "font";
        EXPECT_EQ(w->font().family().toStdString(), parts[0].trimmed().toStdString()) << "font";
        EXPECT_EQ(w->font().pointSize(), parts[1].trimmed().toInt()) << "font size";
        EXPECT_EQ(w->font().bold(), parts.size() > 2 && parts[2].trimmed() == QLatin1String("bold"))
            << "bold";
    }
    // Only the family and the weight, for a window that fits its fonts to
    // its room.
    if (const auto family = control.key("family")) {
        EXPECT_EQ(w->font().family().toStdString(), family->toStdString()) << "font family";
    }
    if (const auto bold = control.key("bold")) {
        EXPECT_EQ(w->font().bold(), *bold == QLatin1String("yes")) << "bold";
    }
    if (const auto mode = control.key("focusselect")) {
        if (auto *own = qobject_cast<RIGHTSLE *>(w)) {
            EXPECT_EQ(own->FOCUSSELECT, mode->toInt()) << "focus selection";
        } else {
            EXPECT_EQ(w->property("focusSelect").toInt(), mode->toInt()) << "focus selection";
        }
    }
    if (auto *own = qobject_cast<RIGHTSLE *>(w)) {
        EXPECT_EQ(obeysFocusMode(own), yes(control.key("obeyfocus"))) << "obey focus";
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        EXPECT_EQ(combo->isEditable(), yes(control.key("editable"))) << "editable";
    }
    // A button that never becomes the default: neither while it has the
    // focus nor, in a dialog without a default button, when the dialog shows.
    if (const auto autoDefault = control.key("autodefault")) {
        auto *button = qobject_cast<QPushButton *>(w);
        ASSERT_NE(button, nullptr) << "autodefault on a control that is no push button";
        EXPECT_EQ(button->autoDefault(), yes(autoDefault)) << "autodefault";
    }
    if (const auto flat = control.key("flat")) {
        auto *button = qobject_cast<QPushButton *>(w);
        ASSERT_NE(button, nullptr) << "flat on a control that is no push button";
        EXPECT_EQ(button->isFlat(), yes(flat)) << "flat";
    }
}

// The names of the resource's controls with a tab stop, in tab order.
QStringList tabOrderOf(QWidget *root, const controls::DialogResource &resource)
{
    QSet<QString> names;
    for (const controls::ControlResource &control : resource.controls)
        names.insert(control.name);
    QStringList order;
    QSet<QWidget *> seen;
    for (QWidget *w = root->nextInFocusChain(); w && w != root && !seen.contains(w);
         w = w->nextInFocusChain()) {
        seen.insert(w);
        if (!root->isAncestorOf(w) || !names.contains(w->objectName()) || w->isHidden())
            continue;
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
    }
    return order;
}

void checkWindow(QWidget *built, const WindowCase &c)
{
    SCOPED_TRACE(c.resource.toStdString());
    QWidget *root = built;
    if (!c.page.isEmpty()) {
        // The page of the window, or of a window its commands opened.
        root = built->findChild<QWidget *>(c.page);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (!root && top->isVisible())
                root = top->findChild<QWidget *>(c.page);
        ASSERT_NE(root, nullptr) << "no page " << c.page.toStdString();
    }
    for (const ControlCase &control : c.controls)
        checkControl(root, c, control);
    if (c.tabOrder) {
        controls::DialogResource resource;
        ASSERT_TRUE(controls::loadDialogResource(c.resource, resource));
        EXPECT_EQ(tabOrderOf(root, resource).join(QLatin1Char(' ')).toStdString(),
                  c.tabOrder->join(QLatin1Char(' ')).toStdString())
            << "tab order";
    }
}

// --- reaching the window ---

// Runs one command of a window as a user gives it: a menu or toolbar
// command, a push button (on a page: "PAGE.BUTTON"), or an operation.
bool runStep(QWidget *window, const QString &step)
{
    if (step.contains(QLatin1Char('.'))) {
        QWidget *in = window->findChild<QWidget *>(step.section(QLatin1Char('.'), 0, 0));
        return in && runStep(in, step.section(QLatin1Char('.'), 1));
    }
    QWidget *in = window;
    const QString name = step;
    for (QAction *action : in->findChildren<QAction *>())
        if (action->objectName() == name && action->isEnabled()) {
            action->trigger();
            return true;
        }
    for (QAbstractButton *button : in->findChildren<QAbstractButton *>())
        if (button->objectName() == name) {
            button->click();
            return true;
        }
    const QByteArray signature = QMetaObject::normalizedSignature(name.toLatin1() + "()");
    if (in->metaObject()->indexOfMethod(signature.constData()) >= 0)
        return QMetaObject::invokeMethod(in, name.toLatin1().constData(), Qt::DirectConnection);
    return false;
}

// Every question is declined; the dialogs on the way run their next
// command, and the dialog the last command opens is checked and cancelled.
class Declining : public MessageService
{
  public:
    Declining() : previous_(installService<MessageService>(this)) {}
    ~Declining() override { installService<MessageService>(previous_); }
    MessageReply show(const MessageRequest &request) override
    {
        shown << request.title + QStringLiteral(": ") + request.text;
        return closingReply(request.buttons);
    }
    QStringList shown;

  private:
    MessageService *previous_;
};

class CaseRunner : public ModalRunner
{
  public:
    explicit CaseRunner(std::function<void(QWidget *)> check)
        : check_(std::move(check)), previous_(installService<ModalRunner>(this))
    {
    }
    ~CaseRunner() override { installService<ModalRunner>(previous_); }
    int run(QDialog *dialog) override
    {
        if (!steps.empty()) {
            const QString next = steps.front();
            steps.pop_front();
            EXPECT_TRUE(runStep(dialog, next)) << "no command " << next.toStdString() << " in "
                                               << dialog->objectName().toStdString();
            QCoreApplication::processEvents();
            return dialog->result();
        }
        if (!checked) {
            checked = true;
            check_(dialog);
        }
        return QDialog::Rejected;
    }
    std::deque<QString> steps;
    bool checked = false;

  private:
    std::function<void(QWidget *)> check_;
    ModalRunner *previous_;
};

// The tables the arguments of a window stand on, open while the window is
// checked; closed at the end of each case.
std::vector<std::unique_ptr<DBSERVER>> &argumentTables()
{
    static std::vector<std::unique_ptr<DBSERVER>> tables;
    return tables;
}

template <class Table> Table *argumentTable(std::unique_ptr<Table> table)
{
    Table *held = table.get();
    argumentTables().push_back(std::move(table));
    return held;
}

DBSERVER *clientsTable()
{
    auto *clients =
        argumentTable(std::make_unique<DBSERVER>(tablePath(StoreTable::Clients), true, false));
    clients->GoTop();
    return clients;
}

// The active inventory, standing on the item of that code.
INVENTORYSERVER *inventoryAt(const char *code)
{
    auto *inventory = argumentTable(std::make_unique<INVENTORYSERVER>(ActiveInventoryFile, false));
    for (inventory->GoTop(); !inventory->EOF_(); inventory->Skip())
        if (inventory->PLU().trimmed() == QLatin1String(code))
            break;
    return inventory;
}

// The documents table holding one invoice on account of the client "A1001".
DBSERVER *invoicesWithDocument()
{
    auto *invoices =
        argumentTable(std::make_unique<DBSERVER>(tablePath(StoreTable::Invoices), true, false));
    EXPECT_TRUE(invoices->Append());
    invoices->FieldPut(QStringLiteral("FNAME"), QStringLiteral("ANNA"));
    invoices->FieldPut(QStringLiteral("LNAME"), QStringLiteral("SMITH"));
    invoices->FieldPut(QStringLiteral("ACCTNO"), QStringLiteral("A1001"));
    invoices->FieldPut(QStringLiteral("DOCTYPE"), 1);
    invoices->FieldPut(QStringLiteral("INV_NO"), 1001);
    invoices->FieldPut(QStringLiteral("INV_DATE"), QDate(2026, 3, 1));
    invoices->FieldPut(QStringLiteral("TOTAL"), 100.0);
    invoices->FieldPut(QStringLiteral("BALANCE"), 60.0);
    invoices->Commit();
    invoices->Unlock();
    return invoices;
}

// A saved receipt of the station's receipt folder.
QString savedReceipt()
{
    QDir().mkpath(ProgramFolder + QStringLiteral("Reprint"));
    const QString path = ProgramFolder + QStringLiteral("Reprint/lastsale.txt");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A TEST ITEM   2.50\r\n");
    return path;
}

// The arguments of the windows that take some, by the name a case gives
// them ("args="); the windows opened from a command need none here.
std::any windowArguments(const QString &name)
{
    static const std::map<QString, std::function<std::any()>> makers = {
        {QStringLiteral("client"),
         [] {
             return std::any(
                 ClientDialogArgs{clientsTable(), QStringLiteral("Edit Client"), nullptr});
         }},
        {QStringLiteral("payment"),
         [] {
             auto *invoices = argumentTable(
                 std::make_unique<DBSERVER>(tablePath(StoreTable::Invoices), true, false));
             return std::any(DocumentPaymentArgs{invoices, QStringLiteral("PAYMENT"), {}});
         }},
        {QStringLiteral("clienttable"), [] { return std::any(TableWindowArgs{clientsTable()}); }},
        {QStringLiteral("clienttext"), [] { return std::any(QStringLiteral("ANNA SMITH")); }},
        {QStringLiteral("levels"),
         [] {
             // A received stock levels file in the current folder, which the
             // viewer opens by the name the exchange leaves in DialogText.
             QDir::setCurrent(ProgramFolder);
             MKDBF(QStringLiteral("LEVELS"), ProgramFolder + QStringLiteral("LEVELS.TST"));
             DBSERVER levels(ProgramFolder + QStringLiteral("LEVELS.TST"), false);
             EXPECT_TRUE(levels.Append());
             levels.FieldPut(QStringLiteral("PLU"), QStringLiteral("1"));
             levels.FieldPut(QStringLiteral("PROD"), QStringLiteral("A TEST ITEM"));
             levels.Commit();
             levels.Close();
             DialogText = QStringLiteral("LEVELS.TST");
             return std::any();
         }},
        {QStringLiteral("labelfile"),
         [] {
             const QString path = ProgramFolder + QStringLiteral("TEST.LBL");
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("^XA\r\n^FD<<DESCRIPTION>>^FS\r\n^XZ\r\n");
             return std::any(path);
         }},
        {QStringLiteral("inventorytable"),
         [] { return std::any(TableWindowArgs{inventoryAt("1")}); }},
        {QStringLiteral("clientinvoices"),
         [] { return std::any(ClientInvoicesArgs{clientsTable()}); }},
        {QStringLiteral("newdir"),
         [] {
             static QString chosen;
             return std::any(NewDirArgs{{QStringLiteral("PICS")}, &chosen});
         }},
        {QStringLiteral("item"),
         [] {
             return std::any(RegisterItemArgs{inventoryAt("1"), QStringLiteral("PURCHASE")});
         }},
        {QStringLiteral("serialitem"),
         [] {
             return std::any(RegisterItemArgs{inventoryAt("2"), QStringLiteral("PURCHASE")});
         }},
        {QStringLiteral("inventory"), [] { return std::any(ItemPickListArgs{inventoryAt("1")}); }},
        {QStringLiteral("return"),
         [] {
             return std::any(ReturnAuthorisationArgs{
                 nullptr, {{QStringLiteral("PLU"), QStringLiteral("1")}}, false});
         }},
        {QStringLiteral("backorder"),
         [] {
             return std::any(BackOrderArgs{QStringLiteral("5"), QStringLiteral("3"), 2});
         }},
        {QStringLiteral("email"), [] { return std::any(QStringLiteral(" anna@example.com ")); }},
        {QStringLiteral("xml"),
         [] { return std::any(ViewXmlArgs{QStringLiteral("<QBXML></QBXML>")}); }},
        {QStringLiteral("saledate"), [] { return std::any(SaleDateArgs{QDate(2026, 3, 9)}); }},
        {QStringLiteral("receipt"), [] { return std::any(ReceiptLookupArgs{savedReceipt()}); }},
        {QStringLiteral("slip"),
         [] { return std::any(SlipPreviewArgs{QStringLiteral("A TEST ITEM   2.50\r\n")}); }},
        {QStringLiteral("clientpicker"), [] { return std::any(ClientPickListArgs{}); }},
        {QStringLiteral("documents"),
         [] {
             return std::any(ClientDocumentsArgs{invoicesWithDocument(), QStringLiteral("A1001"), 1,
                                                 nullptr, false});
         }},
        {QStringLiteral("refund"),
         [] {
             return std::any(RefundArgs{invoicesWithDocument(), 40.0, QStringLiteral("Invoice")});
         }},
        // A gateway on the loopback that takes no connection.
        {QStringLiteral("socket"),
         [] {
             return std::any(SocketWindowParams{true, true, QStringLiteral("127.0.0.1"), 9});
         }},
        {QStringLiteral("supplierbill"),
         [] {
             return std::any(SupplierBillArgs{
                 {QStringLiteral("ACME"), QStringLiteral("1001"), QStringLiteral("10.00")},
                 {QStringLiteral("ACME")}});
         }},
    };
    const auto it = makers.find(name);
    EXPECT_TRUE(name.isEmpty() || it != makers.end()) << "no arguments " << name.toStdString();
    return it != makers.end() ? it->second() : std::any();
}

// A station with something for each window to show: two items (one
// serialized), a client with a back order, a supplier.
class ControlTables : public ::testing::TestWithParam<QString>
{
  protected:
    static void SetUpTestSuite() { wireProgram(); }
    ControlTables()
    {
        EXPECT_TRUE(installReportForms(ProgramFolder));
        // One alternate tax setup for the sale's taxes dialog.
        QFile taxList(ProgramFolder + QStringLiteral("taxlist.cfg"));
        EXPECT_TRUE(taxList.open(QIODevice::WriteOnly));
        taxList.write("|OHIO,OHIO TAX,7.5,,");
        taxList.close();
        INVENTORYSERVER inventory(ActiveInventoryFile, false);
        const struct {
            const char *plu, *prod, *type;
        } items[] = {{"1", "A TEST ITEM", "STANDARD"}, {"2", "B SERIAL ITEM", "SERIALIZED"}};
        for (const auto &item : items) {
            EXPECT_TRUE(inventory.Append());
            inventory.PLU(QString::fromLatin1(item.plu));
            inventory.PROD(QString::fromLatin1(item.prod));
            inventory.ITEMTYPE(QString::fromLatin1(item.type));
            inventory.UNITPRICE1(2.5);
            inventory.ONHAND(5);
            inventory.Commit();
            inventory.Unlock();
        }
        EXPECT_TRUE(appendRecord(tablePath(StoreTable::Clients),
                                 {{"FNAME", "ANNA"}, {"LNAME", "SMITH"}, {"CUSTNO", "POS1001"}}));
        EXPECT_TRUE(appendRecord(
            tablePath(StoreTable::BackOrders),
            {{"NAME", "ANNA SMITH"}, {"PLU", "1"}, {"PROD", "A TEST ITEM"}, {"QTY", 1}}));
        EXPECT_TRUE(appendRecord(tablePath(StoreTable::Suppliers), {{"COMPANY", "ACME"}}));
    }

    ~ControlTables() override { QDir::setCurrent(startFolder); }

    const QString startFolder = QDir::currentPath();
    TestStation station{"tolvane_controltables"};
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0))};
    ScopedService<Clock> useClock{clock};
    Declining messages;
};

TEST_P(ControlTables, TheBuiltWindowMatchesItsCases)
{
    const WindowCase c = readCases(GetParam());
    ASSERT_TRUE(c.fault.isEmpty()) << c.file.toStdString() << ": " << c.fault.toStdString();
    CaseRunner runner([&c](QWidget *built) { checkWindow(built, c); });
    STANDARDSHELLWINDOW shell;
    shell.show();
    QWidget *current = &shell;
    runner.steps.assign(c.run.begin(), c.run.end());
    if (!c.window.isEmpty()) {
        const controls::Opened opened =
            controls::openWindow(c.window, &shell, windowArguments(c.args));
        ASSERT_TRUE(opened.registered) << c.window.toStdString() << " is not registered";
        if (opened.window)
            current = opened.window;
    }
    while (!runner.steps.empty() && !runner.checked) {
        const QString step = runner.steps.front();
        runner.steps.pop_front();
        ASSERT_TRUE(runStep(current, step)) << "no command " << step.toStdString();
        QCoreApplication::processEvents();
        if (QMdiSubWindow *frame = shell.findChild<QMdiArea *>()->activeSubWindow();
            frame && frame->widget() && current == &shell)
            current = frame->widget();
    }
    if (!runner.checked) {
        EXPECT_NE(current, &shell) << "nothing opened";
        if (current != &shell)
            checkWindow(current, c);
    }
    for (QMdiSubWindow *frame : shell.findChild<QMdiArea *>()->subWindowList())
        frame->close();
    QCoreApplication::processEvents();
    argumentTables().clear();
}

INSTANTIATE_TEST_SUITE_P(
    Resources, ControlTables, ::testing::ValuesIn(caseFiles()),
    [](const ::testing::TestParamInfo<QString> &info) {
        QString name = info.param;
        return name.replace(QLatin1Char('_'), QStringLiteral("U")).toStdString();
    });

// Every input control of every resource has a case, unless the resource is
// still on the list; a resource with cases is off the list.
TEST(ControlTableCoverage, EveryInputControlHasACase)
{
    const QStringList resources = dialogResources();
    const QStringList uncovered = notYetCovered();
    const QStringList files = caseFiles();
    for (const QString &name : uncovered) {
        EXPECT_TRUE(resources.contains(name))
            << name.toStdString() << " on the list is no resource";
        EXPECT_FALSE(files.contains(name))
            << name.toStdString() << " has cases: take it off not-yet-covered.txt";
    }
    for (const QString &name : files)
        EXPECT_TRUE(resources.contains(name)) << name.toStdString() << ".cases names no resource";
    for (const QString &name : resources) {
        if (uncovered.contains(name))
            continue;
        controls::DialogResource resource;
        ASSERT_TRUE(controls::loadDialogResource(name, resource)) << name.toStdString();
        QSet<QString> cased;
        if (files.contains(name))
            for (const ControlCase &control : readCases(name).controls)
                cased.insert(control.name);
        for (const controls::ControlResource &control : resource.controls) {
            if (testsupport::isInputKind(control.kind)) {
                EXPECT_TRUE(cased.contains(control.name))
                    << name.toStdString() << ": " << control.name.toStdString()
                    << " has no case (add it to " << name.toStdString() << ".cases)";
            }
        }
    }
}

} // namespace
