#pragma once
// A bell for tests: it installs itself for the life of the object and counts
// the beeps.
#include "common/bell.h"

class RecordedBell : public Bell
{
  public:
    RecordedBell() : previous_(installService<Bell>(this)) {}
    ~RecordedBell() override { installService<Bell>(previous_); }
    RecordedBell(const RecordedBell &) = delete;
    RecordedBell &operator=(const RecordedBell &) = delete;

    void ring() override { ++beeps; }
    int beeps = 0;

  private:
    Bell *previous_;
};
