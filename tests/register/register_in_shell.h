#pragma once
// The register as the main window's Point Of Sale command opens it: a child
// window of the main window's client area, as the program runs it (tests
// that build the register under a plain owner see it as a window of its
// own).
#include <QPoint>

#include "controls/windows.h"
#include "register/sale/pos.h"
#include "register/sale/registerwindows.h"
#include "shell/shellwindow.h"
#include "support/scoped_window.h"

struct RegisterInShell {
    RegisterInShell()
    {
        registerRegisterWindows();
        shell.show();
        shell.OPENPOS();
        pos = shell.findChild<POS *>();
    }
    // The register's top-left corner on the screen.
    QPoint origin() const { return pos->mapToGlobal(QPoint(0, 0)); }
    // Whether the register opened as a child of the main window's area, its
    // corner away from the main window's (so that what is placed on the one
    // is told apart from what is placed on the other).
    bool insideTheMainWindow() const
    {
        return pos && !pos->isWindow() && origin() != shell.mapToGlobal(QPoint(0, 0));
    }
    testsupport::ScopedWindow keep{"POS", controls::WindowFactory{}};
    STANDARDSHELLWINDOW shell;
    POS *pos = nullptr; // null when the register stayed closed
};
