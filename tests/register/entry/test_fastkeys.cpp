// The fast keys at the register: the texts of a key's line, the sale row it
// becomes and its line in the programming list; keys programmed, saved,
// read again after a restart and rung up into the sale; two stations
// programming different keys; the sales window's price pad, quantity,
// credit keys, Delete and pages; the category-page programming window; and
// the FastKeys window opened again after a sale through the event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "common/clock.h"
#include "controls/numpad.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/entry/fastkeyprogram.h"
#include "register/entry/fastkeys.h"
#include "register/entry/fastkeyswindow.h"
#include "register_station.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "support/scoped_window.h"
#include "tables/fastkeystable.h"

// Texts show as text when a check fails.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace
{

// The fixture registers the real FastKeys windows for each test, so a press in the register or a
// call of openWindow builds the same windows as at a station. The tests work on shared state,
// above all KeyArray, and script each dialog with a queued step. Each step runs when its window
// opens, so steps are queued in the order in which the windows appear.
class FastKeys : public RegisterStation
{
  protected:
    FastKeys() { registerFastKeyWindows(); }
    ~FastKeys() override
    {
        // The names outlive the fixture object, so each gets an empty factory again and a later
        // test does not build these windows by accident.
        for (const char *name : {"POS_FASTKEYS", "SETUPFASTKEY", "CATKEYWIN"})
            controls::registerWindow(QString::fromLatin1(name), controls::WindowFactory());
    }

    // Key `n` programmed in KeyArray as a station reads it from the table.
    static void setKey(int n, const QString &name, const QString &price, const QString &code = {},
                       bool tax1 = false, bool tax2 = false, bool credit = false,
                       bool category = false)
    {
        // KeyArray may still be empty, and the row taken below must exist. The table is read only
        // then, so keys set by earlier calls are kept.
        if (KeyArray.size() < kFastKeyCount)
            KeyArray = FASTKEYREAD(nullptr);
        // Keys count from 1 and rows from 0, so key 101 is row 100. The reference makes the
        // assignments below change KeyArray itself.
        QStringList &row = KeyArray[n - 1];
        row[kKeyName] = name;
        row[kKeyCode] = code;
        row[kKeyPrice] = price;
        row[kKeyTax1] = fastKeySwitchText(tax1);
        row[kKeyTax2] = fastKeySwitchText(tax2);
        row[kKeyCredit] = fastKeySwitchText(credit);
        row[kKeyCategory] = fastKeySwitchText(category);
    }

    // A number-pad step that enters `text` and presses OK (Cancel when
    // `text` is null).
    static ScriptedDialogs::Step pad(const char *text, QString *caption = nullptr)
    {
        // The step runs later, inside the call that opens the pad. It keeps both pointers as they
        // are, so `text` has to be a literal and `caption` a variable that lives until then.
        return [text, caption](QDialog *d) {
            auto *numpad = qobject_cast<NUMPAD *>(d);
            EXPECT_NE(numpad, nullptr) << "the number pad";
            // An ASSERT cannot be used in a lambda that returns a value, so the failed check is
            // followed by a return of its own. Each return is an int, which gives the lambda a
            // single return type.
            if (!numpad)
                return int(QDialog::Rejected);
            if (caption)
                *caption = numpad->windowTitle();
            if (!text) {
                numpad->CANCELBUTTON();
                return int(QDialog::Rejected);
            }
            testsupport::namedChild<QLineEdit>(numpad, "SLEAMT")
                ->setText(QString::fromLatin1(text));
            numpad->OKBUTTON();
            return int(QDialog::Accepted);
        };
    }

    // A programming step: key `n` shown, its boxes filled and Save Key.
    static void program(FastKeyPageEditor &window, int n, const QString &name, const QString &price,
                        const QString &code = {}, bool tax1 = false)
    {
        // Setting the edit text only puts the number in the box; LISTBOXSELECT is what brings up
        // that key. It has to come before the boxes are filled, and FASTKEYSAVE after them.
        window.ODCFASTKEYNUMBER->setEditText(QString::number(n));
        window.LISTBOXSELECT();
        // Typed, as the fields' pictures take it.
        for (const auto &[field, text] : {std::pair{window.ODCKEYNAME1, name},
                                          {window.ODCFIXEDPRICE1, price},
                                          {window.ODCKEYCODE1, code}}) {
            // Key clicks add to what the field holds, so the text of the key shown is removed
            // first.
            field->clear();
            QTest::keyClicks(field, text);
        }
        window.ODCTAXABLE1->setChecked(tax1);
        window.FASTKEYSAVE();
    }

    // A sale row column by column: stock code to 17, name to 24, 14 blanks,
    // quantity 8 wide, price 9 wide, tax code, total 10 wide.
    static QString saleRow(const QString &code, const QString &name, const char *quantity,
                           const char *price, const char *taxCode, const char *total)
    {
        // The widths add up to 17 + 24 + 14 + 8 + 9 + 2 + 10 = 84 columns with a two-character tax
        // code. leftJustified pads but does not cut, so a longer code or name would move
        // everything after it.
        return code.leftJustified(17) + name.leftJustified(24) + QString(14, ' ') +
               QString(quantity).rightJustified(8) + QString(price).rightJustified(9) + taxCode +
               QString(total).rightJustified(10);
    }

    static QString tableName(quint32 key)
    {
        // A server of its own reads the record from the table, so the check does not rest on what
        // KeyArray holds. Key n is record n.
        DBSERVER keys(tablePath(StoreTable::FastKeys), true, true);
        keys.GoTo(key);
        return keys.FieldGet("KEYNAME").toString().trimmed();
    }
};

TEST_F(FastKeys, AKeysLineItsSaleRowAndItsProgrammingLineStandInTheirColumns)
{
    // QTY 3 and a key priced 1.50 with both taxes and a stock code.
    const QString line = FASTKEYLINE("COFFEE", 3, 1.50, "TB", "C100");
    // The total is worked out from quantity and price: 3 x 1.50 = 4.50.
    EXPECT_EQ(line,
              QString("COFFEE                    3.00      1.50TB        4.50          C100"));
    // A credit key charged tax 1 only, QTY 2.5.
    const QString credit = FASTKEYLINE("BOTTLE RETURN", 2.5, -0.10, "T1", "");
    // 2.5 x -0.10 gives -0.25. The price column shows 0.10, so in this line only the total tells a
    // credit from a sale.
    EXPECT_EQ(credit.mid(24, 6), "  2.50");
    EXPECT_EQ(credit.mid(31, 9), "     0.10") << "the price column keeps no sign";
    EXPECT_EQ(credit.mid(40, 2), "T1");
    EXPECT_EQ(credit.mid(42, 12), "       -0.25");
    EXPECT_EQ(fastKeyPoleText("BOTTLE RETURN", 2.5, -0.10),
              QString(QChar(31)) + QChar(20) + "BOTTLE RETURN\r\n2.50 @ -0.10");
    // The first pole line is two control characters and at most 19 characters of the name, so 30
    // letters leave 21 characters in all.
    EXPECT_EQ(fastKeyPoleText(QString(30, 'N'), 3, 1.5).section("\r\n", 0, 0).size(), 2 + 19);
    // A long name is cut at 24 characters, and the blank after it is the start of the quantity
    // column.
    EXPECT_EQ(FASTKEYLINE(QString(30, 'N'), 1, 1, "  ", "").left(25), QString(24, 'N') + ' ');

    // The sale row: code, name, an empty size, quantity, price, code, total.
    const QString row = fastKeySaleRow(FASTKEYLINE("COFFEE", 2, 1.50, "T1", "C100"));
    EXPECT_EQ(row, saleRow("C100", "COFFEE", "2.00", "1.50", "T1", "3.00"));
    // The quantity starts after code, name and empty size: 17 + 24 + 14 = 55.
    EXPECT_EQ(row.mid(55, 8), "    2.00");
    ASSERT_EQ(row.size(), 84);
    // The total fills positions 74 to 83. Two decimals take 82 and 83, which puts the point at 81.
    EXPECT_EQ(row.at(81), '.') << "the total's point in column 82";
    EXPECT_EQ(fastKeySaleRow(FASTKEYLINE("TEA", 1, 2, "  ", "")).left(17), QString(17, ' '));

    // The programming list: a new table's key, one with an empty price.
    QStringList key = defaultFastKeyRow(1);
    // A key not yet programmed is named by its own number, which is why the 1 stands twice.
    EXPECT_EQ(fastKeyListLine(key),
              QString("1      1                          None              N      "
                      "N      N      0.00   "));
    key[kKeyPrice].clear();
    // The default price is padded to the end of its ten columns, 71 to 80. An empty price is shown
    // as a bare 0.00 in columns 74 to 77, so the line ends three characters earlier.
    EXPECT_EQ(fastKeyListLine(key).size(), 77);
    EXPECT_TRUE(fastKeyListLine(key).endsWith("N      0.00"));
}

// The headings over the programming list stand over their columns, the
// flags' and the price's centred, in both programming windows.
TEST_F(FastKeys, TheProgrammingListsHeadingsStandOverTheirColumns)
{
    // Columns count from 1. Number, name and code are checked by their left edge, the three flags
    // from column 53 on by their middle, and the price by the middle of its ten columns.
    const struct {
        const char *heading;
        int first, last; // the columns under it
    } headings[] = {{"FIXEDTEXT118", 1, 1},   {"FIXEDTEXT119", 8, 8},   {"FIXEDTEXT120", 35, 35},
                    {"FIXEDTEXT121", 53, 53}, {"FIXEDTEXT122", 60, 60}, {"FIXEDTEXT123", 67, 67},
                    {"FIXEDTEXT124", 71, 80}};
    SETUPFASTKEY setup;
    CATKEYWIN page;
    // The list's type is written out because the two addresses are of different classes, from
    // which no common element type can be deduced.
    for (FastKeyPageEditor *window : std::initializer_list<FastKeyPageEditor *>{&setup, &page}) {
        SCOPED_TRACE(window->metaObject()->className());
        QPlainTextEdit *list = window->ODCMLEKEYLIST;
        // Column 71 is the furthest one measured, so the first line must be long enough for a
        // cursor to be placed there.
        ASSERT_GE(list->document()->firstBlock().length(), 77);
        // The left edge of a column of the list's first line, in the window.
        const auto columnAt = [&](int column) {
            // A cursor position lies before its character, so column 1 is position 0. The
            // rectangle comes in the viewport's coordinates and is mapped to the window's, where
            // the labels have theirs.
            QTextCursor at(list->document());
            at.setPosition(column - 1);
            return list->viewport()->mapTo(window, list->cursorRect(at).topLeft()).x();
        };
        // One column's width stands for all of them, which holds only while the list uses a
        // fixed-pitch font.
        const int width = columnAt(2) - columnAt(1);
        for (const auto &h : headings) {
            SCOPED_TRACE(h.heading);
            auto *label = window->findChild<QLabel *>(h.heading);
            ASSERT_NE(label, nullptr);
            if (h.first == h.last && h.first >= 53) {
                const int middle = columnAt(h.first) + width / 2;
                EXPECT_NEAR(label->geometry().center().x(), middle, width);
            } else if (h.last > h.first) {
                // Ten columns starting at 71 have their middle five widths to the right of column
                // 71's left edge.
                const int middle = columnAt(h.first) + (h.last - h.first + 1) * width / 2;
                EXPECT_NEAR(label->geometry().center().x(), middle, width);
            } else {
                EXPECT_NEAR(label->x(), columnAt(h.first), width / 2);
            }
        }
    }
}

// The labels of the boxes stand right-aligned against their boxes, in both
// programming windows.
TEST_F(FastKeys, TheBoxesLabelsAreRightAligned)
{
    SETUPFASTKEY setup;
    CATKEYWIN page;
    for (FastKeyPageEditor *window : std::initializer_list<FastKeyPageEditor *>{&setup, &page}) {
        SCOPED_TRACE(window->metaObject()->className());
        for (int id = 112; id <= 117; ++id) {
            auto *label = window->findChild<QLabel *>(QStringLiteral("FIXEDTEXT%1").arg(id));
            ASSERT_NE(label, nullptr) << id;
            // The mask drops the vertical part of the alignment, which this test leaves open.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight)
                << label->text().toStdString();
        }
    }
}

TEST_F(FastKeys, KeysProgrammedAndSavedAreReadAfterARestartAndRungUpIntoTheSale)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1002");
    const QStringList before = rows(*pos);
    ASSERT_EQ(before.size(), 1);

    // Setup in the FastKeys window: three keys programmed, then Exit; the
    // window goes back to the register with Cancel.
    dialogs.then([](QDialog *d) {
        auto *keys = qobject_cast<POS_FASTKEYS *>(d);
        EXPECT_NE(keys, nullptr);
        EXPECT_TRUE(keys->OCCSETUPBUTTON->isEnabled());
        // The programming window opens inside this call and takes the next queued step. When the
        // call returns the keys have been changed, and the caption is read from this same, still
        // open window.
        keys->SETUPBUTTON();
        EXPECT_EQ(keys->key(1)->property("caption").toString(), "COFFEE")
            << "changed keys show at once";
        keys->CANCELBUTTON();
        return int(QDialog::Rejected);
    });
    dialogs.then([](QDialog *d) {
        auto *setup = qobject_cast<SETUPFASTKEY *>(d);
        EXPECT_NE(setup, nullptr);
        program(*setup, 1, "coffee", "1.5", "c100", true);
        program(*setup, 2, "TEA", "");
        // The credit box is ticked after the first save, so the key is saved a second time. The
        // price stays a positive 0.10 in the box; the minus comes only with the total when the key
        // is rung up.
        program(*setup, 3, "BOTTLE RETURN", "0.10");
        setup->ODCCREDITCHECKBOX->setChecked(true);
        setup->FASTKEYSAVE();
        EXPECT_EQ(setup->ODCFIXEDPRICE1->text(), "0.10");
        // Typed but never saved: dropped.
        program(*setup, 4, "MUFFIN", "2.00");
        setup->ODCFASTKEYNUMBER->setEditText("4");
        setup->LISTBOXSELECT();
        setup->ODCKEYNAME1->setText("SCONE");
        setup->EXITBUTTON();
        return int(QDialog::Accepted);
    });
    pos->FASTKEYBUTTON();
    EXPECT_EQ(rows(*pos), before) << "Cancel adds nothing";
    EXPECT_EQ(tableName(1), "COFFEE");
    EXPECT_EQ(tableName(2), "TEA");
    EXPECT_EQ(tableName(4), "MUFFIN");

    // The next run reads the table again.
    KeyArray.clear();
    dialogs.then([](QDialog *d) {
        auto *keys = qobject_cast<POS_FASTKEYS *>(d);
        // The array was emptied before the window was opened, so a full array here shows that
        // opening the window read the table.
        EXPECT_EQ(KeyArray.size(), kFastKeyCount);
        keys->QTYKEY1();
        keys->FASTKEY1();
        EXPECT_EQ(keys->OCCQTYKEY1->property("caption").toString(), "QTY 1");
        keys->FASTKEY2(); // asks its price
        keys->QTYKEY1();
        keys->FASTKEY3();
        keys->FASTKEY4();
        keys->DELETEBUTTON();
        keys->EXITBUTTON();
        return int(QDialog::Accepted);
    });
    // The pads answer in the order of the presses above: quantity 2 for COFFEE, price 2.50 for
    // TEA, which was saved without one, and quantity 2.5 for BOTTLE RETURN. They are queued after
    // the window's own step because that one starts first.
    dialogs.then(pad("2"));
    dialogs.then(pad("2.5"));
    dialogs.then(pad("2.5"));
    pos->FASTKEYBUTTON();

    const QStringList sale = rows(*pos);
    // One scanned item and three keys. MUFFIN was rung up too, but DELETEBUTTON took it off again
    // before the window closed.
    ASSERT_EQ(sale.size(), 4);
    EXPECT_EQ(sale.at(0), before.at(0));
    EXPECT_EQ(sale.at(1), saleRow("C100", "COFFEE", "2.00", "1.50", "T1", "3.00"));
    EXPECT_EQ(sale.at(2), saleRow("", "TEA", "1.00", "2.50", "  ", "2.50"));
    EXPECT_EQ(sale.at(3), saleRow("", "BOTTLE RETURN", "2.50", "0.10", "  ", "-0.25"));
    EXPECT_EQ(DialogText, "");
    EXPECT_EQ(pos->SLESUBTOTAL(), saleMoneyText(SaleSubtotal));
    // 4.25 is the scanned item, so the subtotal is 9.50. It is a sum of doubles and is therefore
    // compared within a tolerance.
    EXPECT_NEAR(SaleSubtotal, 4.25 + 3.00 + 2.50 - 0.25, 0.001);
}

TEST_F(FastKeys, TwoStationsProgrammingDifferentKeysKeepBothChanges)
{
    // Both stations read the keys before either programs one.
    const QList<QStringList> stationA = FASTKEYREAD(nullptr);
    // B's rows are from before A's change and still name key 3 "3". If closing the window wrote
    // every row, and not just the changed ones, B would put that name back over COFFEE.
    const QList<QStringList> stationB = stationA;

    const auto programAt = [this](const QList<QStringList> &rowsRead, int key, const char *name) {
        KeyArray = rowsRead;
        dialogs.then([key, name](QDialog *d) {
            auto *setup = qobject_cast<SETUPFASTKEY *>(d);
            program(*setup, key, name, "1.00");
            setup->reject(); // closing the window writes as Exit does
            return int(QDialog::Rejected);
        });
        controls::openWindow("SETUPFASTKEY", nullptr);
    };
    programAt(stationA, 3, "COFFEE");
    programAt(stationB, 5, "TEA");

    EXPECT_EQ(tableName(3), "COFFEE") << "the other station's key is not overwritten";
    EXPECT_EQ(tableName(5), "TEA");
    EXPECT_EQ(tableName(4), "4");
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(FastKeys, AKeyThatCouldNotBeWrittenIsSaidAndWrittenAtTheNextClosing)
{
    KeyArray = FASTKEYREAD(nullptr);
    ManualClock clock;
    ScopedService<Clock> useClock(clock);
    auto other = std::make_unique<DBSERVER>(tablePath(StoreTable::FastKeys), true, false);
    // The lock covers record 3 alone and lasts until `other` is reset, so key 4 can be written in
    // the meantime.
    other->GoTo(3);
    ASSERT_TRUE(other->RLock()) << "another station holds key 3";

    messages.answer(MessageReply::Cancel);
    {
        SETUPFASTKEY setup;
        program(setup, 3, "COFFEE", "1.50");
        program(setup, 4, "TEA", "1.00");
        // Key 3 fails with two messages, and key 4 is written all the same: one busy record does
        // not hold back the others.
        setup.EXITBUTTON();
        setup.reject(); // a second closing writes nothing more
    }
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes().at(0).title, "RECORD BUSY");
    EXPECT_EQ(messages.boxes().at(1).title, "FILE ERROR");
    EXPECT_EQ(tableName(3), "3");
    EXPECT_EQ(tableName(4), "TEA");
    EXPECT_EQ(KeyArray.at(2).at(kKeyName), "COFFEE") << "the key stays in use here";

    other.reset();
    {
        // Nothing is programmed in this window. Its closing still writes key 3, so the memory of
        // an unwritten key has to outlive the window in which the key was changed.
        SETUPFASTKEY setup;
        setup.EXITBUTTON();
    }
    EXPECT_EQ(tableName(3), "COFFEE");
    EXPECT_EQ(messages.boxes().size(), 2u);
}

TEST_F(FastKeys, TheSalesWindowAsksPricesTakesQuantitiesAndDeletes)
{
    // A price of 0.00 makes the key ask for its price, and both taxes give the code TB.
    setKey(1, "TEA", "0.00", "", true, true);
    setKey(2, "COFFEE", "1.50", "C100", true);
    setKey(3, "BOTTLE RETURN", "0.10", "", true, false, true);
    setKey(4, "PASTRIES", "0.00", "", false, false, false, true);
    // The page of category key n starts at n x 25 + 1, so key 4 owns keys 101 to 125.
    setKey(4 * 25 + 1, "SCONE", "0.00");
    setKey(4 * 25 + 2, "NESTED", "1.00", "", false, false, false, true);
    AccessLevel = 3;
    POS_FASTKEYS window;
    EXPECT_FALSE(window.OCCSETUPBUTTON->isEnabled());
    EXPECT_FALSE(window.key(5)->isEnabled()) << "an undefined key";
    EXPECT_EQ(window.key(5)->property("caption").toString(), "5");

    QString caption;
    dialogs.then(pad("2.5", &caption));
    window.FASTKEY1();
    EXPECT_EQ(caption, "ENTER THE PRICE EACH...");
    EXPECT_EQ(window.MLEITEMLIST().mid(31, 11), "     2.50TB");
    EXPECT_FALSE(window.OCCSETUPBUTTON->isEnabled()) << "also after the pad";

    // A refused price: the message, no line, the quantity kept on the top page.
    dialogs.then(pad("3", &caption));
    window.QTYKEY1();
    EXPECT_EQ(caption, "ENTER THE QUANTITY SOLD...");
    EXPECT_EQ(window.OCCQTYKEY1->property("caption").toString(), "QTY 3");
    EXPECT_EQ(LineQtyText, "3");
    // The three refused answers are a cancelled pad, a zero and a price under half a cent. The
    // cast gives the list one element type, since nullptr and a literal have different ones.
    for (const char *refused : {static_cast<const char *>(nullptr), "0", "0.004"}) {
        dialogs.then(pad(refused));
        window.FASTKEY1();
        EXPECT_EQ(messages.last().title, "NO PRICE SUPPLIED");
        EXPECT_EQ(messages.last().text, "NO PRICE HAS BEEN ENTERED SO THE ITEM WILL BE "
                                        "SKIPPED.\r\rPRESS ENTER TO CONTINUE");
    }
    // A price wider than the sale row's price columns is refused the same way.
    dialogs.then(pad("100000"));
    window.FASTKEY1();
    EXPECT_EQ(messages.last().title, "AMOUNT TOO LARGE");
    // Each line ends in CR LF, so the split yields one empty part more than there are lines.
    EXPECT_EQ(window.MLEITEMLIST().split("\r\n").size(), 2) << "still the one line";
    EXPECT_DOUBLE_EQ(window.NQTY, 3);
    // The quantity 3 has come through all the refusals and is used up by this line, after which
    // the button shows QTY 1 again.
    window.FASTKEY2();
    const QStringList lines = window.MLEITEMLIST().split("\r\n");
    ASSERT_EQ(lines.size(), 3) << "two lines, each ended by CR LF";
    EXPECT_EQ(lines.at(1), FASTKEYLINE("COFFEE", 3, 1.5, "T1", "C100"));
    EXPECT_EQ(window.OCCQTYKEY1->property("caption").toString(), "QTY 1");

    // On a category page a refused price goes back to the top page with QTY 1;
    // a category key there is an item key.
    dialogs.then(pad("2"));
    window.QTYKEY1();
    window.FASTKEY4();
    EXPECT_TRUE(window.LCATPAGE);
    EXPECT_EQ(window.NSTART, 101);
    // key() counts the buttons on the page shown, so button 1 is now key 101.
    EXPECT_EQ(window.key(1)->property("caption").toString(), "SCONE");
    dialogs.then(pad(nullptr));
    window.FASTKEY1();
    EXPECT_FALSE(window.LCATPAGE);
    EXPECT_DOUBLE_EQ(window.NQTY, 1);
    window.FASTKEY4();
    // Key 102 is marked as a category key, yet on a page it is rung up at its price of 1.00.
    window.FASTKEY2();
    EXPECT_FALSE(window.LCATPAGE) << "pages do not nest: the line is added, the top page shows";
    EXPECT_TRUE(window.MLEITEMLIST().endsWith(FASTKEYLINE("NESTED", 1, 1, "  ", "") + "\r\n"));

    // The list holds TEA, COFFEE and NESTED. Two presses leave one line, the third empties the
    // list, and the fourth finds nothing to delete and must do no harm.
    window.DELETEBUTTON();
    window.DELETEBUTTON();
    EXPECT_EQ(window.MLEITEMLIST().split("\r\n").size(), 2);
    window.DELETEBUTTON();
    EXPECT_EQ(window.MLEITEMLIST(), "");
    window.DELETEBUTTON();

    // PAY with an empty list.
    DialogText = "untouched";
    // PAY overwrites DialogText even when there are no lines, and sets DialogNumber to 1 to ask
    // for payment.
    window.TOTALBUTTON();
    EXPECT_EQ(DialogText, "");
    EXPECT_EQ(DialogNumber, 1);
}

TEST_F(FastKeys, AFastKeyTableThatCannotBeOpenedIsSaidAndLeavesEveryKeyUndefined)
{
    ASSERT_TRUE(QFile::remove(tablePath(StoreTable::FastKeys)));
    POS_FASTKEYS window;
    EXPECT_EQ(messages.last().title, "FILE ERROR");
    EXPECT_FALSE(window.key(1)->isEnabled());
    // The direct call goes past the disabled button, so the method itself has to turn down an
    // undefined key.
    window.FASTKEY1();
    EXPECT_EQ(window.MLEITEMLIST(), "");
}

TEST_F(FastKeys, PayGoesOnToPaymentAndEmptyListsAddNothing)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    setKey(1, "COFFEE", "1.50");
    int paid = 0;
    testsupport::ScopedWindow payment("POSTOTAL", [&paid](QWidget *) -> QWidget * {
        ++paid;
        return nullptr;
    });
    dialogs.then([](QDialog *d) {
        qobject_cast<POS_FASTKEYS *>(d)->EXITBUTTON();
        return int(QDialog::Accepted);
    });
    pos->FASTKEYBUTTON();
    EXPECT_EQ(pos->LINEITEMS(), "");
    EXPECT_EQ(paid, 0);

    dialogs.then([](QDialog *d) {
        auto *keys = qobject_cast<POS_FASTKEYS *>(d);
        keys->FASTKEY1();
        keys->TOTALBUTTON();
        return int(QDialog::Accepted);
    });
    pos->FASTKEYBUTTON();
    EXPECT_EQ(rows(*pos).size(), 1);
    EXPECT_EQ(paid, 1);
    // The register has used up the request for payment, so it cannot start a second one.
    EXPECT_EQ(DialogNumber, 0);
}

TEST_F(FastKeys, ACategoryPageIsProgrammedInItsOwnWindow)
{
    KeyArray = FASTKEYREAD(nullptr);
    // Keys 26 and 27 are given values that a page key should not keep: an empty price and a
    // category mark. The closings and saves further down put them right.
    KeyArray[26 - 1][kKeyPrice].clear();
    KeyArray[27 - 1][kKeyCategory] = "TRUE";

    struct Case {
        int topKey;
        int first;
    };
    // 1 x 25 + 1 = 26 and 25 x 25 + 1 = 626, the first and the last page; the last one ends at key
    // 650.
    for (const Case &c : {Case{1, 26}, Case{25, 626}}) {
        CategoryKeyNumber = c.topKey;
        CATKEYWIN page;
        EXPECT_EQ(page.NSTART, c.first);
        EXPECT_EQ(page.NFINISH, c.first + 24);
        EXPECT_EQ(page.ODCFASTKEYNUMBER->currentText(), QString::number(c.first));
        const QStringList lines = page.MLEKEYLIST().split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 25);
        EXPECT_TRUE(lines.first().startsWith(QString::number(c.first)));
        EXPECT_TRUE(lines.last().startsWith(QString::number(c.first + 24)));
    }

    // Closing the page saves the shown key; a page key is never a category key.
    CategoryKeyNumber = 1;
    {
        CATKEYWIN page;
        page.reject();
    }
    EXPECT_EQ(KeyArray.at(25).at(kKeyPrice), "0.00");
    EXPECT_EQ(KeyArray.at(25).at(kKeyCategory), "FALSE");
    {
        CATKEYWIN page;
        program(page, 27, "SCONE", "2");
        page.EXITBUTTON();
    }
    EXPECT_EQ(KeyArray.at(26).at(kKeyCategory), "FALSE");
    EXPECT_EQ(KeyArray.at(26).at(kKeyName), "SCONE");

    // From the top page's window: a category key and its page, written
    // when the top window closes.
    dialogs.then([](QDialog *d) {
        auto *setup = qobject_cast<SETUPFASTKEY *>(d);
        setup->ODCFASTKEYNUMBER->setEditText("2");
        setup->LISTBOXSELECT();
        EXPECT_FALSE(setup->OCCCATKEY->isEnabled());
        setup->ODCKEYNAME1->setText("BAKERY");
        // click() acts as the user's press does and sends clicked, which setChecked would not.
        setup->ODCCBCATKEY->click();
        EXPECT_TRUE(setup->OCCCATKEY->isEnabled());
        EXPECT_FALSE(setup->ODCFIXEDPRICE1->isEnabled());
        setup->FASTKEYSAVE();
        setup->CATKEY();
        EXPECT_EQ(CategoryKeyNumber, 2);
        EXPECT_EQ(setup->ODCFASTKEYNUMBER->currentText(), "2");
        setup->FASTKEYCLEAR();
        EXPECT_EQ(KeyArray.at(1).at(kKeyCategory), "TRUE") << "Clear Key keeps a category key";
        EXPECT_EQ(KeyArray.at(1).at(kKeyName), "");
        // Clear Key has emptied the name, so it is entered and saved again before the exit;
        // otherwise the table would get the empty one.
        setup->ODCKEYNAME1->setText("BAKERY");
        setup->FASTKEYSAVE();
        setup->EXITBUTTON();
        return int(QDialog::Accepted);
    });
    dialogs.then([](QDialog *d) {
        auto *page = qobject_cast<CATKEYWIN *>(d);
        EXPECT_EQ(page->NSTART, 51);
        program(*page, 52, "RYE LOAF", "3.25");
        page->EXITBUTTON();
        return int(QDialog::Accepted);
    });
    controls::openWindow("SETUPFASTKEY", nullptr);
    EXPECT_EQ(tableName(2), "BAKERY");
    EXPECT_EQ(tableName(52), "RYE LOAF");

    POS_FASTKEYS window;
    window.FASTKEY2();
    EXPECT_EQ(window.NSTART, 51);
    // Key 2 opens the page from 51 on, where the second button is key 52.
    EXPECT_EQ(window.key(2)->property("caption").toString(), "RYE LOAF");
}

TEST_F(FastKeys, ThePickListFillsTheBoxesExceptWithSerializedOrMatrixItems)
{
    fillInventory({{"1001", "A DESCRIPTION OF THIRTY CHARS.", 12.5, true, false},
                   {"5001", "SERIAL CAMERA", 99, false, false, 1, "SERIALIZED"}});
    KeyArray = FASTKEYREAD(nullptr);
    int picked = 1;
    testsupport::ScopedWindow find = testsupport::ScopedWindow::with<TableWindowArgs>(
        "INVENTORYFIND", [&picked](QWidget *, const TableWindowArgs &args) -> QWidget * {
            EXPECT_NE(args.table, nullptr);
            DialogText = picked == 1 ? "1001" : "5001";
            DialogNumber = picked;
            return nullptr;
        });
    SETUPFASTKEY setup;
    setup.FINDSUBBUTTON();
    EXPECT_EQ(setup.ODCKEYCODE1->text(), "1001");
    // The description has 30 characters and the name box takes 25 of them.
    EXPECT_EQ(setup.ODCKEYNAME1->text(), "A DESCRIPTION OF THIRTY C");
    EXPECT_TRUE(setup.ODCTAXABLE1->isChecked());
    // The box holds the price padded to nine characters; saving the key trims it to 12.50.
    EXPECT_EQ(setup.ODCFIXEDPRICE1->text(), "    12.50");
    EXPECT_EQ(DialogText, "");
    setup.FASTKEYSAVE();
    EXPECT_EQ(KeyArray.at(0).at(kKeyPrice), "12.50");

    picked = 2;
    setup.FINDSUBBUTTON();
    EXPECT_EQ(messages.last().title, "INVALID ITEM TYPE");
    EXPECT_EQ(messages.last().text, "Sorry - serialized items cannot be used with FastKeys.");
    // The refused item leaves the boxes as the first pick filled them.
    EXPECT_EQ(setup.ODCKEYCODE1->text(), "1001");
    setup.EXITBUTTON();
}

TEST_F(FastKeys, TheWindowOpensAgainAfterASaleThroughTheEventLoop)
{
    station().settings().WRITESTRING("POS", "FastKeys", "TRUE");
    int opened = 0;
    int depth = 0;
    int deepest = 0;
    testsupport::ScopedWindow keys("POS_FASTKEYS", [&](QWidget *owner) -> QWidget * {
        ++opened;
        ++depth;
        // The depth goes up on entry and down on leaving, so a value of 2 would mean that one
        // opening ran inside another.
        deepest = std::max(deepest, depth);
        // The sale saved from this window's PAY asks for the next one.
        if (opened < 3)
            qobject_cast<POS *>(owner)->reopenFastKeys();
        --depth;
        return nullptr;
    });
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(opened, 0) << "not inside the register's start-up";
    // This delivers the events posted to the register without running an event loop, so the test
    // can count the openings after each call. The first two openings ask for another, so the count
    // ends at 3.
    QCoreApplication::sendPostedEvents(pos);
    EXPECT_EQ(opened, 1);
    QCoreApplication::sendPostedEvents(pos);
    QCoreApplication::sendPostedEvents(pos);
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(deepest, 1) << "never opened from inside the previous opening";
}

} // namespace
