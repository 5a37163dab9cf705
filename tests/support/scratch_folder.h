#pragma once
// Makes a new temporary folder the current folder for the life of the
// object and then puts the old current folder back (for code that writes
// files into the current folder).
#include "support/temp_files.h"

#include <QDir>
#include <QString>

class ScratchCurrentFolder
{
  public:
    ScratchCurrentFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(path()); }
    ~ScratchCurrentFolder() { QDir::setCurrent(previous_); }
    ScratchCurrentFolder(const ScratchCurrentFolder &) = delete;
    ScratchCurrentFolder &operator=(const ScratchCurrentFolder &) = delete;
    QString path() const { return QString::fromStdString(folder_.path()); }

  private:
    testsupport::TempFolder folder_;
    QString previous_;
};
