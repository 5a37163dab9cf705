#pragma once
// The register's window classes in the window registry (controls/windows.h):
// the register window "POS". main() registers them through the program's
// wiring.
void registerRegisterWindows();
