// The recurring charge of a client: the fields shown and written back, the
// item search, a matrix item refused and a missing inventory.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "client_station.h"
#include "controls/datesle.h"
#include "controls/windowargs.h"
#include "register/client/recurrentwin.h"
#include "support/record_bytes.h"
#include "support/scoped_window.h"

namespace
{

class RecurringCharge : public ClientStation
{
};

TEST_F(RecurringCharge, TheChargeIsShownEditedAndItsItemPicked)
{
    const quint32 client = addClient({{"LNAME", "Archer"},
                                      {"BILLITEM", "1001"},
                                      {"BILLEVERY", 2},
                                      {"DMY", "Weeks"},
                                      {"BILLSSENT", 3}});
    DBSERVER clients(tablePath(StoreTable::Clients), true, false);
    clients.GoTo(client);
    ASSERT_TRUE(clients.RLock());
    RECURRENTWIN w(nullptr, &clients);
    EXPECT_EQ(RECURRENTWIN::FILLDMY(), (QStringList{"Days", "Weeks", "Months"}));
    EXPECT_EQ(w.BILLITEM->text(), "1001");
    EXPECT_EQ(w.BILLEVERY->text(), "2");
    EXPECT_EQ(w.DMY->currentText(), "Weeks");
    EXPECT_TRUE(w.BILLQTY->text().isEmpty());
    EXPECT_EQ(w.BILLSSENT->text(), "3");
    for (QLineEdit *count : {w.BILLEVERY, w.BILLQTY, w.BILLSSENT})
        EXPECT_FALSE(count->testAttribute(Qt::WA_InputMethodEnabled))
            << count->objectName().toStdString();

    // The search: closed without a choice, a matrix item, then an item.
    setItem("2001", {{"ITEMTYPE", "MATRIX"}});
    for (const double pick : {0.0, 4.0, 2.0}) {
        auto find = testsupport::ScopedWindow::with<TableWindowArgs>(
            "INVENTORYFIND", [pick](QWidget *, const TableWindowArgs &) -> QWidget * {
                DialogNumber = pick;
                return nullptr;
            });
        w.FINDITEMBUTTON();
    }
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "SORRY");
    EXPECT_TRUE(
        messages.last().text.startsWith("FLASHLIGHT\rThis is identified as a matrix item."));
    EXPECT_EQ(w.BILLITEM->text(), "1002");
    EXPECT_EQ(field(StoreTable::Clients, client, "BILLITEM").toString().trimmed(), "1002");

    ASSERT_TRUE(clients.RLock());
    w.DMY->setCurrentText("Months");
    w.BILLSSENT->setText("5");
    w.NOWACTIVE->setChecked(true);
    w.CLOSEBUTTON();
    clients.Commit();
    EXPECT_EQ(field(StoreTable::Clients, client, "DMY").toString(), "Months");
    EXPECT_EQ(field(StoreTable::Clients, client, "BILLSSENT").toInt(), 5);
    EXPECT_TRUE(field(StoreTable::Clients, client, "NOWACTIVE").toBool());
    clients.Unlock();

    // No inventory file: the search says the file is busy.
    messages.clear();
    QFile::rename(ActiveInventoryFile, ActiveInventoryFile + ".away");
    RECURRENTWIN again(nullptr, &clients);
    again.FINDITEMBUTTON();
    QFile::rename(ActiveInventoryFile + ".away", ActiveInventoryFile);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "FILE BUSY");
    again.reject();
}

// A sale at another station bills the charge while the window is open: the
// item search reads the record again, so the window shows the count and date
// that sale stored, keeps what was typed here, and its close writes only
// that.
TEST_F(RecurringCharge, TheItemSearchShowsWhatIsStoredAndKeepsWhatWasTyped)
{
    const quint32 client =
        addClient({{"LNAME", "Archer"}, {"BILLITEM", "1001"}, {"DMY", "Weeks"}, {"BILLSSENT", 3}});
    DBSERVER clients(tablePath(StoreTable::Clients), true, false);
    clients.GoTo(client);
    RECURRENTWIN w(nullptr, &clients);
    w.DMY->setCurrentText("Months");
    const QDate billed(2024, 5, 6);
    changeElsewhere(tablePath(StoreTable::Clients), client, "BILLSSENT", 4);
    changeElsewhere(tablePath(StoreTable::Clients), client, "LBILLED", billed);

    auto find = testsupport::ScopedWindow::with<TableWindowArgs>(
        "INVENTORYFIND", [](QWidget *, const TableWindowArgs &) -> QWidget * {
            DialogNumber = 2;
            return nullptr;
        });
    w.FINDITEMBUTTON();
    EXPECT_EQ(w.BILLITEM->text(), "1002");
    EXPECT_EQ(w.BILLSSENT->text(), "4");
    EXPECT_EQ(w.LBILLED->dateValue(), billed);
    EXPECT_EQ(w.DMY->currentText(), "Months") << "what was typed stays";

    // The other station bills once more; the close writes the unit alone.
    changeElsewhere(tablePath(StoreTable::Clients), client, "BILLSSENT", 5);
    w.CLOSEBUTTON();
    clients.Commit();
    clients.Unlock();
    EXPECT_EQ(field(StoreTable::Clients, client, "DMY").toString(), "Months");
    EXPECT_EQ(field(StoreTable::Clients, client, "BILLSSENT").toInt(), 5);
    EXPECT_EQ(field(StoreTable::Clients, client, "LBILLED").toDate(), billed);
    EXPECT_EQ(field(StoreTable::Clients, client, "BILLITEM").toString().trimmed(), "1002");
}

} // namespace
