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
#include "support/report_text.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"

namespace
{

struct Envelope {
    bool shown = false;
    QString form;
    QVariant retAddr, prUdf, prRetAddr;
    QString text;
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
            if (RpReport *report = RpReport::previewing()) {
                seen.form = report->FormFile().section(u'/', -1);
                seen.retAddr = report->VariableValue(QStringLiteral("RetAddr"));
                seen.prUdf = report->VariableValue(QStringLiteral("PrUDF"));
                seen.prRetAddr = report->VariableValue(QStringLiteral("PrRetAddr"));
                seen.text = testsupport::reportText(*report);
            }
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

    const struct {
        const char *name;
        QStringList clicks;
        const char *retAddr, *prUdf;
    } cases[] = {
        {"both", {"PRTRETURN", "PRTUDF"}, "1", "1"},
        {"return address", {"PRTRETURN"}, "1", "0"},
        {"customer number", {"PRTUDF"}, "0", "1"},
        {"none", {}, "0", "0"},
        {"clicked twice", {"PRTRETURN", "PRTRETURN"}, "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        options(c.clicks);
        Envelope seen;
        expectPreview(seen);
        print(clients, 2);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.form, "ENV.RPT");
        EXPECT_EQ(seen.retAddr.toString(), c.retAddr);
        EXPECT_EQ(seen.prUdf.toString(), c.prUdf);
        // Only the record asked for is printed.
        EXPECT_EQ(seen.text.contains("JOHN SMITH"), true);
        EXPECT_FALSE(seen.text.contains("ANN LEE"));
        EXPECT_EQ(seen.text.contains("OUR SHOP"), QString(c.retAddr) == "1");
        EXPECT_EQ(seen.text.contains("C-22"), QString(c.prUdf) == "1");
        if (QString(c.retAddr) == "1")
            EXPECT_EQ(seen.prRetAddr.toString(), "OUR SHOP\r\n9 MILL RD");
        else
            EXPECT_EQ(seen.prRetAddr.toString(), "");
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
    for (quint32 recno : {1u, 2u, 3u}) {
        SCOPED_TRACE(recno);
        messages.answer(MessageReply::Yes);
        Envelope seen;
        expectPreview(seen);
        print(suppliers, recno);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(messages.last().text, "Do you want to print the return address on the envelope.");
        EXPECT_EQ(messages.last().title, "OPTION");
        EXPECT_EQ(seen.form, "ENVSUPL.RPT");
        EXPECT_EQ(seen.retAddr.toString(), "1");
        EXPECT_EQ(seen.prUdf.toString(), "0");
        // No RETADDR.ADD: an empty return address.
        EXPECT_EQ(seen.prRetAddr.toString(), "");
    }
}

TEST_F(EnvelopesTest, OtherTablesAndTheProgramFolderName)
{
    // A table named neither way gets the options and the supplier form.
    const QString other = DataFolder + QStringLiteral("MAILING.DBF");
    fill(other, {{"ANN", "LEE", "", "1 ELM ST", ""}});
    options({});
    Envelope seen;
    expectPreview(seen);
    print(other, 1);
    EXPECT_EQ(seen.form, "ENVSUPL.RPT");
    EXPECT_TRUE(seen.text.contains("ANN LEE"));
}

} // namespace
