#pragma once
// Starting other programs and handing addresses to the desktop. A program is
// always started with an argument list, never through a shell, so nothing in
// a file name can change what runs.
#include "xbase/service.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform
{

// What openAddress() hands an accepted address to: a service
// (xbase/service.h). The program installs the desktop's form at start
// (controls/widgetservices.h); tests install one that records the address.
class AddressOpener
{
  public:
    virtual ~AddressOpener() = default;
    // True when the address was taken (a browser or mail program started).
    virtual bool open(const QUrl &address) = 0;
};

// Starts the program with the arguments and does not wait for it. True when
// the program started.
bool startProgram(const QString &program, const QStringList &arguments);

// The full path of the first of the programs found on PATH; empty when none.
QString findProgram(const QStringList &names);

// Hands an http, https or mailto address to the installed AddressOpener
// (browser or mail program). Addresses of any other kind are refused and
// never reach it. True when it took the address.
bool openAddress(const QUrl &address);

// Moves a file or a folder with everything in it to the desktop's trash.
// True when it went there.
bool moveToTrash(const QString &path);

} // namespace platform

// The default takes no address: without a desktop there is nothing to hand
// it to.
template <> platform::AddressOpener &defaultService<platform::AddressOpener>();
