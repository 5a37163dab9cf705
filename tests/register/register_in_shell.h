#pragma once
// The register as the main window's Point Of Sale command opens it: a child
// window of the main window's client area, as the program runs it (tests
// that build the register under a plain owner see it as a window of its
// own).
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "register/sale/registerwindows.h"
#include "shell/shellwindow.h"

struct RegisterInShell {
    RegisterInShell()
    {
        registerRegisterWindows();
        shell.show();
        shell.OPENPOS();
        pos = shell.findChild<POS *>();
    }
    controls::ScopedWindow keep{"POS", controls::WindowFactory{}};
    STANDARDSHELLWINDOW shell;
    POS *pos = nullptr; // null when the register stayed closed
};
