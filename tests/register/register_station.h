#pragma once
// A station ready to open the register on: the tables start-up leaves, a
// few items in the active inventory with its own index, scripted message
// boxes and dialogs, and the register's program-wide values at their
// defaults.
#include <QDialog>
#include <QList>
#include <QPlainTextEdit>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "common/globals.h"
#include "common/registervalues.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/entry/itemdetail.h"
#include "register/sale/pos.h"
#include "register/sale/saleseam.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/inventoryserver.h"
#include "tables/reindex.h"

struct TestItem {
    const char *code;
    const char *description;
    double price;
    bool tax1 = false;
    bool tax2 = false;
    double onHand = 10;
    const char *type = "STANDARD";
    const char *tagAlong = "";
    const char *size = "";
};

// The rows the tests sell from.
inline const QList<TestItem> &testItems()
{
    static const QList<TestItem> items = {
        {"1001", "COFFEE BEANS 1LB", 9.99, true, false, 40, "STANDARD", "", "1 LB"},
        {"1002", "TEA BOX", 4.25, true, true, 0},
        {"10050", "CHEDDAR PER LB", 8.99, false, false, 25},
        {"2001", "FLASHLIGHT", 15.00, false, false, 5, "STANDARD", "2002"},
        {"2002", "BATTERY PACK", 3.50, true, false, 30},
        {"3001", "GIFT BASKET", 29.99, false, false, 6, "KIT"},
    };
    return items;
}

class RegisterStation : public ::testing::Test
{
  public:
    // A field of the only (first) record of a table.
    static QVariant firstRecordField(StoreTable table, const char *field)
    {
        DBSERVER t(tablePath(table), true, true);
        t.GoTop();
        return t.FieldGet(QString::fromLatin1(field));
    }

  protected:
    RegisterStation() : station_(std::make_unique<TestStation>("tolvane_register"))
    {
        resetRegisterValues();
        resetSalePayment();
        SaleNumber = 0;
        fillInventory(testItems());
    }
    ~RegisterStation() override
    {
        delete window_;
        resetRegisterValues();
    }

    TestStation &station() { return *station_; }

    // Replaces the inventory's records by `items` and builds its index.
    static void fillInventory(const QList<TestItem> &items)
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, false);
        inventory.Zap();
        for (const TestItem &item : items) {
            ASSERT_TRUE(inventory.Append());
            inventory.PROD(QString::fromLatin1(item.description));
            inventory.PLU(QString::fromLatin1(item.code));
            inventory.UNITPRICE1(item.price);
            inventory.TX1(item.tax1);
            inventory.TX2(item.tax2);
            inventory.ONHAND(item.onHand);
            inventory.ITEMTYPE(QString::fromLatin1(item.type));
            inventory.TAGALONG(QString::fromLatin1(item.tagAlong));
            inventory.BSIZE(QString::fromLatin1(item.size));
            inventory.Commit();
        }
        inventory.Unlock();
        INVENTORYREINDEX(inventory, ActiveInventoryFile);
    }

    static void setFirstRecordField(StoreTable table, const char *field, const QVariant &value)
    {
        DBSERVER t(tablePath(table), true, false);
        t.GoTop();
        ASSERT_TRUE(t.RLock());
        t.FieldPut(QString::fromLatin1(field), value);
        t.Commit();
        t.Unlock();
    }
    // The location's setup record, changed before the register opens.
    static void setSetupField(const char *field, const QVariant &value)
    {
        DBSERVER t(tablePath(StoreTable::Setup), true, false);
        for (t.GoTop(); !t.EOF_(); t.Skip()) {
            if (t.FieldGet(QStringLiteral("LOC")).toString().trimmed() == LocationCode) {
                ASSERT_TRUE(t.RLock());
                t.FieldPut(QString::fromLatin1(field), value);
                t.Commit();
                t.Unlock();
            }
        }
    }

    // Sets fields of one item before the register opens.
    static void setItem(const char *code,
                        std::initializer_list<std::pair<const char *, QVariant>> fields)
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, false);
        inventory.SetOrder(INVENTORYSERVER::ByCode);
        ASSERT_TRUE(inventory.Seek(QString(code).leftJustified(16)) && inventory.Found()) << code;
        ASSERT_TRUE(inventory.RLock());
        for (const auto &[field, value] : fields)
            inventory.FieldPut(QString::fromLatin1(field), value);
        inventory.Commit();
        inventory.Unlock();
    }

    // Opens the register as the registry's factory does: null when its
    // start-up closed it.
    POS *open()
    {
        delete window_;
        window_ = new POS(&owner_);
        if (window_->isClosed()) {
            delete window_;
            window_ = nullptr;
        }
        return window_;
    }

    // Types a code into the stock-code field and presses OK.
    static void scan(POS &pos, const QString &code)
    {
        pos.PLUNUM(code);
        pos.POSGETPLUOKBUTTON();
    }
    // Scans the code; `work` runs on the item-detail dialog the register
    // opens, and the dialog's result goes back to the register.
    void scanWithDialog(POS &pos, const char *code, std::function<void(POSITEMDETAIL &)> work)
    {
        dialogs.then([work](QDialog *dialog) {
            auto *detail = qobject_cast<POSITEMDETAIL *>(dialog);
            EXPECT_NE(detail, nullptr);
            if (!detail)
                return int(QDialog::Rejected);
            work(*detail);
            return detail->result();
        });
        scan(pos, code);
    }
    // The inventory pick list a return or a trade-in opens, as a plain
    // dialog that the scripted dialogs answer.
    static testsupport::ScopedWindow withPickList()
    {
        return testsupport::ScopedWindow::with<ItemPickListArgs>(
            "INVENTORYPICKLIST", [](QWidget *owner, const ItemPickListArgs &) -> QWidget * {
                return new QDialog(owner);
            });
    }
    // The pick list's answer: the item `code`, the register's inventory on it.
    static std::function<int(QDialog *)> picking(POS &pos, const char *code)
    {
        return [&pos, code](QDialog *) {
            pos.OINVENTORY->Seek(QString(code).leftJustified(16));
            EnteredCode = DialogText = code;
            DialogNumber = pos.OINVENTORY->RecNo();
            return int(QDialog::Accepted);
        };
    }
    static QStringList rows(const POS &pos)
    {
        const QString text = pos.LINEITEMS();
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }

    std::unique_ptr<TestStation> station_;
    // The register's dialogs around a sale start unregistered in every test
    // (an earlier test's registration stays in the one registry): a test
    // that wants them registers them itself.
    static std::vector<testsupport::ScopedWindow> withoutSaleDialogs()
    {
        std::vector<testsupport::ScopedWindow> removed;
        for (const char *name :
             {"POSTAXES", "POS_CURRENCY", "BODIALOG", "POSMOREMENU", "POSNOTES", "SLIPPRINT"})
            removed.emplace_back(QString::fromLatin1(name), controls::WindowFactory{});
        for (const char *name : {"PAYOUTWIN", "PAYINWIN", "POSSALESRECALL", "INVENTORYPICKLIST",
                                 "MATRIXPIK", "SERIALPIK", "POSITEMDETAIL"})
            removed.emplace_back(QString::fromLatin1(name), controls::WindowFactory{});
        return removed;
    }
    std::vector<testsupport::ScopedWindow> saleDialogsRemoved_ = withoutSaleDialogs();
    // Likewise the credits and output pads, the gift certificate and the
    // product notes.
    std::vector<testsupport::ScopedWindow> creditDialogsRemoved_ = [] {
        std::vector<testsupport::ScopedWindow> removed;
        for (const char *name :
             {"POSCREDITMENU", "POSPRINTEROUTPUT", "GIFTCERTWIN", "POSPRODUCTNOTES"})
            removed.emplace_back(QString::fromLatin1(name), controls::WindowFactory{});
        return removed;
    }();
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    QWidget owner_;
    POS *window_ = nullptr;
};
