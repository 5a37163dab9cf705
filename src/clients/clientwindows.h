#pragma once
// Registers the window and dialog classes of the clients folder in the window
// registry (controls/windows.h) under their class names, so that any folder
// opens them by name. The clients: the client record class's window, its pages, the client lists
// and print-outs and the find-client picker. Called once when the program starts (app/wiring.h).
void registerClientWindows();
