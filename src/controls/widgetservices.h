#pragma once
// The window system's forms of the program-wide services that the layers
// below the windows define without widgets: message boxes (QMessageBox),
// the modal-dialog runner (QDialog::exec), the busy pointer (the
// application's override cursor), the file and folder chooser (a
// QFileDialog run through runModal), the clipboard and the desktop that
// takes web and mail addresses (QDesktopServices). The program installs them
// once at start, before its first window; tests install scripted ones over
// them.
class BusyIndicator;
class Clipboard;
class FileChooser;
class MessageService;
class ModalRunner;

namespace platform
{
class AddressOpener;
}

namespace controls
{

MessageService &widgetMessages();
ModalRunner &widgetModalRunner();
BusyIndicator &widgetBusyPointer();
FileChooser &widgetFileChooser();
Clipboard &widgetClipboard();
platform::AddressOpener &desktopAddressOpener();

// Installs all of the above.
void installWidgetServices();

} // namespace controls
