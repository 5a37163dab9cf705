// The documents record class: which file it opens, the index file it
// attaches and the five orders, its field descriptions, and the fields
// stored wider than their descriptions read back whole.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/invoice.h"
#include "tables/layouts.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

namespace
{

// Checks the INVOICE class on small tables whose contents are known. fill builds a table of three
// documents with its index, and the tests then open it through INVOICE by various arguments, walk
// it in each of the five orders, and write values that a second object reads back. The expected
// sequences all rest on the documents in fill, so a change there has to be carried into the order
// lists and into the first name looked for after opening.
class InvoiceTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_invoice"};

    // One document to append. Its fields are the keys of the five orders: last name, company,
    // account, date and number.
    struct Doc {
        const char *last;
        const char *company;
        const char *account;
        QDate date;
        int number;
    };
    // Three documents, with INVOICES.CDX beside the table.
    static void fill(const QString &file)
    {
        // An earlier table of this name is removed first, so that the new one holds the three
        // documents and nothing else.
        QFile::remove(file);
        // One index file only, whatever the letter case it was made with.
        const QDir folder = QFileInfo(file).dir();
        for (const QString &name : folder.entryList({QStringLiteral("*.cdx")}, QDir::Files))
            QFile::remove(folder.filePath(name));
        MKDBF(QStringLiteral("INVOICE"), file);
        DBSERVER t(file, false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        // The documents are added as 30, 10, 20, a sequence none of the five orders gives, so a
        // walk in record order cannot pass for an indexed one. The lower-case "abbot" would sort
        // after "Zeller" by character code; it comes first only when letter case is ignored.
        const Doc docs[] = {
            {"Zeller", "Acme", "B200", QDate(2017, 3, 9), 30},
            {"abbot", "zenith", "A100", QDate(2018, 1, 2), 10},
            {"Miller", "Bolt", "C300", QDate(2016, 5, 1), 20},
        };
        for (const Doc &d : docs) {
            ASSERT_TRUE(t.AppendRecord({{"LNAME", QString::fromLatin1(d.last)},
                                        {"COMPANY", QString::fromLatin1(d.company)},
                                        {"ACCTNO", QString::fromLatin1(d.account)},
                                        {"INV_DATE", d.date},
                                        {"INV_NO", d.number},
                                        {"DOCTYPE", 1}}));
        }
        t.Commit();
        // The index is called INVOICES.CDX whatever the table is called, so docs.dbf gets one of
        // that name in its own folder too.
        INVOICEREINDEX(t, QFileInfo(file).path() + QStringLiteral("/INVOICES.CDX"));
        t.Close();
    }
    static QString path(const DBSERVER &t) { return QFileInfo(t.FileSpec()).absoluteFilePath(); }
};

TEST_F(InvoiceTest, OpensTheFileEachArgumentNames)
{
    const QString invoices = tablePath(StoreTable::Invoices);
    fill(invoices);
    const QString otherFolder = station.program(QStringLiteral("OLD/"));
    QDir().mkpath(otherFolder);
    fill(otherFolder + QStringLiteral("docs.dbf"));

    // The current folder belongs to the whole process, so it is kept here and put back after the
    // loop.
    const QString before = QDir::currentPath();
    QDir::setCurrent(ProgramFolder);
    struct Case {
        const char *name;
        QString argument;
        QString opened;
    } cases[] = {
        {"no argument", {}, invoices},
        {"bare name", QStringLiteral("INVOICES.DBF"), invoices},
        {"folder only", ProgramFolder, invoices},
        {"another folder", otherFolder + QStringLiteral("docs.dbf"),
         otherFolder + QStringLiteral("docs.dbf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        INVOICE t(c.argument);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        EXPECT_FALSE(t.HasStatus());
        // Letter case is left out of the comparison, so INVOICES.DBF and invoices.dbf count as the
        // same file.
        EXPECT_EQ(path(t).toLower(), QFileInfo(c.opened).absoluteFilePath().toLower());
        EXPECT_TRUE(t.Shared());
        EXPECT_FALSE(t.ReadOnly());
        EXPECT_EQ(t.HyperLabel(), (HYPERLABEL{"INVOICE", "INVOICE", {}, "INVOICE"}));
        // INVOICES.CDX of the table's own folder is attached, order 1.
        EXPECT_EQ(t.OrderCount(), 5);
        EXPECT_EQ(t.OrderNumber(), 1);
        // In record order the first document would be Zeller; abbot shows that the object stands
        // at the top of the last-name order. Both tables hold the same documents, so it is the
        // path check that tells them apart.
        EXPECT_EQ(t.LNAME().trimmed(), QStringLiteral("abbot"));
    }
    QDir::setCurrent(before);

    // Both flags are the reverse of what the loop saw by default, shared and writable.
    INVOICE readOnly(invoices, false, true);
    EXPECT_FALSE(readOnly.Shared());
    EXPECT_TRUE(readOnly.ReadOnly());

    // A table that cannot be opened still gives an object; Used and HasStatus tell the caller of
    // the failure.
    INVOICE missing(ProgramFolder + QStringLiteral("nothere.dbf"));
    EXPECT_FALSE(missing.Used());
    EXPECT_TRUE(missing.HasStatus());
}

TEST_F(InvoiceTest, FiveOrdersOfTheIndexFile)
{
    fill(tablePath(StoreTable::Invoices));
    INVOICE t(tablePath(StoreTable::Invoices));
    struct Case {
        int order;
        QList<int> numbers;
    } cases[] = {
        {InvoiceOrderLastName, {10, 20, 30}}, // last name, letter case aside
        {InvoiceOrderCompany, {30, 20, 10}},  {InvoiceOrderAccount, {10, 30, 20}},
        {InvoiceOrderDate, {10, 30, 20}}, // newest first
        {InvoiceOrderNumber, {10, 20, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        ASSERT_TRUE(t.SetOrder(c.order));
        QList<int> walked;
        // GoTop follows each SetOrder because the walk before it left the table past its last
        // record.
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            walked.append(int(t.INV_NO()));
        EXPECT_EQ(walked, c.numbers);
    }
}

TEST_F(InvoiceTest, FieldDescriptionsAndWideValues)
{
    const QList<FIELDSPEC> specs = INVOICE().FIELDDESC();
    ASSERT_EQ(specs.size(), 25);
    EXPECT_EQ(specs.first().name, QStringLiteral("FNAME"));
    EXPECT_EQ(specs.last().name, QStringLiteral("NOTES"));
    // Looks a description up by field name; an unknown name gives a default FIELDSPEC.
    const auto spec = [&](const char *name) {
        for (const FIELDSPEC &s : specs)
            if (s.name == QLatin1String(name))
                return s;
        return FIELDSPEC{};
    };
    EXPECT_EQ(spec("INV_NO").caption, QStringLiteral("Inv No"));
    // Captions are split at underscores only, so CHG2TAXED stays one word while INV_NO becomes
    // two.
    EXPECT_EQ(spec("CHG2TAXED").caption, QStringLiteral("Chg2taxed"));
    EXPECT_EQ(spec("PRTFLAG").length, 1);
    EXPECT_EQ(spec("CUSTNO").length, 10);
    EXPECT_EQ(spec("RTAX1").length, 7);
    EXPECT_EQ(spec("RTAX1").decimals, 3);
    EXPECT_EQ(INVOICE_BALANCE().length, 12);
    for (const FIELDSPEC &s : specs)
        EXPECT_EQ(s.helpContext, QStringLiteral("INVOICE_") + s.name);

    fill(tablePath(StoreTable::Invoices));
    {
        // The writes go to the record the object opens on, the first by last name. None of the
        // four fields is a key of an order, so the object opened later stands on the same record.
        // The inner block closes this unshared one before that happens.
        INVOICE t(tablePath(StoreTable::Invoices), false);
        ASSERT_TRUE(t.Used());
        // Eleven characters, one more than the described length of 10.
        EXPECT_TRUE(t.CUSTNO(QStringLiteral("12345678901")));
        // With three decimals this is 1000.000, eight characters against a described length of 7,
        // where 999.999 is the largest that fits.
        EXPECT_TRUE(t.RTAX1(1000.0));
        EXPECT_TRUE(t.RTAX2(123456.789));
        EXPECT_TRUE(t.NOTES(QStringLiteral("line one\r\nline two")));
        t.Commit();
    }
    INVOICE t(tablePath(StoreTable::Invoices));
    EXPECT_EQ(t.CUSTNO(), QStringLiteral("12345678901"));
    EXPECT_DOUBLE_EQ(t.RTAX1(), 1000.0);
    EXPECT_DOUBLE_EQ(t.RTAX2(), 123456.789);
    EXPECT_EQ(t.NOTES(), QStringLiteral("line one\r\nline two"));
}

} // namespace
