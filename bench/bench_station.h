#pragma once
// A station for the window benchmarks: its program and settings folders
// under `root` (made when missing), the environment and the program-wide
// values pointing at them, location "POS", station "001", the demo
// inventory's name as the active inventory, no passwords, full access. The
// returned settings file is the one SettingsIni points at.
#include <QDir>
#include <QSettings>
#include <QString>
#include <memory>

#include "common/globals.h"
#include "common/inifile.h"

inline std::unique_ptr<INIFILESPEC> pointStationAt(const QString &root)
{
    const QString program = root + QStringLiteral("prog/");
    const QString settings = root + QStringLiteral("settings/");
    QDir().mkpath(program + QStringLiteral("POS"));
    QDir().mkpath(program + QStringLiteral("E_COMMERCE/ORDER_XML"));
    QDir().mkpath(program + QStringLiteral("E_COMMERCE/PHOTOS"));
    QDir().mkpath(settings);
    qputenv("TOLVANE_HOME", program.toLocal8Bit());
    qputenv("TOLVANE_SETTINGS", settings.toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       root + QStringLiteral("registry"));

    resetProgramValues();
    ProgramFolder = program;
    SettingsFolder = settings;
    WorkFolder = settings;
    DataFolder = program + QStringLiteral("POS/");
    LocationCode = QStringLiteral("POS");
    ActiveInventoryFile = DataFolder + QStringLiteral("POSINV.DBF");
    StationCode = QStringLiteral("001");
    auto ini = std::make_unique<INIFILESPEC>(settings + QStringLiteral("Tolvane40.ini"));
    SettingsIni = ini.get();
    PasswordsRequired = false;
    AccessLevel = 4;
    return ini;
}
