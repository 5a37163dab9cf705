// The order window's flag, find and sort dialogs and its CSV export.
#include "po_fixture.h"

#include "purchasing/potools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Runs the order window's tools on small orders written for each test, with scripted steps
// answering the dialogs, and checks what the user is told. Flags and exports are read back from
// the files, while sorting and finding are judged by the order and record the window's table
// stands on. A step must be queued before its command is called, since the dialog opens and closes
// inside that call.
TEST_F(PurchaseOrderTest, FlagBySearchFlagsTheMatchesAndClearsTheRest)
{
    // The codes are picked for a search on "ab": abc and AB match whatever their case, XAB has the
    // letters but not at its start, and A is too short. XAB starts out flagged, so its flag ending
    // false shows that lines without a match are cleared.
    const QString file = order({{{"PLU", "abc"}, {"PROD", "ONE"}},
                                {{"PLU", "XAB"}, {"PROD", "TWO"}, {"PRTFLAG", true}},
                                {{"PLU", "AB"}, {"PROD", "THREE"}},
                                {{"PLU", "A"}, {"PROD", "FOUR"}}});
    open(file);
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog *d) {
        // Any button but the three bulk options offers the reset: a push
        // button too.
        auto *reset = d->findChild<QCheckBox *>("CBCLEARFLAGS");
        EXPECT_FALSE(reset->isEnabled());
        d->findChild<QPushButton *>("HB_POFLAGS")->click();
        EXPECT_TRUE(reset->isEnabled());
        d->findChild<QRadioButton *>("RBUNFLAGALL")->click();
        EXPECT_FALSE(reset->isEnabled());
        d->findChild<QRadioButton *>("RBFLAGBYSEARCH")->click();
        EXPECT_TRUE(reset->isEnabled());
        d->findChild<QComboBox *>("SEARCHLISTBOX")->setCurrentText("Stock Code");
        EXPECT_FALSE(d->findChild<QWidget *>("OKBUTTON")->isEnabled());
        d->findChild<QLineEdit *>("SEARCHSLE")->setText("ab");
        EXPECT_TRUE(d->findChild<QWidget *>("OKBUTTON")->isEnabled());
        QMetaObject::invokeMethod(d, "OKBUTTON");
        // The progress bar ran along the bottom, between the search group
        // and the buttons.
        const QRect bar = d->findChild<QWidget *>("BARFLAGS")->geometry();
        EXPECT_GT(bar.top(), d->findChild<QWidget *>("THERADIOBUTTONGROUP1")->geometry().bottom());
        EXPECT_LT(bar.bottom(), d->findChild<QWidget *>("OKBUTTON")->geometry().top());
        return d->result();
    });
    window->FLAGINVENTORY();
    // The message shows the search text in capitals, though it was typed small.
    EXPECT_EQ(messages.last().text, "2 items found where Stock Code starts with AB");
    QList<bool> flags;
    for (const QVariant &v : column(file, "PRTFLAG"))
        flags << v.toBool();
    EXPECT_EQ(flags, QList<bool>({true, false, true, false}));

    // Reversed, every line turns over.
    dialogs.then([](QDialog *d) {
        d->findChild<QRadioButton *>("RBREVERSEFLAGS")->click();
        QMetaObject::invokeMethod(d, "OKBUTTON");
        return d->result();
    });
    // Works on the flags the first run left, so the result is the exact opposite of the list
    // above.
    window->FLAGINVENTORY();
    flags.clear();
    for (const QVariant &v : column(file, "PRTFLAG"))
        flags << v.toBool();
    EXPECT_EQ(flags, QList<bool>({false, true, false, true}));
}

TEST_F(PurchaseOrderTest, SortTakesOnlyAnEntryAsListed)
{
    const QString file =
        order({{{"PLU", "B"}, {"PROD", "APPLE"}}, {{"PLU", "A"}, {"PROD", "PEAR"}}});
    open(file);
    ScriptedDialogs dialogs;
    auto sortBy = [&](const QString &text) {
        dialogs.then([text](QDialog *d) {
            d->findChild<QComboBox *>("SEARCHLISTBOX")->setCurrentText(text);
            QMetaObject::invokeMethod(d, "SORTBUTTON");
            return d->result();
        });
        window->POSORT();
    };
    // Order 2 is the one by stock code. The window goes to its first record, A, though B was
    // written first.
    sortBy("Stock Code");
    EXPECT_EQ(window->OPO()->OrderNumber(), 2);
    EXPECT_EQ(window->OPO()->FieldGet("PLU").toString().trimmed(), "A");
    // Moves to B, the last by code, so that a return to the top can be seen. "department" in small
    // letters is not taken as an entry: the order stays 2, yet the window is back on A.
    window->OPO()->GoBottom();
    sortBy("department");
    EXPECT_EQ(window->OPO()->OrderNumber(), 2);
    EXPECT_EQ(window->OPO()->FieldGet("PLU").toString().trimmed(), "A");
}

TEST_F(PurchaseOrderTest, ExportWritesTheFlaggedLinesAsTheyStand)
{
    const QString file = order({
        {{"ORDQTY", 0.0},
         {"PLU", "A1"},
         {"PROD", "NUTS, BOLTS"},
         {"PKG", 0.0},
         {"PRTFLAG", true},
         {"SUPPLIER", QStringLiteral("ACM\u00c9")},
         {"REORDERNO", "R9"}},
        {{"ORDQTY", 2.0}, {"PLU", "B1"}, {"PROD", "HIDDEN"}, {"PRTFLAG", false}},
    });
    open(file);
    const QString csv = DataFolder + "PO/PO5000.CSV";
    ScriptedDialogs dialogs;
    ChooserSeen seen;
    dialogs.then(choosePath(csv, &seen));
    window->POEXPORT();
    EXPECT_EQ(seen.title, "EXPORT FILENAME");
    EXPECT_EQ(messages.last().text, "1 items sent to export file.");
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // A quantity of 0 does not keep a flagged line out, and a case quantity of 0 goes out as 1.
    // The item text keeps its comma as it stands, and É is written as the single byte C9.
    EXPECT_EQ(out.readAll(), "Quantity,Code,Item,Size,Case Qty,Dept,Supplier,Reorder No.\r\n"
                             "0.00,A1,NUTS, BOLTS,,1,,ACM\xC9,R9\r\n");

    // The name is refused for its ending, before a file is made.
    dialogs.then(choosePath(DataFolder + "PO/PO5000.TXT"));
    window->POEXPORT();
    EXPECT_EQ(messages.last().text, "Filename must end in .CSV");
    EXPECT_FALSE(QFile::exists(DataFolder + "PO/PO5000.TXT"));
}

TEST_F(PurchaseOrderTest, FindGoesFromMatchToMatchAndBackAtTheEnd)
{
    const QString file = order({{{"PROD", "XAB"}}, {{"PROD", "ABC"}}, {{"PROD", "ZED"}}});
    open(file); // by description: ABC, XAB, ZED
    // Emptied first, so the key checked at the end can only have been set by the search.
    CurrentOrderKey.clear();
    // Starts on ZED, the last by description. ABC is found although it stands before ZED, so the
    // first search does not just go on from the current record.
    window->OPO()->GoBottom();
    const quint32 opened = window->OPO()->RecNo();
    ScriptedDialogs dialogs;
    dialogs.then([&](QDialog *d) {
        auto *find = qobject_cast<POFINDDIALOG *>(d);
        // The spaces around the text are dropped and small letters match capitals. XAB is no
        // match, as the letters must start the description, so ABC is the single hit.
        find->findChild<QLineEdit *>("SEARCHSLE")->setText("  ab ");
        EXPECT_TRUE(find->FINDNEXTBUTTON());
        EXPECT_EQ(window->OPO()->FieldGet("PROD").toString().trimmed(), "ABC");
        const quint32 found = window->OPO()->RecNo();
        // With no further match the search answers false and stays on ABC, but the dialog's result
        // is already Accepted.
        EXPECT_FALSE(find->FINDNEXTBUTTON());
        EXPECT_EQ(window->OPO()->RecNo(), found);
        EXPECT_EQ(d->result(), int(QDialog::Accepted));
        // Going back from the first match returns to the record the window stood on when the
        // dialog opened.
        find->FINDPREVBUTTON();
        EXPECT_EQ(window->OPO()->RecNo(), opened);
        return d->result();
    });
    window->POFIND();
    EXPECT_EQ(messages.last().text, "No more matching items found.");
    // Each search names the order it went by.
    EXPECT_EQ(CurrentOrderKey, "UPPER(PROD)");
}
