#pragma once
// The raw print jobs sent, with their printers, instead of a printer; every
// job is refused while `accept` is false.
#include "common/rawprint.h"

#include <QString>
#include <utility>
#include <vector>

class RecordedRawJobs : public RawPrinter
{
  public:
    bool print(const QString &printer, const QString &text) override
    {
        jobs.push_back({printer, text});
        return accept;
    }
    std::vector<std::pair<QString, QString>> jobs;
    bool accept = true;
};
