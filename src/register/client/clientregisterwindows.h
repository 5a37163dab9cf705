#pragma once
// Registers the register's client pad and client dialogs, the client
// documents window and the refund dialog under their class names.
void registerClientRegisterWindows();
