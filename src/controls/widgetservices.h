#pragma once
// The window system's forms of the program-wide services that the layers
// below the windows define without widgets: message boxes (QMessageBox),
// the modal-dialog runner (QDialog::exec) and the busy pointer (the
// application's override cursor). The program installs them once at start,
// before its first window; tests install scripted ones over them.
class BusyIndicator;
class MessageService;
class ModalRunner;

namespace controls
{

MessageService &widgetMessages();
ModalRunner &widgetModalRunner();
BusyIndicator &widgetBusyPointer();

// Installs all of the above.
void installWidgetServices();

} // namespace controls
