// The purchase-order generator: the dialog's choices, the quantity of each
// rule on real items, the supplier chosen, and the file it makes.
#include "po_fixture.h"

#include "purchasing/pocreate.h"
#include "support/retry_when_busy.h"
#include "tables/catalogue.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

namespace
{

// The generator dialog with `buttons` clicked, then OK.
ScriptedDialogs::Step pressOk(const QStringList &buttons, const QString &month = {})
{
    return [buttons, month](QDialog *d) {
        auto *dialog = qobject_cast<POCREATE *>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        for (const QString &b : buttons) {
            dialog->findChild<QRadioButton *>(b)->click();
        }
        if (!month.isEmpty())
            dialog->findChild<QComboBox *>("LISTOFMONTHS")->setCurrentText(month);
        dialog->CREATEBUTTON();
        return dialog->result();
    };
}

// The generator dialog with `buttons` clicked, then OK; the name dialog
// answered with `name` (empty: cancelled).
void generate(ScriptedDialogs &dialogs, const QStringList &buttons, const QString &name,
              const QString &month = {})
{
    dialogs.then(pressOk(buttons, month));
    dialogs.then(choosePath(name));
}

} // namespace

class GeneratorTest : public PurchaseOrderTest
{
  protected:
    QString next(int number) const
    {
        return DataFolder + QStringLiteral("PO/PO%1.POS").arg(number);
    }
    // Generates over the items into the window and returns the new file.
    QString run(const QStringList &buttons, const QString &month = {})
    {
        start();
        ScriptedDialogs dialogs;
        const QString name = next(1001 + made_++ + 1);
        generate(dialogs, buttons, name, month);
        window->PONEW();
        EXPECT_EQ(messages.last().title, "PO CREATED");
        EXPECT_EQ(window->OPO()->FileSpec(), name);
        return name;
    }
    // The window on an empty first order, once the items are in place.
    void start()
    {
        if (!window)
            open(order({}, QStringLiteral("PO1001.POS")));
    }
    int made_ = 0;
};

TEST_F(GeneratorTest, ReorderPointsOrderWhatIsShortAndSkipTheRest)
{
    items({
        {{"PLU", "A"},
         {"PROD", "ALPHA"},
         {"ONHAND", 4.0},
         {"ROP", 5.0},
         {"ROQ", 0.0},
         {"BASTOCK", 10.0},
         {"ONORDER", 2.0},
         {"LASTCOST", 2.0},
         {"SUPPLIER", "acme #77"}},
        {{"PLU", "B"},
         {"PROD", "BETA"},
         {"ONHAND", 4.0},
         {"ROP", 5.0},
         {"ROQ", 12.0},
         {"BASTOCK", 10.0},
         {"ONORDER", 2.0}},
        {{"PLU", "C"}, {"PROD", "GAMMA"}, {"ONHAND", 6.0}, {"ROP", 5.0}, {"ROQ", 12.0}},
    });
    const QString file = run({"ALLITEMSBUTTON", "ROPBUTTON"});
    ASSERT_EQ(column(file, "PLU").size(), 2);
    window->OPO()->SetOrder(2); // by stock code
    window->OPO()->GoTop();
    EXPECT_EQ(window->OPO()->FieldGet("ORDQTY").toDouble(), 4);
    EXPECT_EQ(window->OPO()->FieldGet("ORDERCOST").toDouble(), 8);
    EXPECT_EQ(window->OPO()->FieldGet("SUPPLIER").toString().trimmed(), "ACME #77");
    EXPECT_EQ(window->OPO()->FieldGet("SUPPLIERID").toString().trimmed(), "77");
    EXPECT_TRUE(window->OPO()->FieldGet("PRTFLAG").toBool());
    window->OPO()->Skip(1);
    EXPECT_EQ(window->OPO()->FieldGet("ORDQTY").toDouble(), 10);
    EXPECT_EQ(window->OPO()->FieldGet("SUPPLIER").toString().trimmed(), "UNKNOWN SUPPLIER");
}

TEST_F(GeneratorTest, WeeksAndMonthsOrderFromPastSales)
{
    clock.setNow(QDateTime(QDate(2024, 3, 12), QTime(9, 0)));
    QStringList weeks(53, QStringLiteral("0.00"));
    weeks[6] = weeks[7] = weeks[8] = QStringLiteral("5.00");
    items({
        {{"PLU", "A"},
         {"PROD", "ALPHA"},
         {"ONHAND", 2.0},
         {"BASTOCK", 10.0},
         {"WEEKLY", weeks.join(',')}},
        {{"PLU", "B"},
         {"PROD", "BETA"},
         {"ONHAND", 3.0},
         {"ONORDER", 2.0},
         {"BASTOCK", 10.0},
         {"LASTYR", "0.00,0.00,8.00,"}},
    });
    const auto quantities = [this](const QString &file) {
        QList<double> q;
        for (const QVariant &v : column(file, "ORDQTY"))
            q << v.toDouble();
        return q;
    };
    EXPECT_EQ(quantities(run({"ALLITEMSBUTTON", "ONEWEEKBUTTON"})), QList<double>({13, 7}));
    EXPECT_EQ(quantities(run({"ALLITEMSBUTTON", "TWOWEEKBUTTON"})), QList<double>({26, 14}));
    const QString monthly = run({"ALLITEMSBUTTON", "MONTHLYBUTTON"}, "March");
    EXPECT_EQ(quantities(monthly)[1], 18);
    EXPECT_EQ(line(monthly, 2, "ORMON").toString().trimmed(), "March");
    // The item without weekly sales got the 53 empty weeks.
    EXPECT_EQ(item(2, "WEEKLY").toString().count(','), 52);
}

TEST_F(GeneratorTest, TheLowestCostSupplierGivesNameReorderNumberAndCost)
{
    items({{{"PLU", "A"},
            {"PROD", "ALPHA"},
            {"ONHAND", 4.0},
            {"ROP", 5.0},
            {"ROQ", 2.0},
            {"LASTCOST", 9.0},
            {"SUPPLIER", "A"},
            {"SUPLIST", "|A,R1,5.00,0|B,R2,4.00,0|C,R3,4.00,6|"}}});
    const QString file = run({"ALLITEMSBUTTON", "ROPBUTTON", "LOWESTCOSTBUTTON"});
    EXPECT_EQ(line(file, 1, "SUPPLIER").toString().trimmed(), "B");
    EXPECT_EQ(line(file, 1, "REORDERNO").toString().trimmed(), "R2");
    EXPECT_EQ(line(file, 1, "LASTCOST").toDouble(), 4);
    EXPECT_EQ(line(file, 1, "ORDQTY").toDouble(), 2);
    // The order cost is the rule's quantity at the item's own cost.
    EXPECT_EQ(line(file, 1, "ORDERCOST").toDouble(), 18);
}

TEST_F(GeneratorTest, TheProposedNameLandsInTheOrderFolder)
{
    start();
    const QString expected = next(1002);
    ChooserSeen seen;
    QString currentFolder;
    {
        ScriptedDialogs dialogs;
        dialogs.then(pressOk({"ALLITEMSBUTTON"}));
        // The user takes the name the dialog proposes.
        dialogs.then([&](QDialog *d) {
            currentFolder = QDir::currentPath();
            choosePath({}, &seen)(d);
            return int(QDialog::Accepted);
        });
        window->PONEW();
    }
    EXPECT_EQ(messages.last().title, "PO CREATED");
    EXPECT_EQ(seen.title, "NAME OF PO FILE...");
    EXPECT_EQ(QDir(seen.folder), QDir(DataFolder + "PO"));
    EXPECT_EQ(QDir(currentFolder), QDir(DataFolder + "PO"));
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_EQ(window->OPO()->FileSpec(), expected);
    EXPECT_EQ(QDir(QDir::currentPath()), QDir(ProgramFolder)) << "the program folder again";
}

TEST_F(GeneratorTest, ACounterThatCannotBeWrittenMakesNoOrderAndSaysSo)
{
    start();
    const QString open = window->OPO()->FileSpec();
    const QStringList before = QDir(DataFolder + "PO").entryList(QDir::Files);
    {
        // The largest number the counter holds: the next one does not fit.
        DBSERVER numbers(tablePath(StoreTable::Numbers), false);
        ASSERT_TRUE(numbers.GoTop() && numbers.RLock());
        numbers.FieldPut(QStringLiteral("LAST_PO"), 9999999999.0);
        numbers.Commit();
    }
    messages.clear();
    ScriptedDialogs dialogs;
    dialogs.then(pressOk({"ALLITEMSBUTTON"}));
    window->PONEW();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "PURCHASE ORDER NUMBER");
    EXPECT_EQ(QDir(DataFolder + "PO").entryList(QDir::Files), before);
    EXPECT_EQ(window->OPO()->FileSpec(), open);
}

TEST_F(GeneratorTest, RefusedNamesMakeNothing)
{
    start();
    const QString open = window->OPO()->FileSpec();
    {
        ScriptedDialogs dialogs;
        generate(dialogs, {"ALLITEMSBUTTON"}, DataFolder + "PO/PO7.XYZ");
        window->PONEW();
    }
    EXPECT_EQ(messages.last().text,
              "Cannot create " + DataFolder + "PO/PO7.XYZ - name must end in .POS");
    EXPECT_FALSE(QFile::exists(DataFolder + "PO/PO7.XYZ"));
    EXPECT_EQ(window->OPO()->FileSpec(), open);

    // A file that is no order is never erased.
    QFile other(DataFolder + "PO/NOTES.POS");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep me");
    other.close();
    {
        ScriptedDialogs dialogs;
        generate(dialogs, {"ALLITEMSBUTTON"}, other.fileName());
        window->PONEW();
    }
    EXPECT_EQ(messages.last().text, "Cannot erase old order file " + other.fileName() + ".");
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "keep me");
}

// The name chooser is the one that asks before a file is replaced: the
// generator erases an order of the chosen name without a question of its own,
// the order the window has open as well as another one.
TEST_F(GeneratorTest, ReplacingAnOrderAsksNothingMoreAndOpensTheNewOne)
{
    items({{{"PLU", "A"}, {"PROD", "ALPHA"}}});
    start();
    const QString open = window->OPO()->FileSpec();
    const QString other = order({}, QStringLiteral("PO900.POS"));
    for (const QString &name : {open, other}) {
        messages.clear();
        ScriptedDialogs dialogs;
        generate(dialogs, {"ALLITEMSBUTTON"}, name);
        window->PONEW();
        ASSERT_EQ(messages.count(), 1u) << boxTexts(messages);
        EXPECT_EQ(messages.last().title, "PO CREATED");
        EXPECT_EQ(window->OPO()->FileSpec(), name);
        EXPECT_EQ(column(name, "PLU").size(), 1);
    }
}

// An item without weekly sales gets its empty weeks only while it has none
// under its lock: the weeks a sale at another station gave it meanwhile are
// kept and ordered from.
TEST_F(GeneratorTest, WeeksAnotherStationRecordsMeanwhileAreKeptAndCount)
{
    clock.setNow(QDateTime(QDate(2024, 3, 12), QTime(9, 0)));
    items({{{"PLU", "A"}, {"PROD", "ALPHA"}, {"ONHAND", 2.0}, {"BASTOCK", 10.0}}});
    QStringList weeks(53, QStringLiteral("0.00"));
    weeks[6] = weeks[7] = weeks[8] = QStringLiteral("5.00");
    DBSERVER other(ActiveInventoryFile, true, false);
    ASSERT_TRUE(other.GoTo(1) && other.RLock());
    RetryWhenBusy busy([&] {
        other.FieldPut(QStringLiteral("WEEKLY"), weeks.join(','));
        other.Commit();
        other.Unlock();
    });
    const QString file = run({"ALLITEMSBUTTON", "ONEWEEKBUTTON"});
    EXPECT_EQ(item(1, "WEEKLY").toString().trimmed(), weeks.join(QLatin1Char(',')));
    EXPECT_EQ(line(file, 1, "ORDQTY").toDouble(), 13);
}
