#pragma once
// Registers the window and dialog classes of the webstore folder in the window
// registry (controls/windows.h) under their class names, so that any folder
// opens them by name. The web-store link: the FTP window and its exchanges, the web-store settings
// and upload, and the web-order window. Called once when the program starts (app/wiring.h).
void registerWebstoreWindows();
