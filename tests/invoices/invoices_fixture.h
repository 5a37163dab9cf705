/*
 * Each invoice test runs on this fixture in the same order: fill writes the documents, open builds
 * the window over them, a command runs, and the result is checked. Checks go two ways. table,
 * field, number and listed look through the window's own table, with its order, view and position,
 * while stored opens the file anew and reads by record number, whatever the window shows. Record
 * numbers follow the order of the rows given to fill.
 */
#pragma once
// The station every invoice test works on: INVOICES.DBF with its index, the
// invoice windows registered, messages scripted, the clock standing still
// on 20 March 2017 and the grid layouts kept in a folder of the test's own.
#include <gtest/gtest.h>

#include <QDate>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include "common/clock.h"
#include "invoices/invoicewin.h"
#include "invoices/invoicewindows.h"
#include "support/manual_clock.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/invoice.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "tables/setup.h"

// kind is written to DOCTYPE and flag to PRTFLAG; the tests use kind 2 for a quote and 3 for a
// layaway. number is the invoice number, not the record number.
struct InvoiceRow {
    const char *fname;
    const char *lname;
    const char *company;
    const char *account;
    int number;
    QDate date;
    double total;
    double balance;
    int kind = 1;
    bool flag = false;
};

class InvoicesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The path holds for QSettings objects made afterwards, so it is set before a window
        // exists.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        registerInvoiceWindows();
    }
    // The QPointer turns null when a test deletes the window itself, so deleting here again does
    // nothing.
    void TearDown() override { delete window.data(); }

    // Must stay the same day as the one given to clock below.
    static QDate today() { return QDate(2017, 3, 20); }

    // Replaces the documents with `rows` (in record order) and builds the index.
    static void fill(std::initializer_list<InvoiceRow> rows)
    {
        DBSERVER t(tablePath(StoreTable::Invoices), false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        // An emptied table numbers its records from 1 again, so row n is record n for stored.
        t.Zap();
        for (const InvoiceRow &r : rows)
            ASSERT_TRUE(t.AppendRecord({{"FNAME", QString::fromLatin1(r.fname)},
                                        {"LNAME", QString::fromLatin1(r.lname)},
                                        {"COMPANY", QString::fromLatin1(r.company)},
                                        {"ACCTNO", QString::fromLatin1(r.account)},
                                        {"INV_NO", r.number},
                                        {"INV_DATE", r.date},
                                        {"TOTAL", r.total},
                                        {"BALANCE", r.balance},
                                        {"DOCTYPE", r.kind},
                                        {"PRTFLAG", r.flag},
                                        {"NOTES", QStringLiteral("SALE LINES\r\n")}}));
        t.Commit();
        INVOICEREINDEX(t, tableIndexPath(StoreTable::Invoices));
        t.Close();
    }
    // The location's late-charge terms in SETUP.DBF.
    static void terms(double rate, int grace)
    {
        SETUP setup(tablePath(StoreTable::Setup), false);
        ASSERT_TRUE(setup.Used());
        setup.Zap();
        setup.AppendRecord({{"LOC", LocationCode}, {"PENRATE", rate}, {"GRACE", grace}});
        setup.Commit();
    }
    INVOICEWIN *open()
    {
        // The former window is not deleted here; a test that opens twice deletes it first.
        window = new INVOICEWIN(nullptr, new DBSERVER(tablePath(StoreTable::Invoices), true));
        return window;
    }
    DBSERVER &table() const { return *window->OINVOICE(); }
    QVariant field(const char *name) const { return table().FieldGet(QString::fromLatin1(name)); }
    int number() const { return field("INV_NO").toInt(); }
    // The invoice numbers of the current view, in its order.
    QList<int> listed() const
    {
        DBSERVER &t = table();
        const quint32 noted = t.RecNo();
        QList<int> numbers;
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            numbers.append(t.FieldGet(QStringLiteral("INV_NO")).toInt());
        t.GoTo(noted);
        return numbers;
    }
    // Leaves the table on the match, or past the last record when the current view holds no such
    // number.
    bool goToNumber(int wanted) const
    {
        DBSERVER &t = table();
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            if (t.FieldGet(QStringLiteral("INV_NO")).toInt() == wanted)
                return true;
        return false;
    }
    // A document read afresh from the file, by record number.
    static QVariant stored(quint32 recno, const char *name)
    {
        DBSERVER t(tablePath(StoreTable::Invoices), true, true);
        t.GoTo(recno);
        return t.FieldGet(QString::fromLatin1(name));
    }

    TestStation station{"tolvane_invoices"};
    ManualClock clock{QDateTime(QDate(2017, 3, 20), QTime(10, 15))};
    // Declared after clock, so it is destroyed before the clock it refers to.
    ScopedService<Clock> clockInUse{clock};
    QTemporaryDir registry;
    ScriptedMessages messages;
    QPointer<INVOICEWIN> window;
};
