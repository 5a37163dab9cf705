// What the purchase order's Detail page writes when the order table moves
// under it: what was typed goes into the line it was typed on, and no other
// line changes, read back from the file byte for byte.
#include "po_fixture.h"
#include "purchasing/pomatrix.h"
#include "purchasing/poorder.h"
#include "support/record_bytes.h"

#include "support/named_child.h"
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace
{

// The Detail page shows the second line with an order quantity typed and the
// focus still in the field; the table moves, then the field is left.
TEST_F(PurchaseOrderTest, EveryWayTheOrderMovesUnderTheDetailPageWritesOnlyTheLineTypedOn)
{
    const TableMove cases[] = {
        {"the Matrix page steps",
         [this] { testsupport::onlyChild<POMATRIXTAB>(window)->DOWNBUTTON(); }, Typed::Written},
        {"the window's table goes to the top", [this] { window->OPO()->GoTop(); }, Typed::Written},
        {"a command with the notices suspended",
         [this] {
             window->OPO()->SuspendNotification();
             window->OPO()->GoTo(3);
             window->OPO()->ResetNotification();
         },
         Typed::Dropped},
    };
    for (const TableMove &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = order({{{"PLU", "A1"}, {"PROD", "Axe"}, {"ORDQTY", 1}},
                                    {{"PLU", "B2"}, {"PROD", "Bucket"}, {"ORDQTY", 2}},
                                    {{"PLU", "C3"}, {"PROD", "Chisel"}, {"ORDQTY", 3}}});
        open(file);
        showActive(window);
        POORDERTAB *detail = testsupport::onlyChild<POORDERTAB>(window);
        testsupport::namedChild<QTabWidget>(window, "POTABS")->setCurrentWidget(detail);
        window->OPO()->GoTo(2);
        const QList<QByteArray> before = recordBytes(file);
        typeOver(testsupport::namedChild<QLineEdit>(detail, "ORDQTY"), QStringLiteral("9"));
        c.move();
        leaveField();
        EXPECT_EQ(testsupport::namedChild<QLineEdit>(detail, "PLU")->text(),
                  window->OPO()->FieldGet(QStringLiteral("PLU")).toString().trimmed());
        // The window holds the order alone: the file is read once it closed.
        delete window.data();
        EXPECT_EQ(changedRecords(before, recordBytes(file)), changedBy(c, 2));
        EXPECT_EQ(line(file, 2, "ORDQTY").toInt(), c.outcome == Typed::Written ? 9 : 2);
    }
}

} // namespace
