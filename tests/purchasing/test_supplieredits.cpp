// What the supplier window's Detail page writes when the supplier table moves
// under it: what was typed goes into the supplier it was typed on, and no
// other supplier changes, read back from the file byte for byte.
#include "inventory/supplierfind.h"
#include "purchasing/suppliersort.h"
#include "supplier_fixture.h"
#include "support/record_bytes.h"
#include "support/scripted_dialogs.h"

#include "support/named_child.h"
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <functional>

namespace
{

// Each case starts from the same three suppliers and a byte copy of their records; changed()
// compares that copy with the file as it stands and names the records that differ.
class SupplierEditsTest : public SuppliersTest
{
  protected:
    void reopen()
    {
        // The old window goes before its supplier file is filled anew.
        delete window.data();
        // All three are flagged, so the flagged view keeps the typed-on supplier in sight. By
        // record number they are Cole, Abbot and Drake; by name Abbot comes first.
        fill({{"Ann", "Cole", "COLE CO", "", "", {}, true},
              {"Bo", "Abbot", "ABBOT LTD", "", "", {}, true},
              {"Cy", "Drake", "DRAKE INC", "", "", {}, true}});
        open();
        showActive(window);
        testsupport::namedChild<QTabWidget>(window, "SUPPLIERTABS")
            ->setCurrentWidget(testsupport::onlyChild<SUPPLIERTAB>(window));
        table().GoTo(2);
        // Copied last, so that nothing written while the window opens is taken for a change made
        // by the page.
        before = recordBytes(supplierFile());
    }
    QList<quint32> changed() const { return changedRecords(before, recordBytes(supplierFile())); }

    QList<QByteArray> before;
};

// The Detail page shows Abbot with a company typed and the focus still in
// the field; the table moves, then the field is left.
TEST_F(SupplierEditsTest, EveryWayTheTableMovesUnderThePageWritesOnlyTheSupplierTypedOn)
{
    // Each case names a way of moving the table and says whether the typed text must be written or
    // dropped.
    const TableMove cases[] = {
        {"Flagged Suppliers", [this] { window->VIEWMARKED(); }, Typed::Written},
        {"Reindex", [this] { window->REINDEX(); }, Typed::Written},
        {"Find another supplier",
         [this] {
             // The search by last name takes the table from Abbot, record 2, to Drake, record 3.
             SUPPLIERFINDDIALOG find(window, &table());
             testsupport::namedChild<QComboBox>(&find, "SEARCHLISTBOX")
                 ->setCurrentText(QStringLiteral("Last Name"));
             testsupport::namedChild<QLineEdit>(&find, "SEARCHSLE")
                 ->setText(QStringLiteral("DRAKE"));
             find.FINDNEXTBUTTON();
         },
         Typed::Written},
        {"Sort by company",
         [this] {
             // VIEWSORT waits for its dialog, so the script that picks the order and presses the
             // button is set up before the call.
             ScriptedDialogs dialogs;
             dialogs.then([](QDialog *d) {
                 auto *sort = static_cast<SUPPLIERSORTDIALOG *>(d);
                 testsupport::namedChild<QComboBox>(sort, "SEARCHLISTBOX")
                     ->setCurrentText(QStringLiteral("Company"));
                 sort->SORTBUTTON();
                 return sort->result();
             });
             window->VIEWSORT();
         },
         Typed::Written},
        {"Go to the top", [this] { window->GOTOP(); }, Typed::Written},
        {"a command with the notices suspended",
         [this] {
             // With notices suspended the page is not told that the table leaves record 2, so the
             // typed text is dropped and must not land in record 3.
             table().SuspendNotification();
             table().GoTo(3);
             table().ResetNotification();
         },
         Typed::Dropped},
        {"another station deletes the supplier", [] { changeElsewhere(supplierFile(), 2); },
         Typed::Written},
        {"another station changes the supplier",
         [] { changeElsewhere(supplierFile(), 2, "STATE", QStringLiteral("ON")); }, Typed::Written},
    };
    for (const TableMove &c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        // The text is typed before the move and the field is left after it, so the page has an
        // unsaved entry just when the table goes elsewhere.
        typeOver(testsupport::onlyChild<SUPPLIERTAB>(window)->findChild<QLineEdit *>("COMPANY"),
                 QStringLiteral("typed co"));
        c.move();
        leaveField();
        EXPECT_EQ(changed(), changedBy(c, 2));
        // The written company begins with a capital, "Typed co", though it was typed in small
        // letters.
        EXPECT_EQ(stored(2, "COMPANY").toString().trimmed(),
                  c.outcome == Typed::Written ? "Typed co" : "ABBOT LTD");
        // The other station's STATE must outlive the page's own write to the same record.
        EXPECT_EQ(stored(2, "STATE").toString().trimmed(),
                  QLatin1String(c.name).endsWith(QLatin1String("changes the supplier")) ? "ON"
                                                                                        : "");
        // The page must now show the supplier the table stands on, or blanks when the table is at
        // its end.
        EXPECT_EQ(
            testsupport::onlyChild<SUPPLIERTAB>(window)->findChild<QLineEdit *>("LNAME")->text(),
            table().EOF_() ? QString() : last());
    }
}

} // namespace
