#pragma once
// Registers the window and dialog classes of the shell in the window
// registry (controls/windows.h) under their class names: "BACKUP" and
// "ABOUTDIALOG", which the main window's commands of those names open, and
// "GETID", the staff ID prompt that other windows run. Called once when the
// program starts (app/wiring.h).
void registerShellWindows();
