// Envelopes: the options for clients and suppliers, the form and variables
// each gets, the one record printed and the ways of printing nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QWidget>

#include "common/globals.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "reports/envelopes.h"
#include "reports/rpreport.h"
#include "support/named_child.h"
#include "support/printed_pages.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"

namespace
{

// What the envelope's preview printed: its lines, each without the blanks at
// its ends, blank ones left out.
struct Envelope {
    bool shown = false;
    QStringList lines;
};

class EnvelopesTest : public ::testing::Test
{
  protected:
    // A program folder whose own name holds both words.
    TestStation station{"tolvane_supplier_clients"};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        ASSERT_TRUE(installReportForms(ProgramFolder));
        registerEnvelopeWindows();
    }

    // A table of layout CLIENT at `file` with the records given (first
    // name, last name, company, first address line).
    static void fill(const QString &file, const QList<QStringList> &rows)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!QFile::exists(file))
            MKDBF(QStringLiteral("CLIENT"), file);
        DBSERVER t(file, false);
        ASSERT_TRUE(t.Used());
        t.Zap();
        for (const QStringList &r : rows) {
            t.Append();
            t.FieldPut(QStringLiteral("FNAME"), r.value(0));
            t.FieldPut(QStringLiteral("LNAME"), r.value(1));
            t.FieldPut(QStringLiteral("COMPANY"), r.value(2));
            t.FieldPut(QStringLiteral("ADDR1"), r.value(3));
            t.FieldPut(QStringLiteral("CUSTNO"), r.value(4));
        }
        t.Commit();
    }
    // The options dialog answered: the boxes to click, then OK or Cancel.
    void options(QStringList clicks, bool ok = true)
    {
        dialogs.then([clicks, ok](QDialog *d) {
            auto *setup = qobject_cast<ENVELOPESETUP *>(d);
            EXPECT_NE(setup, nullptr);
            if (!setup)
                return int(QDialog::Rejected);
            EXPECT_FALSE(testsupport::namedChild<QCheckBox>(setup, "PRTRETURN")->isChecked());
            EXPECT_FALSE(testsupport::namedChild<QCheckBox>(setup, "PRTUDF")->isChecked());
            for (const QString &name : clicks)
                setup->findChild<QCheckBox *>(name)->click();
            if (ok)
                setup->ENVELOPEOKBUTTON();
            else
                setup->ENVELOPECANCELBUTTON();
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    void expectPreview(Envelope &seen)
    {
        dialogs.then([&seen](QDialog *d) {
            seen.shown = true;
            const testsupport::PrintedPages printed = testsupport::printedPages(d);
            EXPECT_EQ(printed.pages.size(), 1);
            for (const QString &line : printed.pages.value(0))
                if (!line.trimmed().isEmpty())
                    seen.lines << line.trimmed();
            d->reject();
            return int(QDialog::Rejected);
        });
    }
    // The envelope of record `recno`, by name as its callers open it.
    void print(const QString &file, quint32 recno)
    {
        DBSERVER table(file, true);
        ASSERT_TRUE(table.Used());
        table.GoTo(recno);
        QWidget owner;
        controls::openWindow(QStringLiteral("ONEENV"), &owner, TableWindowArgs{&table});
        EXPECT_EQ(table.RecNo(), recno);
    }
};

TEST_F(EnvelopesTest, ClientEnvelopeWithTheChosenOptions)
{
    const QString clients = tablePath(StoreTable::Clients);
    fill(clients,
         {{"ANN", "LEE", "", "1 ELM ST", "C-1"}, {"JOHN", "SMITH", "ACME", "2 OAK AVE", "C-22"}});
    QFile ret(DataFolder + QStringLiteral("RETADDR.ADD"));
    ASSERT_TRUE(ret.open(QIODevice::WriteOnly));
    ret.write("OUR SHOP\r\n9 MILL RD");
    ret.close();

    // The return address in the corner when asked for, then the customer
    // number when asked for (only the client form prints it), then the
    // address of the one record asked for.
    const QStringList corner{"OUR SHOP", "9 MILL RD"};
    const QStringList number{"Customer No. C-22"};
    const QStringList address{"JOHN SMITH", "ACME", "2 OAK AVE"};
    const struct {
        const char *name;
        QStringList clicks;
        QStringList lines;
    } cases[] = {
        {"both", {"PRTRETURN", "PRTUDF"}, corner + number + address},
        {"return address", {"PRTRETURN"}, corner + address},
        {"customer number", {"PRTUDF"}, number + address},
        {"none", {}, address},
        {"clicked twice", {"PRTRETURN", "PRTRETURN"}, address},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        options(c.clicks);
        Envelope seen;
        expectPreview(seen);
        print(clients, 2);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.lines, c.lines);
    }
    // Cancel prints nothing, without a message.
    options({"PRTRETURN"}, false);
    print(clients, 1);
    EXPECT_TRUE(EnvelopeCancelled);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(EnvelopesTest, SupplierEnvelopeAsksOnlyForTheReturnAddress)
{
    const QString suppliers = tablePath(StoreTable::Suppliers);
    fill(suppliers,
         {{"", "", "BOLT CO", "", "S-1"}, {"", "", "", "5 PIER RD", ""}, {"MAY", "", "", "", ""}});
    const QStringList addresses[] = {{"BOLT CO"}, {"5 PIER RD"}, {"MAY"}};
    for (quint32 recno : {1u, 2u, 3u}) {
        SCOPED_TRACE(recno);
        messages.answer(MessageReply::Yes);
        Envelope seen;
        expectPreview(seen);
        print(suppliers, recno);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(messages.last().text, "Do you want to print the return address on the envelope.");
        EXPECT_EQ(messages.last().title, "OPTION");
        // No RETADDR.ADD: an empty return address; no customer number.
        EXPECT_EQ(seen.lines, addresses[recno - 1]);
    }
    // With a return address on file, Yes prints it and No leaves it out.
    QFile ret(DataFolder + QStringLiteral("RETADDR.ADD"));
    ASSERT_TRUE(ret.open(QIODevice::WriteOnly));
    ret.write("OUR SHOP\r\n9 MILL RD");
    ret.close();
    for (MessageReply reply : {MessageReply::Yes, MessageReply::No}) {
        messages.answer(reply);
        Envelope seen;
        expectPreview(seen);
        print(suppliers, 1);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.lines, reply == MessageReply::Yes
                                  ? (QStringList{"OUR SHOP", "9 MILL RD", "BOLT CO"})
                                  : QStringList{"BOLT CO"});
    }
}

TEST_F(EnvelopesTest, OtherTablesAndTheProgramFolderName)
{
    // A table named neither way gets the options and the supplier form.
    const QString other = DataFolder + QStringLiteral("MAILING.DBF");
    // The supplier form prints no customer number, even when asked for.
    fill(other, {{"ANN", "LEE", "", "1 ELM ST", "C-9"}});
    options({"PRTUDF"});
    Envelope seen;
    expectPreview(seen);
    print(other, 1);
    EXPECT_EQ(seen.lines, (QStringList{"ANN LEE", "1 ELM ST"}));
}

} // namespace
