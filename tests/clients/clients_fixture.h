#pragma once
// The station every client test works on: a clients table with its index,
// the client windows registered, messages scripted, the grid layouts kept in
// a folder of the test's own, and a clipboard that keeps what it is given.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include "clients/clientbrowse.h"
#include "clients/clientpages.h"
#include "clients/clientwin.h"
#include "clients/clientwindows.h"
#include "common/clipboard.h"
#include "support/named_child.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
#include "tables/reindex.h"

struct ClientRow {
    const char *fname;
    const char *lname;
    const char *company;
    const char *zip;
    bool flag;
};

class KeptClipboard : public Clipboard
{
  public:
    void setText(const QString &text) override { text_ = text; }
    QString text_;
};

class ClientsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        registerClientWindows();
    }
    void TearDown() override { delete window.data(); }

    // Replaces the clients with `rows` (in record order) and builds the index.
    static void fill(std::initializer_list<ClientRow> rows)
    {
        DBSERVER t(tablePath(StoreTable::Clients), false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        t.Zap();
        for (const ClientRow &r : rows) {
            t.Append();
            t.FieldPut(QStringLiteral("FNAME"), QString::fromLatin1(r.fname));
            t.FieldPut(QStringLiteral("LNAME"), QString::fromLatin1(r.lname));
            t.FieldPut(QStringLiteral("COMPANY"), QString::fromLatin1(r.company));
            t.FieldPut(QStringLiteral("ZIP"), QString::fromLatin1(r.zip));
            t.FieldPut(QStringLiteral("PR"), r.flag);
        }
        t.Commit();
        CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients));
        t.Close();
    }
    CLIENTWIN *open()
    {
        window = new CLIENTWIN(nullptr, new CLIENTSERVER(tablePath(StoreTable::Clients)));
        return window;
    }
    QString last() const
    {
        return window->OCLIENT()->FieldGet(QStringLiteral("LNAME")).toString().trimmed();
    }
    // The last name the Detail page shows.
    QString shownLast() const
    {
        auto *field = testsupport::onlyChild<CLIENTTAB>(window)->findChild<QLineEdit *>(
            QStringLiteral("LNAME"));
        return field ? field->text().trimmed() : QStringLiteral("<no field>");
    }

    TestStation station{"tolvane_clients"};
    QTemporaryDir registry;
    ScriptedMessages messages;
    KeptClipboard clipboard;
    ScopedService<Clipboard> clipboardInUse{clipboard};
    QPointer<CLIENTWIN> window;
};
