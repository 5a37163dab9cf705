#pragma once
// The station every supplier-window test works on: SUPPLIER.DBF with its
// index as start-up makes it, filled with the rows a test gives; the
// supplier windows and the supplier find dialog registered; messages
// scripted and the grid layouts kept in a folder of the test's own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "common/globals.h"
#include "inventory/inventorywindows.h"
#include "purchasing/supplierbrowse.h"
#include "purchasing/suppliertab.h"
#include "purchasing/supplierwin.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/reindex.h"

struct SupplierRow {
    const char *fname = "";
    const char *lname = "";
    const char *company = "";
    const char *custno = "";
    const char *state = "";
    QDate lastOrder = {};
    bool flag = false;
};

class SuppliersTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        registerInventoryWindows();
        registerSupplierWindows();
        RebuildFlags[RebuildSuppliers] = false;
    }
    void TearDown() override
    {
        delete window.data();
        RebuildFlags[RebuildSuppliers] = false;
    }

    static QString supplierFile() { return tablePath(StoreTable::Suppliers); }

    // Replaces the suppliers with `rows` (in record order) and builds the
    // index.
    static void fill(std::initializer_list<SupplierRow> rows)
    {
        DBSERVER t(supplierFile(), false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        t.Zap();
        for (const SupplierRow &r : rows) {
            t.Append();
            t.FieldPut(QStringLiteral("FNAME"), QString::fromLatin1(r.fname));
            t.FieldPut(QStringLiteral("LNAME"), QString::fromLatin1(r.lname));
            t.FieldPut(QStringLiteral("COMPANY"), QString::fromLatin1(r.company));
            t.FieldPut(QStringLiteral("CUSTNO"), QString::fromLatin1(r.custno));
            t.FieldPut(QStringLiteral("STATE"), QString::fromLatin1(r.state));
            t.FieldPut(QStringLiteral("LPURCHASE"), r.lastOrder);
            t.FieldPut(QStringLiteral("PR"), r.flag);
        }
        t.Commit();
        CLIENTREINDEX(t, tableIndexPath(StoreTable::Suppliers));
        t.Close();
    }
    // The window over the supplier table, opened shared as the main window
    // opens it.
    SUPPLIERWIN *open()
    {
        auto *table = new DBSERVER(supplierFile(), true, false);
        table->GoTop();
        window = new SUPPLIERWIN(nullptr, QString(), table);
        return window;
    }
    // Closes the window as Exit does; it is gone afterwards.
    void closeWindow()
    {
        window->CLOSE();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DBSERVER &table() const { return *window->OSUPPLIER(); }
    QString field(const char *name) const
    {
        return table().FieldGet(QString::fromLatin1(name)).toString().trimmed();
    }
    QString last() const { return field("LNAME"); }
    // The last names in the window's order and view, from the top.
    QStringList names() const
    {
        DBSERVER &t = table();
        const quint32 noted = t.RecNo();
        QStringList list;
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            list << field("LNAME");
        t.GoTo(noted);
        return list;
    }
    // The stored value of a field of record `recno`, read apart from the
    // window.
    static QVariant stored(quint32 recno, const char *name)
    {
        DBSERVER t(supplierFile(), true, true);
        t.SetDeleted(false);
        t.GoTo(recno);
        return t.FieldGet(QString::fromLatin1(name));
    }
    static int liveRecords()
    {
        DBSERVER t(supplierFile(), true, true);
        int n = 0;
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            ++n;
        return n;
    }

    TestStation station{"tolvane_suppliers"};
    QTemporaryDir registry;
    ScriptedMessages messages;
    QPointer<SUPPLIERWIN> window;
};

// Types into an edit as the user does and leaves it with Tab.
inline void typeInto(QWidget *control, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(control);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}
