// What the supplier window's Detail page writes when the supplier table moves
// under it: what was typed goes into the supplier it was typed on, and no
// other supplier changes, read back from the file byte for byte.
#include "supplier_fixture.h"
#include "support/record_bytes.h"

#include <QApplication>
#include <QTabWidget>
#include <functional>

namespace
{

class SupplierEditsTest : public SuppliersTest
{
  protected:
    void reopen()
    {
        delete window.data();
        fill({{"Ann", "Cole", "COLE CO", "", "", {}, true},
              {"Bo", "Abbot", "ABBOT LTD", "", "", {}, true},
              {"Cy", "Drake", "DRAKE INC", "", "", {}, true}});
        open();
        showActive(window);
        window->ODCSUPPLIERTABS()->setCurrentWidget(window->OTPSUPPLIERTAB());
        table().GoTo(2);
        before = recordBytes(supplierFile());
    }
    QList<quint32> changed() const { return changedRecords(before, recordBytes(supplierFile())); }

    QList<QByteArray> before;
};

// The Detail page shows Abbot with a company typed and the focus still in
// the field; the table moves, then the field is left.
TEST_F(SupplierEditsTest, EveryWayTheTableMovesUnderThePageWritesOnlyTheSupplierTypedOn)
{
    enum Outcome { Written, Dropped };
    struct Case {
        const char *name;
        std::function<void()> move;
        Outcome outcome;
    };
    const Case cases[] = {
        {"Flagged Suppliers", [this] { window->VIEWMARKED(); }, Written},
        {"Reindex", [this] { window->REINDEX(); }, Written},
        {"Go to the top", [this] { window->GOTOP(); }, Written},
        {"a command with the notices suspended",
         [this] {
             table().SuspendNotification();
             table().GoTo(3);
             table().ResetNotification();
         },
         Dropped},
        {"another station deletes the supplier", [] { changeElsewhere(supplierFile(), 2); },
         Written},
        {"another station changes the supplier",
         [] { changeElsewhere(supplierFile(), 2, "STATE", QStringLiteral("ON")); }, Written},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        typeOver(qobject_cast<QLineEdit *>(window->OTPSUPPLIERTAB()->control("COMPANY")),
                 QStringLiteral("typed co"));
        c.move();
        leaveField();
        EXPECT_EQ(changed(), c.outcome == Written ? QList<quint32>{2} : QList<quint32>{});
        EXPECT_EQ(stored(2, "COMPANY").toString().trimmed(),
                  c.outcome == Written ? "Typed co" : "ABBOT LTD");
        EXPECT_EQ(stored(2, "STATE").toString().trimmed(),
                  QLatin1String(c.name).endsWith(QLatin1String("changes the supplier")) ? "ON"
                                                                                        : "");
        EXPECT_EQ(qobject_cast<QLineEdit *>(window->OTPSUPPLIERTAB()->control("LNAME"))->text(),
                  table().EOF_() ? QString() : last());
    }
}

} // namespace
