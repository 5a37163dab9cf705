// The new and edited client dialog at the register: the numbers a saved
// client gets, the carried city, state, postal code and country, the
// refusals without a last name, New and Cancel, and the edit of the shown
// client.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTest>

#include "client_station.h"
#include "common/registervalues.h"
#include "controls/datesle.h"
#include "controls/icons.h"
#include "controls/windows.h"
#include "register/client/clientnew.h"
#include "register/client/recurrentwin.h"
#include "register/sale/registerargs.h"
#include "tables/locks.h"

namespace
{

class ClientEntry : public ClientStation
{
  protected:
    // Runs NEWCLIENT with `mode`; `work` runs on the dialog.
    void enter(POS &pos, const QString &mode, std::function<void(POSCLIENTNEW &)> work)
    {
        dialogs.then([work](QDialog *d) {
            auto *dialog = qobject_cast<POSCLIENTNEW *>(d);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                work(*dialog);
            return d->result();
        });
        pos.NEWCLIENT(mode);
    }
    static void type(POSCLIENTNEW &d, const char *field, const QString &text)
    {
        QLineEdit *box = d.box(QString::fromLatin1(field));
        box->clear();
        box->insert(text);
    }
    static quint32 clientCount()
    {
        DBSERVER t(tablePath(StoreTable::Clients), true, true);
        return t.RecCount();
    }
};

TEST_F(ClientEntry, ASavedClientGetsItsNumbersAndIsOnTheSaleAtOnce)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    quint32 added = 0;
    enter(*pos, {}, [&](POSCLIENTNEW &d) {
        EXPECT_EQ(d.windowTitle(), "CLIENT ENTRY");
        ASSERT_FALSE(d.windowIcon().isNull());
        EXPECT_EQ(d.windowIcon().pixmap(16).toImage(), AATVICON().pixmap(16).toImage());
        EXPECT_EQ(d.windowIcon().pixmap(32).toImage(), AATVICON().pixmap(32).toImage());
        EXPECT_TRUE(d.levelButton(1)->isChecked());
        added = d.NRECNO;
        type(d, "FNAME", "ann");
        type(d, "LNAME", "archer");
        type(d, "ADDR1", "1 Elm St");
        type(d, "CITY", "springfield");
        type(d, "STATE", "il");
        d.levelButton(3)->setChecked(true);
        d.OKBUTTON();
    });
    EXPECT_EQ(field(StoreTable::Clients, added, "CUSTNO").toString().trimmed(), "POS1001");
    EXPECT_EQ(RegisterStation::firstRecordField(StoreTable::Numbers, "LASTCUSTNO").toInt(), 1001);
    EXPECT_FALSE(field(StoreTable::Clients, added, "ACCTNO").toString().trimmed().isEmpty());
    EXPECT_EQ(field(StoreTable::Clients, added, "PRICELEVEL").toInt(), 3);
    EXPECT_EQ(field(StoreTable::Clients, added, "FNAME").toString().trimmed(), "Ann");
    EXPECT_EQ(field(StoreTable::Clients, added, "STATE").toString().trimmed(), "IL");
    EXPECT_TRUE(pos->MLECLIENT().startsWith("Ann Archer"));
    EXPECT_EQ(pos->OCLIENT->RecNo(), added);
    EXPECT_EQ(CarriedAddress, "Springfield,IL,,");
    EXPECT_FALSE(pos->OCLIENT->RecordLocked()) << "the lock ends with the dialog";
    EXPECT_NE(pos->ONUMBERS, nullptr);
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(ClientEntry, TheCarriedAddressFillsTheNextNewClient)
{
    struct Case {
        const char *name;
        QString carried;
        QStringList boxes; // city, state, zip, country
    };
    const Case cases[] = {
        {"three commas", ",,,", {"", "", "", ""}},
        {"a comma in the city", "Sprin,gfield,il,62701,USA", {"Sprin", "GFIELD", "IL", "62701"}},
    };
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CarriedAddress = c.carried;
        enter(*pos, {}, [&](POSCLIENTNEW &d) {
            EXPECT_EQ((QStringList{d.box("CITY")->text(), d.box("STATE")->text(),
                                   d.box("ZIP")->text(), d.box("COUNTRY")->text()}),
                      c.boxes);
            // F12 leaves without saving.
            for (QShortcut *key : d.findChildren<QShortcut *>())
                if (key->key() == QKeySequence(Qt::Key_F12))
                    emit key->activated();
            // The record the form was on is marked deleted in the file.
            DBSERVER stored(tablePath(StoreTable::Clients), true, true);
            ASSERT_TRUE(stored.GoTo(stored.RecCount()));
            EXPECT_TRUE(stored.Deleted());
        });
    }
    // A client from Springfield on the sale is carried into a new one.
    clientOnRegister(*pos);
    ASSERT_TRUE(pos->OCLIENT->RLock());
    pos->OCLIENT->FieldPut("STATE", "IL");
    pos->OCLIENT->FieldPut("ZIP", "62701");
    pos->OCLIENT->FieldPut("COUNTRY", "USA");
    pos->OCLIENT->Commit();
    pos->OCLIENT->Unlock();
    enter(*pos, {}, [&](POSCLIENTNEW &d) {
        EXPECT_EQ(d.box("CITY")->text(), "Springfield");
        EXPECT_EQ(d.box("STATE")->text(), "IL");
        EXPECT_EQ(d.box("ZIP")->text(), "62701");
        EXPECT_EQ(d.box("COUNTRY")->text(), "USA");
        d.POSCLIENTEXIT();
    });
    // The shown client stays the register's after the discarded record.
    EXPECT_TRUE(pos->MLECLIENT().startsWith("Ann Archer"));
    EXPECT_EQ(pos->OCLIENT->FieldGet("LNAME").toString().trimmed(), "Archer");
}

TEST_F(ClientEntry, ALastNameIsNeededToSaveAndNewAsksToDiscard)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const quint32 before = clientCount();
    QList<quint32> records;
    enter(*pos, {}, [&](POSCLIENTNEW &d) {
        records << d.NRECNO;
        type(d, "LNAME", "   ");
        d.OKBUTTON();
        EXPECT_EQ(messages.last().title, "MISSING INFO");
        EXPECT_EQ(messages.last().text,
                  "Sorry - you must have a last name in order to save a client record. Use the "
                  "F12 key to exit without saving a client record.");
        EXPECT_EQ(d.result(), 0);
        // New with no last name: No stays, Yes discards and starts another.
        messages.answer(MessageReply::No);
        d.REPEATNEWCLIENT();
        EXPECT_EQ(d.NRECNO, records.last());
        messages.answer(MessageReply::Yes);
        d.REPEATNEWCLIENT();
        records << d.NRECNO;
        // Started by New: both numbers and the regular price at once.
        EXPECT_EQ(d.OCLIENT->FieldGet("CUSTNO").toString().trimmed(), "POS1001");
        EXPECT_FALSE(d.OCLIENT->FieldGet("ACCTNO").toString().trimmed().isEmpty());
        EXPECT_EQ(d.OCLIENT->FieldGet("PRICELEVEL").toInt(), 1);
        type(d, "LNAME", "Bo");
        d.REPEATNEWCLIENT();
        records << d.NRECNO;
        type(d, "LNAME", "Cy");
        d.REPEATNEWCLIENT();
        records << d.NRECNO;
        d.POSCLIENTEXIT();
    });
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(clientCount(), before + 4);
    EXPECT_TRUE(deleted(StoreTable::Clients, records[0]));
    EXPECT_FALSE(deleted(StoreTable::Clients, records[1]));
    EXPECT_FALSE(deleted(StoreTable::Clients, records[2]));
    EXPECT_TRUE(deleted(StoreTable::Clients, records[3]));
    EXPECT_EQ(field(StoreTable::Clients, records[2], "LNAME").toString().trimmed(), "Cy");
    // The discarded record's number stays used.
    EXPECT_EQ(RegisterStation::firstRecordField(StoreTable::Numbers, "LASTCUSTNO").toInt(), 1003);
    EXPECT_EQ(pos->MLECLIENT(), "CASH SALE");
}

// The close box and Escape close the window without Cancel: what was typed
// is kept, and a new record goes only when it has no last name and no
// company.
TEST_F(ClientEntry, TheWindowsOwnCloseKeepsWhatWasTyped)
{
    struct Case {
        const char *name;
        const char *box;
        QString text;
        bool escape;
        bool kept;
    };
    const Case cases[] = {
        {"close box, a company only", "COMPANY", "Corner Shop", false, true},
        {"Escape, a last name", "LNAME", "Dunn", true, true},
        {"close box, neither", "ADDR1", "12 Main St", false, false},
    };
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quint32 added = 0;
        enter(*pos, {}, [&](POSCLIENTNEW &d) {
            added = d.NRECNO;
            type(d, c.box, c.text);
            if (c.escape)
                QTest::keyClick(d.box(QString::fromLatin1(c.box)), Qt::Key_Escape);
            else {
                // The close box closes a window on the screen.
                d.show();
                d.close();
            }
            EXPECT_FALSE(d.isVisible());
        });
        ASSERT_NE(added, 0u);
        EXPECT_EQ(deleted(StoreTable::Clients, added), !c.kept);
        EXPECT_EQ(field(StoreTable::Clients, added, c.box).toString().trimmed(), c.text);
    }
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(ClientEntry, ARefusedCounterLeavesTheNumberEmptyAndSaysSo)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    DBSERVER numbers(tablePath(StoreTable::Numbers), true, false);
    numbers.GoTop();
    quint32 added = 0;
    enter(*pos, {}, [&](POSCLIENTNEW &d) {
        added = d.NRECNO;
        ASSERT_TRUE(numbers.RLock());
        type(d, "LNAME", "Archer");
        messages.answer(MessageReply::Cancel);
        d.OKBUTTON();
        numbers.Unlock();
    });
    EXPECT_EQ(messages.last().title, "CUSTOMER NUMBER");
    EXPECT_TRUE(field(StoreTable::Clients, added, "CUSTNO").toString().trimmed().isEmpty());
    EXPECT_EQ(RegisterStation::firstRecordField(StoreTable::Numbers, "LASTCUSTNO").toInt(), 1000);
}

TEST_F(ClientEntry, EditFillsAMissingNumberAndCancelKeepsTheStoredValues)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const quint32 client = clientOnRegister(*pos);
    ASSERT_TRUE(pos->OCLIENT->RLock());
    pos->OCLIENT->FieldPut("PRICELEVEL", 0);
    pos->OCLIENT->Commit();
    pos->OCLIENT->Unlock();
    enter(*pos, "Edit Client", [](POSCLIENTNEW &d) {
        EXPECT_EQ(d.windowTitle(), "EDIT CLIENT");
        EXPECT_TRUE(d.levelButton(1)->isChecked());
        type(d, "COMPANY", "Gone");
        d.POSCLIENTEXIT();
    });
    EXPECT_TRUE(field(StoreTable::Clients, client, "COMPANY").toString().trimmed().isEmpty());
    EXPECT_FALSE(deleted(StoreTable::Clients, client));
    // Save on an edited client without a customer number gives it one; the
    // account number it has stays.
    const QString account = field(StoreTable::Clients, client, "ACCTNO").toString();
    enter(*pos, "Edit Client", [](POSCLIENTNEW &d) { d.OKBUTTON(); });
    EXPECT_EQ(field(StoreTable::Clients, client, "CUSTNO").toString().trimmed(), "POS1001");
    EXPECT_EQ(field(StoreTable::Clients, client, "ACCTNO").toString(), account);
    EXPECT_EQ(field(StoreTable::Clients, client, "PRICELEVEL").toInt(), 1);
    EXPECT_TRUE(messages.boxes().empty());
    // Opened without a clients table, the dialog works on the register's.
    dialogs.then([&](QDialog *d) {
        auto *dialog = qobject_cast<POSCLIENTNEW *>(d);
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_EQ(dialog->OCLIENT, pos->OCLIENT);
            EXPECT_EQ(dialog->NRECNO, client);
            EXPECT_EQ(dialog->box("LNAME")->text(), "Archer");
            dialog->POSCLIENTEXIT();
        }
        return d->result();
    });
    controls::openWindow(QStringLiteral("POSCLIENTNEW"), pos,
                         ClientDialogArgs{nullptr, QStringLiteral("Edit Client"), nullptr});
}

// Another station changes the client shown while it is edited here (a sale
// adds reward points and bills its recurring charge, the phone number is
// corrected): Save writes only what was typed here, in the dialog and in its
// recurring-charge window.
TEST_F(ClientEntry, AnEditWritesOnlyWhatWasTypedOverWhatAnotherStationChanged)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const quint32 client = clientOnRegister(*pos);
    const auto otherStation = [client](const Fields &fields) {
        DBSERVER other(tablePath(StoreTable::Clients), true, false);
        ASSERT_TRUE(other.GoTo(client) && other.RLock());
        for (const auto &[name, value] : fields)
            other.FieldPut(QString::fromLatin1(name), value);
        other.Commit();
        other.Unlock();
    };
    // In the dialog.
    enter(*pos, "Edit Client", [&](POSCLIENTNEW &d) {
        otherStation({{"POINTS", 120.0}, {"WORKPHONE", "555-9999"}});
        type(d, "EMAIL", "ann@archer.example");
        d.OKBUTTON();
    });
    EXPECT_EQ(field(StoreTable::Clients, client, "EMAIL").toString().trimmed(),
              "ann@archer.example");
    EXPECT_DOUBLE_EQ(field(StoreTable::Clients, client, "POINTS").toDouble(), 120);
    EXPECT_EQ(field(StoreTable::Clients, client, "WORKPHONE").toString().trimmed(), "555-9999");
    // In its recurring-charge window.
    enter(*pos, "Edit Client", [&](POSCLIENTNEW &d) {
        dialogs.then([&](QDialog *w) {
            auto *charge = qobject_cast<RECURRENTWIN *>(w);
            EXPECT_NE(charge, nullptr);
            if (!charge)
                return 0;
            otherStation({{"BILLSSENT", 4}, {"LBILLED", QDate(2026, 12, 1)}});
            charge->BILLQTY->clear();
            charge->BILLQTY->insert("12");
            charge->CLOSEBUTTON();
            return charge->result();
        });
        d.RECURRENT();
        d.OKBUTTON();
    });
    EXPECT_EQ(field(StoreTable::Clients, client, "BILLQTY").toInt(), 12);
    EXPECT_EQ(field(StoreTable::Clients, client, "BILLSSENT").toInt(), 4);
    EXPECT_EQ(field(StoreTable::Clients, client, "LBILLED").toDate(), QDate(2026, 12, 1));
    EXPECT_FALSE(pos->OCLIENT->RecordLocked());
}

} // namespace
