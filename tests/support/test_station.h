#pragma once
// One station of a store in a temporary folder, as start-up leaves it: the
// program folder with its tables, the settings folder with the station
// settings file, and the active location's data folder with its inventory.
// The program-wide values point at them while the object lives; passwords
// are off and the level is 4.
#include "common/globals.h"
#include "common/inifile.h"
#include "support/temp_files.h"
#include "tables/mkdbf.h"
#include "tables/mkfiles.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <string>

class TestStation
{
  public:
    explicit TestStation(const std::string &prefix, const QString &location = QStringLiteral("POS"))
        : tmp_(prefix)
    {
        resetProgramValues();
        QDir().mkpath(program(location));
        QDir().mkpath(program(QStringLiteral("E_COMMERCE/ORDER_XML")));
        QDir().mkpath(program(QStringLiteral("E_COMMERCE/PHOTOS")));
        QDir().mkpath(settingsFolder());
        qputenv("TOLVANE_HOME", program().toLocal8Bit());
        qputenv("TOLVANE_SETTINGS", settingsFolder().toLocal8Bit());
        ProgramFolder = program();
        SettingsFolder = settingsFolder();
        WorkFolder = SettingsFolder;
        PrintFile = WorkFolder + QStringLiteral("PRNT.DBF");
        useLocation(location);
        StationCode = QStringLiteral("001");
        ini_ = std::make_unique<INIFILESPEC>(SettingsFolder + QStringLiteral("Tolvane40.ini"));
        SettingsIni = ini_.get();
        MKFILES(nullptr, {});
        if (!QFile::exists(ActiveInventoryFile))
            MKDBF(QStringLiteral("INV"), ActiveInventoryFile);
        PasswordsRequired = false;
        AccessLevel = 4;
    }
    ~TestStation() { resetProgramValues(); }
    TestStation(const TestStation &) = delete;
    TestStation &operator=(const TestStation &) = delete;

    QString root() const { return QString::fromStdString(tmp_.path()) + QLatin1Char('/'); }
    QString program(const QString &name = {}) const
    {
        return root() + QStringLiteral("prog/") + name;
    }
    QString settingsFolder() const { return root() + QStringLiteral("settings/"); }
    INIFILESPEC &settings() { return *ini_; }

    // Makes `code` the active location: its inventory in its own folder.
    void useLocation(const QString &code)
    {
        ActiveInventoryFile = program(code + QLatin1Char('/') + code + QStringLiteral("INV.DBF"));
        DataFolder = program(code + QLatin1Char('/'));
        LocationCode = code;
    }

  private:
    testsupport::TempFolder tmp_;
    std::unique_ptr<INIFILESPEC> ini_;
};
