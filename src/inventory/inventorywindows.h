#pragma once
// Fills the main window's hooks (shellWindows()) for the windows and dialogs
// of the inventory folder. Called once at start-up, before the main window
// opens its first window.
void registerInventoryWindows();
