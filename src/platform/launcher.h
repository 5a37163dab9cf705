#pragma once
// Starting other programs and handing addresses to the desktop. A program is
// always started with an argument list, never through a shell, so nothing in
// a file name can change what runs.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace platform
{

// Starts the program with the arguments and does not wait for it. True when
// the program started.
bool startProgram(const QString &program, const QStringList &arguments);

// The full path of the first of the programs found on PATH; empty when none.
QString findProgram(const QStringList &names);

// Hands an http, https or mailto address to the desktop (browser or mail
// program). Addresses of any other kind are refused. True when the desktop
// took it.
bool openAddress(const QUrl &address);

// Replaces what openAddress() hands the address to (tests record it instead
// of starting a browser); an empty function puts the desktop back. Only
// addresses openAddress() accepts reach it.
using AddressOpener = std::function<bool(const QUrl &)>;
void setAddressOpener(AddressOpener opener);

// Moves a file or a folder with everything in it to the desktop's trash.
// True when it went there.
bool moveToTrash(const QString &path);

} // namespace platform
