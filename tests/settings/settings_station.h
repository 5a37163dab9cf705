#pragma once
// A station with the settings window registered: the location's SETUP
// record as start-up leaves it, a clock that stands still, scripted message
// boxes and dialogs, and the window opened as the main window's Tools >
// Setup opens it: the location's record number in DialogNumber.
#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "common/clock.h"
#include "common/globals.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "platform/printers.h"
#include "settings/settingswindows.h"
#include "settings/setupwin.h"
#include "support/manual_clock.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/setup.h"

#include <gtest/gtest.h>

// The print queues of the station: two, or none.
class TwoPrinters : public platform::PrinterList
{
  public:
    QStringList printers() override { return names; }
    QStringList names{QStringLiteral("Front Desk"), QStringLiteral("Kitchen")};
};

// Types the text into the edit and presses Enter, which stores it.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

class SettingsStation : public ::testing::Test
{
  protected:
    SettingsStation() { registerSettingsWindows(); }
    ~SettingsStation() override
    {
        delete window_;
        installService<Clock>(nullptr);
    }

    // The settings window over the location's record, as Tools > Setup
    // opens it; the test's owner window stands in for the main window.
    SETUPWIN *open()
    {
        delete window_;
        {
            SETUP setup(tablePath(StoreTable::Setup), true, true);
            EXPECT_TRUE(setup.FINDLOCATION(LocationCode));
            DialogNumber = setup.RecNo();
        }
        window_ =
            qobject_cast<SETUPWIN *>(controls::makeWindow(QStringLiteral("SETUPWIN"), &owner_));
        return window_;
    }

    // The location's record as another station sees it.
    static QVariant setupField(const char *field)
    {
        SETUP t(tablePath(StoreTable::Setup), true, true);
        t.FINDLOCATION(LocationCode);
        return t.FieldGet(QString::fromLatin1(field));
    }
    static void setSetupField(const char *field, const QVariant &value)
    {
        SETUP t(tablePath(StoreTable::Setup), true, false);
        ASSERT_TRUE(t.FINDLOCATION(LocationCode));
        ASSERT_TRUE(t.RLock());
        t.FieldPut(QString::fromLatin1(field), value);
        t.Commit();
        t.Unlock();
    }

    ManualClock clock{QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2))};
    bool clockSet = (installService<Clock>(&clock), true);
    TestStation station{"tolvane_settings"};
    TwoPrinters printers;
    ScopedService<platform::PrinterList> usePrinters{printers};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    QWidget owner_;
    QPointer<SETUPWIN> window_;
};
