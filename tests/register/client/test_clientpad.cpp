// The register's client pad: what it offers with and without a client, the
// operation each of its words runs, Back, the delete guard and the birthday
// notice.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "client_station.h"
#include "controls/windowargs.h"
#include "register/client/clientnew.h"
#include "register/client/clientpad.h"
#include "register/sale/registerargs.h"
#include "register_in_shell.h"
#include "support/recorded_addresses.h"
#include "support/scoped_window.h"

namespace
{

class ClientPad : public ClientStation
{
  protected:
    // Presses the Client button; `work` runs on the pad.
    void press(POS &pos, std::function<void(POSCLIENTMENU &)> work)
    {
        // The handler must be queued before CLIENTBUTTON, since the pad opens and is answered
        // inside that call. By the time press returns, the pad's result has been dealt with and a
        // test can check what followed.
        dialogs.then([work](QDialog *d) {
            auto *pad = qobject_cast<POSCLIENTMENU *>(d);
            // The lambda returns a value, so the fatal ASSERT macros, which return nothing, cannot
            // be used in it. A wrong dialog is reported here and the check below keeps work from
            // running on a null pointer.
            EXPECT_NE(pad, nullptr);
            if (pad)
                work(*pad);
            return d->result();
        });
        pos.CLIENTBUTTON();
    }
};

TEST_F(ClientPad, WithoutAClientOnlyFindNewBackAndHelpAreOffered)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const QStringList always = {"FINDCLIENT", "NEWCLIENT", "EXITBUTTON", "HB_POSCLIENTMENU"};
    // The second text shows that case and outer blanks do not matter: "  cash sale " trims and
    // uppercases to "CASH SALE", so it counts as no client just like the first. The third starts
    // with a name and enables every button.
    for (const QString box : {"CASH SALE", "  cash sale ", "Ann Archer  Tel-555\r\n1 Elm St"}) {
        SCOPED_TRACE(box.toStdString());
        pos->MLECLIENT(box);
        // A value is put in beforehand so that the empty check after the press shows that the
        // field was cleared, not that it was empty all along.
        pos->SLECHANGE("1.00");
        const bool client = !box.trimmed().toUpper().startsWith("CASH");
        press(*pos, [&](POSCLIENTMENU &pad) {
            for (QPushButton *b : pad.findChildren<QPushButton *>())
                EXPECT_EQ(b->isEnabled(), client || always.contains(b->objectName()))
                    << b->objectName().toStdString();
            EXPECT_EQ(pad.SHOWCLIENT->text(), client ? box.trimmed() : QString());
            EXPECT_EQ(pad.windowTitle(), "CLIENT MENU");
            pad.EXITBUTTON();
        });
        EXPECT_TRUE(pos->SLECHANGE().isEmpty());
        EXPECT_EQ(pos->focusWidget(), static_cast<QWidget *>(pos->ODCPLUNUM));
    }
}

TEST_F(ClientPad, EachWordRunsItsOperation)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const quint32 client = clientOnRegister(*pos);
    QStringList opened;
    auto record = [&opened](const QString &what) {
        opened << what;
        return nullptr;
    };
    auto picker = testsupport::ScopedWindow::with<ClientPickListArgs>(
        "CLIENTPICKLIST",
        [&](QWidget *, const ClientPickListArgs &) -> QWidget * { return record("picker"); });
    auto dialog = testsupport::ScopedWindow::with<ClientDialogArgs>(
        "POSCLIENTNEW", [&](QWidget *, const ClientDialogArgs &a) -> QWidget * {
            return record("client " + a.mode);
        });
    auto notes = testsupport::ScopedWindow::with<ClientDialogArgs>(
        "CLIENTNOTES",
        [&](QWidget *, const ClientDialogArgs &) -> QWidget * { return record("notes"); });
    auto shipTo = testsupport::ScopedWindow::with<ClientDialogArgs>(
        "POSSHIPTO",
        [&](QWidget *, const ClientDialogArgs &) -> QWidget * { return record("ship to"); });
    auto documents = testsupport::ScopedWindow::with<ClientDocumentsArgs>(
        "POS_INVOICEWIN", [&](QWidget *, const ClientDocumentsArgs &a) -> QWidget * {
            return record("documents " + QString::number(a.kind) + " " + a.account);
        });
    RecordedAddresses addresses;
    struct Case {
        void (POSCLIENTMENU::*button)();
        QString opened;
    };
    // NEWCLIENT and EDITCLIENT open the same window and differ only in the mode, which is empty
    // for a new client; hence the trailing blank in "client ". The three document words likewise
    // share one window and differ in the kind, 1 to 3.
    const Case cases[] = {
        {&POSCLIENTMENU::FINDCLIENT, "picker"},
        {&POSCLIENTMENU::NEWCLIENT, "client "},
        {&POSCLIENTMENU::EDITCLIENT, "client Edit Client"},
        {&POSCLIENTMENU::HISTORY, "notes"},
        {&POSCLIENTMENU::SHIPTO, "ship to"},
        {&POSCLIENTMENU::INVOICES, "documents 1 AB1"},
        {&POSCLIENTMENU::QUOTES, "documents 2 AB1"},
        {&POSCLIENTMENU::LAYAWAYS, "documents 3 AB1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opened.toStdString());
        opened.clear();
        // The client is shown again for every case, so that no case depends on what the word
        // before it did to the sale.
        showClient(*pos, client);
        press(*pos, [&](POSCLIENTMENU &pad) { (pad.*c.button)(); });
        // Comparing the whole list catches a second window as well as a missing one.
        EXPECT_EQ(opened, QStringList{c.opened});
        // The chosen word has to be used up, or it would still be there for a later press.
        EXPECT_TRUE(DialogText.isEmpty());
    }
    EXPECT_TRUE(messages.boxes().empty());

    // QuickBooks Invoices runs the register's accounting look-up, which first
    // asks for the station's company file; Envelope prints the client's
    // envelope from the register's clients table.
    messages.clear();
    press(*pos, [](POSCLIENTMENU &pad) { pad.QBINV(); });
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "NO QB COMPANY FILE");
    messages.clear();
    DBSERVER *envelopeTable = nullptr;
    auto envelope = testsupport::ScopedWindow::with<TableWindowArgs>(
        "ONEENV", [&](QWidget *, const TableWindowArgs &a) -> QWidget * {
            envelopeTable = a.table;
            return nullptr;
        });
    showClient(*pos, client);
    press(*pos, [](POSCLIENTMENU &pad) { pad.ENVELOPE(); });
    // The pointers are compared, so another handle opened on the same table would not pass.
    EXPECT_EQ(envelopeTable, pos->OCLIENT);
    EXPECT_TRUE(messages.boxes().empty());
    // Send Email opens a new mail to the client; a blank address none.
    press(*pos, [](POSCLIENTMENU &pad) { pad.SNDEMAIL(); });
    ASSERT_EQ(addresses.opened().size(), 1);
    EXPECT_EQ(addresses.opened().first().toString(), "mailto:ann@example.com");
    ASSERT_TRUE(pos->OCLIENT->RLock());
    pos->OCLIENT->FieldPut("EMAIL", "   ");
    pos->OCLIENT->Commit();
    pos->OCLIENT->Unlock();
    press(*pos, [](POSCLIENTMENU &pad) { pad.SNDEMAIL(); });
    // The list still holds the one address from the first mail, so an unchanged size means the
    // blank one opened nothing.
    EXPECT_EQ(addresses.opened().size(), 1);
    // Recurring asks whether to look for due clients.
    messages.clear();
    // The answer is set before the press because the question comes up while the press is running.
    messages.answer(MessageReply::No);
    press(*pos, [](POSCLIENTMENU &pad) { pad.RECCHARGES(); });
    EXPECT_EQ(messages.last().title, "OPTION");
    // Clear: the sale has no client.
    press(*pos, [](POSCLIENTMENU &pad) { pad.CLEARCLIENT(); });
    EXPECT_EQ(pos->MLECLIENT(), "CASH SALE");
}

TEST_F(ClientPad, BackNeverRunsAWordLeftBehind)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    // This is the word that would empty the sale. If Back let it through, the client box would
    // read "CASH SALE" afterwards.
    DialogText = "Clear Client";
    press(*pos, [](POSCLIENTMENU &pad) { pad.EXITBUTTON(); });
    EXPECT_NE(pos->MLECLIENT(), "CASH SALE");
    EXPECT_TRUE(DialogText.isEmpty());
}

TEST_F(ClientPad, TheDeleteGuardNeedsLevelThreeAndTheRecordsLock)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const quint32 client = clientOnRegister(*pos);
    AccessLevel = 2;
    press(*pos, [](POSCLIENTMENU &pad) { pad.DELETECLIENT(); });
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "LEVEL 2 USER");
    // A refused user must not leave the record locked for other stations.
    EXPECT_FALSE(pos->OCLIENT->RecordLocked());

    AccessLevel = 3;
    {
        // The block limits how long this second handle holds the record. It is never unlocked by
        // hand; it goes away at the closing brace, and the next press needs the lock to get as far
        // as its confirmation.
        DBSERVER other(tablePath(StoreTable::Clients), true, false);
        other.GoTo(client);
        ASSERT_TRUE(other.RLock());
        messages.answer(MessageReply::Cancel);
        press(*pos, [](POSCLIENTMENU &pad) { pad.DELETECLIENT(); });
        EXPECT_EQ(messages.last().title, "FILE ERROR");
        EXPECT_EQ(messages.last().text, "Failed to lock client record for deletion. Is there "
                                        "another person using the file?)");
    }
    // No: nothing deleted, and the guard's lock is gone.
    messages.answer(MessageReply::No);
    press(*pos, [](POSCLIENTMENU &pad) { pad.DELETECLIENT(); });
    EXPECT_EQ(messages.last().title, "CONFIRM DELETION");
    EXPECT_FALSE(deleted(StoreTable::Clients, client));
    // A separate handle checks the lock from outside the register: its RLock can succeed only if
    // the declined deletion gave the record back.
    DBSERVER other(tablePath(StoreTable::Clients), true, false);
    other.GoTo(client);
    EXPECT_TRUE(other.RLock());
    other.Unlock();
}

TEST_F(ClientPad, AClientFoundOnTheirBirthdayIsAnnounced)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The birthdays are one day apart and the notice is expected only for the fifth, so the test
    // depends on the station's date being December 5. The blanks around "Ann" must be gone from
    // the message, which reads "Ann Archer's".
    const quint32 client = addClient({{"FNAME", " Ann "},
                                      {"LNAME", "Archer"},
                                      {"ADDR1", "1 Elm St"},
                                      {"CITY", "Springfield"},
                                      {"BIRTHDAY", QDate(1980, 12, 5)}});
    const quint32 other = addClient({{"FNAME", "Bo"},
                                     {"LNAME", "Brown"},
                                     {"ADDR1", "2 Elm St"},
                                     {"CITY", "Springfield"},
                                     {"BIRTHDAY", QDate(1980, 12, 6)}});
    for (const quint32 pick : {client, other}) {
        auto picker = testsupport::ScopedWindow::with<ClientPickListArgs>(
            "CLIENTPICKLIST", [pick](QWidget *, const ClientPickListArgs &) -> QWidget * {
                // The picker hands its choice back through DialogNumber as a record number, so
                // setting it stands for the user picking that client.
                DialogNumber = pick;
                return nullptr;
            });
        // Without this, the notice for the first client would still be listed when the second is
        // checked for having none.
        messages.clear();
        press(*pos, [](POSCLIENTMENU &pad) { pad.FINDCLIENT(); });
        if (pick == client) {
            ASSERT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last().text, "Ann Archer's birthday is today!");
            EXPECT_EQ(messages.last().title, "CLIENT'S BIRTHDAY");
        } else {
            EXPECT_TRUE(messages.boxes().empty());
        }
    }
}

// The register runs as a child window of the main window's client area: the
// pad and the client dialog it opens lie at the register's own top-left
// corner, not at the main window's, and the pad is no wider than the
// register.
TEST_F(ClientPad, ThePadAndTheClientDialogLieOnTheRegisterOpenedFromTheMainWindow)
{
    RegisterInShell opened;
    ASSERT_TRUE(opened.insideTheMainWindow());
    POS *pos = opened.pos;
    const QPoint origin = opened.origin();
    QStringList seen;
    // Handlers are used in the order they are queued: this one takes the pad, and its NEWCLIENT
    // leads to the client dialog that the next one takes.
    dialogs.then([&](QDialog *d) {
        seen << d->objectName();
        EXPECT_EQ(d->pos(), origin);
        EXPECT_LE(d->width(), pos->width());
        if (auto *pad = qobject_cast<POSCLIENTMENU *>(d))
            pad->NEWCLIENT();
        return d->result();
    });
    dialogs.then([&](QDialog *d) {
        seen << d->objectName();
        EXPECT_EQ(d->pos(), origin);
        if (auto *client = qobject_cast<POSCLIENTNEW *>(d))
            client->POSCLIENTEXIT();
        return d->result();
    });
    pos->CLIENTBUTTON();
    // The position checks run only inside the handlers, so this proves that both dialogs really
    // opened, and in this order.
    EXPECT_EQ(seen, (QStringList{"POSCLIENTMENU", "POSCLIENTNEW"}));
    pos->close();
}

} // namespace
