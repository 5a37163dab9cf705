#pragma once
// An address opener for tests: the addresses the program hands to the
// desktop (only those platform::openAddress accepts reach it) are recorded
// instead of opened, for the life of the object.
#include "platform/launcher.h"

#include <QList>
#include <QUrl>

class RecordedAddresses : public platform::AddressOpener
{
  public:
    RecordedAddresses() : previous_(installService<platform::AddressOpener>(this)) {}
    ~RecordedAddresses() override { installService<platform::AddressOpener>(previous_); }
    RecordedAddresses(const RecordedAddresses &) = delete;
    RecordedAddresses &operator=(const RecordedAddresses &) = delete;

    bool open(const QUrl &address) override
    {
        opened.append(address);
        return true;
    }

    QList<QUrl> opened;

  private:
    platform::AddressOpener *previous_;
};
