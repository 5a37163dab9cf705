#pragma once
// Registers the window and dialog classes of the settings folder in the window
// registry (controls/windows.h) under their class names, so that any folder
// opens them by name. The settings window: taxes, the station's register, card, printer and device
// settings, users, and their tests. Called once when the program starts (app/wiring.h).
void registerSettingsWindows();
