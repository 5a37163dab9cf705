// What the client window's pages write when the clients table moves under
// them: only what was typed, only into the client it was typed on, read back
// from the file byte for byte.
#include "clients/clientflags.h"
#include "clients/clientpages.h"
#include "clients/clientpicklist.h"
#include "clients/clientsort.h"
#include "clients_fixture.h"
#include "support/record_bytes.h"
#include "support/scripted_dialogs.h"

#include "support/window_commands.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace
{

class ClientEditsTest : public ClientsTest
{
  protected:
    void SetUp() override
    {
        ClientsTest::SetUp();
        reopen();
    }
    // The clients and the layaway afresh, in a new client window.
    void reopen()
    {
        delete window.data();
        DBSERVER t(tablePath(StoreTable::Clients), false);
        t.Zap();
        // In record order; by last name ADAMS sorts first. BROWN, flagged,
        // has an open layaway: listing the open layaways flags nothing new.
        for (const auto &[last, account, company, flag] :
             {std::tuple("CLARK", "C3", "CLARK CO", false),
              {"BROWN", "B2", "BROWN LTD", true},
              {"ADAMS", "A1", "ADAMS INC", false},
              {"DAVIS", "D4", "DAVIS & SON", false}})
            t.AppendRecord({{QStringLiteral("LNAME"), QString::fromLatin1(last)},
                            {QStringLiteral("FNAME"), QStringLiteral("Pat")},
                            {QStringLiteral("ACCTNO"), QString::fromLatin1(account)},
                            {QStringLiteral("COMPANY"), QString::fromLatin1(company)},
                            {QStringLiteral("CITY"), QStringLiteral("Leeds")},
                            {QStringLiteral("PR"), flag}});
        t.Commit();
        CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients));
        t.Close();
        DBSERVER inv(tablePath(StoreTable::Invoices), false);
        inv.Zap();
        inv.AppendRecord({{QStringLiteral("ACCTNO"), QStringLiteral("B2")},
                          {QStringLiteral("DOCTYPE"), 3},
                          {QStringLiteral("BALANCE"), 20}});
        inv.Close();
        ASSERT_NE(open(), nullptr);
        showActive(window);
        before = recordBytes(tablePath(StoreTable::Clients));
    }
    CLIENTTAB *detail() const { return window->OTPCLIENTTAB(); }
    QLineEdit *edit(const char *name) const
    {
        return detail()->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    // Types `text` over the Detail page's field, the focus left in it.
    void type(const char *field, const char *text)
    {
        window->ODCCUSTOMERTABS()->setCurrentWidget(detail());
        typeOver(edit(field), QString::fromLatin1(text));
    }
    // ">" on a page other than the one shown.
    void stepOtherPage()
    {
        QWidget *shown = window->ODCCUSTOMERTABS()->currentWidget();
        (shown == window->OTPOPTIONSTAB() ? static_cast<controls::RecordPage *>(detail())
                                          : window->OTPOPTIONSTAB())
            ->DOWNBUTTON();
    }
    void browseTab() { window->ODCCUSTOMERTABS()->setCurrentIndex(0); }
    void run(const char *operation)
    {
        testsupport::menuCommand(window, QString::fromLatin1(operation))->trigger();
    }
    QList<quint32> changed() const
    {
        return changedRecords(before, recordBytes(tablePath(StoreTable::Clients)));
    }
    QVariant stored(quint32 recno, const char *field) const
    {
        DBSERVER t(tablePath(StoreTable::Clients));
        t.GoTo(recno);
        return t.FieldGet(QString::fromLatin1(field));
    }

    QList<QByteArray> before;
    ScriptedDialogs dialogs;
};

// The Find picker, given up.
int cancelled(QDialog *)
{
    return int(QDialog::Rejected);
}

TEST_F(ClientEditsTest, FindAndListingOpenLayawaysLeaveEveryOtherClientAsItWas)
{
    struct Case {
        const char *name;
        bool added;                  // New first: the typing is on a new client
        quint32 shown;               // else the client shown and typed on
        std::function<void()> after; // what the user does next
    };
    const Case cases[] = {
        {"New, Browse, Find", true, 0,
         [this] {
             browseTab();
             dialogs.then(cancelled);
             run("CLIENTFIND");
         }},
        {"Company changed, Browse, Find", false, 2,
         [this] {
             browseTab();
             dialogs.then(cancelled);
             run("CLIENTFIND");
         }},
        {"Set Flags, open layaways, Yes to list them", false, 4,
         [this] {
             messages.answer(MessageReply::Yes);
             dialogs.then([](QDialog *d) {
                 d->findChild<QRadioButton *>(QStringLiteral("RBOPENLAYAWAYS"))->click();
                 static_cast<CLIENTFLAGS *>(d)->OKBUTTON();
                 return d->result();
             });
             run("FLAGCLIENTS");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        quint32 typedOn = c.shown;
        if (c.added) {
            run("CLIENTAPPEND");
            typedOn = window->OCLIENT()->RecNo();
            type("LNAME", "newman");
        } else {
            window->OCLIENT()->GoTo(c.shown);
        }
        type("COMPANY", "typed co");
        c.after();
        EXPECT_EQ(changed(), QList<quint32>{typedOn});
        EXPECT_EQ(stored(typedOn, "COMPANY").toString().trimmed(), "Typed co");
        // The page shows the record the table stands on.
        EXPECT_EQ(edit("LNAME")->text(),
                  window->OCLIENT()->FieldGet(QStringLiteral("LNAME")).toString().trimmed());
    }
}

// A page shows BROWN with a value typed and the focus still in the field;
// the table moves, then the field is left.
TEST_F(ClientEditsTest, EveryWayTheTableMovesUnderThePageWritesOnlyTheClientTypedOn)
{
    const TableMove cases[] = {
        {"Flagged Clients", [this] { run("VIEWMARKED"); }, Typed::Written},
        {"Find picks another client",
         [this] {
             dialogs.then([](QDialog *d) {
                 auto *picker = static_cast<CLIENTPICKLIST *>(d);
                 picker->ODCSEARCHSLE()->setText(QStringLiteral("DAV"));
                 picker->OKBUTTON();
                 return picker->result();
             });
             run("CLIENTFIND");
         },
         Typed::Written},
        {"Sort by company",
         [this] {
             dialogs.then([](QDialog *d) {
                 auto *dialog = static_cast<CLIENTSORTDIALOG *>(d);
                 dialog->ODCSEARCHLISTBOX()->setCurrentText(QStringLiteral("Company"));
                 dialog->SORTBUTTON();
                 return dialog->result();
             });
             run("VIEWSORT");
         },
         Typed::Written},
        {"Reindex", [this] { run("REINDEX"); }, Typed::Written},
        {"a command with the notices suspended",
         [this] {
             DBSERVER &clients = *window->OCLIENT();
             clients.SuspendNotification();
             clients.GoTo(4);
             clients.ResetNotification();
         },
         Typed::Dropped},
        {"the arrow of another page", [this] { stepOtherPage(); }, Typed::Written},
        {"another station deletes the client",
         [] { changeElsewhere(tablePath(StoreTable::Clients), 2); }, Typed::Written},
        {"another station changes the client",
         [] { changeElsewhere(tablePath(StoreTable::Clients), 2, "ZIP", QStringLiteral("LS1")); },
         Typed::Written},
    };
    // One field of each page, typed; what BROWN holds there before and after.
    const TypedField pages[] = {
        {"Detail", "COMPANY", "typed co", QStringLiteral("BROWN LTD"), QStringLiteral("Typed co")},
        {"History", "CREDIT", "250", 0.0, 250.0},
        {"Options", "DISCOUNT", "7.5", 0.0, 7.5},
    };
    for (const TypedField &p : pages)
        for (const TableMove &c : cases) {
            SCOPED_TRACE(std::string(p.page) + ": " + c.name);
            reopen();
            controls::RecordPage *page =
                p.page == std::string("Detail") ? static_cast<controls::RecordPage *>(detail())
                : p.page == std::string("History")
                    ? static_cast<controls::RecordPage *>(window->OTPHISTORYTAB())
                    : window->OTPOPTIONSTAB();
            window->ODCCUSTOMERTABS()->setCurrentWidget(page);
            window->OCLIENT()->GoTo(2);
            typeMoveAndLeave(page, p, c);
            EXPECT_EQ(changed(), changedBy(c, 2));
            expectStored(stored(2, p.field), c.outcome == Typed::Written ? p.written : p.was);
            EXPECT_EQ(stored(2, "ZIP").toString().trimmed(),
                      QLatin1String(c.name).endsWith(QLatin1String("changes the client")) ? "LS1"
                                                                                          : "");
            EXPECT_EQ(
                page->findChild<QLineEdit *>(QStringLiteral("LNAME"))->text(),
                window->OCLIENT()->EOF_()
                    ? QString()
                    : window->OCLIENT()->FieldGet(QStringLiteral("LNAME")).toString().trimmed());
        }
}

} // namespace
