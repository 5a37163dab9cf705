// The inventory window's sort and flag tools, run from the window's own
// commands over a real inventory and read back from the table file.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/inifile.h"
#include "inventory/invtools.h"
#include "invtools_fixture.h"
#include "support/named_child.h"

namespace
{

// Two of the names are in lower case: the apple crate comes first by name only if case is ignored,
// as plain character codes would put Mallet in front. The last value is what Sales Volume sorts
// by, lowest first, so M300 with 5 leads there.
const std::vector<ToolItem> SortItems = {
    {"T100", "Trowel", "GARDEN", 0, false, {}, {}, {}, 30},
    {"A200", "apple crate", "STORAGE", 0, false, {}, {}, {}, 10},
    {"M300", "Mallet", "TOOLS", 0, false, {}, {}, {}, 5},
    {"H400", "hose reel", "GARDEN", 0, false, {}, {}, {}, 20},
};

QString sortSetting()
{
    return SettingsIni->GETSTRING(QStringLiteral("INVENTORY"), QStringLiteral("Sort Order"));
}

} // namespace

// The setting the dialog opens with, what a choice writes and where the
// window stands afterwards.
TEST_F(InventoryToolsTest, TheSortDialogChoosesTheWindowsOrder)
{
    struct Case {
        const char *setting;
        int windowOrder;   // the window's order when the dialog opens
        const char *shown; // what the box shows on opening
        const char *typed; // nullptr: Cancel
        const char *written;
        int order; // InventorySortOrder afterwards
        const char *first;
    };
    // A setting that names an order decides what the box shows, even against the window's order: 3
    // shows Department over order 1. An empty, 0, 7 or -2 setting falls back to the window's
    // order. A typed name must match whole but in any case: department is taken as order 3, while
    // Sal changes neither the setting nor the order.
    const Case cases[] = {
        {"3", 1, "Department", "Sales Volume", "5", 5, "M300"},
        {"7", 2, "Stock Code", "department", "3", 3, "H400"},
        {"", 1, "Item Name", nullptr, "", 1, "A200"},
        {"0", 1, "Item Name", "Sal", "0", 1, "A200"},
        {"-2", 2, "Stock Code", "stock code", "2", 2, "A200"},
    };
    addItems(SortItems);
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        SettingsIni->WRITESTRING(QStringLiteral("INVENTORY"), QStringLiteral("Sort Order"),
                                 QString::fromLatin1(c.setting));
        InventorySortOrder = c.windowOrder;
        window->OINVENTORY()->SetOrder(c.windowOrder);
        // Starts from the last item, so that landing on the expected first one proves a move to
        // the top. Cancel makes that move as well: its row expects A200, not the bottom item T100.
        window->OINVENTORY()->GoBottom();
        QString shown;
        dialogs.then([&](QDialog *d) {
            auto *sort = qobject_cast<SORTDIALOG *>(d);
            EXPECT_NE(sort, nullptr);
            if (!sort)
                return int(QDialog::Rejected);
            shown = testsupport::namedChild<QComboBox>(sort, "SEARCHLISTBOX")->currentText();
            if (c.typed) {
                testsupport::namedChild<QComboBox>(sort, "SEARCHLISTBOX")
                    ->setEditText(QString::fromLatin1(c.typed));
                sort->SORTBUTTON();
            } else {
                sort->CANCELBUTTON();
            }
            return d->result();
        });
        window->VIEWSORT();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(sortSetting(), c.written);
        EXPECT_EQ(InventorySortOrder, c.order);
        EXPECT_EQ(window->OINVENTORY()->OrderNumber(), c.order);
        EXPECT_EQ(CurrentOrderKey, SortOrderNames[c.order - 1]);
        EXPECT_EQ(code(), c.first);
    }
    EXPECT_TRUE(messages.count() == 0) << boxTexts(messages);
}

namespace
{

// Runs the flag dialog from the window's command: `choose` sets it up, then
// OK runs it.
void runFlags(ScriptedDialogs &dialogs, INVWIN *window,
              const std::function<void(INVENTORYFLAGS *)> &choose)
{
    dialogs.then([choose](QDialog *d) {
        auto *flags = qobject_cast<INVENTORYFLAGS *>(d);
        EXPECT_NE(flags, nullptr);
        if (!flags)
            return int(QDialog::Rejected);
        choose(flags);
        flags->OKBUTTON();
        return d->result();
    });
    window->FLAGINVENTORY();
}

// click() emits clicked() as a user's press does, which setChecked() does not; the reset box and
// the search field become enabled through such clicks.
void pick(INVENTORYFLAGS *flags, const char *button)
{
    QRadioButton *b = flags->radio(button);
    b->click();
}

} // namespace

TEST_F(InventoryToolsTest, FlagProgressStepsAndTargets)
{
    // One step per 100 records, rounded down but at least 1 once there is a record: 99 gives 1 and
    // 250 gives 2. An empty table gives 0.
    const std::pair<quint32, quint32> steps[] = {{0, 0}, {1, 1}, {99, 1}, {100, 1}, {250, 2}};
    for (const auto &[records, step] : steps)
        EXPECT_EQ(INVENTORYFLAGS::progressStep(records), step) << records;
    // The target is trimmed and put in upper case. Nothing typed becomes the word BLANK, the same
    // as typing it, and both then find items whose field is empty; blankets is a longer word and
    // stays an ordinary search.
    EXPECT_EQ(INVENTORYFLAGS::searchTarget(" acme "), "ACME");
    EXPECT_EQ(INVENTORYFLAGS::searchTarget("  "), "BLANK");
    EXPECT_EQ(INVENTORYFLAGS::searchTarget("blank"), "BLANK");
    EXPECT_EQ(INVENTORYFLAGS::searchTarget("blankets"), "BLANKETS");
}

// Each criterion over one table: which items end flagged and what it says.
TEST_F(InventoryToolsTest, EachCriterionFlagsItsItems)
{
    const QDate today(2026, 3, 9);
    // The values sit on the edges. 0.01 on hand is still in stock, while -2 and 0 count as out of
    // stock. Bucket, dated 366 days back, is dead stock; Anvil at 365 days is not flagged. Chisel
    // holds Acme in one field and Bucket in another, and the supplier search finds both.
    addItems({
        {"A1", "Anvil", "TOOLS", -2, true, today.addDays(-365)},
        {"B2", "Bucket", "", 0.01, false, today.addDays(-366), "", "ACME TOOLS,7,1.00,1"},
        {"C3", "Chisel", "TOOLS", 0, true, {}, "Acme Ltd"},
        {"D4", "Drill", "POWER", 5, false, today},
    });
    struct Case {
        const char *button;
        bool reset;
        const char *search; // field name for the search
        const char *target;
        bool unflag;
        const char *flags; // before: YnYn
        const char *text;  // the result message, empty for none
        const char *title;
    };
    // Each row starts from YnYn. Reset clears the flags before the criterion runs: sold today
    // gives nnnY with it and YnYY without. The count tells matches, not flags changed: unflagging
    // by ILL finds Drill and reports 1, although its flag was already off. The three criteria
    // without a condition report nothing.
    const Case cases[] = {
        {"RBFLAGALL", false, nullptr, nullptr, false, "YYYY", "", ""},
        {"RBUNFLAGALL", false, nullptr, nullptr, false, "nnnn", "", ""},
        {"RBREVERSEFLAGS", false, nullptr, nullptr, false, "nYnY", "", ""},
        {"RBFLAGZERO", true, nullptr, nullptr, false, "YnYn", "2 items where found.",
         "OUT-OF-STOCK"},
        {"RBFLAGSOLD", true, nullptr, nullptr, false, "nnnY", "1 items where found.",
         "ITEMS SOLD TODAY"},
        {"RBFLAGSOLD", false, nullptr, nullptr, false, "YnYY", "1 items where found.",
         "ITEMS SOLD TODAY"},
        {"RBDEADSTOCK", true, nullptr, nullptr, false, "nYnn", "1 items where found.",
         "DEAD STOCK"},
        {"RBFLAGRECEIVED", true, nullptr, nullptr, false, "nnnn", "0 items where found.",
         "ITEMS  RECEIVED TODAY"},
        {"RBFLAGBYSEARCH", true, "Supplier", "acme", false, "nYYn",
         "2 items found with ACME in the Supplier", "ITEMS FLAGGED"},
        {"RBFLAGBYSEARCH", true, "Department", "", false, "nYnn",
         "1 items found where Department contains BLANK", "ITEMS FLAGGED"},
        {"RBFLAGBYSEARCH", false, "Department", "Blank", false, "YYYn",
         "1 items found where Department contains BLANK", "ITEMS FLAGGED"},
        {"RBFLAGBYSEARCH", true, "Item Description", "ILL", true, "nnnn",
         "1 items found where Item Description contains ILL", "ITEMS FLAGGED"},
        {"RBFLAGBYSEARCH", true, "Stock Code", "Z9", false, "nnnn", "No matching items found.",
         "END OF SEARCH"},
    };
    open();
    window->OINVENTORY()->GoTo(3);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + (c.search ? c.search : ""));
        {
            // Has its own block, so that this second DBSERVER is gone before the dialog runs.
            // Records 1 and 3 get the flag; the lock comes before each write and Commit before the
            // unlock, so the record is written while it is still held.
            DBSERVER t(ActiveInventoryFile, true, false);
            for (quint32 r = 1; r <= 4; ++r) {
                t.GoTo(r);
                t.RLock();
                t.FieldPut(QStringLiteral("PRTFLAG"), r % 2 == 1);
                t.Commit();
                t.Unlock();
            }
        }
        const size_t before = messages.count();
        runFlags(dialogs, window, [&](INVENTORYFLAGS *f) {
            pick(f, c.button);
            if (f->CBCLEARFLAGS()->isEnabled())
                f->CBCLEARFLAGS()->setChecked(c.reset);
            if (c.search) {
                EXPECT_TRUE(f->SEARCHSLE()->isEnabled());
                testsupport::namedChild<QComboBox>(f, "SEARCHLISTBOX")
                    ->setCurrentText(QString::fromLatin1(c.search));
                f->SEARCHSLE()->setText(QString::fromLatin1(c.target));
                if (c.unflag)
                    pick(f, "UNMRKBUTTON");
                // Marking is chosen on opening, so it must be checked in each search row except
                // the one that picked UNMRKBUTTON.
                EXPECT_NE(f->radio("MRKBUTTON")->isChecked(), c.unflag);
            } else {
                EXPECT_FALSE(f->SEARCHSLE()->isEnabled());
            }
        });
        EXPECT_EQ(flags(), c.flags);
        if (*c.text) {
            ASSERT_EQ(messages.count(), before + 1) << boxTexts(messages);
            EXPECT_EQ(messages.last().text, c.text);
            EXPECT_EQ(messages.last().title, c.title);
        } else {
            EXPECT_EQ(messages.count(), before) << boxTexts(messages);
        }
        EXPECT_EQ(window->OINVENTORY()->RecNo(), 3u) << "back on the remembered item";
        EXPECT_EQ(window->OINVENTORY()->OrderNumber(), 1) << "in the window's order";
    }
}

// A record another station holds keeps its flag and is not counted, even
// when its flag is already the one wanted; the default state of the dialog;
// an empty table leaves the dialog open.
TEST_F(InventoryToolsTest, FlagsKeepALockedItemAndDoNothingOnAnEmptyTable)
{
    open();
    bool stayed = false;
    dialogs.then([&](QDialog *d) {
        auto *f = qobject_cast<INVENTORYFLAGS *>(d);
        EXPECT_TRUE(f->radio("RBFLAGALL")->isChecked());
        EXPECT_TRUE(f->radio("MRKBUTTON")->isChecked());
        EXPECT_TRUE(f->CBCLEARFLAGS()->isChecked());
        EXPECT_FALSE(f->CBCLEARFLAGS()->isEnabled());
        EXPECT_EQ(testsupport::namedChild<QComboBox>(f, "SEARCHLISTBOX")->currentText(),
                  "Item Description");
        // A click on any button but the three unconditional criteria frees
        // the reset box, the help button's too.
        f->findChild<QPushButton *>(QStringLiteral("HB_SEARCH"))->click();
        EXPECT_TRUE(f->CBCLEARFLAGS()->isEnabled());
        f->OKBUTTON();
        stayed = d->result() == 0;
        f->CANCELBUTTON();
        return d->result();
    });
    window->FLAGINVENTORY();
    EXPECT_TRUE(stayed);
    delete window.data();

    addItems({{"A1", "Anvil", "", 0, false},
              {"B2", "Bucket", "", 0, false},
              {"C3", "Chisel", "", 0, true}});
    open();
    // Two more DBSERVERs, one per held record, so that B2 and C3 are locked at the same time. All
    // three items have none on hand, so each is a match for the criterion.
    DBSERVER other(ActiveInventoryFile, true, false);
    DBSERVER another(ActiveInventoryFile, true, false);
    other.GoTo(2);
    ASSERT_TRUE(other.RLock());
    another.GoTo(3);
    ASSERT_TRUE(another.RLock());
    const size_t before = messages.count();
    messages.answer({MessageReply::Cancel, MessageReply::Cancel}); // the prompts for B2 and C3
    runFlags(dialogs, window, [](INVENTORYFLAGS *f) { pick(f, "RBFLAGZERO"); });
    other.Unlock();
    another.Unlock();
    // Anvil is flagged and counted. Bucket stays n, and Chisel stays Y although the reset box
    // starts out checked: a refused lock keeps the clearing from it too. Each held record prompts
    // once, so two busy boxes and the result make three.
    EXPECT_EQ(flags(), "YnY");
    ASSERT_EQ(messages.count(), before + 3) << boxTexts(messages);
    EXPECT_EQ(messages.boxes().at(before).title, "RECORD BUSY");
    EXPECT_EQ(messages.boxes().at(before + 1).title, "RECORD BUSY");
    EXPECT_EQ(messages.last().text, "1 items where found.");
}

namespace
{

// The name stands on the second line of each box after six leading characters, so section 1 and
// mid(6) cut it out. A1/A2 reads as top item, then bottom item.
QString shownNames(TOOLSDUPLICATE *d)
{
    auto name = [d](const char *box) {
        const QString text =
            d->findChild<QPlainTextEdit *>(QString::fromLatin1(box))->toPlainText();
        return text.section(QStringLiteral("\n"), 1, 1).mid(6).trimmed();
    };
    return name("TOPDELITEM") + "/" + name("BOTTOMDELITEM");
}

} // namespace

// The search from the window's command, by the buttons pressed: the pairs
// shown, the items left and the rebuild flag.
TEST_F(InventoryToolsTest, TheDuplicateSearchShowsPairsAndDeletesEither)
{
    // In the expected strings an item goes by its second value. Sorted by code, the AB12 pair
    // comes before the X1 items; ab12 and AB12 pair up only because case is ignored, three X1
    // items form two overlapping pairs, and Z9 has no partner.
    const std::vector<ToolItem> items = {
        {"X1", "A1", ""},   {"ab12", "B1", ""}, {"X1", "A2", ""},
        {"AB12", "B2", ""}, {"X1", "A3", ""},   {"Z9", "C1", ""},
    };
    struct Case {
        std::vector<const char *> presses; // after the first Search
        const char *shown;                 // the pairs shown, one per press
        const char *left;                  // the items left, in record order
        bool rebuild;
        bool lockRefused = false;
    };
    // A delete moves straight on to the next pair. Removing the bottom item A2 leaves A1 to meet
    // A3; removing the top item A1 makes A2 the new top. In the last row the lock on B2 is
    // refused, so nothing is deleted and the rebuild flag stays off, but the search still goes on
    // to A1/A2.
    const Case cases[] = {
        {{"STARTBUTTON", "STARTBUTTON", "STARTBUTTON"},
         "B1/B2 A1/A2 A2/A3 end",
         "A1 B1 A2 B2 A3 C1",
         false},
        {{"STARTBUTTON", "DELBOTTOMBUTTON", "STARTBUTTON"},
         "B1/B2 A1/A2 A1/A3 end",
         "A1 B1 B2 A3 C1",
         true},
        {{"STARTBUTTON", "DELTOPBUTTON", "CANCELBUTTON"},
         "B1/B2 A1/A2 A2/A3",
         "B1 A2 B2 A3 C1",
         true},
        {{"DELBOTTOMBUTTON", "CANCELBUTTON"}, "B1/B2 A1/A2", "A1 B1 A2 B2 A3 C1", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        addItems(items, true);
        RebuildFlags[RebuildInventory] = false;
        open();
        DBSERVER other(ActiveInventoryFile, true, false);
        QStringList shown;
        dialogs.then([&](QDialog *d) {
            auto *dup = qobject_cast<TOOLSDUPLICATE *>(d);
            EXPECT_NE(dup, nullptr);
            if (!dup)
                return int(QDialog::Rejected);
            dup->STARTBUTTON();
            shown << shownNames(dup);
            for (const char *press : c.presses) {
                // The window's own lock has to go first, or the second DBSERVER could not lock the
                // record the dialog stands on. The new lock lasts until the window command has
                // returned.
                if (c.lockRefused && QByteArray(press).startsWith("DEL")) {
                    // the lock prompt of the bottom item, held elsewhere
                    window->OINVENTORY()->Unlock();
                    other.GoTo(window->OINVENTORY()->RecNo());
                    EXPECT_TRUE(other.RLock());
                    messages.answer(MessageReply::Cancel);
                }
                QMetaObject::invokeMethod(dup, press);
                // A hidden dialog with an accepted result means that the search ended by itself,
                // and only then is the closing message read. Cancel leaves by the break below and
                // adds nothing to the shown list.
                if (!d->isVisible() && d->result() == QDialog::Accepted) {
                    shown << (messages.last().text == "Duplicate check done." &&
                                      messages.last().title == "END OF SEARCH"
                                  ? "end"
                                  : "closed");
                    break;
                }
                if (QLatin1String(press) == QLatin1String("CANCELBUTTON"))
                    break;
                shown << shownNames(dup);
            }
            return d->result();
        });
        window->TOOLSDUPLICATE();
        other.Unlock();
        EXPECT_EQ(shown.join(' '), c.shown);
        EXPECT_EQ(codes().join(' '), c.left);
        EXPECT_EQ(RebuildFlags[RebuildInventory], c.rebuild);
        EXPECT_EQ(window->OINVENTORY()->OrderNumber(), 2);
        EXPECT_EQ(code().toUpper(), "AB12") << "stock-code order from the first item";
        delete window.data();
    }
}

// Two items without a code are a pair; the end of the table is none, also
// when the last item has no code.
TEST_F(InventoryToolsTest, TheEndOfTheTableIsNoDuplicateOfTheLastItem)
{
    // A single item without a code must end the first search. Two must give one pair and then the
    // end, so E2 is not paired with the position after it.
    const struct {
        std::vector<ToolItem> items;
        const char *shown;
    } cases[] = {
        {{{"", "E1", ""}}, "end"},
        {{{"", "E1", ""}, {"", "E2", ""}}, "E1/E2 end"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        addItems(c.items, true);
        open();
        QStringList shown;
        dialogs.then([&](QDialog *d) {
            auto *dup = qobject_cast<TOOLSDUPLICATE *>(d);
            // At most five presses, where the longest row needs two, so a search that does not
            // finish fails the comparison instead of hanging the test.
            for (int press = 0; dup && press < 5; ++press) {
                dup->STARTBUTTON();
                if (d->result() == QDialog::Accepted) {
                    shown << "end";
                    break;
                }
                shown << shownNames(dup);
            }
            return d->result();
        });
        window->TOOLSDUPLICATE();
        EXPECT_EQ(shown.join(' '), c.shown);
        EXPECT_EQ(messages.last().text, "Duplicate check done.");
        delete window.data();
    }
}
