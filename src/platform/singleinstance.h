#pragma once
// Only one copy of the program owns the station at a time. The first copy
// holds an exclusive lock on the lock file "ZIZ" in the user's runtime
// folder for as long as it runs; the system lets the lock go when the process
// ends, however it ends.
//
// Named mutexes work the same way: each name is a lock file of its own in
// that folder, held by the process that first created it until it ends.
#include <QString>

namespace platform
{

// Creates the named mutex `name` for this process: the first creation of a
// name among the running processes takes it and holds it until the process
// ends. True when a mutex of that name already existed (another process
// holds it, or this one created it before); false when this call made it,
// for an empty name (a mutex without a name is never found again) and when
// the lock file cannot be made (no other process can hold it either).
bool createNamedMutex(const QString &name);
// The lock file of a named mutex; the name is written with every character
// that could not stand in a file name as "%" and its code.
QString namedMutexFile(const QString &name);

class SingleInstance
{
  public:
    SingleInstance() = default;
    // Keeps the lock: the program holds it until it ends.
    ~SingleInstance() = default;
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Tries to take the lock without waiting. True exactly when another
    // running copy holds it; false when this process holds it (also when it
    // already did) and when the lock file cannot be made, since then no
    // other copy can hold it either.
    bool anotherCopyHolds();

    // The lock file in the runtime folder.
    static QString lockFile();

  private:
    int fd_ = -1;
    bool first_ = false;
};

} // namespace platform
