// The back-order and return-authorisation record classes: where they open,
// their field descriptions and the fields stored wider than described.
#include <gtest/gtest.h>

#include <QDir>

#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/boserver.h"
#include "tables/catalogue.h"
#include "tables/rmaserver.h"

// Opens the back-order and return tables of a temporary test station through their record classes,
// and checks the file opened, the sharing mode and the field descriptions. Both classes are then
// given a value longer than its described length, which is committed and read back whole. The
// station has to exist before a table is opened, as it supplies the program and data folders.
TEST(BackOrderServerTest, OpensWhereItIsNamed)
{
    TestStation station{"tolvane_bo"};
    ScriptedMessages messages;
    const QString other = ProgramFolder + "OTHER/";
    QDir().mkpath(other);
    MKDBF(QStringLiteral("BACKORD"), other + "BO2.DBF");
    struct Case {
        const char *what;
        QString file;
        QString opened;
    };
    const Case cases[] = {
        {"no arguments: the data folder", {}, DataFolder + "BACKORD.DBF"},
        {"another folder", other + "BO2.DBF", other + "BO2.DBF"},
    };
    for (const Case &c : cases) {
        BO bo(c.file);
        ASSERT_TRUE(bo.Used()) << c.what << bo.Status().toStdString();
        // Both sides are made absolute, so the check is about which file was opened and not how
        // its path was spelled.
        EXPECT_EQ(QFileInfo(bo.FileSpec()).absoluteFilePath(),
                  QFileInfo(c.opened).absoluteFilePath())
            << c.what;
        EXPECT_TRUE(bo.Shared()) << c.what;
        EXPECT_FALSE(bo.ReadOnly()) << c.what;
        EXPECT_EQ(bo.OrderNumber(), 0) << c.what << ": no order selected";
        EXPECT_EQ(bo.HyperLabel().caption, "BO");
    }
    // A bare name is the current folder's.
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process and is put back at the end of the test. Use
    // only EXPECT in between: a failed ASSERT would return early and leave later tests in this
    // station's folder.
    QDir::setCurrent(other);
    BO bare(QStringLiteral("BO2.DBF"));
    EXPECT_TRUE(bare.Used());
    EXPECT_EQ(QFileInfo(bare.FileSpec()).absoluteFilePath(),
              QFileInfo(other + "BO2.DBF").absoluteFilePath());
    // Opening a file that does not exist leaves the object unused with a status set, and the
    // caller has to ask for it.
    BO missing(other + "NONE.DBF");
    EXPECT_FALSE(missing.Used());
    EXPECT_TRUE(missing.HasStatus());
    EXPECT_EQ(messages.count(), 0u) << "the class shows nothing";
    QDir::setCurrent(before);
}

TEST(BackOrderServerTest, DescriptionsAndTheWholeCustomerNumber)
{
    TestStation station{"tolvane_bo"};
    BO bo;
    ASSERT_TRUE(bo.Used());
    QStringList fields;
    for (const FIELDSPEC &f : bo.FIELDDESC()) {
        fields << f.name + ":" + QString::number(f.length);
        EXPECT_EQ(f.helpContext, "BO_" + f.name);
    }
    // The lengths are the described ones, and the described CUSTNO of 7 is narrower than what the
    // table really holds.
    EXPECT_EQ(fields.join(' '), "NAME:30 COMPANY:30 PHONE:13 ORDATE:8 SOLDBY:15 INVOICE:8 CUSTNO:7 "
                                "PROD:37 PLU:16 UNITPRICE:8 QTY:8 PAID:1 PRTFLAG:1 BSIZE:6");
    EXPECT_TRUE(bo.INDEXLIST().isEmpty());
    ASSERT_TRUE(bo.Append());
    // Eleven digits against a described length of 7: a setter that cut to the description would
    // store 1234567.
    bo.CUSTNO(QStringLiteral("12345678901"));
    bo.Commit();
    bo.Unlock();
    // Moving to the top reads the new record back, which relies on the table having no record
    // before it.
    bo.GoTop();
    EXPECT_EQ(bo.CUSTNO(), "12345678901");
}

TEST(ReturnServerTest, ProgramFolderTableAndItsWideSettlementType)
{
    TestStation station{"tolvane_rma"};
    RMASERVER rma(ProgramFolder + "RMA.DBF", true, false);
    ASSERT_TRUE(rma.Used()) << rma.Status().toStdString();
    EXPECT_EQ(rma.PATH(), ProgramFolder);
    EXPECT_TRUE(rma.Shared());
    EXPECT_EQ(rma.FIELDDESC().size(), 25);
    QStringList captions;
    for (const FIELDSPEC &f : rma.FIELDDESC()) {
        EXPECT_EQ(f.helpContext, "RMAServer_" + f.name);
        if (f.name == "CUST_RDATE" || f.name == "SUPP_RDATE" || f.name == "SET_TYPE")
            captions << f.caption + ":" + QString::number(f.length);
    }
    EXPECT_EQ(captions.join(' '), "Cust Rdatde:8 Supp Rmadatd:8 Set Type:12");
    ASSERT_TRUE(rma.Append());
    // The text has 16 characters while SET_TYPE is described as 12, so it must be stored by the
    // width of the table's field.
    EXPECT_TRUE(rma.SET_TYPE(QStringLiteral("TO BE DETERMINED"))) << rma.Status().toStdString();
    // The number is taken while the new record is still current, so that the same record can be
    // found again after the commit.
    const quint32 added = rma.RecNo();
    rma.Commit();
    rma.Unlock();
    rma.GoTo(added);
    EXPECT_EQ(rma.SET_TYPE(), "TO BE DETERMINED");
    // Neither flag was assigned, so a new record has to read as false for both.
    EXPECT_FALSE(rma.ISCUST_RMA());
    EXPECT_FALSE(rma.ISSUPP_RMA());
}
