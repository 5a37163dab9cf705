#pragma once
// A status line for tests: it installs itself for the life of the object and
// keeps every text shown on it, in order.
#include "common/statusline.h"

#include <QStringList>

class RecordedStatus : public StatusLine
{
  public:
    RecordedStatus() : previous_(installService<StatusLine>(this)) {}
    ~RecordedStatus() override { installService<StatusLine>(previous_); }
    RecordedStatus(const RecordedStatus &) = delete;
    RecordedStatus &operator=(const RecordedStatus &) = delete;

    void show(const QString &text) override { lines_.append(text); }
    const QStringList &lines() const { return lines_; }

  private:
    StatusLine *previous_;
    QStringList lines_;
};
