// The client window's Sort command through its dialog: the preselected
// caption for each order, the order each caption selects, the Company skip
// and the order the window keeps after Sort and after Cancel.
#include "clients_fixture.h"

#include <QComboBox>

#include "clients/clientsort.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"

namespace
{

class ClientSortTest : public ClientsTest
{
  protected:
    ScriptedDialogs dialogs;
    // Runs Sort, choosing `caption` (none: Cancel); returns the caption the
    // dialog preselected.
    QString sort(const char *caption)
    {
        QString preselected;
        dialogs.then([&](QDialog *d) {
            auto *dialog = qobject_cast<CLIENTSORTDIALOG *>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            preselected =
                testsupport::namedChild<QComboBox>(dialog, "SEARCHLISTBOX")->currentText();
            if (!caption) {
                dialog->CANCELBUTTON();
            } else {
                testsupport::namedChild<QComboBox>(dialog, "SEARCHLISTBOX")
                    ->setCurrentText(QString::fromLatin1(caption));
                dialog->SORTBUTTON();
            }
            return dialog->result();
        });
        window->VIEWSORT();
        return preselected;
    }
};

TEST_F(ClientSortTest, PreselectionFollowsTheTablesOrder)
{
    fill({{"Ann", "Abbot", "", "1", false}});
    open();
    const char *expected[] = {
        "Last Name",          "Company",   "Customer No.", "Zip Code",  "State & City",
        "Last Purchase Date", "Last Name", "Last Name",    "Last Name", "Last Name"};
    for (int order = 1; order <= 10; ++order) {
        window->OCLIENT()->SetOrder(order);
        EXPECT_EQ(sort(nullptr), QString::fromLatin1(expected[order - 1])) << order;
    }
}

TEST_F(ClientSortTest, EachCaptionSelectsItsOrder)
{
    fill({{"Ann", "Abbot", "", "1", false}});
    open();
    for (const ClientSortChoice &c : ClientSortChoices) {
        sort(c.caption);
        EXPECT_EQ(window->OCLIENT()->OrderNumber(), c.order) << c.caption;
        EXPECT_EQ(window->NCLIENTORDER, c.order) << c.caption;
    }
}

TEST_F(ClientSortTest, CompanyStartsAtTheFirstClientWithACompany)
{
    fill({{"Ann", "Abbot", "", "1", true},
          {"Bea", "Baker", "Bakery", "2", false},
          {"Carl", "Cole", "Acme", "3", false},
          {"Dee", "Dunn", "Zinc", "4", true}});
    open();
    sort("Company");
    EXPECT_EQ(last(), QStringLiteral("Cole"));
    EXPECT_EQ(shownLast(), QStringLiteral("Cole")) << "the pages show where the list starts";
    // In the flagged view the first flagged client with one.
    window->VIEWMARKED();
    sort("Company");
    EXPECT_EQ(last(), QStringLiteral("Dunn"));
    EXPECT_EQ(shownLast(), QStringLiteral("Dunn"));
    // Nobody with a company: the table ends up at its end.
    delete window.data();
    fill({{"Ann", "Abbot", "", "1", false}, {"Bea", "Baker", "", "2", false}});
    open();
    sort("Company");
    EXPECT_TRUE(window->OCLIENT()->EOF_());
}

TEST_F(ClientSortTest, CancelKeepsTheOrderACaptionClickSet)
{
    fill({{"Ann", "Abbot", "", "1", false}, {"Bea", "Baker", "", "2", false}});
    open();
    window->OCLIENT()->Skip(1);
    testsupport::onlyChild<CL_BROWSETAB>(window)->CAPTIONCLICK("workphone");
    window->OCLIENT()->GoBottom();
    EXPECT_EQ(sort(nullptr), QStringLiteral("Last Name"));
    EXPECT_EQ(window->OCLIENT()->OrderNumber(), 8);
    EXPECT_EQ(window->NCLIENTORDER, 8);
    EXPECT_EQ(last(), QStringLiteral("Baker")) << "Cancel does not move";
    window->close();
    window.clear();
    EXPECT_EQ(station.settings().GETSECTION("CLIENTS").value(0).second, QStringLiteral("8"));
}

} // namespace
