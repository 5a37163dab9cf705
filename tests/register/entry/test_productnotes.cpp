// The product notes from the item-detail dialog's Product Info: what they
// show, what Save stores (and for whom), a busy record; and the
// customer-order dialog's menu bar with its keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "common/clock.h"
#include "controls/helpviewer.h"
#include "register/entry/bodialog.h"
#include "register/entry/custordermenu.h"
#include "register/sale/registerargs.h"
#include "register/sale/salepads.h"
#include "sale_dialogs_station.h"
#include "support/manual_clock.h"
#include "support/scoped_window.h"
#include "xbase/service.h"

namespace
{

class ProductNotes : public SaleDialogs
{
  protected:
    // The setting is written while the fixture is constructed, so it is in place before a test
    // calls open().
    ProductNotes() { station().settings().WRITESTRING("POS", "Fast Scan", "FALSE"); }
    // AccessLevel is a global that the tests set freely; putting it back to 0 keeps one test's
    // level from leaking into the next.
    ~ProductNotes() override { AccessLevel = 0; }

    // Scans the coffee beans and presses Product Info on the item-detail
    // dialog; `step` works the notes, then the item detail is cancelled.
    void productInfo(POS &pos, std::function<void(POSPRODUCTNOTES &)> step)
    {
        // The handler for the notes dialog is queued inside the item-detail handler, before the
        // button method runs, because the notes dialog comes up during that call. Queued later, it
        // would find no dialog to work on.
        scanWithDialog(pos, "1001", [this, step](POSITEMDETAIL &detail) {
            dialogs.then([step](QDialog *dialog) {
                auto *notes = qobject_cast<POSPRODUCTNOTES *>(dialog);
                EXPECT_NE(notes, nullptr);
                // EXPECT_NE records a failure but does not stop, and ASSERT cannot be used in a
                // lambda that returns a value, so the null case has to leave by hand before the
                // dereference.
                if (!notes)
                    return int(QDialog::Rejected);
                step(*notes);
                // Hands back whatever the step left as the dialog's result, so a step has to close
                // the notes itself by Save or Exit.
                return notes->result();
            });
            detail.POSDETAILINFOBUTON();
            detail.POSDETAILCANCELBUTTON();
        });
    }
    static QString storedNotes()
    {
        // Reads through a server of its own, not through pos->OINVENTORY, so the check sees what
        // reached the file and does not move the register's own record position.
        INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
        inventory.SetOrder(INVENTORYSERVER::ByCode);
        // The code is sought at a width of 16, so "1001" goes in with twelve trailing blanks.
        EXPECT_TRUE(inventory.Seek(QStringLiteral("1001").leftJustified(16)));
        return inventory.FieldGet(QStringLiteral("NOTES")).toString();
    }
    static std::function<void(POSPRODUCTNOTES &)> typeAndSave(const QString &text)
    {
        // The text is captured by value, so the returned step can be kept in a case table and run
        // long after the argument is gone.
        return [text](POSPRODUCTNOTES &notes) {
            notes.SLENOTES->setPlainText(text);
            notes.NOTESOKBUTTON();
        };
    }
};

TEST_F(ProductNotes, TheNotesShowTrimmedAndSaveStoresThemForLevelThreeAndUp)
{
    // Blanks at both ends and a CR LF in the middle try both conversions: the field shows the text
    // trimmed with a plain line feed, and Save trims again and writes CR LF back.
    setItem("1001", {{"NOTES", QStringLiteral("  ROAST MONDAYS\r\nKEEP DRY  ")}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    AccessLevel = 3;
    QString shown;
    // -1 is no valid caret position, so a step that never ran cannot pass the check for 0.
    int caret = -1;
    productInfo(*pos, [&](POSPRODUCTNOTES &notes) {
        EXPECT_EQ(notes.windowTitle(), " PRODUCT NOTES");
        shown = notes.SLENOTES->toPlainText();
        caret = notes.SLENOTES->textCursor().position();
        // With the text selected, the first key typed would replace all of the notes.
        EXPECT_FALSE(notes.SLENOTES->textCursor().hasSelection());
        EXPECT_EQ(notes.focusWidget(), notes.SLENOTES);
        EXPECT_EQ(notes.findChild<QPushButton *>("NOTESCANCELBUTTON")->statusTip(),
                  "Exit this dialog window. Any changes amde will be discarded.");
        typeAndSave("  FRESH BEANS\nROAST MONDAYS   ")(notes);
    });
    EXPECT_EQ(shown, "ROAST MONDAYS\nKEEP DRY");
    EXPECT_EQ(caret, 0);
    EXPECT_EQ(storedNotes(), "FRESH BEANS\r\nROAST MONDAYS");
    // The register's inventory still stands on the item.
    EXPECT_EQ(pos->OINVENTORY->PLU().trimmed(), "1001");

    struct Case {
        const char *name;
        int level;
        std::function<void(POSPRODUCTNOTES &)> step;
        QString stored;
    };
    // The cases run in order on the same stored item. The first two must leave the text saved
    // above, and the last empties it, which the check after the loop relies on.
    const Case cases[] = {
        {"Exit drops what was typed", 4,
         [](POSPRODUCTNOTES &notes) {
             notes.SLENOTES->setPlainText("CHANGED");
             notes.NOTESCANCELBUTTON();
         },
         "FRESH BEANS\r\nROAST MONDAYS"},
        {"level 2 reads and saves nothing", 2, typeAndSave("CHANGED"),
         "FRESH BEANS\r\nROAST MONDAYS"},
        {"level 4 empties the notes", 4, typeAndSave(""), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccessLevel = c.level;
        // Cleared for each case so that the count covers this case alone; even the refused save at
        // level 2 is expected to raise no message.
        messages.clear();
        productInfo(*pos, c.step);
        EXPECT_EQ(storedNotes(), c.stored);
        EXPECT_EQ(messages.count(), 0u);
    }

    // An item without notes opens with an empty field.
    productInfo(*pos, [&](POSPRODUCTNOTES &notes) {
        shown = notes.SLENOTES->toPlainText();
        notes.HB_NOTES();
        EXPECT_NE(notes.findChild<controls::HelpViewer *>(), nullptr);
        // 0 is the result of a dialog that nothing has accepted, so opening help must not have
        // saved the notes; Exit then ends the dialog.
        EXPECT_EQ(notes.result(), 0);
        notes.NOTESCANCELBUTTON();
    });
    EXPECT_EQ(shown, "");
}

TEST_F(ProductNotes, ABusyItemIsWaitedForTenSecondsAndCancelSavesNothing)
{
    setItem("1001", {{"NOTES", QStringLiteral("OLD")}});
    ManualClock clock;
    // Declared after the clock it refers to, so it is destroyed first and the service never
    // outlives the clock.
    ScopedService<Clock> useClock(clock);
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    AccessLevel = 4;
    INVENTORYSERVER other(ActiveInventoryFile, true);
    other.SetOrder(INVENTORYSERVER::ByCode);
    // The lock applies to the current record, so the second server has to stand on 1001 before it
    // locks.
    ASSERT_TRUE(other.Seek(QStringLiteral("1001").leftJustified(16)));
    ASSERT_TRUE(other.RLock());
    // The reply is set up beforehand because the message appears in the middle of the Save call.
    messages.answer(MessageReply::Cancel);
    double waited = 0;
    bool closed = false;
    productInfo(*pos, [&](POSPRODUCTNOTES &notes) {
        // waited() is a running total, so the difference around Save leaves out any waiting done
        // while the register and the dialogs opened.
        const double before = clock.waited();
        typeAndSave("NEW")(notes);
        waited = clock.waited() - before;
        closed = notes.result() == QDialog::Accepted;
    });
    // The lock is held until productInfo has returned, so the whole save attempt runs against a
    // busy record.
    other.Unlock();
    EXPECT_EQ(messages.last().title, "RECORD BUSY");
    EXPECT_EQ(messages.last().text, "That item is already in use by another user.");
    EXPECT_DOUBLE_EQ(waited, 11);
    // Giving up on the lock still closes the notes as accepted; that nothing was saved shows only
    // in the file, checked next.
    EXPECT_TRUE(closed);
    EXPECT_EQ(storedNotes(), "OLD");
}

// --- the customer-order menu ---

class CustomerOrderMenu : public SaleDialogs
{
  protected:
    CustomerOrderMenu()
    {
        station().settings().WRITESTRING("POS", "Fast Scan", "FALSE");
        AccessLevel = 4;
    }
    ~CustomerOrderMenu() override { AccessLevel = 0; }
    // No item-detail dialog comes between the scan and the shortage.
    testsupport::ScopedWindow noDetail_{"POSITEMDETAIL", controls::WindowFactory{}};

    // Sells 45 coffee beans (40 on hand) with `step` on the customer order.
    void sellCoffee(POS &pos, std::function<int(BODIALOG &)> step)
    {
        // Queued before the scan, since the customer order opens while the scan is being handled.
        dialogs.then([step](QDialog *dialog) {
            auto *order = qobject_cast<BODIALOG *>(dialog);
            EXPECT_NE(order, nullptr);
            return order ? step(*order) : int(QDialog::Rejected);
        });
        // 45 against 40 on hand is 5 short, and that shortage is what brings up the customer
        // order. The quantity is set again for every sale.
        LineQtyText = "45";
        scan(pos, "1001");
    }
    static int press(BODIALOG &order, QKeyCombination key)
    {
        // Qt runs a window's shortcuts only while that window is active, so the dialog is shown
        // and activated before the key is sent.
        order.show();
        order.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&order));
        QTest::keyClick(&order, key.key(), key.keyboardModifiers());
        return order.result();
    }
    // A sale row is fixed-width text with the quantity in the 8 characters from index 55; trimming
    // leaves, for example, "45.00".
    static QString quantityOf(const QString &row) { return row.mid(55, 8).trimmed(); }
};

TEST_F(CustomerOrderMenu, TheMenuBarRepeatsTheButtonsAndItsKeysRunThem)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    QStringList texts;
    QStringList keys;
    bool barShown = false;
    bool barAbove = false;
    sellCoffee(*pos, [&](BODIALOG &order) {
        auto *bar = order.findChild<BODIALOGMENU *>();
        EXPECT_NE(bar, nullptr);
        if (!bar)
            return int(QDialog::Rejected);
        for (QAction *action : bar->actions()) {
            // A separator is kept as "-", so texts and keys stay the same length and match by
            // index.
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            keys << action->shortcut().toString();
        }
        // isVisible() is true only when the parent is visible too, so the dialog must be shown
        // before the bar is checked.
        order.show();
        barShown = bar->isVisible();
        // The bar stands across the top, every control below it.
        barAbove = bar->geometry() == QRect(0, 0, order.width(), bar->height());
        // Only direct children are compared, as y() counts from the parent; a child that is a
        // window is skipped because its y() is a screen position.
        for (QWidget *control :
             order.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (control != bar && !control->isWindow() && control->y() < bar->height())
                barAbove = false;
        // The OK command does what the OK button does.
        order.BOQTY->setText("0");
        // With 0 to order, OK sells just what is on hand: 45 asked, 40 in stock, a line of 40.00.
        bar->command(1682)->trigger();
        EXPECT_EQ(order.result(), QDialog::Accepted);
        return order.result();
    });
    // The part after the tab is only the key caption that the menu shows; the shortcuts that
    // really work are compared separately in keys.
    EXPECT_EQ(texts, QStringList({"-", "&Help\tAlt+F1", "&Ignore\tF2", "&OK", "&Cancel\tF12"}));
    EXPECT_EQ(keys, QStringList({"", "Alt+F1", "F2", "", "F12"}));
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(barAbove);
    ASSERT_EQ(rows(*pos).size(), 1);
    EXPECT_EQ(quantityOf(rows(*pos).at(0)), "40.00");

    struct Case {
        const char *name;
        std::function<int(BODIALOG &)> step;
        QStringList quantities; // of the sale's new lines
    };
    const Case cases[] = {
        {"F2 ignores the shortage",
         [](BODIALOG &order) { return press(order, Qt::Key_F2); },
         {"45.00"}},
        {"F12 cancels the item", [](BODIALOG &order) { return press(order, Qt::Key_F12); }, {}},
        {"the Ignore command",
         [](BODIALOG &order) {
             order.findChild<BODIALOGMENU *>()->command(1681)->trigger();
             return order.result();
         },
         {"45.00"}},
        {"the Cancel command",
         [](BODIALOG &order) {
             order.findChild<BODIALOGMENU *>()->command(1683)->trigger();
             return order.result();
         },
         {}},
        {"Alt+O is OK, once",
         [](BODIALOG &order) {
             order.BOQTY->setText("0");
             press(order, Qt::ALT | Qt::Key_O);
             // The result is read only after the dialog has gone, so a close that comes later than
             // the key click still counts. The single 40.00 line shows that OK ran one time.
             EXPECT_TRUE(QTest::qWaitFor([&order] { return !order.isVisible(); }));
             return order.result();
         },
         {"40.00"}},
        {"Alt+I ignores the shortage",
         [](BODIALOG &order) { return press(order, Qt::ALT | Qt::Key_I); },
         {"45.00"}},
        {"Alt+C cancels the item",
         [](BODIALOG &order) { return press(order, Qt::ALT | Qt::Key_C); },
         {}},
        {"Alt+F1 opens help and the dialog stays",
         [](BODIALOG &order) {
             const int result = press(order, Qt::ALT | Qt::Key_F1);
             EXPECT_EQ(result, 0);
             EXPECT_NE(order.findChild<controls::HelpViewer *>(), nullptr);
             // Help leaves the dialog open, so the step closes it through Ignore, which sells the
             // full 45.
             order.BOIGNOREBUTTON();
             return order.result();
         },
         {"45.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one sale and its rows add up, so only rows past the earlier count are
        // compared. The first case starts at 1, from the OK sale above; a cancelled item adds none
        // and gives an empty list.
        const qsizetype before = rows(*pos).size();
        sellCoffee(*pos, c.step);
        QStringList added;
        for (const QString &row : rows(*pos).mid(before))
            added << quantityOf(row);
        EXPECT_EQ(added, c.quantities);
    }
}

// --- on a 1024 x 768 screen ---

// Captions that do not show whole in their control, by control name.
std::vector<std::string> clippedTexts(QWidget *window)
{
    std::vector<std::string> clipped;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        // The ampersand marks the Alt key and takes no room in the painted caption, so it is not
        // measured.
        const QString text = QString(button->text()).remove('&');
        // The huge rectangle keeps the text from being wrapped or limited, giving its natural size
        // with line breaks counted.
        const QSizeF size = QFontMetricsF(button->font())
                                .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, text)
                                .size();
        // Leaves 4 pixels of width and 2 of height for the border: a button 80 wide may hold a
        // caption of at most 76.
        if (size.width() > button->width() - 4 || size.height() > button->height() - 2)
            clipped.push_back(button->objectName().toStdString());
    }
    for (QLabel *label : window->findChildren<QLabel *>())
        if (QFontMetrics(label->font()).horizontalAdvance(label->text()) > label->width() ||
            label->sizeHint().height() > label->height())
            clipped.push_back(label->objectName().toStdString());
    // Only the text now in the field is measured, less 6 pixels for the frame, so a caller must
    // first fill in the longest values it cares about.
    for (QLineEdit *field : window->findChildren<QLineEdit *>())
        if (QFontMetricsF(field->font()).horizontalAdvance(field->text()) > field->width() - 6)
            clipped.push_back(field->objectName().toStdString());
    return clipped;
}

TEST_F(CustomerOrderMenu, EachDialogFitsTheScreenWithItsCaptionsWhole)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The global is on only while the dialogs are built. The ASSERT above returns before it is
    // set, so a failed open() does not leave it on.
    UseMps = true;
    std::vector<std::unique_ptr<QDialog>> windows;
    windows.emplace_back(new POSCREDITMENU(pos));
    windows.emplace_back(new POSPRINTEROUTPUT(pos));
    auto *certificate = new GIFTCERTWIN(pos);
    // Long sample values, as an empty field would pass the clipping check at any width.
    certificate->GIFTCERTNUM->setText("A00000000000000");
    certificate->GIFTCERTVALUE->setText("9999999.99");
    windows.emplace_back(certificate);
    windows.emplace_back(new POSPRODUCTNOTES(pos, pos->OINVENTORY));
    windows.emplace_back(new BODIALOG(pos, BackOrderArgs{"99999.99", "99999.99", 99999.99}));
    UseMps = false;
    for (const auto &window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The limits stay below the 1024 x 768 screen by 24 pixels across and 60 down.
        EXPECT_LE(window->width(), 1000);
        EXPECT_LE(window->height(), 708);
        // Comparing the lists instead of a count makes a failure print the names of the clipped
        // controls.
        EXPECT_EQ(clippedTexts(window.get()), std::vector<std::string>());
        for (QWidget *control :
             window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!control->isWindow()) {
                EXPECT_TRUE(window->rect().contains(control->geometry()))
                    << control->objectName().toStdString();
            }
        }
    }
}

} // namespace
