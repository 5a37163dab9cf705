// What is typed into a record window is kept, whatever ends the editing. The
// program is wired as main() wires it and each record window is opened as a
// user opens it. Every bound field and editable cell of the window is typed
// into through its widget (keys, never setText); the editing is ended by one
// of the window's routes (its close key, its tool bar's Close, its menu's
// Close, the close box, Escape where it saves, a page change, a record move)
// without leaving the field first; and the table is read back: the value as
// typed. A memo is typed into after the text it holds, which stays as it
// was. Where another station can change the record, it changes a field the
// window does not show between the window's read and its act, and that
// change stays. Every way a user moves a record ends the editing before the
// move; the record pages also take what is typed as the window's own code
// moves the record with a field still focused, into the record left.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QWindow>
#include <functional>
#include <map>
#include <optional>

#include "app/wiring.h"
#include "clients/clientwin.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/text.h"
#include "controls/bitmapbuttons.h"
#include "controls/datesle.h"
#include "controls/dbbrowser.h"
#include "controls/pictureedit.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/invcount.h"
#include "inventory/invwin.h"
#include "inventory/stocklevels.h"
#include "invoices/invoicewin.h"
#include "purchasing/powin.h"
#include "purchasing/supplierwin.h"
#include "register/client/clientdocs.h"
#include "register/drawer/salesstaff.h"
#include "register/orders/backorders.h"
#include "register/orders/rmawin.h"
#include "settings/setupwin.h"
#include "shell/shellwindow.h"
#include "support/manual_clock.h"
#include "support/recorded_bell.h"
#include "support/temp_files.h"
#include "support/test_station.h"
#include "tables/adjustserver.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/inventoryserver.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "tables/rmaserver.h"
#include "webstore/weborderwin.h"

namespace
{

// Every box is noted; questions are declined.
class NotedMessages : public MessageService
{
  public:
    NotedMessages() : previous_(installService<MessageService>(this)) {}
    ~NotedMessages() override { installService<MessageService>(previous_); }
    MessageReply show(const MessageRequest &request) override
    {
        boxes << request.title + QStringLiteral(": ") + request.text;
        if (accept.contains(request.title))
            return request.buttons == MessageButtons::Ok         ? MessageReply::Ok
                   : request.buttons == MessageButtons::OkCancel ? MessageReply::Ok
                                                                 : MessageReply::Yes;
        return closingReply(request.buttons);
    }
    QStringList boxes;
    QStringList accept; // titles answered OK or Yes

  private:
    MessageService *previous_;
};

// A dialog run modally is handed to the step queued under its name, which
// shows it as a window, works in it and gives its result; any other dialog
// is cancelled.
class DialogSteps : public ModalRunner
{
  public:
    DialogSteps() : previous_(installService<ModalRunner>(this)) {}
    ~DialogSteps() override { installService<ModalRunner>(previous_); }
    int run(QDialog *dialog) override
    {
        const auto step = steps.find(dialog->objectName());
        if (step == steps.end())
            return QDialog::Rejected;
        const auto work = step->second;
        steps.erase(step);
        return work(dialog);
    }
    std::map<QString, std::function<int(QDialog *)>> steps;

  private:
    ModalRunner *previous_;
};

bool activate(QWidget *window)
{
    QCoreApplication::processEvents();
    window->window()->activateWindow();
    return QTest::qWaitForWindowActive(window->window());
}

// The ways the editing of a field is ended.
enum class Route {
    CloseKey,
    ToolBarClose,
    MenuClose,
    CloseBox,
    Escape,
    PageChange,
    RecordMove,
    Tab
};

const char *routeName(Route r)
{
    switch (r) {
    case Route::CloseKey:
        return "its close key";
    case Route::ToolBarClose:
        return "the tool bar's Close";
    case Route::MenuClose:
        return "the menu's Close";
    case Route::CloseBox:
        return "the close box";
    case Route::Escape:
        return "Escape";
    case Route::PageChange:
        return "a page change";
    case Route::RecordMove:
        return "a record move";
    case Route::Tab:
        return "Tab";
    }
    return "";
}

// Routes that close the window (Escape closes only some: a page may keep
// the window open on it).
bool closes(Route r)
{
    return r != Route::PageChange && r != Route::RecordMove && r != Route::Escape &&
           r != Route::Tab;
}

// One field or cell to type into: the page (tab) it is on, its control's
// name and place among the controls of that name on the page, or the grid
// and column of a cell; the field's type and width.
struct Target {
    int tab = -1;
    QString name; // the control, or the grid
    int ordinal = 0;
    QString column; // a cell's column; empty for a control
    QString field;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    bool escapeCloses = false; // a page edit whose Escape closes its window

    std::string describe() const
    {
        return (column.isEmpty() ? name : name + QLatin1Char('.') + column).toStdString() +
               " (page " + std::to_string(tab) + ")";
    }
};

QTabWidget *tabsOf(QWidget *window)
{
    return window->findChild<QTabWidget *>();
}

bool editable(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return !edit->isReadOnly() && edit->isEnabled();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return !memo->isReadOnly() && memo->isEnabled();
    return false;
}

// The controls and cells of the window bound to fields of `table`, page by
// page.
std::vector<Target> targetsOf(QWidget *window, const DBSERVER &table)
{
    std::vector<Target> targets;
    QTabWidget *tabs = tabsOf(window);
    const int pages = tabs ? tabs->count() : 1;
    for (int tab = 0; tab < pages; ++tab) {
        QWidget *page = tabs ? tabs->widget(tab) : window;
        std::map<QString, int> seen;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            // A control is named after its field, or "ODC" and the field.
            QString field = w->objectName().toUpper();
            if (!field.isEmpty() && table.FieldPos(field) == 0 && field.startsWith(u"ODC"))
                field = field.mid(3);
            const int pos = field.isEmpty() ? 0 : table.FieldPos(field);
            if (pos > 0 && editable(w) && !w->isHidden()) {
                Target t;
                t.tab = tabs ? tab : -1;
                t.name = w->objectName();
                t.ordinal = seen[t.name]++;
                t.field = field;
                t.type = table.FieldType(pos);
                t.length = table.FieldLen(pos);
                t.decimals = table.FieldDec(pos);
                t.escapeCloses = qobject_cast<MYSLE *>(w) != nullptr;
                if (t.type == 'C' || t.type == 'N' || t.type == 'D' || t.type == 'M')
                    targets.push_back(t);
            }
            auto *grid = qobject_cast<DBBROWSER *>(w);
            if (!grid || !grid->gridModel()->tableServer() || grid->isHidden())
                continue;
            // A cell's field is one of the grid's own table.
            const DBSERVER &cells = *grid->gridModel()->tableServer();
            const QList<DATACOLUMN *> columns = grid->Columns();
            for (int c = 0; c < columns.size(); ++c) {
                const int fieldPos = cells.FieldPos(columns[c]->Name);
                // A column of a delegate of its own (a masked password) stores
                // what it makes of the text, not the text.
                if (columns[c]->ReadOnly || fieldPos == 0 || grid->itemDelegateForColumn(c) ||
                    columns[c]->Type() == 'L')
                    continue;
                Target t;
                t.tab = tabs ? tab : -1;
                t.name = grid->objectName();
                t.column = columns[c]->Name;
                t.field = columns[c]->Name;
                t.type = cells.FieldType(fieldPos);
                t.length = cells.FieldLen(fieldPos);
                t.decimals = cells.FieldDec(fieldPos);
                targets.push_back(t);
            }
        }
    }
    return targets;
}

QWidget *locate(QWidget *window, const Target &t)
{
    QTabWidget *tabs = tabsOf(window);
    QWidget *page = tabs && t.tab >= 0 ? tabs->widget(t.tab) : window;
    if (!page)
        return nullptr;
    int ordinal = 0;
    for (QWidget *w : page->findChildren<QWidget *>(t.name)) {
        if (!t.column.isEmpty())
            return qobject_cast<DBBROWSER *>(w);
        if (editable(w) && ordinal++ == t.ordinal)
            return w;
    }
    return nullptr;
}

// Texts to type for a field, tried in turn until one changes what the
// control shows.
QStringList textsFor(const Target &t)
{
    switch (t.type) {
    case 'N':
        return {QStringLiteral("7"), QStringLiteral("3")};
    case 'D':
        return {QStringLiteral("03/15/2024"), QStringLiteral("04162025")};
    case 'M':
        return {QStringLiteral(" Q7 NOTE")};
    default:
        return {QStringLiteral("Q7").left(std::max(1, t.length)), QStringLiteral("7").left(1)};
    }
}

// The value a field gets from the text its control shows.
QVariant valueOf(const Target &t, const QString &text)
{
    switch (t.type) {
    case 'N':
        return ROUND(NUMERIC(text), t.decimals);
    case 'D':
        return textToDate(text);
    case 'M':
        return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    default:
        return text.trimmed();
    }
}

QVariant stored(const Target &t, const QVariant &value)
{
    switch (t.type) {
    case 'N':
        return ROUND(value.toDouble(), t.decimals);
    case 'D':
        return value.toDate();
    case 'M':
        return value.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    default:
        return value.toString().trimmed();
    }
}

struct RecordWindow;

} // namespace

class TypingTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { wireProgram(); }
    TypingTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString(registry.path()));
    }
    ~TypingTest() override
    {
        if (shell) {
            for (QMdiSubWindow *frame : shell->findChild<QMdiArea *>()->subWindowList())
                frame->close();
            shell->close();
        }
        tidy();
    }

    void startProgram()
    {
        shell = new STANDARDSHELLWINDOW;
        shell->setAttribute(Qt::WA_DeleteOnClose);
        shell->show();
        ASSERT_TRUE(activate(shell));
    }
    static void tidy()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // The child window of `className` showing in the main window's area.
    QWidget *shownChild(const QString &className) const
    {
        for (QMdiSubWindow *frame : shell->findChild<QMdiArea *>()->subWindowList())
            if (frame->widget() && frame->widget()->objectName() == className && frame->isVisible())
                return frame->widget();
        return nullptr;
    }
    QWidget *openFromShell(int id, const QString &className)
    {
        shell->command(id)->trigger();
        QCoreApplication::processEvents();
        return shownChild(className);
    }

    // What typing left: the text the control shows, and the keys it refused
    // with a beep (counted by a cell editor from its second key, by an edit
    // from its first).
    struct Typing {
        QString text;
        int beeps = 0;
    };
    // Types `text` into the target's control or cell as the keyboard does,
    // the field being given the focus first.
    static Typing typeInto(QWidget *window, const Target &t, const QString &text)
    {
        QWidget *control = locate(window, t);
        EXPECT_NE(control, nullptr) << t.describe();
        if (!control)
            return {};
        if (QTabWidget *tabs = tabsOf(window); tabs && t.tab >= 0 && tabs->currentIndex() != t.tab)
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(t.tab).center());
        if (auto *grid = qobject_cast<DBBROWSER *>(control)) {
            const QList<DATACOLUMN *> columns = grid->Columns();
            int column = 0;
            while (column < columns.size() && columns[column]->Name != t.column)
                ++column;
            grid->setFocus();
            grid->setCurrentIndex(
                grid->gridModel()->index(std::max(grid->gridModel()->currentRow(), 0), column));
            // The first key opens the cell's editor, which takes the rest.
            QTest::keyClick(grid, text.at(0).toLatin1());
            auto *editor = qobject_cast<QLineEdit *>(grid->editor());
            EXPECT_NE(editor, nullptr) << t.describe();
            if (!editor)
                return {};
            std::optional<QSignalSpy> beeps;
            if (auto *picture = qobject_cast<OSTRELSLE *>(editor))
                beeps.emplace(picture, &OSTRELSLE::invalidAction);
            QTest::keyClicks(editor, text.mid(1));
            return {editor->text(), beeps ? int(beeps->count()) : 0};
        }
        control->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), control) << t.describe();
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            edit->selectAll();
            RecordedBell bell;
            QTest::keyClicks(edit, text);
            return {edit->text(), bell.beeps};
        }
        // A memo field is typed into after what it holds, which stays as
        // it was; a text field shown in a multi-line edit is typed over.
        auto *memo = qobject_cast<QPlainTextEdit *>(control);
        if (t.type == 'M')
            memo->moveCursor(QTextCursor::End);
        else
            memo->selectAll();
        QTest::keyClicks(memo, text);
        return {memo->toPlainText()};
    }

    // Ends the editing by the route; false when the window has no such way.
    bool endEditing(QWidget *window, Route route, const char *closeOperation)
    {
        switch (route) {
        case Route::CloseKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
            return true;
        case Route::Escape:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return true;
        case Route::Tab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return true;
        case Route::ToolBarClose:
            for (QToolBar *bar : window->findChildren<QToolBar *>())
                for (QAction *action : bar->actions())
                    if (action->text() == QLatin1String("Close")) {
                        QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
                        return true;
                    }
            return false;
        case Route::MenuClose:
            // The menu's command, or the window's button of that name.
            for (QAction *action : window->findChildren<QAction *>(closeOperation))
                if (!action->menu()) {
                    action->trigger();
                    return true;
                }
            if (auto *button = window->findChild<QPushButton *>(closeOperation)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
            return false;
        case Route::CloseBox:
            if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                frame->close();
            else
                window->close();
            return true;
        case Route::PageChange: {
            QTabWidget *tabs = tabsOf(window);
            if (!tabs || tabs->count() < 2)
                return false;
            const int other = tabs->currentIndex() == 0 ? 1 : 0;
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(other).center());
            return tabs->currentIndex() == other;
        }
        case Route::RecordMove: {
            QTabWidget *tabs = tabsOf(window);
            QWidget *page = tabs ? tabs->currentWidget() : window;
            auto *next = page->findChild<QPushButton *>(QStringLiteral("DOWNBUTTON"));
            if (!next)
                next = page->findChild<QPushButton *>(QStringLiteral("NEXTBUTTON"));
            if (next && next->isVisible() && next->isEnabled()) {
                QTest::mouseClick(next, Qt::LeftButton);
                return true;
            }
            // In a grid, a click on the next row.
            for (DBBROWSER *grid : page->findChildren<DBBROWSER *>())
                if (grid->editor()) {
                    const QModelIndex below =
                        grid->gridModel()->index(grid->currentIndex().row() + 1, 0);
                    if (!below.isValid())
                        return false;
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                      grid->visualRect(below).center());
                    return true;
                }
            return false;
        }
        }
        return false;
    }

    void seedStore();
    void withWindow(const RecordWindow &row, const std::function<void(QWidget *)> &work);
    // Opens the calendar from the date field's button, shown as a window
    // over it (the field loses the focus to it); `meanwhile` looks at what
    // is shown, then the calendar is closed by Enter (the date shown is
    // chosen) or by Escape.
    void useCalendar(DATESLE *date, bool choose, const std::function<void()> &meanwhile = {});
    static DBSERVER *tableOf(QWidget *window, const RecordWindow &row, const Target &t);

    testsupport::TempFolder registry{"tolvane_typing_registry"};
    TestStation station{"tolvane_typing"};
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0))};
    ScopedService<Clock> useClock{clock};
    NotedMessages messages;
    DialogSteps dialogs;
    QPointer<STANDARDSHELLWINDOW> shell;
};

namespace
{

// Puts rows into a table that start-up made, each a record of field values.
void fill(const QString &file,
          const std::vector<std::vector<std::pair<const char *, QVariant>>> &rows)
{
    DBSERVER t(file, true, false);
    ASSERT_TRUE(t.Used()) << file.toStdString();
    for (const auto &row : rows) {
        ASSERT_TRUE(t.Append());
        for (const auto &[name, value] : row)
            t.FieldPut(QString::fromLatin1(name), value);
        t.Commit();
        t.Unlock();
    }
}

} // namespace

namespace
{

// A record window of the program: how it opens (a command of the main window
// or of the window registry; `modal` for a dialog that runs modally), its
// table object, the operation of its Close, the routes that end its editing,
// whether other stations share its table while it is open, and the fields
// another station changes meanwhile (none given: a character field the
// window does not show).
struct RecordWindow {
    const char *className;
    std::function<void(QWidget *shell)> open;
    std::function<DBSERVER *(QWidget *)> table;
    const char *closeOperation;
    std::vector<Route> routes;
    bool shared;
    bool modal = false;
    QStringList otherStationFields = {};
    // What a user does first to reach the fields (none: they show at once).
    std::function<void(QWidget *)> reach = {};
};

std::function<void(QWidget *)> shellCommand(int id)
{
    return
        [id](QWidget *shell) { static_cast<STANDARDSHELLWINDOW *>(shell)->command(id)->trigger(); };
}

const std::vector<Route> kEveryRoute = {Route::CloseKey, Route::ToolBarClose, Route::MenuClose,
                                        Route::CloseBox, Route::PageChange,   Route::RecordMove};

const RecordWindow kWindows[] = {
    {"INVWIN", shellCommand(4162),
     [](QWidget *w) { return static_cast<INVWIN *>(w)->OINVENTORY(); }, "WINCLOSE", kEveryRoute,
     true},
    {"CLIENTWIN", shellCommand(4167),
     [](QWidget *w) { return static_cast<CLIENTWIN *>(w)->OCLIENT(); }, "WINCLOSE", kEveryRoute,
     true},
    {"INVOICEWIN", shellCommand(4168),
     [](QWidget *w) { return static_cast<INVOICEWIN *>(w)->OINVOICE(); }, "CLOSEBUTTON",
     kEveryRoute, true},
    {"SUPPLIERWIN", shellCommand(4170),
     [](QWidget *w) { return static_cast<SUPPLIERWIN *>(w)->OSUPPLIER(); }, "CLOSE", kEveryRoute,
     true},
    {"POWIN", shellCommand(4171), [](QWidget *w) { return static_cast<POWIN *>(w)->OPO(); },
     "POCLOSE", kEveryRoute, false},
    {"SETUPWIN",
     shellCommand(4191),
     [](QWidget *w) { return static_cast<SETUPWIN *>(w)->OSETUP(); },
     "SETUPCLOSE",
     {Route::CloseKey, Route::ToolBarClose, Route::MenuClose, Route::CloseBox, Route::PageChange},
     true},
    {"STAFFSALESWIN",
     shellCommand(4172),
     [](QWidget *w) { return static_cast<STAFFSALESWIN *>(w)->OSTAFF; },
     "CLOSEBUTTON",
     {Route::MenuClose, Route::CloseBox, Route::RecordMove},
     true,
     false,
     // The registers add their sales to the shift meanwhile.
     {"SALES", "COMMISSION"}},
    // The month's web orders, the window's alone.
    {"E_COMMERCE",
     shellCommand(4181),
     [](QWidget *w) { return static_cast<E_COMMERCE *>(w)->OORDERS; },
     "PBCLOSE",
     {Route::CloseKey, Route::ToolBarClose, Route::MenuClose, Route::Escape, Route::CloseBox},
     false,
     true},
    // The batch count over its work table.
    {"AADJUST",
     [](QWidget *shell) {
         SERV_ADJUST work(DataFolder + QStringLiteral("ADJUST.DBF"), true, false);
         controls::openWindow(QStringLiteral("AADJUST"), shell, TableWindowArgs{&work});
     },
     [](QWidget *w) { return static_cast<AADJUST *>(w)->OADJUST; },
     "CLOSE",
     {Route::ToolBarClose, Route::MenuClose, Route::CloseBox, Route::Escape, Route::RecordMove},
     true,
     true},
    // The register's back orders, a window of its own over the register's
    // tables.
    {"BACKORDERS",
     [](QWidget *shell) {
         auto *backOrders = new DBSERVER(tablePath(StoreTable::BackOrders), true, false);
         auto *inventory = new INVENTORYSERVER(ActiveInventoryFile, true, false);
         backOrders->setParent(shell);
         inventory->setParent(shell);
         controls::openWindow(QStringLiteral("BACKORDERS"), shell,
                              BackOrderWindowArgs{backOrders, inventory});
     },
     [](QWidget *w) { return static_cast<BACKORDERS *>(w)->OSERVER; },
     nullptr,
     {Route::CloseBox, Route::PageChange},
     true},
    // A return authorisation, from the register.
    {"RMAWIN",
     [](QWidget *shell) {
         DBSERVER clients(tablePath(StoreTable::Clients), true, false);
         controls::openWindow(
             QStringLiteral("RMAWIN"), shell,
             ReturnAuthorisationArgs{&clients,
                                     {{QStringLiteral("PROD"), QStringLiteral("NONE")},
                                      {QStringLiteral("PLU"), QStringLiteral("NONE")}},
                                     false});
     },
     [](QWidget *w) { return static_cast<RMAWIN *>(w)->ORMASERVER(); },
     "OKBUTTON",
     {Route::MenuClose, Route::CloseBox, Route::Escape, Route::RecordMove},
     true,
     true},
    // A client's invoices at the register, opened on the account of the
    // first invoice; its boxes are on the detail view.
    {"POS_INVOICEWIN",
     [](QWidget *shell) {
         DBSERVER invoices(tablePath(StoreTable::Invoices), true, false);
         invoices.GoTop();
         const QString account = invoices.FieldGet(QStringLiteral("ACCTNO")).toString();
         controls::openWindow(QStringLiteral("POS_INVOICEWIN"), shell,
                              ClientDocumentsArgs{&invoices, account, 1, nullptr, false});
     },
     [](QWidget *w) { return static_cast<POS_INVOICEWIN *>(w)->OINVOICE; },
     "CLOSEBUTTON",
     {Route::MenuClose, Route::CloseBox, Route::Escape},
     true,
     true,
     {},
     [](QWidget *w) { static_cast<POS_INVOICEWIN *>(w)->DETAILBUTTON(); }},
    // Another location's stock levels, as received.
    {"STOCKLEVELS",
     [](QWidget *shell) {
         const QString current = QDir::currentPath();
         QDir::setCurrent(DataFolder);
         DialogText = QStringLiteral("LEVELS.NTH");
         QWidget *viewer = controls::makeWindow(QStringLiteral("STOCKLEVELS"), shell);
         QDir::setCurrent(current);
         ASSERT_NE(viewer, nullptr);
         viewer->show();
     },
     [](QWidget *w) { return static_cast<STOCKLEVELS *>(w)->OLEVELS(); },
     "LOGEXIT",
     {Route::CloseKey, Route::ToolBarClose, Route::MenuClose, Route::CloseBox, Route::RecordMove},
     true},
};

// A character field of the table that no control of the window shows.
QString unshownField(QWidget *window, const DBSERVER &table)
{
    QSet<QString> shown;
    for (QWidget *w : window->findChildren<QWidget *>())
        shown.insert(w->objectName().toUpper());
    for (const QObject *grid : window->findChildren<DBBROWSER *>())
        for (DATACOLUMN *c : static_cast<const DBBROWSER *>(grid)->Columns())
            shown.insert(c->Name);
    for (int pos = 1; pos <= table.FCount(); ++pos)
        if (table.FieldType(pos) == 'C' && table.FieldLen(pos) >= 2 &&
            !shown.contains(table.FieldName(pos)))
            return table.FieldName(pos);
    return {};
}

// Another station writes `value` into a field of the record.
void otherStationWrites(const QString &file, quint32 recno, const QString &field,
                        const QVariant &value)
{
    DBSERVER other(file, true, false);
    ASSERT_TRUE(other.Used() && other.GoTo(recno) && other.RLock()) << file.toStdString();
    other.FieldPut(field, value);
    other.Commit();
    other.Unlock();
}

} // namespace

// Opens the row's window as a user does and hands it to `work`; a window of
// its own (not a dialog) is closed afterwards when `work` left it open.
void TypingTest::withWindow(const RecordWindow &row, const std::function<void(QWidget *)> &work)
{
    const QString className = QString::fromLatin1(row.className);
    if (row.modal) {
        bool ran = false;
        dialogs.steps[className] = [&](QDialog *dialog) {
            ran = true;
            dialog->show();
            EXPECT_TRUE(activate(dialog));
            if (row.reach)
                row.reach(dialog);
            work(dialog);
            tidy();
            if (dialog->isVisible())
                dialog->reject();
            return dialog->result();
        };
        row.open(shell);
        tidy();
        dialogs.steps.erase(className);
        EXPECT_TRUE(ran) << row.className << " did not open";
        return;
    }
    row.open(shell);
    QCoreApplication::processEvents();
    // A child window of the main window's area, or a window of its own.
    QPointer<QWidget> window = shownChild(className);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (!window && top->objectName() == className && top->isVisible())
            window = top;
    ASSERT_FALSE(window.isNull()) << row.className << " did not open";
    ASSERT_TRUE(activate(window));
    if (row.reach)
        row.reach(window);
    work(window);
    tidy();
    if (window && window->isVisible()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            frame->close();
        else
            window->close();
    }
    tidy();
}

void TypingTest::useCalendar(DATESLE *date, bool choose, const std::function<void()> &meanwhile)
{
    bool opened = false;
    dialogs.steps[QStringLiteral("_DLGPECALENDAR")] = [&](QDialog *calendar) {
        opened = true;
        calendar->show();
        EXPECT_TRUE(activate(calendar));
        tidy();
        if (meanwhile)
            meanwhile();
        QTest::keyClick(calendar->findChild<PECALENDAR *>(),
                        choose ? Qt::Key_Return : Qt::Key_Escape);
        return calendar->result();
    };
    QTest::mouseClick(date->PB(), Qt::LeftButton);
    tidy();
    dialogs.steps.erase(QStringLiteral("_DLGPECALENDAR"));
    EXPECT_TRUE(opened) << "the calendar did not open";
}

// The table a target's value goes into: the grid's for a cell, else the
// window's.
DBSERVER *TypingTest::tableOf(QWidget *window, const RecordWindow &row, const Target &t)
{
    if (!t.column.isEmpty())
        if (auto *grid = qobject_cast<DBBROWSER *>(locate(window, t)))
            return grid->gridModel()->tableServer();
    return row.table(window);
}

// Two records in each record window's table, and the month's web orders,
// the count's work table and an order file to open.
void TypingTest::seedStore()
{
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, false);
        for (const auto &[code, name, onHand] :
             {std::tuple{"1", "ITEM ONE", 2}, std::tuple{"2", "ITEM TWO", 3}}) {
            ASSERT_TRUE(inventory.Append());
            inventory.PLU(QString::fromLatin1(code));
            inventory.PROD(QString::fromLatin1(name));
            inventory.ONHAND(onHand);
            inventory.Commit();
            inventory.Unlock();
        }
        INVENTORYREINDEX(inventory, ActiveInventoryFile);
    }
    fill(tablePath(StoreTable::Clients),
         {{{"CUSTNO", "C1"}, {"FNAME", "ANNA"}, {"LNAME", "SMITH"}},
          {{"CUSTNO", "C2"}, {"FNAME", "BEN"}, {"LNAME", "JONES"}}});
    fill(tablePath(StoreTable::Invoices), {{{"INV_NO", 1001},
                                            {"DOCTYPE", 1},
                                            {"LNAME", "SMITH"},
                                            {"INV_DATE", QDate(2026, 3, 1)},
                                            {"TOTAL", 100.0}},
                                           {{"INV_NO", 1002}, {"DOCTYPE", 1}, {"LNAME", "JONES"}}});
    fill(tablePath(StoreTable::Suppliers),
         {{{"COMPANY", "ACME"}, {"CUSTNO", "S1"}}, {{"COMPANY", "BOLT"}, {"CUSTNO", "S2"}}});
    fill(tablePath(StoreTable::Users), {{{"USERNAM", "ANNA"}, {"PRV", 4}}});
    MKDBF(QStringLiteral("LEVELS"), DataFolder + QStringLiteral("LEVELS.NTH"));
    fill(DataFolder + QStringLiteral("LEVELS.NTH"),
         {{{"PLU", "1"}, {"PROD", "ITEM ONE"}, {"ONHAND", 4}},
          {{"PLU", "2"}, {"PROD", "ITEM TWO"}, {"ONHAND", 5}}});
    fill(tablePath(StoreTable::BackOrders),
         {{{"PLU", "1"},
           {"PROD", "ITEM ONE"},
           {"LNAME", "SMITH"},
           {"ORDATE", QDate(2026, 3, 1)},
           {"QTY", 2}},
          {{"PLU", "2"}, {"PROD", "ITEM TWO"}, {"LNAME", "JONES"}}});
    fill(tablePath(StoreTable::Staff),
         {{{"USERNAM", "ANNA"}, {"FROM_DATE", QDate(2024, 3, 1)}, {"FROM_TIME", "09:00"}},
          {{"USERNAM", "ANNA"}, {"FROM_DATE", QDate(2024, 3, 2)}, {"FROM_TIME", "09:00"}}});
    {
        const QString order = DataFolder + QStringLiteral("PO/PO5000.POS");
        QDir().mkpath(DataFolder + QStringLiteral("PO"));
        MKDBF(QStringLiteral("ORDER"), order);
        fill(order,
             {{{"PLU", "1"}, {"PROD", "ITEM ONE"}, {"MATRIX", "SIZE,COLOUR,-,|S,RED,,0|M,RED,,0"}},
              {{"PLU", "2"}, {"PROD", "ITEM TWO"}}});
        DBSERVER t(order, false);
        POREINDEX(t, order);
        t.Close();
        station.settings().WRITESTRING("PO", "Last File", order);
    }
    {
        const QString orders = tablePath(StoreTable::WebOrders);
        MKDBF(QStringLiteral("ECOM"), orders);
        // The main window builds its index when it opens it.
        fill(orders, {{{"ORD_NO", "W1"}, {"LNAME", "SMITH"}, {"ORDATE", QDate(2026, 3, 1)}},
                      {{"ORD_NO", "W2"}, {"LNAME", "JONES"}, {"ORDATE", QDate(2026, 3, 2)}}});
    }
    {
        MKDBF(QStringLiteral("ADJUST"), DataFolder + QStringLiteral("ADJUST.DBF"));
        fill(DataFolder + QStringLiteral("ADJUST.DBF"),
             {{{"PLU", "1"}, {"PROD", "ITEM ONE"}, {"SHELFQTY", 4}, {"ONHAND", 2}},
              {{"PLU", "2"}, {"PROD", "ITEM TWO"}, {"SHELFQTY", 3}, {"ONHAND", 3}}});
        SERV_ADJUST work(DataFolder + QStringLiteral("ADJUST.DBF"), false, false);
        work.CreateIndex(DataFolder + QStringLiteral("ADJUST.CDX"), QStringLiteral("ADJUST"),
                         QStringLiteral("upper(PROD)"));
        work.CreateIndex(DataFolder + QStringLiteral("ADJUST.CDX"), QStringLiteral("PLU"),
                         QStringLiteral("Upper(PLU)"));
        work.Close();
    }
}

TEST_F(TypingTest, EveryBoundFieldKeepsWhatIsTypedWhateverEndsTheEditing)
{
    seedStore();
    startProgram();

    int typed = 0;
    for (const RecordWindow &row : kWindows) {
        SCOPED_TRACE(row.className);
        std::vector<Target> targets;
        QStringList witnesses = row.otherStationFields;
        QString windowFile;
        withWindow(row, [&](QWidget *window) {
            targets = targetsOf(window, *row.table(window));
            windowFile = row.table(window)->FileSpec();
            if (witnesses.isEmpty())
                witnesses = {unshownField(window, *row.table(window))};
        });
        EXPECT_FALSE(targets.empty()) << "nothing to type into";
        size_t routeIndex = 0;
        int escapes = 0;
        for (const Target &t : targets) {
            SCOPED_TRACE(t.describe());
            // Every other page edit whose Escape closes its window is left
            // by Escape.
            const Route route = t.escapeCloses && (escapes++ % 2 == 0)
                                    ? Route::Escape
                                    : row.routes[routeIndex++ % row.routes.size()];
            SCOPED_TRACE(routeName(route));
            // Escape in a cell editor abandons the cell.
            const bool cancels = route == Route::Escape && !t.column.isEmpty();
            QString file;
            quint32 recno = 0;
            QVariant before, expected, mark;
            QString witness;
            // A memo holds a text stored before, in small letters, that the
            // typing after it leaves as it is (capitals are for what is
            // typed).
            const QString kept = QStringLiteral("kept note");
            if (t.type == 'M' && t.column.isEmpty()) {
                DBSERVER records(windowFile, true, true);
                for (quint32 recno = 1; recno <= records.RecCount(); ++recno)
                    otherStationWrites(windowFile, recno, t.field, kept);
            }
            withWindow(row, [&](QWidget *window) {
                DBSERVER *table = tableOf(window, row, t);
                ASSERT_NE(table, nullptr);
                file = table->FileSpec();
                recno = table->RecNo();
                before = stored(t, table->FieldGet(t.field));
                for (const QString &text : textsFor(t)) {
                    expected = valueOf(t, typeInto(window, t, text).text);
                    if (t.type == 'M') {
                        EXPECT_EQ(before.toString(), kept);
                        EXPECT_EQ(expected.toString(), before.toString() + text)
                            << "the memo's text was changed by the typing after it";
                    }
                    if (expected != before)
                        break;
                }
                ASSERT_NE(expected, before) << "typing changed nothing";
                // Another station changes a field of the record the typing is
                // not for, between the window's read and its act.
                for (const QString &field : witnesses)
                    if (witness.isEmpty() && field != t.field && row.shared && !field.isEmpty() &&
                        table->FieldPos(field) > 0)
                        witness = field;
                mark = table->FieldType(table->FieldPos(witness)) == 'N'
                           ? QVariant(++typed + 0.5)
                           : QVariant(QStringLiteral("W%1").arg(++typed));
                if (!witness.isEmpty())
                    otherStationWrites(file, recno, witness, mark);
                QPointer<QWidget> shown = window;
                ASSERT_TRUE(endEditing(window, route, row.closeOperation)) << "no such way";
                tidy();
                if (closes(route) && !cancels) {
                    EXPECT_TRUE(shown.isNull() || !shown->isVisible()) << "the window stayed open";
                }
            });
            DBSERVER reader(file, true, true);
            ASSERT_TRUE(reader.Used() && reader.GoTo(recno)) << file.toStdString();
            EXPECT_EQ(stored(t, reader.FieldGet(t.field)), cancels ? before : expected);
            if (!witness.isEmpty()) {
                EXPECT_EQ(reader.FieldGet(witness).toString().trimmed(), mark.toString())
                    << "the other station's " << witness.toStdString() << " was lost";
            }
        }
    }
}

namespace
{

class RecordedPreviews : public PrintFilePreview
{
  public:
    bool preview(QWidget *, const QString &) override
    {
        DBSERVER work(PrintFile, false, true);
        for (work.GoTop(); !work.EOF_(); work.Skip(1))
            printed << work.FieldGet(QStringLiteral("LINE")).toString().trimmed();
        return true;
    }
    QStringList printed;
};

Target controlNamed(int tab, const char *name)
{
    Target t;
    t.tab = tab;
    t.name = QString::fromLatin1(name);
    return t;
}

Target cellOf(int tab, const char *grid, const char *column)
{
    Target t = controlNamed(tab, grid);
    t.column = QString::fromLatin1(column);
    return t;
}

// The control of that name, on the page of the window that holds it.
Target controlOnItsPage(QWidget *window, const char *name)
{
    Target t = controlNamed(-1, name);
    if (QTabWidget *tabs = tabsOf(window))
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (tabs->widget(tab)->findChild<QWidget *>(t.name))
                t.tab = tab;
    return t;
}

// Another station puts `value` into the field of both records of the file.
void bothRecordsHold(const QString &file, const char *field, const QVariant &value)
{
    for (const quint32 recno : {1u, 2u})
        otherStationWrites(file, recno, QString::fromLatin1(field), value);
}

const RecordWindow &windowRow(const char *className)
{
    for (const RecordWindow &row : kWindows)
        if (qstrcmp(row.className, className) == 0)
            return row;
    ADD_FAILURE() << className;
    return kWindows[0];
}

QVariant fieldOf(const QString &file, quint32 recno, const char *field)
{
    DBSERVER reader(file, true, true);
    EXPECT_TRUE(reader.Used() && reader.GoTo(recno)) << file.toStdString();
    return reader.FieldGet(QString::fromLatin1(field));
}

// The record a window shows and the date a field of it holds, read back
// from the table as another station reads it.
struct ShownDate {
    QString file;
    quint32 recno = 0;
    const char *field = nullptr;
    QDate before;
    static ShownDate of(const DBSERVER &table, const char *field)
    {
        return {table.FileSpec(), table.RecNo(), field,
                table.FieldGet(QString::fromLatin1(field)).toDate()};
    }
    QDate stored() const { return fieldOf(file, recno, field).toDate(); }
};

} // namespace

// The cases the issue names, each typed and ended as it tells: what the
// control shows and refuses as it is typed, and what the table holds after.
TEST_F(TypingTest, TheNamedCasesKeepWhatIsTypedAndRefuseWhatTheFieldCannotTake)
{
    seedStore();
    messages.accept << QStringLiteral("CONFIRM");
    RecordedPreviews previews;
    ScopedService<PrintFilePreview> usePreviews(previews);
    startProgram();
    const QString setup = tablePath(StoreTable::Setup);
    const QString orders = tablePath(StoreTable::WebOrders);
    const QString staff = tablePath(StoreTable::Staff);
    const QString backOrders = tablePath(StoreTable::BackOrders);
    const QString order = DataFolder + QStringLiteral("PO/PO5000.POS");
    const QString invoices = tablePath(StoreTable::Invoices);
    const auto route = [this](Route r, const char *close) {
        return [this, r, close](QWidget *w) { ASSERT_TRUE(endEditing(w, r, close)); };
    };
    const auto click = [](const char *button) {
        return [button](QWidget *w) {
            QWidget *found = nullptr;
            for (QToolBar *bar : w->findChildren<QToolBar *>())
                for (QAction *action : bar->actions())
                    if (action->text() == QLatin1String(button))
                        found = bar->widgetForAction(action);
            if (!found)
                found = w->findChild<QPushButton *>(QString::fromLatin1(button));
            ASSERT_NE(found, nullptr) << button;
            QTest::mouseClick(found, Qt::LeftButton);
        };
    };
    const auto holds = [](const QString &file, quint32 recno, const char *field, QVariant value) {
        return [file, recno, field, value] {
            const QVariant v = fieldOf(file, recno, field);
            if (value.typeId() == QMetaType::QString) {
                EXPECT_EQ(v.toString().trimmed(), value.toString()) << field;
            } else if (value.typeId() == QMetaType::QDate) {
                EXPECT_EQ(v.toDate(), value.toDate()) << field;
            } else {
                EXPECT_DOUBLE_EQ(v.toDouble(), value.toDouble()) << field;
            }
        };
    };
    const struct {
        const char *what;
        const char *window;
        Target target;
        const char *typed;
        std::function<void(QWidget *)> end;
        const char *shown; // what the control shows once typed
        int beeps;         // keys refused, counted by a cell editor
        bool staysOpen;    // the window refused to close on the value
        std::function<void()> check;
    } cases[] = {
        {"settings: the tax rate, then F12", "SETUPWIN", controlNamed(0, "TAX1"), "7.5",
         route(Route::CloseKey, "SETUPCLOSE"), " 7.500", 0, false, holds(setup, 1, "TAX1", 7.5)},
        {"settings: the tax rate, then the tool bar's Close", "SETUPWIN", controlNamed(0, "TAX1"),
         "7.5", route(Route::ToolBarClose, "SETUPCLOSE"), " 7.500", 0, false,
         holds(setup, 1, "TAX1", 7.5)},
        {"web orders: paid by, then F12", "E_COMMERCE", controlNamed(-1, "PAIDBY"), "CARD",
         route(Route::CloseKey, "PBCLOSE"), "CARD", 0, false, holds(orders, 1, "PAIDBY", "CARD")},
        {"web orders: paid by, then the tool bar's Close", "E_COMMERCE", controlNamed(-1, "PAIDBY"),
         "CARD", route(Route::ToolBarClose, "PBCLOSE"), "CARD", 0, false,
         holds(orders, 1, "PAIDBY", "CARD")},
        {"web orders: paid by, then Escape", "E_COMMERCE", controlNamed(-1, "PAIDBY"), "CARD",
         route(Route::Escape, "PBCLOSE"), "CARD", 0, false, holds(orders, 1, "PAIDBY", "CARD")},
        {"web orders: paid by, then File > Close", "E_COMMERCE", controlNamed(-1, "PAIDBY"), "CARD",
         route(Route::MenuClose, "PBCLOSE"), "CARD", 0, false, holds(orders, 1, "PAIDBY", "CARD")},
        {"web orders: paid by, then F10 prints it", "E_COMMERCE", controlNamed(-1, "PAIDBY"),
         "CASH", [](QWidget *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10); },
         "CASH", 0, true,
         [&previews] {
             EXPECT_TRUE(previews.printed.contains(QStringLiteral("Paid By: Cash")))
                 << previews.printed.join('\n').toStdString();
         }},
        {"web orders: the total takes digits and one point, letters refused", "E_COMMERCE",
         controlNamed(-1, "TOTAL"), "ab7.5.1", route(Route::CloseKey, "PBCLOSE"), "7.51", 0, false,
         holds(orders, 1, "TOTAL", 7.51)},
        {"web orders: digits past the total's whole places are refused", "E_COMMERCE",
         controlNamed(-1, "TOTAL"), "12345678901", route(Route::ToolBarClose, "PBCLOSE"),
         "123456789.00", 2, false, holds(orders, 1, "TOTAL", 123456789.0)},
        {"web orders: a tax rate longer than its field is refused", "E_COMMERCE",
         controlNamed(-1, "TAX1RATE"), "12345.5", route(Route::MenuClose, "PBCLOSE"), "123.5000", 2,
         false, holds(orders, 1, "TAX1RATE", 123.5)},
        {"batch count: a count typed, then the tool bar's Update posts it", "AADJUST",
         cellOf(-1, "DBBROWSER", "SHELFQTY"), "20",
         [click](QWidget *w) {
             // A sale at another register meanwhile: the count replaces the
             // on hand the posting reads.
             otherStationWrites(ActiveInventoryFile, 1, QStringLiteral("ONHAND"), 7);
             click("Update")(w);
         },
         nullptr, 0, true,
         [this] {
             EXPECT_DOUBLE_EQ(fieldOf(ActiveInventoryFile, 1, "ONHAND").toDouble(), 20);
             EXPECT_TRUE(
                 messages.boxes.contains(QStringLiteral("INFO: 1 stock counts were adjusted.")))
                 << messages.boxes.join('\n').toStdString();
         }},
        {"staff shifts: a date that cannot be read keeps the stored one", "STAFFSALESWIN",
         cellOf(-1, "ODCBBROWSER1", "FROM_DATE"), "13452024", click("CLOSEBUTTON"), "13/45/2024", 0,
         true, holds(staff, 1, "FROM_DATE", QDate(2024, 3, 1))},
        {"staff shifts: letters in a date are refused", "STAFFSALESWIN",
         cellOf(-1, "ODCBBROWSER1", "FROM_DATE"), "abc", click("CLOSEBUTTON"), "03/01/2024", 2,
         false, holds(staff, 1, "FROM_DATE", QDate(2024, 3, 1))},
        {"staff shifts: a letter in the sales is refused", "STAFFSALESWIN",
         cellOf(-1, "ODCBBROWSER1", "SALES"), "12a3", click("CLOSEBUTTON"), "     123.  ", 1, false,
         holds(staff, 1, "SALES", 123.0)},
        {"staff shifts: digits past the last place of the sales are refused", "STAFFSALESWIN",
         cellOf(-1, "ODCBBROWSER1", "SALES"), "123456789012", click("CLOSEBUTTON"), "12345678.90",
         2, false, holds(staff, 1, "SALES", 12345678.90)},
        {"customer orders: a date that cannot be read keeps the stored one", "BACKORDERS",
         cellOf(0, "BROWSER", "ORDATE"), "13452024", route(Route::PageChange, nullptr),
         "13/45/2024", 0, true, holds(backOrders, 1, "ORDATE", QDate(2026, 3, 1))},
        {"customer orders: digits past the last place of the quantity are refused", "BACKORDERS",
         cellOf(0, "BROWSER", "QTY"), "123456789", route(Route::PageChange, nullptr), "12345.67", 2,
         true, holds(backOrders, 1, "QTY", 12345.67)},
        {"purchase-order matrix: letters refused, Save takes the open cell", "POWIN",
         cellOf(2, "MATRIXGRID", "MATRIXQTY"), "abc2", click("SAVEBUTTON"), "      2.  ", 2, true,
         [order] {
             EXPECT_EQ(fieldOf(order, 1, "MATRIX").toString(),
                       "SIZE,COLOUR,-,|M,RED,,2.00|S,RED,,0.00");
             EXPECT_DOUBLE_EQ(fieldOf(order, 1, "ORDQTY").toDouble(), 2);
         }},
        {"client documents: a date that cannot be read keeps the stored one", "POS_INVOICEWIN",
         controlNamed(-1, "INV_DATE"), "31/31/2026", click("CLOSEBUTTON"), "31/31/2026", 0, true,
         holds(invoices, 1, "INV_DATE", QDate(2026, 3, 1))},
        {"client documents: letters in an amount are refused", "POS_INVOICEWIN",
         controlNamed(-1, "TOTAL"), "12a3", click("CLOSEBUTTON"), "123.00", 0, false,
         holds(invoices, 1, "TOTAL", 123.0)},
        {"client documents: an amount longer than its field is refused", "POS_INVOICEWIN",
         controlNamed(-1, "TOTAL"), "12345678901234", click("CLOSEBUTTON"), "123456789.00", 5,
         false, holds(invoices, 1, "TOTAL", 123456789.0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        withWindow(windowRow(c.window), [&](QWidget *window) {
            const Typing typing = typeInto(window, c.target, QString::fromLatin1(c.typed));
            if (c.shown) {
                EXPECT_EQ(typing.text, QString::fromLatin1(c.shown));
            }
            EXPECT_EQ(typing.beeps, c.beeps);
            QPointer<QWidget> shown = window;
            c.end(window);
            tidy();
            EXPECT_EQ(!shown.isNull() && shown->isVisible(), c.staysOpen);
            // A cell that refused its text is left by Escape, as it was.
            if (shown)
                for (DBBROWSER *grid : shown->findChildren<DBBROWSER *>())
                    if (QWidget *editor = grid->editor())
                        QTest::keyClick(editor, Qt::Key_Escape);
        });
        c.check();
    }
}

// A date that cannot be read is refused by every route that ends its
// editing: the window stays as it was (open, on the same record, the date's
// page in front), the field keeps its text with a beep, and the table keeps
// the date it had. Mended, it is taken.
TEST_F(TypingTest, ADateThatCannotBeReadIsKeptAndNeverWrittenWhateverEndsTheEditing)
{
    seedStore();
    bothRecordsHold(ActiveInventoryFile, "LASTUPD", QDate(2026, 3, 1));
    bothRecordsHold(tablePath(StoreTable::Invoices), "INV_DATE", QDate(2026, 12, 29));
    startProgram();
    // A date edit types its digits into the date's places; the invoice's
    // Detail page takes its date in a plain edit, typed as text.
    const char *const dateEdit[] = {"13452024", "13/45/2024", "04162025"};
    const char *const plainEdit[] = {"13/45/2024", "13/45/2024", "04/16/2025"};
    const char *const plainNoDay[] = {"02/30/2026", "02/30/2026", "04/16/2025"};
    const struct {
        const char *window;
        const char *control;
        Route route;
        const char *const *texts; // typed, shown, mended
    } cases[] = {
        {"INVWIN", "LASTUPD", Route::CloseKey, dateEdit},
        {"INVWIN", "LASTUPD", Route::ToolBarClose, dateEdit},
        {"INVWIN", "LASTUPD", Route::MenuClose, dateEdit},
        {"INVWIN", "LASTUPD", Route::CloseBox, dateEdit},
        {"INVWIN", "LASTUPD", Route::PageChange, dateEdit},
        {"INVWIN", "LASTUPD", Route::RecordMove, dateEdit},
        {"RMAWIN", "CUST_RDATE", Route::Escape, dateEdit},
        {"INVOICEWIN", "INV_DATE", Route::ToolBarClose, plainEdit},
        {"INVOICEWIN", "INV_DATE", Route::Tab, plainNoDay},
        {"INVOICEWIN", "INV_DATE", Route::CloseBox, plainEdit},
        {"INVOICEWIN", "INV_DATE", Route::RecordMove, plainNoDay},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.control) + " then " + routeName(c.route));
        const RecordWindow &row = windowRow(c.window);
        ShownDate record;
        withWindow(row, [&](QWidget *window) {
            record = ShownDate::of(*row.table(window), c.control);
            const Target t = controlOnItsPage(window, c.control);
            const QString shownText = QString::fromLatin1(c.texts[1]);
            EXPECT_EQ(typeInto(window, t, QString::fromLatin1(c.texts[0])).text, shownText);
            RecordedBell bell;
            QPointer<QWidget> shown = window;
            ASSERT_TRUE(endEditing(window, c.route, row.closeOperation));
            tidy();
            // Left by a page change or Tab, the date keeps its text on its
            // page; the close that follows is refused.
            if (c.route == Route::PageChange || c.route == Route::Tab) {
                EXPECT_GE(bell.beeps, 1) << "left without a beep";
                ASSERT_TRUE(endEditing(window, Route::CloseKey, row.closeOperation));
                tidy();
            }
            ASSERT_FALSE(shown.isNull());
            EXPECT_TRUE(window->isVisible()) << "the window closed";
            EXPECT_GE(bell.beeps, 1);
            auto *date = qobject_cast<QLineEdit *>(locate(window, t));
            ASSERT_NE(date, nullptr);
            EXPECT_EQ(date->text(), shownText) << "the text is kept";
            EXPECT_TRUE(date->isVisible()) << "its page is in front";
            EXPECT_EQ(QApplication::focusWidget(), date);
            EXPECT_EQ(row.table(window)->RecNo(), record.recno) << "the record moved";
            EXPECT_EQ(record.stored(), record.before);
            // Mended, the date is taken as the window closes.
            typeInto(window, t, QString::fromLatin1(c.texts[2]));
            ASSERT_TRUE(endEditing(window, row.modal ? Route::Escape : Route::CloseBox,
                                   row.closeOperation));
            tidy();
            EXPECT_TRUE(shown.isNull() || !shown->isVisible());
        });
        EXPECT_EQ(record.stored(), QDate(2025, 4, 16));
    }
}

// A value a window cannot take keeps that window, and with it the program,
// open when the main window closes: the user mends it or leaves the field,
// and the program then ends.
TEST_F(TypingTest, AValueAWindowCannotTakeKeepsTheProgramOpenUntilItIsMended)
{
    seedStore();
    startProgram();
    shell->command(4172)->trigger(); // Sales Staff
    QCoreApplication::processEvents();
    QPointer<QWidget> staff = shownChild(QStringLiteral("STAFFSALESWIN"));
    ASSERT_FALSE(staff.isNull());
    ASSERT_TRUE(activate(staff));
    const Typing typing =
        typeInto(staff, cellOf(-1, "ODCBBROWSER1", "FROM_DATE"), QStringLiteral("13452024"));
    EXPECT_EQ(typing.text, QStringLiteral("13/45/2024"));

    shell->close();
    tidy();
    ASSERT_FALSE(shell.isNull());
    EXPECT_FALSE(shell->isShutDown());
    EXPECT_TRUE(shell->isVisible());
    ASSERT_FALSE(staff.isNull());
    EXPECT_TRUE(staff->isVisible());
    auto *grid = staff->findChild<DBBROWSER *>();
    ASSERT_NE(grid->editor(), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(grid->editor())->text(), QStringLiteral("13/45/2024"));

    // Escape leaves the cell as it was; then the program ends.
    QTest::keyClick(grid->editor(), Qt::Key_Escape);
    QPointer<STANDARDSHELLWINDOW> program = shell.data();
    shell->close();
    tidy();
    EXPECT_TRUE(program.isNull() || program->isShutDown());
    EXPECT_EQ(fieldOf(tablePath(StoreTable::Staff), 1, "FROM_DATE").toDate(), QDate(2024, 3, 1));
}

// The calendar opened on a date that cannot be read shows today only to open
// on: nothing is stored while it is open (the field loses the focus to it),
// its Escape leaves the field and the record as they were (the text still
// refused as the window closes), and a date chosen in it is taken as the
// field's own when the window closes.
TEST_F(TypingTest, TheCalendarStoresNothingWhileItIsOpenAndItsEscapeLeavesTheDate)
{
    seedStore();
    bothRecordsHold(ActiveInventoryFile, "LASTUPD", QDate(2026, 12, 15));
    bothRecordsHold(tablePath(StoreTable::Clients), "BIRTHDAY", QDate(1980, 2, 28));
    startProgram();
    const struct {
        const char *window;
        const char *control;
        bool choose; // Enter in the calendar, else Escape
    } cases[] = {{"INVWIN", "LASTUPD", false},
                 {"CLIENTWIN", "BIRTHDAY", false},
                 {"CLIENTWIN", "BIRTHDAY", true}};
    const QDate today = clock.now().date();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.choose ? ", a date chosen" : ", Escape"));
        const RecordWindow &row = windowRow(c.window);
        ShownDate record;
        withWindow(row, [&](QWidget *window) {
            record = ShownDate::of(*row.table(window), c.control);
            ASSERT_TRUE(record.before.isValid());
            const Target t = controlOnItsPage(window, c.control);
            EXPECT_EQ(typeInto(window, t, QStringLiteral("13452026")).text,
                      QStringLiteral("13/45/2026"));
            auto *date = qobject_cast<DATESLE *>(locate(window, t));
            ASSERT_NE(date, nullptr);
            QString shownWhileOpen;
            QDate storedWhileOpen;
            useCalendar(date, c.choose, [&] {
                shownWhileOpen = date->text();
                storedWhileOpen = record.stored();
            });
            ASSERT_TRUE(activate(window));
            EXPECT_EQ(shownWhileOpen, dateToText(today)) << "the calendar opens on today";
            EXPECT_EQ(storedWhileOpen, record.before) << "stored while the calendar was open";
            EXPECT_EQ(record.stored(), record.before);
            EXPECT_EQ(date->text(), c.choose ? dateToText(today) : QStringLiteral("13/45/2026"));
            QPointer<QWidget> shown = window;
            RecordedBell bell;
            ASSERT_TRUE(endEditing(window, Route::CloseBox, row.closeOperation));
            tidy();
            if (c.choose) {
                EXPECT_TRUE(shown.isNull() || !shown->isVisible());
                return;
            }
            // The text the calendar left is still the one typed: the close
            // refuses it, and the record keeps its date until it is mended.
            ASSERT_FALSE(shown.isNull());
            EXPECT_TRUE(window->isVisible()) << "the window closed";
            EXPECT_GE(bell.beeps, 1);
            EXPECT_EQ(date->text(), QStringLiteral("13/45/2026"));
            EXPECT_EQ(record.stored(), record.before);
            typeInto(window, t, QStringLiteral("04162025"));
            ASSERT_TRUE(endEditing(window, Route::CloseBox, row.closeOperation));
            tidy();
            EXPECT_TRUE(shown.isNull() || !shown->isVisible());
        });
        EXPECT_EQ(record.stored(), c.choose ? today : QDate(2025, 4, 16));
    }
}

// The main window's close box takes or refuses each open window's pending
// edit as closing that window would: a date that cannot be read keeps the
// program open with it, also when the calendar was opened on it and
// cancelled; once mended, the program ends with the date taken.
TEST_F(TypingTest, TheMainWindowsCloseBoxTakesOrRefusesEachWindowsPendingEdit)
{
    seedStore();
    bothRecordsHold(tablePath(StoreTable::Clients), "BIRTHDAY", QDate(1980, 2, 28));
    for (const bool calendarCancelled : {false, true}) {
        SCOPED_TRACE(calendarCancelled ? "the calendar opened and cancelled" : "typed");
        startProgram();
        QPointer<QWidget> clients = openFromShell(4167, QStringLiteral("CLIENTWIN"));
        ASSERT_FALSE(clients.isNull());
        ASSERT_TRUE(activate(clients));
        const quint32 recno = windowRow("CLIENTWIN").table(clients)->RecNo();
        const Target t = controlOnItsPage(clients, "BIRTHDAY");
        EXPECT_EQ(typeInto(clients, t, QStringLiteral("13452026")).text,
                  QStringLiteral("13/45/2026"));
        auto *date = qobject_cast<DATESLE *>(locate(clients, t));
        ASSERT_NE(date, nullptr);
        if (calendarCancelled) {
            useCalendar(date, false);
            ASSERT_TRUE(activate(clients));
        }

        // The close request the window system sends for the close box.
        RecordedBell bell;
        shell->windowHandle()->close();
        tidy();
        ASSERT_FALSE(shell.isNull());
        EXPECT_FALSE(shell->isShutDown());
        EXPECT_TRUE(shell->isVisible());
        ASSERT_FALSE(clients.isNull());
        EXPECT_TRUE(clients->isVisible());
        EXPECT_GE(bell.beeps, 1);
        EXPECT_EQ(date->text(), QStringLiteral("13/45/2026"));
        EXPECT_EQ(fieldOf(tablePath(StoreTable::Clients), recno, "BIRTHDAY").toDate(),
                  QDate(1980, 2, 28));

        // Mended, the date is taken and the program ends.
        typeInto(clients, t, QStringLiteral("04162025"));
        QPointer<STANDARDSHELLWINDOW> program = shell.data();
        shell->windowHandle()->close();
        tidy();
        EXPECT_TRUE(program.isNull() || program->isShutDown());
        EXPECT_EQ(fieldOf(tablePath(StoreTable::Clients), recno, "BIRTHDAY").toDate(),
                  QDate(2025, 4, 16));
        bothRecordsHold(tablePath(StoreTable::Clients), "BIRTHDAY", QDate(1980, 2, 28));
    }
}

namespace
{

// The page around a control that steps its record with "<" and ">": the
// nearest widget with UPBUTTON and DOWNBUTTON operations.
QObject *steppingPage(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (w->metaObject()->indexOfMethod("DOWNBUTTON()") >= 0 &&
            w->metaObject()->indexOfMethod("UPBUTTON()") >= 0)
            return w;
    return nullptr;
}

} // namespace

// The window's own code moving its record while a field is still being
// typed into (no key, click or command ended the editing first, as when the
// page's ">" is run by the program) takes what was typed into the record
// typed on before it leaves it; the record moved to keeps what it held.
TEST_F(TypingTest, AMoveTheWindowMakesTakesWhatIsTypedIntoTheRecordItLeaves)
{
    seedStore();
    startProgram();
    for (const char *className : {"INVWIN", "CLIENTWIN", "INVOICEWIN", "SUPPLIERWIN", "POWIN"}) {
        SCOPED_TRACE(className);
        const RecordWindow &row = windowRow(className);
        // One field of each page that steps its record.
        std::vector<Target> targets;
        withWindow(row, [&](QWidget *window) {
            QSet<int> pages;
            for (const Target &t : targetsOf(window, *row.table(window)))
                if (t.column.isEmpty() && !pages.contains(t.tab) &&
                    qobject_cast<QLineEdit *>(locate(window, t)) &&
                    steppingPage(locate(window, t))) {
                    pages.insert(t.tab);
                    targets.push_back(t);
                }
        });
        EXPECT_FALSE(targets.empty()) << "no page steps its record";
        for (const Target &t : targets) {
            SCOPED_TRACE(t.describe());
            QString file;
            quint32 typedOn = 0, movedTo = 0;
            QVariant expected, otherBefore;
            withWindow(row, [&](QWidget *window) {
                QObject *page = steppingPage(locate(window, t));
                ASSERT_NE(page, nullptr);
                DBSERVER *table = row.table(window);
                // From the first record, so that ">" has one to go to.
                QMetaObject::invokeMethod(page, "UPBUTTON");
                QMetaObject::invokeMethod(page, "UPBUTTON");
                file = table->FileSpec();
                typedOn = table->RecNo();
                const QVariant before = stored(t, table->FieldGet(t.field));
                for (const QString &text : textsFor(t)) {
                    expected = valueOf(t, typeInto(window, t, text).text);
                    if (expected != before)
                        break;
                }
                ASSERT_NE(expected, before) << "typing changed nothing";
                ASSERT_TRUE(locate(window, t)->hasFocus());
                QMetaObject::invokeMethod(page, "DOWNBUTTON");
                movedTo = table->RecNo();
                ASSERT_NE(movedTo, typedOn) << "the record did not move";
                otherBefore = stored(t, table->FieldGet(t.field));
            });
            DBSERVER reader(file, true, true);
            ASSERT_TRUE(reader.Used() && reader.GoTo(typedOn)) << file.toStdString();
            EXPECT_EQ(stored(t, reader.FieldGet(t.field)), expected)
                << "what was typed did not reach the record typed on";
            ASSERT_TRUE(reader.GoTo(movedTo));
            EXPECT_EQ(stored(t, reader.FieldGet(t.field)), otherBefore)
                << "what was typed went into the record moved to";
        }
    }
}
