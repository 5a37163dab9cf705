// The supplier window's sort dialog over a real supplier table: the entry it
// preselects, the order and position Sort leaves, the kept setting the next
// opening takes, and Cancel.
#include "supplier_fixture.h"

#include <QComboBox>

#include "common/inifile.h"
#include "purchasing/suppliersort.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"

namespace
{

// In record order; by company: (none), (none), Acme, Zinc.
const std::initializer_list<SupplierRow> Suppliers = {
    {"Zed", "Zeller", "Zinc Ltd", "", "TX", QDate(2025, 3, 1)},
    {"Ann", "Abbot", "", "", "OH", QDate(2026, 5, 1)},
    {"Carl", "Cole", "Acme", "", "AK", QDate(2024, 1, 1)},
    {"Bea", "Baker", "", "", "NY", QDate(2026, 9, 1)},
};

// Runs the window's Sort with the entry `choice` and the button `sort`.
void sortWith(SUPPLIERWIN *window, const char *choice, bool sort, QString *preselected = nullptr)
{
    ScriptedDialogs dialogs;
    dialogs.then([&](QDialog *d) {
        auto *dialog = qobject_cast<SUPPLIERSORTDIALOG *>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("SORT SUPPLIERS"));
        EXPECT_FALSE(testsupport::namedChild<QComboBox>(dialog, "SEARCHLISTBOX")->isEditable());
        if (preselected)
            *preselected =
                testsupport::namedChild<QComboBox>(dialog, "SEARCHLISTBOX")->currentText();
        testsupport::namedChild<QComboBox>(dialog, "SEARCHLISTBOX")
            ->setCurrentText(QString::fromLatin1(choice));
        if (sort)
            dialog->SORTBUTTON();
        else
            dialog->CANCELBUTTON();
        return dialog->result();
    });
    window->VIEWSORT();
}

TEST_F(SuppliersTest, SortChoosesTheOrderAndKeepsItForTheNextOpening)
{
    fill(Suppliers);
    station.settings().WRITESTRING(QStringLiteral("SUPPLIERS"), QStringLiteral("Sort Order"),
                                   QStringLiteral("3"));
    open();
    QString preselected;
    sortWith(window, "Last Order Date", true, &preselected);
    EXPECT_EQ(preselected, QStringLiteral("Supplier Name")) << "order 3 has no entry";
    EXPECT_EQ(table().OrderNumber(), 6);
    EXPECT_EQ(names(), QStringList({"Baker", "Abbot", "Zeller", "Cole"})) << "newest first";
    EXPECT_EQ(last(), QStringLiteral("Baker"));
    EXPECT_EQ(
        station.settings().GETSTRING(QStringLiteral("SUPPLIERS"), QStringLiteral("Sort Order")),
        QStringLiteral("6"));

    // Cancel after another entry changes nothing.
    sortWith(window, "Zip Code", false, &preselected);
    EXPECT_EQ(preselected, QStringLiteral("Last Order Date"));
    EXPECT_EQ(table().OrderNumber(), 6);
    EXPECT_EQ(
        station.settings().GETSTRING(QStringLiteral("SUPPLIERS"), QStringLiteral("Sort Order")),
        QStringLiteral("6"));

    // Supplier Name starts at the first supplier with a company name.
    sortWith(window, "Supplier Name", true);
    EXPECT_EQ(table().OrderNumber(), 2);
    EXPECT_EQ(last(), QStringLiteral("Cole"));
    closeWindow();
    open();
    EXPECT_EQ(table().OrderNumber(), 2) << "the next opening takes the kept order";
}

TEST_F(SuppliersTest, SupplierNameWithoutAnyCompanyStandsOnTheLastSupplier)
{
    fill({{"Ann", "Abbot"}, {"Bea", "Baker"}});
    open();
    sortWith(window, "Supplier Name", true);
    EXPECT_FALSE(table().EOF_());
    EXPECT_EQ(table().RecNo(), 2u);
}

} // namespace
