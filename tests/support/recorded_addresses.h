#pragma once
// An address opener for tests: it records every address openAddress() hands
// on and answers that it was taken, so no browser or mail program starts.
// Installs itself for the life of the object.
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
        opened_.append(address);
        return true;
    }
    const QList<QUrl> &opened() const { return opened_; }
    void clear() { opened_.clear(); }

  private:
    platform::AddressOpener *previous_;
    QList<QUrl> opened_;
};
