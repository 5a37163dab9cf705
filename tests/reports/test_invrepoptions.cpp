// The count report's options dialog: the answer text it leaves for each way
// of choosing, and the choices it offers with one location or several.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include "common/globals.h"
#include "reports/invrepoptions.h"
#include "support/named_child.h"

namespace
{

// Checks how INVREPOPTIONS packs its answer into one global string, InventoryReportOptions: the
// sort choice in capitals, followed by a suffix for the location or on-hand choice. A test builds
// the dialog, clicks its buttons and ends it by direct calls, without showing it. LocationList has
// to be filled before the dialog is built, because the number of locations decides which choices
// are enabled. The fixture supplies two, and one test cuts that to one.
class InvRepOptionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetProgramValues();
        LocationList = {QStringLiteral("POS"), QStringLiteral("ABC")};
    }
    void TearDown() override { resetProgramValues(); }
};

TEST_F(InvRepOptionsTest, AnswerTextForEachWayOfChoosing)
{
    // "Item Name" for all locations gives "ITEM NAME" + "ALL" + "COMBINE"; choosing separate
    // leaves just "ALL" as the suffix. Combine is checked from the start but adds nothing while
    // only the current location is chosen, which is why OK at once gives the bare "STOCK CODE".
    const struct {
        const char *name;
        const char *sort; // nullptr: as the dialog opens
        QList<const char *> clicks;
        bool ok;
        const char *answer;
    } cases[] = {
        {"OK at once", nullptr, {}, true, "STOCK CODE"},
        {"all, combined", "Item Name", {"ALLLOCATIONSBUTTON"}, true, "ITEM NAMEALLCOMBINE"},
        {"all, separate",
         "Supplier",
         {"ALLLOCATIONSBUTTON", "SEPARATEBUTTON"},
         true,
         "SUPPLIERALL"},
        {"combine, then current only",
         "On Hand",
         {"ALLLOCATIONSBUTTON", "COMBINEBUTTON", "CURRENTLOCATIONSBUTTON"},
         true,
         "ON HAND"},
        {"hide", "Supplier", {"HIDEONHANDBUTTON"}, true, "SUPPLIERHIDE"},
        {"hide twice", "Price", {"HIDEONHANDBUTTON", "HIDEONHANDBUTTON"}, true, "PRICE"},
        {"cancel", "Department", {"ALLLOCATIONSBUTTON"}, false, " "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The stale text proves that the constructor itself resets the answer to a single blank.
        // Cancel leaves that blank, so a caller finds " " and not the options of an earlier
        // report.
        InventoryReportOptions = QStringLiteral("OLD");
        INVREPOPTIONS dialog;
        EXPECT_EQ(InventoryReportOptions, " ");
        if (c.sort)
            testsupport::namedChild<QComboBox>(&dialog, "SORTCOMBOBOX")
                ->setCurrentText(QString::fromLatin1(c.sort));
        // The hide button works as a toggle: two clicks switch it on and off again, and "Price"
        // ends as "PRICE" without "HIDE".
        for (const char *name : c.clicks)
            dialog.findChild<QRadioButton *>(QLatin1String(name))->click();
        if (c.ok)
            dialog.OKBUTTON();
        else
            dialog.CANCELBUTTON();
        EXPECT_EQ(InventoryReportOptions, QString::fromLatin1(c.answer));
    }
}

TEST_F(InvRepOptionsTest, ChoicesOfferedAndKeptExclusive)
{
    INVREPOPTIONS dialog;
    EXPECT_EQ(dialog.windowTitle(), "INVENTORY REPORTS");
    EXPECT_EQ(testsupport::namedChild<QComboBox>(&dialog, "SORTCOMBOBOX")->count(), 8);
    EXPECT_EQ(testsupport::namedChild<QComboBox>(&dialog, "SORTCOMBOBOX")->currentText(),
              "Stock Code");
    EXPECT_TRUE(
        testsupport::namedChild<QRadioButton>(&dialog, "CURRENTLOCATIONSBUTTON")->isChecked());
    EXPECT_FALSE(testsupport::namedChild<QRadioButton>(&dialog, "ALLLOCATIONSBUTTON")->isChecked());
    EXPECT_TRUE(testsupport::namedChild<QRadioButton>(&dialog, "COMBINEBUTTON")->isChecked());
    // Checked but disabled: combining has a meaning only once all locations are chosen, and the
    // click on that choice below enables the pair.
    EXPECT_FALSE(testsupport::namedChild<QRadioButton>(&dialog, "COMBINEBUTTON")->isEnabled());
    testsupport::namedChild<QRadioButton>(&dialog, "ALLLOCATIONSBUTTON")->click();
    EXPECT_TRUE(testsupport::namedChild<QRadioButton>(&dialog, "ALLLOCATIONSBUTTON")->isChecked());
    EXPECT_FALSE(
        testsupport::namedChild<QRadioButton>(&dialog, "CURRENTLOCATIONSBUTTON")->isChecked());
    EXPECT_TRUE(testsupport::namedChild<QRadioButton>(&dialog, "SEPARATEBUTTON")->isEnabled());
    testsupport::namedChild<QRadioButton>(&dialog, "SEPARATEBUTTON")->click();
    testsupport::namedChild<QRadioButton>(&dialog, "SEPARATEBUTTON")->click();
    EXPECT_TRUE(testsupport::namedChild<QRadioButton>(&dialog, "SEPARATEBUTTON")->isChecked());
    EXPECT_FALSE(testsupport::namedChild<QRadioButton>(&dialog, "COMBINEBUTTON")->isChecked());
    // A checked location choice stays checked when clicked again.
    testsupport::namedChild<QRadioButton>(&dialog, "ALLLOCATIONSBUTTON")->click();
    EXPECT_TRUE(testsupport::namedChild<QRadioButton>(&dialog, "ALLLOCATIONSBUTTON")->isChecked());

    // One location: no location choice, never "ALL".
    LocationList = {QStringLiteral("POS")};
    // A second dialog is needed, since the first was built while two locations were listed.
    INVREPOPTIONS single;
    EXPECT_FALSE(testsupport::namedChild<QRadioButton>(&single, "ALLLOCATIONSBUTTON")->isEnabled());
    EXPECT_FALSE(
        testsupport::namedChild<QRadioButton>(&single, "CURRENTLOCATIONSBUTTON")->isEnabled());
    EXPECT_FALSE(
        testsupport::namedChild<QRadioButton>(&single, "CURRENTLOCATIONSBUTTON")->isChecked());
    single.OKBUTTON();
    EXPECT_EQ(InventoryReportOptions, "STOCK CODE");
}

} // namespace
