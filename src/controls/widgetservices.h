#pragma once
// The window system's forms of the program-wide services that the layers
// below the windows define without widgets: message boxes (QMessageBox),
// the modal-dialog runner (QDialog::exec), the busy pointer (the
// application's override cursor), the file and folder chooser (a
// QFileDialog run through runModal), the clipboard, the beep
// (QApplication::beep) and the desktop that takes web and mail addresses
// (QDesktopServices); and the status texts of the controls shown on the
// program's status line as they take the focus. The program installs them
// once at start, before its first window; tests install scripted ones over
// them.
class Bell;
class BusyIndicator;
class Clipboard;
class FileChooser;
class MessageService;
class ModalRunner;
class QString;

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
Bell &widgetBell();
platform::AddressOpener &desktopAddressOpener();

// Installs all of the above.
void installWidgetServices();

// A message text whose lines line up amounts at tab stops (the change owing
// and similar boxes) with every tab expanded to the next multiple of eight
// character columns, as the window system lays out a message box's tabs.
// The box shows such a text in a fixed-pitch face, so that the columns
// stand one under the other.
QString expandTabs(const QString &text);

} // namespace controls
