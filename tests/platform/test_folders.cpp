// Where the program keeps its files: the program folder and the settings
// folder, from the environment or their defaults.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "platform/folders.h"
#include "support/scoped_env.h"

namespace
{

TEST(ProgramFolder, ComesFromTheEnvironmentOrTheHomeFolderNeverTheProgramsOwn)
{
    {
        ScopedEnv home("TOLVANE_HOME", "/srv/store");
        EXPECT_EQ(platform::programFolder(), "/srv/store/");
    }
    {
        ScopedEnv home("TOLVANE_HOME", "/srv/store/");
        EXPECT_EQ(platform::programFolder(), "/srv/store/");
    }
    // Unset (or empty): the home folder's Tolvane, even though the test
    // program's own folder (a build folder) is writable.
    ScopedEnv home("TOLVANE_HOME", "");
    EXPECT_EQ(platform::programFolder(), QDir::homePath() + "/Tolvane/");
    EXPECT_NE(platform::programFolder(), QCoreApplication::applicationDirPath() + "/");
}

TEST(SettingsFolder, ComesFromTheEnvironmentOrTheHomeFolder)
{
    {
        ScopedEnv settings("TOLVANE_SETTINGS", "/srv/settings");
        EXPECT_EQ(platform::settingsFolder(), "/srv/settings/");
    }
    ScopedEnv settings("TOLVANE_SETTINGS", "");
    EXPECT_EQ(platform::settingsFolder(), QDir::homePath() + "/POS_Settings/");
}

} // namespace
