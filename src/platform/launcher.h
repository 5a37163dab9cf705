#pragma once
// Starting other programs and handing addresses to the desktop. A program is
// always started with an argument list, never through a shell, so nothing in
// a file name can change what runs.
#include <QString>
#include <QStringList>
#include <QUrl>

#include "xbase/service.h"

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

// What openAddress() hands an accepted address to: a service
// (xbase/service.h) whose default is the desktop; tests record the address
// instead of starting a browser.
class AddressOpener
{
  public:
    virtual ~AddressOpener() = default;
    // True when the address was taken.
    virtual bool open(const QUrl &address) = 0;
};

// Moves a file or a folder with everything in it to the desktop's trash.
// True when it went there.
bool moveToTrash(const QString &path);

} // namespace platform

template <> platform::AddressOpener &defaultService<platform::AddressOpener>();
