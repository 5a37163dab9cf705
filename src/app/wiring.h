#pragma once
// What the program puts in place before its first window: the window
// system's forms of the program-wide services (message boxes, modal dialogs,
// busy pointer) and every window and dialog class built into the program,
// each folder's under its class names. main() calls it; the test of the
// program's wiring calls the same.
void wireProgram();
