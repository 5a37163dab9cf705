#pragma once
// Choosing a file to open, a file to save or a folder. Every such choice
// goes through one service (xbase/service.h): the program installs the
// window system's form at start (controls/widgetservices.h), which builds a
// file dialog and runs it through runModal like every other dialog, so tests
// answer it with their scripted dialogs.
#include "xbase/service.h"

#include <QString>

class QWidget;

enum class ChooserKind {
    OpenFile, // an existing file
    SaveFile, // a file name to write, existing or not
    Folder,   // an existing folder
};

struct ChooserRequest {
    ChooserKind kind = ChooserKind::OpenFile;
    QWidget *owner = nullptr; // the dialog stays in front of this window; null for none
    QString caption;          // empty: the window system's own title
    QString folder;           // the folder shown first; empty: the current one
    // File kinds offered, "PDF files (*.pdf)", several split by ";;"; empty:
    // all. A file to open is offered whatever the case of its name.
    QString filter;
};

class FileChooser
{
  public:
    virtual ~FileChooser() = default;
    // The chosen file or folder as a full path, or empty text when the user
    // chose nothing.
    virtual QString choose(const ChooserRequest &request) = 0;
};

// The default chooses nothing: without a window system every choice is
// cancelled.
template <> FileChooser &defaultService<FileChooser>();

// The choices through the installed chooser; empty text when cancelled.
QString chooseFileToOpen(QWidget *owner, const QString &caption, const QString &folder = {},
                         const QString &filter = {});
QString chooseFileToSave(QWidget *owner, const QString &caption, const QString &folder = {},
                         const QString &filter = {});
QString chooseFolder(QWidget *owner, const QString &caption, const QString &folder = {});
