#pragma once
// The inventory window over a small real inventory on a test station, for
// the tests of its stock tools: items are given as rows, the window opens as
// the main window opens it, and fields are read back from the table file.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

#include "common/clock.h"
#include "common/globals.h"
#include "inventory/inventorywindows.h"
#include "inventory/invwin.h"
#include "support/manual_clock.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/reindex.h"

struct ToolItem {
    QString plu;
    QString prod;
    QString dept;
    double onhand = 0;
    bool flag = false;
    QDate lastSold = {};
    QString supplier = {};
    QString suplist = {};
    double ytd = 0;
};

class InventoryToolsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        registerInventoryWindows();
        InventorySortOrder = 1;
    }
    void TearDown() override { delete window.data(); }

    // Puts `items` in the inventory; with `fresh` in place of what it held.
    void addItems(const std::vector<ToolItem> &items, bool fresh = false)
    {
        DBSERVER t(ActiveInventoryFile, false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        if (fresh)
            t.Zap();
        for (const ToolItem &i : items) {
            t.Append();
            t.FieldPut(QStringLiteral("PLU"), i.plu);
            t.FieldPut(QStringLiteral("PROD"), i.prod);
            t.FieldPut(QStringLiteral("DEPT"), i.dept);
            t.FieldPut(QStringLiteral("ONHAND"), i.onhand);
            t.FieldPut(QStringLiteral("PRTFLAG"), i.flag);
            t.FieldPut(QStringLiteral("LASTUPD"), i.lastSold);
            t.FieldPut(QStringLiteral("SUPPLIER"), i.supplier);
            t.FieldPut(QStringLiteral("SUPLIST"), i.suplist);
            t.FieldPut(QStringLiteral("YTDTOTAL"), i.ytd);
        }
        t.Commit();
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
    }
    // Writes one field of record `recno` in the file.
    void put(quint32 recno, const char *name, const QVariant &value)
    {
        DBSERVER t(ActiveInventoryFile, true, false);
        t.GoTo(recno);
        ASSERT_TRUE(t.RLock());
        t.FieldPut(QString::fromLatin1(name), value);
        t.Commit();
        t.Unlock();
    }
    QVariant get(quint32 recno, const char *name) const
    {
        DBSERVER t(ActiveInventoryFile, true, true);
        t.GoTo(recno);
        return t.FieldGet(QString::fromLatin1(name));
    }
    INVWIN *open()
    {
        auto *table = new DBSERVER(ActiveInventoryFile, true, false);
        window = new INVWIN(nullptr, ActiveInventoryFile, table);
        EXPECT_TRUE(window->opened()) << boxTexts(messages);
        return window;
    }
    QString code() const
    {
        return window->OINVENTORY()->FieldGet(QStringLiteral("PLU")).toString().trimmed();
    }
    // A field of every record, in record order, read from the file.
    QVariantList column(const char *name) const
    {
        DBSERVER t(ActiveInventoryFile, true, true);
        QVariantList values;
        for (quint32 r = 1; r <= t.RecCount(); ++r) {
            t.GoTo(r);
            values << t.FieldGet(QString::fromLatin1(name));
        }
        return values;
    }
    // The stock codes of the records not deleted, in record order.
    QStringList codes() const
    {
        DBSERVER t(ActiveInventoryFile, true, true);
        QStringList list;
        for (t.GoTop(); !t.EOF_(); t.Skip())
            list << t.FieldGet(QStringLiteral("PROD")).toString().trimmed();
        return list;
    }
    QString flags() const
    {
        QString text;
        for (const QVariant &v : column("PRTFLAG"))
            text += v.toBool() ? QLatin1Char('Y') : QLatin1Char('n');
        return text;
    }

    TestStation station{"tolvane_invtools"};
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0, 0))};
    ScopedService<Clock> clockInUse{clock};
    QTemporaryDir registry;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    QPointer<INVWIN> window;
};
