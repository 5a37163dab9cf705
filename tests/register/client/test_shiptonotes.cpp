// The sale's ship-to address and the client's notes at the register.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "client_station.h"
#include "controls/windowargs.h"
#include "register/client/clientnotes.h"
#include "register/client/shipto.h"
#include "support/scoped_window.h"

namespace
{

// Adds a way to act inside one dialog. Each test queues its work with run() and then calls the
// register method that opens the dialog; in the reverse order the dialog would open with no work
// waiting for it.
class ShipToAndNotes : public ClientStation
{
  protected:
    template <class Dialog> void run(std::function<void(Dialog &)> work)
    {
        dialogs.then([work](QDialog *d) {
            // A dialog of another class fails the test but does not stop it: the work is skipped
            // and the dialog's own result is returned.
            auto *dialog = qobject_cast<Dialog *>(d);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                work(*dialog);
            return d->result();
        });
    }
};

TEST_F(ShipToAndNotes, TheShipToIsStoredWithTheClientAndShownOnTheSale)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // No client is shown yet, so the register refuses and no dialog needs to be queued.
    pos->POSSHIPTO();
    EXPECT_EQ(messages.last().title, "NO PRIMARY ADDRESS");
    const quint32 client = clientOnRegister(*pos);
    // Given both a work and a home phone, so that the copied address shows which of the two is
    // used.
    const quint32 other = addClient({{"FNAME", "Bo"},
                                     {"LNAME", "Brown"},
                                     {"COMPANY", "Brown Ltd"},
                                     {"CITY", "Leeds"},
                                     {"ZIP", "LS1"},
                                     {"WORKPHONE", "555-1"},
                                     {"HOMEPHONE", "555-2"}});
    // Find copies another client's address with the work phone; the
    // register's client stays; Cancel stores nothing.
    run<POSSHIPTO>([&](POSSHIPTO &d) {
        // Takes the place of the client list for as long as this object lives. It opens no window
        // and leaves the chosen record's number in DialogNumber, as a pick from the list would.
        auto picker = testsupport::ScopedWindow::with<ClientPickListArgs>(
            "CLIENTPICKLIST", [other](QWidget *, const ClientPickListArgs &) -> QWidget * {
                DialogNumber = other;
                return nullptr;
            });
        d.CLIENTLIST();
        // The work phone follows the name, town and postcode are two blanks apart, and the text
        // ends with a line break. There is no street line, since this client has none.
        EXPECT_EQ(d.SLESHIPTO->toPlainText(), "Bo Brown   Tel:555-1\nBrown Ltd\nLeeds  LS1\n");
        // The dialog's table must still be on the register's client; otherwise Save would store
        // the address with the client it was copied from.
        EXPECT_EQ(d.OSERVER->RecNo(), client);
        d.SHIPTOCANCELBUTTON();
    });
    pos->POSSHIPTO();
    EXPECT_TRUE(field(StoreTable::Clients, client, "SHIPTO").toString().isEmpty());
    // SAME is what the sale shows while the client has no ship-to of its own.
    EXPECT_EQ(pos->MLESHIPTO(), "SAME");

    // Save stores the text trimmed; the box shows it.
    run<POSSHIPTO>([](POSSHIPTO &d) {
        // The outer blanks must go, and the box's single line feed must reach the table as a
        // carriage return and line feed.
        d.SLESHIPTO->setPlainText("  Dock 7\n9 Quay Road  ");
        d.SHIPTOOKBUTTON();
    });
    pos->POSSHIPTO();
    EXPECT_EQ(field(StoreTable::Clients, client, "SHIPTO").toString(), "Dock 7\r\n9 Quay Road");
    EXPECT_EQ(pos->MLESHIPTO(), "Dock 7\r\n9 Quay Road");
    // At most 300 characters.
    run<POSSHIPTO>([](POSSHIPTO &d) {
        d.SLESHIPTO->setPlainText(QString(350, 'x'));
        // The box itself holds the limit: the text is already cut to 300 when it is put in, before
        // anything is saved.
        EXPECT_EQ(d.SLESHIPTO->toPlainText().size(), 300);
        d.SHIPTOCANCELBUTTON();
    });
    pos->POSSHIPTO();
    // An empty one empties it.
    run<POSSHIPTO>([](POSSHIPTO &d) {
        d.SLESHIPTO->clear();
        d.SHIPTOOKBUTTON();
    });
    pos->POSSHIPTO();
    EXPECT_TRUE(field(StoreTable::Clients, client, "SHIPTO").toString().isEmpty());
    EXPECT_EQ(pos->MLESHIPTO(), "SAME");
}

TEST_F(ShipToAndNotes, TheNotesAreSavedOnlyAfterAChangeAndKeepHistoryAddedMeanwhile)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->VIEWCLIENTNOTES();
    EXPECT_EQ(messages.last().title, "SORRY");
    const quint32 client = clientOnRegister(*pos, "AB1", "Acme Hardware");
    // The record must be locked before its fields are written, and unlocked again so that the
    // dialog's Save can lock it.
    ASSERT_TRUE(pos->OCLIENT->RLock());
    pos->OCLIENT->FieldPut("NOTES", "  Likes blue.\r\nOLD SALE  ");
    pos->OCLIENT->Commit();
    pos->OCLIENT->Unlock();
    // The hand-over text is the company name set right in 30 places, followed by the notes without
    // their outer blanks, with no break between them.
    EXPECT_EQ(clientNotesHandOver(*pos->OCLIENT),
              QString("Acme Hardware").rightJustified(30) + "Likes blue.\r\nOLD SALE");

    // Training mode refuses; Cancel leaves it as it was.
    AccessLevel = 0;
    run<CLIENTNOTES>([&](CLIENTNOTES &d) {
        EXPECT_EQ(d.windowTitle(), " ACME HARDWARE NOTES AND HISTORY");
        // Save stays disabled until the text differs from what was loaded. Loading the notes must
        // not count as a change, but one typed letter does.
        EXPECT_FALSE(d.findChild<QPushButton *>("NOTESSAVEBUTTON")->isEnabled());
        EXPECT_EQ(d.MLENOTES->toPlainText(), "Likes blue.\nOLD SALE");
        d.MLENOTES->insertPlainText("x");
        EXPECT_TRUE(d.findChild<QPushButton *>("NOTESSAVEBUTTON")->isEnabled());
        d.NOTESSAVEBUTTON();
        EXPECT_EQ(messages.last().title, "TRAINING MODE");
        // The refusal leaves the dialog open with the cashier's text in it, so Cancel has to end
        // it.
        EXPECT_EQ(d.result(), 0);
        d.NOTESCANCELBUTTON();
    });
    pos->VIEWCLIENTNOTES();
    AccessLevel = 4;
    // A sale saved at another station meanwhile: its entry stays after the
    // cashier's text.
    run<CLIENTNOTES>([&](CLIENTNOTES &d) {
        d.MLENOTES->setPlainText("Likes green.\nOLD SALE");
        DBSERVER other(tablePath(StoreTable::Clients), true, false);
        other.GoTo(client);
        ASSERT_TRUE(other.RLock());
        // The stored notes now begin with the text the dialog loaded and go on with NEW SALE. Only
        // that added part is kept behind the edited text, so Likes blue. does not come back.
        other.FieldPut("NOTES", "Likes blue.\r\nOLD SALE\r\nNEW SALE");
        other.Commit();
        other.Unlock();
        d.NOTESSAVEBUTTON();
    });
    pos->VIEWCLIENTNOTES();
    EXPECT_EQ(field(StoreTable::Clients, client, "NOTES").toString(),
              "Likes green.\r\nOLD SALE\r\nNEW SALE");
    // Neither b nor c continues the other, so there is no added part to keep and the result is the
    // typed text, trimmed.
    EXPECT_EQ(notesToStore(" a ", "b", "c"), "a");
    // A line of 250 characters must come through without being cut or wrapped.
    EXPECT_EQ(notesToStore(QString(250, 'n'), "", ""), QString(250, 'n'));
}

} // namespace
