/*
 * Multiplies the physical page count by the page size on Unix, and gives 0 elsewhere or when
 * sysconf() fails.
 */
#include "platform/systemmemory.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace platform
{

qint64 systemMemoryBytes()
{
#ifdef Q_OS_UNIX
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        return qint64(pages) * qint64(pageSize);
#endif
    return 0;
}

} // namespace platform
