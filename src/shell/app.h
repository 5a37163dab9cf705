#pragma once
// The application object: the start of the run, the station settings file,
// the choice of the active inventory and the single-instance check.
#include <QObject>
#include <QString>
#include <memory>

#include "platform/singleinstance.h"

class INIFILESPEC;

// A folder of this name anywhere in the program folder's path marks a run
// from the development tree: start-up then always opens the demo inventory,
// and shutdown keeps the saved inventory as it is.
inline constexpr char DevelopmentFolderMarker[] = "TOLVANE_DEV";
// True when one of the folders of `path` is named DevelopmentFolderMarker
// (in any case).
bool isDevelopmentFolder(const QString &path);

class APP : public QObject
{
  public:
    APP();
    ~APP() override;
    APP(const APP &) = delete;
    APP &operator=(const APP &) = delete;

    // The whole run: table defaults, INITIALIZE, the single-instance check,
    // the main window, the register or the splash screen, the message loop.
    int START();
    // Sets the program-wide values, makes the folders, makes the demo
    // inventory with its sample items when there is none, copies the shipped
    // report forms, takes over or creates the station settings file, chooses
    // the active inventory and makes the missing tables. SettingsIni points
    // at this object's settings file from then on, for as long as the
    // object lives.
    void INITIALIZE();
    // True exactly when another running copy of the program already holds
    // the station; a lock that cannot be made at all tells of none. The lock
    // taken here is held for the life of the process.
    bool ALREADYEXISTS();

  private:
    // The steps of INITIALIZE, in the order it runs them.
    void setBuiltInValues();
    void findProgramFolder();
    void makeProgramFolders();
    void moveDemoInventory();
    void makeInstalledFilesWritable();
    void copyShippedReportForms();
    void openStationSettings();
    void chooseActiveInventory();
    void setLocation();
    void makeTables();
    void listDemoDepartments();
    void setPrintFileAndSortOrder();

    // What the steps hand on to the later ones.
    QString demoInventory_;
    bool demoMade_ = false; // this start made the demo inventory
    QString settingsFolder_;
    std::unique_ptr<INIFILESPEC> settings_;
    platform::SingleInstance instance_;
};

// The table layer's defaults for the run: deleted records hidden, tables
// opened shared unless a caller asks for exclusive use.
void setTableDefaults();

// The user guide's file name, in the program folder and beside the program.
inline constexpr const char *UserGuideFile = "Tolvane40.pdf";
// Copies the user guide shipped in `shippedFolder` (the program's own folder
// when empty) into the program folder, when the program folder has none or
// an older or different one; false only when a copy was needed and failed.
bool installUserGuide(const QString &programFolder, const QString &shippedFolder = QString());

// Asks the person setting up the store for the first user's password and
// returns its stored value (passwordValue of the entry for ProgramFolder);
// empty when the dialog is cancelled or left empty.
QString askInitialPasswordValue();
