// The register window and its start-up: the controls of its resource, the
// fit on a 1024 x 768 screen, the tables it opens and makes, the location's
// setup record, the faults that close it, and the registry's "POS".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>

#include "controls/screenarea.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "register/sale/registerwindows.h"
#include "register_in_shell.h"
#include "register_station.h"
#include "shell/shellwindow.h"
#include "support/named_child.h"
#include "support/scoped_window.h"
#include "tables/mkdbf.h"

namespace
{

using RegisterStartUp = RegisterStation;

class FixedScreen : public ScreenArea
{
  public:
    explicit FixedScreen(int width) : width_(width) {}
    int clientWidth(const QWidget *) override { return width_; }

  private:
    int width_;
};

void removeTable(StoreTable table)
{
    for (const QString &file : {tablePath(table), tableIndexPath(table)})
        if (!file.isEmpty())
            QFile::remove(platform::findFile(file));
    QFile::remove(platform::findFile(memoFileOf(tablePath(table))));
}

int recordCount(StoreTable table)
{
    DBSERVER t(tablePath(table), true, true);
    return t.Used() ? int(t.RecCount()) : -1;
}

TEST_F(RegisterStartUp, TheWindowShowsEveryControlWholeOnA1024By768Screen)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_TRUE(pos->isVisible());
    EXPECT_LE(pos->frameGeometry().width(), 1024);
    EXPECT_LE(pos->frameGeometry().height() + 40, 768) << "with the owner's title and menu";
    const QRect client = pos->rect();
    const QStringList captions = {
        "Stock Code", "Quantity", "Description", "Price Each", "Line Total", "Credits",
        "Pay",        "FastKeys", "Options",     "Staff",      "Client",     "TAXES",
        "TOTAL",      "Help",     "SUBTOTAL",    "CHANGE",     "OK",         "Find",
        "Delete",     "Discount", "Qty 1",       "Cash Sale"};
    QStringList seen;
    for (QWidget *w : pos->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(pos))
            continue;
        EXPECT_TRUE(client.contains(w->geometry())) << w->objectName().toStdString();
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QPushButton *>(w))
            text = button->text();
        if (text.trimmed().isEmpty())
            continue;
        seen << text.trimmed();
        const QFontMetricsF metrics(w->font());
        EXPECT_LE(metrics.horizontalAdvance(text), w->width()) << text.toStdString();
        EXPECT_LE(metrics.height(), w->height()) << text.toStdString();
    }
    for (const QString &caption : captions)
        EXPECT_TRUE(seen.contains(caption)) << caption.toStdString();
    // A whole row of the sale shows beside the list's scroll bar.
    const QFontMetricsF list(pos->ODCLINEITEMS->font());
    EXPECT_LE(list.horizontalAdvance(QString(84, '0')), pos->ODCLINEITEMS->viewport()->width());
    EXPECT_FALSE(pos->ODCMLECLIENT->isVisibleTo(pos));
    EXPECT_FALSE(pos->ODCMLESHIPTO->isVisibleTo(pos));
    EXPECT_TRUE(pos->ODCSLEAMTDUE->isReadOnly());
    EXPECT_EQ(pos->ODCPLUNUM->maxLength(), 16);
}

TEST_F(RegisterStartUp, ButtonsGoOffAroundADialogButTheStockCodeFieldStaysOpen)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(pos->pushButtons().size(), 15);
    pos->BUTTONSOFF();
    for (QPushButton *b : pos->pushButtons())
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(pos->ODCPLUNUM->isEnabled());
    pos->BUTTONSON();
    for (QPushButton *b : pos->pushButtons())
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(RegisterStartUp, ClickingIntoTheListSelectsTheWholeLine)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->activateWindow();
    pos->LINEITEMS("FIRST LINE\r\nSECOND LINE\r\nTHIRD LINE");
    struct Case {
        int caret;
        int start;
        int end;
        int line;
    };
    // Offsets count one character per line break, as the list holds them.
    const Case cases[] = {{3, 0, 10, 1}, {27, 23, 33, 3}, {15, 11, 22, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caret);
        QTextCursor cursor = pos->ODCLINEITEMS->textCursor();
        cursor.setPosition(c.caret);
        pos->ODCLINEITEMS->setTextCursor(cursor);
        EXPECT_EQ(pos->CURRENTLINENUMBER(), c.line);
        pos->ODCPLUNUM->setFocus();
        pos->ODCLINEITEMS->setFocus();
        pos->EDITFOCUSCHANGE();
        EXPECT_EQ(pos->ODCLINEITEMS->textCursor().selectionStart(), c.start);
        EXPECT_EQ(pos->ODCLINEITEMS->textCursor().selectionEnd(), c.end);
        EXPECT_TRUE(pos->LDELETELINES);
    }
    // Into another multi-line edit: the selection and the flag go.
    pos->ODCMLECLIENT->show();
    pos->ODCMLECLIENT->setFocus();
    pos->EDITFOCUSCHANGE();
    EXPECT_FALSE(pos->ODCLINEITEMS->textCursor().hasSelection());
    EXPECT_FALSE(pos->LDELETELINES);
    pos->LINEITEMS(QString());
    EXPECT_EQ(pos->CURRENTLINENUMBER(), 1);
}

// The register as the main window opens it, clicked with the mouse: the
// click that brings the focus into the list selects the line it lands on,
// and pressing a push button afterwards keeps the selection.
TEST_F(RegisterStartUp, AClickIntoTheListOfTheOpenRegisterSelectsTheLineClicked)
{
    RegisterInShell opened;
    POS *pos = opened.pos;
    ASSERT_NE(pos, nullptr);
    QApplication::setActiveWindow(&opened.shell);
    pos->LINEITEMS("FIRST LINE\r\nSECOND LINE\r\nTHIRD LINE");
    struct Case {
        int line; // 0-based
        int start;
        int end;
    };
    // The caret starts on the first line; each line is clicked twice, the
    // second time with the caret already on it.
    for (const Case &c :
         {Case{0, 0, 10}, Case{0, 0, 10}, Case{2, 23, 33}, Case{2, 23, 33}, Case{1, 11, 22}}) {
        SCOPED_TRACE(c.line);
        pos->ODCPLUNUM->setFocus();
        QPlainTextEdit *list = pos->ODCLINEITEMS;
        const QRect line =
            list->cursorRect(QTextCursor(list->document()->findBlockByNumber(c.line)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(line.x() + 30, line.center().y()));
        ASSERT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(list->textCursor().selectionStart(), c.start);
        EXPECT_EQ(list->textCursor().selectionEnd(), c.end);
        EXPECT_TRUE(pos->LDELETELINES);
        pos->OCCPOSDELETEITEM->setFocus();
        EXPECT_EQ(list->textCursor().selectionStart(), c.start);
        EXPECT_TRUE(pos->LDELETELINES);
    }
    pos->LINEITEMS(QString());
    pos->close();
}

TEST_F(RegisterStartUp, TablesThatStartUpMakesAreMadeWhenMissing)
{
    for (StoreTable t : {StoreTable::Clients, StoreTable::Invoices, StoreTable::BackOrders,
                         StoreTable::SalesLog, StoreTable::DrawerTotals})
        removeTable(t);
    POS *pos = open();
    ASSERT_NE(pos, nullptr) << "the register opens";
    EXPECT_TRUE(messages.boxes().empty());
    for (StoreTable t : {StoreTable::Clients, StoreTable::Invoices, StoreTable::BackOrders}) {
        SCOPED_TRACE(tableEntry(t).name);
        EXPECT_EQ(recordCount(t), 0);
        EXPECT_FALSE(platform::findFile(tableIndexPath(t)).isEmpty()) << "with its index";
    }
    // The sales log and the drawer totals each get one blank record.
    EXPECT_EQ(recordCount(StoreTable::SalesLog), 1);
    EXPECT_EQ(recordCount(StoreTable::DrawerTotals), 1);
    EXPECT_EQ(pos->OCLIENT->OrderNumber(), 6);
    EXPECT_EQ(pos->OINVOICE->OrderNumber(), 3);
    EXPECT_EQ(pos->OINVENTORY->OrderNumber(), int(INVENTORYSERVER::ByCode));
}

TEST_F(RegisterStartUp, TablesItDoesNotMakeAreReportedAndTheRegisterStaysClosed)
{
    removeTable(StoreTable::Staff);
    testsupport::ScopedWindow none("POS", controls::WindowFactory{});
    registerRegisterWindows();
    EXPECT_EQ(controls::makeWindow("POS", &owner_), nullptr);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "FILE BUSY");
    EXPECT_TRUE(messages.last().text.startsWith("A data file was busy."));
}

// A setup table that cannot be opened is reported by its status, under the
// status's caption, and the register stays closed.
TEST_F(RegisterStartUp, ASetupTableThatCannotBeOpenedIsReportedUnderItsStatusCaption)
{
    DBSERVER held(tablePath(StoreTable::Setup), false, false);
    ASSERT_TRUE(held.Used());
    DBSERVER refused(tablePath(StoreTable::Setup), true, false);
    ASSERT_FALSE(refused.Used());
    EXPECT_EQ(open(), nullptr);
    ASSERT_FALSE(messages.boxes().empty());
    EXPECT_EQ(messages.last().title, "FILE BUSY");
    EXPECT_EQ(messages.last().title, refused.StatusCaption());
    EXPECT_EQ(messages.last().text, refused.Status());
}

TEST_F(RegisterStartUp, ANewLocationGetsItsSetupRecordWithDefaults)
{
    station().useLocation("NEW");
    QDir().mkpath(DataFolder);
    MKDBF("INV", ActiveInventoryFile);
    fillInventory(testItems());
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "SETUP FILE WARNING");
    EXPECT_EQ(messages.last().text,
              "Preference settings for location NEW were not found. Default settings have been "
              "applied. To change them please visit the Setup screen.");
    DBSERVER setup(tablePath(StoreTable::Setup), true, true);
    setup.GoBottom();
    EXPECT_EQ(setup.FieldGet("LOC").toString().trimmed(), "NEW");
    EXPECT_TRUE(setup.FieldGet("CARRYCSZ").toBool());
    EXPECT_DOUBLE_EQ(setup.FieldGet("MINIMUM_COIN").toDouble(), 0.01);
    EXPECT_FALSE(setup.FieldGet("STAFF_ID").toBool());
    EXPECT_TRUE(pos->LCARRYCSZ);
    EXPECT_DOUBLE_EQ(MinimumCoin, 0.01);
    // The sales log and drawer totals of the new data folder are made too.
    EXPECT_EQ(recordCount(StoreTable::SalesLog), 1);
}

TEST_F(RegisterStartUp, FaultsAreAllReportedBeforeTheRegisterCloses)
{
    // Only after the other checks: the empty inventory.
    fillInventory({});
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "NO STOCK");
    EXPECT_EQ(messages.last().text,
              ActiveInventoryFile + " is empty. There is nothing there to sell.");

    // A clients table of another layout and the empty inventory: both said.
    messages.clear();
    removeTable(StoreTable::Clients);
    MKDBF("DEPT", tablePath(StoreTable::Clients));
    EXPECT_EQ(open(), nullptr);
    QStringList titles;
    for (const MessageRequest &box : messages.boxes())
        titles << box.title;
    EXPECT_EQ(titles, QStringList({"MESSAGE", "DATABASE FILE ERROR", "NO STOCK"}));
    EXPECT_EQ(messages.boxes().at(1).text,
              tablePath(StoreTable::Clients) + " is not a valid client list.");
}

TEST_F(RegisterStartUp, StaffSwitchesWithoutUsersAreOffForTheOpening)
{
    setSetupField("STAFF_ID", true);
    setSetupField("TIMECLOCK", true);
    UserList.clear();
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "FREE ACCESS");
    EXPECT_EQ(messages.last().icon, MessageIcon::Information);
    EXPECT_FALSE(StaffIdRequired);
    EXPECT_FALSE(pos->LTIMECLOCK);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no staff-ID prompt follows";
    DBSERVER setup(tablePath(StoreTable::Setup), true, true);
    setup.GoTop();
    EXPECT_TRUE(setup.FieldGet("STAFF_ID").toBool()) << "the setup record keeps its switch";
}

TEST_F(RegisterStartUp, CaptionSlotsAndSettingsComeFromTheStation)
{
    StoreName = "MAIN STREET";
    StationCode = "002";
    TenderNames = {"Cash       ", "Visa       ", "", "Layaway    "};
    station().settings().WRITESTRING("POS", "Default Tender", "Cash");
    station().settings().WRITESTRING("POS", "Copies", "2");
    station().settings().WRITESTRING("POS", "Item List Edit", "FALSE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->windowTitle(), "MAIN STREET POS STATION 002");
    EXPECT_EQ(TenderSlotNames.mid(0, 3), QStringList({"Cash       ", "Visa       ", "Empty"}));
    EXPECT_EQ(TenderSlotNames.mid(3, 5), QStringList(5, "Empty"));
    EXPECT_EQ(SaleTender, "Cash");
    EXPECT_EQ(SaleCopies, 2);
    EXPECT_TRUE(pos->ODCLINEITEMS->isReadOnly());
    EXPECT_EQ(recordCount(StoreTable::SalesLog), 1) << "the station's own sales log";
}

TEST_F(RegisterStartUp, AWideScreenGivesNoMaximiseBox)
{
    for (int width : {1280, 800}) {
        SCOPED_TRACE(width);
        FixedScreen screen(width);
        ScopedService<ScreenArea> use(screen);
        POS *pos = open();
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(pos->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), width <= 1000);
        EXPECT_FALSE(pos->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    }
}

TEST_F(RegisterStartUp, TheRegistryOpensTheRegisterAsPOS)
{
    testsupport::ScopedWindow keep("POS", controls::WindowFactory{});
    registerRegisterWindows();
    QWidget *window = controls::makeWindow("pos", &owner_);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(qobject_cast<POS *>(window), nullptr);
    delete window;
}

} // namespace

namespace
{

// The main window's Point Of Sale command opens this register; the
// toolbar is hidden while it is up and comes back when it has closed.
TEST_F(RegisterStartUp, ThePointOfSaleCommandOpensTheRegisterAndGetsTheToolbarBack)
{
    RegisterInShell opened;
    STANDARDSHELLWINDOW &shell = opened.shell;
    POS *pos = opened.pos;
    ASSERT_NE(pos, nullptr);
    EXPECT_TRUE(pos->isVisible());
    EXPECT_TRUE(RegisterToolbarFlag);
    EXPECT_TRUE(testsupport::namedChild<QToolBar>(&shell, "Toolbar")->isHidden());
    EXPECT_TRUE(shell.windowTitle().contains("SALE# "));

    // A child window of the main window's client area, inside it whole, its
    // caption the register's; a business window opened after it stands in
    // front of it.
    EXPECT_FALSE(pos->isWindow());
    EXPECT_EQ(pos->window(), &shell);
    QMdiArea *area = shell.findChild<QMdiArea *>();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow *frame = area->subWindowList().first();
    EXPECT_EQ(frame->widget(), pos);
    EXPECT_TRUE(area->viewport()->rect().contains(frame->geometry()));
    EXPECT_TRUE(frame->windowTitle().contains(" POS STATION "));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    auto *later = new QMainWindow;
    later->setWindowTitle("INVOICES");
    shell.showBusinessWindow(later);
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last()->widget(), later);
    later->close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QPointer<POS> watch(pos);
    QPointer<QMdiSubWindow> watchFrame(frame);
    pos->close(); // an empty sale at level 4: no question
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watch) << "the register goes when it closes";
    EXPECT_FALSE(watchFrame) << "and its child window with it";
    EXPECT_FALSE(testsupport::namedChild<QToolBar>(&shell, "Toolbar")->isHidden());
    EXPECT_FALSE(shell.windowTitle().contains("SALE#"));
    EXPECT_TRUE(messages.boxes().empty());
}

// The Close of the register's frame is greyed: no click on its title bar
// closes the register, and a sale on the screen is not logged as voided.
TEST_F(RegisterStartUp, NoClickOnTheFramesTitleBarClosesTheRegister)
{
    FixedScreen wide(1280); // a wide screen: no maximise box to press
    ScopedService<ScreenArea> use(wide);
    RegisterInShell opened;
    ASSERT_TRUE(opened.insideTheMainWindow());
    QPointer<POS> pos(opened.pos);
    QPointer<QMdiSubWindow> frame(qobject_cast<QMdiSubWindow *>(pos->parentWidget()));
    ASSERT_TRUE(frame);
    pos->LINEITEMS("1001             COFFEE BEANS 1LB");
    const int logged = recordCount(StoreTable::SalesLog);
    // Along the title bar's right end, where the frame's buttons stand.
    const int y = pos->geometry().top() / 2;
    for (int x = frame->width() - 2; x > frame->width() - 80 && frame && pos && !pos->isClosed();
         x -= 2)
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(x, y));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(pos);
    EXPECT_FALSE(pos->isClosed());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(recordCount(StoreTable::SalesLog), logged) << "no voided sale";
    EXPECT_TRUE(messages.boxes().empty());
    pos->LINEITEMS(QString());
    pos->close();
    EXPECT_TRUE(pos->isClosed()) << "the main window's own close of it still closes it";
}

} // namespace
