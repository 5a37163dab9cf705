#include "clients/clientwindows.h"

void registerClientWindows()
{
    // Each window of the folder is registered here as it is built.
}
