#pragma once
// A small inventory on a test station for the tests of the inventory
// reports: items are given as field lists, written to a location's
// inventory with its index, and the report work table's lines and the
// preview's heading are read back.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <string>

#include "common/clock.h"
#include "common/globals.h"
#include "inventory/inventorywindows.h"
#include "inventory/invwin.h"
#include "reports/preports.h"
#include "reports/rpreport.h"
#include "support/manual_clock.h"
#include "support/printed_pages.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/reindex.h"

// Lines as one text, one line each, for comparing and showing.
inline std::string linesText(const QStringList &lines)
{
    return "\n" + lines.join(QLatin1Char('\n')).toStdString() + "\n";
}

// One item: field names and values; PRTFLAG is set unless the item says.
using ItemFields = QList<QPair<const char *, QVariant>>;

// What the preview was asked to show.
struct ShownReport {
    bool shown = false;
    QString form;
    QString header;
    QStringList lines; // LINE of every record of the work table, trailing blanks removed
};

class InventoryReportsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        registerInventoryWindows();
        InventorySortOrder = 1;
        CurrentOrderKey = QStringLiteral("Item Name");
        WideReportForm = false;
        ASSERT_TRUE(installReportForms(ProgramFolder));
    }
    void TearDown() override
    {
        delete window.data();
        WideReportForm = false;
    }

    // Writes the items into the inventory `file` (the active one by
    // default), in place of what it held, and indexes it.
    static void writeItems(const QList<ItemFields> &items, QString file = {})
    {
        if (file.isEmpty())
            file = ActiveInventoryFile;
        if (!QFile::exists(file))
            MKDBF(QStringLiteral("INV"), file);
        DBSERVER t(file, false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        t.Zap();
        for (const ItemFields &fields : items) {
            t.Append();
            t.FieldPut(QStringLiteral("PRTFLAG"), true);
            for (const auto &[name, value] : fields)
                ASSERT_TRUE(t.FieldPut(QString::fromLatin1(name), value)) << name;
        }
        t.Commit();
        INVENTORYREINDEX(t, file);
        t.Close();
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

    // Queues a step that reads the preview and the work table and closes it.
    void expectPreview(ShownReport &seen)
    {
        dialogs.then([&seen](QDialog *d) {
            seen.shown = true;
            DBSERVER t(PrintFile, true, true);
            for (t.GoTop(); !t.EOF_(); t.Skip()) {
                QString line = t.FieldGet(QStringLiteral("LINE")).toString();
                while (line.endsWith(QLatin1Char(' ')) && line.size() > 1)
                    line.chop(1);
                seen.lines << line;
            }
            // The form and the heading as the preview prints them.
            const testsupport::PrintedPages printed = testsupport::printedPages(d);
            seen.form = testsupport::textReportForm(printed);
            seen.header = testsupport::headingAbove(printed, seen.lines);
            d->reject();
            return int(QDialog::Rejected);
        });
    }

    TestStation station{"tolvane_invreports"};
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0, 0))};
    ScopedService<Clock> clockInUse{clock};
    QTemporaryDir registry;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    QPointer<INVWIN> window;
};
