#include "webstore/webstorewindows.h"

void registerWebstoreWindows()
{
    // Each window of the folder is registered here as it is built.
}
