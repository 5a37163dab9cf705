#pragma once
// The computer's memory as the operating system reports it.
#include <QtGlobal>

namespace platform
{

// The physical memory of this computer in bytes; 0 when the system does not
// say.
qint64 systemMemoryBytes();

} // namespace platform
