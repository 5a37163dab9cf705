#include "webstore/webstorewindows.h"

#include "webstore/ftpwin.h"

void registerWebstoreWindows()
{
    registerFtpWindows();
}
