// What the invoice window's Detail and Payment pages write when the invoices
// table moves under them: what was typed goes into the document it was
// typed on, and no other document changes, read back from the file byte for
// byte.
#include "invoices/invoicedialogs.h"
#include "invoices/invoicepages.h"
#include "invoices_fixture.h"
#include "support/record_bytes.h"

#include "support/named_child.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace
{

// Gives each case a freshly filled table and window, plus a copy of the table's records taken
// before anything is typed, so that a stray write to another document shows up as a changed
// record.
class InvoiceEditsTest : public InvoicesTest
{
  protected:
    void reopen()
    {
        delete window.data();
        // All three documents start flagged, so Flag All has no flag left to turn on and a changed
        // record points to the typed value instead.
        fill({{"Ann", "ADAMS", "", "A1", 101, QDate(2017, 3, 1), 10, 10, 1, true},
              {"Bob", "BROWN", "", "B2", 102, QDate(2017, 3, 2), 20, 20, 1, true},
              {"Cy", "CLARK", "", "C3", 103, QDate(2017, 3, 3), 30, 30, 1, true}});
        open();
        showActive(window);
        // Taken after the window is open and shown, so anything written while opening is not
        // counted as a change.
        before = recordBytes(tablePath(StoreTable::Invoices));
    }
    // Compares the file as it is now with `before`, so it means something only after reopen().
    QList<quint32> changed() const
    {
        return changedRecords(before, recordBytes(tablePath(StoreTable::Invoices)));
    }

    QList<QByteArray> before;
};

// A page shows the second document with a value typed and the focus still
// in the field; the table moves, then the field is left.
TEST_F(InvoiceEditsTest, EveryWayTheTableMovesUnderThePagesWritesOnlyTheDocumentTypedOn)
{
    // The lambdas capture `this` and read `window` when they run, so they act on the window the
    // latest reopen() made, although the array is built before any window is opened here.
    const TableMove moves[] = {
        {"Flag All", [this] { window->TOOLSMARKALL(); }, Typed::Written},
        {"Reindex", [this] { window->TOOLSREINDEX(); }, Typed::Written},
        {"Go to the top", [this] { window->GOTOP(); }, Typed::Written},
        {"the documents owing", [this] { window->VIEWNONZERO(); }, Typed::Written},
        {"Find another invoice",
         [this] {
             INVOICEFINDDIALOG find(window, &table(), 4); // by last name
             testsupport::namedChild<QLineEdit>(&find, "SEARCHSLE")
                 ->setText(QStringLiteral("clark"));
             find.FINDNEXTBUTTON();
         },
         Typed::Written},
        {"Sort by date",
         [this] {
             INVOICESORT sort(window, &table());
             testsupport::namedChild<QComboBox>(&sort, "SEARCHLISTBOX")->setCurrentIndex(3);
             sort.SORTBUTTON();
         },
         Typed::Written},
        {"a command with the notices suspended",
         [this] {
             // The table goes to document 3 while its notifications are suspended; this is the one
             // move after which the typed value is expected to be lost.
             table().SuspendNotification();
             table().GoTo(3);
             table().ResetNotification();
         },
         Typed::Dropped},
        {"another station changes the document",
         [] { changeElsewhere(tablePath(StoreTable::Invoices), 2, "LASTAMT", 5.0); },
         Typed::Written},
        {"another station deletes the document",
         [] { changeElsewhere(tablePath(StoreTable::Invoices), 2); }, Typed::Written},
    };
    const TypedField pages[] = {
        {"Detail", "SALESPER", "BEA", QStringLiteral(""), QStringLiteral("BEA")},
        {"Payment", "PENALTY", "1.5", 0.0, 1.5},
    };
    // Two pages by nine moves make 18 runs, each starting again from reopen() so no edit carries
    // over.
    for (const TypedField &p : pages)
        for (const TableMove &m : moves) {
            SCOPED_TRACE(std::string(p.page) + ": " + m.name);
            reopen();
            // The cast gives both branches one type, as the two page classes share only a base.
            controls::RecordPage *page =
                QLatin1String(p.page) == QLatin1String("Detail")
                    ? static_cast<controls::RecordPage *>(testsupport::onlyChild<DETAILTAB>(window))
                    : testsupport::onlyChild<PAYTAB>(window);
            testsupport::namedChild<QTabWidget>(window, "INVOICETABS")->setCurrentWidget(page);
            table().GoTo(2);
            typeMoveAndLeave(page, p, m);
            EXPECT_EQ(changed(), changedBy(m, 2));
            // For PENALTY this is 1.5 when the edit is written and 0.0 when it is dropped.
            expectStored(stored(2, p.field), m.outcome == Typed::Written ? p.written : p.was);
            // The other station's 5.0 must survive the typed field being written to the same
            // record; after the other moves LASTAMT is still 0.
            EXPECT_DOUBLE_EQ(
                stored(2, "LASTAMT").toDouble(),
                QLatin1String(m.name).endsWith(QLatin1String("changes the document")) ? 5.0 : 0.0);
            // The page must end up showing the record the table now stands on, or a blank name
            // past the end.
            EXPECT_EQ(page->findChild<QLineEdit *>(QStringLiteral("LNAME"))->text(),
                      table().EOF_() ? QString() : field("LNAME").toString().trimmed());
        }
}

} // namespace
