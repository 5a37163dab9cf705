#pragma once
// A purchase-order station: a small real inventory, order files in the
// location's PO folder, the purchasing windows registered, messages and
// dialogs scripted, the clock fixed and the grid layouts kept in a folder of
// the test's own. Items and order lines are given as rows and read back from
// the files.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <vector>

#include "common/clock.h"
#include "common/globals.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "purchasing/powin.h"
#include "purchasing/purchasingwindows.h"
#include "support/manual_clock.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/poserver.h"
#include "tables/reindex.h"

// Field values by name, for items and order lines alike.
using Row = std::vector<std::pair<const char *, QVariant>>;

class PurchaseOrderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        registerPurchasingWindows();
        QDir().mkpath(DataFolder + QStringLiteral("PO"));
    }
    void TearDown() override
    {
        delete window.data();
        installService<Clock>(nullptr);
    }

    // Puts `items` in the inventory in place of what it held.
    static void items(const std::vector<Row> &rows)
    {
        DBSERVER t(ActiveInventoryFile, false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        t.Zap();
        for (const Row &row : rows) {
            t.Append();
            for (const auto &[name, value] : row)
                t.FieldPut(QString::fromLatin1(name), value);
        }
        t.Commit();
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
    }
    // An order file of `lines` in the PO folder, with its index.
    static QString order(const std::vector<Row> &lines,
                         const QString &name = QStringLiteral("PO5000.POS"))
    {
        const QString path = DataFolder + QStringLiteral("PO/") + name;
        QFile::remove(path);
        MKDBF(QStringLiteral("ORDER"), path);
        DBSERVER t(path, false);
        EXPECT_TRUE(t.Used()) << t.Status().toStdString();
        for (const Row &row : lines) {
            t.Append();
            for (const auto &[field, value] : row)
                t.FieldPut(QString::fromLatin1(field), value);
        }
        t.Commit();
        POREINDEX(t, path);
        t.Close();
        return path;
    }
    // Opens the window over the order at `path` as the main window does.
    POWIN *open(const QString &path)
    {
        auto *table = new POSERVER(path, false, false);
        QWidget *w = controls::makeWindow(QStringLiteral("POWIN"), nullptr,
                                          PurchaseOrderWindowArgs{table, path, false});
        window = qobject_cast<POWIN *>(w);
        EXPECT_NE(window, nullptr);
        return window;
    }
    // The value of `name` in every record of a table, in record order.
    // The window's own order table is read in place (it holds the file
    // exclusively), and left on the line it stood on.
    QList<QVariant> column(const QString &file, const char *name) const
    {
        QList<QVariant> values;
        auto read = [&](DBSERVER &t) {
            for (quint32 r = 1; r <= t.RecCount(); ++r) {
                t.GoTo(r);
                values.append(t.FieldGet(QString::fromLatin1(name)));
            }
        };
        if (window && window->OPO() && window->OPO()->Used() &&
            QFileInfo(window->OPO()->FileSpec()) == QFileInfo(file)) {
            DBSERVER &t = *window->OPO();
            const quint32 at = t.RecNo();
            t.SuspendNotification();
            read(t);
            t.GoTo(at);
            t.ResetNotification();
            return values;
        }
        DBSERVER t(file, true, true);
        read(t);
        return values;
    }
    QVariant item(quint32 recno, const char *name) const
    {
        return column(ActiveInventoryFile, name).value(int(recno) - 1);
    }
    QVariant line(const QString &file, quint32 recno, const char *name) const
    {
        return column(file, name).value(int(recno) - 1);
    }

    ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    bool clockSet = (installService<Clock>(&clock), true);
    TestStation station{"tolvane_purchasing"};
    QTemporaryDir registry;
    ScriptedMessages messages;
    QPointer<POWIN> window;
};
