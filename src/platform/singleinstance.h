#pragma once
// Only one copy of the program owns the station at a time. The first copy
// holds an exclusive lock on the lock file "ZIZ" in the user's runtime
// folder for as long as it runs; the system lets the lock go when the process
// ends, however it ends.
#include <QString>

namespace platform
{

class SingleInstance
{
  public:
    SingleInstance() = default;
    // Keeps the lock: the program holds it until it ends.
    ~SingleInstance() = default;
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Tries to take the lock without waiting. True when this process holds
    // it (also when it already did); false when another copy holds it or
    // the lock file cannot be opened.
    bool acquire();
    // True once acquire() has taken the lock.
    bool isFirst() const { return first_; }

    // The lock file in the runtime folder.
    static QString lockFile();

  private:
    int fd_ = -1;
    bool first_ = false;
};

} // namespace platform
